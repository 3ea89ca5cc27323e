// The finished picture the completion page and the library's card show, rendered under the game's
// cameras: the main camera only clears the page's background and the painting camera in front of
// it draws the board. The render is the board's colours and outlines on white, whatever zoom the
// player left the painting camera at.

#include "tests/coloring/BoardFixture.h"

#include "coloring/page/VectorBoard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using coloringtest::BoardTest;
using coloringtest::RowOfSquares;

class FinishedBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        OpenScreen();
        // The game's main scene: the main camera draws no layer, the painting camera the world's.
        camera->SetCullingMask(0);
        engine::Object& object = world.CreateObject("DragCamera");
        object.GetTransform().SetPosition({0, 0, -10});
        drag = &object.AddComponent<engine::Camera>();
        drag->SetOrthographicSize(5);
        drag->SetClearFlags(engine::CameraClearFlags::Depth);
        drag->SetDepth(camera->Depth() + 1);
    }

    void FillEverything() {
        auto& palette = coloring->MeterialList();
        for (int group = 0; group >= 0;) {
            while (Vantrel::Control::BlockStatus* next =
                       coloring->getBlocksStatusControl().GetFirstReadyFillBlock())
                ASSERT_EQ(Tap(next->blockID()), next);
            coloring->colorBarControl().RemoveItem(palette[static_cast<std::size_t>(group)]);
            group = coloring->colorBarControl().FindNextItem(group);
            if (group >= 0) coloring->colorBarControl().select(group);
        }
        ASSERT_TRUE(RunUntil([&] {
            for (const auto& block : board->meshFactory().blockObjStatus())
                if (block->IsFilling()) return false;
            return true;
        }));
    }

    // Pixels within 12 of the colour (0..255 per channel).
    static int PixelsNear(const engine::Texture2D& texture, float r, float g, float b) {
        int near = 0;
        for (const engine::Color32& p : texture.GetPixels32())
            if (std::abs(p.r - r * 255) <= 12 && std::abs(p.g - g * 255) <= 12 &&
                std::abs(p.b - b * 255) <= 12)
                ++near;
        return near;
    }

    engine::Camera* drag = nullptr;
};

TEST_F(FinishedBoardTest, TheFinishedBoardShowsItsColoursAndOutlinesOnWhite) {
    ASSERT_TRUE(Load("31", RowOfSquares({"#e04040", "#40e040", "#4040e0"}))) << loadError;
    Build();
    FillEverything();
    // The player left the view zoomed in on the first square.
    drag->SetOrthographicSize(0.5f);
    drag->GetObject()->GetTransform().SetPosition({-2, 0, -10});

    EXPECT_EQ(VectorBoard::BoardCamera(), drag);
    const std::shared_ptr<engine::Texture2D> finished = VectorBoard::RenderFinished(*board, {0, 0, 0});
    ASSERT_NE(finished, nullptr);
    ASSERT_EQ(finished->Width(), VectorBoard::kThumbnailSize);
    ASSERT_EQ(finished->Height(), VectorBoard::kThumbnailSize);
    const int total = finished->Width() * finished->Height();
    // Three squares of 80 x 80 in a row 300 wide: each covers about 2.5 % of the square render.
    const int square = total / 50;
    for (const engine::Color& colour : {engine::Color{0xe0 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f, 1},
                                        engine::Color{0x40 / 255.0f, 0xe0 / 255.0f, 0x40 / 255.0f, 1},
                                        engine::Color{0x40 / 255.0f, 0x40 / 255.0f, 0xe0 / 255.0f, 1}})
        EXPECT_GT(PixelsNear(*finished, colour.r, colour.g, colour.b), square)
            << colour.r << " " << colour.g << " " << colour.b;
    EXPECT_GT(PixelsNear(*finished, 0, 0, 0), 500) << "the outlines";
    EXPECT_GT(PixelsNear(*finished, 1, 1, 1), total / 2) << "the background";
    // The player's view is left as it was.
    EXPECT_FLOAT_EQ(drag->OrthographicSize(), 0.5f);
    EXPECT_EQ(drag->GetObject()->GetTransform().Position().x, -2);
}

}  // namespace
