#pragma once
// Easing functions and keyframe curves for tweens.

#include <vector>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The ease used where none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t in [0, 1] to eased progress (overshooting eases leave [0, 1] in between).
[[nodiscard]] float Evaluate(Ease ease, float t);

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Cubic Hermite between keyframes, evaluated exactly as stored; clamped outside the keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return m_keys; }
    [[nodiscard]] bool IsEmpty() const { return m_keys.empty(); }
    [[nodiscard]] float Duration() const { return m_keys.empty() ? 0.0f : m_keys.back().time - m_keys.front().time; }

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine
