// The tap's hit test (the tap and nine rings of 36 rays through the world's collider grid) gives
// the same block as a test of every block's triangles, on 1,000 random taps over a picture whose
// shapes overlap, under changing zoom, pan, selected colour and fills.

#include "tests/coloring/BoardFixture.h"

#include "coloring/board/TouchArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using coloringtest::BoardTest;
using Vantrel::Control::BlockStatus;

bool InTriangle(engine::Vector2 p, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) {
    const auto side = [&](engine::Vector3 u, engine::Vector3 v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

class TouchAreaTest : public BoardTest {
protected:
    struct WorldBlock {
        BlockStatus* block = nullptr;
        std::vector<engine::Vector3> triangles;  // world positions, three per triangle
        float z = 0;
        int order = 0;
    };

    // The board does not move under these taps (the camera does): every block's triangles once.
    void TakeBlocks() {
        for (const auto& handle : board->meshFactory().blockObjStatus()) {
            BlockStatus* block = handle.Get();
            if (!block || !block->Mesh()) continue;
            engine::Transform& transform = block->GetObject()->GetTransform();
            WorldBlock taken{
                block, {}, transform.TransformPoint({0, 0, 0}).z, block->GetObject()->InstanceId()};
            const auto& vertices = block->Mesh()->Vertices();
            for (const std::uint32_t index : block->Mesh()->Triangles())
                taken.triangles.push_back(transform.TransformPoint(vertices[index]));
            blocks.push_back(std::move(taken));
        }
    }

    // Every block's own triangles at every touch point, nearest to the camera first (then the
    // earlier made): the first ready block.
    BlockStatus* BruteForce(engine::Vector2 screen) const {
        if (screen.x < 0 || screen.y < 0 || screen.x > 540 || screen.y > 960) return nullptr;
        for (const engine::Vector2 point : Vantrel::Control::TouchPoints(screen, 1)) {
            const engine::Vector3 at = camera->ScreenToWorldPoint({point.x, point.y, 0});
            const WorldBlock* best = nullptr;
            for (const WorldBlock& candidate : blocks) {
                // Only ready blocks count: a ray passes the others.
                if (candidate.block->status() != BlockStatus::Status::readyfill) continue;
                if (best &&
                    (candidate.z > best->z || (candidate.z == best->z && candidate.order > best->order)))
                    continue;
                const auto& t = candidate.triangles;
                for (std::size_t i = 0; i + 2 < t.size(); i += 3)
                    if (InTriangle({at.x, at.y}, t[i], t[i + 1], t[i + 2])) {
                        best = &candidate;
                        break;
                    }
            }
            if (best) return best->block;
        }
        return nullptr;
    }

    std::vector<WorldBlock> blocks;
};

TEST_F(TouchAreaTest, TheGridAndATestOfEveryBlockAgreeOnAThousandTaps) {
    OpenScreen();
    ASSERT_TRUE(Load("41", coloringtest::Fixture("flowers.svg"))) << loadError;
    Build();
    TakeBlocks();
    const int groups = static_cast<int>(coloring->MeterialList().size());
    std::mt19937 random(20261229);
    std::uniform_real_distribution<float> x(0, 540), y(0, 960), size(1.0f, 5.0f), shift(-2, 2),
        jitter(-30, 30);
    int hits = 0, filled = 0;
    for (int tap = 0; tap < 1000; ++tap) {
        if (tap % 50 == 0) {
            camera->SetOrthographicSize(size(random));
            camera->GetObject()->GetTransform().SetPosition({shift(random), shift(random), -10});
            coloring->colorBarControl().select(static_cast<int>(random() % static_cast<unsigned>(groups)));
            world.Tick();
        }
        engine::Physics2D::SyncTransforms(world);
        // Half anywhere on the screen, half near some block's label.
        engine::Vector2 screen{x(random), y(random)};
        if (tap % 2 == 1) {
            const int block = static_cast<int>(random() % static_cast<unsigned>(blocks.size()));
            const engine::Vector3 label = camera->WorldToScreenPoint(
                LabelPoint(blocks[static_cast<std::size_t>(block)].block->blockID()));
            screen = {label.x + jitter(random), label.y + jitter(random)};
        }
        BlockStatus* grid = Vantrel::Control::FindTappedBlock(world, *camera, screen, 1);
        ASSERT_EQ(grid, BruteForce(screen)) << "tap " << tap << " at " << screen.x << ", " << screen.y;
        if (!grid) continue;
        ++hits;
        // Some taps fill, so filled blocks lie over and beside ready ones.
        if (tap % 3 == 0) {
            grid->onClick(false);
            ++filled;
        }
    }
    EXPECT_GT(hits, 150);
    EXPECT_GT(filled, 40);
    // Off the screen: nothing.
    EXPECT_EQ(Vantrel::Control::FindTappedBlock(world, *camera, {-1, 10}, 1), nullptr);
    EXPECT_EQ(Vantrel::Control::FindTappedBlock(world, *camera, {541, 10}, 1), nullptr);
}

TEST(TouchPointsTest, TheTapThenNineRingsOf36RaysScaledByTheBoardsScaleSquared) {
    const std::vector<engine::Vector2> points = Vantrel::Control::TouchPoints({100.5f, 200.5f}, 2);
    ASSERT_EQ(points.size(), 1u + 9 * 36);
    EXPECT_EQ(points[0].x, 100.5f);
    // Ring 1, 0 degrees: 3 x 2^2 to the right, truncated.
    EXPECT_EQ(points[1].x, 112);
    EXPECT_EQ(points[1].y, 200);
    // Ring 1, 90 degrees; ring 9, 180 degrees (40 x 4 to the left).
    EXPECT_EQ(points[1 + 9].x, 100);
    EXPECT_EQ(points[1 + 9].y, 212);
    EXPECT_EQ(points[1 + 8 * 36 + 18].x, -59);
}

}  // namespace
