#pragma once
// What the floating entries of the activities share: a small button at the side of the library
// that slides out of the way while the category list below it scrolls fast, and back in when the
// list slows down or reaches its top. Each slide runs from where the entry stands, so a slide that
// starts half-way takes half its time, and one that reverses takes only the way back.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

class ActivitySuspension : public engine::Component {
public:
    ActivitySuspension() = default;
    ActivitySuspension(const ActivitySuspension& other)
        : engine::Component(other),
          _hidePos(other._hidePos),
          _showPos(other._showPos),
          minScrolledVelocity(other.minScrolledVelocity),
          showTime(other.showTime),
          showCurve(other.showCurve),
          hideTime(other.hideTime),
          hideCurve(other.hideCurve) {}

    // Anchored positions slid out and shown; they differ in x.
    engine::Vector2 _hidePos{150.0f, -830.0f};
    engine::Vector2 _showPos{-150.0f, -830.0f};
    bool _isShowing = false;
    bool _isHiding = false;
    // List speed (UI units a second) above which the entry slides out.
    float minScrolledVelocity = 100.0f;
    float showTime = 0.5f;
    engine::Ease showCurve = engine::Ease::OutCubic;
    float hideTime = 0.5f;
    engine::Ease hideCurve = engine::Ease::InCubic;

    // Shows or hides the entry; showing (also when shown) slides it in.
    void Active(bool value);
    void CheckVelocity(float velocity);
    void ShowByTween();
    void HideByTween();

    [[nodiscard]] engine::RectTransform* rtf() const { return m_rtf.Get(); }
    [[nodiscard]] const engine::Tween& Slide() const { return m_slide; }

protected:
    void Awake() override;
    // Each frame while shown: the list the library's pager shows decides.
    void Update() override;

private:
    void SlideTo(engine::Vector2 target, float fullTime, engine::Ease ease);

    engine::Handle<engine::RectTransform> m_rtf;
    engine::Tween m_slide;
};

// An ease by its number (engine::Ease), for the curves a template sets.
[[nodiscard]] engine::Status ReadEase(const engine::Json& json, engine::Ease& ease);

// The entry's tunables for templates: "hidePos", "showPos", "minScrolledVelocity", "showTime",
// "showCurve", "hideTime", "hideCurve".
template <typename T>
engine::TypeBuilder<T>& RegisterSuspensionFields(engine::TypeBuilder<T>& builder) {
    return builder.Field("hidePos", &T::_hidePos)
        .Field("showPos", &T::_showPos)
        .Field("minScrolledVelocity", &T::minScrolledVelocity)
        .Field("showTime", &T::showTime)
        .Field("hideTime", &T::hideTime)
        .Custom("showCurve", [](T& entry, const engine::Json& json,
                                engine::TemplateContext&) { return ReadEase(json, entry.showCurve); })
        .Custom("hideCurve", [](T& entry, const engine::Json& json, engine::TemplateContext&) {
            return ReadEase(json, entry.hideCurve);
        });
}
