// The classification of a picture's geometry into outlines, decorative geometry and fillable
// blocks with their circles, over hand-made cache records and over a real picture.

#include "tests/coloring/ColoringFixture.h"

#include "coloring/parse/SvgParser.h"

#include "core/PathConstant.h"

#include <gtest/gtest.h>

namespace {

using coloringtest::ColoringTest;
using Vantrel::Data::ExtendSvgParser;
using Vantrel::Data::SvgConfig;

// Channels are whole numbers on the 0 to 255 scale. The parsed geometry holds floats from 0 to 1,
// so the tests expect a value such as 200 / 255.0f.
struct Color8 {
    int r, g, b;
};
// Black and white steer the classification, while the other three stand for paintable colours.
// Each of those has one strong channel with its own value (200, 160, 220), so a single channel is
// enough to tell which geometry ended up at a given index.
constexpr Color8 kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{200, 0, 0}, kGreen{0, 160, 0}, kBlue{0, 0, 220};

// The smallest complete cache geometry: one triangle (0,0), (10,0), (0,10) with an identity
// transform and bounds that enclose it. Only the colour varies between calls, so any difference in
// how two of them are sorted comes from the colour, the order or the node.
SvgConvert::Geo Triangle(Color8 color) {
    SvgConvert::Geo geo;
    for (float v : {0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 10.0f}) geo.add_vertices(v);
    // The uvs follow the vertices as u = x / 100 and v = 1 - y / 100, so the corner (0,10) gets
    // (0, 0.9).
    for (float v : {0.0f, 1.0f, 0.1f, 1.0f, 0.0f, 0.9f}) geo.add_uvs(v);
    for (int i : {0, 1, 2}) geo.add_indices(i);
    // Three channels are stored and no alpha.
    for (int c : {color.r, color.g, color.b}) geo.add_color(c);
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) geo.add_worldtransform(v);
    for (float v : {0.0f, 0.0f, 10.0f, 10.0f}) geo.add_unclippedbounds(v);
    return geo;
}

// One node of a picture: the key that a configuration entry's id is matched against, and one
// triangle per colour in drawing order. An empty list gives a node that is present but has no
// geometry.
struct Node {
    std::string key;
    std::vector<Color8> colors;
};

// Keeps the order of the nodes and of their colours, and keeps repeated keys as separate entries,
// which the case of two nodes named None depends on.
google::protobuf::RepeatedPtrField<SvgConvert::Geometry> Record(const std::vector<Node>& nodes) {
    google::protobuf::RepeatedPtrField<SvgConvert::Geometry> record;
    for (const Node& node : nodes) {
        SvgConvert::Geometry* geometry = record.Add();
        geometry->set_key(node.key);
        for (Color8 color : node.colors) *geometry->add_geolist() = Triangle(color);
    }
    return record;
}

// Text that does not decode gives an empty optional, and Classify then runs as if the picture had
// no configuration.
std::optional<SvgConfig> Config(const char* json) { return SvgConfig::Decode(json); }

// Runs the classification alone, with no file, import or worker. The configuration that a full
// parse would read from disk is put into the parser by hand, and this has to happen before
// ParseGeoms, which hands out the circles.
std::shared_ptr<ExtendSvgParser> Classify(const std::vector<Node>& nodes,
                                          std::optional<SvgConfig> config = {}) {
    auto parser = std::make_shared<ExtendSvgParser>();
    parser->_existConfig = config.has_value();
    if (config) parser->_config = *config;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(parser->ParseGeoms(Record(nodes)));
    return parser;
}

float Red(const Vantrel::Data::TessellatedGeometry& g) { return g.color.r; }

class ClassificationTest : public ColoringTest {
protected:
    // The class values are set up here because Classify calls ParseGeoms directly, without going
    // through Parse.
    void SetUp() override {
        ColoringTest::SetUp();
        ExtendSvgParser::InitClassValues();
    }
};

