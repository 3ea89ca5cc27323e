#pragma once
// Easing functions for tweens (keyframe curves serve as custom eases).

#include "engine/core/AnimationCurve.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease used where none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t in [0, 1] to eased progress (overshooting eases leave [0, 1] in between).
[[nodiscard]] float Evaluate(Ease ease, float t);

}  // namespace engine
