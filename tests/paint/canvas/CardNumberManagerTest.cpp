// Number labels: size from the diameter, placement from the label point, fade by zoom, removal on
// fill, and one mesh for all of them.

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/FillProgress.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own world on the virtual clock, and the process-wide state is reset before
// and after it, so no test sees what an earlier one left.
class CardNumberManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override {
        // The objects go before the reset, so whatever their teardown reaches is still the state
        // they ran with.
        world.DestroyAllObjects();
        engine::ResetProcessState();
    }
    CardNumberManager& Manager() { return world.CreateObject("Numbers").AddComponent<CardNumberManager>(); }

    // Builds regions with uids 1 to count. The palatteId stays within 1 to 7 (uid 6 gives 7, uid 7
    // gives 1), so each label is a single digit, which the vertex count of the mesh test relies
    // on.
    static ArtRawData Description(int count) {
        ArtRawData art;
        for (int uid = 1; uid <= count; ++uid)
            art.regions.push_back({.centerX = uid * 3,
                                   .centerY = uid,
                                   .diameter = 10 + uid,
                                   .palatteId = uid % 7 + 1,
                                   .uid = uid});
        return art;
    }

    engine::World world{engine::ClockMode::Virtual};
};

TEST_F(CardNumberManagerTest, FontSizeFollowsTheDiameterWithinItsBounds) {
    struct Case {
        int diameter;
        float size;
    };
    // The size is diameter times scale times 12: 10 * 0.01 * 12 = 1.2. Diameter 2 would give 0.24
    // and is raised to 0.5, 50 would give 6 and is cut to 4, and zero or negative diameters end at
    // the lower bound.
    for (const Case c : {Case{10, 1.2f}, Case{2, 0.5f}, Case{50, 4.0f}, Case{0, 0.5f}, Case{-7, 0.5f}})
        EXPECT_FLOAT_EQ(CardNumberManager::FontSizeForDiameter(0.01f, c.diameter), c.size) << c.diameter;
}

TEST_F(CardNumberManagerTest, LabelsSitAtTheConvertedCentreOfTheOpenRegions) {
    ArtRawData art;
    // Four entries leave two labels: uid 3 is filled, and uid 9 is listed twice but keeps one
    // label.
    art.regions = {{.centerX = 100, .centerY = 0, .diameter = 10, .palatteId = 4, .uid = 1},
                   {.centerX = 5, .centerY = 5, .diameter = 10, .palatteId = 2, .uid = 3},
                   {.centerX = 5, .centerY = 1023, .diameter = 30, .palatteId = 2, .uid = 9},
                   {.centerX = 5, .centerY = 1023, .diameter = 30, .palatteId = 2, .uid = 9}};
    FillProgress progress;
    progress.filledRegions = {3};
    // The list was assigned directly, so the lookup set has to be built from it before the manager
    // asks which regions are filled.
    progress.ToHash();
    CardNumberManager& manager = Manager();
    manager.InitNumbers(art, 0.01f, progress, 1024, 1024);
    ASSERT_EQ(manager.Labels().size(), 2u);
    const CardNumberManager::Label& top = manager.Labels().at(1);
    EXPECT_FLOAT_EQ(top.position.x, 1.0f);
    // Rows are flipped: (1024 - 1 - 0) * 0.01 = 10.23. A centre in row 1023 therefore lands at y =
    // 0, as uid 9 shows below.
    EXPECT_NEAR(top.position.y, 10.23f, 1e-5f);
    EXPECT_FLOAT_EQ(top.position.z, -5.0f);
    EXPECT_EQ(top.text, "4");
    // Labels start invisible and stay so until UpdateNumberHideStatus gives them an alpha.
    EXPECT_FLOAT_EQ(top.alpha, 0.0f);
    EXPECT_FLOAT_EQ(manager.Labels().at(9).position.y, 0.0f);
}

TEST_F(CardNumberManagerTest, ExtremeCentresStayFinite) {
    ArtRawData art;
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    // Flipping it gives 1023 + 2147483648, which overflows int, so the sum needs a wider type;
    // times 0.01 it is about 2.1e7.
    art.regions = {{.centerX = 0, .centerY = -2147483647 - 1, .diameter = 10, .palatteId = 1, .uid = 1}};
    CardNumberManager& manager = Manager();
    manager.InitNumbers(art, 0.01f, FillProgress{}, 1024, 1024);
    EXPECT_GT(manager.Labels().at(1).position.y, 2.0e7f);
}

