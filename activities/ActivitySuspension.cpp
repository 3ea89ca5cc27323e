/*
 * Moves a floating entry between its shown and hidden positions according to the category list's
 * motion. Update reads the list, CheckVelocity picks a direction, and SlideTo replaces the running
 * tween; the two flags remember the last direction, so a steady state does not restart the slide
 * each frame.
 */
#include "activities/ActivitySuspension.h"

#include "activities/ActivityNeighbours.h"

#include <cmath>

engine::Status ReadEase(const engine::Json& json, engine::Ease& ease) {
    // The count rests on InOutBounce being the last enumerator. On an error the caller's ease
    // keeps its value.
    constexpr int kEases = static_cast<int>(engine::Ease::InOutBounce) + 1;
    if (!json.is_number_integer() || json.get<int>() < 0 || json.get<int>() >= kEases)
        return engine::Error("expected an ease number from 0 to " + std::to_string(kEases - 1));
    ease = static_cast<engine::Ease>(json.get<int>());
    return {};
}

void ActivitySuspension::Awake() {
    m_rtf = engine::Handle<engine::RectTransform>(&engine::GetRectTransform(*GetObject()));
}

void ActivitySuspension::Active(bool value) {
    engine::Object& view = *GetObject();
    if (view.ActiveSelf() != value) view.SetActive(value);
    if (value) ShowByTween();
}

void ActivitySuspension::Update() {
    const std::optional<CategoryListMotion> list = ActivityLibraryPages::Get().CurrentCategoryList();
    if (!list) return;
    // Within one unit of the top the speed counts as 0, so position 0.5 at speed 500 still brings
    // the entry in.
    CheckVelocity(list->scrollPosition < 1.0f ? 0.0f : list->verticalVelocity);
}

void ActivitySuspension::CheckVelocity(float velocity) {
    if (std::abs(velocity) > minScrolledVelocity) {
        if (!_isHiding) HideByTween();
    } else if (!_isShowing) {
        ShowByTween();
    }
}

void ActivitySuspension::ShowByTween() {
    SlideTo(_showPos, showTime, showCurve);
    _isShowing = true;
    _isHiding = false;
}

void ActivitySuspension::HideByTween() {
    SlideTo(_hidePos, hideTime, hideCurve);
    _isShowing = false;
    _isHiding = true;
}

void ActivitySuspension::SlideTo(engine::Vector2 target, float fullTime, engine::Ease ease) {
    m_slide.Kill();
    engine::RectTransform* rect = m_rtf.Get();
    if (!rect) return;
    const float span = _showPos.x - _hidePos.x;
    // The share of the way left sets the time: with x from 150 to -150, an entry at 0 sliding to
    // -150 has 150/300 = 0.5 left and takes half of fullTime.
    const float left = span == 0.0f ? 0.0f : std::abs((target.x - rect->AnchoredPosition().x) / span);
    m_slide = engine::DoAnchorPos(*rect, target, left * fullTime).SetEase(ease);
}
