/*
 * Reads, writes, moves and sweeps files, reporting failures as Status or Result values. Writes go
 * through StagedFile: the bytes land in a hidden temporary beside the target, are flushed, and a
 * rename then puts them in place, so a reader sees either the old file or the whole new one.
 * MoveFile falls back on the same path when a rename cannot cross file systems. SweepLeftovers
 * later removes temporaries that an interrupted write left behind, which ties its name patterns to
 * those TemporaryNameFor produces.
 */
#include "engine/io/Io.h"
#include "engine/io/StagedFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <system_error>

namespace engine::io {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 255;
// Whole-file reads go through memory; anything this big is not a file the game reads whole.
constexpr std::uint64_t kMaxReadBytes = std::uint64_t{1} << 31;

// Callers pass errno as an argument so that it is captured before any later call can change it. A
// used-up quota gets the same message as a full disk, as both leave no room to write.
Error ErrnoError(std::string_view what, const Path& path, int error) {
    if (error == ENOSPC || error == EDQUOT)
        return Error(fmt::format("{} {}: no space left on device", what, path.string()));
    return Error(fmt::format("{} {}: {}", what, path.string(), std::strerror(error)));
}

Error CodeError(std::string_view what, const Path& path, const std::error_code& code) {
    return Error(fmt::format("{} {}: {}", what, path.string(), code.message()));
}

// Sole owner of a descriptor. Copying is deleted because two owners would close the same number
// twice, and the second close could hit a file opened in between.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    [[nodiscard]] int Get() const { return m_fd; }
    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    // close() can report a delayed write error, so callers that wrote must check it.
    [[nodiscard]] int Close() {
        const int fd = m_fd;
        // Forgotten before the close, so the destructor does not repeat it even when close reports
        // an error. Call this at most once per object.
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd = -1;
};

// write may accept fewer bytes than asked, so the loop continues from where it stopped: if 4096 of
// 10000 are taken, the next call starts at offset 4096. An interrupted call is retried, and an
// empty span succeeds without writing.
Status WriteAll(int fd, std::span<const std::uint8_t> bytes, const Path& path) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + offset, bytes.size() - offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return ErrnoError("cannot write", path, errno);
        }
        offset += static_cast<std::size_t>(written);
    }
    return {};
}

std::string RandomSuffix() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
        // Entropy is not a matter of correctness here: O_EXCL catches collisions.
        bits = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
               static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&bits));
    }
    // Padded to exactly 16 hex digits. IsWriteLeftover recognises temporaries by that length, so
    // both have to change together.
    return fmt::format("{:016x}", bits);
}

// Hidden, and never ending like the target, so suffix scans of a folder do not pick it up.
Path TemporaryNameFor(const Path& target) {
    std::string stem = target.filename().string();
    // Leaves space for the leading dot, the mark and the suffix. A 255-byte name is cut to 233,
    // which gives 1 + 233 + 4 + 16 = 254 bytes and stays within the limit.
    constexpr std::size_t kRoomForSuffix = 1 + 5 + 16;
    if (stem.size() > kMaxNameBytes - kRoomForSuffix) stem.resize(kMaxNameBytes - kRoomForSuffix);
    // Placed in the target's own folder, because rename works only within one file system.
    // "save.dat" becomes something like ".save.dat.tmp0123456789abcdef".
    return target.parent_path() / fmt::format(".{}.tmp{}", stem, RandomSuffix());
}

// A bare file name has an empty parent, and open would fail on an empty path; "." names the same
// folder.
Path FolderOf(const Path& path) {
    Path folder = path.parent_path();
    return folder.empty() ? Path(".") : folder;
}

}  // namespace

// ---- Durable replace -----------------------------------------------------------------------

namespace detail {

// A rename is recorded in the folder, so flushing the file alone does not make its new name
// survive a power cut. EINVAL is let through because some file systems do not support flushing a
// folder.
Status SyncFolder(const Path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) return ErrnoError("cannot open folder", folder, errno);
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) return ErrnoError("cannot flush folder", folder, errno);
    return {};
}

