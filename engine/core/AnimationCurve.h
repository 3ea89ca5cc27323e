#pragma once
// Keyframe curves with in and out tangents (cubic Hermite), evaluated exactly as stored. Tweens
// take them as custom eases; animation clips drive properties with them.

#include <vector>

namespace engine {

// An infinite tangent holds the key's value up to the next key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    [[nodiscard]] static AnimationCurve Constant(float time0, float time1, float value);
    [[nodiscard]] static AnimationCurve Linear(float time0, float value0, float time1, float value1);

    // Before the first key and after the last, their values.
    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return m_keys; }
    [[nodiscard]] bool IsEmpty() const { return m_keys.empty(); }
    [[nodiscard]] float EndTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }
    [[nodiscard]] float Duration() const {
        return m_keys.empty() ? 0.0f : m_keys.back().time - m_keys.front().time;
    }

private:
    std::vector<Keyframe> m_keys;  // sorted by time
};

}  // namespace engine
