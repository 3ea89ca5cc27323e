// The game, headless, on a library folder with a broken manifest entry and a first picture that
// could not be finished as labelled (one region of palette id 0): every other package stays
// playable, the tap on the broken picture ends in the artwork error and the library, and the next
// picture opens (docs/pictures/damaged-package.script).

#include "tests/support/TempFolder.h"

#include "engine/io/Io.h"
#include "engine/packages/PackageManager.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The built-in zip again, its result.json given to edit; written with libzip as a packager would.
void RewriteWithDescription(const std::filesystem::path& zipPath, const std::string& resultJson) {
    auto original = engine::io::ZipArchive::Open(zipPath);
    ASSERT_TRUE(original);
    std::vector<std::pair<std::string, std::string>> files;
    for (const engine::io::ZipEntry& entry : original->Entries()) {
        auto bytes = original->Extract(entry.name, 1 << 28);
        ASSERT_TRUE(bytes);
        files.emplace_back(
            entry.name, entry.name == "result.json" ? resultJson : std::string(bytes->begin(), bytes->end()));
    }
    const std::filesystem::path written = zipPath.string() + ".new";
    int code = 0;
    zip_t* archive = zip_open(written.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : files) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
    std::filesystem::rename(written, zipPath);
}

TEST(PictureChecksSession, ABrokenEntryAndAnUnfinishablePictureLeaveTheRestPlayable) {
    test_support::TempFolder temp;
    const std::filesystem::path library = temp.Path() / "pictures";
    std::filesystem::copy(PICTURE_LIBRARY_FOLDER, library, std::filesystem::copy_options::recursive);

    const std::filesystem::path damaged = library / "flower_butterfly.zip";
    auto description = engine::io::ZipArchive::Open(damaged)->Extract("result.json", 1 << 20);
    ASSERT_TRUE(description);
    nlohmann::json art = nlohmann::json::parse(description->begin(), description->end());
    art["regions"][0]["palatteId"] = 0;
    RewriteWithDescription(damaged, art.dump());

    auto manifestText = engine::io::ReadText(library / "manifest.json");
    ASSERT_TRUE(manifestText);
    nlohmann::json manifest = nlohmann::json::parse(*manifestText);
    for (auto& entry : manifest["packages"]) {
        if (entry["name"] != "flower_butterfly") continue;
        auto bytes = engine::io::ReadBytes(damaged);
        entry["size"] = bytes->size();
        entry["sha256"] = engine::Sha256Hex(*bytes);
    }
    const nlohmann::json broken = {{"name", "Bad-Name"}, {"version", 1}, {"size", 1}, {"sha256", "x"}};
    manifest["packages"].insert(manifest["packages"].begin(), broken);
    ASSERT_TRUE(engine::io::WriteText(library / "manifest.json", manifest.dump()));

    const std::filesystem::path out = temp.Path() / "shots";
    std::filesystem::create_directories(out);
    const std::filesystem::path log = temp.Path() / "game.log";
    const std::string command = std::string("'") + GAME_PROGRAM +
                                "' --headless --virtual-clock --set consent=yes --set start.tutorial=false "
                                "--set packages.simulatedPath='" +
                                library.string() + "' --data-dir '" + (temp.Path() / "data").string() +
                                "' --output '" + out.string() + "' --script '" + SESSION_SCRIPT + "' > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(log);
    const std::string output((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;

    EXPECT_NE(output.find(R"(manifest: entry skipped: bad package name "Bad-Name")"), std::string::npos);
    const size_t refused = output.find("flower_butterfly failed: palette id of region 1 is out of 1..255");
    ASSERT_NE(refused, std::string::npos) << output;
    // The next picture, tapped after the library came back, loads to the end.
    EXPECT_NE(output.find("isReady OK.", refused), std::string::npos) << output;
    for (const char* shot :
         {"damaged-library.png", "damaged-error.png", "damaged-back.png", "damaged-other-opens.png"})
        EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
