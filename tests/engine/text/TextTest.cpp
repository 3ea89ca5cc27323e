/*
 * Lays out short strings with the default font chain and checks the quads that come back: which
 * glyph and face were chosen, where each quad sits, and whether the text fits its box. Layouts put
 * their glyphs into an atlas, so what one call adds is still there for the next call with the same
 * atlas. Many expectations compare two layouts instead of fixed coordinates, which keeps them
 * independent of the metrics of the installed fonts.
 */
#include "engine/text/Text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so the atlas starts without glyphs left by
// another test.
class TextTest : public ::testing::Test {
protected:
    std::shared_ptr<FontChain> fonts = FontChain::Default();
    GlyphAtlas atlas;
};

TEST_F(TextTest, EveryScriptOfTheLanguageTableHasGlyphs) {
    // Without a font the loop below would fail for every language, so the test ends here with the
    // real cause.
    ASSERT_GT(fonts->FaceCount(), 0u) << "no fonts installed";
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"English", "Colour by number"},   {"Russian", "Раскраска по номерам"},
        {"Arabic", "التلوين بالأرقام"},    {"Chinese", "数字填色"},
        {"Traditional", "數字填色"},       {"Japanese", "ぬりえ"},
        {"Korean", "숫자 색칠"},           {"Spanish", "¡Colorear por números!"},
        {"German", "Malen nach Zahlen ß"},
    };
    for (const auto& c : cases) {
        TextStyle style;
        style.fontSize = 24;
        const TextLayoutResult result = LayoutText(c.text, style, {1000, 100}, *fonts, atlas);
        // Zero missing glyphs would also hold for a layout that produced nothing, hence the second
        // check.
        EXPECT_EQ(result.missingGlyphs, 0u) << c.language;
        EXPECT_FALSE(result.glyphs.empty()) << c.language;
    }
    // The quad's face index is looked up in the chain to get a file name. This relies on the Han
    // character coming from a font whose file name contains "CJK".
    const TextLayoutResult cjk = LayoutText("字", TextStyle{}, {100, 100}, *fonts, atlas);
    ASSERT_EQ(cjk.glyphs.size(), 1u);
    EXPECT_NE(fonts->FaceFile(cjk.glyphs[0].face).find("CJK"), std::string::npos);
}

TEST_F(TextTest, ArabicIsShapedIntoJoiningForms) {
    TextStyle style;
    const TextLayoutResult alone = LayoutText("ب", style, {500, 100}, *fonts, atlas);
    const TextLayoutResult joined = LayoutText("ببب", style, {500, 100}, *fonts, atlas);
    // One letter alone takes its isolated form, while the same letter three times in a row takes
    // an initial, a medial and a final form. Without shaping, the word would repeat the isolated
    // glyph three times and the loop would fail.
    ASSERT_EQ(alone.glyphs.size(), 1u);
    ASSERT_EQ(joined.glyphs.size(), 3u);
    for (const GlyphQuad& glyph : joined.glyphs) EXPECT_NE(glyph.glyphId, alone.glyphs[0].glyphId);
    // Right to left: the second word is drawn left of the first.
    const TextLayoutResult lone = LayoutText("ت", style, {500, 100}, *fonts, atlas);
    const TextLayoutResult words = LayoutText("ببب ت", style, {500, 100}, *fonts, atlas);
    // Five characters give four quads: the space takes up width but draws nothing.
    ASSERT_EQ(words.glyphs.size(), 4u);
    float loneX = 0, leftmostOther = 1e9f;
    for (const GlyphQuad& glyph : words.glyphs) {
        if (glyph.glyphId == lone.glyphs[0].glyphId)
            loneX = glyph.position.x;
        else
            leftmostOther = std::min(leftmostOther, glyph.position.x);
    }
    EXPECT_LT(loneX, leftmostOther);
    // A full stop ending an Arabic word comes from another face, and still stands at its left end.
    const TextLayoutResult stop = LayoutText(".", style, {500, 100}, *fonts, atlas);
    const TextLayoutResult sentence = LayoutText("ببب.", style, {500, 100}, *fonts, atlas);
    ASSERT_EQ(stop.glyphs.size(), 1u);
    ASSERT_EQ(sentence.glyphs.size(), 4u);
    float stopX = 0, leftmostLetter = 1e9f;
    for (const GlyphQuad& glyph : sentence.glyphs) {
        // Glyph ids are numbered per face, so an Arabic letter could share the full stop's id.
        // Comparing the face as well tells them apart.
        if (glyph.glyphId == stop.glyphs[0].glyphId && glyph.face == stop.glyphs[0].face)
            stopX = glyph.position.x;
        else
            leftmostLetter = std::min(leftmostLetter, glyph.position.x);
    }
    EXPECT_LT(stopX, leftmostLetter);
    // The space between two Arabic words stands between them, not after the first word at the
    // line's right end: that word's letters reach the right edge.
    const TextLayoutResult pair = LayoutText("ب ت", style, {500, 100}, *fonts, atlas);
    const TextLayoutResult first = LayoutText("ب", style, {500, 100}, *fonts, atlas);
    ASSERT_EQ(pair.glyphs.size(), 2u);
    // What remains after taking both letters from the pair's width is the space. It has to be
    // clearly above zero, because half of it is the tolerance used below.
    const float space = pair.width - first.width - lone.width;
    ASSERT_GT(space, 1.0f);
    for (const GlyphQuad& glyph : pair.glyphs) {
        if (glyph.glyphId == lone.glyphs[0].glyphId) continue;
        const float firstGlyphRight = first.glyphs[0].position.x + first.glyphs[0].position.width;
        EXPECT_NEAR(glyph.position.x + glyph.position.width, pair.width - (first.width - firstGlyphRight),
                    space / 2);
    }
}

