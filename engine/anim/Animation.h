#pragma once
// Keyframe clips: Hermite curves over named properties of an object and its children, events at
// clip times that call named operations on the player's components, a clip player for named clips
// and an animator that plays the states of a controller loaded by name (docs/animation.md).
// Players step in the world's Tweens phase, on scaled time unless told otherwise.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Object;

// A curve bound to a property of the object at `path` below the player ("" is the player's own).
// Properties: "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z", "active"
// (on above 0.5), or "<ComponentType>.<name>" for a float a component registers.
struct CurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;  // kept sorted by time

    [[nodiscard]] static Result<AnimationClip> FromJson(const nlohmann::json& json);
    // Sets every bound property of `root`'s tree to its value at `time`.
    void Sample(Object& root, float time) const;
};

// Registries of what clips may touch: floats a component exposes, and operations that events call.
namespace AnimationRegistry {

using PropertySetter = std::function<void(Component&, float)>;
using EventReceiver = std::function<void(Component&, const AnimationEvent&)>;

void RegisterProperty(std::type_index type, std::string property, PropertySetter setter);
void RegisterEvent(std::type_index type, std::string functionName, EventReceiver receiver);
[[nodiscard]] const PropertySetter* FindProperty(std::type_index type, std::string_view property);
[[nodiscard]] const EventReceiver* FindEvent(std::type_index type, std::string_view functionName);

template <typename T>
void Property(std::string property, std::function<void(T&, float)> setter) {
    RegisterProperty(typeid(T), std::move(property),
                     [setter = std::move(setter)](Component& c, float v) { setter(static_cast<T&>(c), v); });
}
template <typename T>
void Event(std::string functionName, std::function<void(T&, const AnimationEvent&)> receiver) {
    RegisterEvent(typeid(T), std::move(functionName),
                  [receiver = std::move(receiver)](Component& c, const AnimationEvent& e) {
                      receiver(static_cast<T&>(c), e);
                  });
}
// An operation without arguments, the common case.
template <typename T>
void Event(std::string functionName, void (T::*method)()) {
    RegisterEvent(typeid(T), std::move(functionName),
                  [method](Component& c, const AnimationEvent&) { (static_cast<T&>(c).*method)(); });
}

}  // namespace AnimationRegistry

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    std::string next;  // played when a clip that does not loop ends; "" stays on the last pose
};

class AnimatorController {
public:
    std::string name;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<AnimatorState> states;  // a state per clip when the file lists none
    std::string defaultState;           // the first state when not given

    [[nodiscard]] static Result<std::shared_ptr<const AnimatorController>> FromJson(
        const nlohmann::json& json);
    [[nodiscard]] static Result<std::shared_ptr<const AnimatorController>> LoadFile(
        const std::filesystem::path& path);
    // The built-in resource "animations/<name>" (a .json file under the assets folder), loaded once
    // per process and shared.
    [[nodiscard]] static Result<std::shared_ptr<const AnimatorController>> Load(std::string_view name);

    [[nodiscard]] const AnimatorState* FindState(std::string_view stateName) const;
    [[nodiscard]] std::shared_ptr<const AnimationClip> FindClip(std::string_view clipName) const;
};

namespace detail {

// One clip playing on a root object: time, events, passes.
class ClipPlayback {
public:
    void Start(std::shared_ptr<const AnimationClip> clip, Object& root, float speed, float normalizedTime);
    void Stop() {
        m_clip.reset();
        ++m_generation;
    }
    [[nodiscard]] bool Playing() const { return m_clip != nullptr && !m_finished; }
    [[nodiscard]] bool Finished() const { return m_finished; }
    [[nodiscard]] const std::shared_ptr<const AnimationClip>& Clip() const { return m_clip; }
    [[nodiscard]] float Time() const { return m_time; }
    [[nodiscard]] float Speed() const { return m_speed; }
    // Whole passes of a looping clip since it started.
    [[nodiscard]] std::int64_t Passes() const { return m_passes; }
    // Advances; true when a clip that does not loop reached its end in this step. Events go to the
    // components of `root`; `alive` tells whether the player survived each one.
    bool Step(Object& root, float deltaTime, const std::function<bool()>& alive);

private:
    void FireEvents(Object& root, float from, float to, bool includeFrom, const std::function<bool()>& alive,
                    bool& stopped);

