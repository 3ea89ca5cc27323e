/*
 * Advances timed value changes once per frame and groups them on shared timelines. The manager's
 * Tweens-phase hook calls Step, which moves each due core forward; the core's Goto turns elapsed
 * time into a loop index and an eased progress, and hands both to a virtual Apply that writes the
 * value or, in a sequence, drives the child cores. Handles share the core with the manager's list,
 * so settings chained after creation reach the running object. Killing a core just flags it, and
 * the manager drops flagged cores at the end of its Step. The transform helpers need a live
 * manager, since they reach it through Current().
 */
#include "engine/tween/Tween.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace detail {

// Generation 0 means no target was set, so such a core never counts as orphaned. Otherwise the
// stored slot and generation must still resolve; comparing the generation keeps an entity that
// later reuses the slot from passing for the old one.
bool TweenCore::TargetGone() const {
    return targetGeneration != 0 && !ResolveSlot(targetIndex, targetGeneration);
}

// Delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. Endless loops give
// infinity, so the clamp in Step never cuts them short.
float TweenCore::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return delay + duration * static_cast<float>(std::max(loops, 1));
}

float TweenCore::EasedProgress(float t) const {
    if (curve) {
        // A curve spans its own key range; map progress onto it.
        const auto& keys = curve->Keys();
        // A curve without keys has no range to map onto, and front() on an empty list is
        // undefined, so progress stays linear here.
        if (keys.empty()) return t;
        return curve->Evaluate(keys.front().time + t * curve->Duration());
    }
    return Evaluate(ease, t);
}

// Places the tween at an absolute time that includes its own delay. With delay 0.5, duration 2 and
// 3 loops, time 4 gives playTime 3.5, loop 1 and local 0.75; Yoyo turns that into 0.25, while
// Incremental keeps 0.75 and passes loop index 1. At time 6.5 the division gives loop 3, which is
// past the end, so it becomes loop 2 with local 1.
void TweenCore::Goto(float time, bool fireCallbacks) {
    elapsed = time;
    if (time < delay) return;
    // The first call past the delay captures the start state. It must come before Apply, which
    // relies on what OnFirstPlay stored, and the flag keeps later loops from capturing again.
    if (!started) {
        started = true;
        OnFirstPlay();
        if (onStart && fireCallbacks) onStart();
    }
    const float playTime = time - delay;
    const int loopCount = loops < 0 ? std::numeric_limits<int>::max() : std::max(loops, 1);
    int loopIndex = 0;
    float local = 1.0f;
    if (duration > 0.0f) {
        loopIndex = static_cast<int>(playTime / duration);
        if (loopIndex >= loopCount) {
            loopIndex = loopCount - 1;
            local = 1.0f;
        } else {
            local = (playTime - static_cast<float>(loopIndex) * duration) / duration;
        }
    } else {
        // With no duration there is nothing to divide by: local stays 1 and the tween lands on its
        // last loop, or on loop 0 when it is endless.
        loopIndex = loopCount == std::numeric_limits<int>::max() ? 0 : loopCount - 1;
    }
    // Odd passes run backwards, so a Yoyo tween with 2 loops finishes at its start value.
    bool reversed = loopType == LoopType::Yoyo && (loopIndex % 2 == 1);
    const float progress = EasedProgress(reversed ? 1.0f - local : local);
    Apply(progress, loopType == LoopType::Incremental ? loopIndex : 0);
    if (onUpdate && fireCallbacks) onUpdate();
}

// Clamping to the total makes the last step land exactly on the end value, however long the frame
// was.
void TweenCore::Step(float delta) {
    if (killed || complete) return;
    const float total = TotalDuration();
    const float next = std::min(elapsed + delta, total);
    Goto(next);
    // Callbacks inside Goto may have killed the tween, so killed is tested again before completion
    // is reported. The complete flag is set before onComplete runs, so a Kill made inside the
    // handler does not call it a second time.
    if (next >= total && !killed) {
        complete = true;
        if (onComplete) onComplete();
    }
}

// KillMode::Complete first jumps to the end through Goto, which also runs OnFirstPlay and onStart
// if the tween had not begun, then reports completion. Any other mode leaves the value where it is
// and runs just onKill. A second call on a killed tween does nothing.
void TweenCore::Kill(KillMode mode) {
    if (killed) return;
    if (mode == KillMode::Complete && !complete) {
        // Endless loops end where one pass ends.
        Goto(loops < 0 ? delay + duration : TotalDuration());
        complete = true;
        if (onComplete) onComplete();
    }
    killed = true;
    if (onKill) onKill();
}

