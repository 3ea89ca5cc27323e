/*
 * Checks region map decoding, the pixel sets kept for each region and the mask fill, on a 6 x 3
 * picture small enough to count by hand, then on wider made-up pictures and the built-in library.
 * A region map decodes into uid and palette maps, the region sets are built from those, and a fill
 * takes one set, clears its mask pixels and reports runs and a box. Pixel indexes are x + y *
 * width, with row 0 at the bottom. Some tests drive the engine step by step; others go through
 * CardMaskFill::Load, which prepares the engine and the mask texture together.
 */
#include "paint/canvas/CardFillEngine.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/CardMaskFill.h"
#include "paint/canvas/ColorHelper.h"
#include "paint/canvas/FillProgress.h"
#include "paint/canvas/ZipPicturePackages.h"
#include "tests/paint/canvas/PaintFixtures.h"
#include "tests/support/PngFixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using engine::Color32;
using QuilletSpace::Point;

namespace {

// 6 x 3, rows bottom first:
//   row 2: 3 3 0 2 2 2
//   row 1: 1 1 0 2 2 2
//   row 0: 1 1 0 4 4 4
// Colour 1 holds regions 1 and 3, colour 2 regions 2 and 4.
const std::vector<std::vector<int>> kRows = {{1, 1, 0, 4, 4, 4}, {1, 1, 0, 2, 2, 2}, {3, 3, 0, 2, 2, 2}};
// Indexed by uid, with slot 0 for line pixels: uid 3 gives colour 1 and uid 4 gives colour 2, the
// same pairing Description() holds.
const std::vector<int> kPaletteOfUid = {0, 1, 2, 1, 2};

// The image (RGB, rows bottom first) as an 8-bit palette PNG written with plain libpng, as the
// built-in library stores its region maps.
std::vector<std::uint8_t> PalettePng(const engine::Image& image) {
    test_support::PngFixture fixture{
        .width = image.width, .height = image.height, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 8};
    // Maps a packed RGB colour to its palette index. Indexes are handed out in order of first
    // appearance and are one byte wide, so an image passed here must have at most 256 colours.
    std::map<std::uint32_t, png_byte> slots;
    // Images keep the bottom row first and a PNG the top row first, so the walk starts at the
    // highest y.
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t>& row = fixture.rowsTopDown.emplace_back();
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.PixelAt(x, y);
            const std::uint32_t key = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            // The map's size is read before the insertion, so a new colour gets the next free
            // index; a known colour keeps its old one and the palette does not grow.
            const auto [slot, added] = slots.emplace(key, static_cast<png_byte>(slots.size()));
            if (added) fixture.palette.push_back({p[0], p[1], p[2]});
            row.push_back(slot->second);
        }
    }
    return test_support::WritePngFixture(fixture);
}

// Compares two surveys entry by entry, runs included, so both must list their runs in the same
// order. A failed ASSERT leaves this helper but not the calling test, which goes on with its next
// line.
void ExpectSameSurvey(const RegionMapSurvey& a, const RegionMapSurvey& b, const std::string& what) {
    EXPECT_EQ(a.mixedColours, b.mixedColours) << what;
    ASSERT_EQ(a.uids.size(), b.uids.size()) << what;
    for (size_t uid = 0; uid < a.uids.size(); ++uid) {
        ASSERT_EQ(a.uids[uid].firstPixel, b.uids[uid].firstPixel) << what << " uid " << uid;
        // A negative firstPixel marks a uid that is not in the map. Its palette says nothing then
        // and is not compared.
        if (a.uids[uid].firstPixel >= 0)
            ASSERT_EQ(a.uids[uid].palette, b.uids[uid].palette) << what << " uid " << uid;
    }
    ASSERT_EQ(a.runs.size(), b.runs.size()) << what;
    for (size_t i = 0; i < a.runs.size(); ++i) {
        ASSERT_EQ(a.runs[i].uid, b.runs[i].uid) << what << " run " << i;
        ASSERT_EQ(a.runs[i].run.start, b.runs[i].run.start) << what << " run " << i;
        ASSERT_EQ(a.runs[i].run.length, b.runs[i].run.length) << what << " run " << i;
    }
}

// Describes kRows: a region is centre x, centre y, diameter, colour, uid, and a palette entry is
// its colour, index and region uids. Centre y counts from the top, unlike kRows: region 4 has y 2
// and lies on row 0 there.
ArtRawData Description() {
    ArtRawData data;
    data.regions = {{0, 2, 2, 1, 1}, {4, 0, 3, 2, 2}, {0, 0, 1, 1, 3}, {4, 2, 1, 2, 4}};
    data.palatte = {{255, 0, 0, 1, {1, 3}}, {0, 0, 255, 2, {2, 4}}};
    return data;
}

