#pragma once
// The card-flop activity's pages: the fixed-layer host page UIFlop with its floating entry (the
// time left, the progress toward the next flip, a red dot of the flips available and an attention
// animation while there are some) and its detail panel; and the popup page UIFlopWindow with the
// reward popup of a flipped (or revealed) card.

#include "activities/ActivityHostPage.h"
#include "activities/ActivitySuspension.h"
#include "activities/FlopActivity.h"
#include "activities/FlopActivityDetail.h"

#include "services/ads/AdManager.h"

#include "ui/MiniWidgets.h"
#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "core/ItemType.h"

#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

#include <optional>
#include <string>

class FlopActivitySuspension final : public ActivitySuspension {
public:
    static constexpr int kAllDoneText = 171;

    FlopActivitySuspension() = default;
    FlopActivitySuspension(const FlopActivitySuspension& other) : ActivitySuspension(other) {}

    void InitData(const std::optional<FlopData>& row);
    void OnSuspensionButtonClick();
    void OnTimerOver(int seconds);
    void OnProgressUpdate();
    void OnRookieLevelUpdate(const FlopData& row);

    [[nodiscard]] MiniTimer* Timer() const { return timer.Get(); }
    [[nodiscard]] MiniRedDot* RedDot() const { return redDot.Get(); }
    [[nodiscard]] MiniProgresser* Progresser() const { return progresser.Get(); }
    [[nodiscard]] engine::Object* ProgresserPanel() const { return progresserPanel.Get(); }
    [[nodiscard]] engine::Object* TipsAnimation() const { return tipsAnimarion.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitTimer(const FlopData& row, const FlopProgress& progress);
    void InitProgresser(const FlopData& row, const FlopProgress& progress);
    void InitRedDot(const FlopData& row, const FlopProgress& progress);

    engine::Handle<engine::Button> enterButton;
    engine::Handle<MiniTimer> timer;
    engine::Handle<engine::Object> progresserPanel;
    engine::Handle<MiniProgresser> progresser;
    engine::Handle<MiniRedDot> redDot;
    // The looping attention animation: its object's rotating icon, enabled while flips wait.
    engine::Handle<engine::Object> tipsAnimarion;
};

class UIFlop final
    : public ActivityHostPage<FlopData, FlopActivity, FlopActivitySuspension, FlopActivityDetail> {
public:
    UIFlop() : ActivityHostPage("UIFlop") {}

protected:
    [[nodiscard]] BI_PAGESHOW_SCENE SuspensionScene() const override {
        return BI_PAGESHOW_SCENE::FlopActivitySuspension;
    }
    [[nodiscard]] BI_PAGESHOW_SCENE DetailScene(const FlopData& row) const override {
        return row.IsRookie() ? BI_PAGESHOW_SCENE::RookieFlopActivityDetail
                              : BI_PAGESHOW_SCENE::FlopActivityDetail;
    }
};

class UIFlopWindow;

// The reward popup: a picture in a large (rectangular theme picture) or small layout, or an item
// with its count; go, continue, close and free-luck buttons. Every close reports to the detail
// panel with its code: 0 closed or continued, 1 go, 2 the free-luck video watched.
class UIFlopActivityPopup final : public engine::Component {
public:
    static constexpr int kNoVideoText = 96;
    static constexpr int kGoPictureText = 162;
    static constexpr int kGoItemText = 213;

    UIFlopActivityPopup() = default;
    UIFlopActivityPopup(const UIFlopActivityPopup& other) : engine::Component(other) {}

    void SetData(const std::string& data, UIFlopWindow* page);
    void SetSmall(bool isShowGo, bool isShowAd);
    void OnCloseClick() { Close(0); }
    void OnGoClick() { Close(1); }
    void OnFreeClick();
    void HandleReward(AdsScene scene);
    void OnBackSpaceClick() { OnCloseClick(); }

    [[nodiscard]] const BonusItem& Item() const { return _bonusItem; }
    [[nodiscard]] bool Shows(std::string_view path) const;
    [[nodiscard]] engine::Object* View(std::string_view path) const { return GetObject()->FindChild(path); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PictureLayout(bool go, bool free);
    void ItemLayout(bool go, bool free);
    void SmallFrame(bool go, bool free);
    void Close(int code);

    engine::Handle<engine::UiImage> largeIcon;
    engine::Handle<engine::RectTransform> smallBG1;
    engine::Handle<engine::UiImage> smallIcon;
    engine::Handle<engine::UiImage> smallBG2;
    engine::Handle<engine::Button> btnLargeGo;
    engine::Handle<engine::Button> btnLargeFree;
    engine::Handle<engine::Button> btnLargeContinue;
    engine::Handle<engine::Button> btnSmallGo;
    engine::Handle<engine::Button> btnSmallContinue;
    engine::Handle<engine::Button> btnSmallFree;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Button> btnMask;
    engine::Handle<engine::UiImage> iconBG;
    engine::Handle<engine::UiImage> icon;
    engine::Handle<engine::Text> textNumber;
    BonusItem _bonusItem;
    engine::Handle<engine::Object> _page;
    std::string bonusId;
    std::string bonusType;
    std::string bonusContent;
    bool m_closed = false;
};

class UIFlopWindow final : public UIPage, public BackKeyTarget {
public:
    UIFlopWindow() : UIPage("UIFlopWindow") {}

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void InitData(const std::string& data);
    Outcome OnBackKey() override;
    void Close();

    [[nodiscard]] UIFlopActivityPopup* Popup() const { return _pop.Get(); }

private:
    engine::Handle<UIFlopActivityPopup> _pop;
};

void RegisterFlopTypes();
