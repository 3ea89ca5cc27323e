/*
 * Turns a text list of clip-art sources into a folder of picture packages, and draws a contact
 * sheet from such a folder. The list reader refuses malformed entries with their line number, and
 * the builder takes its entries as they come. The builder makes one picture at a time and writes
 * its zip at once, but holds the rows of the four side files in memory until the last entry is
 * done. The contact sheet works from the folder alone: the index gives the ids, and each id leads
 * to a zip with the two images to show.
 */
#include "tools/picturemaker/Library.h"

#include "engine/io/Io.h"
#include "tools/picturemaker/PictureMaker.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace picturemaker {

namespace {

// Area average down to fit a tile, then centred on a white tile.
engine::Image Tile(const engine::Image& rgb, int tileSize) {
    // Whole-number box size, so the average needs no partial pixels: 1000x2000 into a 300 tile
    // gives factor 6 and a 166x333 image. The 4 columns and 2 rows left over are dropped.
    const int factor = std::max(1, std::max(rgb.width, rgb.height) / tileSize);
    const int w = rgb.width / factor, h = rgb.height / factor;
    engine::Image small = engine::Image::Create(w, h, engine::PixelFormat::RGB24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint8_t* p = rgb.PixelAt(x * factor + dx, y * factor + dy);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                }
            for (int c = 0; c < 3; ++c)
                small.PixelAt(x, y)[c] = static_cast<std::uint8_t>(sum[c] / (factor * factor));
        }
    }
    // The division above rounds down, so the result can still be larger than the tile; this takes
    // off the rest. The cap at 1 leaves a picture smaller than the tile at its own size.
    const double scale = std::min(1.0, static_cast<double>(tileSize) / std::max(w, h));
    const engine::Image fitted = engine::Resize(small, std::max(1, static_cast<int>(w * scale)),
                                                std::max(1, static_cast<int>(h * scale)));
    engine::Image tile = engine::Image::Create(tileSize, tileSize, engine::PixelFormat::RGB24);
    std::fill(tile.pixels.begin(), tile.pixels.end(), 225);  // shows where a rectangular picture ends
    // When the free space is odd, the extra pixel falls to the right and the top, as rows count
    // from the bottom.
    const int left = (tileSize - fitted.width) / 2, bottom = (tileSize - fitted.height) / 2;
    for (int y = 0; y < fitted.height; ++y)
        for (int x = 0; x < fitted.width; ++x)
            std::copy_n(fitted.PixelAt(x, y), 3, tile.PixelAt(left + x, bottom + y));
    return tile;
}

// Blends each pixel by its alpha over 255: alpha 0 gives white whatever the colour bytes hold,
// alpha 255 gives the colour unchanged, and a channel of 100 at alpha 128 gives 177. The input
// must have four bytes per pixel.
engine::Image OverWhite(const engine::Image& rgba) {
    engine::Image out = engine::Image::Create(rgba.width, rgba.height, engine::PixelFormat::RGB24);
    for (size_t i = 0; i < static_cast<size_t>(rgba.width) * static_cast<size_t>(rgba.height); ++i) {
        const std::uint8_t* p = &rgba.pixels[i * 4];
        for (int c = 0; c < 3; ++c)
            out.pixels[i * 3 + static_cast<size_t>(c)] =
                static_cast<std::uint8_t>((p[c] * p[3] + 255 * (255 - p[3])) / 255);
    }
    return out;
}

}  // namespace