// Loads the small picture into a CardMaskFill and keeps the outputs of the last fill, so a test
// can fill a pixel and then read the box, the count and the mask.
class CardMaskFillTest : public ::testing::Test {
protected:
    // Loads the picture with the given uids already painted. The steps carry the point 0,0
    // whatever the region, as the load goes by uid: with {3}, pixel (0, 2) is clear though the
    // step names (0, 0).
    void LoadWith(std::vector<int> filled) {
        FillProgress progress;
        for (const int uid : filled) progress.AddStep(uid, 0, 0);
        const std::vector<std::uint8_t> bytes = paint_testing::RegionBytes(kRows, kPaletteOfUid);
        ASSERT_TRUE(canvas.Load(Description(), 6, 3, bytes, std::move(progress)));
    }
    // Reads the engine's buffer, where TexAt reads the texture made from it. The 6 is the
    // picture's width.
    [[nodiscard]] Color32 MaskAt(int x, int y) const {
        return canvas.fillEng.whiteMapBuffer[static_cast<size_t>(x + y * 6)];
    }
    [[nodiscard]] Color32 TexAt(int x, int y) const { return canvas.whiteTex->GetPixel32(x, y); }
    // Starts the box inside out, its minimum past the picture and its maximum at zero, so that the
    // region's own pixels set both corners. The count is left as it was, for the fill to
    // overwrite.
    bool Fill(int x, int y) {
        minPoint = Point(4096, 4096);
        maxPoint = Point(0, 0);
        return canvas.DoFillAlgorithm(x, y, minPoint, maxPoint, count);
    }

    CardMaskFill canvas;
    Point minPoint;
    Point maxPoint;
    // A count no fill reports, so a test that reads 0 knows the fill wrote it.
    int count = -1;
};

}  // namespace

TEST(CardFillEngineTest, RegionMapOfAnotherSizeIsRefusedWhole) {
    CardFillEngine engine;
    engine.Init(6, 3);
    std::vector<std::uint8_t> bytes = paint_testing::RegionBytes(kRows, kPaletteOfUid);
    // The full map is 6 * 3 * 3 = 54 bytes; this takes away the last pixel and leaves 51.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(engine.DecodeRegionMap(bytes));
    // A refused map must leave no part of itself behind: the uids stay at the zeros of Init.
    EXPECT_TRUE(std::all_of(engine.uidMap.begin(), engine.uidMap.end(), [](auto uid) { return uid == 0; }));
    // The size and the pixel format both count: one row too many is refused, and so is a
    // single-channel image of the right size, while an extra alpha channel is accepted.
    EXPECT_FALSE(engine.DecodeRegionMap(engine::Image::Create(6, 4, engine::PixelFormat::RGB24)));
    EXPECT_FALSE(engine.DecodeRegionMap(engine::Image::Create(6, 3, engine::PixelFormat::Alpha8)));
    EXPECT_TRUE(engine.DecodeRegionMap(engine::Image::Create(6, 3, engine::PixelFormat::RGBA32)));
}

TEST(CardFillEngineTest, UidMissingFromTheDescriptionIsAnArtworkError) {
    CardMaskFill canvas;
    ArtRawData missingFour = Description();
    // Drops uid 4 from the regions while the map still has its three pixels on row 0. The load has
    // to name that uid in its error, so that the artwork can be corrected.
    missingFour.regions.pop_back();
    const std::vector<std::uint8_t> bytes = paint_testing::RegionBytes(kRows, kPaletteOfUid);
    const engine::Status loaded = canvas.Load(missingFour, 6, 3, bytes, FillProgress{});
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.GetError().Message().find("uid 4"), std::string::npos);
    EXPECT_FALSE(canvas.Load(Description(), 0, 3, {}, FillProgress{}));
}

TEST(CardFillEngineTest, RegionSetsHoldOpenPixelsWithSetSemantics) {
    CardFillEngine engine;
    engine.Init(6, 3);
    ASSERT_TRUE(engine.DecodeRegionMap(paint_testing::RegionBytes(kRows, kPaletteOfUid)));
    FillProgress progress;
    progress.AddStep(2, 0, 0);
    progress.ToHash();
    engine.DecodeFilledMap({}, progress);
    // Region 2 covers six pixels, three on each of rows 1 and 2.
    EXPECT_EQ(std::count(engine.filledMap.begin(), engine.filledMap.end(), 1), 6);
    engine.PrebuildRegionDict({1, 2, 3});  // 4 has no entry: its pixels are skipped
    engine.BuildRegionDictByProgress();
    // Region 2 counts among the three although it is filled: an entry comes from the prebuild, and
    // the progress decides whether pixels go into it.
    EXPECT_EQ(engine.regionDict.Count(), 3);
    const std::vector<std::int32_t> one(engine.regionDict.Get(1).begin(), engine.regionDict.Get(1).end());
    // Indexes 6 and 7 are x 0 and 1 on row 1, as a row is six pixels.
    EXPECT_EQ(one, (std::vector<std::int32_t>{0, 1, 6, 7}));
    EXPECT_TRUE(engine.regionDict.Get(2).empty());  // filled at load
    EXPECT_FALSE(engine.regionDict.Contains(4));
    // Adding all pixels after the open ones gives each pixel once.
    engine.BuildRegionDictByProgress();
    // This build takes no notice of the filled map, so region 2 gets its six pixels now. Region 1
    // has been added by three builds and must still hold four pixels, not twelve.
    engine.BuildAllRegionDict();
    EXPECT_EQ(engine.regionDict.Get(1).size(), 4u);
    EXPECT_EQ(engine.regionDict.Get(2).size(), 6u);
    engine.regionDict.Remove(1);
    EXPECT_FALSE(engine.regionDict.Contains(1));
    EXPECT_EQ(engine.regionDict.Uids(), (std::vector<int>{2, 3}));
    // The capture has to be in place before the clear, which logs its message during the call. The
    // text is matched letter for letter, spelling included.
    engine::ScopedLogCapture log;
    engine.ClearRegionDict();
    EXPECT_TRUE(log.Contains("hashset cleard"));
    EXPECT_EQ(engine.regionDict.Count(), 0);
}

