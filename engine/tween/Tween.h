#pragma once
// Tweens: values, transforms and sequences animated on the frame clock (the Tweens phase, after
// the task pass). A tween does not step in the frame it is created in; it reads its start value
// when it starts (after its delay). A tween whose target entity is destroyed is killed silently at
// its next step, so it never touches a freed object.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class World;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };
enum class TweenTime { Scaled, Unscaled };
enum class KillMode { Stop, Complete };  // Complete: jump to the end and run the completion callback

namespace detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    TweenTime timing = TweenTime::Scaled;
    Ease ease = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve;
    const void* id = nullptr;  // kill-by-target key
    std::uint32_t targetIndex = 0, targetGeneration = 0;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    float elapsed = 0.0f;  // delay included
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool nested = false;  // owned by a sequence, stepped by it
    std::int64_t createdFrame = 0;

    [[nodiscard]] bool TargetGone() const;
    [[nodiscard]] float TotalDuration() const;  // delay + all loops; infinite for endless loops
    // One-pass span inside a sequence (endless loops count once).
    [[nodiscard]] float SpanInSequence() const {
        return delay + duration * static_cast<float>(loops < 0 ? 1 : loops);
    }
    void Goto(float time, bool fireCallbacks = true);
    void Step(float delta);
    void Kill(KillMode mode);

protected:
    virtual void OnFirstPlay() {}
    // progress: eased, may overshoot; loopIndex counts completed loops.
    virtual void Apply(float progress, int loopIndex) = 0;
    float EasedProgress(float t) const;
};

}  // namespace detail

// A handle to a tween; empty handles ignore every call.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

    [[nodiscard]] bool IsActive() const { return m_core && !m_core->killed; }
    [[nodiscard]] bool IsComplete() const { return m_core && m_core->complete; }
    [[nodiscard]] float Duration() const { return m_core ? m_core->duration : 0.0f; }
    [[nodiscard]] float Elapsed() const { return m_core ? m_core->elapsed : 0.0f; }

    Tween& SetEase(Ease ease);
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(TweenTime timing);
    // The key KillTweensOf uses; tweens of destroyed entities end by themselves.
    Tween& SetTarget(const Entity* target);
    Tween& SetId(const void* id);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Kill(KillMode mode = KillMode::Stop);
    void Complete() { Kill(KillMode::Complete); }

    [[nodiscard]] const std::shared_ptr<detail::TweenCore>& Core() const { return m_core; }

protected:
    std::shared_ptr<detail::TweenCore> m_core;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);  // starts with the last appended one
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);
};

class TweenManager {
public:
    // Steps in the world's Tweens phase.
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    [[nodiscard]] static TweenManager& Current();
    [[nodiscard]] static TweenManager* CurrentOrNull();

    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
             float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
             float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    Sequence CreateSequence();
    // A tween that only waits (for callbacks and sequences).
    Tween Delay(float seconds, std::function<void()> then);

    int KillTweensOf(const void* targetOrId, KillMode mode = KillMode::Stop);
    int KillTweensOf(const Entity* target, KillMode mode = KillMode::Stop) {
        return KillTweensOf(static_cast<const void*>(target), mode);
    }
    int KillAll(KillMode mode = KillMode::Stop);
    [[nodiscard]] std::size_t ActiveCount() const;

    void Step(float scaledDelta, float unscaledDelta);
    // Starts a custom tween (the UI toolkit's widget tweens use it).
    Tween Add(std::shared_ptr<detail::TweenCore> core);

private:
    World& m_world;
    std::uint64_t m_hook = 0;
    std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
    TweenManager* m_previous = nullptr;
};

// Transform tweens; the target is the transform's object.
Tween DoLocalMove(Transform& transform, Vector3 end, float duration);
Tween DoMove(Transform& transform, Vector3 end, float duration);
Tween DoLocalMoveX(Transform& transform, float end, float duration);
Tween DoLocalMoveY(Transform& transform, float end, float duration);
Tween DoScale(Transform& transform, Vector3 end, float duration);
Tween DoScale(Transform& transform, float end, float duration);
Tween DoLocalRotate(Transform& transform, Vector3 endEuler, float duration);
// Random offsets around the current scale, vibrato shakes per second, back to the start at the end.
Tween DoShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
