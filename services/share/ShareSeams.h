#pragma once
// What picture sharing asks of folders above it. The painting engine writes the share images
// (its render-texture dumps); the achievements count the shares (rewards' module provides it).
// Each is provided through the service owner; without the writer nothing is shared, without the
// counter shares count nowhere.

#include "engine/core/Result.h"
#include "engine/gfx/Gfx.h"

#include <filesystem>
#include <memory>
#include <string_view>

// answered by paint/: ShareImageWriter
class ShareImageWriter {
public:
    virtual ~ShareImageWriter() = default;
    // The JPEG "<persistent>/share/<name>.jpg" of the render texture; its path.
    [[nodiscard]] virtual engine::Result<std::filesystem::path> DumpShareRenderTexture(
        const std::shared_ptr<engine::RenderTexture>& renderTexture, std::string_view name) = 0;
};

// answered by rewards/: ShareAchievements
class ShareAchievements {
public:
    virtual ~ShareAchievements() = default;
    // Counts one finished share; true when that completed a stage of a share achievement.
    virtual bool UpdateFruitionSharePerson() = 0;
};
