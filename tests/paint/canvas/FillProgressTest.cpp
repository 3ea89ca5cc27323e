/*
 * Checks how the list of filled regions is kept in memory and on disk. Steps are added in fill
 * order, saved as JSON and read back; a missing file means a fresh start, while an unreadable one
 * is moved aside and reported through a flag and a warning. The lookup set behind UnfilledUids is
 * separate from the list and must be refreshed with ToHash.
 */
#include "paint/canvas/FillProgress.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"
#include "paint/canvas/ArtRawData.h"
#include "tests/paint/canvas/PaintFixtures.h"

#include <gtest/gtest.h>

using paint_testing::TempFolder;

TEST(FillProgressTest, RoundTripKeepsFillOrder) {
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "pic1.op";
    // A picture opened for the first time has no file and starts empty.
    EXPECT_TRUE(LoadOpProgress(path).filledRegions.empty());

    FillProgress progress;
    for (const int uid : {12, 5, 7}) {
        progress.AddStep(uid, 0, 0);
        // Saving after every step makes the later saves overwrite an existing file, not just
        // create one.
        ASSERT_TRUE(SaveOpProgress(path, progress));
    }
    // Only the uids are stored, in fill order; the coordinates given to AddStep do not appear.
    EXPECT_EQ(*engine::io::ReadText(path), R"({"filledRegions":[12,5,7]})");
    const FillProgress loaded = LoadOpProgress(path);
    EXPECT_EQ(loaded.filledRegions, (std::vector<int>{12, 5, 7}));
    EXPECT_TRUE(loaded.HasFilledRegion(5));
    EXPECT_FALSE(loaded.HasFilledRegion(6));
    // Every save replaced the file whole; nothing is left beside it.
    EXPECT_EQ(*engine::io::ListFiles(folder.Path()), (std::vector<std::string>{"pic1.op"}));
}

TEST(FillProgressTest, RepeatedUidsCountOnce) {
    // The first occurrence keeps its place and later ones are dropped.
    engine::Result<FillProgress> read = FillProgress::FromJson(R"({"filledRegions":[3,3,4,3]})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->filledRegions, (std::vector<int>{3, 4}));
    ArtRawData threeRegions;
    threeRegions.regions = {ArtRegion{.uid = 3}, ArtRegion{.uid = 4}, ArtRegion{.uid = 5}};
    // Two of three regions are filled. Counting the four raw entries would wrongly pass for
    // complete.
    EXPECT_FALSE(read->HasCompleted(&threeRegions));
    EXPECT_FALSE(read->HasCompleted(nullptr));
}

TEST(FillProgressTest, DamagedFileStartsEmptyAndIsReplacedAtNextSave) {
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "pic.op";
    // In turn: cut-off JSON, an empty file, a string instead of a list, a uid that is not whole,
    // and a list at the top level.
    const char* damaged[] = {R"({"filledRegions":[1,2)", "", R"({"filledRegions":"1"})",
                             R"({"filledRegions":[1.5]})", "[1,2]"};
    for (const char* text : damaged) {
        ASSERT_TRUE(engine::io::WriteText(path, text));
        engine::ScopedLogCapture log;
        bool wasDamaged = false;
        EXPECT_TRUE(LoadOpProgress(path, &wasDamaged).filledRegions.empty()) << text;
        EXPECT_TRUE(wasDamaged) << text;
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning, "damaged")) << text;
        // The damaged file is kept aside for a look, not overwritten by the next save.
        EXPECT_FALSE(engine::io::Exists(path)) << text;
    }
    std::size_t setAside = 0;
    const std::vector<std::string> names = *engine::io::ListFiles(folder.Path());
    for (const std::string& name : names) setAside += name.starts_with("pic.op.corrupt-") ? 1 : 0;
    // Asks for at least one copy rather than one per case, so it also holds if a later copy takes
    // the name of an earlier one.
    EXPECT_GE(setAside, 1u);
    FillProgress progress;
    progress.AddStep(9, 1, 1);
    ASSERT_TRUE(SaveOpProgress(path, progress));
    EXPECT_EQ(LoadOpProgress(path).filledRegions, (std::vector<int>{9}));
}

TEST(FillProgressTest, UnfilledUidsRemovesTheLookupSet) {
    FillProgress progress;
    progress.AddStep(2, 0, 0);
    std::set<int> uids = {1, 2, 3};
    // The set is a snapshot taken by ToHash, not kept up by AddStep.
    EXPECT_EQ(progress.UnfilledUids(uids), (std::set<int>{1, 2, 3}));
    progress.ToHash();
    // The filled uids are erased from the caller's own set and a reference to it comes back; a
    // caller that still needs the full set must copy it first.
    std::set<int>& same = progress.UnfilledUids(uids);
    EXPECT_EQ(&same, &uids);
    EXPECT_EQ(uids, (std::set<int>{1, 3}));
}
