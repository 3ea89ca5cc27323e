#include "library/UITabController.h"

#include "library/LibraryPages.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <array>
#include <cmath>

engine::Scroller* UITabController::CurrentCategoryList() {
    // By name: the look-up runs every frame and a name from the type would be built each time.
    const auto* menu = dynamic_cast<const UIMainMenu*>(UIPage::TryGetUIPage("UIMainMenu"));
    const TypePageController* pager = menu ? menu->Pager() : nullptr;
    const auto* page = pager ? dynamic_cast<const LibraryPageView*>(pager->CurType()) : nullptr;
    return page ? page->ListScroller() : nullptr;
}

void UITabController::Update() {
    const engine::Scroller* list = CurrentCategoryList();
    if (!list) return;
    // A list standing at its top counts as still, whatever its scroll view last measured.
    const float velocity = list->ScrollPosition() < 1.0f ? 0.0f : list->Velocity().y;
    if (std::abs(velocity) > _minScrolledVelocity)
        Hide();
    else
        Show();
}

void UITabController::Hide() {
    _isShow = false;
    if (_isHide || _isPlaying) return;
    _isPlaying = true;
    FadeTo(0.0f);
}

void UITabController::Show() {
    _isHide = false;
    if (_isShow || _isPlaying) return;
    _isPlaying = true;
    _isShow = true;
    FadeTo(1.0f);
}

void UITabController::FadeTo(float alpha) {
    const bool shown = alpha > 0.0f;
    const std::array<engine::Graphic*, 3> parts{gameStoreImg.Get(), gameStoreText.Get(), gameStoreIcon.Get()};
    if (!engine::TweenManager::CurrentOrNull()) {
        for (engine::Graphic* part : parts)
            if (part) part->SetAlpha(alpha);
        FadeEnded(shown);
        return;
    }
    // One sequence for every part, so the end is reported once; it targets this component and
    // dies with it.
    engine::Sequence fade = engine::TweenManager::Current().CreateSequence();
    fade.AppendInterval(kFadeSeconds);
    for (engine::Graphic* part : parts)
        if (part) fade.Insert(0.0f, engine::DoFade(*part, alpha, kFadeSeconds));
    const engine::Handle<UITabController> self(this);
    fade.AppendCallback([self, shown] {
        if (UITabController* live = self.Get()) live->FadeEnded(shown);
    });
    fade.SetTarget(this);
}

void UITabController::FadeEnded(bool shown) {
    _isPlaying = false;
    _isHide = !shown;
    _isShow = shown;
}
