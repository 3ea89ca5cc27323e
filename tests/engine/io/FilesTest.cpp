/*
 * Exercises the io file functions on real folders: whole-file reads and writes, the start-up sweep
 * of leftovers, folder and move operations, and checks on names and paths. Failures come back as
 * Status or Result values that test false, so a test looks at that value first and then at what is
 * left on disk. Tests that touch the disk work in a TempFolder of their own. Two of them reach
 * beyond it: one lowers the file size limit of the whole process for a moment, and one forks
 * writers and kills them.
 */
#include "engine/io/Io.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <random>

namespace engine::io {
namespace {

using test_support::TempFolder;

// One repeated value per content makes a mix of old and new bytes show up in a plain comparison.
Bytes Filled(std::size_t size, std::uint8_t value) { return Bytes(size, value); }

// Every entry in the folder, hidden ones included: temporaries must not be left behind.
std::vector<std::string> AllEntries(const Path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before tests compare
    // them with a list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesTest, TextRoundTripsAsUtf8WithoutByteOrderMark) {
    TempFolder folder;
    const Path path = folder.Path() / "a.json";
    const std::string text = "{\"name\":\"Grüße 色\"}";
    ASSERT_TRUE(WriteText(path, text));

    Result<Bytes> raw = ReadBytes(path);
    ASSERT_TRUE(raw);
    EXPECT_EQ(std::string(raw->begin(), raw->end()), text);  // no mark in front
    EXPECT_EQ(ReadText(path).Value(), text);

    // Here the three mark bytes are part of the text handed in; after the round trip just the text
    // behind them comes back.
    ASSERT_TRUE(WriteText(path, "\xEF\xBB\xBFmarked"));
    EXPECT_EQ(ReadText(path).Value(), "marked");
}

TEST(FilesTest, StartUpSweepRemovesKilledWritesAndOldSetAsideCopiesOnly) {
    TempFolder folder;
    const Path sub = folder.Path() / "pictures";
    std::filesystem::create_directories(sub);
    // The sweep goes by the exact shape of a name: a leading dot, then ".tmp" with 16 hex digits
    // or ".part" with 6 characters at the end.
    const std::vector<std::string> leftovers = {".prefs.json.tmp0123456789abcdef", ".p1.zip.partAb3dE9"};
    // Near misses that have to survive: too few characters after ".tmp" or ".part", no leading
    // dot, or a set-aside suffix that is not a number. The corrupt copies 5, 40 and 300 are the
    // three highest, which the sweep below is told to keep.
    const std::vector<std::string> kept = {"prefs.json",
                                           ".hidden",
                                           ".prefs.json.tmp0123",
                                           "a.tmp0123456789abcdef",
                                           ".x.partAb3",
                                           "preferences.sqlite",
                                           "preferences.sqlite.corrupt-5",
                                           "preferences.sqlite.corrupt-40",
                                           "preferences.sqlite.corrupt-300",
                                           "preferences.sqlite-wal.corrupt-300",
                                           "notes.corrupt-x"};
    // The same names go into a subfolder too, which shows that the sweep descends.
    for (const auto& name : leftovers) {
        ASSERT_TRUE(WriteText(folder.Path() / name, "x"));
        ASSERT_TRUE(WriteText(sub / name, "x"));
    }
    for (const auto& name : kept) ASSERT_TRUE(WriteText(folder.Path() / name, "x"));
    for (const char* old : {"preferences.sqlite.corrupt-1", "preferences.sqlite.corrupt-2"})
        ASSERT_TRUE(WriteText(folder.Path() / old, "x"));
    // A link out of the folder is not followed.
    TempFolder outside;
    ASSERT_TRUE(WriteText(outside.Path() / leftovers[0], "x"));
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "link");

