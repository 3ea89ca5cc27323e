/*
 * Checks texture loading and saving that spreads over several frames, whole-file access below the
 * data folder, and the storing of records as JSON files. Frame-based cases start a task on a
 * component, tick the world until it ends, and then read the result from a shared holder. Cases
 * that need no world use the CoreFilesTest fixture directly. Throughout, a failed or refused
 * operation must leave existing files as they were.
 */
#include "CoreFilesFixture.h"

#include "core/CommonUtil.h"
#include "core/FileUtils.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using coretest::CoreFilesTest;

// Adds nothing of its own; it gives the tests a component on which tasks can be started.
class Host : public engine::Component {};

// Red follows x and green follows y, so swapped axes or flipped rows would show up in a
// comparison. The values stay distinct up to x = 12 and y = 8; beyond that the cast to 8 bits
// wraps them.
engine::Image Gradient(int width, int height) {
    engine::Image image = engine::Image::Create(width, height, engine::PixelFormat::RGB24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = static_cast<std::uint8_t>(x * 20);
            pixel[1] = static_cast<std::uint8_t>(y * 30);
            pixel[2] = 77;
        }
    return image;
}

class FileUtilsTest : public CoreFilesTest {
protected:
    // Ticks, with a little real time for the workers between frames, until the task ends (at
    // most 10 s); the number of frames it took.
    int RunToEnd(engine::TaskHandle task) {
        int frames = 0;
        // The deadline keeps a stuck task from hanging the run: the loop ends and the check after
        // it fails. A steady clock is not affected by changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (task.IsRunning() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(task.IsRunning());
        return frames;
    }

    // Must stay declared before host. Members are initialised in declaration order, and the
    // initialiser of host already uses the world.
    engine::World world;
    Host& host = world.CreateObject("Host").AddComponent<Host>();
};

TEST_F(FileUtilsTest, LoadTextureOfMissingFileEndsAfterOneFrameWithoutTexture) {
    // Holder and task share ownership, so the result can be read after the task has ended.
    auto ret = std::make_shared<FileUtils::LoadRet>();
    EXPECT_EQ(RunToEnd(host.StartTask(FileUtils::LoadTexture(P() + "/none.png", ret))), 1);
    EXPECT_EQ(ret->Texture, nullptr);
}

TEST_F(FileUtilsTest, LoadTextureDecodesARealPngAtItsOwnSize) {
    const engine::Image source = Gradient(7, 5);
    auto png = engine::EncodePng(source);
    ASSERT_TRUE(png);
    const std::string path = P() + "/p1_colthu.png";
    ASSERT_TRUE(engine::io::WriteBytes(path, *png));

    auto ret = std::make_shared<FileUtils::LoadRet>();
    // The count is only a lower bound, because the time the background work takes varies from run
    // to run.
    EXPECT_GE(RunToEnd(host.StartTask(FileUtils::LoadTexture(path, ret))), 2);
    ASSERT_NE(ret->Texture, nullptr);
    EXPECT_EQ(ret->Texture->width, 7);
    EXPECT_EQ(ret->Texture->height, 5);
    EXPECT_EQ(ret->Texture->pixels, source.pixels);

    // Bytes that are no image leave the holder as it was.
    ASSERT_TRUE(engine::io::WriteText(P() + "/bad.png", "not a picture"));
    // Keeps the current texture so that the check below can tell whether the holder still refers
    // to the same one after the failed load.
    const auto before = ret->Texture;
    RunToEnd(host.StartTask(FileUtils::LoadTexture(P() + "/bad.png", ret)));
    EXPECT_EQ(ret->Texture, before);
}

