// The geometry cache: the record's conversions both ways, the file the import writes, and what a
// load does with a cache that is cut short, damaged, stale or from a changed document.

#include "tests/coloring/ColoringFixture.h"

#include "coloring/cache/SvgConvertUtil.h"
#include "coloring/parse/SvgParser.h"

#include "core/PathConstant.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using coloringtest::ColoringTest;
using SvgConvert::SvgConvertUtil;
using Vantrel::Data::AbsSvgParser;

// Copies the float's representation into an integer, because comparing floats with == would let
// 0.0 pass for -0.0 and would never match a NaN with itself. Comparing the integers demands the
// very same 32 bits.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(SvgConvertUtilTest, AGeometryRoundTripsBitForBitWithUvsInTheViewportAndTruncatedColours) {
    engine::svg::Geometry geometry;
    // Values such as 0.1 and 1/3 have no exact binary form, so rounding or a detour through short
    // decimal text would change their bits and show in the comparisons below.
    geometry.vertices = {{0.1f, 0.2f}, {10.3f, 0.7f}, {1.0f / 3, 9.9f}};
    geometry.indices = {0, 1, 2};
    // Channels are truncated to 0..255, not rounded: 0.999 * 255 = 254.7 gives 254 and 0.5 * 255 =
    // 127.5 gives 127. Alpha is not among the stored channels, so the 0.25 here is lost and reads
    // back as 1.
    geometry.color = {0.999f, 0.5f, 1.0f, 0.25f};
    geometry.worldTransform = {2, 0.1f, -0.2f, 1.5f, 30, 40};
    geometry.unclippedBounds = {30.0f, 40.0f, 1.0f / 7, 12};
    // The origin is away from zero and the width differs from the height, so UVs that forget the
    // offset or mix up the two sizes come out wrong.
    const SvgConvert::SceneViewports viewport{10, 20, 200, 100};
    const SvgConvert::Geo geo = SvgConvertUtil::To(viewport, geometry);
    EXPECT_EQ(std::vector<int>(geo.color().begin(), geo.color().end()), (std::vector<int>{254, 127, 255}));

    google::protobuf::RepeatedPtrField<SvgConvert::Geo> data;
    *data.Add() = geo;
    const auto back = SvgConvertUtil::To(data);
    ASSERT_EQ(back.size(), 1u);
    const auto& read = back[0];
    ASSERT_EQ(read.vertices.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Bits(read.vertices[i].x), Bits(geometry.vertices[i].x));
        EXPECT_EQ(Bits(read.vertices[i].y), Bits(geometry.vertices[i].y));
        // UVs are taken from the transformed point, not from the stored vertex, and v runs upwards
        // while the document's y runs down. A world point (50, 40) in this viewport gives u = (50
        // - 10) / 200 = 0.2 and v = (100 - (40 - 20)) / 100 = 0.8.
        const auto world = geometry.worldTransform.Apply(geometry.vertices[i]);
        EXPECT_FLOAT_EQ(read.uvs[i].x, (world.x - 10) / 200);
        EXPECT_FLOAT_EQ(read.uvs[i].y, (100 - (world.y - 20)) / 100);
    }
    EXPECT_EQ(read.indices, geometry.indices);
    EXPECT_EQ(read.worldTransform, geometry.worldTransform);
    EXPECT_EQ(Bits(read.unclippedBounds.width), Bits(geometry.unclippedBounds.width));
    EXPECT_EQ(read.color, (engine::svg::Rgba{254 / 255.0f, 127 / 255.0f, 1.0f, 1.0f}));
    EXPECT_EQ(read.settingIndex, 0);
}

TEST(SvgConvertUtilTest, NodesKeepTheirKeysUnnamedOnesReadNoneAndEmptyOnesStay) {
    // Four kinds of node: a named shape, one without an id, a group with nothing to draw and one
    // whose id is empty. An empty id counts as a missing one, and the group keeps its place so
    // that the positions of later nodes do not shift.
    const auto info = engine::svg::Import(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect id="r" width="5" height="5"/>)"
        R"(<rect width="5" height="5"/><g id="nothing"/><rect id="" width="1" height="1"/></svg>)");
    ASSERT_TRUE(info);
    const SvgConvert::SvgConvert record = SvgConvertUtil::To(2, *info, {});
    EXPECT_EQ(record.version(), 2);
    ASSERT_EQ(record.data_size(), 4);
    EXPECT_EQ(record.data(0).key(), "r");
    EXPECT_EQ(record.data(1).key(), "None");
    EXPECT_EQ(record.data(2).key(), "nothing");
    EXPECT_EQ(record.data(2).geolist_size(), 0);
    EXPECT_EQ(record.data(3).key(), "None");
    // Neither a node without geometry nor two nodes sharing the key "None" makes a record invalid.
    EXPECT_TRUE(SvgConvertUtil::Check(record));
}