    // The 3 is how many set-aside copies of a file may stay. preferences.sqlite has five, numbered
    // 1, 2, 5, 40 and 300, so 1 and 2 go. The "-wal" copy takes none of the three places.
    const SweepCounts counts = SweepLeftovers(folder.Path(), 3);
    // Two leftover names in each of two folders make 4; the one behind the link is not counted.
    EXPECT_EQ(counts.temporaries, 4u);
    EXPECT_EQ(counts.setAside, 2u);
    std::vector<std::string> expected = kept;
    expected.push_back("link");
    expected.push_back("pictures");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(AllEntries(folder.Path()), expected);
    EXPECT_TRUE(AllEntries(sub).empty());
    EXPECT_TRUE(Exists(outside.Path() / leftovers[0]));
}

TEST(FilesTest, WriteReplacesAndLeavesNoTemporary) {
    TempFolder folder;
    const Path path = folder.Path() / "x.op";
    ASSERT_TRUE(WriteBytes(path, Filled(1000, 1)));
    // The second content is shorter on purpose: bytes of the first left at the end would make the
    // file longer than 10.
    ASSERT_TRUE(WriteBytes(path, Filled(10, 2)));
    ASSERT_TRUE(WriteBytes(folder.Path() / "empty", {}));

    EXPECT_EQ(ReadBytes(path).Value(), Filled(10, 2));
    EXPECT_EQ(FileLength(folder.Path() / "empty").Value(), 0u);
    EXPECT_EQ(AllEntries(folder.Path()), (std::vector<std::string>{"empty", "x.op"}));
}

TEST(FilesTest, WriteIntoMissingFolderFailsAndCreatesNothing) {
    TempFolder folder;
    // Writing does not create parent folders, and the error message has to name the path that
    // failed.
    const Status written = WriteBytes(folder.Path() / "missing" / "f", Filled(3, 1));
    ASSERT_FALSE(written);
    EXPECT_NE(written.GetError().Message().find("missing"), std::string::npos);
    EXPECT_TRUE(AllEntries(folder.Path()).empty());
}

TEST(FilesTest, FailedWriteKeepsOldContentAndRemovesTemporary) {
    TempFolder folder;
    const Path path = folder.Path() / "save.data";
    ASSERT_TRUE(WriteBytes(path, Filled(100, 7)));

    // A file size limit makes write() fail part way, the way a full disk does.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, write() returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered, so an unprivileged process can raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 100000 bytes against a limit of 4096 fail part way through. The limit and the handler are
    // put back before anything is asserted, because a failed ASSERT returns at once and would
    // leave them changed for later tests.
    const Status written = WriteBytes(path, Filled(100000, 8));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(written);
    EXPECT_EQ(ReadBytes(path).Value(), Filled(100, 7));
    EXPECT_EQ(AllEntries(folder.Path()), std::vector<std::string>{"save.data"});
}

TEST(FilesTest, ReadOfMissingFileIsAnError) {
    TempFolder folder;
    EXPECT_FALSE(ReadBytes(folder.Path() / "none"));
    EXPECT_FALSE(ReadText(folder.Path() / "none"));
    EXPECT_FALSE(FileLength(folder.Path() / "none"));
    EXPECT_FALSE(ReadBytes(folder.Path()));  // a folder is not a file
}

TEST(FilesTest, FolderOperations) {
    TempFolder folder;
    const Path root = folder.Path();
    ASSERT_TRUE(CreateFolders(root / "a" / "b" / "c"));
    ASSERT_TRUE(CreateFolders(root / "a" / "b"));  // already there
    ASSERT_TRUE(WriteText(root / "a" / "z.op", "1"));
    ASSERT_TRUE(WriteText(root / "a" / "y_colthu.png", "22"));
    ASSERT_TRUE(WriteText(root / "a" / "b" / "deep.op", "3"));

    // Names come back sorted, though z.op was written first. The folder b and the file inside it
    // are not listed.
    EXPECT_EQ(ListFiles(root / "a").Value(), (std::vector<std::string>{"y_colthu.png", "z.op"}));
    EXPECT_FALSE(ListFiles(root / "none"));
    EXPECT_EQ(FileLength(root / "a" / "y_colthu.png").Value(), 2u);

    ASSERT_TRUE(WriteText(root / "file", "x"));
    EXPECT_FALSE(CreateFolders(root / "file"));  // a file is in the way
    EXPECT_FALSE(CreateFolders(root / "file" / "sub"));

    ASSERT_TRUE(DeleteFolderTree(root / "a"));
    EXPECT_FALSE(Exists(root / "a"));
    EXPECT_TRUE(DeleteFolderTree(root / "a"));  // missing is fine
    // A plain file is refused rather than deleted, unlike a missing path, which counts as success.
    EXPECT_FALSE(DeleteFolderTree(root / "file"));
    EXPECT_TRUE(IsFile(root / "file"));
}

TEST(FilesTest, DeleteAndMove) {
    TempFolder folder;
    const Path root = folder.Path();
    ASSERT_TRUE(WriteText(root / "old", "old"));
    ASSERT_TRUE(WriteText(root / "live", "live"));

    ASSERT_TRUE(MoveFile(root / "old", root / "live"));  // replaces
    EXPECT_FALSE(Exists(root / "old"));
    EXPECT_EQ(ReadText(root / "live").Value(), "old");

    // A failed move must leave the other files alone, so "live" is read once more.
    EXPECT_FALSE(MoveFile(root / "old", root / "other"));  // missing source
    EXPECT_EQ(ReadText(root / "live").Value(), "old");

    ASSERT_TRUE(CreateFolders(root / "sub"));
    EXPECT_FALSE(MoveFile(root / "live", root / "sub"));  // never onto a folder
    EXPECT_FALSE(DeleteFile(root / "sub"));
    EXPECT_TRUE(IsFolder(root / "sub"));

    EXPECT_TRUE(DeleteFile(root / "live"));
    EXPECT_FALSE(Exists(root / "live"));
    EXPECT_TRUE(DeleteFile(root / "live"));  // missing is fine
}

TEST(FilesTest, MoveAcrossFileSystemsCopiesThenRemovesTheSource) {
    TempFolder folder;
    std::string pattern = "/dev/shm/engine_io_XXXXXX";
    // mkdtemp replaces the X characters inside the string itself, so afterwards pattern holds the
    // real folder name.
    if (!IsFolder("/dev/shm") || ::mkdtemp(pattern.data()) == nullptr)
        GTEST_SKIP() << "no second file system";
    const Path other = pattern;
    struct stat here {
    }, there{};
    ::stat(folder.Path().c_str(), &here);
    ::stat(other.c_str(), &there);
    // With equal device numbers a plain rename would do and the copying path would not be tested.
    // GTEST_SKIP returns from the test, so the folder is removed before it.
    if (here.st_dev == there.st_dev) {
        (void)DeleteFolderTree(other);
        GTEST_SKIP() << "temp folders share a file system";
    }
    ASSERT_TRUE(WriteText(other / "cache", "new"));
    ASSERT_TRUE(WriteText(folder.Path() / "live", "old"));
    // rename() cannot cross file systems, so this has to copy over the old "live" and then delete
    // the source.
    const Status moved = MoveFile(other / "cache", folder.Path() / "live");
    EXPECT_TRUE(moved) << (moved ? "" : moved.GetError().Message());
    EXPECT_EQ(ReadText(folder.Path() / "live").Value(), "new");
    EXPECT_FALSE(Exists(other / "cache"));
    (void)DeleteFolderTree(other);
}

TEST(FilesTest, DiskSpaceOfFolder) {
    TempFolder folder;
    Result<DiskSpace> space = GetDiskSpace(folder.Path());
    ASSERT_TRUE(space);
    EXPECT_GT(space->totalBytes, 0u);
    EXPECT_LE(space->freeBytes, space->totalBytes);
    EXPECT_FALSE(GetDiskSpace(folder.Path() / "missing"));
}

TEST(FilesTest, ChildPathRefusesNamesThatLeaveTheFolder) {
    const Path folder = "/data/p";
    // The limit is 255 bytes, so 256 is the first length refused. Two dots are refused anywhere in
    // a name, even in "a..b", and a backslash counts as a separator although Linux allows it in
    // names. The last case gives its length, 3, because a string built from a plain literal would
    // stop at the zero byte.
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"card_17_thu.png", true},
        {".hidden", true},
        {"a.b.c", true},
        {std::string(255, 'n'), true},
        {std::string(256, 'n'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"../etc", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        Result<Path> joined = ChildPath(folder, c.name);
        EXPECT_EQ(joined.HasValue(), c.accepted) << "name \"" << c.name << "\"";
        // ChildNameRefusal returns null for a name it accepts, and it must agree with ChildPath on
        // each case.
        EXPECT_EQ(ChildNameRefusal(c.name) == nullptr, c.accepted) << "name \"" << c.name << "\"";
        if (joined) {
            EXPECT_EQ(joined->parent_path(), folder);
            EXPECT_EQ(joined->filename().string(), c.name);
        }
    }
}

TEST(FilesTest, IsFileAtAnswersAsIsFileForPathsHeldAsText) {
    TempFolder folder;
    ASSERT_TRUE(WriteText(folder.Path() / "card_thu.png", "x"));
    ASSERT_TRUE(CreateFolders(folder.Path() / "sub"));
    const std::string root = folder.Path().string();
    // In the case with the zero byte, 13 characters of the real name, the zero and "more" make 18.
    // The part before the zero names an existing file, so text cut there would wrongly be answered
    // with true.
    const struct {
        std::string path;
        bool file;
    } cases[] = {
        {root + "/card_thu.png", true},
        {root + "/sub", false},
        {root + "/missing.png", false},
        {"", false},
        {root + std::string("/card_thu.png\0more", 18), false},
        {root + "/" + std::string(5000, 'n'), false},  // past the buffer: the Path fallback
    };
    for (const auto& c : cases) {
        // The message is shortened because one of the paths is more than 5000 characters long.
        EXPECT_EQ(IsFileAt(c.path), c.file) << c.path.substr(0, 80);
        if (c.path.find('\0') == std::string::npos) EXPECT_EQ(IsFile(Path(c.path)), c.file);
    }
}

// A writer killed at a random moment must leave the target whole: its old content or its new.
TEST(FilesTest, KilledWriterNeverLeavesTargetMissingOrTorn) {
    TempFolder folder;
    const Path path = folder.Path() / "progress.json";
    // The two contents differ in length as well as in value, so a short file and a mixed one are
    // both noticed.
    const Bytes first = Filled(48 * 1024, 'a');
    const Bytes second = Filled(80 * 1024, 'b');
    ASSERT_TRUE(WriteBytes(path, first));

    // A fixed seed gives the same delays in each run, though scheduling still shifts the exact
    // moment of the kill.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    constexpr int kIterations = 200;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0;; ++round) {
                // The child writes the two contents in turn until it is killed. _exit skips the
                // exit handlers and stream buffers inherited from the test process, which a normal
                // exit would run and flush a second time.
                if (!WriteBytes(path, round % 2 == 0 ? second : first)) ::_exit(3);
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone means that no writer is still at work when the target is
        // read, and leaves no zombie behind.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Status 3 from the child would show up here as a normal exit: a write failed without any
        // kill. Temporaries left by killed writers are not checked in this test.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer failed on its own, status " << status;

        Result<Bytes> now = ReadBytes(path);
        ASSERT_TRUE(now) << "target missing after kill " << iteration;
        ASSERT_TRUE(*now == first || *now == second)
            << "torn target after kill " << iteration << ", " << now->size() << " bytes";
    }
}

}  // namespace
}  // namespace engine::io
