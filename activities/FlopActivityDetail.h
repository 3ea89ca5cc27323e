#pragma once
// The card-flop detail panel, inside the host page UIFlop: one row of the current activity (a day,
// or a rookie level) with its unwon bonus items dealt as playing cards. Around the cards: the
// title, the countdown, the start button with a red dot of the flips available, the flip-all
// button with its token price, the painted-step bar with its thresholds (a day) or the task line
// (a rookie level), the result panel of a finished row, the strip of the activity's rows and the
// achievement the activity's theme pictures lead to.
//
// The card area: the cards are dealt face up, so the player sees the prizes; the start button
// turns them down one after another, gathers and spreads them and deals them a random order. A
// tap on a back pays one flip (a chance of today, or the rookie task's completed pictures, or
// nothing after the free-luck video), may swap the tapped card for another (the first flips of a
// day never show a theme picture while another prize is left), grants the item, turns the card
// and opens the reward popup 0.7 s later; the other cards are shown first when no flip is left.
// Flip-all buys the items not won yet, shares the row's price among them and flies the cards
// into the reward buttons.

#include "activities/ActivityPageParts.h"
#include "activities/ActivityToggles.h"

#include "data/ActivityRows.h"

#include "ui/MiniWidgets.h"
#include "ui/UIPage.h"

#include "core/ItemType.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Poker;

class FlopActivityDetail final : public engine::Component {
public:
    static constexpr std::string_view _normalPokerPath = "UI/Prefabs/Activity/FlopActivity/Poker_Normal";
    static constexpr std::string_view _propertyPokerPath = "UI/Prefabs/Activity/FlopActivity/Poker_Property";
    static constexpr std::string_view _themePokerPath = "UI/Prefabs/Activity/FlopActivity/Poker_Theme";
    static constexpr std::string_view _themeSquarePokerPath =
        "UI/Prefabs/Activity/FlopActivity/Poker_ThemeSquare";
    static constexpr std::string_view _progresserStepPath = "UI/Prefabs/Activity/FlopActivity/ProgresserStep";
    static constexpr std::string_view _progresserStepEndPath =
        "UI/Prefabs/Activity/FlopActivity/ProgresserStepEnd";
    static constexpr std::string_view _togglePath = "UI/Prefabs/Activity/FlopActivity/FlopActivityToggle";
    static constexpr std::string_view _pokerEffectPath = "Effect/glow_fx";
    static constexpr std::string_view _titleBgPath = "UI/Activity/FlopActivity/titleBG";
    static constexpr float kPopupDelay = 0.7f;
    static constexpr int kTurnedSortingOrder = 260;
    static constexpr int kShowLimit = 4;

    static constexpr int kTitleText = 154;
    static constexpr int kAchievementText = 155;  // {0} name, {1} owned, {2} total
    static constexpr int kTimeLeftText = 156;
    static constexpr int kStartText = 157;
    static constexpr int kTokenText = 158;
    static constexpr int kStepsText = 159;
    static constexpr int kNextStepsText = 160;  // {0}: "painted/next"
    static constexpr int kPokerTipsText = 161;  // {0}: flips left
    static constexpr int kGoText = 162;
    static constexpr int kResultText = 163;
    static constexpr int kNormalRewardText = 164;
    static constexpr int kThemeRewardText = 169;
    static constexpr int kNoChanceText = 170;
    static constexpr int kAllDoneText = 171;
    static constexpr int kEndedText = 204;
    static constexpr int kRerunTitleText = 215;
    static constexpr int kRookieDoneText = 233;
    static constexpr int kLaterLevelText = 234;   // {0}: the level before
    static constexpr int kRookieTaskText = 235;   // {0}: pictures a flip
    static constexpr int kRookieStartText = 236;  // {0} completed, {1} pictures a flip
    static constexpr int kRookieTooFewText = 231;

