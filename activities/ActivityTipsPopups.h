#pragma once
// The two queued banners about activity progress. Each slides up into place, stays a few seconds
// and goes by itself, unless the player taps it; neither stops play.
//
// - The accumulation tip (popup type AccumulateLess, 4): the next reward picture with how many
//   more completions it needs, or that it has just been won; it leads to the accumulation detail
//   panel, and when it goes by itself it flies into the floating entry.
// - The card-flop tip (popup type FlopActivityTips, 13): one line about the flip chances; a tip of
//   type 2 offers a rewarded video that grants the steps still missing to the next flip.
//
// A banner ends closed (the queue may show the next popup at once) or left for another page (the
// queue waits for its next run); its payload left the queue when it showed.

#include "services/ads/AdManager.h"

#include "ui/MiniWidgets.h"
#include "ui/PopUpManager.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>
#include <string_view>

class UIPage;

// The slide of a banner: up from half its height below its place, down the same way; and the
// wait after which it goes by itself.
class TipsBannerSlide {
public:
    float _tweenDuration = 0.5f;
    float _showDuration = 5.0f;

    // The box's place now is where it shows.
    void Init(engine::RectTransform& box);
    // Slides in over tweenDuration, then waits showDuration (0 or less: until something ends it)
    // and runs hide.
    void ShowByTween(engine::Component& owner, float tweenDuration, float showDuration,
                     std::function<void()> hide);
    void AutoHide(engine::Component& owner, float duration, std::function<void()> hide);
    void CancelAutoHide(engine::Component& owner);
    // From its place down out of sight, then the callback.
    void SlideDown(float tweenDuration, std::function<void()> callback);
    // Puts the box at its place with no tween running.
    void Settle();

    [[nodiscard]] engine::RectTransform* Box() const { return m_box.Get(); }
    [[nodiscard]] engine::Vector2 ShowPos() const { return m_showPos; }
    [[nodiscard]] engine::Vector2 HidePos() const { return m_hidePos; }
    [[nodiscard]] bool AutoHidePending() const { return m_autoHide.IsRunning(); }

private:
    engine::Handle<engine::RectTransform> m_box;
    engine::Vector2 m_showPos;
    engine::Vector2 m_hidePos;
    engine::TaskHandle m_autoHide;
};

// The picture inside the accumulation banner: the finished artwork at "CardMask/Card".
class AccTipsCardItem final : public engine::Component {
public:
    std::string _cardId;

    void SetImage(const std::string& cardId);
    void InitData(const std::string& cardId);
    void ResetTransform();

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiImage> _card;
};

class AccActivityTips final : public engine::Component {
public:
    static constexpr std::string_view _normalCardItemPath =
        "UI/Prefabs/Activity/AccumulationActivity/Tips_NormalCardItem";
    static constexpr std::string_view _themeCardItemPath =
        "UI/Prefabs/Activity/AccumulationActivity/Tips_ThemeCardItem";
    static constexpr std::string_view _themeSquareCardItemPath =
        "UI/Prefabs/Activity/AccumulationActivity/Tips_ThemeSquareCardItem";
    static constexpr float kFlyScale = 0.05f;
    static constexpr int kWonText = 120;
    static constexpr int kGoSeeText = 144;
    static constexpr int kLeftText = 121;  // {0}: completions still needed

    AccActivityTips() = default;
    AccActivityTips(const AccActivityTips& other) : engine::Component(other), slide(other.slide) {}

    TipsBannerSlide slide;

    void InitData(const std::string& cardId, int completedCount, int totalCount, PopUpBase* pop);
    void ShowByTween(float tweenDuration, float showDuration);
    void AutoHide(float duration);
    // Flies into the accumulation floating entry when it shows, else slides down.
    void HideByTween(float tweenDuration, std::function<void()> callback);
    void OnCloseButton();
    void OnEnterButton();
    void OnPageShow(UIPage& page);
    void OnExceute(PopUpType type, bool isShowPopupUI);

    [[nodiscard]] const std::string& CardId() const { return _cardId; }
    [[nodiscard]] bool GotShown() const;
    [[nodiscard]] bool ProgressShown() const;
    [[nodiscard]] std::string ProgressText() const;
    [[nodiscard]] std::string TipsText() const;
    [[nodiscard]] MiniProgresser* Bar() const { return __progressPanelprogresser.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitCardItem(const std::string& cardId);
    void InitProgresser(int completedCount, int totalCount);
    // The end of the stay: the banner goes, then the popup closes.
    void HideAndClose();
    void Close();

    engine::Handle<PopUpBase> _pop;
    std::string _cardId;
    engine::Handle<AccTipsCardItem> _normalCardItem;
    engine::Handle<AccTipsCardItem> _themeCardItem;
    engine::Handle<AccTipsCardItem> _themeSquareCardItem;
    engine::Handle<engine::Object> _cardRoot;
    engine::Handle<engine::Object> _gotPanel;
    engine::Handle<engine::Text> _gotTips;
    engine::Handle<engine::Text> _goSee;
    engine::Handle<engine::Object> _progressPanel;
    engine::Handle<engine::Text> _progressPanelTipsText;
    engine::Handle<MiniProgresser> __progressPanelprogresser;
    engine::Handle<engine::Text> _progressPanelProgressText;
};

class AccActivityTipsPop final : public PopUpBase {
public:
    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    [[nodiscard]] AccActivityTips* Tips() const { return _accActivityTips.Get(); }

protected:
    void Awake() override;

private:
    engine::Handle<AccActivityTips> _accActivityTips;
};

class UIFlopActivityTipsPop final : public PopUpBase {
public:
    static constexpr int kReachedText = 168;   // {0}: the steps of the chance reached
    static constexpr int kVideoText = 202;     // {0}: the steps a video grants
    static constexpr int kProgressText = 167;  // {0}: the steps still missing
    static constexpr int kVideoTip = 2;

    UIFlopActivityTipsPop() = default;
    UIFlopActivityTipsPop(const UIFlopActivityTipsPop& other) : PopUpBase(other), slide(other.slide) {}

    TipsBannerSlide slide;

    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    void OnTipsClick();
    void OnCloseClick() { CloseCallback(); }
    void OnAdsClick();
    void HandleReward(AdsScene adsScene);
    void OnPageShow(UIPage& page);
    void OnExceuteEvent(PopUpType type, bool isShowPopupUI);

    [[nodiscard]] bool AdsShown() const;
    [[nodiscard]] std::string Description() const;
    [[nodiscard]] int Num() const { return _num; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Button> tipRoot;
    engine::Handle<engine::Text> descText;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Button> btnAds;
    int _num = 0;
};

void RegisterTipsTypes();