namespace {

// t is deliberately not clamped: overshooting eases and Incremental loops need values beyond b.
// From 10 to 20, t = 1.1 gives 21.
template <typename T>
T LerpUnclamped(const T& a, const T& b, float t) {
    if constexpr (std::is_same_v<T, float>)
        return a + (b - a) * t;
    else if constexpr (std::is_same_v<T, Color>)
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    else
        return a + (b - a) * t;
}

// Moves one value from whatever the getter returns at first play to a fixed end. Start and end are
// held for the tween's whole life, so changes made to the value elsewhere are overwritten at the
// next Apply.
template <typename T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {}

protected:
    // Read when playing begins, not at creation, so a tween that waits behind a delay or another
    // tween in a sequence starts from the value left at that moment.
    void OnFirstPlay() override { m_start = m_getter(); }
    void Apply(float progress, int loopIndex) override {
        // Adding the loop index shifts each Incremental pass by one full start-to-end distance:
        // from 0 to 10, loop 1 at progress 0.75 writes 17.5.
        m_setter(LerpUnclamped(m_start, m_end, progress + static_cast<float>(loopIndex)));
    }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_start{};
    T m_end;
};

// Has no value to write; the base class still runs the clock and the callbacks, which is what a
// pure delay needs.
class WaitTween final : public TweenCore {
protected:
    void Apply(float, int) override {}
};

// Swings a vector around its original value through random waypoints and brings it back. The
// waypoints are drawn once at first play, so later loops repeat the same path.
class ShakeTween final : public TweenCore {
public:
    ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength,
               int vibrato, float randomness, bool fadeOut)
        : m_getter(std::move(getter)),
          m_setter(std::move(setter)),
          m_strength(strength),
          m_vibrato(vibrato),
          m_randomness(randomness),
          m_fadeOut(fadeOut) {}

protected:
    void OnFirstPlay() override {
        m_origin = m_getter();
        // Vibrato is shakes per second: 10 over 0.5 seconds gives 5 shakes and 6 offsets. Duration
        // must therefore be set before the first play. At least one shake is kept for very short
        // tweens.
        const int shakes =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(m_vibrato) * duration)));
        m_offsets.assign(static_cast<size_t>(shakes) + 1, Vector3{});
        float angle = Random::Shared().Range(0.0f, 360.0f);
        for (int i = 0; i < shakes; ++i) {
            // Fading scales shake i by 1 - i / shakes, so 5 shakes use 1, 0.8, 0.6, 0.4 and 0.2 of
            // the strength.
            const float fade = m_fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
            // A half turn plus random spread throws each shake roughly to the opposite side of the
            // previous one; a randomness of 0 gives a straight back-and-forth in x and y.
            angle += 180.0f + Random::Shared().Range(-m_randomness, m_randomness);
            const float radians = angle * kDegreesToRadians;
            m_offsets[static_cast<size_t>(i)] = {std::cos(radians) * m_strength.x * fade,
                                                 std::sin(radians) * m_strength.y * fade,
                                                 std::cos(radians * 0.5f) * m_strength.z * fade};
        }
        m_offsets.back() = Vector3{};  // ends where it started
    }
    void Apply(float progress, int) override {
        if (m_offsets.empty()) return;
        // Waypoints: the start, then each offset; the last offset is zero.
        const size_t count = m_offsets.size();
        // With 6 offsets, progress 0.25 gives position 1.5: segment 1, halfway from offset 0 to
        // offset 1. Progress 1 gives position 6, and the cap on the segment keeps the index at 5
        // with t = 1, which is the zero offset. The clamp keeps overshooting eases inside the
        // path.
        const float position = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(count);
        const size_t segment = std::min(static_cast<size_t>(position), count - 1);
        const float t = position - static_cast<float>(segment);
        const Vector3 from = segment == 0 ? Vector3{} : m_offsets[segment - 1];
        m_setter(m_origin + Vector3::Lerp(from, m_offsets[segment], t));
    }

private:
    std::function<Vector3()> m_getter;
    std::function<void(Vector3)> m_setter;
    Vector3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    Vector3 m_origin;
    std::vector<Vector3> m_offsets;
};

}  // namespace

// A timeline of child tweens and callbacks that is itself a tween, so delay, ease and callbacks
// work on the whole. Children get their time from Apply, while the manager's own Step passes over
// them because they are marked nested.
class SequenceCore final : public TweenCore {
public:
    struct Entry {
        float start = 0.0f;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        // Apply visits the entries on every step, so this flag holds a callback to a single call.
        bool fired = false;
    };
    std::vector<Entry> entries;
    float lastAppendStart = 0.0f;