// Protobuf writes a field's tag as number * 8 + wire type. Field 99 as a varint is 99 * 8 + 0 =
// 792, which in groups of seven bits, lowest first, is 0x98 0x06; the value 7 follows as one byte.
TEST(SvgConvertUtilTest, FieldsItDoesNotKnowAreKeptAndWrittenBack) {
    SvgConvert::SvgConvert record;
    record.set_version(2);
    for (float v : {0.0f, 0.0f, 1.0f, 1.0f}) record.add_sceneviewport(v);
    std::string bytes;
    ASSERT_TRUE(record.SerializeToString(&bytes));
    // Field 99, varint 7: a later writer's addition.
    bytes += std::string("\x98\x06\x07", 3);
    SvgConvert::SvgConvert read;
    ASSERT_TRUE(read.ParseFromString(bytes));
    std::string again;
    ASSERT_TRUE(read.SerializeToString(&again));
    // The bytes are searched for anywhere in the output, since only their survival matters and not
    // their position.
    EXPECT_NE(again.find(std::string("\x98\x06\x07", 3)), std::string::npos);
}

TEST(SvgConvertUtilTest, CheckRefusesRecordsShorterThanTheirUseOrWithStrayIndices) {
    // The smallest record that passes: one node with one triangle. Points are flat x, y pairs, so
    // six floats are three vertices, and the UVs must match them in number.
    const auto good = [] {
        SvgConvert::SvgConvert record;
        for (float v : {0.0f, 0.0f, 10.0f, 10.0f}) record.add_sceneviewport(v);
        SvgConvert::Geo* geo = record.add_data()->add_geolist();
        for (float v : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}) geo->add_vertices(v);
        for (float v : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}) geo->add_uvs(v);
        for (int i : {0, 1, 2}) geo->add_indices(i);
        for (int c : {1, 2, 3}) geo->add_color(c);
        for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) geo->add_worldtransform(v);
        for (float v : {0.0f, 0.0f, 1.0f, 1.0f}) geo->add_unclippedbounds(v);
        return record;
    };
    EXPECT_TRUE(SvgConvertUtil::Check(good()));
    const std::vector<std::pair<const char*, std::function<void(SvgConvert::Geo&)>>> damages = {
        {"index past the vertices", [](SvgConvert::Geo& g) { g.set_indices(2, 3); }},
        {"negative index", [](SvgConvert::Geo& g) { g.set_indices(0, -1); }},
        {"a broken triangle", [](SvgConvert::Geo& g) { g.add_indices(0); }},
        {"no UVs", [](SvgConvert::Geo& g) { g.clear_uvs(); }},
        {"two channels", [](SvgConvert::Geo& g) { g.mutable_color()->RemoveLast(); }},
        {"no transform", [](SvgConvert::Geo& g) { g.clear_worldtransform(); }},
        {"short bounds", [](SvgConvert::Geo& g) { g.mutable_unclippedbounds()->RemoveLast(); }},
    };
    for (const auto& [label, damage] : damages) {
        // Each damage gets a fresh record, so a refusal can come only from that one change.
        SvgConvert::SvgConvert record = good();
        damage(*record.mutable_data(0)->mutable_geolist(0));
        EXPECT_FALSE(SvgConvertUtil::Check(record)) << label;
    }
    // Here all the geometry is intact and the picture rectangle alone is absent.
    SvgConvert::SvgConvert noViewport = good();
    noViewport.clear_sceneviewport();
    EXPECT_FALSE(SvgConvertUtil::Check(noViewport));
}

class GeometryCacheTest : public ColoringTest {
protected:
    void SetUp() override {
        ColoringTest::SetUp();
        document = coloringtest::Fixture("picture.svg");
        cachePath = PathConstant::GetSvgConvertPath("21");
    }

    // Compares blocks in full and exactly, but outlines by their vertices, the shapes outside the
    // blocks by colour and the line groups by number only. A size mismatch leaves this helper
    // before an index can run past the shorter list, though the calling test goes on.
    static void ExpectSameResults(const AbsSvgParser& a, const AbsSvgParser& b) {
        EXPECT_EQ(a._sceneViewport, b._sceneViewport);
        ASSERT_EQ(a._blockGeoms.size(), b._blockGeoms.size());
        for (std::size_t i = 0; i < a._blockGeoms.size(); ++i) {
            const auto& x = a._blockGeoms[i].geomery;
            const auto& y = b._blockGeoms[i].geomery;
            EXPECT_EQ(x.vertices, y.vertices) << "block " << i;
            EXPECT_EQ(x.indices, y.indices) << "block " << i;
            EXPECT_EQ(x.uvs, y.uvs) << "block " << i;
            EXPECT_EQ(x.color, y.color) << "block " << i;
            EXPECT_EQ(x.worldTransform, y.worldTransform) << "block " << i;
            EXPECT_EQ(x.unclippedBounds, y.unclippedBounds) << "block " << i;
        }
        ASSERT_EQ(a._lineGeoms.size(), b._lineGeoms.size());
        for (std::size_t i = 0; i < a._lineGeoms.size(); ++i)
            EXPECT_EQ(a._lineGeoms[i].vertices, b._lineGeoms[i].vertices);
        ASSERT_EQ(a._withoutBlockGeoms.size(), b._withoutBlockGeoms.size());
        for (std::size_t i = 0; i < a._withoutBlockGeoms.size(); ++i)
            EXPECT_EQ(a._withoutBlockGeoms[i].color, b._withoutBlockGeoms[i].color);
        EXPECT_EQ(a._lineGroupGeoms.size(), b._lineGroupGeoms.size());
    }

