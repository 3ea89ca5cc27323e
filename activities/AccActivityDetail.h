#pragma once
// The accumulation detail panel, inside the host page UIAccumulation: for one row of the current
// activity (a day, or a rookie level) the three reward pictures with their lock state, the
// vertical bar with the three thresholds, the time left, a tips line with one button, the
// achievement the activity leads to and the strip of the activity's rows. A reward of a day that
// is not running can be bought for tokens when the row prices it.
//
// The bar replays only what was gained since the panel last showed the row, threshold by
// threshold, from the fraction saved under the row's progress key; a card won since then plays its
// unlock once per row (its unlock key). Both keys outlive the panel and restarts.
//
// AccDetailCardItem is one reward card of the panel; AccListCardItem the overlay that theme
// picture cards put over a reward of a day not open yet.

#include "activities/ActivityPageParts.h"
#include "activities/ActivityToggles.h"

#include "data/ActivityRows.h"

#include "ui/MiniWidgets.h"
#include "ui/UIPage.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class AccActivityDetail;

class AccDetailCardItem final : public engine::Component {
public:
    static constexpr std::string_view _unlockAniKey = "AccDetailCardItem_Unlock_Ani";
    static constexpr std::string_view _showTexKey = "AccDetailCardItem_";
    static constexpr int kLockText = 115;  // {0}: completions still needed
    static constexpr int kWonText = 117;
    static constexpr int kTokenText = 74;

    AccDetailCardItem() = default;
    AccDetailCardItem(const AccDetailCardItem& other)
        : engine::Component(other), lockColor(other.lockColor), unlockColor(other.unlockColor) {}

    engine::Color lockColor = CommonUtil::GetColor("#7A7390");
    engine::Color unlockColor = CommonUtil::GetColor("#2F9E5B");

    void InitData(const AccumulationData& accData, const std::string& cardId, int token, int completedCount,
                  int totalCount, engine::UiImage* bg, AccActivityDetail* detailPage);
    void ResetTransform();
    void OnLockCardButtonClick();
    void OnUnlockCardButtonClick();
    void OnBuyButtonClick(int token, const std::string& cardId);

    // "AccDetailCardItem_Unlock_Ani_<card>_<gid>_<id>"
    [[nodiscard]] static std::string UnlockKey(std::string_view cardId, const AccumulationData& row);
    [[nodiscard]] const std::string& CardId() const { return _cardId; }
    [[nodiscard]] bool BuyShown() const;
    [[nodiscard]] bool LockShown() const;
    [[nodiscard]] std::string TipsText() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetImageUnlock(const std::string& cardId);
    void SetImageLock(const std::string& cardId);
    void HandleTexture(const std::shared_ptr<engine::Texture2D>& texture);
    void SetInfo(bool isUnlock, int completedCount, int totalCount, engine::UiImage* bg);
    void SetBuyButton(bool isUnlock, bool isExpired, int token, const std::string& cardId, bool isRookie);
    void PlayUnlock(const std::string& wonText, engine::UiImage* bg);

    engine::Handle<engine::UiImage> card;
    engine::Handle<engine::UiImage> mask;
    engine::Handle<engine::UiImage> lockPanel;
    engine::Handle<engine::UiImage> lockImg;
    engine::Handle<engine::Text> tips;
    engine::Handle<engine::Button> buyButton;
    engine::Handle<engine::Text> buyText;
    std::optional<AccumulationData> _accData;
    std::string _cardId;
    engine::Handle<AccActivityDetail> _detailPage;
    engine::TaskHandle _getTextureUnlock;
    bool m_shownOnScreen = false;
};

class AccListCardItem final : public engine::Component {
public:
    static constexpr std::string_view kThemeTemplate =
        "UI/Prefabs/Activity/AccumulationActivity/List_ThemeCardItem";
    static constexpr std::string_view kThemeSquareTemplate =
        "UI/Prefabs/Activity/AccumulationActivity/List_ThemeSquareCardItem";

    // Local position zero and scale one; a frame later, the size of its parent.
    void ResetTransform();
    // The item's pending delayed action is replaced; it runs on the UI root, so it survives the
    // item's own deactivation.
    void DelayDo(int frame, std::function<void()> action);

private:
    engine::TaskHandle m_delayed;
};

class AccActivityDetail final : public engine::Component {
public:
    static constexpr std::string_view _showBgPath = "UI/Activity/AccumulationActivity/showBG";
    static constexpr std::string_view _progressAniKey = "AccActivityDetail_Pro_Ani";
    static constexpr std::string_view _normalCardItemPath =
        "UI/Prefabs/Activity/AccumulationActivity/Detail_NormalCardItem";
    static constexpr std::string_view _themeCardItemPath =
        "UI/Prefabs/Activity/AccumulationActivity/Detail_ThemeCardItem";
    static constexpr std::string_view _themeSquareCardItemPath =
        "UI/Prefabs/Activity/AccumulationActivity/Detail_ThemeSquareCardItem";
    static constexpr std::string_view _togglePath =
        "UI/Prefabs/Activity/AccumulationActivity/AccActivityToggle";
    static constexpr float _contentPanelScaleRatio = 1.15f;
    static constexpr float _togglePanelScaleRatio = 1.15f;
    static constexpr float _titleScaleRatio = 1.5f;
    static constexpr engine::Vector2 _titlePos_iPhoneX{0.0f, 1030.0f};
    static constexpr engine::Vector2 _titlePos_Pad{0.0f, 1100.0f};
    static constexpr float kProgressSeconds = 0.3f;
    static constexpr float kLevelPopSeconds = 0.5f;
    static constexpr int kShowLimit = 4;

