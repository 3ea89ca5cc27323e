/*
 * Evaluates keyed curves at chosen times and compares them with values worked out by hand,
 * covering clamping at the ends, unsorted keys, steps and an empty curve.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(CurveTest, HermiteValuesAtChosenTimes) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Keys hold time, value, in tangent and out tangent, and tangents are scaled by the segment
    // length: at time 1, halfway, 0.125 * 2 * 2 + 0.5 * 1 = 1.
    const AnimationCurve sloped({{0, 0, 0, 2}, {2, 1, 0, 0}});
    const AnimationCurve step({{0, 5, 0, inf}, {1, 9, 0, 0}});
    const AnimationCurve three({{1, 10, 0, 0}, {0, 0, 0, 10}, {2, 0, -10, 0}});  // unsorted on purpose
    const AnimationCurve linear = AnimationCurve::Linear(0, 2, 4, 6);
    struct Case {
        const AnimationCurve* curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {&flat, -1.0f, 0.0f},  {&flat, 0.25f, 0.15625f},  {&flat, 0.5f, 0.5f},   {&flat, 3.0f, 1.0f},
        {&sloped, 1.0f, 1.0f}, {&sloped, 0.5f, 0.71875f}, {&step, 0.99f, 5.0f},  {&step, 1.0f, 9.0f},
        {&three, 1.0f, 10.0f}, {&three, 0.5f, 6.25f},     {&three, 1.5f, 6.25f}, {&linear, 1.0f, 3.0f},
        {&linear, 3.0f, 5.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << c.time;
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

}  // namespace
}  // namespace engine