TEST_F(FileUtilsTest, BackgroundWriteThenReadThroughTheFrameLoop) {
    const std::string path = P() + "/thumb.png";
    ASSERT_TRUE(engine::io::WriteText(path, "old"));
    // The call may return before the file is written, so the task below has to watch the file
    // itself.
    FileUtils::SaveTextureToFile(Gradient(4, 3), path);
    // The write replaces the file in one step: it is the old text or a whole PNG, never less.
    auto ret = std::make_shared<FileUtils::LoadRet>();
    auto task =
        host.StartTask([](std::string file, std::shared_ptr<FileUtils::LoadRet> into) -> engine::Task<> {
            // The lambda has no captures on purpose of lifetime: its parameters live in the
            // coroutine frame across each wait, whereas captures would die with the temporary
            // lambda. The pointer to file therefore stays valid while the predicate runs.
            const std::string* watched = &file;
            auto written = engine::WaitUntil([watched] {
                auto bytes = engine::io::ReadBytes(*watched);
                // The old content is 3 bytes and a PNG signature alone is 8, so more than 3 bytes
                // means the new file is in place.
                return bytes && bytes->size() > 3;
            });
            co_await written;
            co_await FileUtils::LoadTexture(file, into);
        }(path, ret));
    RunToEnd(std::move(task));
    ASSERT_NE(ret->Texture, nullptr);
    EXPECT_EQ(ret->Texture->width, 4);
    auto names = engine::io::ListFiles(P());
    ASSERT_TRUE(names);
    // No file with "_temp" in its name may remain once the write is complete.
    for (const std::string& name : *names) EXPECT_EQ(name.find("_temp"), std::string::npos) << name;

    // An empty texture encodes to nothing and writes nothing.
    FileUtils::SaveTextureToFile(engine::Image{}, P() + "/empty.png");
    // There is no task to wait for here, so a few frames give an unwanted write the chance to
    // appear.
    for (int i = 0; i < 5; ++i) world.Tick();
    EXPECT_FALSE(engine::io::Exists(P() + "/empty.png"));
}

TEST_F(FileUtilsTest, WholeFileWritesAndReadsBelowTheDataFolder) {
    // This form takes the text, then the folder, then the file name. The folder notes/a does not
    // exist beforehand and is created by the write.
    ASSERT_TRUE(FileUtils::SaveStringToFile("héllo", "notes/a", "n.txt"));
    EXPECT_TRUE(FileUtils::FileExist("notes/a", "n.txt"));
    EXPECT_EQ(FileUtils::LoadTextFromFile("notes/a/n.txt"), "héllo");
    // With two arguments the order is reversed: file name first, then text. Both are strings, so
    // the compiler does not notice a swap.
    ASSERT_TRUE(FileUtils::SaveStringToFile("top.txt", "t"));
    EXPECT_EQ(FileUtils::LoadTextFromPath(P() + "/top.txt"), "t");
    ASSERT_TRUE(FileUtils::SaveStringToFile("", "", "empty.txt"));
    EXPECT_EQ(FileUtils::LoadTextFromPath(P() + "/empty.txt"), "");
    // An empty file reads as an empty text through LoadTextFromPath but as no value here, where it
    // looks the same as a missing file.
    EXPECT_EQ(FileUtils::LoadTextAssetFromPath(P() + "/empty.txt"), std::nullopt);
    EXPECT_EQ(FileUtils::LoadTextFromPath(P() + "/missing.txt"), std::nullopt);
    FileUtils::DeleteFile("notes/a", "n.txt");
    EXPECT_FALSE(FileUtils::FileExist("notes/a", "n.txt"));
    EXPECT_EQ(FileUtils::GetStreamingPath("a.json"), PathConstant::StreamingAssetsPath() + "/a.json");
    EXPECT_EQ(FileUtils::GetPersistentPath("a.json"), P() + "/a.json");

    // Climbing out is refused before anything is written, and the caller hears of it.
    engine::ScopedLogCapture log;
    // Covers a direct climb, a climb after first going down, an absolute folder, a climb in the
    // file name, and an empty file name. Joining an absolute path with std::filesystem would
    // discard the base folder altogether.
    for (auto [dir, file] : {std::pair{"..", "x"}, std::pair{"a/../..", "x"}, std::pair{"/tmp", "x"},
                             std::pair{"ok", "../x"}, std::pair{"ok", ""}}) {
        EXPECT_FALSE(FileUtils::SaveRawBytesToFile(std::vector<std::uint8_t>{1}, dir, file))
            << dir << " " << file;
    }
    EXPECT_FALSE(FileUtils::SaveStringToFile("../escape.txt", "x"));
    // This is where ".." with "x" would land if the parts were simply joined.
    EXPECT_FALSE(engine::io::Exists(Root() / "x"));
    EXPECT_FALSE(engine::io::Exists(Root() / "escape.txt"));
}

