// The built-in zips answer for their pictures; other names go to the next source, and a name that
// would leave the folder is refused.

#include "tests/paint/canvas/CanvasFixture.h"

namespace paint_testing {
namespace {

class Host : public engine::Component {};

TEST_F(CanvasTest, BuiltInZipsFirstThenTheNextSource) {
    ASSERT_TRUE(engine::io::CreateFolders(temp.Path() / "packages" / "downloaded"));
    ASSERT_TRUE(engine::io::WriteText(temp.Path() / "packages" / "downloaded" / "result.json", "{}"));
    FolderPicturePackages folder(temp.Path() / "packages");
    ZipPicturePackages packages(ZipPicturePackages::BuiltInRoot(), &folder);
    struct Case {
        std::string package, file;
        PackageFileStatus status;
    };
    const std::vector<Case> cases = {{"apple", "result.json", PackageFileStatus::Loaded},
                                     {"apple", "apple_thu.png", PackageFileStatus::Loaded},
                                     {"apple", "missing.png", PackageFileStatus::FileMissing},
                                     {"downloaded", "result.json", PackageFileStatus::Loaded},
                                     {"nowhere", "result.json", PackageFileStatus::PackageFailed},
                                     {"../pictures/apple", "result.json", PackageFileStatus::PackageFailed}};
    Host& host = world.CreateObject("host").AddComponent<Host>();
    for (const Case& c : cases) {
        std::optional<PackageFile> answer;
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
    }
}

}  // namespace
}  // namespace paint_testing