// The first geometry decides for all three: red and green lose their own colour and come out black
// at alpha 0.82. The black one is not counted as an outline either, so the line list stays empty.
TEST_F(ClassificationTest, ABlackFirstGeometryMakesTheWholeNodeTranslucentBlackDecoration) {
    auto parser = Classify({{"a", {kBlack, kRed, kGreen}}});
    EXPECT_TRUE(parser->_blockGeoms.empty());
    EXPECT_TRUE(parser->_lineGeoms.empty());
    ASSERT_EQ(parser->_withoutBlockGeoms.size(), 3u);
    for (const auto& geometry : parser->_withoutBlockGeoms) {
        EXPECT_EQ(geometry.color.r, 0);
        EXPECT_FLOAT_EQ(geometry.color.a, 0.82f);
    }
}

// Three circles for three geometries would satisfy the count rule, so the missing blocks are due
// to the white first geometry alone. Black still goes to the lines, and white and red stay as
// decoration in their own colours.
TEST_F(ClassificationTest, AWhiteNodeGivesOutlinesAndDecorationButNoBlocks) {
    auto parser =
        Classify({{"a", {kWhite, kBlack, kRed}}}, Config(R"({"data":[{"id":"a","circles":[{},{},{}]}]})"));
    EXPECT_TRUE(parser->_blockGeoms.empty());
    ASSERT_EQ(parser->_lineGeoms.size(), 1u);
    ASSERT_EQ(parser->_lineGroupGeoms.size(), 1u);
    ASSERT_EQ(parser->_withoutBlockGeoms.size(), 2u);
    EXPECT_FLOAT_EQ(Red(parser->_withoutBlockGeoms[0]), 1.0f);
    EXPECT_FLOAT_EQ(Red(parser->_withoutBlockGeoms[1]), 200 / 255.0f);
}

// Node a gives red and green as blocks 0 and 1 with its black taken out between them, and node c
// continues the numbering with blue as block 2.
TEST_F(ClassificationTest, OutlinesAmongColoursGoToTheLinesAndTheRestBecomeBlocksInOrder) {
    auto parser = Classify({{"a", {kRed, kBlack, kGreen}}, {"b", {}}, {"c", {kBlue}}});
    ASSERT_EQ(parser->_blockGeoms.size(), 3u);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[0].Color().r, 200 / 255.0f);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[1].Color().g, 160 / 255.0f);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[2].Color().b, 220 / 255.0f);
    EXPECT_EQ(parser->_lineGeoms.size(), 1u);
    // The empty node adds nothing, not even an empty outline list.
    EXPECT_EQ(parser->_lineGroupGeoms.size(), 1u);
    EXPECT_TRUE(parser->_withoutBlockGeoms.empty());
    for (const auto& block : parser->_blockGeoms) EXPECT_FALSE(block.hasNumInfo);
}

// One expectation row for CircleTest. The list circled has an entry per block, so black outlines
// in nodes have none; firstX is not read when no block is circled.
struct CircleCase {
    const char* label;
    std::vector<Node> nodes;
    const char* config;
    std::vector<bool> circled;  // per block
    float firstX;               // of the first circled block
};

class CircleTest : public ClassificationTest, public ::testing::WithParamInterface<CircleCase> {};

// The count compared is that of all geometries in the node, outlines included: red, green, black
// and blue make three blocks but need four circles. One circle too few leaves the whole node
// without any, not just its last block.
TEST_P(CircleTest, BlocksTakeCirclesOnlyWhenTheCountMatchesEveryGeometryOfTheNode) {
    const CircleCase& c = GetParam();
    auto parser = Classify(c.nodes, Config(c.config));
    // Fatal, since the loop below indexes the blocks by the expected count.
    ASSERT_EQ(parser->_blockGeoms.size(), c.circled.size()) << c.label;
    bool first = true;
    for (std::size_t i = 0; i < c.circled.size(); ++i) {
        EXPECT_EQ(parser->_blockGeoms[i].hasNumInfo, c.circled[i]) << c.label << " block " << i;
        if (c.circled[i] && first) {
            EXPECT_FLOAT_EQ(parser->_blockGeoms[i].x, c.firstX) << c.label;
            first = false;
        }
    }
}