TEST_F(FileUtilsTest, WritersDoNotFollowALinkedFolderOutOfTheDataFolders) {
    const std::filesystem::path outside = Root() / "outside";
    std::filesystem::create_directories(outside);
    // An ordinary write succeeds first, so the failures below are due to the links.
    ASSERT_TRUE(FileUtils::SaveStringToFile("x", "", "seed.txt"));
    std::filesystem::create_directory_symlink(outside, std::filesystem::path(P()) / "linked");
    // The link can only be created inside an existing folder. With one link under each base
    // folder, the check does not depend on which base a writer starts from.
    std::filesystem::create_directories(PathConstant::ApplicationDataPath());
    std::filesystem::create_directory_symlink(outside, PathConstant::ApplicationDataPath() + "/linked");

    engine::ScopedLogCapture log;
    EXPECT_FALSE(FileUtils::SaveStringToFile("x", "linked", "a.txt"));
    // Folders that do not exist yet are a separate risk: creating "deeper" would already change
    // the outside folder before any file is written.
    EXPECT_FALSE(FileUtils::SaveStringToFile("linked/deeper/b.txt", "x"));
    EXPECT_FALSE(FileUtils::SaveRawBytesToFile(std::vector<std::uint8_t>{1}, "linked", "c.bin"));
    EXPECT_FALSE(FileUtils::SaveTextureToFile(Gradient(2, 2), "linked", "d.png"));
    // Looks for entries of either sort, so a folder left behind fails the test as well as a file.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST_F(FileUtilsTest, RemoveOpCommandsLooksOnlyAtExactEndingsDirectlyInP) {
    // "x_colthu.png.bak" and "c.opx" contain the endings without finishing on them, so a substring
    // search would delete them wrongly.
    for (const char* name : {"a_colthu.png", "b.op", "x_colthu.png.bak", "c.opx", "keep.png"})
        ASSERT_TRUE(engine::io::WriteText(P() + "/" + name, "x"));
    ASSERT_TRUE(engine::io::WriteText(P() + "/paint/d.op", "x"));
    FileUtils::RemoveOpCommands();
    auto names = engine::io::ListFiles(P());
    ASSERT_TRUE(names);
    // The comparison depends on order, so it also relies on ListFiles returning the names sorted.
    EXPECT_EQ(*names, (std::vector<std::string>{"c.opx", "keep.png", "x_colthu.png.bak"}));
    EXPECT_TRUE(engine::io::Exists(P() + "/paint/d.op"));
}

// A record as the cache files store it.
struct SampleVO {
    std::string id;
    std::string name;
    int count = 0;
    bool operator==(const SampleVO&) const = default;
};
// The default variant lets a record be read when keys are absent; such members keep the values of
// a default-made SampleVO.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SampleVO, id, name, count)

struct Unwritable {};
// Found by argument-dependent lookup, so it has to stay in the same namespace as Unwritable. The
// exception must not leave ObjectToJson, which returns an empty text instead.
void to_json(nlohmann::json&, const Unwritable&) { throw std::runtime_error("cannot write"); }