    FlopActivityDetail() = default;
    FlopActivityDetail(const FlopActivityDetail& other)
        : engine::Component(other),
          _delayFlopBack(other._delayFlopBack),
          _pokerFlopDuration(other._pokerFlopDuration),
          _pokerMoveDuration(other._pokerMoveDuration),
          _progresserChangeDuration(other._progresserChangeDuration),
          _pokerBigScaleDuration(other._pokerBigScaleDuration),
          _pokerSmallScaleDuration(other._pokerSmallScaleDuration),
          bigScale(other.bigScale),
          smallScale(other.smallScale) {}

    // Raised by the reward popup as it closes: 0 closed or continued, 1 go, 2 free-luck video watched.
    static inline engine::Event<const BonusItem&, int> OnPopCloseEvent;

    float _delayFlopBack = 0.1f;
    float _pokerFlopDuration = 0.5f;
    float _pokerMoveDuration = 0.7f;
    float _progresserChangeDuration = 0.5f;
    float _pokerBigScaleDuration = 0.5f;
    float _pokerSmallScaleDuration = 0.5f;
    engine::Vector3 bigScale{1.1f, 1.1f, 1.1f};
    engine::Vector3 smallScale{0.1f, 0.1f, 0.1f};

    void Active(bool value);
    [[nodiscard]] bool IsShown() const;
    void InitData(const FlopData& row, bool isInitToggle);
    void OnCloseButtonClick();
    void OnToggleSelected(const ToggleDataPtr& data);
    void OnPageShow(UIPage& page);
    void OnTimerOver(int seconds);
    void OnNormalRewordButtonClick();
    void OnThemeRewordButtonClick();

    // ---- The card area ----
    void InitPokerPanel(const FlopData& row);
    void OnStartFlopButtonClick();
    void OnPokerBackClick(Poker& card);
    // The card really turned for a tap: the tapped one, or, among the first flips of a day, a
    // prize that is no theme picture in its place.
    [[nodiscard]] Poker* GetMagicPoker(Poker& tapped);
    void SwapPokerPos(Poker& a, Poker& b);
    void ShowReward(Poker& card);
    void InitPokerTips();
    [[nodiscard]] int GetCardCountInPool() const;
    void OnPopCloseClick(const BonusItem& item, int buttonId);
    void RemovePoker(const BonusItem& item);
    void CheckState(const FlopData& row);
    void OnAllFlopButtonClick();
    void OnPurchaseSuccess();

    [[nodiscard]] static ActivityToggleType GetToggleType(bool isOpen, bool isGotAll);
    void ClearProgresserStep();
    // Below 1000 the number; from 1000 thousands with up to three decimals and "k".
    [[nodiscard]] static std::string StepFormat(int step);
    // The items flip-all buys (those not won yet) and their share of the row's price, rounded up;
    // a price of -1 when the row has none.
    struct AllFlopOffer {
        std::vector<BonusItem> items;
        int price = -1;
    };
    [[nodiscard]] static AllFlopOffer AllFlopPrice(const FlopData& row);

    [[nodiscard]] const std::optional<FlopData>& ShownRow() const { return _flopData; }
    [[nodiscard]] std::vector<Poker*> Pokers() const;
    [[nodiscard]] bool IsCanPick() const { return _isCanPick; }
    [[nodiscard]] bool IsAdFlop() const { return _isAdFlop; }
    [[nodiscard]] int FirstNTimesToday() const { return _firstNTimesToday; }
    [[nodiscard]] ScrollToggleController* Toggles() const { return toggleController.Get(); }
    [[nodiscard]] engine::Object* View(std::string_view path) const;
    [[nodiscard]] std::string TextOf(std::string_view path) const;
    [[nodiscard]] bool Shows(std::string_view path) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitTimeTogglePanel(const FlopData& selected);
    void InitTexts(const FlopData& row);
    void InitPanels(const FlopData& row);
    void InitTimer(const FlopData& row);
    void InitButtons(const FlopData& row);
    void InitRedDot(const FlopData& row);
    void InitProgress(const FlopData& row);
    void InitResult(const FlopData& row);
    void InitAchievement(const FlopData& row);
    void ApplyLayout();
    void DestroyPokers();
    [[nodiscard]] Poker* TemplateFor(const BonusItem& item) const;
    void Shuffle();
    void RandomReorder();
    void OpenOtherPoker(Poker& flipped, std::function<void()> then);
    void ShowPopupLater(Poker& card, std::string data);
    void PokersDisappear(std::function<void()> done);
    void Report(const BonusItem& item, int action) const;
    // A call on this panel after a delay on the frame loop, dropped when the panel has gone.
    void Later(float seconds, std::function<void(FlopActivityDetail&)> call);

