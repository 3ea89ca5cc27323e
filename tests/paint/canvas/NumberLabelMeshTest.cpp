/*
 * Checks that a number label takes its texture coordinates from where its glyph lies in the shared
 * atlas now, not from where it lay before. The fixture builds the label "7" twice around a clear
 * and refill of the atlas, then compares the mesh with a fresh layout of the same text.
 */
#include "paint/canvas/NumberLabelMesh.h"

#include "engine/core/ProcessState.h"
#include "engine/gfx/Gfx.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

namespace {

class NumberLabelMeshTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // The UVs of one label "7", added again from scratch.
    std::vector<engine::Vector2> SevenUvs() {
        // Without this the second call would add to the first label and the mesh would hold eight
        // UVs instead of four.
        labels.Clear();
        labels.Add("7", {}, 1.0f, engine::Color32{255, 255, 255, 255});
        labels.Apply(*mesh);
        return mesh->UVs(0);
    }

    // Labels and mesh live through both calls, so a glyph position remembered from the first would
    // show up in the second.
    NumberLabelMesh labels;
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Create();
};

// Clearing the atlas moves every glyph; other text can fill it again before the next label is made.
TEST_F(NumberLabelMeshTest, LabelsFollowTheirGlyphAfterTheAtlasIsClearedAndFilledAgain) {
    engine::UiTextSystem& text = engine::UiTextSystem::Instance();
    engine::GlyphAtlas& atlas = text.Atlas();
    atlas.Clear();
    const std::vector<engine::Vector2> first = SevenUvs();
    ASSERT_EQ(first.size(), 4u);

    atlas.Clear();
    engine::TextStyle other;
    other.fontSize = static_cast<float>(NumberLabelMesh::kRasterPixels);
    (void)engine::LayoutText("0123456 other numbers first", other, {4000, 400}, text.Fonts(), atlas);
    const std::vector<engine::Vector2> again = SevenUvs();

    engine::TextStyle label;
    label.fontSize = static_cast<float>(NumberLabelMesh::kRasterPixels);
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.wrap = engine::TextWrap::Overflow;
    label.richText = false;
    // Laid out at the label's own raster size, so it finds the same glyph and gives its current
    // place.
    const engine::TextLayoutResult now = engine::LayoutText("7", label, {400, 400}, text.Fonts(), atlas);
    ASSERT_EQ(now.glyphs.size(), 1u);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0], (engine::Vector2{now.glyphs[0].uv.x, now.glyphs[0].uv.y}));
    EXPECT_NE(again, first) << "the glyph did not move: the case shows nothing";
}

}  // namespace
