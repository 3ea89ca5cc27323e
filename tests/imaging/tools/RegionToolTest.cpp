// The region tool on small drawn pictures: the grid search, centroids and diameters, palette
// numbering, and the ".color" record with its file store.

#include "core/FileHelper.h"
#include "core/PathConstant.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/io/Io.h"
#include "imaging/pixels/TextureExtension.h"
#include "imaging/tools/CardMetaInfo.h"
#include "imaging/tools/CardMetaManager.h"
#include "imaging/tools/RegionManager.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using QuilletSpace::CardMetaInfo;
using QuilletSpace::CardMetaManager;
using QuilletSpace::ColorRegion;
using QuilletSpace::Point;
using QuilletSpace::RegionManager;

namespace {

// The black border, one pixel thick, closes the white inside into one region of (width - 2) *
// (height - 2) pixels.
std::shared_ptr<Texture2D> Framed(int width, int height) {
    auto texture = Texture2D::Filled(width, height, Color32::White());
    for (int x = 0; x < width; ++x) {
        texture->SetPixel32(x, 0, Color32::Black());
        texture->SetPixel32(x, height - 1, Color32::Black());
    }
    for (int y = 0; y < height; ++y) {
        texture->SetPixel32(0, y, Color32::Black());
        texture->SetPixel32(width - 1, y, Color32::Black());
    }
    return texture;
}

// Both ends belong to the line, so a divider has to run from 0 to height - 1 to leave no gap.
void VerticalLine(Texture2D& texture, int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) texture.SetPixel32(x, y, Color32::Black());
}

}  // namespace

TEST(RegionManagerTest, TwentySquareGridFindsTheOneRegionFromTheFirstInteriorPoint) {
    RegionManager manager(Framed(20, 20), Color::Black());
    manager.GetRegionsByStep(10);
    ASSERT_TRUE(manager.Regions());
    ASSERT_EQ(manager.Regions()->size(), 1u);
    const ColorRegion& region = manager.Regions()->front();
    EXPECT_EQ(region.uid, 0);
    // Step 10 visits 0 and 10 on either axis. Points with a 0 lie on the frame, so (10, 10) is the
    // first to hit the inside.
    EXPECT_EQ(region.seedPos, Point(10, 10));
    EXPECT_EQ(region.colorsIndex->size(), 18u * 18u);
    EXPECT_FALSE(RegionManager::ExistInRegion(&*manager.Regions(), 0)) << "the frame";
    // Pixels are named by x + y * width, so (1, 1) is 21 here. A null list and a negative index
    // are answered with false.
    EXPECT_TRUE(RegionManager::ExistInRegion(&*manager.Regions(), 1 + 1 * 20));
    EXPECT_FALSE(RegionManager::ExistInRegion(nullptr, 21));
    EXPECT_FALSE(RegionManager::ExistInRegion(&*manager.Regions(), -1));
}

TEST(RegionManagerTest, LineArtOnAClearBackgroundIsCutOnceLaidOnWhite) {
    // As the packages store it: black lines, the rest clear black.
    auto texture = Framed(20, 20);
    // These pixels have the colour channels of the black lines and differ from them in alpha
    // alone.
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 19; ++x) texture->SetPixel32(x, y, Color32{0, 0, 0, 0});
    texture->SetPixel32(5, 5, Color32{0, 0, 0, 128});
    RegionManager clear(texture, Color::Black());
    clear.GetRegionsByStep(10);
    // Either form of no result is accepted, a list that was never made or an empty one.
    EXPECT_TRUE(!clear.Regions() || clear.Regions()->empty());

    // The texture is changed in place, so a new manager is built on it afterwards for a search
    // from the start.
    QuilletSpace::TextureExtension::LayOnWhite(*texture);
    EXPECT_EQ(texture->GetPixel32(1, 1), Color32::White());
    EXPECT_EQ(texture->GetPixel32(0, 0), Color32::Black());
    // Black at alpha 128 over white leaves 255 - 128 = 127 in the colour channels, and the pixel
    // becomes opaque.
    EXPECT_EQ(texture->GetPixel32(5, 5), (Color32{127, 127, 127, 255}));
    RegionManager laid(texture, Color::Black());
    laid.GetRegionsByStep(10);
    ASSERT_TRUE(laid.Regions());
    EXPECT_EQ(laid.Regions()->size(), 1u);
}

