// The importer against shapes whose areas are known exactly: the triangles must cover the shape
// within half a percent, whatever mix of curves, arcs, strokes, rules and transforms draws it.

#include "tests/engine/svg/SvgTestSupport.h"
#include "tools/svgtess/Svgtess.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using engine::svg::Import;

// One expected result. The id must belong to a top-level node, since TessellateNode searches just
// the root's children.
struct AreaCase {
    const char* file;
    const char* id;
    double area;     // in document units
    int geometries;  // fill and stroke each one
};

class AreaTest : public ::testing::TestWithParam<AreaCase> {};

// The number of geometries is asserted first, so a missing stroke is reported as such and not as a
// wrong area. The areas are then added up, which counts a place covered by both fill and stroke
// twice. The tolerance is relative: an area of 240000 may be off by 1200.
TEST_P(AreaTest, TrianglesCoverTheShapeWithinHalfAPercent) {
    const AreaCase& c = GetParam();
    auto info = Import(svgtest::ReadFixture(c.file));
    ASSERT_TRUE(info) << info.GetError().Message();
    const auto geometries = svgtest::TessellateNode(*info, c.id);
    ASSERT_EQ(static_cast<int>(geometries.size()), c.geometries);
    double area = 0;
    for (const auto& geometry : geometries) area += svgtest::WorldArea(geometry);
    EXPECT_NEAR(area, c.area, c.area * 0.005) << c.file << " #" << c.id;
}

constexpr double kPi = std::numbers::pi;

// The rounded rectangle loses its four corners outside quarter circles of radius 100, together (4
// - pi) * 100 * 100. Two round caps of radius 25 add up to one full disc. The last case adds a
// disc of radius 240 to a ring from 230 to 250, a stroke 20 wide centred on the edge; the overlap
// from 230 to 240 counts in both, as in the measured sum.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, AreaTest,
    ::testing::Values(AreaCase{"shapes.svg", "plain", 240000, 1},
                      AreaCase{"shapes.svg", "rounded", 480000 - (4 - kPi) * 100 * 100, 1},
                      AreaCase{"shapes.svg", "disc", kPi * 400 * 400, 1},
                      AreaCase{"shapes.svg", "oval", kPi * 450 * 300, 1},
                      AreaCase{"arcs.svg", "half", kPi * 400 * 400 / 2, 1},
                      AreaCase{"arcs.svg", "quarters", kPi * 400 * 400 / 4, 1},
                      AreaCase{"strokes.svg", "butt", 800 * 50, 1},
                      AreaCase{"strokes.svg", "round", 800 * 50 + kPi * 25 * 25, 1},
                      AreaCase{"strokes.svg", "miter", 700 * 40 + 450 * 40, 1},
                      AreaCase{"rules.svg", "evenodd", 800 * 800 - 400 * 400, 1},
                      AreaCase{"rules.svg", "nonzero", 800 * 800, 1},
                      AreaCase{"rules.svg", "hole", 800 * 800 - 400 * 400, 1},
                      // The document is drawn at half its viewBox: areas are a quarter.
                      AreaCase{"transforms.svg", "scaled", 100 * 100 * 6 / 4.0, 1},
                      AreaCase{"transforms.svg", "nested", 200 * 150 / 4.0, 1},
                      AreaCase{"transforms.svg", "matrix", 100 * 50 * 4 / 4.0, 1},
                      AreaCase{"reuse.svg", "first", kPi * 240 * 240 + kPi*(250 * 250 - 230 * 230), 2}),
    [](const ::testing::TestParamInfo<AreaCase>& test) {
        std::string name = std::string(test.param.file) + "_" + test.param.id;
        // GoogleTest accepts just letters, digits and underscores in these names, so shapes.svg
        // with plain becomes shapes_svg_plain. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The rasterised triangles of each fixture against librsvg's rendering of the same file.
class RenderingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RenderingTest, AtLeast98PercentOfThePixelsAwayFromEdgesAgreeWithLibrsvg) {
    const std::string text = svgtest::ReadFixture(GetParam());
    auto picture = svgtess::Tessellate(text);
    ASSERT_TRUE(picture) << picture.GetError().Message();
    const engine::Image ours = svgtess::Rasterise(*picture, 256);
    // The reference is drawn at the size our picture came out at, so the two can be compared pixel
    // by pixel.
    auto reference = svgtess::RenderReference(text, ours.width, ours.height);
    ASSERT_TRUE(reference) << reference.GetError().Message();
    const svgtess::Agreement agreement = svgtess::Compare(ours, *reference);
    // Guards the ratio below: if most pixels were left out as lying near edges, a high agreement
    // among the few remaining would say little.
    EXPECT_GT(agreement.compared, static_cast<std::size_t>(ours.width * ours.height / 2));
    EXPECT_GE(agreement.Ratio(), 0.98) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RenderingTest,
                         ::testing::Values("shapes.svg", "arcs.svg", "strokes.svg", "rules.svg",
                                           "transforms.svg", "reuse.svg", "picture.svg"),
                         [](const ::testing::TestParamInfo<const char*>& test) {
                             std::string name = test.param;
                             // Cuts the name at the first dot, which a test name may not contain:
                             // shapes.svg becomes shapes. Fixture names must therefore differ
                             // before the dot.
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
