#pragma once
// Small helpers: single and double taps from touch-began events, easing curves, a component that
// reports the end of a timed animation and removes its parent, and the record through which pages
// hand the last theme and the origin of a theme visit to the theme page.

#include "core/Singleton.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"

#include <functional>
#include <memory>

class InputController : public engine::Component {
public:
    InputController();
    InputController(const InputController& other) : InputController() { (void)other; }

    engine::Event<> OnSingleTap;
    engine::Event<> OnDoubleTap;
    float tapThreshold = 0.25f;
    float tapTimer = 0.0f;
    bool tap = false;

    // Input source; Input::Current() when not set.
    void SetInput(engine::Input* input) { m_input = input; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ReadTouches();

    std::function<void()> m_step;
    engine::Input* m_input = nullptr;
};

// Easing curves: t = currentTime, b = start, c = route length, d = duration, u = t / d (not
// clamped). moveOutQuad takes (t, b, c, d) with the change c third and the duration last.
namespace InterpolationUtil {
[[nodiscard]] float moveInLinear(float currentTime, float startPosition, float duration, float routeLength);
[[nodiscard]] float moveInQuad(float currentTime, float startPosition, float duration, float routeLength);
[[nodiscard]] float moveOutQuad(float currentTime, float startValue, float destValue, float duration);
[[nodiscard]] float moveInCirc(float currentTime, float startPosition, float duration, float routeLength);
[[nodiscard]] float moveOutCirc(float currentTime, float startPosition, float duration, float routeLength);
[[nodiscard]] float moveInQuint(float currentTime, float startPosition, float duration, float routeLength);
[[nodiscard]] float moveOutQuint(float currentTime, float startPosition, float duration, float routeLength);
}  // namespace InterpolationUtil

// Counts from the showing of its object; past totalTime it raises the shared completion event
// once and destroys its parent object.
class AnimatorCallback : public engine::Component {
public:
    AnimatorCallback() = default;
    AnimatorCallback(const AnimatorCallback& other) : engine::Component(other), totalTime(other.totalTime) {}

    static inline engine::Event<> AnimationCompleteEvent;
    bool isComplete = false;
    bool isStart = false;
    float totalTime = 3.2f;
    float currentTime = 0.0f;

protected:
    void OnEnable() override { isStart = true; }
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override { RemoveParent(); }

private:
    void RemoveParent();
};
inline const bool kAnimatorCallbackReset = engine::RegisterProcessReset(
    engine::ResetStage::Objects, [] { AnimatorCallback::AnimationCompleteEvent.Clear(); });

struct ThemeGeneralCellViewData;

enum class EThemeSourceType { MainMenu = 0, MainMenuTry = 1, Theme = 2, MyWork = 3, Achievement = 4 };

class RunTimeDataPoster : public OfflineSingleton<RunTimeDataPoster> {
public:
    std::shared_ptr<const ThemeGeneralCellViewData> lastThemeData;
    // The theme visit started from the main menu's featured "try" button.
    static inline bool isMainMenuFeartureTryClick = false;
    static inline EThemeSourceType sourceType = EThemeSourceType::MainMenu;
};
inline const bool kRunTimeDataPosterReset = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    RunTimeDataPoster::isMainMenuFeartureTryClick = false;
    RunTimeDataPoster::sourceType = EThemeSourceType::MainMenu;
});