    // Does the first parse of picture 21 and returns only once the cache file exists, so that a
    // following parse or a damaged write has a file to work on. It returns a value, which is why
    // it uses EXPECT: gtest's ASSERT macros need a void function.
    std::shared_ptr<AbsSvgParser> Imported() {
        auto parser = ParsePicture("21", document);
        EXPECT_EQ(parser->outcome, AbsSvgParser::Outcome::Parsed) << parser->error;
        EXPECT_FALSE(parser->fromCache);
        WaitForFile(cachePath);
        return parser;
    }

    std::string document;
    std::string cachePath;
};

TEST_F(GeometryCacheTest, ImportThenCacheGiveTheSameBlocksInTheSameOrder) {
    const auto imported = Imported();
    const auto cached = ParsePicture("21", document);
    EXPECT_EQ(cached->outcome, AbsSvgParser::Outcome::Parsed);
    EXPECT_TRUE(cached->fromCache);
    // The comparison is exact, so the import must already hand out the values the record can hold,
    // including colours cut to whole 255ths. Otherwise a picture would look different on its
    // second load.
    ExpectSameResults(*imported, *cached);
    // No temporary is left beside the cache.
    auto files = engine::io::ListFiles(PathConstant::sSvgConvertDir());
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, std::vector<std::string>{"21"});
}

TEST_F(GeometryCacheTest, ACacheCutShortAnywhereIsDeletedAndThePictureImportedAgain) {
    const auto imported = Imported();
    const auto whole = engine::io::ReadBytes(cachePath);
    ASSERT_TRUE(whole);
    // More than 256 bytes guarantees at least five cuts: 0, 64, 128, 192 and 256.
    ASSERT_GT(whole->size(), 256u);
    // Starts with an empty file. Protobuf can accept input that ends on a field boundary, so a
    // successful parse alone does not prove that a record is whole.
    for (std::size_t cut = 0; cut < whole->size(); cut += 64) {
        ASSERT_TRUE(engine::io::WriteBytes(cachePath, {whole->data(), cut}));
        const auto parser = ParsePicture("21", document);
        ASSERT_EQ(parser->outcome, AbsSvgParser::Outcome::Parsed) << "cut at " << cut;
        EXPECT_FALSE(parser->fromCache) << "cut at " << cut;
        ExpectSameResults(*imported, *parser);
        // The import rewrote the cache whole.
        WaitForFile(cachePath);
        // A file of the right name is not enough, as the shortened one had it too. Waiting for the
        // full length also keeps a late write from landing on top of the next cut.
        EXPECT_TRUE(RunUntil([&] {
            const auto length = engine::io::FileLength(cachePath);
            return length && *length == whole->size();
        }));
    }
}

