/*
 * Checks how card ids and URLs become paths below the data folder, and how files at those paths
 * are written, read and deleted. An id that is unfit for a file name yields an empty path, which
 * the writers then refuse, so the path functions and the file functions have to agree on that
 * signal. The fixture provides the folders P() and Root() and a services object that collects
 * opened pages and sent reports. Those lists grow during a test, so later checks include the
 * earlier entries.
 */
#include "CoreFilesFixture.h"

#include "core/FileHelper.h"
#include "core/PathConstant.h"

#include "engine/core/Log.h"
#include "engine/image/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using coretest::CoreFilesTest;

const std::vector<std::uint8_t> kBytes = {1, 2, 3};

TEST(FileHelperNames, GetCardNameRemovesOneKnownSuffixOnce) {
    // At most one suffix is cut, and only from the end: "x_la_la" gives "x_la" and "abc_color_la"
    // gives "abc_color". "_colthu" is not among the suffixes removed, "la" without its underscore
    // stays, and "_la" alone leaves nothing.
    const struct {
        const char* whole;
        const char* id;
    } cases[] = {
        {"abc_color", "abc"}, {"abc_colthu", "abc_colthu"},  {"flora_la", "flora"}, {"abc_finial", "abc"},
        {"abc_bwa", "abc"},   {"x_la_la", "x_la"},           {"plain", "plain"},    {"_la", ""},
        {"la", "la"},         {"abc_color_la", "abc_color"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileHelper::GetCardName(c.whole), c.id) << c.whole;
}

TEST_F(CoreFilesTest, FirstUseCreatesTheFolderLayout) {
    // The test creates none of these folders itself; they must be in place once the path has been
    // obtained.
    const std::string p = P();
    for (const char* folder :
         {"Album", "paint", "svgs", "SVGConvert_v2.0", "download", "DataCache", "FileCache"})
        EXPECT_TRUE(engine::io::IsFolder(p + "/" + folder)) << folder;
    // The number is joined to the folder name without a separator, giving Album7 beside Album, not
    // a folder inside it.
    EXPECT_EQ(PathConstant::GetListAlbumPath("7"), p + "/Album7");
    EXPECT_EQ(PathConstant::GetDownlaodZipPath("p1"), p + "/download/p1.zip");
    EXPECT_EQ(PathConstant::GetNewSvgConfigPath("p1"), p + "/svgs/p1/p1_config.json");
    EXPECT_EQ(FileHelper::ColorThumbnailPathForCard("p1"), p + "/p1_colthu.png");
    EXPECT_EQ(FileHelper::OpDataPathForCard("p1"), p + "/p1.op");
    EXPECT_EQ(FileHelper::ColorCardToURI("p1"), "file://" + p + "/p1_colthu.png");
    EXPECT_EQ(FileHelper::RegionDataForCard("anything"), "result.json");
}

TEST_F(CoreFilesTest, ConfigProxyPrefersTheFlatFileOnlyWhenItExists) {
    // With neither file present the nested path is returned, so a result does not prove that the
    // file exists. The choice follows the disk on each call: once the flat file is written, the
    // same call answers differently.
    EXPECT_EQ(PathConstant::GetSvgConfigPathProxy("p1"), P() + "/svgs/p1/p1_config.json");
    ASSERT_TRUE(engine::io::WriteText(P() + "/svgs/p1.config", "{}"));
    EXPECT_EQ(PathConstant::GetSvgConfigPathProxy("p1"), P() + "/svgs/p1.config");
}

TEST_F(CoreFilesTest, FilePathOfUrlIsStableAndStaysInTheCache) {
    const std::string cache = P() + "/FileCache/";
    const std::string a = PathConstant::getFilePath("https://cdn.example/a/pic.png");
    const std::string b = PathConstant::getFilePath("https://cdn.example/b/pic.png");
    EXPECT_NE(a, b);  // same last segment, different URLs
    EXPECT_EQ(a, PathConstant::getFilePath("https://cdn.example/a/pic.png"));
    // The cache name is the hash of the URL, an underscore and the last segment. The hash keeps
    // the two pic.png files apart.
    EXPECT_EQ(a, cache + std::to_string(PathConstant::UrlHash("https://cdn.example/a/pic.png")) + "_pic.png");
    // A URL ending in a slash has no last segment, so the name ends right after the underscore.
    EXPECT_TRUE(PathConstant::getFilePath("https://cdn.example/dir/").ends_with("_"));
    EXPECT_EQ(PathConstant::getUriFileName("https://cdn.example/dir/"), "");
    EXPECT_EQ(PathConstant::getUriFileName("nothing"), "nothing");

    // Query strings and odd characters cannot reach another folder.
    for (const char* url : {"https://h/p.png?next=../../../etc/passwd", "https://h/..",
                            "https://h/a%2F..%2Fb", "https://h/x.png#/../../y", "weird\\..\\name"}) {
        const std::filesystem::path path = PathConstant::getFilePath(url);
        // A separator surviving in the file name would change the parent folder, so this
        // comparison catches it.
        EXPECT_EQ(path.parent_path().string() + "/", cache) << url;
        EXPECT_NE(path.filename(), "..");
    }
    // The query is cut off before the last segment is taken.
    EXPECT_TRUE(PathConstant::getFilePath("https://h/p.png?v=2").ends_with("_p.png"));
    // Signed decimal: the hash is a 32-bit value, negative ones keep their sign.
    EXPECT_EQ(PathConstant::UrlHash(""), static_cast<std::int32_t>(2166136261u));
}

TEST_F(CoreFilesTest, HostileIdsAreRefusedForWritesAndDeletes) {
    // Every character in this id is allowed; its length alone has to get it refused.
    const std::string longId(300, 'a');
    // A file the hostile ids would reach if they were joined as they are.
    const std::string outside = (Root() / "x_colthu.png").string();
    ASSERT_TRUE(engine::io::WriteText(outside, "keep"));
    // The explicit length 3 keeps the zero byte inside the last id. Built from a plain literal it
    // would end after the a and be a valid id.
    for (const std::string& id : {std::string("../x"), std::string("a/b"), std::string(""), longId,
                                  std::string(".."), std::string("a\0b", 3)}) {
        // A new capture for each id ensures that the refusal found below was logged for this id
        // and not for an earlier one.
        engine::ScopedLogCapture log;
        EXPECT_EQ(FileHelper::ColorThumbnailPathForCard(id), "") << id;
        EXPECT_EQ(PathConstant::GetPaintingPath(id), "");
        EXPECT_EQ(PathConstant::GetSvgConfigPath(id), "");
        // The refused id has already become an empty path here, and the writer must reject that
        // too.
        EXPECT_FALSE(FileHelper::SaveBytesDataToLocal(FileHelper::OpDataPathForCard(id), kBytes));
        EXPECT_FALSE(FileHelper::SaveTexture(engine::Image::Create(1, 1, engine::PixelFormat::RGB24), id));
        FileHelper::RemoveColorThumbnails(id);
        FileHelper::RemoveOpFile(id);
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "refused")) << id;
    }
    EXPECT_EQ(Text(outside), "keep");
    EXPECT_FALSE(engine::io::Exists(Root() / "x.op"));
    // A refused id is not a space problem.
    EXPECT_TRUE(services.pages.empty());

    // Full paths outside the data folders are refused as well.
    EXPECT_FALSE(FileHelper::SaveTextDataToLocal(outside, "changed"));
    FileHelper::DeleteSharedTexture(outside);
    FileHelper::DeleteSharedTexture(P() + "/share/../p1.op");
    EXPECT_EQ(Text(outside), "keep");
}

