#pragma once
// Plain file operations: whole-file writes below the data folders, text and image reads, a
// background write and read on the worker pool, a multi-frame image load built on the read,
// deletions, and the removal of every picture's progress files. Directory and file arguments are
// checked (no "..", no absolute part, no separator inside a file name); a refused one is an error.

#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FileUtils {
public:
    // Filled by LoadTexture and the image download; the caller creates and keeps it.
    struct LoadRet {
        std::shared_ptr<engine::Image> Texture;
    };
    // No bytes: the file is missing or could not be read.
    using BytesCallback = std::function<void(std::optional<engine::io::Bytes>)>;

    // S followed by "/", and P followed by "/".
    [[nodiscard]] static std::string DATA_ROOT_PATH();
    [[nodiscard]] static std::string DATA_PERSISTENT_PATH();

    static engine::Status SaveStringToFile(std::string_view fileName, std::string_view text);
    static engine::Status SaveStringToFile(std::string_view text, std::string_view directory,
                                           std::string_view filename);
    static engine::Status SaveRawBytesToFile(std::span<const std::uint8_t> bytes, std::string_view directory,
                                             std::string_view filename);
    // PNG to D/directory/filename, at once.
    static engine::Status SaveTextureToFile(const engine::Image& texture, std::string_view directory,
                                            std::string_view filename);
    // PNG in the background through AsynSaveFile; an image that encodes to nothing writes nothing.
    static void SaveTextureToFile(const engine::Image& texture, const std::string& filePath);
    // On a worker: writes a unique filePath + "_temp..." file and renames it over filePath, so the
    // old file stays whole until the new one is. A failure is logged; the temporary is removed.
    static void AsynSaveFile(const std::string& filePath, engine::io::Bytes data);

    [[nodiscard]] static bool FileExist(std::string_view directory, std::string_view filename);
    static void DeleteFile(std::string_view directory, std::string_view filename);
    // Only inside the data folders.
    static void DeleteFile(const std::string& filePath);

    [[nodiscard]] static std::optional<std::string> LoadTextFromFile(std::string_view fileName);
    [[nodiscard]] static std::optional<std::string> LoadTextFromPath(const std::string& path);
    // Absent also for an empty file.
    [[nodiscard]] static std::optional<std::string> LoadTextAssetFromPath(const std::string& path);
    [[nodiscard]] static std::optional<std::string> LoadTextAssetResource(std::string_view fileName);
    [[nodiscard]] static engine::Result<std::string> LoadJsonDataEditor(std::string_view path);
    // Null when the file is missing or is not an image.
    [[nodiscard]] static std::shared_ptr<engine::Image> LoadTextureFromPath(const std::string& path);

    // A missing file or empty path answers at once on this thread; otherwise the file is read on a
    // worker and callball runs there, where it may only store what it gets for the frame loop.
    static void AsynLoadTexture(const std::string& path, BytesCallback callball);
    // Multi-frame: reads and decodes on a worker, then hands the texture over in two frames.
    // Without bytes (or with bytes that are no image) ret->Texture stays as it was.
    [[nodiscard]] static engine::Task<> LoadTexture(std::string path, std::shared_ptr<LoadRet> ret);

    [[nodiscard]] static std::string GetStreamingPath(std::string_view file);
    [[nodiscard]] static std::string GetPersistentPath(std::string_view file);
    [[nodiscard]] static std::string GetLocalPath(std::string_view file);

    // Deletes every file directly in P whose name ends with "_colthu.png" or ".op".
    static void RemoveOpCommands();
};