// Tests are named by index because the labels contain spaces, which test names may not; the label
// appears in the failure message instead. In the None case each node has one geometry, so the
// single circle matches both and is used twice.
INSTANTIATE_TEST_SUITE_P(
    Configurations, CircleTest,
    ::testing::Values(CircleCase{"three blocks and an outline take four circles",
                                 {{"a", {kRed, kGreen, kBlack, kBlue}}},
                                 R"({"data":[{"id":"a","circles":[{"x":1},{"x":2},{"x":3},{"x":4}]}]})",
                                 {true, true, true},
                                 1},
                      CircleCase{"three circles for four geometries give none",
                                 {{"a", {kRed, kGreen, kBlack, kBlue}}},
                                 R"({"data":[{"id":"a","circles":[{"x":1},{"x":2},{"x":3}]}]})",
                                 {false, false, false},
                                 0},
                      CircleCase{
                          "the first of two entries with one id is used",
                          {{"a", {kRed}}},
                          R"({"data":[{"id":"a","circles":[{"x":7}]},{"id":"a","circles":[{"x":8}]}]})",
                          {true},
                          7},
                      CircleCase{"nodes without an id all match the entry None",
                                 {{"None", {kRed}}, {"None", {kGreen}}},
                                 R"({"data":[{"id":"None","circles":[{"x":5}]}]})",
                                 {true, true},
                                 5},
                      CircleCase{"ids compare exactly",
                                 {{"A", {kRed}}},
                                 R"({"data":[{"id":"a","circles":[{"x":1}]}]})",
                                 {false},
                                 0},
                      CircleCase{"an entry without circles or without an id gives none",
                                 {{"a", {kRed}}, {"b", {kGreen}}},
                                 R"({"data":[{"id":"a"},{"circles":[{"x":1}]}]})",
                                 {false, false},
                                 0}),
    [](const ::testing::TestParamInfo<CircleCase>& test) { return "case" + std::to_string(test.index); });

TEST_F(ClassificationTest, ConfigurationsThatDoNotDecodeLeaveThePictureWithoutCircles) {
    // The first two texts are not JSON at all. The others are valid JSON of the wrong shape: a
    // bare null, an object where data needs an array, and a string where x needs a number.
    for (const char* text :
         {"", "not json", "null", R"({"data":{"id":"a"}})", R"({"data":[{"id":"a","circles":[{"x":"1"}]}]})"})
        EXPECT_FALSE(SvgConfig::Decode(text)) << text;
    // An unknown field and an absent data list are both accepted, so this counts as a
    // configuration that simply has no entries.
    EXPECT_TRUE(SvgConfig::Decode(R"({"other":1})"));

    // Read from the picture's own file: an undecodable one leaves _existConfig false.
    ASSERT_TRUE(engine::io::WriteText(PathConstant::GetSvgConfigPath("7"), "{broken"));
    auto parser = ParsePicture("7", coloringtest::Fixture("picture.svg"));
    EXPECT_EQ(parser->outcome, Vantrel::Data::AbsSvgParser::Outcome::Parsed);
    EXPECT_FALSE(parser->_existConfig);
}

