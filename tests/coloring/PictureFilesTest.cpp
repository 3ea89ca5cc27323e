// A vector picture's files: the two local layouts, both download roads against the loopback
// server, the flat unpack of packages and what it refuses, and the picture-file record.

#include "tests/coloring/ColoringFixture.h"
#include "tests/core/TestServerFixture.h"

#include "coloring/DebugSvgInfo.h"
#include "coloring/files/ColorFilesManager.h"
#include "coloring/files/HomeStruct.h"
#include "coloring/files/ZipUtils.h"

#include "core/PathConstant.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

using coloringtest::ColoringTest;
using coretest::LoopbackServer;
using Details = Vantrel::Data::Struct::HomeStruct::Details;

// One member of a test archive. With symlink set, content is not file data but the path the link
// points to.
struct Entry {
    std::string name;
    std::string content;
    bool symlink = false;
};

// Builds a real archive with libzip at scratch and hands back its bytes, so they can be served as
// a response body or written elsewhere. ZIP_TRUNCATE discards what an earlier call left at that
// path, so one scratch name can be used repeatedly.
std::string ZipBytes(const std::string& scratch, const std::vector<Entry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
        // entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << entry.name;
        // A Unix link is marked by its mode, kept in the upper 16 bits of the external attributes:
        // S_IFLNK | 0777 is 0xA1FF, stored as 0xA1FF0000.
        if (entry.symlink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The archive reaches the disk only here, so the bytes can be read back only after this call.
    EXPECT_EQ(zip_close(archive), 0);
    auto bytes = engine::io::ReadBytes(scratch);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

constexpr std::string_view kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";

class PictureFilesTest : public ColoringTest {
protected:
    // Makes a new object and component on each call, so a test can put a second manager on the
    // same picture and see what Init finds on disk.
    ColorFilesManager& Manager(const Details& details) {
        auto& manager = world.CreateObject("Files").AddComponent<ColorFilesManager>();
        manager.Init(details);
        return manager;
    }
    // Number 31 becomes picture id "pic31", with its links under /Coloring/pic31/ on the loopback
    // server. The record is dereferenced unchecked, so the number must be one that ForPicture
    // accepts.
    Details Picture(std::int32_t id) {
        Details details =
            *Details::ForPicture(std::to_string(id), "pic" + std::to_string(id), server.Url("/"));
        return details;
    }
    // A complete package for the picture, its three files at different depths so that unpacking
    // has folders to flatten: pic/deeper/31_config.json must end up as 31_config.json. Extra
    // entries go last, after the good ones.
    std::string Package(std::int32_t id, std::vector<Entry> extra = {}) {
        const std::string n = std::to_string(id);
        std::vector<Entry> entries{{"pic/" + n + "_svgfile.svg", std::string(kSvg)},
                                   {"pic/deeper/" + n + "_config.json", R"({"data":[]})"},
                                   {n + "_texture_pic.jpg", "jpeg bytes"}};
        entries.insert(entries.end(), extra.begin(), extra.end());
        return ZipBytes((Root() / "scratch.zip").string(), entries);
    }
    // Runs the manager's download and returns what it reported (nothing: no callback).
    std::optional<bool> Download(ColorFilesManager& manager) {
        // Stays empty until the callback runs. An empty optional equals neither true nor false, so
        // a download that never reports fails both kinds of expectation.
        std::optional<bool> finished;
        manager.Download([&finished](bool ok) { finished = ok; });
        RunUntil([&] { return finished.has_value(); });
        return finished;
    }

    LoopbackServer server;
};

TEST_F(PictureFilesTest, TheRecordNamesFilesByNumberAndLinksByPictureId) {
    // The two names play different parts: "0123" is parsed to 123, losing its zero, and names the
    // local files, while "abc" goes into the links as it is.
    const auto details = Details::ForPicture("0123", "abc", "https://res.example/");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->id, 123);
    EXPECT_EQ(details->ToString(), "123");
    EXPECT_EQ(details->link, "https://res.example/Coloring/abc/svg.svg");
    EXPECT_EQ(details->config_link, "https://res.example/Coloring/abc/config.json");
    EXPECT_EQ(details->zip_link, "https://res.example/Coloring/abc/zip.zip");
    EXPECT_EQ(details->pic_effect, 1);
    engine::ScopedLogCapture quiet;
    // The number must be entirely digits and fit its range: 99999999999 is above 2147483647, the
    // largest 32-bit value.
    for (const char* uid : {"", "12a", "99999999999", "-"})
        EXPECT_FALSE(Details::ForPicture(uid, "abc", "b/")) << uid;
    // The id becomes one segment of the link path, so separators, dot names and an empty id are
    // refused; "a/b" would add a level to the path.
    for (const char* id : {"..", "a/b", "a\\b", "", "."})
        EXPECT_FALSE(Details::ForPicture("1", id, "b/")) << id;
}

TEST_F(PictureFilesTest, ThePackageLayoutWinsAndSingleFilesAreUsedAsTheyAre) {
    auto& single = Manager(Picture(5));
    EXPECT_TRUE(single.NeedDownload());
    ASSERT_TRUE(engine::io::WriteText(PathConstant::GetSvgPath("5"), kSvg));
    ASSERT_TRUE(engine::io::WriteText(PathConstant::GetSvgConfigPath("5"), "{}"));
    // The files were written after Init had looked, so the status is taken again before the
    // manager is asked.
    single.CheckFilesStatus();
    EXPECT_FALSE(single.NeedDownload());
    EXPECT_FALSE(single.IsNewPath());
    EXPECT_TRUE(single.IsExistsSvgConfig());
    EXPECT_FALSE(single.HasSvgTexture());
    EXPECT_EQ(single.GetSvgPath(), PathConstant::GetSvgPath("5"));

    // A package folder without its document counts as missing.
    ASSERT_TRUE(engine::io::CreateFolders(PathConstant::GetUnZipDir("6")));
    auto& empty = Manager(Picture(6));
    // The folder alone selects the package layout, but only the document inside it settles whether
    // a download is needed, so both answers are true here.
    EXPECT_TRUE(empty.IsNewPath());
    EXPECT_TRUE(empty.NeedDownload());
}

TEST_F(PictureFilesTest, ThePackageRoadUnpacksFlatKeepsOnlyThePicturesFilesAndWorksOfflineLater) {
    server.Answer("/Coloring/pic31/zip.zip", {.body = Package(31, {{"evil.sh", "#!"}, {"readme.txt", "x"}})});
    auto& manager = Manager(Picture(31));
    EXPECT_EQ(Download(manager), true);
    EXPECT_TRUE(manager.IsNewPath());
    EXPECT_TRUE(manager.HasSvgTexture());
    EXPECT_TRUE(manager.IsExistsSvgConfig());
    EXPECT_EQ(Text(PathConstant::GetNewSvgPath("31")), kSvg);
    auto files = engine::io::ListFiles(PathConstant::GetUnZipDir("31"));
    ASSERT_TRUE(files);
    // Five entries went in and three come out, without their folders: evil.sh and readme.txt are
    // left behind.
    EXPECT_EQ(*files, (std::vector<std::string>{"31_config.json", "31_svgfile.svg", "31_texture_pic.jpg"}));
    // The archive stays on disk after unpacking; the second half of this test depends on it.
    EXPECT_TRUE(engine::io::IsFile(PathConstant::GetDownlaodZipPath("31")));
    EXPECT_EQ(server.RequestsTo("/Coloring/pic31/zip.zip"), 1);

    // The folder gone, the stored package unpacks again with the server answering nothing.
    ASSERT_TRUE(engine::io::DeleteFolderTree(PathConstant::GetUnZipDir("31")));
    // A second request would now fail, so success below, with the request count still at 1, can
    // only come from the stored archive.
    server.Answer("/Coloring/pic31/zip.zip", {.status = 500});
    auto& again = Manager(Picture(31));
    EXPECT_TRUE(again.NeedDownload());
    EXPECT_EQ(Download(again), true);
    EXPECT_EQ(server.RequestsTo("/Coloring/pic31/zip.zip"), 1);
    EXPECT_FALSE(again.NeedDownload());
}

TEST_F(PictureFilesTest, HostilePackagesAreRefusedWholeAndNothingLandsOutsideTheFolder) {
    // Each entry breaks one naming rule, or is a link. "./32_svgfile.svg" would stay inside the
    // folder and is refused all the same, and backslashes count as separators whatever the
    // platform.
    const std::vector<std::pair<const char*, Entry>> hostile = {
        {"parent", {"../32_svgfile.svg", "x"}},
        {"parent, backslashes", {"a\\..\\..\\32_svgfile.svg", "x"}},
        {"absolute", {"/tmp/32_svgfile.svg", "x"}},
        {"drive", {"C:\\32_svgfile.svg", "x"}},
        {"dot", {"./32_svgfile.svg", "x"}},
        {"symlink", {"link", "/etc/passwd", true}},
    };
    engine::ScopedLogCapture quiet;
    for (const auto& [label, entry] : hostile) {
        const std::string zip = (Root() / "hostile.zip").string();
        // The hostile entry follows three good ones, so an unpacker that checked each entry just
        // before writing it would already have put the document down.
        const std::string bytes = Package(32, {entry});
        ASSERT_TRUE(engine::io::WriteText(zip, bytes));
        const std::string out = PathConstant::GetUnZipDir("32");
        EXPECT_FALSE(Vantrel::ZipUtils::UnZipFile(zip, out)) << label;
        // The good document must be absent too: one bad entry refuses the whole package.
        EXPECT_FALSE(engine::io::Exists(PathConstant::GetNewSvgPath("32"))) << label;
        // Looks one level up, where a name beginning with "../" would have been written.
        EXPECT_FALSE(engine::io::Exists(PathConstant::GetSvgDir() + "/32_svgfile.svg")) << label;
    }
    // A download of a hostile package ends in failure, and so does one that is no archive.
    server.Answer("/Coloring/pic32/zip.zip", {.body = Package(32, {{"../../x", "y"}})});
    EXPECT_EQ(Download(Manager(Picture(32))), false);
    // The transfer itself succeeds here, so the reported failure comes from the unpacking.
    server.Answer("/Coloring/pic33/zip.zip", {.body = "not a zip"});
    EXPECT_EQ(Download(Manager(Picture(33))), false);
    EXPECT_FALSE(Vantrel::ZipUtils::UnZipFile((Root() / "missing.zip").string(), (Root() / "out").string()));
    // Too many entries.
    std::vector<Entry> many;
    // 300 different names of one byte each, so neither size nor a repeated name can be the reason
    // for the refusal, only the count.
    for (int i = 0; i < 300; ++i) many.push_back({"f" + std::to_string(i), "x"});
    const std::string crowded = (Root() / "crowded.zip").string();
    ASSERT_TRUE(engine::io::WriteText(crowded, ZipBytes((Root() / "scratch.zip").string(), many)));
    EXPECT_FALSE(Vantrel::ZipUtils::UnZipFile(crowded, (Root() / "out").string()));
}

TEST_F(PictureFilesTest, APackageWithoutTheDocumentFailsAndIsFetchedAfreshNextTime) {
    server.Answer("/Coloring/pic34/zip.zip",
                  {.body = ZipBytes((Root() / "s.zip").string(), {{"other.svg", "x"}})});
    // The archive is valid but holds no 34_svgfile.svg, so unpacking it cannot give the picture
    // its document.
    EXPECT_EQ(Download(Manager(Picture(34))), false);
    EXPECT_TRUE(engine::io::IsFile(PathConstant::GetDownlaodZipPath("34")));
    server.Answer("/Coloring/pic34/zip.zip", {.body = Package(34)});
    EXPECT_EQ(Download(Manager(Picture(34))), true);
    // The stored archive from the failed try is still there, yet the second download asks the
    // server again. Reusing it, as picture 31 does, would fail for good.
    EXPECT_EQ(server.RequestsTo("/Coloring/pic34/zip.zip"), 2);
}

TEST_F(PictureFilesTest, TheSingleFileRoadFetchesTheDocumentThenItsConfiguration) {
    Details details = Picture(41);
    // Without a package link the manager takes the road of single files.
    details.zip_link.clear();
    server.Answer("/Coloring/pic41/svg.svg", {.body = std::string(kSvg)});
    server.Answer("/Coloring/pic41/config.json", {.body = R"({"data":[]})"});
    auto& manager = Manager(details);
    EXPECT_EQ(Download(manager), true);
    EXPECT_FALSE(manager.NeedDownload());
    EXPECT_FALSE(manager.IsNewPath());
    EXPECT_EQ(Text(PathConstant::GetSvgPath("41")), kSvg);
    EXPECT_EQ(Text(PathConstant::GetSvgConfigPath("41")), R"({"data":[]})");

    // Without a configuration link only the document is fetched.
    Details bare = Picture(42);
    bare.zip_link.clear();
    bare.config_link.clear();
    server.Answer("/Coloring/pic42/svg.svg", {.body = std::string(kSvg)});
    EXPECT_EQ(Download(Manager(bare)), true);
    // The missing link skips the request altogether, and the download still reports success.
    EXPECT_EQ(server.RequestsTo("/Coloring/pic42/config.json"), 0);
}

TEST_F(PictureFilesTest, AFailedConfigurationDeletesTheDocumentSoBothComeAgain) {
    Details details = Picture(43);
    details.zip_link.clear();
    server.Answer("/Coloring/pic43/svg.svg", {.body = std::string(kSvg)});
    server.Answer("/Coloring/pic43/config.json", {.status = 404});
    EXPECT_EQ(Download(Manager(details)), false);
    // The document had arrived before its configuration failed. Left on disk, it would stand there
    // with no configuration beside it.
    EXPECT_FALSE(engine::io::Exists(PathConstant::GetSvgPath("43")));

    // Here the first of the two requests fails already.
    server.Answer("/Coloring/pic44/svg.svg", {.status = 503});
    Details failing = Picture(44);
    failing.zip_link.clear();
    EXPECT_EQ(Download(Manager(failing)), false);
}

TEST_F(PictureFilesTest, ARemovedManagerEndsItsDownloadWithoutACallback) {
    // The delay keeps the answer outstanding while the manager is destroyed below.
    server.Answer("/Coloring/pic51/zip.zip", {.body = Package(51), .delay = std::chrono::milliseconds(300)});
    auto& manager = Manager(Picture(51));
    bool called = false;
    manager.Download([&called](bool) { called = true; });
    // One tick lets the download get under way before its manager goes.
    world.Tick();
    world.Destroy(manager);
    // 60 rounds of at least 10 ms make 600 ms, twice the server's delay, so a late answer has time
    // to arrive and be delivered by a tick.
    for (int i = 0; i < 60; ++i) {
        world.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(called);
}

TEST_F(PictureFilesTest, LoadStatisticsResetToZeroAndAddUpTheThreeStages) {
    DebugSvgInfo::debug_blockCount = 12;
    DebugSvgInfo::debug_downloadTime = 100;
    DebugSvgInfo::debug_loadTime = 20;
    DebugSvgInfo::debug_makeTime = 3;
    DebugSvgInfo::debug_submakeTime_1 = 2;
    // 100 + 20 + 3. The block count and the sub-stage time stay out of the sum; with the latter it
    // would be 125.
    EXPECT_EQ(DebugSvgInfo::Total(), 123);
    // The figures are static and outlive the test, so they are put back to zero.
    DebugSvgInfo::reset();
    EXPECT_EQ(DebugSvgInfo::debug_blockCount, 0);
    EXPECT_EQ(DebugSvgInfo::debug_submakeTime_1, 0);
    EXPECT_EQ(DebugSvgInfo::Total(), 0);
    EXPECT_FALSE(DebugSvgInfo::debug_isOpenGUI());
}

}  // namespace