    engine::Handle<engine::Text> title;
    engine::Handle<engine::UiImage> titleBg;
    activity_pages::AchievementEntry achievement;
    engine::Handle<engine::Text> achievementTips;
    engine::Handle<engine::RectTransform> pokerPanel;
    engine::Handle<engine::GridLayoutGroup> _pokerPanelGrid;
    engine::Handle<engine::Text> pokerTips;
    engine::Handle<engine::Object> functionPanel;
    engine::Handle<engine::Text> timerTips;
    engine::Handle<MiniTimer> timer;
    engine::Handle<engine::Button> startFlopButton;
    engine::Handle<engine::Text> startFlopText;
    engine::Handle<MiniRedDot> redDot;
    engine::Handle<engine::Button> allFlopButton;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Text> rookieTips;
    engine::Handle<MiniProgresser> progresser;
    engine::Handle<engine::RectTransform> progresserStepRoot;
    engine::Handle<engine::Text> progresserTips1;
    engine::Handle<engine::Text> progresserTips2;
    engine::Handle<engine::Object> resultPanel;
    engine::Handle<MiniTimer> resultTimer;
    engine::Handle<engine::Text> resultTips;
    engine::Handle<engine::RectTransform> resultButtonPanel;
    engine::Handle<engine::Button> normalRewordButton;
    engine::Handle<engine::Text> normalRewordText;
    engine::Handle<engine::Button> themeRewordButton;
    engine::Handle<engine::Text> themeRewordText;
    engine::Handle<engine::Object> animMask;
    engine::Handle<engine::RectTransform> timeTogglePanel;
    engine::Handle<ScrollToggleController> toggleController;

    engine::Handle<engine::Object> m_templates;
    engine::Handle<Poker> _normalPokerTemplate;
    engine::Handle<Poker> _propertyPokerTemplate;
    engine::Handle<Poker> _themePokerTemplate;
    engine::Handle<Poker> _themeSquarePokerTemplate;
    engine::Handle<ProgresserStep> _progresserStepTemplate;
    engine::Handle<ProgresserStep> _progresserStepEndTemplate;
    engine::Handle<ScrollToggleCellView> _toggleTemplate;
    engine::Handle<engine::Object> _pokerEffectTemplate;

    bool _isCanPick = false;
    int _firstNTimesToday = 2;
    std::optional<FlopData> _flopData;
    bool _isHidePurchaseButton = false;
    bool _isAdFlop = false;
    static constexpr engine::Vector2 _pokerTipsPos_Phone{0.0f, -850.0f};
    static constexpr engine::Vector2 _pokerTipsPos_Pad{0.0f, -1000.0f};
    static constexpr engine::Vector2 _resultButtonPos_Phone{0.0f, 0.0f};
    static constexpr engine::Vector2 _resultButtonPos_Pad{0.0f, -150.0f};
    static constexpr engine::Vector2 _resultTipsPos_Normal{0.0f, -120.0f};
    static constexpr engine::Vector2 _resultTipsPos_Over{0.0f, 0.0f};
    static constexpr engine::Vector2 _startFlopButtonPos_Left{-250.0f, 286.0f};
    static constexpr engine::Vector2 _startFlopButtonPos_Center{0.0f, 286.0f};
    static constexpr float _pokerPanelScaleRatio = 1.2f;
    static constexpr float _togglePanelScaleRatio = 1.2f;
};