TEST_F(CoreFilesTest, WritesReplaceWholeAndDeletesRemove) {
    const std::string op = FileHelper::OpDataPathForCard("p1");
    EXPECT_TRUE(FileHelper::SaveTextDataToLocal(op, "first"));
    // A second write replaces the content; appending would give "firstsecond".
    EXPECT_TRUE(FileHelper::SaveTextDataToLocal(op, "second"));
    EXPECT_EQ(Text(op), "second");
    FileHelper::RemoveOpFile("p1");
    EXPECT_FALSE(engine::io::Exists(op));

    engine::Image image = engine::Image::Create(3, 2, engine::PixelFormat::RGBA32);
    // Marking the last pixel of the 3 by 2 image shows after reading that position and colour both
    // survived.
    image.PixelAt(2, 1)[0] = 200;
    ASSERT_TRUE(FileHelper::SaveTexture(image, "p1_colthu.png"));
    EXPECT_TRUE(FileHelper::HasColorThumbnail("p1"));
    // Saving takes the name with its extension, reading takes it without.
    auto read = FileHelper::ReadTexture("p1_colthu");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->PixelAt(2, 1)[0], 200);
    EXPECT_EQ(FileHelper::ShowAllTextureInPersistencePath(), std::vector<std::string>{"p1_colthu.png"});
    FileHelper::RemoveColorThumbnails("p1");
    EXPECT_FALSE(FileHelper::HasColorThumbnail("p1"));
    EXPECT_EQ(FileHelper::ReadTexture("p1_colthu"), nullptr);

    // The capture starts after the first removal, so the message comes from removing a thumbnail
    // that is already gone. That is logged and does no harm.
    engine::ScopedLogCapture log;
    FileHelper::RemoveColorThumbnails("p1");
    EXPECT_TRUE(log.Contains("p1 thumbnial does not exist."));
}

