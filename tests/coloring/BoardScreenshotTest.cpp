// A real clip-art picture (flowers and a butterfly, public domain, from Debian's openclipart-svg)
// on the board at phone size: just opened, half filled and mid-animation, whole and close up.
// Every label sits inside its own block, overlapping shapes keep their document order, and the
// board draws in a handful of calls. With GAME_COLORING_SCREENSHOTS set to a folder, the frames
// are written there (docs/coloring/ keeps them).

#include "tests/coloring/BoardFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using coloringtest::BoardTest;
using Vantrel::Control::BlockStatus;
using Status = Vantrel::Control::BlockStatus::Status;

class BoardScreenshotTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        OpenScreen();
        ASSERT_TRUE(Load("12", coloringtest::Fixture("flowers.svg"))) << loadError;
        Build();
    }
    void Save(const char* name) {
        world.Tick();
        if (const char* folder = std::getenv("GAME_COLORING_SCREENSHOTS"))
            EXPECT_TRUE(engine::SaveScreenshot(std::filesystem::path(folder) / name));
    }
    // The camera as the board's zoom moves it, with the labels told.
    void View(engine::Vector3 at, float size) {
        camera->GetObject()->GetTransform().SetPosition({at.x, at.y, -10});
        camera->SetOrthographicSize(size);
        board->OnPinch(size);
    }
    // Every ready block of the selected colour whose index among them passes the filter.
    int TapReady(const std::function<bool(int)>& which) {
        std::vector<int> ready;
        for (const auto& block : board->meshFactory().blockObjStatus())
            if (block->status() == Status::readyfill) ready.push_back(block->blockID());
        int tapped = 0;
        for (std::size_t i = 0; i < ready.size(); ++i)
            if (which(static_cast<int>(i)) && Tap(ready[i])) ++tapped;
        return tapped;
    }
    void FinishAnimations() {
        world.SetTimeScale(10);
        for (int i = 0; i < 5; ++i) world.Tick();
        world.SetTimeScale(1);
    }
};

TEST_F(BoardScreenshotTest, OpenedHalfFilledAndMidAnimation) {
    const Vantrel::PaintInfo& picture = coloring->getPaintInfo();
    ASSERT_GT(picture._blocksCount, 100);
    ASSERT_GE(picture._blocksGroup.size(), 5u);
    ASSERT_FALSE(picture._lines.empty());

    // Every label lies inside its own block's mesh; where a later shape covers that spot (the
    // back ring of petals, under the front ring), the label shows over the covering shape.
    engine::Physics2D::SyncTransforms(world);
    int onTop = 0;
    for (int id = 0; id < picture._blocksCount; ++id) {
        const engine::Vector3 point = LabelPoint(id);
        const auto hits = engine::Physics2D::RaycastAll(engine::Vector2{point.x, point.y}, world);
        bool inside = false;
        for (const auto& hit : hits)
            inside = inside || (hit.object->GetComponent<BlockStatus>() &&
                                hit.object->GetComponent<BlockStatus>()->blockID() == id);
        EXPECT_TRUE(inside) << "label of block " << id;
        onTop += !hits.empty() && hits.front().object->GetComponent<BlockStatus>()->blockID() == id;
    }
    EXPECT_GT(onTop, picture._blocksCount * 2 / 3);

    // Just opened, after the first tap's zoom: white blocks, the first colour's pattern, outlines
    // and the numbers big enough to show; then closer.
    View({0, 0, 0}, 4.5f);
    Save("board-opened.png");
    const int openedCalls = engine::CurrentFrameStats().drawCalls;
    EXPECT_LE(openedCalls, 12);
    View({-0.9f, 1.2f, 0}, 1.6f);
    Save("board-opened-close.png");

    // Half of every colour's blocks filled through the board.
    for (std::size_t group = 0; group < picture._blocksGroup.size(); ++group) {
        coloring->colorBarControl().select(static_cast<int>(group));
        TapReady([](int i) { return i % 2 == 0; });
    }
    FinishAnimations();
    coloring->colorBarControl().select(0);
    EXPECT_NEAR(coloring->getColoringProgressData().getPercent(), 0.5f, 0.05f);
    View({0, 0, 0}, 4.5f);
    Save("board-half.png");
    EXPECT_LE(engine::CurrentFrameStats().drawCalls, 14);
    View({-0.9f, 1.2f, 0}, 1.6f);
    Save("board-half-close.png");

    // The yellow petals' open blocks tapped, seen an eighth of a second in: each fills from the
    // tapped point outwards over the highlight pattern.
    coloring->colorBarControl().select(1);
    ASSERT_GT(TapReady([](int) { return true; }), 5);
    for (int i = 0; i < 3; ++i) world.Tick();
    View({0.52f, -0.98f, 0}, 1.3f);
    Save("board-animating-close.png");
    View({0, 0, 0}, 4.5f);
    Save("board-animating.png");
}

}  // namespace
