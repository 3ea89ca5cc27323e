#pragma once
// Internal to engine/io: the two halves of a durable replace, so several files can be staged
// first and renamed in only when all of them were written.

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace engine::io::detail {

class StagedFile {
public:
    // Writes and flushes a uniquely named temporary file beside target.
    [[nodiscard]] static Result<StagedFile> Write(const std::filesystem::path& target,
                                                  std::span<const std::uint8_t> bytes);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    // An uncommitted temporary is removed.
    ~StagedFile();

    // Renames the temporary over the target and flushes the folder.
    [[nodiscard]] Status Commit();

private:
    StagedFile(std::filesystem::path target, std::filesystem::path temporary)
        : m_target(std::move(target)), m_temporary(std::move(temporary)) {}
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
};

// fsync of a folder, so a rename or unlink in it is on disk.
[[nodiscard]] Status SyncFolder(const std::filesystem::path& folder);

}  // namespace engine::io::detail
