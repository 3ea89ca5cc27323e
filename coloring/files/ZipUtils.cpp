#include "coloring/files/ZipUtils.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"

#include <algorithm>
#include <chrono>

namespace Vantrel {

namespace {

// A picture package holds three files of a few megabytes at most.
engine::io::ZipLimits PackageLimits() {
    engine::io::ZipLimits limits;
    limits.maxEntries = 256;
    limits.maxEntryBytes = std::uint64_t{64} << 20;
    limits.maxTotalBytes = std::uint64_t{128} << 20;
    return limits;
}

bool IsDotName(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == ".") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool ZipUtils::UnZipFile(const std::string& zipPath, const std::string& outPath,
                         const std::vector<std::string>& keep) {
    if (!engine::io::IsFile(zipPath)) return false;
    {
        // The reader refuses the rest of the hostile names; "." parts it would let through.
        auto archive = engine::io::ZipArchive::Open(zipPath);
        if (!archive) {
            engine::Log::Warning("cannot unpack {}: {}", zipPath, archive.GetError().Message());
            return false;
        }
        for (const engine::io::ZipEntry& entry : archive->Entries())
            if (IsDotName(entry.name)) {
                engine::Log::Warning("package {} refused: entry \"{}\" has a \".\" part", zipPath,
                                     entry.name);
                return false;
            }
    }
    // Unpacked beside the target first, so only the expected files move in and a refused
    // archive leaves the folder as it was.
    const std::string staging =
        outPath + ".unpack" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto cleanUp = [&] { (void)engine::io::DeleteFolderTree(staging); };
    if (engine::Status unpacked = engine::io::ExtractFlat(zipPath, staging, PackageLimits()); !unpacked) {
        engine::Log::Warning("cannot unpack {}: {}", zipPath, unpacked.GetError().Message());
        cleanUp();
        return false;
    }
    auto files = engine::io::ListFiles(staging);
    if (!files || !engine::io::CreateFolders(outPath)) {
        cleanUp();
        return false;
    }
    bool moved = true;
    for (const std::string& name : *files) {
        if (!keep.empty() && std::find(keep.begin(), keep.end(), name) == keep.end()) continue;
        if (engine::Status status = engine::io::MoveFile(staging + "/" + name, outPath + "/" + name);
            !status) {
            engine::Log::Error("cannot place {} from {}: {}", name, zipPath, status.GetError().Message());
            moved = false;
        }
    }
    cleanUp();
    return moved;
}

}  // namespace Vantrel
