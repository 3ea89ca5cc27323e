// The level report's picture types, the thumbnail's point of a picture pixel, the replay's pace.

#include "paint/complete/CompletionRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Calls the three completion rules directly with fixed inputs, needing no canvas, world or clock,
// and compares their results with worked values.
TEST(CompletionRules, LevelReportPictureTypes) {
    struct Case {
        std::string purchaseType, theme, step;
        std::vector<int> types;
    };
    // Order and repeats count. A theme appends 3 for a positive step and 4 for an empty or
    // negative one, so "3" with a theme gives {4, 4}; purchase type "2" instead turns its 5 into a
    // lone 6.
    const std::vector<Case> cases{
        {"1", "", "", {1}},       {"4", "", "", {2}},    {"3", "", "", {4}},        {"6", "", "", {7}},
        {"2", "", "", {5}},       {"5", "", "", {}},     {"", "", "", {}},          {"1", "t1", "3", {1, 3}},
        {"2", "t1", "", {6}},     {"2", "t1", "0", {6}}, {"4", "t1", "-2", {2, 4}}, {"3", "t1", "", {4, 4}},
        {"6", "t1", "1", {7, 3}}, {"x", "t1", "", {4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelReportPictureTypes(c.purchaseType, c.theme, c.step), c.types)
            << c.purchaseType << " / " << c.theme << " / " << c.step;
}

TEST(CompletionRules, ThumbnailPointScalesAndTruncates) {
    constexpr int side = 2048;
    const auto at = [](int x, int y) { return ThumbnailPointOf(x + y * side, side, side, 768, 768); };
    EXPECT_EQ(at(2047, 0), (IntPoint{767, 0}));
    EXPECT_EQ(at(0, 2047), (IntPoint{0, 767}));
    EXPECT_EQ(at(1024, 1024), (IntPoint{384, 384}));
    // Fractions are dropped, not rounded: 2 * 768 / 2048 = 0.75 gives 0, and 3 * 768 / 2048 =
    // 1.125 gives 1.
    EXPECT_EQ(at(2, 3), (IntPoint{0, 1}));
    // A portrait picture onto its 536 x 1158 thumbnail; the largest picture does not overflow.
    EXPECT_EQ(ThumbnailPointOf(1023 + 2047 * 1024, 1024, 2048, 536, 1158), (IntPoint{535, 1157}));
    // The flat index here is 16777215; multiplying it by 768 before splitting it into x and y
    // would exceed a 32-bit int.
    EXPECT_EQ(ThumbnailPointOf(4095 * 4096 + 4095, 4096, 4096, 768, 768), (IntPoint{767, 767}));
}

TEST(CompletionRules, ReplayPace) {
    struct Case {
        int filled, regions;
        double interval;
    };
    // Only a fully filled picture of more than 60 regions shares out five seconds, so 99 of 100
    // keeps 0.1.
    for (const Case& c : std::vector<Case>{{40, 40, 0.1},
                                           {60, 60, 0.1},
                                           {61, 61, 5.0 / 61},
                                           {100, 100, 0.05},
                                           {99, 100, 0.1},
                                           {0, 0, 0.1}}) {
        const ReplayPace pace = ReplayPaceFor(c.filled, c.regions);
        EXPECT_DOUBLE_EQ(pace.firstDelay, 0.1);
        EXPECT_DOUBLE_EQ(pace.interval, c.interval) << c.filled << "/" << c.regions;
    }
}

}  // namespace
