// CommonUtil: JSON text and whole local files.

#include "core/CommonUtil.h"
#include "core/ExceptionReports.h"
#include "core/FreeDiskSpaceSource.h"
#include "core/PathConstant.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <limits>

namespace {

// Saves, loads, renames and deletes whole files, with failures turned into log lines and return
// values. The methods that take a path to change first pass it through Refused, which limits them
// to the writable data folders; reading has no such limit. The engine's io functions then do the
// work, and a failed save also logs the free disk space. Text and byte saves share the same write
// call, text being viewed as bytes without a copy.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// True means the caller must stop; the refusal is already logged, with what naming the attempted
// action.
bool Refused(const std::string& path, std::string_view what) {
    if (PathConstant::IsWritablePath(path)) return false;
    engine::Log::Error("refused to {} \"{}\": outside the data folders", what, path);
    return true;
}

// Called after a failed write, so the log shows whether a full disk may be the cause.
void LogFreeSpace() {
    engine::Log::Info("free disk space =  {}", FreeDiskSpaceSource::Get().FreeDiskSpace());
}

}  // namespace

void CommonUtil::LogLoadDataError(const std::string& message) {
    engine::Log::Error("[LoadDataToObject] ex:{}", message);
}

bool CommonUtil::SaveDataToLocal(std::string_view data, const std::string& fileName) {
    if (Refused(fileName, "write")) return false;
    const engine::Status written = engine::io::WriteBytes(fileName, AsBytes(data));
    if (written) return true;
    LogFreeSpace();
    // Text saves are reported here because the caller gets only a bool; SaveBytesToLocal hands the
    // error back and leaves reporting to its caller.
    ExceptionReports::Get().ReportException(
        fmt::format("SaveDataToLocal {}: {}", fileName, written.GetError().Message()),
        LogSeverity::LogException, CustomLogType::SaveData);
    return false;
}

engine::Status CommonUtil::SaveBytesToLocal(std::span<const std::uint8_t> bytes, const std::string& path) {
    if (Refused(path, "write")) return engine::Error(fmt::format("refused path \"{}\"", path));
    engine::Status written = engine::io::WriteBytes(path, bytes);
    if (!written) LogFreeSpace();
    return written;
}

engine::Result<std::string> CommonUtil::LoadDataToLocal(const std::string& fileName) {
    auto length = engine::io::FileLength(fileName);
    if (!length) return length.GetError();
    // The length is checked before any content is read, so a file above 2147483647 bytes is turned
    // away without being loaded into memory.
    if (*length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return engine::Error(fmt::format("{} is too large ({} bytes)", fileName, *length));
    return engine::io::ReadText(fileName);
}

void CommonUtil::DeleteLocalFile(const std::string& fileName) {
    // The path is judged before the file is looked for, so a path outside the folders is logged
    // even if nothing is there; a missing file inside them is passed over quietly.
    if (Refused(fileName, "delete") || !engine::io::IsFile(fileName)) return;
    if (auto removed = engine::io::DeleteFile(fileName); !removed)
        engine::Log::Error("cannot delete {}: {}", fileName, removed.GetError().Message());
}

void CommonUtil::DeleteAllObjectCache() {
    const std::string cache = PathConstant::PersistentDataPath() + "/Cache";
    // A missing cache folder is a normal state and not an error.
    if (!engine::io::IsFolder(cache)) return;
    if (auto removed = engine::io::DeleteFolderTree(cache); !removed)
        engine::Log::Error("cannot delete {}: {}", cache, removed.GetError().Message());
}

void CommonUtil::ReFileName(const std::string& oldName, const std::string& newName) {
    // Both ends need the check, since a move removes the old file as well as replacing the new
    // one.
    if (Refused(oldName, "move") || Refused(newName, "replace")) return;
    if (!engine::io::IsFile(oldName)) return;
    engine::Log::Info("ReFileName oldName:{},newName:{}", oldName, newName);
    // One rename replaces the target, so a reader sees the old file or the new, never neither.
    if (auto moved = engine::io::MoveFile(oldName, newName); !moved) {
        engine::Log::Error("ReFileName {} ex:{}", oldName, moved.GetError().Message());
        ExceptionReports::Get().ReportException(
            fmt::format("ReFileName {}: {}", oldName, moved.GetError().Message()), LogSeverity::LogException,
            CustomLogType::Login);
    }
}