TEST(RegionManagerTest, UidsInColumnMajorGridOrderThenCentroidsAndDiameters) {
    // Left half and right half; the right half's seed point (12, 2) comes after (2, 2)...
    // but its top part is reached first in column-major order only if x is smaller: it is not.
    auto texture = Framed(24, 12);
    // The divider leaves x 1..7 on the left and 9..22 on the right, both with y 1..10.
    VerticalLine(*texture, 8, 0, 11);
    RegionManager manager(texture, Color::Black());
    // The grid visits x 0, 3, 6, 9 and so on, going up each column. Column 3 enters the left room
    // at (3, 3) and column 9 the right one at (9, 3), which sets the order of the uids.
    manager.GetRegionsByStep(3);
    ASSERT_EQ(manager.Regions()->size(), 2u);
    EXPECT_EQ((*manager.Regions())[0].seedPos, Point(3, 3));
    EXPECT_EQ((*manager.Regions())[1].seedPos, Point(9, 3));
    EXPECT_EQ((*manager.Regions())[1].uid, 1);
    manager.FindCentroidsOfRegions();
    // The mean is cut to whole pixels: x is 4 and y is 5.5, which becomes 5. This replaces the
    // grid point in seedPos.
    EXPECT_EQ((*manager.Regions())[0].seedPos, Point(4, 5));  // x 1..7, y 1..10
    // Runs after the centroids because the diameter is measured from seedPos; from the grid point
    // (3, 3) the nearest wall would be closer.
    manager.CalcRegionsDiameter();
    EXPECT_EQ((*manager.Regions())[0].diameter, 2 * (4 - 1));  // frame and divider four columns away
    ASSERT_NE(manager.GetRegionsByPoint(15, 6), nullptr);
    EXPECT_EQ(manager.GetRegionsByPoint(15, 6)->uid, 1);
    // Column 8 is the divider, and a point on a line belongs to no region.
    EXPECT_EQ(manager.GetRegionsByPoint(8, 6), nullptr);
}

TEST(RegionManagerTest, CentroidOffTheRegionIsKeptAndMarkedRed) {
    // A C shape: the ring's centre is the walled-off middle.
    auto texture = Framed(21, 21);
    // Two lines joined to the right frame, closed on the left by the vertical below, wall off an
    // inner room at x 7..19, y 7..13. The outer region runs around it on three sides.
    for (int x = 6; x <= 20; ++x) {
        texture->SetPixel32(x, 6, Color32::Black());
        texture->SetPixel32(x, 14, Color32::Black());
    }
    VerticalLine(*texture, 6, 6, 14);
    RegionManager manager(texture, Color::Black());
    manager.GetRegionsByStep(2);
    ASSERT_GE(manager.Regions()->size(), 2u);
    // The first grid point inside the frame, (2, 2), lies in the outer region, so that one is at
    // the front. The reference stays good because the later steps update the regions in place.
    ColorRegion& c = manager.Regions()->front();
    manager.FindCentroidsOfRegions();
    // The whole inside has 361 pixels and the walled part takes 126, leaving 235 with a mean x of
    // 2035 / 235, about 8.66, and a mean y of 10. The centroid (8, 10) thus falls in the inner
    // room.
    EXPECT_FALSE(c.Holds(c.seedPos.x + c.seedPos.y * 21)) << "the centroid lies off the C";
    manager.DrawRegionCentroidCircle(1);
    // The circles are drawn into the searched texture itself, and red marks a centre its region
    // does not hold.
    EXPECT_EQ(texture->GetPixel32(c.seedPos.x, c.seedPos.y), (Color32{255, 0, 0, 255}));
}

TEST(RegionManagerTest, UnavailableRegionKeepsItsSeedAndNoDiameter) {
    auto texture = Framed(12, 12);
    // Alpha 100 is what makes this region unavailable: the search still finds it, but the two
    // steps after it pass it over.
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 11; ++x) texture->SetPixel32(x, y, {255, 255, 255, 100});
    RegionManager manager(texture, Color::Black());
    manager.GetRegionsByStep(5);
    ASSERT_EQ(manager.Regions()->size(), 1u);
    manager.FindCentroidsOfRegions();
    manager.CalcRegionsDiameter();
    // The seed is still the grid point of step 5, and the diameter keeps its value of 0.
    EXPECT_EQ(manager.Regions()->front().seedPos, Point(5, 5));
    EXPECT_EQ(manager.Regions()->front().diameter, 0);
}

