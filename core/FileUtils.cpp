/*
 * Saves, reads and deletes files. Folder and file name pairs go through Below, which builds the
 * path piece by piece under a base folder; the background save and whole-path deletion are held
 * against PathConstant::IsWritablePath instead. Immediate saves end in WriteBelow and are finished
 * on return, while AsynSaveFile, AsynLoadTexture and LoadTexture hand work to the pool. The
 * fallback pool is the one thing kept between calls.
 */
#include "core/FileUtils.h"

#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/net/LocalFiles.h"
#include "engine/resources/Resources.h"
#include "engine/threads/WorkerPool.h"

#include <fmt/format.h>

#include <filesystem>

#include <unistd.h>

namespace {

// The service owner's pool, or (without one, in tools and tests) a small pool of our own.
engine::WorkerPool& Pool() {
    // Looked up on each call, so a pool registered later takes over from the fallback, which is
    // built only when no service is found.
    if (engine::WorkerPool* pool = engine::FindService<engine::WorkerPool>()) return *pool;
    static engine::WorkerPool own(2);
    return own;
}

// directory/filename below base, each part checked; nullopt (logged) when refused.
std::optional<std::string> Below(const std::string& base, std::string_view directory,
                                 std::string_view filename) {
    // Base "P", directory "a/b/" and filename "c.txt" give "P/a/b/c.txt". An empty directory has
    // no parts and puts the file directly in base.
    std::string path = base;
    const std::filesystem::path relative(directory);
    for (const auto& part : relative) {
        const std::string piece = part.string();
        // Iterating "/a" yields "/" first, so an absolute directory is refused before a piece is
        // added.
        if (piece.empty() || piece == "/") {
            if (relative.is_absolute()) {
                engine::Log::Error("refused folder \"{}\": not below the data folder", directory);
                return std::nullopt;
            }
            continue;  // a trailing separator
        }
        if (!PathConstant::IsSafeName(piece, "folder name")) return std::nullopt;
        path += "/" + piece;
    }
    if (!PathConstant::IsSafeName(filename)) return std::nullopt;
    return path + "/" + std::string(filename);
}

// Each step returns its own error and stops the rest, so a refused name creates no folder and
// leaves an existing file untouched.
engine::Status WriteBelow(const std::string& base, std::string_view directory, std::string_view filename,
                          std::span<const std::uint8_t> bytes) {
    auto path = Below(base, directory, filename);
    if (!path) return engine::Error(fmt::format("refused file name \"{}\"", filename));
    const std::filesystem::path file(*path);
    // The names are checked above, but a folder on the way may be a link out of the data folders;
    // the check resolves links, before any folder is made through them and again just before writing.
    const auto confined = [&] {
        return PathConstant::IsWritablePath(file) ? engine::Status{}
                                                  : engine::Status(engine::Error(fmt::format(
                                                        "refused \"{}\": outside the data folders", *path)));
    };
    if (auto inside = confined(); !inside) return inside;
    if (auto created = engine::io::CreateFolders(file.parent_path()); !created) return created;
    if (auto inside = confined(); !inside) return inside;
    return engine::io::WriteBytes(file, bytes);
}

// A view, not a copy: it is valid only while the text lives, which is enough because WriteBelow
// returns after the write.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string FileUtils::DATA_ROOT_PATH() { return PathConstant::StreamingAssetsPath() + "/"; }
std::string FileUtils::DATA_PERSISTENT_PATH() { return PathConstant::PersistentDataPath() + "/"; }

// The name may carry folders: "a/b.txt" splits into "a" and "b.txt", while "b.txt" alone has an
// empty parent and lands directly in the persistent folder.
engine::Status FileUtils::SaveStringToFile(std::string_view fileName, std::string_view text) {
    const std::filesystem::path name(fileName);
    return WriteBelow(PathConstant::PersistentDataPath(), name.parent_path().string(),
                      name.filename().string(), AsBytes(text));
}

// The text comes first here but second in the two-argument form; all are string views, so the
// compiler accepts swapped arguments.
engine::Status FileUtils::SaveStringToFile(std::string_view text, std::string_view directory,
                                           std::string_view filename) {
    return WriteBelow(PathConstant::PersistentDataPath(), directory, filename, AsBytes(text));
}

engine::Status FileUtils::SaveRawBytesToFile(std::span<const std::uint8_t> bytes, std::string_view directory,
                                             std::string_view filename) {
    return WriteBelow(PathConstant::PersistentDataPath(), directory, filename, bytes);
}

// Goes below ApplicationDataPath, unlike the text and byte saves. Encoding comes first, so its
// error returns before any folder is made.
engine::Status FileUtils::SaveTextureToFile(const engine::Image& texture, std::string_view directory,
                                            std::string_view filename) {
    auto png = engine::EncodePng(texture);
    if (!png) return png.GetError();
    return WriteBelow(PathConstant::ApplicationDataPath(), directory, filename, *png);
}

void FileUtils::SaveTextureToFile(const engine::Image& texture, const std::string& filePath) {
    // An empty image never reaches the encoder. Encoding runs on the calling thread; only the
    // write is put off to the pool.
    auto png = texture.IsEmpty() ? engine::Result<std::vector<std::uint8_t>>(engine::Error("empty texture"))
                                 : engine::EncodePng(texture);
    if (!png || png->empty()) return;
    AsynSaveFile(filePath, std::move(*png));
}

void FileUtils::AsynSaveFile(const std::string& filePath, engine::io::Bytes data) {
    if (!PathConstant::IsWritablePath(filePath)) {
        engine::Log::Error(" SaveTextureToFile Error ! refused \"{}\": outside the data folders", filePath);
        return;
    }
    // The durable replace writes a temporary file of its own beside the target and renames it over,
    // so two saves of one path never share a temporary and a failure keeps the old file.
    static_cast<void>(Pool().Run([filePath, data = std::move(data)] {
        // The job owns its path and bytes, since the caller may be gone by now. Its result is
        // discarded, so a failure shows only in the log.
        if (engine::Status saved = engine::io::WriteBytes(filePath, data); !saved)
            engine::Log::Error(" SaveTextureToFile Error ! {}", saved.GetError().Message());
    }));
}

bool FileUtils::FileExist(std::string_view directory, std::string_view filename) {
    auto path = Below(PathConstant::PersistentDataPath(), directory, filename);
    return path && engine::io::IsFile(*path);
}

void FileUtils::DeleteFile(std::string_view directory, std::string_view filename) {
    // A name that passes Below still goes through the whole-path check of the other overload.
    if (auto path = Below(PathConstant::PersistentDataPath(), directory, filename)) DeleteFile(*path);
}

void FileUtils::DeleteFile(const std::string& filePath) {
    if (!PathConstant::IsWritablePath(filePath)) {
        engine::Log::Error("refused to delete \"{}\": outside the data folders", filePath);
        return;
    }
    // A missing file counts as already deleted, so callers need no existence check.
    if (!engine::io::IsFile(filePath)) return;
    if (auto removed = engine::io::DeleteFile(filePath); !removed)
        engine::Log::Error("cannot delete {}: {}", filePath, removed.GetError().Message());
}

std::optional<std::string> FileUtils::LoadTextFromFile(std::string_view fileName) {
    // Split as in SaveStringToFile, so a text is read back under the name it was saved with.
    const std::filesystem::path name(fileName);
    auto path =
        Below(PathConstant::PersistentDataPath(), name.parent_path().string(), name.filename().string());
    if (!path) return std::nullopt;
    return LoadTextFromPath(*path);
}

std::optional<std::string> FileUtils::LoadTextFromPath(const std::string& path) {
    // Missing is an ordinary answer and stays quiet; a file that is there but cannot be read is
    // logged. An empty file gives an empty text, not nullopt.
    if (!engine::io::IsFile(path)) return std::nullopt;
    auto text = engine::io::ReadText(path);
    if (!text) {
        engine::Log::Error("cannot read {}: {}", path, text.GetError().Message());
        return std::nullopt;
    }
    return std::move(*text);
}

std::optional<std::string> FileUtils::LoadTextAssetFromPath(const std::string& path) {
    auto text = LoadTextFromPath(path);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::optional<std::string> FileUtils::LoadTextAssetResource(std::string_view fileName) {
    return engine::Resources::LoadText(fileName);
}

engine::Result<std::string> FileUtils::LoadJsonDataEditor(std::string_view path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) return engine::Error(fmt::format("no text resource \"{}\"", path));
    return std::move(*text);
}

// Reads and decodes on the calling thread; LoadTexture is the form that keeps this work off the
// frame loop.
std::shared_ptr<engine::Image> FileUtils::LoadTextureFromPath(const std::string& path) {
    if (!engine::io::IsFile(path)) return nullptr;
    auto bytes = engine::io::ReadBytes(path);
    if (!bytes) return nullptr;
    auto image = engine::DecodeImage(*bytes);
    if (!image) {
        engine::Log::Error("cannot decode {}: {}", path, image.GetError().Message());
        return nullptr;
    }
    return std::make_shared<engine::Image>(std::move(*image));
}

void FileUtils::AsynLoadTexture(const std::string& path, BytesCallback callball) {
    if (path.empty() || !engine::io::IsFile(path)) {
        callball(std::nullopt);
        return;
    }
    static_cast<void>(Pool().Run([path, callball = std::move(callball)] {
        // The file may have vanished since the check above, so the read can still fail; callball
        // then gets nullopt on the worker.
        auto bytes = engine::io::ReadBytes(path);
        if (!bytes) {
            engine::Log::Error("AsynLoadTexture, Error:{}", bytes.GetError().Message());
            callball(std::nullopt);
            return;
        }
        callball(std::move(*bytes));
    }));
}

// Both parameters are taken by value because the coroutine uses them after suspending, when the
// caller's own objects may be gone.
engine::Task<> FileUtils::LoadTexture(std::string path, std::shared_ptr<LoadRet> ret) {
    if (!engine::io::IsFile(path)) {
        co_await engine::NextFrame();
        co_return;
    }
    // Read and decoded on a worker; the frame loop only takes the finished picture. The job keeps
    // its own state, so a task stopped meanwhile leaves nothing dangling.
    engine::Job<engine::Image> job = engine::LoadLocalImage(Pool(), path);
    // A job that is already done skips the wait. Otherwise watched points at job in this
    // coroutine's frame, which stays in place while suspended.
    if (!job.IsReady()) {
        // A named awaiter: GCC 12 mishandles lambda temporaries inside a co_await expression.
        const engine::Job<engine::Image>* watched = &job;
        auto finished = engine::WaitUntil([watched] { return watched->IsReady(); });
        co_await finished;
    }
    // Taken only once ready. Two frames then pass, one before the result is examined and one
    // before a good picture is handed over.
    engine::Result<engine::Image> decoded = job.Take();
    co_await engine::NextFrame();
    if (!decoded) {
        engine::Log::Error("LoadTexture {}: {}", path, decoded.GetError().Message());
        co_return;
    }
    auto texture = std::make_shared<engine::Image>(std::move(*decoded));
    co_await engine::NextFrame();
    // Set last, so a caller polling ret->Texture finds either the old value or the finished
    // picture.
    if (ret) ret->Texture = std::move(texture);
}

std::string FileUtils::GetStreamingPath(std::string_view file) {
    return DATA_ROOT_PATH() + std::string(file);
}
std::string FileUtils::GetPersistentPath(std::string_view file) {
    return DATA_PERSISTENT_PATH() + std::string(file);
}
std::string FileUtils::GetLocalPath(std::string_view file) { return std::string(file); }

void FileUtils::RemoveOpCommands() {
    const std::string& persistent = PathConstant::PersistentDataPath();
    if (auto names = engine::io::ListFiles(persistent)) {
        for (const std::string& name : *names) {
            // "7_colthu.png" and "7.op" go, "7_thu.png" stays. The first ending repeats
            // FileHelper::colThumbnailPostfix and has to change with it.
            if (name.ends_with("_colthu.png") || name.ends_with(".op")) DeleteFile(persistent + "/" + name);
        }
    }
    engine::Log::Info("{}, clear down.", persistent);
}