    // Takes the latest end of all entries. Child spans are read at this moment and the handle
    // setters do not call it again, so set a child's timing before inserting it.
    void Recompute() {
        float end = 0.0f;
        for (const Entry& entry : entries)
            end = std::max(end, entry.start + (entry.tween ? entry.tween->SpanInSequence() : 0.0f));
        duration = end;
    }

protected:
    // Turns progress back into seconds and visits entries in the order they were added, not by
    // start time. If one long frame passes several callbacks, they run in that insertion order.
    void Apply(float progress, int) override {
        const float time = progress * duration;
        for (Entry& entry : entries) {
            if (!entry.tween) {
                if (!entry.fired && time >= entry.start) {
                    entry.fired = true;
                    if (entry.callback) entry.callback();
                }
                continue;
            }
            TweenCore& child = *entry.tween;
            if (child.killed || time < entry.start) continue;
            // The manager's target check skips nested tweens, so it is repeated here before the
            // child's getter or setter can touch the entity.
            if (child.TargetGone()) {
                child.killed = true;
                continue;
            }
            const float span = child.SpanInSequence();
            // Capping at the span lets a child that ended in the middle of a frame still land on
            // its final value. That last Goto comes before the child is marked complete, after
            // which it is left alone.
            const float local = std::min(time - entry.start, span);
            if (child.complete) continue;
            child.Goto(local);
            if (local >= span) {
                child.complete = true;
                if (child.onComplete) child.onComplete();
            }
        }
    }
};

}  // namespace detail

// ---- Tween handle ----

