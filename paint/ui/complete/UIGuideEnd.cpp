#include "paint/ui/complete/UIGuideEnd.h"

#include "paint/ui/complete/ViewLookup.h"
#include "services/analytics/TrackingManager.h"

#include "core/CommonUtil.h"
#include "core/Player.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace {

// The page instance of this serial, while it lives.
UIGuideEnd* Live(std::uint64_t serial) {
    return UIPage::IsLive("UIGuideEnd", serial) ? UIPage::TryGetUIPage<UIGuideEnd>() : nullptr;
}

}  // namespace

UIGuideEnd::UIGuideEnd() : UIPage("UIGuideEnd") {}

void UIGuideEnd::Awake(engine::Object& view) {
    UIPage::Awake(view);
    finalImg = completepage::Find<engine::RawImage>(view, "finalImg");
    bfImg = completepage::Find<engine::RawImage>(view, "RawImage");
    // FIXME: the FlowLight sweep on finalImg and the butterfly camera "Effect/ButterFlyCamera"
    // come with the completion effects; their end events are timed here until then.
}

void UIGuideEnd::Refresh() {
    UIPage::Refresh();
    engine::RawImage* picture = finalImg.Get();
    if (!picture) return;
    const std::uint64_t serial = Serial();
    engine::DoScale(picture->GetObject()->GetTransform(), endScale, 0.5f).OnComplete([serial] {
        engine::TweenManager::Current().Delay(kSweepSeconds, [serial] {
            if (UIGuideEnd* page = Live(serial)) page->FlowLightEndEvent();
        });
    });
}

void UIGuideEnd::FlowLightEndEvent() {
    if (engine::RawImage* butterfly = bfImg.Get()) CommonUtil::SetActive(butterfly->GetObject(), true);
    if (engine::RawImage* picture = finalImg.Get()) CommonUtil::SetActive(picture->GetObject(), false);
    const std::uint64_t serial = Serial();
    engine::TweenManager::Current().Delay(kButterflySeconds, [serial] {
        if (UIGuideEnd* page = Live(serial)) page->AnimationCompleteEvent();
    });
}

void UIGuideEnd::AnimationCompleteEvent() {
    if (showMainMenu)
        showMainMenu();
    else
        engine::Log::Warning("UIGuideEnd: no main menu to open");
    Hide();
}

void UIGuideEnd::Hide() {
    if (TrackingManager* tracking = TrackingManager::Instance()) tracking->GuideComplete();
    Player::Instance().isGuiding = false;
    UIPage::Hide();
    DestroyPage();
}