// The survey taken as the map decodes lists each region's lowest pixel, its colour and its runs as the
// build from the finished maps does.
TEST(CardFillEngineTest, SurveyOfTheDecodeAgreesWithTheMaps) {
    engine::Image map = engine::Image::CreateUninitialised(6, 3, engine::PixelFormat::RGB24);
    const std::vector<std::uint8_t> bytes = paint_testing::RegionBytes(kRows, kPaletteOfUid);
    std::copy(bytes.begin(), bytes.end(), map.pixels.begin());
    const std::vector<std::uint8_t> png = *engine::EncodePng(map);
    CardFillEngine surveyed;
    RegionMapSurvey survey;
    ASSERT_TRUE(surveyed.DecodeRegionPng(png, 64, survey));
    EXPECT_FALSE(survey.mixedColours);
    // Decoded without a survey, this engine gets its region sets from a scan of the maps and
    // serves as the reference.
    CardFillEngine scanned;
    ASSERT_TRUE(scanned.DecodeRegionPng(png, 64));
    EXPECT_EQ(surveyed.uidMap, scanned.uidMap);
    // The first pixel is the lowest index: region 2 starts at x 3 on row 1, so 3 + 6 = 9, and
    // region 3 at the left of row 2, so 12. Uid 5 is not in the map and has -1, yet the survey
    // must have a slot for it.
    const struct {
        int uid, firstPixel, palette;
    } expected[] = {{1, 0, 1}, {2, 9, 2}, {3, 12, 1}, {4, 3, 2}, {5, -1, 0}};
    for (const auto& e : expected) {
        EXPECT_EQ(survey.uids[static_cast<size_t>(e.uid)].firstPixel, e.firstPixel) << "uid " << e.uid;
        if (e.firstPixel >= 0) EXPECT_EQ(survey.uids[static_cast<size_t>(e.uid)].palette, e.palette);
    }
    surveyed.PrebuildRegionDict({1, 2, 4});  // 3 is filled: no entry
    // Runs of a uid without an entry are passed over, so the survey's runs can be added whole
    // though region 3 was left out.
    surveyed.regionDict.AddRuns(survey.runs);
    scanned.PrebuildRegionDict({1, 2, 4});
    scanned.BuildRegionDictByProgress();
    for (const int uid : {1, 2, 3, 4}) {
        const RegionPixels a = surveyed.regionDict.Get(uid), b = scanned.regionDict.Get(uid);
        EXPECT_EQ(std::vector<std::int32_t>(a.begin(), a.end()),
                  std::vector<std::int32_t>(b.begin(), b.end()))
            << "uid " << uid;
    }
    // Two empty sets would also compare equal above, so this pins one of them to its real size.
    EXPECT_EQ(surveyed.regionDict.Get(2).size(), 6u);
    // A palette map's survey, made from its stretches of one index, is the same.
    CardFillEngine indexed;
    RegionMapSurvey fromIndexes;
    ASSERT_TRUE(indexed.DecodeRegionPng(PalettePng(map), 64, fromIndexes));
    EXPECT_EQ(indexed.uidMap, scanned.uidMap);
    ExpectSameSurvey(fromIndexes, survey, "palette map");
    // A region of two colours is told, so the checks read its pixels: its two colours are two
    // palette entries of one uid, next to each other in a row.
    map.pixels[0] = static_cast<std::uint8_t>(3000 + 20);
    // The colour value is stored low byte first: 3020 is 11 * 256 + 204, so red gets 204 and green
    // 11. Blue is not touched, and the pixel stays in region 1.
    map.pixels[1] = static_cast<std::uint8_t>((3000 + 20) >> 8);
    ASSERT_TRUE(surveyed.DecodeRegionPng(*engine::EncodePng(map), 64, survey));
    EXPECT_TRUE(survey.mixedColours);
    ASSERT_TRUE(indexed.DecodeRegionPng(PalettePng(map), 64, fromIndexes));
    ExpectSameSurvey(fromIndexes, survey, "two-colour palette map");
    // Or in two rows: region 1's bottom row in colour 2, its upper row (read first) in colour 1.
    map.pixels.assign(bytes.begin(), bytes.end());
    // These are byte offsets, three to a pixel: 0 and 3 are pixels 0 and 1, the whole bottom row
    // of region 1. Neither row is mixed in itself, so the difference shows only when one row is
    // compared with the other.
    for (const size_t at : {size_t{0}, size_t{3}}) {
        map.pixels[at] = static_cast<std::uint8_t>(3000 + 20);
        map.pixels[at + 1] = static_cast<std::uint8_t>((3000 + 20) >> 8);
    }
    ASSERT_TRUE(surveyed.DecodeRegionPng(*engine::EncodePng(map), 64, survey));
    EXPECT_TRUE(survey.mixedColours);
    ASSERT_TRUE(indexed.DecodeRegionPng(PalettePng(map), 64, fromIndexes));
    ExpectSameSurvey(fromIndexes, survey, "palette map of a region in two colours, row by row");
}

