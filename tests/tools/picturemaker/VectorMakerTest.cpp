// The package maker's vector mode on clip art written here, read back by the painting page's own
// classification: every fill a block with its configured circle inside what shows of it, look-alike
// colours one palette colour, the white backdrop, specks and near-black work not blocks, strokes
// outlines; the same bytes from the same input; the package and folder layout.

#include "coloring/parse/SvgConfig.h"
#include "coloring/parse/SvgParser.h"
#include "engine/io/Io.h"
#include "tools/picturemaker/Vector.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Vantrel::Data::ExtendSvgParser;

// A page-sized white backdrop; a red square with a black stroke; an almost equal red square; a
// green disc over the first square's corner; a blue speck too small to tap on it; a near-black
// stripe over the second square; a half-transparent blue square. Drawn off the page's origin and
// scaled, so the fit is exercised.
constexpr const char* kClipArt = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="400">
  <rect width="500" height="400" fill="#ffffff"/>
  <g transform="translate(20 30) scale(2)">
    <rect x="10" y="10" width="60" height="60" fill="#e53935" stroke="#202020" stroke-width="1"/>
    <rect x="90" y="10" width="60" height="60" fill="#e63a36"/>
    <circle cx="70" cy="70" r="25" fill="#43a047"/>
    <circle cx="30" cy="30" r="0.8" fill="#1e88e5"/>
    <rect x="90" y="35" width="60" height="4" fill="#101010"/>
    <rect x="170" y="10" width="40" height="60" fill="#1e88e5" fill-opacity="0.5"/>
  </g>
  <text x="10" y="390">signature</text>
</svg>)svg";

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool InsideTriangles(const engine::svg::Geometry& g, engine::svg::Point p) {
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const auto a = g.worldTransform.Apply(g.vertices[g.indices[t]]);
        const auto b = g.worldTransform.Apply(g.vertices[g.indices[t + 1]]);
        const auto c = g.worldTransform.Apply(g.vertices[g.indices[t + 2]]);
        const auto side = [&](engine::svg::Point u, engine::svg::Point v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}

TEST(VectorMakerTest, ThePaintingPageFindsEveryBlockWithItsCircleInWhatShows) {
    engine::Result<picturemaker::VectorPicture> picture = picturemaker::MakeVector(Bytes(kClipArt), {});
    ASSERT_TRUE(picture) << picture.GetError().Message();
    EXPECT_EQ(picture->width, 1024);
    EXPECT_EQ(picture->blocks, 4);   // two reds, the green, the blue
    EXPECT_EQ(picture->colours, 3);  // the reds are one colour
    EXPECT_EQ(picture->dropped, 1);  // the speck
    EXPECT_EQ(picture->svg.find("signature"), std::string::npos);

    const auto scene = engine::svg::Import(picture->svg);
    ASSERT_TRUE(scene);
    auto parser = std::make_shared<ExtendSvgParser>();
    parser->_sceneViewport = scene->viewport;
    const auto config = Vantrel::Data::SvgConfig::Decode(picture->config);
    ASSERT_TRUE(config);
    parser->_existConfig = true;
    parser->_config = *config;
    ASSERT_TRUE(parser->ParseGeoms(scene->nodeIds, scene->root->children));
    ASSERT_EQ(parser->_blockGeoms.size(), 4u);
    // The red square's own stroke, the outlines the other three blocks get, the near-black stripe.
    EXPECT_EQ(parser->_lineGeoms.size(), 5u);
    std::set<std::tuple<float, float, float>> colours;
    for (size_t i = 0; i < parser->_blockGeoms.size(); ++i) {
        const auto& block = parser->_blockGeoms[i];
        ASSERT_TRUE(block.hasNumInfo) << i;
        EXPECT_GE(block.r, 5.0f) << i;
        const engine::svg::Point centre{block.x, block.y};
        EXPECT_TRUE(InsideTriangles(block.geomery, centre)) << i;
        for (size_t later = i + 1; later < parser->_blockGeoms.size(); ++later)
            EXPECT_FALSE(InsideTriangles(parser->_blockGeoms[later].geomery, centre))
                << i << " under " << later;
        for (size_t line = 0; line < parser->_lineGeoms.size(); ++line)
            if (parser->_lineBlockCounts[line] > static_cast<int>(i))
                EXPECT_FALSE(InsideTriangles(parser->_lineGeoms[line], centre))
                    << i << " under outline " << line;
        const auto c = block.geomery.color;
        colours.insert({c.r, c.g, c.b});
        EXPECT_FALSE(c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) << "the backdrop is no block";
    }
    EXPECT_EQ(colours.size(), 3u);
    // The half-transparent blue is painted as it looked over white.
    EXPECT_TRUE(colours.contains({143 / 255.0f, 196 / 255.0f, 242 / 255.0f}));

    // The card's thumbnail: the outlines over white, the blocks unpainted; the preview painted.
    ASSERT_EQ(picture->thumbnail.width, 512);
    const auto& red = parser->_blockGeoms[0];
    const int x = static_cast<int>(red.x / 2),
              y = picture->thumbnail.height - 1 - static_cast<int>(red.y / 2);
    const std::uint8_t* inside = picture->thumbnail.PixelAt(x, y);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 255);
    const std::uint8_t* painted = picture->preview.PixelAt(x, y);
    EXPECT_GT(painted[0], 200);
    EXPECT_LT(painted[1], 90);
}

TEST(VectorMakerTest, TheSameClipArtGivesTheSameFilesAndThePackageLayout) {
    const auto a = picturemaker::MakeVector(Bytes(kClipArt), {});
    const auto b = picturemaker::MakeVector(Bytes(kClipArt), {});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->svg, b->svg);
    EXPECT_EQ(a->config, b->config);
    EXPECT_EQ(a->thumbnail.pixels, b->thumbnail.pixels);
    const auto zipA = picturemaker::BuildVectorPackage(*a, "5002");
    const auto zipB = picturemaker::BuildVectorPackage(*b, "5002");
    ASSERT_TRUE(zipA && zipB);
    EXPECT_EQ(*zipA, *zipB);

    test_support::TempFolder out;
    ASSERT_TRUE(picturemaker::WriteVectorPicture(*a, "5002", out.Path()));
    for (const char* file :
         {"5002/5002_svgfile.svg", "5002/5002_config.json", "5002/5002_thu.png", "5002.zip"})
        EXPECT_TRUE(engine::io::IsFile(out.Path() / file)) << file;
    EXPECT_FALSE(picturemaker::WriteVectorPicture(*a, "../x", out.Path()));

    EXPECT_FALSE(picturemaker::MakeVector(Bytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), {}));
    EXPECT_FALSE(picturemaker::MakeVector(Bytes("not a document"), {}));
    const auto list = picturemaker::ReadVectorList("# comment\n5002 ducks 4,1 a/b.svg Public Domain\n\n");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].categories, "4,1");
    EXPECT_EQ((*list)[0].licence, "Public Domain");
    EXPECT_FALSE(picturemaker::ReadVectorList("5002 ducks 4,1 a/b.svg\n"));
}

}  // namespace