TEST(RegionManagerTest, PaletteNumberingLastMatchWinsAndEqualityNumbering) {
    auto texture = Framed(12, 12);
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 11; ++x) texture->SetPixel32(x, y, {240, 200, 200, 255});
    RegionManager manager(texture, Color::Black());
    manager.GetRegionsByStep(5);
    const Color red = Color32{240, 200, 200, 255}.ToColor();
    // The first two entries are the same colour, and the blue one is far from the region's colour.
    const std::vector<Color> palette = {red, red, {0, 0, 1, 1}};
    std::optional<std::map<int, QuilletSpace::RawColor>> numbered =
        manager.CalcuColorPalatteByRegions(palette, 0.1f);
    ASSERT_TRUE(numbered);
    // Palette numbers start at 1. Entries 1 and 2 both match within 0.1, and the later one stays
    // in the region.
    EXPECT_EQ(manager.Regions()->front().colorPaletteIndex, 2);
    // The map keeps the numbers of both matching entries, including the one the region did not end
    // up with; blue matched nothing and is left out.
    EXPECT_EQ(numbered->size(), 2u);
    EXPECT_TRUE(numbered->contains(1) && numbered->contains(2));

    // Here the palette comes from the regions themselves, so one region gives one colour with
    // number 1.
    std::map<int, Color> own = manager.GetColorPalatteByRegions(*manager.Regions());
    ASSERT_EQ(own.size(), 1u);
    // Set to 0 first, so that the 1 checked below can come only from AssignNumberByPalatte.
    manager.Regions()->front().colorPaletteIndex = 0;
    manager.AssignNumberByPalatte(own);
    EXPECT_EQ(manager.Regions()->front().colorPaletteIndex, 1);

    // No search has run on this manager, so there are no regions to number and the result is
    // empty.
    RegionManager empty(texture, Color::Black());
    EXPECT_FALSE(empty.CalcuColorPalatteByRegions(palette, 0.1f));
}

TEST(CardMetaInfoTest, QueriesAndRoundTrip) {
    RegionManager manager(Framed(20, 20), Color::Black());
    manager.GetRegionsByStep(10);
    CardMetaInfo record("cat");
    record.width = 20;
    record.height = 20;
    record.regions = manager.Regions();
    record.regions->front().colorPaletteIndex = 3;
    record.regions->front().filledColorR = 0.25f;
    record.colorPalette = std::map<std::int32_t, QuilletSpace::RawColor>{{3, {0.25f, 0.5f, 1.0f}}};
    EXPECT_EQ(record.GetUidByPos(0, 0), -1) << "outline pixel";
    // Uid 0 is a real region, which is why a miss is reported as -1 and not as 0.
    EXPECT_EQ(record.GetUidByPos(5, 5), 0);
    EXPECT_EQ(record.GetPalatteIndexByUid(0), 3);
    EXPECT_EQ(record.GetPalatteIndexByUid(7), -1);

    engine::Result<CardMetaInfo> back = CardMetaInfo::Deserialize(record.Serialize());
    ASSERT_TRUE(back) << back.GetError().Message();
    EXPECT_EQ(back->name, "cat");
    EXPECT_EQ(back->regions->front().colorsIndex, record.regions->front().colorsIndex);
    EXPECT_EQ(back->regions->front().filledColorR, 0.25f);
    EXPECT_EQ(back->colorPalette, record.colorPalette);
    // Writing the read record again must give the same bytes, which also covers stored fields that
    // are not compared one by one above.
    EXPECT_EQ(back->Serialize(), record.Serialize());

    record.ClearAllColorIndex();
    back = CardMetaInfo::Deserialize(record.Serialize());
    ASSERT_TRUE(back);
    // The dropped pixel lists come back as absent, not as empty lists. Without them no position
    // can be traced to a region, not even (5, 5), which gave uid 0 before.
    EXPECT_FALSE(back->regions->front().colorsIndex);
    EXPECT_EQ(back->GetUidByPos(5, 5), -1);
}