Tween& Tween::SetEase(Ease ease) {
    // The curve has priority in EasedProgress, so it must be dropped for a named ease to take
    // effect.
    if (m_core) {
        m_core->ease = ease;
        m_core->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
    if (m_core) m_core->curve = std::make_shared<const AnimationCurve>(std::move(curve));
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (m_core) m_core->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (m_core) {
        // 0 is stored as one pass; negative values stay as they are and mean endless.
        m_core->loops = loops == 0 ? 1 : loops;
        m_core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(TweenTime timing) {
    if (m_core) m_core->timing = timing;
    return *this;
}
// Also makes the entity the tween's id, which lets KillTweensOf find it by address. A later SetId
// replaces that id but leaves the lifetime check on the entity in place. A null target changes
// nothing.
Tween& Tween::SetTarget(const Entity* target) {
    if (m_core && target) {
        m_core->id = target;
        m_core->targetIndex = target->SlotIndex();
        m_core->targetGeneration = target->SlotGeneration();
    }
    return *this;
}
Tween& Tween::SetId(const void* id) {
    if (m_core) m_core->id = id;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    if (m_core) m_core->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (m_core) m_core->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (m_core) m_core->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (m_core) m_core->onKill = std::move(callback);
    return *this;
}
void Tween::Kill(KillMode mode) {
    if (m_core) m_core->Kill(mode);
}

// ---- Sequence ----

namespace {
// Gives null for an empty handle or a core of another type, which turns the Sequence methods below
// into no-ops.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    return dynamic_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

// Shares the child's core with the sequence and marks it nested, so its clock is no longer
// advanced by the manager as well. Empty handles and the sequence itself are refused. The last
// append start stays put, so a following Join lines up with the last Append, not with this tween.
Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    detail::SequenceCore* sequence = AsSequence(m_core);
    if (!sequence || !tween.Core() || tween.Core() == m_core) return *this;
    tween.Core()->nested = true;
    sequence->entries.push_back({atTime, tween.Core(), nullptr, false});
    sequence->Recompute();
    return *this;
}

// Starts the tween at the current end and remembers that point for Join. Appending a span of 1,
// joining a span of 2 and appending again gives starts 0, 0 and 2.
Sequence& Sequence::Append(const Tween& tween) {
    detail::SequenceCore* sequence = AsSequence(m_core);
    if (!sequence) return *this;
    const float start = sequence->duration;
    sequence->lastAppendStart = start;
    return Insert(start, tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    detail::SequenceCore* sequence = AsSequence(m_core);
    if (!sequence) return *this;
    return Insert(sequence->lastAppendStart, tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    detail::SequenceCore* sequence = AsSequence(m_core);
    if (!sequence) return *this;
    // The gap counts as the last appended item, so a Join after it starts together with the gap.
    sequence->lastAppendStart = sequence->duration;
    sequence->duration += std::max(0.0f, seconds);
    // An interval is an empty stretch: record it as a callback-free entry at the new end.
    sequence->entries.push_back({sequence->duration, nullptr, nullptr, false});
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    detail::SequenceCore* sequence = AsSequence(m_core);
    if (!sequence) return *this;
    for (auto& entry : sequence->entries) entry.start += std::max(0.0f, seconds);
    sequence->Recompute();
    // An empty sequence has no entries to shift and Recompute gives 0, so the interval itself must
    // set the length.
    sequence->duration = std::max(sequence->duration, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    detail::SequenceCore* sequence = AsSequence(m_core);
    if (!sequence) return *this;
    // Sits at the current end and takes no time. It still fires, because Apply reaches the full
    // duration and compares with >=; even a sequence of length 0 gets there, as its local progress
    // is 1.
    sequence->entries.push_back({sequence->duration, nullptr, std::move(callback), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    detail::SequenceCore* sequence = AsSequence(m_core);
    if (!sequence) return *this;
    sequence->entries.push_back({atTime, nullptr, std::move(callback), false});
    // Extends the timeline when the callback lies past the end; otherwise playback would stop
    // before reaching it.
    sequence->duration = std::max(sequence->duration, atTime);
    return *this;
}

// ---- manager ----

namespace {
TweenManager* g_currentTweens = nullptr;

// Tweens come and go with every card a list binds: their blocks are reused.
template <typename Core, typename... Args>
std::shared_ptr<Core> MakeCore(Args&&... args) {
    // allocate_shared puts the core and its reference count into one block taken from the pool
    // allocator.
    return std::allocate_shared<Core>(PoolAllocator<Core>{}, std::forward<Args>(args)...);
}
}  // namespace

// Becomes the current manager and remembers the one before it, so managers can be nested and the
// destructor can hand the role back. The hook captures this, which is why the destructor must
// remove it.
TweenManager::TweenManager(World& world) : m_world(world), m_previous(g_currentTweens) {
    g_currentTweens = this;
    m_hook = world.Hooks().Add(FramePhase::Tweens, [this] {
        const FrameTime& time = m_world.Time();
        Step(time.deltaTime, time.unscaledDeltaTime);
    });
}

TweenManager::~TweenManager() {
    m_world.Hooks().Remove(m_hook);
    // If a newer manager holds the role, it is left untouched.
    if (g_currentTweens == this) g_currentTweens = m_previous;
}

TweenManager* TweenManager::CurrentOrNull() { return g_currentTweens; }

// Requires a living manager; the assert is gone in builds with NDEBUG. Where there may be none,
// ask CurrentOrNull.
TweenManager& TweenManager::Current() {
    assert(g_currentTweens && "no tween manager");
    return *g_currentTweens;
}

// Stamps the frame of creation. Step passes over tweens from the current frame, so one added in
// frame 10 first moves in frame 11, leaving time to chain settings or nest it in a sequence.
Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    core->createdFrame = m_world.Time().frameCount;
    m_tweens.push_back(core);
    return Tween(std::move(core));
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
    auto core = MakeCore<detail::ValueTween<float>>(std::move(getter), std::move(setter), end);
    // Negative durations become 0, and such a tween writes its end value at its first step past
    // the delay.
    core->duration = std::max(0.0f, duration);
    return Add(std::move(core));
}
Tween TweenManager::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                       float duration) {
    auto core = MakeCore<detail::ValueTween<Vector2>>(std::move(getter), std::move(setter), end);
    core->duration = std::max(0.0f, duration);
    return Add(std::move(core));
}
Tween TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float duration) {
    auto core = MakeCore<detail::ValueTween<Vector3>>(std::move(getter), std::move(setter), end);
    core->duration = std::max(0.0f, duration);
    return Add(std::move(core));
}
Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                       float duration) {
    auto core = MakeCore<detail::ValueTween<Color>>(std::move(getter), std::move(setter), end);
    core->duration = std::max(0.0f, duration);
    return Add(std::move(core));
}

Sequence TweenManager::CreateSequence() {
    auto core = MakeCore<detail::SequenceCore>();
    core->ease = Ease::Linear;  // a sequence runs its children on their own eases
    Add(core);
    return Sequence(core);
}

// The callback is stored as onComplete, so killing the wait early drops it, unless
// KillMode::Complete is used, which runs it at once.
Tween TweenManager::Delay(float seconds, std::function<void()> then) {
    auto core = MakeCore<detail::WaitTween>();
    core->duration = std::max(0.0f, seconds);
    core->ease = Ease::Linear;
    core->onComplete = std::move(then);
    return Add(std::move(core));
}

// Matches by address and includes nested tweens; their sequence then skips them but keeps its
// length. Returns how many were killed by this call.
int TweenManager::KillTweensOf(const void* targetOrId, KillMode mode) {
    int killed = 0;
    // Completion callbacks may start new tweens: they are appended past the walk, which holds
    // each tween while it is killed (the list only shrinks in Step).
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i)
        if (const std::shared_ptr<detail::TweenCore> core = m_tweens[i];
            !core->killed && core->id == targetOrId) {
            core->Kill(mode);
            ++killed;
        }
    return killed;
}

int TweenManager::KillAll(KillMode mode) {
    int killed = 0;
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i)
        if (const std::shared_ptr<detail::TweenCore> core = m_tweens[i]; !core->killed && !core->nested) {
            core->Kill(mode);
            ++killed;
        }
    return killed;
}

// A sequence counts as one, whatever it contains, and tweens still in their delay are included.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& core) {
        return !core->killed && !core->complete && !core->nested;
    }));
}

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    const std::int64_t frame = m_world.Time().frameCount;
    // The count is fixed up front, so tweens added by callbacks wait for a later frame. The
    // shared_ptr is copied because such an addition can reallocate the list while the core is
    // still running.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> core = m_tweens[i];
        if (core->killed || core->complete || core->nested || core->createdFrame >= frame) continue;
        if (core->TargetGone()) {
            core->killed = true;  // silently: never touch a freed target
            continue;
        }
        core->Step(core->timing == TweenTime::Scaled ? scaledDelta : unscaledDelta);
        // Setting the flag directly, not through Kill, means a tween that ends by itself does not
        // run onKill.
        if (core->complete) core->killed = true;
    }
    // Removal waits until the walk is over, so indexes stay valid for callbacks that kill tweens
    // meanwhile. Handles held elsewhere keep their core alive after this.
    std::erase_if(m_tweens, [](const auto& core) { return core->killed; });
}