    std::shared_ptr<const AnimationClip> m_clip;
    float m_time = 0.0f;
    float m_speed = 1.0f;
    std::int64_t m_passes = 0;
    bool m_freshStart = false;  // events at the start time still to fire
    bool m_finished = false;
    std::uint64_t m_generation = 0;  // bumped by Start, so an event that restarts the clip is seen
};

class AnimationPlayerBase : public Component {
public:
    AnimationPlayerBase() = default;
    AnimationPlayerBase(const AnimationPlayerBase& other);
    ~AnimationPlayerBase() override;

    void SetUseUnscaledTime(bool unscaled) { m_unscaled = unscaled; }
    [[nodiscard]] bool UseUnscaledTime() const { return m_unscaled; }
    // Called in the Tweens phase with the frame's delta.
    virtual void StepAnimation(float deltaTime) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    World* m_registeredIn = nullptr;
    bool m_unscaled = false;
};

}  // namespace detail

// Plays named clips on its object: Play("light_waggle02"), Stop().
class ClipPlayer final : public detail::AnimationPlayerBase {
public:
    ClipPlayer() = default;
    ClipPlayer(const ClipPlayer&) = default;

    void AddClip(std::shared_ptr<const AnimationClip> clip);
    // Every clip of a controller (its states are ignored here).
    void AddClips(const AnimatorController& controller);
    [[nodiscard]] std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;

    // false when no clip has that name. Playing restarts it from the beginning.
    bool Play(std::string_view clipName);
    bool Play() { return Play(m_defaultClip); }
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return m_playback.Playing(); }
    [[nodiscard]] bool IsPlaying(std::string_view clipName) const;
    [[nodiscard]] float Time() const { return m_playback.Time(); }

    // With playAutomatically, the default clip plays whenever the object becomes active.
    void SetDefaultClip(std::string name) { m_defaultClip = std::move(name); }
    void SetPlayAutomatically(bool play) { m_playAutomatically = play; }
    // Runs when a clip that does not loop plays through (not on Stop).
    void SetEndCallback(std::function<void(const std::string& clipName)> callback) {
        m_onEnd = std::move(callback);
    }

    void StepAnimation(float deltaTime) override;

protected:
    void OnEnable() override;

private:
    std::vector<std::shared_ptr<const AnimationClip>> m_clips;
    detail::ClipPlayback m_playback;
    std::string m_defaultClip;
    bool m_playAutomatically = false;
    std::function<void(const std::string&)> m_onEnd;
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;
    float normalizedTime = 0.0f;  // passes so far: 2.5 is half-way through the third
    bool loop = false;
    float speed = 1.0f;
};

// Plays the states of a controller; its default state starts whenever the object becomes active.
class Animator final : public detail::AnimationPlayerBase {
public:
    Animator() = default;
    Animator(const Animator&) = default;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    [[nodiscard]] Status LoadController(std::string_view name);
    [[nodiscard]] const std::shared_ptr<const AnimatorController>& Controller() const { return m_controller; }

    // false when the controller has no such state.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Stop() { m_playback.Stop(); }
    void SetSpeed(float speed) { m_speed = speed; }
    [[nodiscard]] float Speed() const { return m_speed; }
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    [[nodiscard]] bool IsPlaying() const { return m_playback.Playing(); }

    // Runs when a state whose clip does not loop plays through.
    void SetStateEndCallback(std::function<void(const std::string& stateName)> callback) {
        m_onStateEnd = std::move(callback);
    }

    void StepAnimation(float deltaTime) override;

protected:
    void OnEnable() override;

private:
    std::shared_ptr<const AnimatorController> m_controller;
    const AnimatorState* m_state = nullptr;
    detail::ClipPlayback m_playback;
    float m_speed = 1.0f;
    std::function<void(const std::string&)> m_onStateEnd;
};

// Makes "ClipPlayer" and "Animator" available to templates (see docs/animation.md).
void RegisterAnimationTemplateTypes();

}  // namespace engine
