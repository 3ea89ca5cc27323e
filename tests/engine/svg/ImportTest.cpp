// The importer's reading of a document: the style cascade, colours and units, the viewport, ids,
// what it skips, the limits that refuse hostile documents, and the tessellator's output rules.

#include "tests/engine/svg/SvgTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::svg::Import;
using engine::svg::ImportOptions;
using engine::svg::Rgba;
using engine::svg::SceneInfo;

// Wraps a body in an svg root that declares the xlink prefix too, so bodies can use xlink:href.
// The attributes argument replaces the default size and does not add to it; an empty string gives
// a root without any size.
std::string Doc(const std::string& body, const std::string& attributes = R"(width="100" height="100")") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )" +
           attributes + ">" + body + "</svg>";
}

// The colours of every geometry of the document, in order.
std::vector<Rgba> Colours(const std::string& text) {
    auto info = Import(text);
    EXPECT_TRUE(info) << (info ? "" : info.GetError().Message());
    std::vector<Rgba> colours;
    // EXPECT_TRUE does not stop the function, so a failed import leaves here with an empty list
    // before the result is dereferenced. A shape with both fill and stroke yields two colours,
    // fill first.
    if (!info) return colours;
    for (const auto& geometry : engine::svg::Tessellate(*info->root, {})) colours.push_back(geometry.color);
    return colours;
}

// Channels are given from 0 to 255 and scaled to 0 to 1; alpha is already in the range 0 to 1.
Rgba Rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