TEST_F(CoreFilesTest, FailedWriteOpensTheNoSpacePageAndKeepsTheOldFile) {
    const std::string op = FileHelper::OpDataPathForCard("p1");
    ASSERT_TRUE(FileHelper::SaveTextDataToLocal(op, "old"));
    // The target's folder is missing: the write fails like a full disk does.
    const std::string missing = P() + "/share/p1.jpg";
    EXPECT_FALSE(FileHelper::SaveBytesDataToLocal(missing, kBytes));
    EXPECT_EQ(services.pages, std::vector<int>{132});
    // The byte writer opens the page and also sends one report of the Paint kind.
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_EQ(services.reports[0].second, CustomLogType::Paint);

    // A folder where the file should be: the replace fails, and nothing of the old one is lost.
    ASSERT_TRUE(engine::io::CreateFolders(P() + "/p2.op"));
    // A folder occupies the target path, so the finished text cannot take its place.
    EXPECT_FALSE(FileHelper::SaveTextDataToLocal(FileHelper::OpDataPathForCard("p2"), "new"));
    // The list still holds the entry from the first failure, hence two entries.
    EXPECT_EQ(services.pages, (std::vector<int>{132, 132}));
    EXPECT_EQ(services.reports.size(), 1u);  // the text writer does not report
    EXPECT_EQ(Text(op), "old");
}

TEST_F(CoreFilesTest, DiskCheckOpensThePageAtTheLimitItself) {
    auto& settings = engine::Settings::Instance();
    // The free space is read from this setting, which lets the test stand exactly at the border:
    // 52428800 is 50 * 1024 * 1024. One byte more passes.
    settings.Set("device.diskFreeBytes", 52428801);
    EXPECT_FALSE(FileHelper::CheckDiskFreeSpace());
    EXPECT_TRUE(services.pages.empty());
    settings.Set("device.diskFreeBytes", 52428800);
    // True means that space is short, not that there is enough. The limit itself already counts as
    // short.
    EXPECT_TRUE(FileHelper::CheckDiskFreeSpace());
    EXPECT_EQ(services.pages, std::vector<int>{132});
}

}  // namespace
