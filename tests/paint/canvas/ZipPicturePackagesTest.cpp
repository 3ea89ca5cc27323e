// The built-in zips answer for their pictures; other names go to the next source, and a name that
// would leave the folder is refused.

#include "tests/paint/canvas/CanvasFixture.h"

#include <sys/stat.h>
#include <zip.h>

namespace paint_testing {
namespace {

// Builds picture package sources over real zips and a temp folder, then asks each one through
// coroutines run by a bare component, because a task needs a component to host it. The first test
// sends the same requests down two paths, the awaited load and the reader that is called directly,
// and expects equal answers. The second writes a damaged zip and checks the refusal twice: at the
// source itself, then through a canvas that loads from it.
class Host : public engine::Component {};

TEST_F(CanvasTest, BuiltInZipsFirstThenTheNextSource) {
    ASSERT_TRUE(engine::io::CreateFolders(temp.Path() / "packages" / "downloaded"));
    ASSERT_TRUE(engine::io::WriteText(temp.Path() / "packages" / "downloaded" / "result.json", "{}"));
    // This folder source stands behind the zips, so only names the zips don't have reach it.
    // "downloaded" exists just here, which makes its Loaded answer proof that the request was
    // passed on.
    FolderPicturePackages folder(temp.Path() / "packages");
    ZipPicturePackages packages(ZipPicturePackages::BuiltInRoot(), &folder);
    struct Case {
        std::string package, file;
        PackageFileStatus status;
    };
    // The two failures differ: "apple" with missing.png finds the package but not the file, while
    // "nowhere" is found by neither source and fails as a package.
    const std::vector<Case> cases = {{"apple", "result.json", PackageFileStatus::Loaded},
                                     {"apple", "apple_thu.png", PackageFileStatus::Loaded},
                                     {"apple", "missing.png", PackageFileStatus::FileMissing},
                                     {"downloaded", "result.json", PackageFileStatus::Loaded},
                                     {"nowhere", "result.json", PackageFileStatus::PackageFailed},
                                     {"../pictures/apple", "result.json", PackageFileStatus::PackageFailed}};
    Host& host = world.CreateObject("host").AddComponent<Host>();
    for (const Case& c : cases) {
        std::optional<PackageFile> answer;
        // The lambda captures nothing and takes the case by value, so the running coroutine
        // doesn't depend on the closure. The answer goes out by reference and must outlive the
        // task, which the wait below ensures when it succeeds.
        auto ask = [](PicturePackages& source, Case asked,
                      std::optional<PackageFile>& out) -> engine::Task<> {
            engine::Task<PackageFile> load = source.LoadPackageFile(asked.package, asked.file);
            out = co_await std::move(load);
        };
        host.StartTask(ask(packages, c, answer));
        ASSERT_TRUE(TickUntil([&] { return answer.has_value(); })) << c.package;
        EXPECT_EQ(answer->status, c.status) << c.package << "/" << c.file << ": " << answer->error;
        if (c.status == PackageFileStatus::Loaded) {
            EXPECT_FALSE(answer->bytes.empty());
        }
        // The reader for a job that reads and decodes in one go comes without a frame, and reads
        // the same.
        std::optional<PackageFileReader> reader;
        auto find = [](PicturePackages& source, Case asked,
                       std::optional<PackageFileReader>& out) -> engine::Task<> {
            engine::Task<PackageFileReader> found = source.FindPackageFile(asked.package, asked.file);
            out = co_await std::move(found);
        };
        host.StartTask(find(packages, c, reader));
        // There is no ticking between StartTask and this check, so the lookup has to finish within
        // StartTask itself.
        ASSERT_TRUE(reader.has_value()) << c.package << "/" << c.file;
        // Calling the reader does the read here, on the test's own thread.
        const PackageFile read = (*reader)();
        EXPECT_EQ(read.status, c.status) << c.package << "/" << c.file;
        // Compared for the failing cases too, so a refused name must give the same bytes on both
        // paths.
        EXPECT_EQ(read.bytes, answer->bytes) << c.package << "/" << c.file;
    }
}

// A copy of the apple's package with its line art turned into a link and its description
// blown up past what any picture needs; written with libzip like a packaging tool would.
void WriteDamagedApple(const std::filesystem::path& path) {
    auto original = engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / "apple.zip");
    ASSERT_TRUE(original);
    // Holds the contents until the archive is closed, because libzip is given pointers into these
    // strings and not copies.
    std::vector<std::pair<std::string, std::string>> files;
    for (const engine::io::ZipEntry& entry : original->Entries()) {
        auto bytes = original->Extract(entry.name, 1 << 28);
        files.emplace_back(entry.name, std::string(bytes->begin(), bytes->end()));
    }
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (auto& [name, content] : files) {
        // A zip stores a symbolic link's target as the entry's content, so the picture's bytes are
        // replaced by a path.
        if (name == "apple_la.png") content = "/etc/passwd";
        if (name == "result.json") content += std::string(kMaxResultJsonBytes, ' ');
        // The last argument 0 leaves the buffer with the caller. The content must be changed
        // before this call, as pointer and size are taken now.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        // For Unix entries the file mode sits in the upper 16 bits of the attributes: S_IFLNK |
        // 0777 is 0xA1FF, stored as 0xA1FF0000. Without it the entry would be an ordinary file
        // holding a path.
        if (name == "apple_la.png")
            ASSERT_EQ(
                zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16),
                0);
    }
    // libzip reads the buffers and writes the zip during the close, so files has to be alive up to
    // here.
    ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(CanvasTest, LinkedEntriesAndOversizedDescriptionsAreRefusedUnread) {
    ASSERT_TRUE(engine::io::CreateFolders(temp.Path() / "damaged"));
    WriteDamagedApple(temp.Path() / "damaged" / "apple.zip");
    // With no next source, nothing else can answer for the refused entries.
    ZipPicturePackages damaged(temp.Path() / "damaged", nullptr);
    Host& host = world.CreateObject("host").AddComponent<Host>();
    for (const char* name : {"apple_la.png", "result.json"}) {
        std::optional<PackageFile> answer;
        auto ask = [](PicturePackages& source, std::string file,
                      std::optional<PackageFile>& out) -> engine::Task<> {
            engine::Task<PackageFile> load = source.LoadPackageFile("apple", file);
            out = co_await std::move(load);
        };
        host.StartTask(ask(damaged, name, answer));
        ASSERT_TRUE(TickUntil([&] { return answer.has_value(); })) << name;
        // The zip itself opens, so the refusal is reported for the file and not as PackageFailed.
        EXPECT_EQ(answer->status, PackageFileStatus::FileMissing) << name;
        EXPECT_TRUE(answer->bytes.empty()) << name;
    }

    // The canvas over it ends in the artwork error, never an endless load.
    std::vector<CardMaskError> errors;
    CardMaskController::OnErrorOccur.Subscribe(
        this, [&errors](CardMaskError e, std::string) { errors.push_back(e); });
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.packages = &damaged;
    canvas.BeginCanvas(Apple(), true);
    // Stops on either outcome, so a canvas that wrongly becomes ready ends the wait early and the
    // comparison below reports it.
    TickUntil([&] { return !errors.empty() || canvas.IsReady(); });
    EXPECT_EQ(errors, std::vector<CardMaskError>{CardMaskError::ArtworkError});
    // The event is static and the handler refers to the local errors, so it must be removed before
    // this function returns.
    CardMaskController::OnErrorOccur.Unsubscribe(this);
}

}  // namespace
}  // namespace paint_testing