TEST_F(CardNumberManagerTest, ZoomFadesAndFillRemoves) {
    CardNumberManager& manager = Manager();
    ArtRawData art;
    art.regions = {{.centerX = 1, .centerY = 1, .diameter = 2, .palatteId = 1, .uid = 1},
                   {.centerX = 1, .centerY = 1, .diameter = 17, .palatteId = 1, .uid = 2},
                   {.centerX = 1, .centerY = 1, .diameter = 40, .palatteId = 1, .uid = 3}};
    manager.InitNumbers(art, 0.01f, FillProgress{}, 64, 64);
    // Alpha is font size times zoom, capped at 1. Sizes 0.5, 2.04 and 4 at zoom 0.25 give 0.125,
    // 0.51 and 1, so large numbers show first while zooming in.
    manager.UpdateNumberHideStatus(0.25f);
    EXPECT_FLOAT_EQ(manager.Labels().at(1).alpha, 0.125f);
    EXPECT_NEAR(manager.Labels().at(2).alpha, 0.51f, 1e-5f);
    EXPECT_FLOAT_EQ(manager.Labels().at(3).alpha, 1.0f);
    manager.ShowNumberByID(2, false);
    // Removing a label twice is harmless, and showing a uid that has no label does not create one.
    manager.ShowNumberByID(2, false);
    manager.ShowNumberByID(77, true);
    EXPECT_EQ(manager.Labels().size(), 2u);
    EXPECT_FALSE(manager.Labels().contains(2));
}

TEST_F(CardNumberManagerTest, NumbersTooSmallOnScreenAreHiddenAndFadeInAsTheyGrowLegible) {
    CardNumberManager& manager = Manager();
    ArtRawData art;
    // Font size 4 (0.2 world units high) and 2.04 (0.102 units).
    art.regions = {{.centerX = 1, .centerY = 1, .diameter = 40, .palatteId = 1, .uid = 1},
                   {.centerX = 1, .centerY = 1, .diameter = 17, .palatteId = 2, .uid = 2}};
    manager.InitNumbers(art, 0.01f, FillProgress{}, 64, 64);
    struct Case {
        float pixelsPerUnit;
        float large;
        float small;
    };
    // 30 px a unit: 6 and 3 px; 40: 8 and 4; 50: 10 and 5; 100: 20 and 10.2.
    for (const Case& c : {Case{30.0f, 0.0f, 0.0f}, Case{40.0f, 0.5f, 0.0f}, Case{50.0f, 1.0f, 0.0f},
                          Case{100.0f, 1.0f, 1.0f}}) {
        // At zoom 1 both labels are fully revealed, so only legibility decides. The values follow
        // a ramp from 6 px (hidden) to 10 px (full): 8 px gives (8 - 6) / 4 = 0.5, and 5 px still
        // gives 0.
        manager.UpdateNumberHideStatus(1.0f, c.pixelsPerUnit);
        EXPECT_NEAR(manager.Labels().at(1).alpha, c.large, 1e-4f) << c.pixelsPerUnit;
        EXPECT_NEAR(manager.Labels().at(2).alpha, c.small, 1e-4f) << c.pixelsPerUnit;
    }
    // The zoom's reveal still holds under a legible size.
    manager.UpdateNumberHideStatus(0.25f, 100.0f);
    EXPECT_NEAR(manager.Labels().at(2).alpha, 0.51f, 1e-5f);
}

TEST_F(CardNumberManagerTest, HundredsOfLabelsAreOneMesh) {
    CardNumberManager& manager = Manager();
    manager.InitNumbers(Description(300), 0.01f, FillProgress{}, 2048, 2048);
    // Needed before building the mesh, since new labels have alpha 0 and would add no quads.
    manager.UpdateNumberHideStatus(1.0f);
    const std::shared_ptr<engine::Mesh>& mesh = manager.BuildMesh();
    ASSERT_NE(mesh, nullptr);
    // One quad per digit: 300 one-digit labels.
    EXPECT_EQ(mesh->VertexCount(), 300 * 4);
    // Hidden labels draw nothing.
    manager.UpdateNumberHideStatus(0.0f);
    EXPECT_EQ(manager.BuildMesh()->VertexCount(), 0);
}

}  // namespace
