#include "tools/testserver/ResourceFolder.h"

#include "engine/io/Io.h"

#include <nlohmann/json.hpp>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace tools {

namespace {

namespace fs = std::filesystem;

// A copy, never a link: an edit of the served folder must not reach the game's own assets.
engine::Status Place(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::remove(to, error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return engine::Error("cannot place " + to.string() + ": " + error.message());
    return {};
}

// The mail every new player receives from the stand-in game server: a picture, tokens, hints and
// a theme, one popup each.
constexpr std::string_view kWelcomeMails = R"([{"id": 1, "title": "Welcome", "items": [
    {"key": "1", "value": "seahorse"}, {"key": "5", "value": "30"}, {"key": "3", "value": "3"},
    {"key": "2", "value": "101"}]}])";

// The built-in tables named by their server resource; the others stay in DataConfig only.
bool IsServedResource(const std::string& stem) { return stem != "DataNumber" && stem != "Localpush_android"; }

}  // namespace

engine::Status LayResourceFolder(const fs::path& assets, const fs::path& out) {
    const fs::path pictures = assets / "pictures";
    const fs::path tables = assets / "Base" / "JsonData";
    auto manifestText = engine::io::ReadText(pictures / "manifest.json");
    if (!manifestText) return manifestText.GetError();
    const nlohmann::json manifest = nlohmann::json::parse(*manifestText, nullptr, false);
    if (!manifest.is_object() || !manifest.contains("packages")) return engine::Error("no picture manifest");

    // Each package's zip is opened and the table folder listed once; every environment gets copies.
    struct PackageFiles {
        std::string name;
        fs::path zip;
        engine::io::Bytes thumbnail;
    };
    std::vector<PackageFiles> packages;
    for (const nlohmann::json& entry : manifest["packages"]) {
        const std::string name = entry.value("name", "");
        auto zipPath = engine::io::ChildPath(pictures, name + ".zip");
        if (!zipPath) return zipPath.GetError();
        auto archive = engine::io::ZipArchive::Open(*zipPath);
        if (!archive) return archive.GetError();
        auto thumbnail = archive->Extract(name + "_thu.png", 64u << 20);
        if (!thumbnail) return thumbnail.GetError();
        packages.push_back({name, *zipPath, std::move(*thumbnail)});
    }
    auto files = engine::io::ListFiles(tables);
    if (!files) return files.GetError();

    for (const char* environment : {"alpha", "beta", "production"}) {
        const fs::path android = out / environment / "Android";
        const fs::path thumbnails = out / environment / "Thumbnails";
        const fs::path dataConfig = out / environment / "DataConfig";
        for (const fs::path& folder : {android, thumbnails, dataConfig})
            if (engine::Status made = engine::io::CreateFolders(folder); !made) return made;
        if (engine::Status placed = Place(pictures / "manifest.json", android / "manifest.json"); !placed)
            return placed;
        for (const PackageFiles& package : packages) {
            if (engine::Status placed = Place(package.zip, android / (package.name + ".zip")); !placed)
                return placed;
            if (engine::Status written =
                    engine::io::WriteBytes(thumbnails / (package.name + "_colthu.png"), package.thumbnail);
                !written)
                return written;
        }
        for (const std::string& file : *files)
            if (engine::Status placed = Place(tables / file, dataConfig / file); !placed) return placed;
    }

    const fs::path gamedata = out / "gamedata";
    if (engine::Status made = engine::io::CreateFolders(gamedata); !made) return made;
    for (const std::string& file : *files) {
        const fs::path path(file);
        if (path.extension() != ".json" || !IsServedResource(path.stem().string())) continue;
        if (engine::Status placed = Place(tables / file, gamedata / file); !placed) return placed;
    }
    if (engine::Status written = engine::io::WriteText(gamedata / "mails.json", kWelcomeMails); !written)
        return written;
    // The recommendation list is the catalogue's custom resource, a list of picture ids.
    auto recommended = engine::io::ReadText(tables / "Recommend.txt");
    if (!recommended) return recommended.GetError();
    nlohmann::json ids = nlohmann::json::array();
    std::stringstream list(*recommended);
    for (std::string id; std::getline(list, id, ',');) {
        id.erase(0, id.find_first_not_of(" \r\n\t"));
        id.erase(id.find_last_not_of(" \r\n\t") + 1);
        if (!id.empty()) ids.push_back(id);
    }
    return engine::io::WriteText(gamedata / "Cards_custom.json", ids.dump());
}

}  // namespace tools