    static constexpr int kTitleText = 113;
    static constexpr int kRerunTitleText = 214;
    static constexpr int kCardsLeftText = 114;  // {0}: completions to the next reward
    static constexpr int kGoPaintText = 124;
    static constexpr int kAllTodayText = 125;
    static constexpr int kAllTodayTipsText = 210;
    static constexpr int kNextDayTimerText = 211;  // {0}: the countdown
    static constexpr int kEndedText = 204;
    static constexpr int kAllLevelsText = 233;
    static constexpr int kLaterLevelText = 234;  // {0}: the level before

    AccActivityDetail() = default;
    AccActivityDetail(const AccActivityDetail& other) : engine::Component(other) {}

    void Active(bool value);
    [[nodiscard]] bool IsShown() const;
    void InitData(const AccumulationData& accData, bool isInitToggle);
    void OnCloseButtonClick();
    void OnToggleSelected(const ToggleDataPtr& data);
    void OnPageShow(UIPage& page);
    void OnTimerOver(int seconds);
    void OnPurchaseSuccess();
    void OnAchievementClick(const std::string& fruitionId);

    [[nodiscard]] static ActivityToggleType GetToggleType(bool isOpen, bool isGotAll);
    void ToggleControllerSetting(int dataCount, int showLimit);
    // The card template for a picture: the square theme one, the theme one, or the normal one.
    [[nodiscard]] AccDetailCardItem* GetCardItem(const CardVO& card) const;
    // Animates the bar from the saved fraction to `progress` (saving it) and then calls back with
    // (isUnlock, true); with nothing gained, sets it at once and calls back with (isUnlock, false).
    void PlayProgressAnimation(const std::string& key, MiniProgresser& progresser, float progress,
                               bool isUnlock, std::function<void(bool isUnlock, bool isFirst)> callback);
    void PlayLevelAnimation(engine::Object* reached, engine::Object* locked, bool isUnlock, bool isFirst);
    void ActiveAchievement(bool value);

    // "AccActivityDetail_Pro_Ani_<gid>_<id>"
    [[nodiscard]] static std::string ProgressKey(const AccumulationData& row);
    [[nodiscard]] const std::optional<AccumulationData>& ShownRow() const { return _accData; }
    [[nodiscard]] ScrollToggleController* Toggles() const { return toggleController.Get(); }
    [[nodiscard]] AccDetailCardItem* CardItem(int slot) const;
    [[nodiscard]] MiniProgresser* Bar() const { return paintProgresser.Get(); }
    [[nodiscard]] engine::Object* LevelReached(int slot) const;
    [[nodiscard]] engine::Object* LevelLocked(int slot) const;
    [[nodiscard]] bool GoPaintShown() const;
    [[nodiscard]] std::string TipsText() const;
    [[nodiscard]] std::string TimerText() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitTimeTogglePanel(const AccumulationData& selected);
    void InitBg();
    void InitCardItem(const AccumulationData& row);
    void InitTimer(const AccumulationData& row);
    void InitProgresser(const AccumulationData& row);
    void InitTips(const AccumulationData& row);
    void InitAchievement(const AccumulationData& row);
    void PlayStep(int step, const std::string& key, int count, const AccumulationData& row);
    void DestroyCards();
    void ApplyLayout();

    engine::Handle<AccDetailCardItem> _normalCardItem;
    engine::Handle<AccDetailCardItem> _themeCardItem;
    engine::Handle<AccDetailCardItem> _themeSquareCardItem;
    engine::Handle<ScrollToggleCellView> _togglePrefab;
    std::optional<AccumulationData> _accData;

    engine::Handle<engine::Text> title;
    engine::Handle<MiniTimer> rookieTimer;
    engine::Handle<MiniTimer> timer;
    activity_pages::AchievementEntry achievement;
    engine::Handle<engine::Object> achievementProgresserPanel;
    engine::Handle<MiniProgresser> achievementProgresser;
    engine::Handle<engine::Text> achievementTips;
    engine::Handle<engine::RectTransform> paintProgresserPanel;
    engine::Handle<MiniProgresser> paintProgresser;
    engine::Handle<engine::RectTransform> levelRoot[3];
    engine::Handle<engine::Text> levelText[3];
    engine::Handle<engine::RectTransform> level[3];
    engine::Handle<engine::RectTransform> cardSlot[3];
    engine::Handle<engine::UiImage> cardBG[3];
    engine::Handle<engine::Object> cardRoot[3];
    engine::Handle<engine::Text> tips;
    engine::Handle<engine::Button> goToPaintButton;
    engine::Handle<engine::Text> goToPaintText;
    engine::Handle<engine::UiImage> showBg;
    engine::Handle<engine::RectTransform> contentPanel;
    engine::Handle<engine::RectTransform> timeTogglePanel;
    engine::Handle<ScrollToggleController> toggleController;
    engine::Handle<engine::Object> m_templates;
};