// ---- transform helpers ----

namespace {
// The helpers below capture a raw Transform pointer. Tying the tween to the owning object lets the
// manager drop it before those lambdas run on a destroyed entity. To kill by target, pass the
// object's address, not the transform's.
Tween Targeted(Tween tween, Transform& transform) {
    tween.SetTarget(&transform.GetObject());
    return tween;
}
}  // namespace

Tween DoLocalMove(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return Targeted(TweenManager::Current().To([t] { return t->LocalPosition(); },
                                               [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration),
                    transform);
}
Tween DoMove(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return Targeted(TweenManager::Current().To([t] { return t->Position(); },
                                               [t](Vector3 v) { t->SetPosition(v); }, end, duration),
                    transform);
}
// The setter reads the position afresh and replaces just x, so a Y tween or other code can move
// the remaining axes at the same time.
Tween DoLocalMoveX(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return Targeted(TweenManager::Current().To([t] { return t->LocalPosition().x; },
                                               [t](float x) {
                                                   Vector3 p = t->LocalPosition();
                                                   p.x = x;
                                                   t->SetLocalPosition(p);
                                               },
                                               end, duration),
                    transform);
}
Tween DoLocalMoveY(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return Targeted(TweenManager::Current().To([t] { return t->LocalPosition().y; },
                                               [t](float y) {
                                                   Vector3 p = t->LocalPosition();
                                                   p.y = y;
                                                   t->SetLocalPosition(p);
                                               },
                                               end, duration),
                    transform);
}
Tween DoScale(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return Targeted(TweenManager::Current().To([t] { return t->LocalScale(); },
                                               [t](Vector3 v) { t->SetLocalScale(v); }, end, duration),
                    transform);
}
Tween DoScale(Transform& transform, float end, float duration) {
    return DoScale(transform, Vector3{end, end, end}, duration);
}
// Each Euler angle is interpolated as a plain number, with no shortest way round: from 350 to 10
// the halfway point is 180, not 0.
Tween DoLocalRotate(Transform& transform, Vector3 endEuler, float duration) {
    Transform* t = &transform;
    return Targeted(
        TweenManager::Current().To([t] { return t->LocalEulerAngles(); },
                                   [t](Vector3 v) { t->SetLocalEulerAngles(v); }, endEuler, duration),
        transform);
}
Tween DoShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                   bool fadeOut) {
    Transform* t = &transform;
    auto core = std::make_shared<detail::ShakeTween>([t] { return t->LocalScale(); },
                                                     [t](Vector3 v) { t->SetLocalScale(v); }, strength,
                                                     vibrato, randomness, fadeOut);
    core->duration = std::max(0.0f, duration);
    // Linear keeps the shakes evenly spaced in time; the fading is already part of the offsets.
    core->ease = Ease::Linear;
    return Targeted(TweenManager::Current().Add(std::move(core)), transform);
}

}  // namespace engine