// The real picture through the importer: each kind of node lands where it should.
TEST_F(ClassificationTest, APictureSortsItsNodesIntoBlocksOutlinesAndDecoration) {
    // The configuration has to be on disk before ParsePicture starts, because the parse itself
    // reads it. The sun's three circles match its yellow, orange and outline, the unnamed
    // rectangle matches None with one, and sky has no entry.
    ASSERT_TRUE(engine::io::CreateFolders(PathConstant::GetUnZipDir("12")));
    ASSERT_TRUE(
        engine::io::WriteText(PathConstant::GetNewSvgConfigPath("12"),
                              R"({"data":[{"id":"sun","color":"#fff","circles":[{"x":10,"y":20,"r":3},)"
                              R"({"x":11,"y":21,"r":4},{"x":12,"y":22,"r":5}]},)"
                              R"({"id":"None","circles":[{"x":30,"y":40,"r":6}]}]})"));
    auto parser = ParsePicture("12", coloringtest::Fixture("picture.svg"));
    ASSERT_EQ(parser->outcome, Vantrel::Data::AbsSvgParser::Outcome::Parsed) << parser->error;
    EXPECT_TRUE(parser->_existConfig);
    EXPECT_EQ(parser->_sceneViewport, (engine::svg::Rect{0, 0, 400, 300}));

    // sky's blue, sun's yellow and orange, the unnamed green rectangle.
    ASSERT_EQ(parser->_blockGeoms.size(), 4u);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[0].Color().b, 235 / 255.0f);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[1].Color().g, 215 / 255.0f);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[2].Color().g, 165 / 255.0f);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[3].Color().g, 160 / 255.0f);
    EXPECT_FALSE(parser->_blockGeoms[0].hasNumInfo);
    EXPECT_TRUE(parser->_blockGeoms[1].hasNumInfo);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[1].x, 10);
    // Circles are paired with geometries by position: orange is the sun's second geometry and
    // takes the second circle, whose r is 4.
    EXPECT_FLOAT_EQ(parser->_blockGeoms[2].r, 4);
    EXPECT_TRUE(parser->_blockGeoms[3].hasNumInfo);
    EXPECT_FLOAT_EQ(parser->_blockGeoms[3].y, 40);
    for (const auto& block : parser->_blockGeoms) EXPECT_FLOAT_EQ(block.Color().a, 1);

    // The outlines of sky, sun and paper, one list each.
    EXPECT_EQ(parser->_lineGeoms.size(), 3u);
    EXPECT_EQ(parser->_lineGroupGeoms.size(), 3u);
    // The frame (black first) and the paper's white and red.
    ASSERT_EQ(parser->_withoutBlockGeoms.size(), 3u);
    EXPECT_FLOAT_EQ(parser->_withoutBlockGeoms[0].color.a, ExtendSvgParser::ALPHA);
    EXPECT_FLOAT_EQ(parser->_withoutBlockGeoms[1].color.r, 1);
}

// Feeds the imported scene nodes straight to the parser instead of cache records, and expects the
// same counts as the full parse of this picture: 4 blocks, 3 lines, 3 decorations. The viewport is
// copied by hand because Parse does not run here.
TEST_F(ClassificationTest, TheSceneFormClassifiesLikeTheRecordForm) {
    const auto info = engine::svg::Import(coloringtest::Fixture("picture.svg"));
    ASSERT_TRUE(info);
    auto scene = std::make_shared<ExtendSvgParser>();
    scene->_sceneViewport = info->viewport;
    ASSERT_TRUE(scene->ParseGeoms(info->nodeIds, info->root->children));
    EXPECT_EQ(scene->_blockGeoms.size(), 4u);
    EXPECT_EQ(scene->_lineGeoms.size(), 3u);
    EXPECT_EQ(scene->_withoutBlockGeoms.size(), 3u);
}

// This parser sorts by node and not by colour: sky's outline becomes a block, and the sun's yellow
// and orange become lines. The refused record comes first on the same parser, so the exact counts
// afterwards also show that it left nothing behind.
TEST_F(ClassificationTest, TheGroupParserTakesBlocksAndLinesFromTwoNodesAndRefusesRecords) {
    Vantrel::Data::SvgInfo info;
    info._svgType = Vantrel::Data::SvgInfo::TYPE_GROUP;
    auto parser = Vantrel::Data::SvgParserFactory::Parser(info);
    ASSERT_TRUE(dynamic_cast<Vantrel::Data::GroupSvgParser*>(parser.get()));
    EXPECT_FALSE(parser->ParseGeoms(Record({{"a", {kRed}}})));
    const auto scene = engine::svg::Import(coloringtest::Fixture("picture.svg"));
    ASSERT_TRUE(scene);
    ASSERT_TRUE(parser->ParseGeoms(scene->nodeIds, scene->root->children));
    EXPECT_EQ(parser->_blockGeoms.size(), 2u);  // sky: its rectangle and its outline
    EXPECT_EQ(parser->_lineGeoms.size(), 3u);   // the sun's three
    EXPECT_FALSE(parser->_blockGeoms[0].hasNumInfo);
}

}  // namespace