TEST_F(GeometryCacheTest, DamagedStaleAndForeignCachesAreImportedAgain) {
    const auto imported = Imported();
    // Reads the file anew on each call, so it serves both to fetch the good record and to poll for
    // the rewritten one.
    const auto read = [&] {
        SvgConvert::SvgConvert record;
        const auto bytes = engine::io::ReadBytes(cachePath);
        EXPECT_TRUE(bytes && record.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
        return record;
    };
    const auto write = [&](const SvgConvert::SvgConvert& record) {
        std::string bytes;
        ASSERT_TRUE(record.SerializeToString(&bytes));
        ASSERT_TRUE(engine::io::WriteText(cachePath, bytes));
    };
    const SvgConvert::SvgConvert good = read();
    ASSERT_GT(good.data(0).geolist_size(), 0);

    std::vector<std::pair<const char*, SvgConvert::SvgConvert>> damaged;
    SvgConvert::SvgConvert outOfRange = good;
    // 60000 still fits a 16-bit index, so narrowing would not reveal it; it has to be compared
    // with the number of vertices.
    outOfRange.mutable_data(0)->mutable_geolist(0)->set_indices(0, 60000);
    damaged.emplace_back("index out of range", outOfRange);
    SvgConvert::SvgConvert noUvs = good;
    // The damage sits in the second node, so a check that stops after the first would miss it.
    noUvs.mutable_data(1)->mutable_geolist(0)->clear_uvs();
    damaged.emplace_back("without UVs", noUvs);
    SvgConvert::SvgConvert unstamped = good;
    unstamped.clear_source();
    damaged.emplace_back("written before the document stamp", unstamped);
    SvgConvert::SvgConvert other = good;
    // One added space changes the stamp and nothing else. The record is well formed, and only the
    // comparison with the document can reject it.
    SvgConvertUtil::Stamp(other, document + " ");
    damaged.emplace_back("made from another document", other);
    for (const auto& [label, record] : damaged) {
        write(record);
        const auto parser = ParsePicture("21", document);
        ASSERT_EQ(parser->outcome, AbsSvgParser::Outcome::Parsed) << label;
        EXPECT_FALSE(parser->fromCache) << label;
        ExpectSameResults(*imported, *parser);
        WaitForFile(cachePath);
        // The damaged file already exists, so the wait is for content: a record whose stamp
        // matches the document again.
        EXPECT_TRUE(RunUntil([&] { return SvgConvertUtil::MatchesDocument(read(), document); })) << label;
    }
    // A version other than 2 is read like any other.
    SvgConvert::SvgConvert version = good;
    version.set_version(7);
    write(version);
    EXPECT_TRUE(ParsePicture("21", document)->fromCache);
}

TEST_F(GeometryCacheTest, AChangedDocumentUnderTheSameIdIsImportedAgain) {
    (void)Imported();
    std::string changed = document;
    // The new colour is as long as the old one, so the document keeps its length and a comparison
    // of sizes would not notice the change.
    changed.replace(changed.find("#87ceeb"), 7, "#123456");
    const auto parser = ParsePicture("21", changed);
    EXPECT_FALSE(parser->fromCache);
    ASSERT_FALSE(parser->_blockGeoms.empty());
    // 0x12 is 18, so red is 18 / 255, about 0.07. This shows that the block was made from the new
    // text and not from the old cache.
    EXPECT_FLOAT_EQ(parser->_blockGeoms[0].Color().r, 0x12 / 255.0f);
}

TEST_F(GeometryCacheTest, ADocumentThatCannotBeImportedEndsWithTheArtworkError) {
    // In turn: no text at all, empty text, a tag cut short, well-formed markup with another root
    // element, and a run of opening brackets.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>{}, std::optional<std::string>{""}, std::optional<std::string>{"<svg"},
          std::optional<std::string>{"<html/>"}, std::optional<std::string>{std::string(100, '<')}}) {
        const auto parser = ParsePicture("22", text);
        EXPECT_EQ(parser->outcome, AbsSvgParser::Outcome::ArtworkError);
        EXPECT_FALSE(parser->error.empty());
    }
    // A failed import must leave no file behind, or a later load would find a cache for a picture
    // that never parsed.
    EXPECT_FALSE(engine::io::Exists(PathConstant::GetSvgConvertPath("22")));
}

TEST_F(GeometryCacheTest, AnIdThatCannotNameAFileIsRefusedBeforeAnyPathIsMade) {
    engine::ScopedLogCapture quiet;
    // The document itself is good, so the error can come only from the id, whose "../" would lead
    // out of the cache folder.
    const auto parser = ParsePicture("../22", document);
    EXPECT_EQ(parser->outcome, AbsSvgParser::Outcome::ArtworkError);
    EXPECT_FALSE(engine::io::Exists(PathConstant::PersistentDataPath() + "/22"));
}

TEST_F(GeometryCacheTest, TessellationSettingsFollowThePictureSize) {
    Vantrel::Data::SvgInfo info;
    auto parser = Vantrel::Data::SvgParserFactory::Parser(info);
    // The size is set by hand because the options depend on the viewport alone here; no document
    // is parsed.
    parser->_sceneViewport = {0, 0, 1000, 600};
    auto options = parser->GenTessellationOptions(AbsSvgParser::DEFAULT_TARGET_RESOLUTION);
    EXPECT_FLOAT_EQ(options.maxTanAngleDeviation, 50);
    EXPECT_FLOAT_EQ(options.maxCordDeviation, 1);
    EXPECT_FLOAT_EQ(options.samplingStepSize, 0.01f);
    // This is the largest finite float, so in effect the step distance sets no limit.
    EXPECT_EQ(options.stepDistance, 3.4028235e38f);
    parser->_sceneViewport = {0, 0, 1, 1};
    EXPECT_FLOAT_EQ(parser->GenTessellationOptions(20).maxTanAngleDeviation, 0.1f);
}

}  // namespace