TEST(SvgImportTest, ColoursComeInEveryNotation) {
    const std::vector<std::pair<std::string, Rgba>> cases = {
        {"red", Rgb(255, 0, 0)},         {"cornflowerblue", Rgb(100, 149, 237)},
        {"#abc", Rgb(0xaa, 0xbb, 0xcc)}, {"#A0B1C2", Rgb(0xa0, 0xb1, 0xc2)},
        {"rgb(1, 2, 3)", Rgb(1, 2, 3)},  {"rgb(100%, 50%, 0%)", Rgb(255, 127, 0)},
        {" blue ", Rgb(0, 0, 255)},
    };
    for (const auto& [text, expected] : cases) {
        const auto colours = Colours(Doc(R"(<rect width="10" height="10" fill=")" + text + R"("/>)"));
        ASSERT_EQ(colours.size(), 1u) << text;
        EXPECT_EQ(colours[0], expected) << text;
    }
    // An unreadable colour leaves the inherited one.
    EXPECT_EQ(Colours(Doc(R"(<g fill="#010203"><rect width="10" height="10" fill="nonsense"/></g>)"))[0],
              Rgb(1, 2, 3));
}

TEST(SvgImportTest, TheCascadeRunsFromAttributesThroughRulesToTheStyleAttribute) {
    // Each rule has its own colour, so the result names the rule that won. Red marks the rules
    // that must not apply: the print block, and the descendant selector, as no case puts its rect
    // inside a g.
    const std::string sheet = R"(<style>/* comment */ rect { fill: #000001 } .a { fill: #000002 }
        rect.b { fill: #000003 } #c { fill: #000004 } @media print { rect { fill: red } }
        g rect { fill: red } .d, .e { fill: #000005 }</style>)";
    const std::vector<std::pair<std::string, Rgba>> cases = {
        {R"(<rect width="1" height="1" fill="#0000ff"/>)",
         Rgb(0, 0, 1)},  // the type rule beats the attribute
        {R"(<rect class="a" width="1" height="1"/>)", Rgb(0, 0, 2)},
        {R"(<rect class="x b a" width="1" height="1"/>)", Rgb(0, 0, 3)},  // type and class beat class
        {R"(<rect id="c" class="a b" width="1" height="1"/>)", Rgb(0, 0, 4)},
        {R"(<rect id="c" style="fill:#000009" width="1" height="1"/>)", Rgb(0, 0, 9)},
        {R"(<rect class="e" width="1" height="1"/>)", Rgb(0, 0, 5)},
        {R"(<circle r="1" class="a"/>)", Rgb(0, 0, 2)},
    };
    // The sheet is placed ahead of each element in a fresh document, so the cases cannot affect
    // one another.
    for (const auto& [element, expected] : cases) {
        const auto colours = Colours(Doc(sheet + element));
        ASSERT_EQ(colours.size(), 1u) << element;
        EXPECT_EQ(colours[0], expected) << element;
    }
}

TEST(SvgImportTest, PaintsInheritAndResolve) {
    // fill from the group, stroke from the group's style, currentColor from color.
    const auto colours =
        Colours(Doc(R"(<g fill="#102030" style="stroke:currentColor;stroke-width:2" color="#405060">
        <rect width="10" height="10"/><rect width="10" height="10" fill="inherit" stroke="none"/></g>)"));
    // Three geometries from two rects: the first has a fill and a stroke, while the second refuses
    // the inherited stroke with its own stroke="none" and keeps the group's fill.
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[0], Rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(colours[1], Rgb(0x40, 0x50, 0x60));
    EXPECT_EQ(colours[2], Rgb(0x10, 0x20, 0x30));
    // fill-opacity and stroke-opacity reach alpha; element opacity does not.
    const auto faded = Colours(Doc(
        R"(<rect width="9" height="9" opacity="0.3" fill-opacity="0.5" stroke="#000" stroke-opacity="25%"/>)"));
    ASSERT_EQ(faded.size(), 2u);
    // Had the element's opacity of 0.3 been multiplied in, this would be 0.15. The stroke's 25% is
    // read as 0.25.
    EXPECT_FLOAT_EQ(faded[0].a, 0.5f);
    EXPECT_FLOAT_EQ(faded[1].a, 0.25f);
    // Nothing drawn: no paint, display none (with its children), hidden.
    EXPECT_TRUE(Colours(Doc(R"(<rect width="9" height="9" fill="none"/>
        <g style="display:none"><rect width="9" height="9"/></g>
        <rect width="9" height="9" visibility="hidden"/><rect width="0" height="9"/><circle r="-1"/>)"))
                    .empty());
    // A gradient paints its first stop, with the stop's opacity; a missing one takes the fallback.
    const auto servers = Colours(
        Doc(R"svg(<defs><radialGradient id="g"><stop offset="0" style="stop-color:#aabbcc;stop-opacity:0.5"/>
        <stop offset="1" stop-color="#000"/></radialGradient><linearGradient id="h" xlink:href="#g"/>
        <pattern id="p"><rect width="1" height="1" fill="#123456"/></pattern></defs>
        <rect width="9" height="9" fill="url(#h)"/><rect width="9" height="9" fill="url(#missing) #654321"/>
        <rect width="9" height="9" fill="url(#p)"/><rect width="9" height="9" fill="url(#missing)"/>)svg"));
    // Four rects give three colours, because the last one names a missing server without a
    // fallback and is not drawn. Gradient h has no stops of its own and takes those of g through
    // its link, and the pattern stands in as the fill of the rect inside it.
    ASSERT_EQ(servers.size(), 3u);
    EXPECT_EQ(servers[0], Rgb(0xaa, 0xbb, 0xcc, 0.5f));
    EXPECT_EQ(servers[1], Rgb(0x65, 0x43, 0x21));
    EXPECT_EQ(servers[2], Rgb(0x12, 0x34, 0x56));
}

TEST(SvgImportTest, TheViewportComesFromSizeUnitsAndTheViewBox) {
    struct Case {
        std::string attributes;
        float dpi;
        engine::svg::Rect viewport;
    };
    // Two inches at 96 dpi are 192 units; 72pt and 25.4mm are both one inch. A lone viewBox gives
    // the size but not its origin of 10, 20. When just the width is set, the height keeps the
    // viewBox's proportions: 600 * 200 / 300 = 400. Percentages are taken of the viewBox, so 50%
    // of 300 is 150.
    const std::vector<Case> cases = {
        {R"(width="2in" height="1in")", 96, {0, 0, 192, 96}},
        {R"(width="2in" height="1in")", 300, {0, 0, 600, 300}},
        {R"(width="72pt" height="25.4mm")", 96, {0, 0, 96, 96}},
        {R"(viewBox="10 20 300 200")", 96, {0, 0, 300, 200}},
        {R"(width="600" viewBox="0 0 300 200")", 96, {0, 0, 600, 400}},
        {R"(width="50%" height="100%" viewBox="0 0 300 200")", 96, {0, 0, 150, 200}},
    };
    for (const Case& c : cases) {
        ImportOptions options;
        options.dpi = c.dpi;
        auto info = Import(Doc("", c.attributes), options);
        ASSERT_TRUE(info) << c.attributes;
        EXPECT_EQ(info->viewport, c.viewport) << c.attributes << " at " << c.dpi;
    }
    // Without a size the drawing's own bounds are the viewport.
    auto bare = Import(Doc(R"(<rect x="5" y="6" width="10" height="20"/>)", ""));
    ASSERT_TRUE(bare);
    // Here the origin 5, 6 of the drawing is kept, whereas a viewBox's origin is dropped from the
    // viewport.
    EXPECT_EQ(bare->viewport, (engine::svg::Rect{5, 6, 10, 20}));
}

TEST(SvgImportTest, TheViewBoxIsFittedAsPreserveAspectRatioSays) {
    // The rect fills the viewBox exactly, so its bounds in the document show directly how the box
    // was scaled and placed in the 200 by 200 viewport.
    const auto box = [](const std::string& aspect) {
        auto info = Import(
            Doc(R"(<rect width="100" height="50"/>)",
                R"(width="200" height="200" viewBox="0 0 100 50" preserveAspectRatio=")" + aspect + "\""));
        EXPECT_TRUE(info);
        const auto geometries = engine::svg::Tessellate(*info->root, {});
        EXPECT_EQ(geometries.size(), 1u);
        // The bounds must be the unclipped ones, since a slice reaches beyond the viewport. The
        // empty check is needed because the EXPECT above does not stop the lambda.
        return geometries.empty() ? engine::svg::Rect{} : geometries[0].unclippedBounds;
    };
    // The box could grow 2 times across and 4 times down. Meet takes the smaller factor, giving
    // 200 by 100 with 100 left over in height: Mid puts half of it above, Min none and Max all.
    // None uses both factors, and slice takes the larger one, giving 400 by 200.
    EXPECT_EQ(box("xMidYMid meet"), (engine::svg::Rect{0, 50, 200, 100}));
    EXPECT_EQ(box("xMinYMin"), (engine::svg::Rect{0, 0, 200, 100}));
    EXPECT_EQ(box("xMaxYMax meet"), (engine::svg::Rect{0, 100, 200, 100}));
    EXPECT_EQ(box("none"), (engine::svg::Rect{0, 0, 200, 200}));
    EXPECT_EQ(box("xMinYMid slice"), (engine::svg::Rect{0, 0, 400, 200}));
}

TEST(SvgImportTest, IdsAreListedInDocumentOrderAndTopLevelNodesAreTheRootsChildren) {
    auto info =
        Import(Doc(R"(<g id="a"><rect id="inner" width="1" height="1"/></g><rect width="1" height="1"/>
        <rect id="a" width="1" height="1"/><defs><rect id="hidden" width="1" height="1"/></defs>
        <use id="u" href="#inner"/>)"));
    ASSERT_TRUE(info);
    // The g, the two rects and the use; what is inside defs makes no child of the root.
    ASSERT_EQ(info->root->children.size(), 4u);
    std::vector<std::string> ids;
    for (const auto& [id, node] : info->nodeIds) ids.push_back(id);
    // A repeated id is listed each time it occurs. The rect in defs is missing from the list, and
    // the copy drawn by the use does not list inner a second time.
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "inner", "a", "u"}));
    // FindId looks up the node itself, so both nodes that share the id a are answered correctly,
    // and a node without an id gives an empty string.
    EXPECT_EQ(engine::svg::FindId(*info, info->root->children[0].get()), "a");
    EXPECT_EQ(engine::svg::FindId(*info, info->root->children[1].get()), "");
    EXPECT_EQ(engine::svg::FindId(*info, info->root->children[2].get()), "a");
    EXPECT_EQ(engine::svg::FindId(*info, info->root->children[3].get()), "u");
}

TEST(SvgImportTest, UnsupportedElementsAreSkippedWithOneLineEachAndEditorDataSilently) {
    engine::ScopedLogCapture log;
    // Lowered before the import, so that messages down to debug level are captured.
    engine::Log::SetEngineMinimumLevel(engine::LogLevel::Debug);
    auto info = Import(Doc(R"svg(<text>hi</text><text>again</text><image href="x.png"/><filter id="f"/>
        <mask id="m"/><clipPath id="c"><rect width="1" height="1"/></clipPath><sodipodi:namedview xmlns:sodipodi="x"/>
        <rect width="1" height="1" clip-path="url(#c)" filter="url(#f)"/>)svg"));
    ASSERT_TRUE(info);
    // Each element name appears once, in order of first occurrence, although text occurs twice.
    // The editor's namedview element is absent.
    EXPECT_EQ(info->skipped, (std::vector<std::string>{"text", "image", "filter", "mask", "clipPath"}));
    int textLines = 0;
    for (const auto& line : log.Lines()) textLines += line.text.find("<text>") != std::string::npos ? 1 : 0;
    EXPECT_EQ(textLines, 1);
    // The rect refers to a clip path and a filter that were skipped, and is still drawn. The rect
    // inside the clipPath is not.
    EXPECT_EQ(engine::svg::Tessellate(*info->root, {}).size(), 1u);
}

TEST(SvgImportTest, HostileDocumentsAreRefusedOrDefusedNeverFollowed) {
    ImportOptions tight;
    // Each limit is set far below its test document, here 1000 bytes against more than 2000, so
    // the refusal does not depend on the default limits.
    tight.limits.maxDocumentBytes = 1000;
    EXPECT_FALSE(Import(Doc(std::string(2000, ' ')), tight));

    // Starting again from the defaults keeps the previous case's limit from causing this refusal.
    tight = {};
    tight.limits.maxElements = 10;
    std::string many;
    for (int i = 0; i < 11; ++i) many += R"(<rect width="1" height="1"/>)";
    EXPECT_FALSE(Import(Doc(many), tight));

    std::string deep;
    // No options are passed for this one: the default limits have to refuse 200 nested groups.
    for (int i = 0; i < 200; ++i) deep += "<g>";
    for (int i = 0; i < 200; ++i) deep += "</g>";
    EXPECT_FALSE(Import(Doc(deep)));

    tight = {};
    tight.limits.maxSegments = 100;
    std::string path = "M0 0";
    // 200 lines against a limit of 100 segments, all in one path, so the element count stays tiny.
    for (int i = 0; i < 200; ++i) path += " L1 1";
    EXPECT_FALSE(Import(Doc(R"(<path d=")" + path + R"("/>)"), tight));

    // Each level uses the one below twice: 2^30 copies unless the element count stops it.
    std::string bomb = R"(<defs><rect id="l0" width="1" height="1"/>)";
    for (int i = 1; i <= 30; ++i)
        bomb += "<g id=\"l" + std::to_string(i) + "\"><use href=\"#l" + std::to_string(i - 1) +
                "\"/><use href=\"#l" + std::to_string(i - 1) + "\"/></g>";
    bomb += R"(</defs><use href="#l30"/>)";
    tight = {};
    // The document itself holds fewer than 100 elements, so a limit of 5000 can refuse it just if
    // the copies made by use are counted as well.
    tight.limits.maxElements = 5000;
    EXPECT_FALSE(Import(Doc(bomb), tight));
    // A use that reaches itself draws nothing more instead of looping.
    EXPECT_TRUE(Import(Doc(R"(<g id="loop"><rect width="1" height="1"/><use href="#loop"/></g>)")));
    // Entities are not expanded: the laughs stay one unexpanded reference.
    const std::string laughs =
        R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa">)"
        R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>)" +
        Doc("<title>&c;&c;&c;&c;</title>");
    // Expanded, each &c; would be 10 * 10 * 10 = 1000 letters. The title makes no node, so the
    // root has no children.
    auto defused = Import(laughs);
    ASSERT_TRUE(defused);
    EXPECT_TRUE(defused->root->children.empty());

    // Not XML, not SVG, broken numbers: errors or nothing drawn, never a crash.
    EXPECT_FALSE(Import("<svg"));
    EXPECT_FALSE(Import("<html/>"));
    EXPECT_FALSE(Import(""));
    // 1e39 is above the largest float, about 3.4e38, and 1e38 scaled by 1e30 overflows too. The
    // import must still succeed; the tessellated result is discarded, since finishing is all that
    // is asked of it.
    auto odd = Import(Doc(R"svg(<path d="M 1e39 0 L 1e39 1e39 L 0 1e39 Z"/><path d="M0 0 L nan 1"/>
        <rect width="1e38" height="1e38" transform="scale(1e30)"/><circle r="5" stroke="#000" stroke-width="1e38"/>)svg"));
    ASSERT_TRUE(odd);
    (void)engine::svg::Tessellate(*odd->root, {});
}

TEST(SvgImportTest, PathDataKeepsWhatCameBeforeAnError) {
    auto info = Import(Doc(R"(<path d="M0 0 H10 V10 H0 Z M20 20 L30 x40"/>)"));
    ASSERT_TRUE(info);
    const auto geometries = engine::svg::Tessellate(*info->root, {});
    ASSERT_EQ(geometries.size(), 1u);
    // The closed 10 by 10 square is complete before the bad number and gives the 100. The second
    // subpath has just its starting point when reading stops, so it adds no area.
    EXPECT_NEAR(svgtest::WorldArea(geometries[0]), 100, 1e-3);
}

TEST(SvgImportTest, DegenerateArcsFollowTheSvgRules) {
    // Sums the triangles of one path in a document of 1000 by 1000, large enough to hold the arcs
    // below.
    const auto area = [](const std::string& d) {
        auto info = Import(Doc(R"(<path d=")" + d + R"("/>)", R"(width="1000" height="1000")"));
        EXPECT_TRUE(info) << d;
        double total = 0;
        for (const auto& geometry : engine::svg::Tessellate(*info->root, {}))
            total += svgtest::WorldArea(geometry);
        return total;
    };
    // A zero radius is a straight line; an arc to its own start draws nothing.
    EXPECT_NEAR(area("M0 0 L100 0 A 40 0 0 0 1 100 100 L0 100 Z"), 10000, 1);
    // The pen is already at 100, 0 when the arc asks to go there. The arc drops out and the
    // remaining lines still close the 100 by 100 square.
    EXPECT_NEAR(area("M0 0 L100 0 A 50 50 0 0 1 100 0 L100 100 L0 100 Z"), 10000, 1);
    // Radii too small to reach are scaled up until they do: a half circle over the chord.
    EXPECT_NEAR(area("M100 500 A 1 1 0 0 1 900 500 Z"), 3.14159265 * 400 * 400 / 2,
                3.14159265 * 400 * 400 / 2 * 0.005);
    // Two halves of a rotated ellipse whose radii are scaled up by sqrt(1.75) to reach the chord.
    const double ellipse = 3.14159265 * 200 * 100 * 1.75;
    // Half the chord is 200 along x. Turned by 30 degrees it is about 173.2 by 100 in the
    // ellipse's own axes, and (173.2 / 200)^2 + (100 / 100)^2 = 1.75. Above 1 the radii are too
    // short, so both grow by sqrt(1.75) and the area by 1.75.
    EXPECT_NEAR(area("M300 500 A 200 100 30 1 1 700 500 A 200 100 30 1 1 300 500 Z"), ellipse,
                ellipse * 0.005);
}

TEST(SvgTessellateTest, OutputIsDeterministicOrderedFillBeforeStrokeAndSplitBelow65536Vertices) {
    const std::string text = svgtest::ReadFixture("picture.svg");
    auto first = Import(text);
    // The same text is imported twice into separate scenes, so output that depended on node
    // addresses or leftover state could differ here.
    auto second = Import(text);
    ASSERT_TRUE(first && second);
    const auto a = engine::svg::Tessellate(*first->root, {});
    const auto b = engine::svg::Tessellate(*second->root, {});
    // Must stop on a mismatch, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].vertices, b[i].vertices);
        EXPECT_EQ(a[i].indices, b[i].indices);
    }
    // The sun: its fill, its stroke, then the inner circle.
    const auto sun = svgtest::TessellateNode(*first, "sun");
    ASSERT_EQ(sun.size(), 3u);
    EXPECT_EQ(sun[0].color, Rgb(0xff, 0xd7, 0x00));
    EXPECT_EQ(sun[1].color, Rgb(0, 0, 0));
    EXPECT_EQ(sun[2].color, Rgb(0xff, 0xa5, 0x00));
    // No rotation or scale, just a shift by 320, 60: the vertices stay in the shape's own
    // coordinates.
    EXPECT_EQ(sun[0].worldTransform, (engine::svg::Transform2D{1, 0, 0, 1, 320, 60}));

    // A polygon of 66000 points: its triangles need more vertices than 16-bit indices reach.
    std::string points;
    const int n = 66000;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * 3.14159265358979 * i / n;
        const double radius = 995;
        // to_string keeps six decimals, ample for neighbouring points about 0.095 apart. The
        // circle spans 5 to 1995 and so stays inside the document.
        points += std::to_string(1000 + radius * std::cos(angle)) + "," +
                  std::to_string(1000 + radius * std::sin(angle)) + " ";
    }
    auto star = Import(Doc(R"(<polygon points=")" + points + R"("/>)", R"(width="2000" height="2000")"));
    ASSERT_TRUE(star);
    const auto pieces = engine::svg::Tessellate(*star->root, {});
    // One piece may hold 65535 vertices at most, fewer than the polygon's 66000 corners.
    ASSERT_GE(pieces.size(), 2u);
    double area = 0;
    for (const auto& piece : pieces) {
        EXPECT_LE(piece.vertices.size(), 65535u);
        EXPECT_EQ(piece.indices.size() % 3, 0u);
        // Indices count from the start of their own piece. This has to be an ASSERT, as WorldArea
        // reads the vertices through these indices right after.
        for (std::uint16_t index : piece.indices) ASSERT_LT(index, piece.vertices.size());
        EXPECT_EQ(piece.color, pieces[0].color);
        area += svgtest::WorldArea(piece);
    }
    // The sum over all pieces shows that splitting neither lost nor repeated a noticeable share of
    // the triangles.
    EXPECT_NEAR(area, 3.14159265 * 995 * 995, 3.14159265 * 995 * 995 * 0.01);
}

}  // namespace