TEST_F(CoreFilesTest, JsonFilesRoundTripAndFailSoftly) {
    const SampleVO record{"7", "Flora \"one\"", 3};
    const std::string json = CommonUtil::ObjectToJson(record);
    // The keys come out in alphabetical order, not in the order of the members, because
    // nlohmann::json stores objects sorted.
    EXPECT_EQ(json, R"({"count":3,"id":"7","name":"Flora \"one\""})");
    EXPECT_EQ(CommonUtil::ObjectToJson(Unwritable{}), "");
    EXPECT_FALSE(CommonUtil::JsonToObject<SampleVO>("{\"id\":"));

    const std::string file = P() + "/DataCache/Sample.data";
    EXPECT_TRUE(CommonUtil::SaveDataToLocal(json, file));
    EXPECT_EQ(CommonUtil::LoadDataToObject<SampleVO>(file), record);

    engine::ScopedLogCapture log;
    EXPECT_EQ(CommonUtil::LoadDataToObject<SampleVO>(P() + "/none.data"), std::nullopt);
    // A missing file gives no value and no log line, whereas a file that exists but cannot be
    // parsed is logged as an error.
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_TRUE(CommonUtil::SaveDataToLocal("{broken", file));
    EXPECT_EQ(CommonUtil::LoadDataToObject<SampleVO>(file), std::nullopt);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "[LoadDataToObject] ex:"));

    // An empty text is a valid content: the file is emptied, not kept or removed.
    EXPECT_TRUE(CommonUtil::SaveDataToLocal("", file));
    EXPECT_EQ(Text(file), "");
}

TEST_F(CoreFilesTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    // A fixed number lets the test recognise the free space in the message logged by the failed
    // save.
    engine::Settings::Instance().Set("device.diskFreeBytes", 1234);
    const std::string file = P() + "/DataCache/Cards.data";
    ASSERT_TRUE(CommonUtil::SaveDataToLocal("old", file));
    engine::ScopedLogCapture log;
    // The folder is not created on demand here, unlike in SaveStringToFile, so the write fails.
    EXPECT_FALSE(CommonUtil::SaveDataToLocal("new", P() + "/DataCache/missing/Cards.data"));
    EXPECT_TRUE(log.Contains("free disk space =  1234"));
    ASSERT_EQ(services.reports.size(), 1u);
    EXPECT_EQ(services.reports[0].second, CustomLogType::SaveData);
    EXPECT_FALSE(CommonUtil::SaveBytesToLocal(std::vector<std::uint8_t>{1}, P() + "/no/dir/lang.bytes"));
    EXPECT_EQ(Text(file), "old");

    // Refused outside the data folders, for writes, renames and deletes alike.
    const std::string outside = (Root() / "outside.data").string();
    ASSERT_TRUE(engine::io::WriteText(outside, "keep"));
    EXPECT_FALSE(CommonUtil::SaveDataToLocal("x", outside));
    // This path begins with the data folder, yet its ".." leads to the outside file. Comparing
    // prefixes alone would let it through.
    EXPECT_FALSE(CommonUtil::SaveDataToLocal("x", P() + "/../outside.data"));
    CommonUtil::DeleteLocalFile(outside);
    // A rename has two ends to check. This call has the forbidden path as its target, the next one
    // as its source, and both files must survive.
    CommonUtil::ReFileName(file, outside);
    CommonUtil::ReFileName(outside, P() + "/stolen.data");
    EXPECT_EQ(Text(outside), "keep");
    EXPECT_EQ(Text(file), "old");
}

TEST_F(CoreFilesTest, ReFileNameReplacesInOneStep) {
    const std::string live = P() + "/DataCache/Theme.data";
    const std::string staged = live + "_cache";
    ASSERT_TRUE(CommonUtil::SaveDataToLocal("live", live));
    CommonUtil::ReFileName(P() + "/DataCache/none_cache", live);  // missing source: target untouched
    EXPECT_EQ(Text(live), "live");
    ASSERT_TRUE(CommonUtil::SaveDataToLocal("staged", staged));
    CommonUtil::ReFileName(staged, live);
    EXPECT_EQ(Text(live), "staged");
    // The staged file is moved, not copied, so nothing remains under its old name.
    EXPECT_FALSE(engine::io::Exists(staged));
    CommonUtil::DeleteLocalFile(live);
    EXPECT_FALSE(engine::io::Exists(live));

    CommonUtil::DeleteAllObjectCache();  // no folder yet: nothing happens
    ASSERT_TRUE(FileUtils::SaveStringToFile("x", "Cache/obj", "a.bundle"));
    CommonUtil::DeleteAllObjectCache();
    // The whole Cache folder goes, not just the obj folder inside it.
    EXPECT_FALSE(engine::io::Exists(P() + "/Cache"));
}

}  // namespace
