/*
 * Turns new touches into tap events, computes easing values and times an animation whose end
 * destroys the parent object. The two components work from per-frame updates, and the easing
 * functions keep no state.
 */
#include "ui/InputHelpers.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <cmath>

// The step captures this object, which is why the copy constructor delegates here: a copied m_step
// would read touches for the original.
InputController::InputController() : m_step([this] { ReadTouches(); }) {}

void InputController::Update() {
    if (m_step) m_step();
}

void InputController::ReadTouches() {
    engine::Input* input = m_input ? m_input : engine::Input::Current();
    if (!input) return;
    for (const engine::Touch& touch : input->Touches()) {
        if (touch.phase != engine::TouchPhase::Began) continue;
        if (touch.tapCount == 2) OnDoubleTap.Raise();
        if (touch.tapCount == 1) OnSingleTap.Raise();
    }
}

void InputController::OnDestroy() {
    OnSingleTap.Clear();
    OnDoubleTap.Clear();
}

namespace InterpolationUtil {

float moveInLinear(float t, float b, float d, float c) { return c * (t / d) + b; }

float moveInQuad(float t, float b, float d, float c) {
    const float u = t / d;
    return c * u * u * u * u + b;
}

float moveOutQuad(float t, float b, float c, float d) {
    const float u = t / d;
    return b - c * u * (u - 2.0f);
}

// Needs t between 0 and d; past d the root's argument turns negative and the result is NaN.
float moveInCirc(float t, float b, float d, float c) {
    const float u = t / d;
    return b - c * (std::sqrt(1.0f - u * u) - 1.0f);
}

float moveOutCirc(float t, float b, float d, float c) {
    const float u = t / d;
    return c * std::sqrt(1.0f - u * u) + b;
}

float moveInQuint(float t, float b, float d, float c) {
    const float u = t / d;
    return c * u * u * u * u * u + b;
}

float moveOutQuint(float t, float b, float d, float c) {
    // Halfway, u is -0.5 and the result is b + 0.96875 * c.
    const float u = t / d - 1.0f;
    return c * (u * u * u * u * u + 1.0f) + b;
}

}  // namespace InterpolationUtil

void AnimatorCallback::OnDisable() {
    currentTime = 0.0f;
    isComplete = false;
    isStart = false;
}

void AnimatorCallback::Update() {
    if (!isStart || isComplete) return;
    currentTime += engine::Time::DeltaTime();
    if (currentTime <= totalTime) return;
    AnimationCompleteEvent.Raise();
    currentTime = 0.0f;
    isComplete = true;
    RemoveParent();
}

void AnimatorCallback::RemoveParent() {
    engine::Object* parent = GetObject() ? GetObject()->Parent() : nullptr;
    // Destroying the parent also brings OnDestroy back here; the pending check stops a second
    // destruction.
    if (!parent || parent->IsDestroyPending()) return;
    GetWorld()->Destroy(*parent);
    engine::Resources::TrimCache();
}