TEST(CardMetaInfoTest, DamagedRecordsAreRefused) {
    CardMetaInfo record("dog");
    // A 4 x 4 picture has pixels 0 to 15. The 15 stored below is the last valid one, so the 16
    // written by a case is the first outside.
    record.width = 4;
    record.height = 4;
    record.regions.emplace(1);
    *record.regions->front().colorsIndex = {0, 5, 15};
    const std::vector<std::uint8_t> good = record.Serialize();
    // The unchanged bytes must load, or the refusals below would prove nothing about the damage.
    ASSERT_TRUE(CardMetaInfo::Deserialize(good));

    // Changes one byte in a copy, so the cases do not add up. The offsets hold for the
    // three-letter name: its length takes 8..11 and its letters 12..14. The width follows in
    // 15..18 with the low byte first, so 0xFF at 18 sets the sign.
    const auto with = [&](size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // name length at 8, width at 15, region count at 24, pixel count at 46, first index at 50.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"magic", with(0, 'X')},
        {"version", with(4, 2)},
        {"name longer than the file", with(8, 200)},
        {"negative width", with(18, 0xFF)},
        {"region count beyond the bytes", with(24, 9)},
        {"pixel count beyond the bytes", with(46, 50)},
        {"pixel outside the picture", with(50, 16)},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"trailing byte",
         [&] {
             std::vector<std::uint8_t> bytes = good;
             // Everything before the added zero is intact; the reader has to notice that bytes are
             // left over.
             bytes.push_back(0);
             return bytes;
         }()},
    };
    for (const auto& c : cases) EXPECT_FALSE(CardMetaInfo::Deserialize(c.bytes)) << c.what;
}

TEST(CardMetaManagerTest, SavedRecordsLoadAndALaterLoadReplacesTheEntry) {
    test_support::TempFolder temp;
    // The store is shared by the whole process, so it is reset before and after to keep entries
    // from passing between tests.
    CardMetaManager::ResetInstance();
    CardMetaManager& store = CardMetaManager::Instance();
    const std::string path = (temp.Path() / "pic.color").string();
    EXPECT_EQ(store.LoadMetaInfoForCard("pic", path), nullptr) << "no file yet";

    CardMetaInfo first("pic");
    // The width does nothing here but tell the two records of the same name apart.
    first.width = 1;
    ASSERT_TRUE(store.SaveMetaInfoToFile(first, path));
    EXPECT_EQ(store.GetCardMetaInfoFormDic("pic"), nullptr) << "saving leaves the table";
    ASSERT_NE(store.LoadMetaInfoForCard("pic", path), nullptr);
    CardMetaInfo second("pic");
    second.width = 2;
    ASSERT_TRUE(store.SaveMetaInfoToFile(second, path));
    // The name is already in the table, yet the file is read again: the entry count stays 1 and
    // the width becomes 2.
    ASSERT_NE(store.LoadMetaInfoForCard("pic", path), nullptr);
    EXPECT_EQ(store.cardDict.size(), 1u);
    EXPECT_EQ(store.GetCardMetaInfoFormDic("pic")->width, 2);

    ASSERT_TRUE(engine::io::WriteText(path, "not a record"));
    // A file that cannot be read as a record gives null and leaves no entry behind.
    EXPECT_EQ(store.LoadMetaInfoForCard("other", path), nullptr);
    EXPECT_FALSE(store.cardDict.contains("other"));
    CardMetaManager::ResetInstance();
}

TEST(CardMetaManagerTest, RequestOfTheShippedRecordAnswersLater) {
    test_support::TempFolder temp;
    engine::ResetProcessState();
    // Set before the record is saved and requested.
    engine::Settings::Instance().Set("folders.assets", temp.Path().string());
    CardMetaManager::ResetInstance();
    {
        // The world has its own scope so that the component store is gone before the instance is
        // reset at the end.
        engine::World world;
        CardMetaManager& store = world.CreateObject("store").AddComponent<CardMetaManager>();
        world.Tick();
        // After a frame the component in the world is what Instance() hands out, instead of a
        // separate one.
        EXPECT_EQ(&CardMetaManager::Instance(), &store);
        CardMetaInfo shipped("boat");
        shipped.width = 7;
        ASSERT_TRUE(store.SaveMetaInfoToFile(shipped, FileHelper::FinialMetaFilePathForCard("boat")));

        // The first request starts the read and returns null at once. The caller has to ask again
        // after some frames, when the record is in the table.
        EXPECT_EQ(store.GetFinialMetaInfoOfCardByRequest("boat"), nullptr) << "not read yet";
        for (int frame = 0; frame < 3; ++frame) world.Tick();
        CardMetaManager::Record record = store.GetFinialMetaInfoOfCardByRequest("boat");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->width, 7);
        EXPECT_EQ(store.GetFinialMetaInfoOfCardByRequest("missing"), nullptr);
        for (int frame = 0; frame < 3; ++frame) world.Tick();
        // A request for a file that does not exist must not leave an empty entry under its name,
        // even after the frames in which the read ends.
        EXPECT_FALSE(store.cardDict.contains("missing"));
    }
    CardMetaManager::ResetInstance();
    engine::ResetProcessState();
}
