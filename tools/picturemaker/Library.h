#pragma once
// The built-in picture library: packages made from a list of clip-art sources, with the index
// the catalogue reads, the package manifest, the per-region pixel counts the load test checks,
// the credits, and a montage of the whole set.

#include "engine/core/Result.h"
#include "engine/image/Image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace picturemaker {

struct LibraryEntry {
    std::string id;
    int width = 0;
    int height = 0;
    std::string source;  // path below the source root
    std::string licence;
    int version = 1;
};

// Lines "id WIDTHxHEIGHT source licence words...", '#' starts a comment.
[[nodiscard]] engine::Result<std::vector<LibraryEntry>> ReadLibraryList(std::string_view text);

// Writes "<id>.zip" per entry and "index.json", "manifest.json", "pixelcounts.json",
// "CREDITS.md" into the folder; a package whose bytes differ from the folder's manifest gets the
// next version.
[[nodiscard]] engine::Status BuildLibrary(const std::vector<LibraryEntry>& entries,
                                          const std::filesystem::path& sourceRoot,
                                          const std::filesystem::path& outFolder);

// Every picture of the folder's index: its final image beside its line art over white; then, with a
// vector folder, each vector picture of its index painted beside its thumbnail.
[[nodiscard]] engine::Result<engine::Image> Montage(const std::filesystem::path& libraryFolder, int tileSize,
                                                    const std::filesystem::path& vectorFolder = {});

}  // namespace picturemaker