// Does everything that can fail for lack of space or rights before the target is touched. The
// caller gets a flushed, closed temporary and decides with Commit whether it replaces the target.
// Errors name the target, which is the path the caller knows.
Result<StagedFile> StagedFile::Write(const Path& target, std::span<const std::uint8_t> bytes) {
    if (target.filename().empty())
        return Error(fmt::format("cannot write {}: not a file name", target.string()));
    Path temporary;
    int fd = -1;
    // Only a name collision is worth another try, with a new random suffix; any other error ends
    // the attempt at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = TemporaryNameFor(target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return ErrnoError("cannot create", target, errno);
    }
    if (fd < 0) return ErrnoError("cannot create", target, EEXIST);
    // From here on the temporary belongs to the StagedFile, whose destructor removes it on failure.
    StagedFile staged(target, temporary);
    // Declared after staged, so on an early return the descriptor is closed first and the
    // temporary is removed after that.
    FileDescriptor file(fd);
    if (Status written = WriteAll(file.Get(), bytes, target); !written) return written.GetError();
    // The data must be on disk before Commit renames it. Otherwise a crash could leave the
    // target's name on an empty or partial file.
    if (::fsync(file.Get()) != 0) return ErrnoError("cannot flush", target, errno);
    if (file.Close() != 0) return ErrnoError("cannot close", target, errno);
    return staged;
}

// exchange leaves the source's temporary path empty, which a plain move of a path does not
// promise. An empty path marks an object with nothing to delete, so just one of the two removes
// the file.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temporary(std::exchange(other.m_temporary, {})) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        // The file staged so far would lose its owner here, so it is removed before the new path
        // is taken over.
        if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
        m_target = std::move(other.m_target);
        m_temporary = std::exchange(other.m_temporary, {});
    }
    return *this;
}

// The path is empty after a successful Commit or a move; in other cases the staged file was
// abandoned and is deleted.
StagedFile::~StagedFile() {
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
}

// Works once: a second call finds nothing staged and returns an error. If the rename fails, the
// temporary stays owned and the old target is unchanged.
Status StagedFile::Commit() {
    if (m_temporary.empty())
        return Error(fmt::format("cannot replace {}: nothing staged", m_target.string()));
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return ErrnoError("cannot replace", m_target, errno);
    // Cleared before the folder flush, since the temporary name is gone after the rename. A flush
    // error is therefore returned with the new content already in place.
    m_temporary.clear();
    return SyncFolder(FolderOf(m_target));
}

}  // namespace detail

// If staging fails, the existing file keeps its content.
Status WriteBytes(const Path& path, std::span<const std::uint8_t> bytes) {
    Result<detail::StagedFile> staged = detail::StagedFile::Write(path, bytes);
    if (!staged) return staged.GetError();
    return staged->Commit();
}

