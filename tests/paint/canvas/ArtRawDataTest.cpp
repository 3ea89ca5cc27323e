/*
 * Checks how the three bytes of a region-map pixel turn into a region uid and a palette id, and
 * how a picture's JSON description is parsed and queried. The first test sends the same bytes
 * through ArtRawDataUtils and a one-pixel CardFillEngine, so that the two decoders cannot drift
 * apart. The others give ArtRawData::Parse one full description, then malformed ones. The query
 * test changes the parsed data as it goes, so the order of its expectations matters.
 */
#include "paint/canvas/ArtRawData.h"

#include "paint/canvas/CardFillEngine.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ArtRawDataUtilsTest, RegionMapPixelsDecodeByteExactly) {
    // The utility and the engine's map decode must agree: one unit off changes the region.
    const struct {
        // The pixel value is v = r + 256 * g + 65536 * b, the uid is v / 3000 and the palette id
        // (v % 3000) / 10. Bytes C2 0B 00 give 194 + 2816 = 3010, hence uid 1 and palette 1.
        std::uint8_t r, g, b;
        // A palatteMap of -1 expects the map to be refused. Under uid 0 an id past 255 is let
        // through and keeps its low eight bits: 299 - 256 = 43.
        int uid, palette, palatteMap;
    } cases[] = {
        {0xB8, 0x0B, 0x00, 1, 0, 0},         // v = 3000
        {0xC2, 0x0B, 0x00, 1, 1, 1},         // v = 3010
        {0xB7, 0x0B, 0x00, 0, 299, 43},      // v = 2999: still no region
        {0xFF, 0xFF, 0xFF, 5592, 121, 121},  // v = 16777215
        {0x66, 0x17, 0x00, 1, 299, -1},      // v = 5990: a palette id past 255 refuses the map
        {0x00, 0x00, 0x00, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArtRawDataUtils::RGB2RegionUid(c.r, c.g, c.b), c.uid)
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(ArtRawDataUtils::RGB2PalatteIndex(c.r, c.g, c.b), c.palette);
        CardFillEngine engine;
        engine.Init(1, 1);
        const std::uint8_t bytes[] = {c.r, c.g, c.b};
        // The 8-bit model would read it as another colour.
        if (c.palatteMap < 0) {
            EXPECT_FALSE(engine.DecodeRegionMap(bytes));
            continue;
        }
        ASSERT_TRUE(engine.DecodeRegionMap(bytes));
        EXPECT_EQ(engine.uidMap[0], c.uid);
        EXPECT_EQ(engine.palatteMap[0], c.palatteMap);
    }
}

TEST(ArtRawDataTest, ParsesRegionsAndPaletteWithQueries) {
    const char* json = R"({"regions":[
        {"centerX":4,"centerY":0,"diameter":9,"palatteId":1,"uid":12},
        {"centerX":7,"centerY":3,"diameter":3,"palatteId":1,"uid":5},
        {"centerX":1,"centerY":2,"diameter":6,"palatteId":2,"uid":7},
        {"centerX":0,"centerY":0,"diameter":1,"palatteId":2,"uid":0}],
      "palatte":[{"r":10,"g":20,"b":30,"id":1,"regions":[12,5]},{"r":1,"g":2,"b":3,"id":2,"regions":[7]},
                 {"r":0,"g":0,"b":0,"id":3}]})";
    engine::Result<ArtRawData> parsed = ArtRawData::Parse(json);
    ASSERT_TRUE(parsed) << parsed.GetError().Message();
    ArtRawData& data = *parsed;
    EXPECT_EQ(data.TotalRegionCount(), 4);
    ASSERT_NE(data.GetRegionInfo(5), nullptr);
    EXPECT_EQ(data.GetRegionInfo(5)->centerX, 7);
    EXPECT_EQ(data.GetRegionInfo(99), nullptr);
    // The entry with uid 0 counts in the total of 4 but is left out of the uids.
    EXPECT_EQ(data.GetUids(), (std::set<int>{5, 7, 12}));
    // Label rows count from the top in the file, from the bottom in the model.
    EXPECT_EQ(data.GetRegionInfo(12)->ConvertedCenterPoint(1024), (IntPoint{4, 1023}));
    EXPECT_EQ(data.GetCenterPointOfRegion(99, 1024), (IntPoint{0, 0}));
    ASSERT_NE(data.GetPalateInfoOfIndex(3), nullptr);
    EXPECT_TRUE(data.GetPalateInfoOfIndex(3)->regions.empty());
    // The live list: a change through it is the palette's own.
    data.GetRegionsOfPalatte(1)->push_back(44);
    EXPECT_EQ(data.palatte[0].regions, (std::vector<int>{12, 5, 44}));
    EXPECT_EQ(data.GetRegionsOfPalatte(9), nullptr);
    // The argument is a position in the list, not an id: 0 is the swatch with id 1, whose regions
    // have diameters 9 and 3.
    EXPECT_EQ(data.GetMaxSizeRegionOfPalette(0)->uid, 12);
    EXPECT_EQ(data.GetMinSizeRegionOfPalette(0)->uid, 5);
    EXPECT_FALSE(data.GetMaxSizeRegionOfPalette(7));
    // Here the argument is an id. The move to the end shifts the positions, so the queries by
    // position come first.
    data.UpdatePalatte(1);
    EXPECT_EQ(data.palatte.back().id, 1);
    EXPECT_EQ(data.palatte.front().id, 2);
}

TEST(ArtRawDataTest, RefusesDescriptionsThatAreNotRegionData) {
    // Wrong types are refused, not converted, and so is a uid too large for a 32-bit int.
    const char* cases[] = {
        "",
        "not json",
        "[1,2]",
        R"({"regions":{}})",
        R"({"regions":[3]})",
        R"({"regions":[{"uid":"7"}]})",
        R"({"regions":[{"uid":7.5}]})",
        R"({"regions":[{"uid":99999999999}]})",
        R"({"palatte":[{"id":1,"regions":[1,"x"]}]})",
        R"({"palatte":[{"id":1,"regions":5}]})",
    };
    for (const char* json : cases) EXPECT_FALSE(ArtRawData::Parse(json)) << json;
    EXPECT_TRUE(ArtRawData::Parse("{}"));
}
