/*
 * Plays the end of the tutorial as a chain in which each step starts the next. Refresh shrinks the
 * picture and then switches on the light sweep; the sweep's end swaps the picture for the
 * butterfly, and the end of the butterfly's animation, or a timer in its place, opens the main
 * menu and hides the page. Hide records the tutorial as done and destroys the page. Callbacks that
 * need the page carry its serial number and not a pointer, so one that fires late finds nothing to
 * act on.
 */
#include "paint/ui/complete/UIGuideEnd.h"

#include "paint/complete/CompletionEffects.h"
#include "services/analytics/TrackingManager.h"
#include "ui/InputHelpers.h"
#include "ui/UILoading.h"
#include "ui/ViewLookup.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"

namespace {

// The page instance of this serial, while it lives.
UIGuideEnd* Live(std::uint64_t serial) {
    // The serial is checked as well as the name, because a newer page could be registered under
    // the same name.
    return UIPage::IsLive("UIGuideEnd", serial) ? UIPage::TryGetUIPage<UIGuideEnd>() : nullptr;
}

}  // namespace

UIGuideEnd::UIGuideEnd() : UIPage("UIGuideEnd") {}

UIGuideEnd::~UIGuideEnd() { Unsubscribe(); }

void UIGuideEnd::Awake(engine::Object& view) {
    UIPage::Awake(view);
    finalImg = view.FindChild<engine::RawImage>("finalImg");
    bfImg = view.FindChild<engine::RawImage>("RawImage");
    const std::uint64_t serial = Serial();
    if (engine::RawImage* picture = finalImg.Get()) {
        // The finished tutorial picture, as the completion left it in the thumbnail cache.
        if (auto texture = TextureCachePoolManager::GetInsatnce().GetTextureFromPool(
                std::string(ConstantUtils::GuidePictureID)))
            picture->SetTexture(engine::MakeUiTexture(texture));
        flowLight = engine::Handle<FlowLight>(&picture->GetObject()->GetOrAddComponent<FlowLight>());
        flowLight->FlowLightEndEvent.Subscribe(this, [serial] {
            if (UIGuideEnd* page = Live(serial)) page->FlowLightEndEvent();
        });
    }
    engine::Object* butterflyView = bfImg ? bfImg->GetObject() : nullptr;
    // The butterfly is built here, ahead of its use, under the RawImage view that
    // FlowLightEndEvent activates later.
    bfCamera = engine::Handle<engine::Object>(
        engine::Templates::Instantiate(view.GetWorld(), kButterflyTemplate, butterflyView));
    // This event belongs to AnimatorCallback itself and outlives the page, so the subscription has
    // to be removed before the page goes.
    AnimatorCallback::AnimationCompleteEvent.Subscribe(this, [serial] {
        if (UIGuideEnd* page = Live(serial)) page->AnimationCompleteEvent();
    });
    m_subscribed = true;
}

void UIGuideEnd::Unsubscribe() {
    // Hide and the destructor both come here; the flag makes the second call do nothing.
    if (!m_subscribed) return;
    m_subscribed = false;
    if (FlowLight* light = flowLight.Get()) light->FlowLightEndEvent.Unsubscribe(this);
    AnimatorCallback::AnimationCompleteEvent.Unsubscribe(this);
}

void UIGuideEnd::Refresh() {
    UIPage::Refresh();
    engine::RawImage* picture = finalImg.Get();
    if (!picture) return;
    // The tween keeps a handle to the light alone, so it does not need the page to be alive when
    // it completes.
    const engine::Handle<FlowLight> light = flowLight;
    engine::DoScale(picture->GetObject()->GetTransform(), endScale, 0.5f).OnComplete([light] {
        if (FlowLight* sweep = light.Get()) sweep->flowLight = true;
    });
}

void UIGuideEnd::FlowLightEndEvent() {
    if (engine::RawImage* butterfly = bfImg.Get()) CommonUtil::SetActive(butterfly->GetObject(), true);
    if (engine::RawImage* picture = finalImg.Get()) CommonUtil::SetActive(picture->GetObject(), false);
    engine::Object* camera = bfCamera.Get();
    if (engine::Object* butterfly = camera ? camera->FindChild("butterfly01") : nullptr) {
        // The finished picture is the butterfly that flies off.
        auto* wings = butterfly->GetComponent<engine::RawImage>();
        // The picture was deactivated above but still holds its texture, which is handed to the
        // wings here.
        if (engine::RawImage* picture = finalImg.Get(); wings && picture)
            wings->SetTexture(picture->Texture());
        butterfly->SetActive(true);
        return;
    }
    // Without the butterfly's template its animation's end is timed here.
    const std::uint64_t serial = Serial();
    // Reached only when no butterfly was found, so the timer does not run beside the animation's
    // own end event.
    engine::TweenManager::Current().Delay(kButterflySeconds, [serial] {
        if (UIGuideEnd* page = Live(serial)) page->AnimationCompleteEvent();
    });
}

// Hide destroys the page, so it has to stay the last step here.
void UIGuideEnd::AnimationCompleteEvent() {
    UILoading::OpenMainMenu();
    Hide();
}

// The tutorial counts as finished however the page comes to be hidden, not just at the end of the
// butterfly. Subscriptions go before DestroyPage, so no event can reach a page that is being torn
// down.
void UIGuideEnd::Hide() {
    if (TrackingManager* tracking = TrackingManager::Instance()) tracking->GuideComplete();
    Player::Instance().isGuiding = false;
    PlayerPrefHelper::GetInstance().SetALREADY_GUIDE(1);
    Unsubscribe();
    UIPage::Hide();
    DestroyPage();
}