Status WriteText(const Path& path, std::string_view text) {
    return WriteBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// ---- Reads ---------------------------------------------------------------------------------

Result<Bytes> ReadBytes(const Path& path) {
    // The checks below use this open descriptor rather than the path, so they apply to the very
    // file that is read, even if the path is replaced meanwhile.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) return ErrnoError("cannot open", path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return ErrnoError("cannot read", path, errno);
    if (!S_ISREG(info.st_mode))
        return Error(fmt::format("cannot read {}: not a regular file", path.string()));
    if (static_cast<std::uint64_t>(info.st_size) >= kMaxReadBytes)
        return Error(fmt::format("cannot read {}: file too large", path.string()));
    Bytes bytes(static_cast<std::size_t>(info.st_size));
    std::size_t offset = 0;
    // The length can change under us: read to the end of the file rather than trusting it.
    std::uint8_t probe[16384];
    for (;;) {
        // Once the expected bytes are in, reads go to the probe to find the end or extra data. A
        // 10-byte file fills the buffer, then the probe gets 0 and the loop ends. If it grew to
        // 15, the probe gets 5, which are appended, and size and offset are both 15 again.
        const bool full = offset == bytes.size();
        std::uint8_t* into = full ? probe : bytes.data() + offset;
        const std::size_t room = full ? sizeof probe : bytes.size() - offset;
        const ssize_t got = ::read(file.Get(), into, room);
        if (got < 0) {
            if (errno == EINTR) continue;
            return ErrnoError("cannot read", path, errno);
        }
        if (got == 0) break;
        if (full) {
            // The limit is checked again here because a growing file can pass it after the size
            // check above.
            if (bytes.size() + static_cast<std::size_t>(got) >= kMaxReadBytes)
                return Error(fmt::format("cannot read {}: file too large", path.string()));
            bytes.insert(bytes.end(), probe, probe + got);
        }
        offset += static_cast<std::size_t>(got);
    }
    // Trims the unused tail if the file became shorter after its size was taken.
    bytes.resize(offset);
    return bytes;
}

Result<std::string> ReadText(const Path& path) {
    Result<Bytes> bytes = ReadBytes(path);
    if (!bytes) return bytes.GetError();
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Drops a UTF-8 byte order mark so that parsers do not meet it as the first character. The
    // text is not otherwise checked or converted.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return std::string(text);
}

// ---- Files and folders ---------------------------------------------------------------------

bool Exists(const Path& path) {
    std::error_code code;
    return fs::exists(path, code);
}

bool IsFile(const Path& path) {
    std::error_code code;
    return fs::is_regular_file(path, code);
}

// Answers like IsFile but skips building a Path for ordinary lengths, by adding the terminator in
// a stack buffer. Paths of 4096 bytes or more take the slower route.
bool IsFileAt(std::string_view path) {
    char text[4096];
    if (path.size() >= sizeof(text)) return IsFile(Path(path));
    // stat would stop at an embedded NUL and test a shorter path than the one asked about.
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    std::memcpy(text, path.data(), path.size());
    text[path.size()] = '\0';
    struct stat info {};
    return ::stat(text, &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const Path& path) {
    std::error_code code;
    return fs::is_directory(path, code);
}

Status DeleteFile(const Path& path) {
    if (IsFolder(path)) return Error(fmt::format("cannot delete {}: it is a folder", path.string()));
    // A file that is already gone counts as deleted, so the call can be repeated.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return ErrnoError("cannot delete", path, errno);
    return {};
}

// Replaces an existing file at the destination, but not a folder. An error from the last steps
// does not mean that nothing moved: the flushes run after the rename.
Status MoveFile(const Path& from, const Path& to) {
    if (IsFolder(to)) return Error(fmt::format("cannot move onto {}: it is a folder", to.string()));
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // Saved at once, because IsFile below may overwrite errno before the message is built.
        const int error = errno;
        // Another file system (the data folders are settings): copy durably, then drop the source.
        if (error == EXDEV && IsFile(from)) {
            Result<Bytes> bytes = ReadBytes(from);
            if (!bytes) return bytes.GetError();
            if (Status written = WriteBytes(to, *bytes); !written) return written;
            // Comes only after the copy has been written and flushed. If this delete fails, the
            // file exists in both places and the error is returned.
            return DeleteFile(from);
        }
        return Error(
            fmt::format("cannot move {} to {}: {}", from.string(), to.string(), std::strerror(error)));
    }
    if (Status synced = detail::SyncFolder(FolderOf(to)); !synced) return synced;
    // Both folders changed, so both are flushed. The comparison is by spelling; two spellings of
    // one folder just cost a second flush.
    if (FolderOf(from) != FolderOf(to)) return detail::SyncFolder(FolderOf(from));
    return {};
}

// Creates missing parents too, and succeeds if the folder already exists.
Status CreateFolders(const Path& path) {
    std::error_code code;
    fs::create_directories(path, code);
    if (code) return CodeError("cannot create folder", path, code);
    if (!IsFolder(path))
        return Error(fmt::format("cannot create folder {}: a file is in the way", path.string()));
    return {};
}

Status DeleteFolderTree(const Path& path) {
    std::error_code code;
    if (!fs::exists(fs::symlink_status(path, code))) return {};
    // symlink_status does not follow links, so a link to a folder is refused here and its target's
    // contents stay. A missing path was already reported as success.
    if (!fs::is_directory(fs::symlink_status(path, code)))
        return Error(fmt::format("cannot delete folder {}: not a folder", path.string()));
    fs::remove_all(path, code);
    if (code) return CodeError("cannot delete folder", path, code);
    return {};
}

// Returns bare names of regular files directly in the folder, without descending into subfolders.
Result<std::vector<std::string>> ListFiles(const Path& folder) {
    std::error_code code;
    fs::directory_iterator it(folder, code);
    if (code) return CodeError("cannot list", folder, code);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::error_code typeCode;
        if (entry.is_regular_file(typeCode)) names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting makes results repeatable. The order is by bytes:
    // "file10" comes before "file2".
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::uint64_t> FileLength(const Path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return ErrnoError("cannot read length of", path, errno);
    if (!S_ISREG(info.st_mode))
        return Error(fmt::format("cannot read length of {}: not a file", path.string()));
    return static_cast<std::uint64_t>(info.st_size);
}

Result<DiskSpace> GetDiskSpace(const Path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return ErrnoError("cannot read disk space of", folder, errno);
    const std::uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    // f_bavail leaves out blocks reserved for privileged users, so the first figure is what an
    // ordinary process can still use; the second is the total size.
    return DiskSpace{static_cast<std::uint64_t>(info.f_bavail) * unit,
                     static_cast<std::uint64_t>(info.f_blocks) * unit};
}

// Returns null for an acceptable name, otherwise a string literal with the reason, which the
// caller must not free.
const char* ChildNameRefusal(std::string_view name) {
    if (name.empty()) return "empty";
    if (name.size() > kMaxNameBytes) return "longer than 255 bytes";
    if (name == "." || name == "..") return "not a file name";
    if (name.find('\0') != std::string_view::npos) return "holds NUL";
    if (name.find('/') != std::string_view::npos) return "holds a separator";
    // Backslash is an ordinary character here, but it separates paths in names made elsewhere.
    if (name.find('\\') != std::string_view::npos) return "holds a separator";
    // Stricter than a check for the parent folder alone: "a..b" is refused as well.
    if (name.find("..") != std::string_view::npos) return "holds \"..\"";
    return nullptr;
}

// Joins only a single name, so the result lies directly inside the folder.
Result<Path> ChildPath(const Path& folder, std::string_view name) {
    if (const char* why = ChildNameRefusal(name))
        return Error(fmt::format("refused file name \"{}\": {}", name, why));
    return folder / Path(std::string(name));
}

namespace {

// The cast is required because the ctype functions are undefined for negative values, which a
// plain char may hold. Empty text passes, so callers check the length themselves.
bool AllOf(std::string_view text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// "<name>.corrupt-<digits>": the name and the time it was set aside.
std::optional<std::pair<std::string, std::uint64_t>> SetAsideName(std::string_view fileName) {
    constexpr std::string_view kMark = ".corrupt-";
    // Searches from the back, so a stored name that itself holds the mark survives:
    // "a.corrupt-1.corrupt-2" gives "a.corrupt-1" and 2.
    const std::size_t at = fileName.rfind(kMark);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const std::string_view digits = fileName.substr(at + kMark.size());
    // Any 19-digit number is below the 64-bit limit of about 1.8e19, so stoull further down cannot
    // throw.
    if (digits.empty() || digits.size() > 19 || !AllOf(digits, &::isdigit)) return std::nullopt;
    return std::pair{std::string(fileName.substr(0, at)), std::stoull(std::string(digits))};
}

}  // namespace

// Two endings qualify: ".tmp" with 16 hex digits, as StagedFile makes them, and ".part" with 6
// letters or digits. Both need a leading dot, so a visible file never matches.
bool IsWriteLeftover(std::string_view fileName) {
    if (fileName.size() < 2 || fileName.front() != '.') return false;
    const auto endsWithMark = [fileName](std::string_view mark, std::size_t length, int (*test)(int)) {
        // Requires the dot and at least one more character before the mark, and keeps the
        // subtractions below from wrapping. The shortest ".tmp" match has 2 + 4 + 16 = 22
        // characters.
        if (fileName.size() < 2 + mark.size() + length) return false;
        const std::string_view tail = fileName.substr(fileName.size() - length);
        return fileName.substr(fileName.size() - length - mark.size(), mark.size()) == mark &&
               AllOf(tail, test);
    };
    return endsWithMark(".tmp", 16, &::isxdigit) || endsWithMark(".part", 6, &::isalnum);
}

// Must not run while a write into this tree is in progress: its temporary looks like a leftover,
// and Commit would then have nothing to rename. A file that cannot be removed is left out of the
// counts and does not stop the sweep.
SweepCounts SweepLeftovers(const Path& folder, std::size_t keepSetAside) {
    SweepCounts counts;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return counts;
    // Per folder and stored name, its set-aside copies, newest kept.
    std::map<std::pair<Path, std::string>, std::vector<std::pair<std::uint64_t, Path>>> setAside;
    auto it = std::filesystem::recursive_directory_iterator(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        // Links are skipped, so the sweep touches only real files in the tree.
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const std::string name = entry.path().filename().string();
        if (IsWriteLeftover(name)) {
            std::error_code removeError;
            if (std::filesystem::remove(entry.path(), removeError)) ++counts.temporaries;
        } else if (auto aside = SetAsideName(name)) {
            // The folder is part of the key, so equal names in different folders each keep their
            // own copies. Deleting waits until the walk is over, when all copies are known.
            setAside[{entry.path().parent_path(), aside->first}].emplace_back(aside->second, entry.path());
        }
    }
    for (auto& [owner, copies] : setAside) {
        if (copies.size() <= keepSetAside) continue;
        // Newest first, so everything from index keepSetAside on is surplus. Keeping 2 of the
        // stamps 100, 300 and 200 removes only 100; keeping 0 removes them all.
        std::sort(copies.begin(), copies.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = keepSetAside; i < copies.size(); ++i) {
            std::error_code removeError;
            if (std::filesystem::remove(copies[i].second, removeError)) ++counts.setAside;
        }
    }
    return counts;
}

}  // namespace engine::io