// Stops at the first bad line and returns its error instead of a partial list. Text without
// entries gives an empty list, which is no error.
engine::Result<std::vector<LibraryEntry>> ReadLibraryList(std::string_view text) {
    std::vector<LibraryEntry> entries;
    std::set<std::string> ids;
    std::istringstream lines{std::string(text)};
    std::string lineText;
    int number = 0;
    while (std::getline(lines, lineText)) {
        // Counted before blank and comment lines are skipped, so a message names the line as an
        // editor shows it.
        ++number;
        // The cut falls at the first # anywhere in the line, so neither a source path nor a
        // licence can contain one.
        if (const size_t hash = lineText.find('#'); hash != std::string::npos) lineText.resize(hash);
        std::istringstream words(lineText);
        LibraryEntry entry;
        std::string size;
        if (!(words >> entry.id)) continue;
        if (!(words >> size >> entry.source) ||
            std::sscanf(size.c_str(), "%dx%d", &entry.width, &entry.height) != 2)
            return engine::Error(fmt::format("line {}: expected \"id WIDTHxHEIGHT source licence\"", number));
        std::string word;
        while (words >> word) entry.licence += (entry.licence.empty() ? "" : " ") + word;
        if (!IsPictureId(entry.id))
            return engine::Error(fmt::format("line {}: ids are a-z, 0-9 and _", number));
        // BuildLibrary appends the source to the root with the path operator, where an absolute
        // path would replace the root and ".." would climb out of it. The plain text search also
        // refuses a name such as a..b.
        if (entry.source.find("..") != std::string::npos || entry.source.starts_with('/'))
            return engine::Error(fmt::format("line {}: sources are paths below the source root", number));
        // Ids must be unique because they name the zip and key the pixel counts; a second entry
        // would overwrite the first one's. The test reads entry.id, so it has to come before the
        // move below.
        if (!ids.insert(entry.id).second)
            return engine::Error(fmt::format("line {}: id {} twice", number, entry.id));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The first failure ends the run. Zips written up to then stay in the folder, while the side files
// are still those of the earlier run, since they are written after the loop. An entry no longer
// listed drops out of the new index and manifest, but its old zip is not deleted.
engine::Status BuildLibrary(const std::vector<LibraryEntry>& entries, const std::filesystem::path& sourceRoot,
                            const std::filesystem::path& outFolder) {
    if (engine::Status made = engine::io::CreateFolders(outFolder); !made) return made;
    // A package whose bytes change gets the next version, so caches of the old one are replaced.
    std::map<std::string, std::pair<std::int64_t, std::string>> previous;
    // A manifest that is absent or does not parse leaves the map empty, and then each package
    // starts at the version its entry carries.
    if (engine::Result<std::string> text = engine::io::ReadText(outFolder / "manifest.json")) {
        if (engine::Result<engine::PackageManifest> old = engine::PackageManifest::Parse(*text)) {
            for (const engine::PackageManifestEntry& entry : old->Entries())
                previous[entry.name] = {entry.version, entry.sha256};
        }
    }
    nlohmann::ordered_json index = nlohmann::ordered_json::array();
    nlohmann::ordered_json manifest = nlohmann::ordered_json::array();
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    std::string credits =
        "# Credits of the built-in pictures\n\nEach picture was made by tools/picturemaker from the clip art "
        "named "
        "below (paths inside Debian's openclipart-svg package, /usr/share/openclipart/svg).\n\n"
        "| picture | source | licence |\n|---|---|---|\n";
    for (const LibraryEntry& entry : entries) {
        engine::Result<engine::io::Bytes> source = engine::io::ReadBytes(sourceRoot / entry.source);
        if (!source) return source.GetError();
        MakeOptions options;
        options.id = entry.id;
        options.width = entry.width;
        options.height = entry.height;
        engine::Result<Picture> picture = Make(*source, options);
        if (!picture) return engine::Error(entry.id + ": " + picture.GetError().Message());
        engine::Result<Package> package = BuildPackage(*picture);
        if (!package) return package.GetError();
        engine::Result<std::filesystem::path> zipPath = engine::io::ChildPath(outFolder, entry.id + ".zip");
        if (!zipPath) return zipPath.GetError();
        if (engine::Status written = engine::io::WriteBytes(*zipPath, package->zip); !written) return written;
        // Position i holds the count of uid i + 1, the order in which Finish lays out the regions.
        std::vector<int> pixels;
        for (const RegionInfo& region : picture->regions) pixels.push_back(region.pixelCount);
        index.push_back({{"id", entry.id},
                         {"width", picture->width},
                         {"height", picture->height},
                         {"regions", picture->regions.size()},
                         {"colours", picture->palette.size()},
                         {"package", entry.id + ".zip"}});
        // The entry's own version counts only for a package the old manifest does not know. With
        // version 3 on record, an equal digest keeps 3 and a different one gives 4. This relies on
        // equal input giving equal zip bytes; otherwise every run would raise every version.
        std::int64_t version = entry.version;
        if (const auto found = previous.find(entry.id); found != previous.end())
            version = found->second.second == package->sha256 ? found->second.first : found->second.first + 1;
        manifest.push_back({{"name", entry.id},
                            {"version", version},
                            {"size", package->zip.size()},
                            {"sha256", package->sha256}});
        counts[entry.id] = pixels;
        credits += fmt::format("| {} | {} | {} |\n", entry.id, entry.source, entry.licence);
        std::printf("%s: %dx%d, %zu regions, %zu colours, %zu bytes\n", entry.id.c_str(), picture->width,
                    picture->height, picture->regions.size(), picture->palette.size(), package->zip.size());
        for (const std::string& warning : picture->warnings)
            std::printf("    warning: %s\n", warning.c_str());
        std::fflush(stdout);
    }
    const std::pair<const char*, std::string> files[] = {
        {"index.json",
         engine::io::DumpJson(nlohmann::ordered_json{{"pictures", index}}, engine::io::JsonLayout::Indented) +
             "\n"},
        {"manifest.json", engine::io::DumpJson(nlohmann::ordered_json{{"packages", manifest}},
                                               engine::io::JsonLayout::Indented) +
                              "\n"},
        {"pixelcounts.json", engine::io::DumpJson(counts) + "\n"},
        {"CREDITS.md", credits}};
    for (const auto& [name, text] : files) {
        if (engine::Status written = engine::io::WriteText(outFolder / name, text); !written) return written;
    }
    return {};
}

// One package that cannot be opened, extracted or decoded fails the whole sheet.
engine::Result<engine::Image> Montage(const std::filesystem::path& libraryFolder, int tileSize) {
    engine::Result<std::string> indexText = engine::io::ReadText(libraryFolder / "index.json");
    if (!indexText) return indexText.GetError();
    engine::Result<nlohmann::ordered_json> index = engine::io::ParseJson(*indexText);
    if (!index || !index->contains("pictures")) return engine::Error("index.json without pictures");
    const auto& pictures = (*index)["pictures"];
    const int pairsPerRow = 4;
    const int gap = tileSize / 16;
    const int count = static_cast<int>(pictures.size());
    // Rounds up, so a part-filled last row still gets its space: 9 pictures make (9 + 3) / 4 = 3
    // rows.
    const int rows = (count + pairsPerRow - 1) / pairsPerRow;
    // A cell is two tiles and three gaps wide. With tileSize 160 the gap is 10, a cell 350 and the
    // sheet 1400 pixels wide, each row 180 high.
    const int width = pairsPerRow * (2 * tileSize + 3 * gap);
    // At least one row of pixels, so an empty index still gives an image with a size.
    const int height = std::max(1, rows * (tileSize + 2 * gap));
    engine::Image montage = engine::Image::Create(width, height, engine::PixelFormat::RGB24);
    std::fill(montage.pixels.begin(), montage.pixels.end(), 200);
    for (int i = 0; i < count; ++i) {
        const std::string id = pictures[static_cast<size_t>(i)].value("id", "");
        engine::Result<engine::io::ZipArchive> zip =
            engine::io::ZipArchive::Open(libraryFolder / (id + ".zip"));
        if (!zip) return zip.GetError();
        engine::Result<engine::io::Bytes> finalPng = zip->Extract(id + "_finial.png", 64u << 20);
        engine::Result<engine::io::Bytes> linePng = zip->Extract(id + "_la.png", 64u << 20);
        if (!finalPng || !linePng) return engine::Error(id + ": package without its images");
        engine::Result<engine::Image> finalImage = engine::DecodeImage(*finalPng);
        engine::Result<engine::Image> lineArt = engine::DecodeImage(*linePng);
        if (!finalImage || !lineArt) return engine::Error(id + ": undecodable image");
        // The line art holds its drawing in the alpha channel, so it has to be blended over white
        // before the alpha is dropped. The final image is opaque and only changes format.
        const engine::Image tiles[] = {
            Tile(engine::ConvertImage(*finalImage, engine::PixelFormat::RGB24), tileSize),
            Tile(OverWhite(engine::ConvertImage(*lineArt, engine::PixelFormat::RGBA32)), tileSize)};
        const int column = i % pairsPerRow;
        const int row = i / pairsPerRow;
        for (int t = 0; t < 2; ++t) {
            // Within a cell the first tile starts one gap in and the second half a gap after the
            // first. With tileSize 160, the second tile of column 1 starts at 350 + 10 + 165 =
            // 525.
            const int left = column * (2 * tileSize + 3 * gap) + gap + t * (tileSize + gap / 2);
            const int top = row * (tileSize + 2 * gap) + gap;
            // Turns the distance from the top into one from the bottom: with two rows of 180, row
            // 0 starts at 360 - 10 - 160 = 190. Tiles count rows the same way, so they are copied
            // without a flip.
            const int bottom = height - top - tileSize;  // montage rows count from the bottom
            for (int y = 0; y < tileSize; ++y)
                for (int x = 0; x < tileSize; ++x)
                    std::copy_n(tiles[t].PixelAt(x, y), 3, montage.PixelAt(left + x, bottom + y));
        }
    }
    return montage;
}

}  // namespace picturemaker