TEST_F(TextTest, WrapsInsideTheBoxAndShrinksToFit) {
    const char* sentence = "Paint every numbered region with its colour until the picture is done";
    TextStyle style;
    style.fontSize = 20;
    const TextLayoutResult wrapped = LayoutText(sentence, style, {150, 400}, *fonts, atlas);
    EXPECT_GT(wrapped.lineCount, 2);
    EXPECT_TRUE(wrapped.fits);
    for (const GlyphQuad& glyph : wrapped.glyphs) {
        // The slack of 1 on either side allows for quads that reach slightly beyond the advance of
        // their glyph.
        EXPECT_GE(glyph.position.x, -1.0f);
        EXPECT_LE(glyph.position.XMax(), 151.0f);
    }

    style.bestFit = true;
    style.bestFitMinSize = 6;
    style.bestFitMaxSize = 40;
    style.fontSize = 40;
    // The box is as wide as before but 60 high, not 400. The size found must therefore drop below
    // the 20 that needed more than two lines, yet stay at or above the minimum of 6.
    const TextLayoutResult fitted = LayoutText(sentence, style, {150, 60}, *fonts, atlas);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LT(fitted.usedFontSize, 20.0f);
    EXPECT_GE(fitted.usedFontSize, 6.0f);
    EXPECT_LE(fitted.height, 60.0f);

    // Wider texts measure wider; trailing spaces do not count.
    EXPECT_GT(PreferredWidth("wider text", TextStyle{}, *fonts),
              PreferredWidth("wider", TextStyle{}, *fonts));
    EXPECT_FLOAT_EQ(PreferredWidth("word   ", TextStyle{}, *fonts),
                    PreferredWidth("word", TextStyle{}, *fonts));
}

// A clock's label shows new digits as it ticks: after its first layout at a size, a later time
// adds no glyph to the atlas, and draws as a fresh atlas draws it.
TEST_F(TextTest, AClockLaidOutOnceNeedsNoNewGlyphsAsItTicks) {
    TextStyle style;
    style.fontSize = 38;
    // This time uses only 1, 5, 9 and the colon, while the later one also needs 0, 2, 3, 4 and 8.
    // The counts stay equal only if laying out some digits brings in all ten.
    static_cast<void>(LayoutText("11:59:51", style, {400, 80}, *fonts, atlas));
    const std::size_t glyphs = atlas.GlyphCount();
    const std::uint64_t version = atlas.Version();
    const TextLayoutResult later = LayoutText("10:48:23", style, {400, 80}, *fonts, atlas);
    EXPECT_EQ(atlas.GlyphCount(), glyphs);
    EXPECT_EQ(atlas.Version(), version);

    GlyphAtlas fresh;
    const TextLayoutResult alone = LayoutText("10:48:23", style, {400, 80}, *fonts, fresh);
    ASSERT_EQ(later.glyphs.size(), alone.glyphs.size());
    for (std::size_t i = 0; i < later.glyphs.size(); ++i) {
        // Compared without tolerance: the quads must not depend on what the atlas held before.
        EXPECT_EQ(later.glyphs[i].position.x, alone.glyphs[i].position.x);
        EXPECT_EQ(later.glyphs[i].position.width, alone.glyphs[i].position.width);
        EXPECT_EQ(later.glyphs[i].position.height, alone.glyphs[i].position.height);
    }
    // Letters are not brought along: a text without digits adds only its own glyphs.
    GlyphAtlas letters;
    static_cast<void>(LayoutText("ab", style, {400, 80}, *fonts, letters));
    // Had the ten digits come along, the count would be 12.
    EXPECT_EQ(letters.GlyphCount(), 2u);
}

TEST_F(TextTest, RichTextTagsAndLiteralUnknownTags) {
    TextStyle style;
    style.color = Color::Black();
    style.fontSize = 10;
    const std::vector<TextSpan> spans =
        ParseRichText("a<b>b</b><color=#FF0000>c</color><size=30>d</size><blink>e", style);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_TRUE(spans[1].bold);
    // Six hex digits give no alpha, so it is 1; FF becomes 1.0.
    EXPECT_EQ(spans[2].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(spans[3].size, 30.0f);
    EXPECT_EQ(spans[4].text, "<blink>e");  // unknown tags stay visible
    EXPECT_FALSE(spans[4].bold);

    style.richText = false;
    EXPECT_EQ(ParseRichText("<b>x</b>", style).front().text, "<b>x</b>");
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
    TextStyle style;
    style.fontSize = 20;
    style.alignment = TextAnchor::UpperLeft;
    const float leftX = LayoutText("Hi", style, {200, 100}, *fonts, atlas).glyphs.front().position.x;
    style.alignment = TextAnchor::MiddleRight;
    const TextLayoutResult right = LayoutText("Hi", style, {200, 100}, *fonts, atlas);
    EXPECT_LT(leftX, 10.0f);
    EXPECT_GT(right.glyphs.back().position.XMax(), 180.0f);
    style.alignment = TextAnchor::LowerCenter;
    const TextLayoutResult lower = LayoutText("Hi", style, {200, 100}, *fonts, atlas);
    // Here y grows upwards, so a line at the bottom of the box starts near 0. Measured downwards
    // it would start near 80.
    EXPECT_LT(lower.glyphs.front().position.y, 20.0f);
}

}  // namespace
}  // namespace engine
