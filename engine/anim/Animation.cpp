/*
 * Reads clips and controllers from JSON into shared, constant data and plays them on objects. A
 * list per world steps the enabled players; each passes its delta to a ClipPlayback, which samples
 * the curves, fires the events in the time just crossed and reports an ending, upon which the
 * player runs its callback or next state. Component properties and event receivers are found in
 * two process-wide registries, which must be filled before a clip needs them. Receivers and
 * callbacks may stop, restart or destroy the player, so a handle and a generation counter are
 * checked before its state is used again.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

// A frame longer than this many passes of a looping clip fires the events of this many only.
constexpr int kMaxPassesPerStep = 1000;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Registries.

namespace {

// Orders by type and then by name, so the same property or function name can be registered
// separately for several component types.
struct RegistryKey {
    std::type_index type;
    std::string name;
    bool operator<(const RegistryKey& other) const {
        if (type != other.type) return type < other.type;
        return name < other.name;
    }
};

// The map is a function-local static, so it exists on first use even when a registration runs
// during static initialisation.
std::map<RegistryKey, AnimationRegistry::PropertySetter>& Properties() {
    static std::map<RegistryKey, AnimationRegistry::PropertySetter> properties;
    return properties;
}

std::map<RegistryKey, AnimationRegistry::EventReceiver>& Events() {
    static std::map<RegistryKey, AnimationRegistry::EventReceiver> events;
    return events;
}

}  // namespace

namespace AnimationRegistry {

// Registering the same type and name again replaces the earlier setter.
void RegisterProperty(std::type_index type, std::string property, PropertySetter setter) {
    Properties()[{type, std::move(property)}] = std::move(setter);
}

void RegisterEvent(std::type_index type, std::string functionName, EventReceiver receiver) {
    Events()[{type, std::move(functionName)}] = std::move(receiver);
}

// The type must match exactly: a setter registered for a base class is not found for a derived
// component. The pointer stays valid when other keys are added, since map nodes do not move.
const PropertySetter* FindProperty(std::type_index type, std::string_view property) {
    auto it = Properties().find({type, std::string(property)});
    return it == Properties().end() ? nullptr : &it->second;
}

const EventReceiver* FindEvent(std::type_index type, std::string_view functionName) {
    auto it = Events().find({type, std::string(functionName)});
    return it == Events().end() ? nullptr : &it->second;
}

}  // namespace AnimationRegistry

// ---------------------------------------------------------------------------------------------
// Sampling.

namespace {

// The -1 for any other suffix lets ApplyProperty go on to the component properties.
int Axis(std::string_view suffix) {
    if (suffix == "x") return 0;
    if (suffix == "y") return 1;
    if (suffix == "z") return 2;
    return -1;
}

void SetAxis(Vector3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

// Transform properties are split at the last dot: "localPosition.x" gives head "localPosition" and
// tail "x". The whole vector is read, one axis changed and the vector written back, so the other
// two axes keep their values.
void ApplyProperty(Object& target, const std::string& property, float value) {
    Transform& transform = target.GetTransform();
    const std::size_t dot = property.rfind('.');
    const std::string_view head =
        dot == std::string::npos ? std::string_view(property) : std::string_view(property).substr(0, dot);
    const std::string_view tail =
        dot == std::string::npos ? std::string_view() : std::string_view(property).substr(dot + 1);
    if (property == "active") {
        target.SetActive(value > 0.5f);
        return;
    }
    // An axis suffix with an unknown head falls through, so a component property whose name ends
    // in ".x" is still found below.
    if (const int axis = Axis(tail); axis >= 0) {
        if (head == "localPosition") {
            Vector3 v = transform.LocalPosition();
            SetAxis(v, axis, value);
            transform.SetLocalPosition(v);
            return;
        }
        // Both spellings drive Euler angles; "localRotation.x" does not address a quaternion
        // component.
        if (head == "localEulerAngles" || head == "localRotation") {
            Vector3 v = transform.LocalEulerAngles();
            SetAxis(v, axis, value);
            transform.SetLocalEulerAngles(v);
            return;
        }
        if (head == "localScale") {
            Vector3 v = transform.LocalScale();
            SetAxis(v, axis, value);
            transform.SetLocalScale(v);
            return;
        }
    }
    // "<ComponentType>.<name>", where the name may itself hold dots ("SpriteRenderer.color.a").
    const std::size_t typeDot = property.find('.');
    // A name without a dot other than "active" matches nothing and is ignored.
    if (typeDot == std::string::npos) return;
    const std::string_view typeName = std::string_view(property).substr(0, typeDot);
    const std::string_view name = std::string_view(property).substr(typeDot + 1);
    // The loop does not stop at the first match: each component with this type name and a
    // registered setter receives the value.
    for (const auto& component : target.Components()) {
        if (component->TypeName() != typeName) continue;
        Component& animated = *component;
        // typeid on the reference gives the component's dynamic type, which is the key its setter
        // was registered under.
        if (const auto* setter = AnimationRegistry::FindProperty(typeid(animated), name))
            (*setter)(animated, value);
    }
}

}  // namespace

// Paths are looked up on every sample, so children may come and go while a clip plays; a curve
// whose child is missing is skipped. Curves apply in list order, so the later of two on the same
// property wins.
void AnimationClip::Sample(Object& root, float time) const {
    for (const CurveBinding& binding : curves) {
        Object* target = binding.path.empty() ? &root : root.FindChild(binding.path);
        if (!target) continue;
        ApplyProperty(*target, binding.property, binding.curve.Evaluate(time));
    }
}

// ---------------------------------------------------------------------------------------------
// JSON.

namespace {

// A missing or null tangent is flat, and a string, whatever its text, gives the infinite tangent
// of a stepped key.
float TangentFrom(const nlohmann::json& key, const char* field) {
    auto it = key.find(field);
    if (it == key.end() || it->is_null()) return 0.0f;
    if (it->is_string()) return std::numeric_limits<float>::infinity();  // "step"
    return it->get<float>();
}

}  // namespace

// A key is either an array of time, value, in and out tangent, with the tangents optional, or an
// object with the same parts as fields. Missing or mistyped fields make the JSON library throw;
// the handler at the end turns that into an Error, so callers need to check only the result.
Result<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return Error("animation clip: not an object");
    try {
        AnimationClip clip;
        clip.name = json.value("name", std::string());
        clip.loop = json.value("loop", false);
        float end = 0.0f;
        for (const auto& curve : json.value("curves", nlohmann::json::array())) {
            CurveBinding binding;
            binding.path = curve.value("path", std::string());
            binding.property = curve.at("property").get<std::string>();
            std::vector<Keyframe> keys;
            for (const auto& key : curve.at("keys")) {
                Keyframe frame;
                if (key.is_array()) {
                    if (key.size() < 2)
                        return Error("animation clip " + clip.name + ": a key needs time and value");
                    frame.time = key[0].get<float>();
                    frame.value = key[1].get<float>();
                    // A two-element key such as [0.5, 2] sets time 0.5 and value 2 and keeps the
                    // Keyframe's default tangents.
                    if (key.size() > 2)
                        frame.inTangent =
                            key[2].is_string() ? std::numeric_limits<float>::infinity() : key[2].get<float>();
                    if (key.size() > 3)
                        frame.outTangent =
                            key[3].is_string() ? std::numeric_limits<float>::infinity() : key[3].get<float>();
                } else {
                    frame.time = key.at("time").get<float>();
                    frame.value = key.at("value").get<float>();
                    frame.inTangent = TangentFrom(key, "in");
                    frame.outTangent = TangentFrom(key, "out");
                }
                // A number such as 1e39 fits the parser's double but not a float, so it can arrive
                // here as infinity.
                if (!std::isfinite(frame.time) || !std::isfinite(frame.value))
                    return Error("animation clip " + clip.name + ": key time and value must be finite");
                keys.push_back(frame);
            }
            binding.curve = AnimationCurve(std::move(keys));
            // The latest curve end or event time becomes the default length: curves ending at 1
            // and 1.5 with an event at 2 give 2.
            end = std::max(end, binding.curve.EndTime());
            clip.curves.push_back(std::move(binding));
        }
        for (const auto& event : json.value("events", nlohmann::json::array())) {
            AnimationEvent e;
            e.time = event.at("time").get<float>();
            e.functionName = event.at("function").get<std::string>();
            e.stringParameter = event.value("string", std::string());
            e.floatParameter = event.value("float", 0.0f);
            e.intParameter = event.value("int", 0);
            end = std::max(end, e.time);
            clip.events.push_back(std::move(e));
        }
        // FireEvents stops at the first event past its range, so the list must ascend. The stable
        // sort keeps events of equal time in file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        // A given length replaces the computed one. If it is shorter than the last event time, the
        // events beyond it do not fire, because playback ends or wraps at the length.
        clip.length = json.value("length", end);
        if (!std::isfinite(clip.length) || clip.length < 0.0f)
            return Error("animation clip " + clip.name + ": bad length");
        return clip;
    } catch (const nlohmann::json::exception& error) {
        return Error(std::string("animation clip: ") + error.what());
    }
}

// The order of the steps matters: clips are read first because each state is checked against them,
// then the states, then the links between states, and last the default state. The first failure
// abandons the whole controller.
Result<std::shared_ptr<const AnimatorController>> AnimatorController::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return Error("animator controller: not an object");
    auto controller = std::make_shared<AnimatorController>();
    try {
        controller->name = json.value("name", std::string());
        for (const auto& clipJson : json.value("clips", nlohmann::json::array())) {
            auto clip = AnimationClip::FromJson(clipJson);
            if (!clip) return clip.GetError();
            controller->clips.push_back(std::make_shared<const AnimationClip>(std::move(*clip)));
        }
        for (const auto& stateJson : json.value("states", nlohmann::json::array())) {
            AnimatorState state;
            state.name = stateJson.at("name").get<std::string>();
            // A state that names no clip plays the clip that shares its own name.
            state.clip = stateJson.value("clip", state.name);
            state.speed = stateJson.value("speed", 1.0f);
            state.next = stateJson.value("next", std::string());
            if (!controller->FindClip(state.clip))
                return Error("animator controller " + controller->name + ": state " + state.name +
                             " names no clip");
            controller->states.push_back(std::move(state));
        }
        if (controller->states.empty())
            for (const auto& clip : controller->clips)
                controller->states.push_back({clip->name, clip->name, 1.0f, {}});
        // Checked only once all states are read, so a state may go on to one listed after it.
        for (const AnimatorState& state : controller->states)
            if (!state.next.empty() && !controller->FindState(state.next))
                return Error("animator controller " + controller->name + ": state " + state.name +
                             " goes to no state");
        controller->defaultState = json.value("defaultState", std::string());
        // With neither states nor clips the default stays empty; such a controller loads and
        // simply has nothing to play.
        if (controller->defaultState.empty() && !controller->states.empty())
            controller->defaultState = controller->states.front().name;
        if (!controller->defaultState.empty() && !controller->FindState(controller->defaultState))
            return Error("animator controller " + controller->name + ": no default state " +
                         controller->defaultState);
    } catch (const nlohmann::json::exception& error) {
        return Error(std::string("animator controller: ") + error.what());
    }
    // Handed out as const because players share the controller, and Animator keeps a raw pointer
    // into its state list.
    return std::shared_ptr<const AnimatorController>(std::move(controller));
}

Result<std::shared_ptr<const AnimatorController>> AnimatorController::LoadFile(
    const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Error("cannot open animator controller " + path.string());
    // With exceptions off, malformed text gives a discarded value, which is tested on the next
    // line.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded()) return Error("animator controller " + path.string() + " is not valid JSON");
    auto controller = FromJson(json);
    if (!controller) return Error(path.string() + ": " + controller.GetError().Message());
    return controller;
}

Result<std::shared_ptr<const AnimatorController>> AnimatorController::Load(std::string_view name) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    const std::string resource = "animations/" + std::string(name);
    // Resources refuses paths that climb out of the assets folder.
    const std::optional<std::filesystem::path> path =
        name.empty() ? std::nullopt : Resources::Locate(resource, ResourceKind::Template);
    // An empty name takes this path too, without a lookup.
    if (!path) return Error(fmt::format("no animator controller '{}' among the resources", name));
    // Keyed by the located path and not by the name, so names that lead to the same path share one
    // controller.
    const std::string key = path->string();
    // Held across the file load, so two threads asking for the same controller do not both read
    // it. Failures are not stored, and a later call tries again.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto loaded = LoadFile(*path);
    if (!loaded) return loaded;
    // The loaded controller is const, so a copy is made to fill in a missing name. The copy is
    // shallow where it counts: the clips are shared pointers.
    auto named = std::make_shared<AnimatorController>(**loaded);
    if (named->name.empty()) named->name = std::string(name);
    cache[key] = named;
    return std::shared_ptr<const AnimatorController>(named);
}

// The result points into the state list and is valid only while the controller lives with that
// list unchanged. With duplicate names the first state wins.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const AnimatorState& state : states)
        if (state.name == stateName) return &state;
    return nullptr;
}

std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view clipName) const {
    for (const auto& clip : clips)
        if (clip->name == clipName) return clip;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Playback.

namespace detail {

// The clip must not be null, as its length is read at once. The new generation tells an event walk
// already in progress that its clip was replaced, and the fresh-start flag lets the first step
// fire events lying exactly at the start time. A normalized time of 0.5 in a clip of length 2
// starts at 1.
void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, Object& root, float speed,
                         float normalizedTime) {
    m_clip = std::move(clip);
    m_speed = speed;
    m_finished = false;
    m_freshStart = true;
    m_passes = 0;
    ++m_generation;
    const float length = m_clip->length;
    m_time = length > 0.0f ? std::clamp(normalizedTime, 0.0f, 1.0f) * length : 0.0f;
    // The first pose shows at once, so the object never flashes its old one.
    m_clip->Sample(root, m_time);
}

// Fires the events after `from` up to and including `to`; `includeFrom` adds those exactly at
// `from`. Steps from 0 to 0.5 and from 0.5 to 1 therefore fire an event at 0.5 once, in the first
// step. Each component with a matching receiver is called, not just the first.
void ClipPlayback::FireEvents(Object& root, float from, float to, bool includeFrom,
                              const std::function<bool()>& alive, bool& stopped) {
    const std::uint64_t generation = m_generation;
    // The clip may be replaced by an event; keep it alive for the walk.
    const std::shared_ptr<const AnimationClip> clip = m_clip;
    for (const AnimationEvent& event : clip->events) {
        if (event.time < from || (event.time == from && !includeFrom)) continue;
        if (event.time > to) break;
        bool received = false;
        // By index: a receiver may add components.
        for (std::size_t i = 0; i < root.Components().size(); ++i) {
            Component& component = *root.Components()[i];
            const auto* receiver = AnimationRegistry::FindEvent(typeid(component), event.functionName);
            if (!receiver) continue;
            received = true;
            (*receiver)(component, event);
            // The order of the test matters: the playback is a member of the player, so when the
            // player is gone the generation may no longer be read. `stopped` belongs to the
            // caller's stack and can still be written.
            if (!alive() || generation != m_generation) {
                stopped = true;
                return;
            }
        }
        if (!received)
            Log::EngineWarning("animation event '{}' of clip '{}' on '{}' has no receiver",
                               event.functionName, clip->name, root.Name());
    }
}

// Returns true only in the step that ends a clip played once; a looping clip of positive length
// returns false at every step. After a stop by an event it returns without touching members, which
// may be gone or belong to a new start.
bool ClipPlayback::Step(Object& root, float deltaTime, const std::function<bool()>& alive) {
    if (!Playing()) return false;
    const std::shared_ptr<const AnimationClip> clip = m_clip;
    const float length = clip->length;
    float from = m_time;
    float to = m_time + deltaTime * m_speed;
    bool includeFrom = m_freshStart;
    // Cleared before any event fires, because a receiver may call Start, which sets it again for
    // the new clip.
    m_freshStart = false;
    bool stopped = false;

    // A looping clip of zero length is handled as played once, since subtracting its length could
    // never bring the time below the end.
    if (!clip->loop || length <= 0.0f) {
        const bool ended = to >= length;
        // Time and pose are brought up to date before the events, so receivers see the object as
        // it stands at the end of this step.
        m_time = std::min(to, length);
        clip->Sample(root, m_time);
        FireEvents(root, from, m_time, includeFrom, alive, stopped);
        if (stopped) return false;
        // Set only after the events, so Playing() is still true while the last ones run, and a
        // restart by one of them is not marked as finished.
        if (ended) m_finished = true;
        return ended;
    }

    // Looping: the events of every pass this frame crossed, each once per pass.
    int passes = 0;
    // With length 1, a time of 0.75 and an advance of 0.5, `to` is 1.25: this pass fires the
    // events after 0.75 up to 1, then `to` becomes 0.25 and the call after the loop fires those
    // from 0 to 0.25.
    while (to >= length && passes < kMaxPassesPerStep) {
        FireEvents(root, from, length, includeFrom, alive, stopped);
        if (stopped) return false;
        to -= length;
        from = 0.0f;
        // A new pass includes its start, so an event at time 0 fires on every wrap. When a step
        // lands exactly on the end, the time-0 events fire in that same step and are not repeated
        // in the next.
        includeFrom = true;
        ++passes;
        ++m_passes;
    }
    // Reached only when the pass limit was hit. With length 1 and 1500.5 left over, 1500 passes
    // are counted without events and playback goes on at 0.5.
    if (to >= length) {
        m_passes += static_cast<std::int64_t>(to / length);
        to = std::fmod(to, length);
    }
    m_time = to;
    clip->Sample(root, m_time);
    FireEvents(root, from, m_time, includeFrom, alive, stopped);
    return false;
}

// One stepping list per world, run in its Tweens phase.
namespace {

// Holds handles and not pointers, so an entry whose player was destroyed reads as null. The list
// is created when the first player of a world is enabled.
class AnimationPlayers {
public:
    explicit AnimationPlayers(World& world) : m_world(world) {
        m_hook = world.Hooks().Add(FramePhase::Tweens, [this] { Step(); });
    }
    // The hook captures `this`, so it has to be gone before the list is.
    ~AnimationPlayers() { m_world.Hooks().Remove(m_hook); }
    AnimationPlayers(const AnimationPlayers&) = delete;
    AnimationPlayers& operator=(const AnimationPlayers&) = delete;

    void Add(Component& player) { m_players.push_back(Handle<Component>(&player)); }
    // Dead entries are dropped along with the player, so the result is the same whether or not a
    // handle still resolves while its component is being destroyed.
    void Remove(const Component& player) {
        const Component* self = &player;
        std::erase_if(m_players, [self](const Handle<Component>& handle) {
            return handle.Get() == self || handle.Get() == nullptr;
        });
    }

private:
    void Step() {
        // A snapshot: a player's events may enable or disable others.
        const std::vector<Handle<Component>> snapshot = m_players;
        const FrameTime& time = m_world.Time();
        for (const Handle<Component>& handle : snapshot) {
            // The cast relies on AnimationPlayerBase::OnEnable being the place where entries are
            // added. A player that joins during this walk is not in the snapshot and gets its
            // first step in the next frame.
            auto* player = static_cast<AnimationPlayerBase*>(handle.Get());
            if (!player || !player->IsActiveAndEnabled()) continue;
            player->StepAnimation(player->UseUnscaledTime() ? time.unscaledDeltaTime : time.deltaTime);
        }
    }

    World& m_world;
    std::vector<Handle<Component>> m_players;
    FrameHooks::Id m_hook = 0;
};

}  // namespace

// The registration is deliberately not copied: the copy starts with a null m_registeredIn and
// enters the list through its own OnEnable.
AnimationPlayerBase::AnimationPlayerBase(const AnimationPlayerBase& other)
    : Component(other), m_unscaled(other.m_unscaled) {}

// In a destructor the call resolves to this class's own OnDisable, which does nothing if the
// player has already left the list.
AnimationPlayerBase::~AnimationPlayerBase() { OnDisable(); }

void AnimationPlayerBase::OnEnable() {
    // Prevents a second entry, which would step the player twice a frame.
    if (m_registeredIn || !GetWorld()) return;
    m_registeredIn = GetWorld();
    m_registeredIn->Subsystem<AnimationPlayers>().Add(*this);
}

// Goes by the remembered world and not by GetWorld(), so the entry leaves the list it was put on.
// FindSubsystem may give null, in which case there is no list to leave.
void AnimationPlayerBase::OnDisable() {
    if (!m_registeredIn) return;
    if (auto* players = m_registeredIn->FindSubsystem<AnimationPlayers>()) players->Remove(*this);
    m_registeredIn = nullptr;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Clip player.

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // A clip of the same name is replaced. If the old one is playing it carries on, since the
    // playback holds its own reference.
    std::erase_if(m_clips, [&clip](const auto& existing) { return existing->name == clip->name; });
    m_clips.push_back(std::move(clip));
}

void ClipPlayer::AddClips(const AnimatorController& controller) {
    for (const auto& clip : controller.clips) AddClip(clip);
}

std::shared_ptr<const AnimationClip> ClipPlayer::FindClip(std::string_view name) const {
    for (const auto& clip : m_clips)
        if (clip->name == name) return clip;
    return nullptr;
}

bool ClipPlayer::Play(std::string_view clipName) {
    auto clip = FindClip(clipName);
    // Also false while the player is not attached to an object, as there would be nothing to pose.
    if (!clip || !GetObject()) return false;
    m_playback.Start(std::move(clip), *GetObject(), 1.0f, 0.0f);
    return true;
}

void ClipPlayer::Stop() { m_playback.Stop(); }

bool ClipPlayer::IsPlaying(std::string_view clipName) const {
    return m_playback.Playing() && m_playback.Clip()->name == clipName;
}

void ClipPlayer::OnEnable() {
    AnimationPlayerBase::OnEnable();
    // A default name that matches no clip is passed over silently, because the result of Play is
    // not used.
    if (m_playAutomatically && !m_defaultClip.empty()) Play(m_defaultClip);
}

void ClipPlayer::StepAnimation(float deltaTime) {
    Handle<Component> self(this);
    // Taken before the step, so the name handed to the callback stays valid even if the callback
    // starts another clip. It is null when nothing was ever started, but then Step returns false
    // and it is not read.
    const std::shared_ptr<const AnimationClip> clip = m_playback.Clip();
    if (!m_playback.Step(*GetObject(), deltaTime, [&self] { return static_cast<bool>(self); })) return;
    if (m_onEnd) m_onEnd(clip->name);
}

// ---------------------------------------------------------------------------------------------
// Animator.

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    // Points into the previous controller's state list, so it must not be kept past the switch.
    m_state = nullptr;
    // Stopping also raises the generation, which ends an event walk that led to this call.
    m_playback.Stop();
    // An inactive animator waits: OnEnable starts the default state later.
    if (m_controller && IsActiveAndEnabled() && !m_controller->defaultState.empty())
        Play(m_controller->defaultState);
}

Status Animator::LoadController(std::string_view name) {
    auto controller = AnimatorController::Load(name);
    // On failure the current controller stays in place and goes on playing.
    if (!controller) return controller.GetError();
    SetController(std::move(*controller));
    return {};
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!m_controller || !GetObject()) return false;
    const AnimatorState* state = m_controller->FindState(stateName);
    if (!state) return false;
    m_state = state;
    // Start needs a clip. FromJson guarantees one for each state, and a controller assembled in
    // code must keep the same rule.
    m_playback.Start(m_controller->FindClip(state->clip), *GetObject(), state->speed, normalizedTime);
    return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // Any layer but 0, and an animator with no state or a stopped clip, gives the default values.
    if (layer != 0 || !m_state || !m_playback.Clip()) return info;
    const AnimationClip& clip = *m_playback.Clip();
    info.name = m_state->name;
    info.length = clip.length;
    info.loop = clip.loop;
    info.speed = m_state->speed * m_speed;
    // Whole passes plus the fraction of the current one; a clip played once reads 1 at its end. A
    // zero length also reads 1, which avoids the division.
    info.normalizedTime =
        clip.length > 0.0f ? static_cast<float>(m_playback.Passes()) + m_playback.Time() / clip.length : 1.0f;
    return info;
}

void Animator::OnEnable() {
    AnimationPlayerBase::OnEnable();
    // Playback does not resume where it was when the object was disabled; the default state starts
    // over.
    if (m_controller && !m_controller->defaultState.empty()) Play(m_controller->defaultState);
}

void Animator::StepAnimation(float deltaTime) {
    Handle<Component> self(this);
    const AnimatorState* state = m_state;
    if (!state ||
        !m_playback.Step(*GetObject(), deltaTime * m_speed, [&self] { return static_cast<bool>(self); }))
        return;
    // Copied before the callback, which may set another controller and so free the state.
    const std::string ended = state->name;
    const std::string next = state->next;
    if (m_onStateEnd) m_onStateEnd(ended);
    // The callback may have destroyed the animator, so no member is read before this check.
    if (!self) return;
    // The follow-up plays only if the callback left things as they were: another state changes
    // m_state, and a replay of the same state shows as playing.
    if (!next.empty() && m_state == state && !m_playback.Playing()) Play(next);
}

// ---------------------------------------------------------------------------------------------
// Templates.

void RegisterAnimationTemplateTypes() {
    // Reads a controller name from the template and loads it through the shared cache; both kinds
    // of failure come back as an error for the template.
    auto controllerOf = [](const Json& json) -> Result<std::shared_ptr<const AnimatorController>> {
        Result<std::string> name = FromJson<std::string>(json);
        if (!name) return name.GetError();
        return AnimatorController::Load(*name);
    };
    TypeRegistry::Instance()
        .Register<ClipPlayer>("ClipPlayer")
        .Custom("controller",
                [controllerOf](ClipPlayer& player, const Json& json, TemplateContext&) -> Status {
                    auto controller = controllerOf(json);
                    if (!controller) return controller.GetError();
                    // Only the clips are taken over, so the controller's default state has no
                    // effect here; "defaultClip" names what plays.
                    player.AddClips(**controller);
                    return {};
                })
        .Property("defaultClip", &ClipPlayer::SetDefaultClip)
        .Property("playAutomatically", &ClipPlayer::SetPlayAutomatically)
        .Property("unscaledTime", &ClipPlayer::SetUseUnscaledTime);
    TypeRegistry::Instance()
        .Register<Animator>("Animator")
        .Custom("controller",
                [controllerOf](Animator& animator, const Json& json, TemplateContext&) -> Status {
                    auto controller = controllerOf(json);
                    if (!controller) return controller.GetError();
                    // Starts the default state at once only if the animator is already active.
                    animator.SetController(std::move(*controller));
                    return {};
                })
        .Property("speed", &Animator::SetSpeed)
        .Property("unscaledTime", &Animator::SetUseUnscaledTime);
}

}  // namespace engine
