/*
 * Reads zip archives through libzip and unpacks them flat into one folder. Open and OpenBytes both
 * end in FromHandle, which copies the entry list out of libzip once, so later lookups and checks
 * work on that copy and only symlink tests and data reads go back to the library. ExtractFlat runs
 * in three passes whose order matters: judge the entries by name, kind and claimed size, then read
 * and stage each planned file, then rename the staged files into place. Failures travel as error
 * values, and an early return releases the archive and the uncommitted temporaries through
 * destructors.
 */
#include "engine/io/Io.h"
#include "engine/io/StagedFile.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <optional>

namespace engine::io {

namespace {

// The message belongs to the error object, so it is copied before zip_error_fini releases it.
std::string ArchiveErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Both slashes separate, whatever the platform: "a/b\c.txt" gives "c.txt", and "dir/" gives an
// empty view. The result points into name and must not outlive it.
std::string_view LastComponent(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Names are checked even though flat extraction keeps only the last component: an archive
// that tries to climb out of its folder is hostile, and nothing from it is trusted.
std::optional<std::string> HostileNameReason(std::string_view name) {
    if (name.empty()) return "empty name";
    if (name.front() == '/' || name.front() == '\\') return "absolute name";
    // Catches drive forms such as "C:x", at the price of refusing any name whose second character
    // is a colon.
    if (name.size() >= 2 && name[1] == ':') return "absolute name";
    std::size_t start = 0;
    // Compares whole components, so "a..b" passes while "a/.." is refused: the second round starts
    // at 2 and sees "..". With a trailing separator start equals the size, which substr still
    // accepts and answers with an empty component.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return "name climbs out with \"..\"";
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

struct ZipArchive::Handle {
    zip_t* archive = nullptr;
    // The archive is discarded in the destructor body, before members are destroyed, so the buffer
    // outlives its last reader.
    std::shared_ptr<const Bytes> bytes;  // an archive in memory reads from these
    ~Handle() {
        if (archive) zip_discard(archive);
    }
};

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// Handle.
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

Result<ZipArchive> ZipArchive::Open(const Path& path) {
    int code = 0;
    zip_t* raw = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!raw) return Error(fmt::format("cannot open archive {}: {}", path.string(), ArchiveErrorText(code)));
    auto handle = std::make_unique<Handle>();
    handle->archive = raw;
    return FromHandle(std::move(handle), path.string());
}

Result<ZipArchive> ZipArchive::OpenBytes(std::shared_ptr<const Bytes> bytes) {
    if (!bytes) return Error("cannot open archive: no bytes");
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; the shared pointer stored in the handle below
    // keeps it alive instead.
    zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
    zip_t* raw = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!raw) {
        // Opening takes over the source only on success, so after a failure it is still ours to
        // free.
        if (source) zip_source_free(source);
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return Error("cannot open archive in memory: " + text);
    }
    zip_error_fini(&error);
    auto handle = std::make_unique<Handle>();
    handle->archive = raw;
    handle->bytes = std::move(bytes);
    return FromHandle(std::move(handle), "in memory");
}

Result<ZipArchive> ZipArchive::FromHandle(std::unique_ptr<Handle> handle, const std::string& name) {
    ZipArchive archive;
    zip_t* raw = handle->archive;
    // Ownership moves before the first check, so each error return below also closes the archive.
    // raw stays usable because the handle keeps its address.
    archive.m_handle = std::move(handle);
    const zip_int64_t count = zip_get_num_entries(raw, 0);
    if (count < 0) return Error(fmt::format("cannot read archive {}", name));
    archive.m_entries.reserve(static_cast<std::size_t>(count));
    // Entries are stored in archive order without gaps, so a position in m_entries is also the
    // index libzip expects.
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(raw, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !stat.name)
            return Error(fmt::format("cannot read entry {} of archive {}", index, name));
        ZipEntry entry;
        entry.name = stat.name;
        entry.isFolder = !entry.name.empty() && entry.name.back() == '/';
        // An entry without a recorded size counts as 0 and then extracts only if it really is
        // empty.
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        archive.m_entries.push_back(std::move(entry));
    }
    return archive;
}

bool ZipArchive::IsSymlink(std::size_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_handle->archive, index, 0, &system, &attributes) != 0)
        return false;
    // The upper 16 bits hold the Unix mode only when the entry was made on Unix. For example,
    // 0xA1FF0000 shifts to 0xA1FF, whose type bits 0xA000 mean a link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

