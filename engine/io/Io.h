#pragma once
// Files, folders, durable whole-file writes, zip reading and JSON text, all as error values.
// Every whole-file writer goes through a temporary file beside the target that is flushed to
// disk and renamed over it, so a crash leaves the old content or the new, never half of either.

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

using Path = std::filesystem::path;
using Bytes = std::vector<std::uint8_t>;

// ---- Whole files -------------------------------------------------------------------------

[[nodiscard]] Result<Bytes> ReadBytes(const Path& path);
// UTF-8 text; a leading byte-order mark written by another tool is dropped.
[[nodiscard]] Result<std::string> ReadText(const Path& path);

// Durable replace: the target holds either its old content or all of the new. The folder must
// exist (missing folders are an error, not created here).
[[nodiscard]] Status WriteBytes(const Path& path, std::span<const std::uint8_t> bytes);
// Written as UTF-8 without a byte-order mark.
[[nodiscard]] Status WriteText(const Path& path, std::string_view text);

// ---- Files and folders -------------------------------------------------------------------

[[nodiscard]] bool Exists(const Path& path);
[[nodiscard]] bool IsFile(const Path& path);
// The same for a path held as text, without building a Path (no allocation for paths up to 4 KB):
// for checks made on every frame of a scrolling list.
[[nodiscard]] bool IsFileAt(std::string_view path);
[[nodiscard]] bool IsFolder(const Path& path);
// A missing file is not an error; a folder is.
[[nodiscard]] Status DeleteFile(const Path& path);
// Replaces an existing target in one step; the folder is flushed so the move survives a crash.
[[nodiscard]] Status MoveFile(const Path& from, const Path& to);
// With missing parents; an existing folder is fine.
[[nodiscard]] Status CreateFolders(const Path& path);
// Everything below it too; a missing folder is not an error.
[[nodiscard]] Status DeleteFolderTree(const Path& path);
// Names of the regular files directly in the folder (no subfolders), sorted.
[[nodiscard]] Result<std::vector<std::string>> ListFiles(const Path& folder);
[[nodiscard]] Result<std::uint64_t> FileLength(const Path& path);

struct DiskSpace {
    std::uint64_t freeBytes = 0;  // available to this (unprivileged) process
    std::uint64_t totalBytes = 0;
};
[[nodiscard]] Result<DiskSpace> GetDiskSpace(const Path& folder);

// Joins a single file name below a folder, refusing anything that could point elsewhere: names
// come from servers and archives. Refused: empty, ".", "..", a separator, NUL, over 255 bytes.
[[nodiscard]] Result<Path> ChildPath(const Path& folder, std::string_view name);
// Why ChildPath would refuse the name; null when it takes it. Allocates nothing.
[[nodiscard]] const char* ChildNameRefusal(std::string_view name);

// ---- Start-up sweep -----------------------------------------------------------------------

struct SweepCounts {
    std::size_t temporaries = 0;  // removed leftovers of writes a kill cut short
    std::size_t setAside = 0;     // removed older set-aside damaged files
};
// Run at start-up, before anything writes in the folder: removes, in it and below it (links are
// not followed), the temporary files of the durable writer (".<name>.tmp<16 hex digits>") and of
// file downloads (".<name>.part<6 characters>"), and keeps only the newest keepSetAside of each
// file's set-aside copies ("<name>.corrupt-<milliseconds>").
SweepCounts SweepLeftovers(const Path& folder, std::size_t keepSetAside = 3);
[[nodiscard]] bool IsWriteLeftover(std::string_view fileName);

// ---- Zip archives ------------------------------------------------------------------------

struct ZipEntry {
    std::string name;  // as stored, '/' separated
    bool isFolder = false;
    std::uint64_t size = 0;  // uncompressed, as the archive claims it
};

struct ZipLimits {
    std::uint64_t maxEntryBytes = 256ull << 20;
    std::uint64_t maxTotalBytes = 1ull << 30;
    std::size_t maxEntries = 65536;
};

class ZipArchive {
public:
    [[nodiscard]] static Result<ZipArchive> Open(const Path& path);
    // An archive in memory: what was checked is what is read, whatever happens to the file.
    [[nodiscard]] static Result<ZipArchive> OpenBytes(std::shared_ptr<const Bytes> bytes);
    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    // In archive order.
    [[nodiscard]] const std::vector<ZipEntry>& Entries() const { return m_entries; }
    // The whole entry, refused when it is (or turns out to be) larger than maxBytes, or fails its checksum.
    [[nodiscard]] Result<Bytes> Extract(std::size_t index, std::uint64_t maxBytes) const;
    [[nodiscard]] Result<Bytes> Extract(std::string_view name, std::uint64_t maxBytes) const;
    [[nodiscard]] bool IsSymlink(std::size_t index) const;

private:
    struct Handle;
    ZipArchive() = default;
    [[nodiscard]] static Result<ZipArchive> FromHandle(std::unique_ptr<Handle> handle,
                                                       const std::string& name);
    std::unique_ptr<Handle> m_handle;
    std::vector<ZipEntry> m_entries;
};

// Every file entry lands as outPath/<last name component> (folders inside the archive are
// dropped; entries whose last component is empty are skipped); outPath is created. The whole
// archive is refused, before anything is written, when an entry name is absolute, holds "..",
// is a symlink, or breaks the limits. Files are staged beside their targets and renamed in only
// once every entry has been read, so a failure leaves the folder as it was.
[[nodiscard]] Status ExtractFlat(const Path& archive, const Path& outPath, const ZipLimits& limits = {});

// ---- JSON --------------------------------------------------------------------------------

// Never throws; the error names the byte where parsing stopped. Text nested deeper than
// kMaxJsonDepth (JsonDepth.h) is refused.
[[nodiscard]] Result<nlohmann::ordered_json> ParseJson(std::string_view text);

enum class JsonLayout { Compact, Indented };
// Invalid UTF-8 in strings is replaced (U+FFFD) instead of failing.
[[nodiscard]] std::string DumpJson(const nlohmann::ordered_json& json,
                                   JsonLayout layout = JsonLayout::Compact);
[[nodiscard]] std::string DumpJson(const nlohmann::json& json, JsonLayout layout = JsonLayout::Compact);

}  // namespace engine::io