// Every built-in picture's region map (8-bit indexed) decodes through its palette entries to the
// same maps and survey as from its decoded pixels.
TEST(CardFillEngineTest, IndexedRegionMapsOfTheBuiltInLibraryDecodeAsTheirPixels) {
    // Counts the pictures that had a region map. An archive without one is skipped, and the check
    // after the loop uses the count.
    int pictures = 0;
    for (const auto& item : std::filesystem::directory_iterator(ZipPicturePackages::BuiltInRoot())) {
        if (item.path().extension() != ".zip") continue;
        auto archive = engine::io::ZipArchive::Open(item.path());
        ASSERT_TRUE(archive) << item.path();
        const std::string name = item.path().stem().string() + "_region.png";
        auto png = archive->Extract(name, std::uint64_t{1} << 28);
        if (!png) continue;
        ++pictures;
        CardFillEngine indexed;
        RegionMapSurvey survey;
        // The result is kept, not asserted: a map that one path refuses must be refused by the
        // other too, and the two are compared below.
        const engine::Status decoded = indexed.DecodeRegionPng(*png, std::int64_t{4096} * 4096, survey);
        engine::Result<engine::Image> pixels = engine::DecodePng(*png);
        ASSERT_TRUE(pixels) << name;
        CardFillEngine expected;
        expected.Init(pixels->width, pixels->height);
        const engine::Status fromPixels = expected.DecodeRegionMap(*pixels);
        // Statuses are compared as success or failure; their messages may differ.
        ASSERT_EQ(static_cast<bool>(decoded), static_cast<bool>(fromPixels)) << name;
        EXPECT_EQ(indexed.uidMap, expected.uidMap) << name;
        EXPECT_EQ(indexed.palatteMap, expected.palatteMap) << name;
        // The survey is the one taken from the same pixels as RGB rows, and its runs are the
        // unfilled pixels of each region as the scan of the maps lays them out: on a few
        // pictures, as that scan is slow in a checked build.
        if (pictures > 3) continue;
        // Takes the same pixels through the RGB path: they are encoded again without a palette, so
        // this survey is made from colours and not from palette indexes.
        CardFillEngine fromRows;
        RegionMapSurvey rowSurvey;
        ASSERT_TRUE(fromRows.DecodeRegionPng(
            *engine::EncodePng(engine::ConvertImage(*pixels, engine::PixelFormat::RGB24)),
            std::int64_t{4096} * 4096, rowSurvey));
        ExpectSameSurvey(survey, rowSurvey, name);
        std::set<int> uids;
        // Uid 0 marks pixels outside the regions and gets no set.
        for (const std::int16_t uid : expected.uidMap)
            if (uid > 0) uids.insert(uid);
        indexed.PrebuildRegionDict(uids);
        indexed.regionDict.AddRuns(survey.runs);
        expected.PrebuildRegionDict(uids);
        // No progress was decoded into this engine, so the scan treats the regions as open and
        // must find the same pixels as the survey's runs.
        expected.BuildRegionDictByProgress();
        for (const int uid : uids) {
            const RegionPixels a = indexed.regionDict.Get(uid), b = expected.regionDict.Get(uid);
            ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << name << " uid " << uid;
        }
    }
    // An empty or wrong folder would pass the loop without checking anything; this makes it fail.
    EXPECT_GT(pictures, 50);
}

TEST_F(CardMaskFillTest, FillClearsExactlyItsRegionAndReportsItsRuns) {
    LoadWith({});
    EXPECT_EQ(MaskAt(2, 1), Color32::Clear());  // no region in full mode
    // The tap at (4, 2) lands in region 2, which is x 3 to 5 on rows 1 and 2. The box corners
    // below are both inside the region, not one past it.
    ASSERT_TRUE(Fill(4, 2));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(minPoint, Point(3, 1));
    EXPECT_EQ(maxPoint, Point(5, 2));
    // Rows 1 and 2 from x 3, three pixels each: the fill gives runs, not a point a pixel.
    const std::vector<PixelRun>& runs = canvas.fillEng.fillRuns;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].start, 3 + 6);
    EXPECT_EQ(runs[0].length, 3);
    EXPECT_EQ(runs[1].start, 3 + 12);
    EXPECT_EQ(runs[1].length, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inRegion = x >= 3 && y >= 1;
            // The condition reads as (inRegion or x == 2) ? 0 : 255. Column 2 is the line between
            // the regions and was clear before the fill.
            EXPECT_EQ(TexAt(x, y).a, inRegion || x == 2 ? 0 : 255) << x << "," << y;
        }
    }
    // The fill drops the region's set. That is why a second fill finds no pixels and reports a
    // count of 0 with no runs.
    EXPECT_FALSE(canvas.fillEng.regionDict.Contains(2));
    // Filling it again changes nothing and still answers true: callers check the progress first.
    EXPECT_TRUE(Fill(3, 1));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(canvas.fillEng.fillRuns.empty());
}