Result<Bytes> ZipArchive::Extract(std::size_t index, std::uint64_t maxBytes) const {
    if (index >= m_entries.size()) return Error(fmt::format("archive has no entry {}", index));
    const ZipEntry& entry = m_entries[index];
    if (entry.size > maxBytes)
        return Error(fmt::format("archive entry {} is {} bytes, over the limit of {}", entry.name, entry.size,
                                 maxBytes));
    zip_file_t* file = zip_fopen_index(m_handle->archive, index, 0);
    if (!file)
        return Error(
            fmt::format("cannot open archive entry {}: {}", entry.name, zip_strerror(m_handle->archive)));
    // Memory grows with the data that actually arrives, not with what the header claims.
    const std::size_t claimed = static_cast<std::size_t>(entry.size);
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    Bytes bytes(std::min(claimed, kChunk));
    std::size_t offset = 0;
    // Kept until the end instead of returned at once, so every path closes the file, and the error
    // text is taken while the file is still open.
    std::optional<Error> failure;
    while (offset < claimed) {
        // A claim of 3 MiB grows the buffer 1, 2, 3 MiB. The cap at claimed means a full read
        // leaves the buffer exactly the right size, with nothing to trim.
        if (offset == bytes.size()) bytes.resize(std::min(claimed, bytes.size() * 2));
        const zip_int64_t got = zip_fread(file, bytes.data() + offset, bytes.size() - offset);
        if (got < 0) {
            failure =
                Error(fmt::format("cannot read archive entry {}: {}", entry.name, zip_file_strerror(file)));
            break;
        }
        if (got == 0) break;
        offset += static_cast<std::size_t>(got);
    }
    if (!failure && offset != claimed)
        failure = Error(fmt::format("archive entry {} is shorter than it claims", entry.name));
    if (!failure) {
        // The stored size is the archive's word only: data beyond it is damage, not content.
        std::uint8_t extra = 0;
        // This read past the end is also where libzip reports a checksum mismatch, so it is needed
        // even for an empty entry.
        const zip_int64_t more = zip_fread(file, &extra, 1);
        if (more != 0)
            failure = Error(fmt::format("archive entry {} is damaged: {}", entry.name,
                                        more < 0 ? zip_file_strerror(file) : "longer than it claims"));
    }
    zip_fclose(file);
    if (failure) return *failure;
    return bytes;
}

// The match is exact, and among duplicate names the first in archive order is taken.
Result<Bytes> ZipArchive::Extract(std::string_view name, std::uint64_t maxBytes) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [name](const ZipEntry& entry) { return entry.name == name; });
    if (found == m_entries.end()) return Error(fmt::format("archive has no entry {}", name));
    return Extract(static_cast<std::size_t>(found - m_entries.begin()), maxBytes);
}

Status ExtractFlat(const Path& archivePath, const Path& outPath, const ZipLimits& limits) {
    Result<ZipArchive> archive = ZipArchive::Open(archivePath);
    if (!archive) return archive.GetError();
    const std::vector<ZipEntry>& entries = archive->Entries();
    if (entries.size() > limits.maxEntries)
        return Error(fmt::format("archive {} has {} entries, over the limit of {}", archivePath.string(),
                                 entries.size(), limits.maxEntries));

    struct Planned {
        std::size_t index = 0;
        Path target;
    };
    std::vector<Planned> planned;
    std::uint64_t totalBytes = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const ZipEntry& entry = entries[index];
        const auto refuse = [&](std::string_view why) {
            return Error(
                fmt::format("archive {} refused: entry \"{}\": {}", archivePath.string(), entry.name, why));
        };
        // Runs before folders are skipped, so a bad folder name refuses the archive too.
        if (std::optional<std::string> reason = HostileNameReason(entry.name)) return refuse(*reason);
        if (archive->IsSymlink(index)) return refuse("symbolic link");
        if (entry.isFolder) continue;
        const std::string_view last = LastComponent(entry.name);
        // Reached by names ending in a backslash, which isFolder does not cover.
        if (last.empty()) continue;
        Result<Path> target = ChildPath(outPath, last);
        if (!target) return refuse(target.GetError().Message());
        if (entry.size > limits.maxEntryBytes) return refuse("too large");
        // Sums claimed sizes, which also bounds the real output, since Extract fails an entry that
        // holds more than it claims.
        totalBytes += entry.size;
        if (totalBytes > limits.maxTotalBytes) return refuse("archive too large in total");
        planned.push_back({index, std::move(*target)});
    }

    if (Status created = CreateFolders(outPath); !created) return created;
    std::vector<detail::StagedFile> staged;
    staged.reserve(planned.size());
    for (const Planned& item : planned) {
        // A file cannot be renamed over a folder; finding that here stops the work before any
        // target has been replaced.
        if (IsFolder(item.target))
            return Error(fmt::format("cannot extract to {}: a folder is in the way", item.target.string()));
        Result<Bytes> bytes = archive->Extract(item.index, limits.maxEntryBytes);
        if (!bytes) return bytes.GetError();
        Result<detail::StagedFile> file = detail::StagedFile::Write(item.target, *bytes);
        if (!file) return file.GetError();
        staged.push_back(std::move(*file));
    }
    // Archive order: when two entries share a last component, the later one wins.
    for (detail::StagedFile& file : staged)
        if (Status committed = file.Commit(); !committed) return committed;
    return {};
}

}  // namespace engine::io