TEST_F(CardMaskFillTest, FillRefusesLinesLoadFilledAndOutsidePixels) {
    // Region 1 is painted at load here, and a fill of it is refused. A region filled after the
    // load answers true with a count of 0 instead, as the test above shows, so the two cases must
    // not be confused.
    LoadWith({1});
    const engine::PixelBytes before = canvas.whiteTex->GetImage().pixels;
    // In order: a line pixel, a pixel painted at load, then points off the left, right, top and
    // bottom edges.
    const struct { int x, y; } refused[] = {{2, 0}, {0, 0}, {-1, 0}, {6, 0}, {0, 3}, {0, -5}};
    for (const auto& c : refused) EXPECT_FALSE(Fill(c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(canvas.whiteTex->GetImage().pixels, before);
    engine::ScopedLogCapture log;
    // Without an engine the call must return before it touches the texture or the outputs, and say
    // so in the log.
    EXPECT_FALSE(ColorHelper::FillByRegionUid(nullptr, nullptr, nullptr, 0, 0, 0.0f, minPoint, maxPoint,
                                              canvas.fillEng.fillRuns, count));
    EXPECT_TRUE(log.Contains("engine is null."));
}

TEST_F(CardMaskFillTest, TheMaskIsOneBufferAndAFillWaitsForOneUpload) {
    LoadWith({});
    // The mask texture's pixels are the engine's buffer: one copy of the mask on the CPU.
    EXPECT_EQ(static_cast<const void*>(canvas.fillEng.whiteMapBuffer.data()),
              static_cast<const void*>(canvas.whiteTex->GetRawTextureData().data()));
    const std::uint64_t uploadsBefore = canvas.whiteTex->UploadCount();
    ASSERT_TRUE(Fill(4, 0));
    EXPECT_EQ(TexAt(0, 0), Color32::White());
    EXPECT_EQ(TexAt(3, 0).a, 0);
    // The fill hands the changed area over to the texture, so the engine has nothing left to mark.
    EXPECT_TRUE(canvas.fillEng.DirtyRect().IsEmpty());
    // Marked for one deferred upload; nothing is sent at fill time.
    EXPECT_TRUE(canvas.whiteTex->IsUploadPending());
    EXPECT_EQ(canvas.whiteTex->UploadCount(), uploadsBefore);
}

TEST_F(CardMaskFillTest, ARegionMarksItsWholeBoxThoughItsRowsShareATile) {
    LoadWith({});
    // Region 2 is x 3..5 on rows 1 and 2: both rows, in one tile, are part of the area.
    canvas.fillEng.MarkDirty(canvas.fillEng.regionDict.Get(2));
    const engine::RectInt area = canvas.fillEng.DirtyRect();
    EXPECT_EQ(area.x, 3);
    EXPECT_EQ(area.y, 1);
    EXPECT_EQ(area.width, 3);
    EXPECT_EQ(area.height, 2);
}

TEST_F(CardMaskFillTest, FillCarriesEarlierMarkedChangesAndServesOtherTextures) {
    LoadWith({});
    // Marked but not yet uploaded: the next fill brings it along.
    canvas.fillEng.whiteMapBuffer[0] = Color32{1, 2, 3, 4};
    // Writing to the buffer does not mark it by itself. The rectangle is x, y, width, height: the
    // one pixel at the origin.
    canvas.fillEng.MarkDirty({0, 0, 1, 1});
    ASSERT_TRUE(Fill(4, 0));
    EXPECT_EQ(TexAt(0, 0), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(TexAt(4, 0).a, 0);
    EXPECT_TRUE(canvas.fillEng.DirtyRect().IsEmpty());
    // A texture that does not mirror the mask gets the area clipped to itself.
    const auto small = engine::Texture2D::Filled(4, 2, Color32::White());
    // The small texture is 4 x 2, so of region 2 it has just pixel (3, 1). The index differs as
    // well, 3 + 1 * 6 = 9 in the mask and 3 + 1 * 4 = 7 here, so the copy must go by position and
    // not by index.
    ASSERT_TRUE(ColorHelper::FillLayerByUid(canvas.fillEng, small.get(), 2));
    EXPECT_EQ(small->GetPixel32(3, 1).a, 0);
    EXPECT_EQ(small->GetPixel32(1, 1).a, 255);
}

TEST_F(CardMaskFillTest, HighlightTilesTheSelectedColourAndRestoresThePrevious) {
    LoadWith({3});
    std::vector<std::uint8_t> tile;
    // Four RGB pixels, told apart by red: 0, 10, 20, 30. Pixel (x, y) takes tile pixel x % 2 + 2 *
    // (y % 2), so (1, 1) reads 30 and (5, 0) reads 10.
    for (int i = 0; i < 4; ++i) tile.insert(tile.end(), {static_cast<std::uint8_t>(10 * i), 7, 9});
    canvas.SetTile(tile, 2, 2);
    canvas.SetSelectedColorIndex(1);  // regions 1 and 3; 3 is filled
    EXPECT_EQ(canvas.lastHighlightList, (std::vector<int>{1}));
    EXPECT_EQ(TexAt(0, 0), (Color32{0, 7, 9, 255}));
    EXPECT_EQ(TexAt(1, 1), (Color32{30, 7, 9, 255}));
    EXPECT_EQ(TexAt(0, 2).a, 0);  // the filled region stays clear
    // Choosing another colour turns the regions of the last list back to white before the new ones
    // are tiled.
    canvas.SetSelectedColorIndex(2);
    EXPECT_EQ(TexAt(0, 0), Color32::White());
    EXPECT_EQ(TexAt(5, 0), (Color32{10, 7, 9, 255}));
    // After a fill the region has no set; the next pass leaves its clear pixels alone.
    ASSERT_TRUE(Fill(3, 0));
    // The test records the step itself after the fill. Selecting colour 2 once more must still run
    // the pass, which then lists region 2 and leaves out 4.
    canvas.opProgress.AddStep(4, 3, 0);
    canvas.SetSelectedColorIndex(2);
    EXPECT_EQ(TexAt(3, 0).a, 0);
    EXPECT_EQ(canvas.lastHighlightList, (std::vector<int>{2}));
}

TEST(CardMaskFillTileTest, TileOriginRepeatsOverThePicture) {
    // With a 64 x 32 pattern, pixel (70, 40) takes pattern pixel (6, 8).
    const int width = 80, height = 48;
    std::vector<std::vector<int>> rows(height, std::vector<int>(width, 1));
    // The pattern is black but for one marked pixel, so a wrong offset in either direction would
    // read 0, 0, 0.
    std::vector<std::uint8_t> tile(64 * 32 * 3, 0);
    // Three bytes a pixel: 3 * (6 + 8 * 64) = 1554.
    std::uint8_t* marked = tile.data() + 3 * (6 + 8 * 64);
    marked[0] = 11, marked[1] = 22, marked[2] = 33;
    ArtRawData data;
    data.regions = {{0, 0, 1, 1, 1}};
    data.palatte = {{0, 0, 0, 1, {1}}};
    CardMaskFill canvas;
    ASSERT_TRUE(canvas.Load(data, width, height, paint_testing::RegionBytes(rows, {0, 1}), FillProgress{}));
    canvas.SetTile(tile, 64, 32);
    canvas.SetSelectedColorIndex(1);
    EXPECT_EQ(canvas.whiteTex->GetPixel32(70, 40), (Color32{11, 22, 33, 255}));
}

TEST_F(CardMaskFillTest, PerColourProgressCountsFilledRegions) {
    ArtRawData data = Description();
    data.palatte.push_back({0, 0, 0, 3, {}});
    // Colour 4 lists four regions whose own colour is 1 or 2. Progress goes by the palette entry's
    // list, so it is 1 of 4, or 0.25.
    data.palatte.push_back({0, 0, 0, 4, {1, 2, 3, 4}});
    FillProgress progress;
    progress.AddStep(2, 0, 0);
    ASSERT_TRUE(canvas.Load(data, 6, 3, paint_testing::RegionBytes(kRows, kPaletteOfUid), progress));
    EXPECT_FLOAT_EQ(canvas.FillProgressOfPalatteIndex(4), 0.25f);
    EXPECT_FLOAT_EQ(canvas.FillProgressOfPalatteIndex(2), 0.5f);
    // A colour without regions counts as done, where a plain division would be 0 / 0.
    EXPECT_FLOAT_EQ(canvas.FillProgressOfPalatteIndex(3), 1.0f);
    engine::ScopedLogCapture log;
    EXPECT_FLOAT_EQ(canvas.FillProgressOfPalatteIndex(99), 0.0f);
    EXPECT_TRUE(log.Contains("r == null or filledRegions is null."));

    // Stands in for the palette strip and keeps what it was given, so both the number of calls and
    // the values can be checked.
    struct Strip : PaletteProgressTarget {
        int calls = 0;
        std::map<int, float> received;
        void SetPaletteProgress(const std::map<int, float>& progressMap) override {
            ++calls;
            received = progressMap;
        }
    } strip;
    canvas.InitFillProgress(&strip);
    canvas.InitFillProgress(&strip);  // recorded: runs once
    EXPECT_EQ(strip.calls, 1);
    // The lookup of 99 above must leave no entry behind: the map has just the four colours of the
    // palette.
    EXPECT_EQ(strip.received, (std::map<int, float>{{1, 0.0f}, {2, 0.5f}, {3, 1.0f}, {4, 0.25f}}));
}

TEST_F(CardMaskFillTest, UpdateWhiteTexAndResetWithProgressAgree) {
    LoadWith({4});
    canvas.UpdateWhiteTex();
    const auto rebuilt = engine::Texture2D::Create(6, 3);
    QuilletSpace::TextureExtension::ResetWithProgress(rebuilt.get(), canvas.fillEng.View());
    EXPECT_EQ(rebuilt->GetImage().pixels, canvas.whiteTex->GetImage().pixels);
    // Line pixels are opaque black after this update, where a plain load leaves them clear.
    EXPECT_EQ(TexAt(2, 0), Color32::Black());
    EXPECT_EQ(TexAt(3, 0).a, 0);
}

// Copies a four-byte-per-pixel image into colours. The memcpy avoids reading the byte buffer
// through a pointer of another type.
std::vector<Color32> Colours(const engine::Image& image) {
    std::vector<Color32> colours(image.pixels.size() / 4);
    std::memcpy(colours.data(), image.pixels.data(), colours.size() * 4);
    return colours;
}

TEST(CardFillEngineTest, MaskBuffersFollowTheFilledMap) {
    CardFillEngine engine;
    engine.Init(6, 3);
    ASSERT_TRUE(engine.DecodeRegionMap(paint_testing::RegionBytes(kRows, kPaletteOfUid)));
    FillProgress progress;
    progress.AddStep(1, 0, 0);
    progress.ToHash();
    engine.DecodeFilledMap({}, progress);
    const std::vector<std::uint8_t> tile = {1, 2, 3, 4, 5, 6};  // 2 x 1
    // Expected colours for a filled, an open and a line pixel. Filled pixels lose their alpha but
    // keep their colour channels, and the two decal buffers clear the lines. The plain white
    // buffer ignores the progress.
    const struct {
        const char* name;
        std::vector<Color32> buffer;
        Color32 filled, open, line;
    } cases[] = {
        {"white", Colours(engine.CalcWhiteTexBuffer()), Color32::White(), Color32::White(), Color32::White()},
        {"progress",
         Colours(engine.CalcProgressWhiteTexBuffer()),
         {255, 255, 255, 0},
         Color32::White(),
         Color32::White()},
        {"decal",
         Colours(engine.CalcProgressWhiteTexBufferWhiteDecal()),
         {255, 255, 255, 0},
         Color32::White(),
         Color32::Clear()},
        {"tile", engine.CalcProgressTileTexBuffer(tile, 2, 1), {1, 2, 3, 0}, {1, 2, 3, 255}, {1, 2, 3, 255}},
        {"tile decal",
         engine.CalcProgressTileTexBufferWithDecal(tile, 2, 1),
         {1, 2, 3, 0},
         {1, 2, 3, 255},
         Color32::Clear()},
    };
    // Pixel 0 is region 1 (filled), 18 - 6 = 12 is region 3 (open), 2 is a line; all at even x.
    for (const auto& c : cases) {
        // Stops here if the size is wrong, as the lines below index into the buffer.
        ASSERT_EQ(c.buffer.size(), 18u) << c.name;
        EXPECT_EQ(c.buffer[0], c.filled) << c.name;
        EXPECT_EQ(c.buffer[12], c.open) << c.name;
        EXPECT_EQ(c.buffer[2], c.line) << c.name;
    }
    // Pixel 13 is x 1 on row 2, in open region 3. Its odd x takes the tile's second pixel.
    EXPECT_EQ(engine.CalcProgressTileTexBuffer(tile, 2, 1)[13], (Color32{4, 5, 6, 255}));
}

TEST(CardFillEngineTest, RowRunsSplitAtGapsAndRowEnds) {
    struct Run {
        int start, length, x, y;
        bool operator==(const Run&) const = default;
    };
    // Pixel lists are in ascending order. With width 8, pixels 10 and 11 are x 2 on row 1; 6 to 9
    // are consecutive but cross a row end, so they give two runs of two. An empty list gives no
    // call.
    const struct {
        std::vector<std::int32_t> pixels;
        int width;
        std::vector<Run> runs;
    } cases[] = {
        {{0, 1, 2, 5, 6, 10, 11, 20}, 8, {{0, 3, 0, 0}, {5, 2, 5, 0}, {10, 2, 2, 1}, {20, 1, 4, 2}}},
        {{6, 7, 8, 9}, 8, {{6, 2, 6, 0}, {8, 2, 0, 1}}},
        {{1, 2, 3, 9, 10, 11, 17, 18, 19, 20}, 8, {{1, 3, 1, 0}, {9, 3, 1, 1}, {17, 4, 1, 2}}},
        {{3}, 4, {{3, 1, 3, 0}}},
        {{}, 4, {}},
    };
    for (const auto& c : cases) {
        std::vector<Run> runs;
        ForEachRowRun(c.pixels, c.width, [&](std::int32_t start, int length, int x, int y) {
            runs.push_back({start, length, x, y});
        });
        EXPECT_EQ(runs, c.runs) << c.pixels.size() << " pixels";
    }
}

TEST(CardMaskFillWideTest, RunsPastSixteenBitsKeepTheirRow) {
    // Two rows of 65540; region 1 spans x 65530..65539 on row 1, across the 16-bit wrap.
    constexpr int kWidth = 65540;
    std::vector<std::vector<int>> rows(2, std::vector<int>(kWidth, 0));
    // Ten pixels, up to the end of the row. An x kept in 16 bits would wrap at 65536, in the
    // middle of them.
    for (int x = 65530; x < kWidth; ++x) rows[1][static_cast<size_t>(x)] = 1;
    ArtRawData data;
    data.regions = {{0, 0, 1, 1, 1}};
    data.palatte = {{0, 0, 0, 1, {1}}};
    CardMaskFill canvas;
    ASSERT_TRUE(canvas.Load(data, kWidth, 2, paint_testing::RegionBytes(rows, {0, 1}), FillProgress{}));
    Point minPoint(4096, 4096), maxPoint(0, 0);
    int count = 0;
    ASSERT_TRUE(canvas.DoFillAlgorithm(65535, 1, minPoint, maxPoint, count));
    ASSERT_EQ(count, 10);
    ASSERT_EQ(canvas.fillEng.fillRuns.size(), 1u);
    // 65540 + 65530 = 131070, an index that needs more than 16 bits too.
    EXPECT_EQ(canvas.fillEng.fillRuns[0].start, kWidth + 65530);
    EXPECT_EQ(canvas.fillEng.fillRuns[0].length, 10);
    EXPECT_EQ(canvas.whiteTex->GetPixel32(65539, 1).a, 0);
    EXPECT_EQ(canvas.whiteTex->GetPixel32(65529, 1).a, 0);  // no region: clear in full mode
    EXPECT_EQ(canvas.fillEng.whiteMapBuffer[static_cast<size_t>(kWidth + 65533)].a, 0);
}

TEST(CardMaskFillWideTest, RunsOfEveryLengthAroundTheEightPixelStepClearExactlyThemselves) {
    // Row y holds region 1 in a run of y + 1 pixels from x = 3: lengths 1..20 cross the fill's
    // eight-pixel steps and their tails. Regions 2 and 3 fill the rest of the rows; the tile colours
    // the mask so a fill that touched the colour channels would show.
    constexpr int kWidth = 32, kHeight = 20;
    std::vector<std::vector<int>> rows(kHeight, std::vector<int>(kWidth, 2));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < 3; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 3;
        // The last row, y 19, reaches x 22, which leaves region 2 to the right of the run on all
        // rows.
        for (int x = 3; x < 3 + y + 1; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 1;
    }
    ArtRawData data;
    data.regions = {{0, 0, 1, 1, 1}, {0, 0, 1, 1, 2}, {0, 0, 1, 1, 3}};
    data.palatte = {{0, 0, 0, 1, {1, 2, 3}}};
    CardMaskFill canvas;
    ASSERT_TRUE(
        canvas.Load(data, kWidth, kHeight, paint_testing::RegionBytes(rows, {0, 1, 1, 1}), FillProgress{}));
    std::vector<std::uint8_t> tile(4 * 4 * 3);
    // The multiplication wraps at 256, which gives neighbouring bytes different values.
    for (size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>(17 * i);
    canvas.SetTile(tile, 4, 4);
    // The three regions share colour 1, so this tiles the whole mask, the neighbours of the runs
    // included.
    canvas.SetSelectedColorIndex(1);
    // A copy, since the fill writes into the buffer itself.
    const std::vector<Color32> before(canvas.fillEng.whiteMapBuffer.begin(),
                                      canvas.fillEng.whiteMapBuffer.end());
    Point minPoint(4096, 4096), maxPoint(0, 0);
    int count = 0;
    ASSERT_TRUE(canvas.DoFillAlgorithm(3, 0, minPoint, maxPoint, count));
    // 1 + 2 + ... + 20 = 210 pixels, in one run a row.
    ASSERT_EQ(count, kHeight * (kHeight + 1) / 2);
    ASSERT_EQ(canvas.fillEng.fillRuns.size(), static_cast<size_t>(kHeight));
    for (int y = 0; y < kHeight; ++y) {
        const PixelRun run = canvas.fillEng.fillRuns[static_cast<size_t>(y)];
        EXPECT_EQ(run.start, 3 + y * kWidth);
        EXPECT_EQ(run.length, y + 1);
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(x + y * kWidth);
            const bool filled = x >= 3 && x < 3 + y + 1;
            // Alpha is the one channel a fill may change, and just within the run. Checking the
            // full row catches an eight-pixel step that writes past the run's end.
            Color32 expected = before[i];
            if (filled) expected.a = 0;
            EXPECT_EQ(canvas.fillEng.whiteMapBuffer[i], expected) << x << "," << y;
        }
    }
    EXPECT_EQ(minPoint, Point(3, 0));
    // The widest row sets the right edge: 3 + 20 - 1 = 22, on row 19.
    EXPECT_EQ(maxPoint, Point(3 + kHeight - 1, kHeight - 1));
}
