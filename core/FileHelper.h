#pragma once
// The names of a picture's files (region map, line art, final image, thumbnails, operation log,
// meta files), the coloured thumbnail, share and reward image paths, and the few writes and
// deletes on them. A write that fails opens the no-space page with text 132; the writers also
// answer whether the write happened. Ids are checked as PathConstant checks them: a refused id
// gives the empty text, and writing or deleting it is refused with a logged error.

#include "engine/image/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FileHelper {
public:
    static constexpr std::string_view finialPostfix = "_finial";
    static constexpr std::string_view lineArtPostfix = "_la";
    static constexpr std::string_view lineArtTemplatePostfix = "_la";
    static constexpr std::string_view alphaPostfix = "_alpha";
    static constexpr std::string_view pureColorPostfix = "_color";
    static constexpr std::string_view bwaPostfix = "_bwa";
    static constexpr std::string_view regionPostfix = "_region";
    static constexpr std::string_view thumbnailPostFix = "_thu";
    static constexpr std::string_view thumbnailPostfix = "_thu";
    static constexpr std::string_view colThumbnailPostfix = "_colthu";
    static constexpr std::string_view accActivityThumbnailPostFix = "_fthu";
    static constexpr std::string_view flopActivityThumbnailPostFix = "_fthu";
    static constexpr std::string_view flopActivityThumbnailPostFix_h = "_hfthu";
    static constexpr std::string_view AcheReward = "";

    // The free space at or below which the no-space page opens (50 MiB).
    static constexpr std::int64_t kMinFreeDiskBytes = 52428800;
    // The no-space page's text id.
    static constexpr int kNoneSpaceTextId = 132;

    [[nodiscard]] static std::string ThumbnailFileNameForCard(std::string_view id);
    [[nodiscard]] static std::string RegionFileNameForCard(std::string_view id);
    [[nodiscard]] static std::string FinialFileNameForCard(std::string_view id);
    [[nodiscard]] static std::string PureColorFileNameForCard(std::string_view id);
    [[nodiscard]] static std::string LineArtFileNameForCard(std::string_view id);
    [[nodiscard]] static std::string LineArtTemplateNameForCard(std::string_view id);
    [[nodiscard]] static std::string AlphaFileNameForCard(std::string_view id);
    [[nodiscard]] static std::string BwaFileNameForCard(std::string_view id);
    // "result.json" whatever the id: the region description inside a picture package.
    [[nodiscard]] static std::string RegionDataForCard(std::string_view id);
    [[nodiscard]] static std::string FinialBAWFilePathForCard(std::string_view id);
    [[nodiscard]] static std::string FinialMetaFilePathForCard(std::string_view id);
    [[nodiscard]] static std::string TempMetaFilePathForCard(std::string_view id);
    [[nodiscard]] static std::string FruitionRewardTexture(std::string_view name);
    [[nodiscard]] static std::string ColorThumbnailPathForCard(std::string_view id);
    [[nodiscard]] static std::string ThumbnailPathForCard(std::string_view id);
    [[nodiscard]] static std::string OpDataPathForCard(std::string_view id);
    [[nodiscard]] static std::string ColorCardToURI(std::string_view id);
    [[nodiscard]] static std::string PathToURI(std::string_view path);
    [[nodiscard]] static std::string ShareTexturePath(std::string_view name);
    [[nodiscard]] static std::string ShareDirectory();
    // The picture id of a texture or file name: one of "_la", "_color", "_bwa", "_finial" (tried
    // in that order) removed once from the end; other names unchanged.
    [[nodiscard]] static std::string GetCardName(std::string_view wholeName);

    // Durable replace; a failure is reported (log type Paint), opens the no-space page and answers
    // false. A path outside the data folders is refused (false, logged, no page).
    static bool SaveBytesDataToLocal(const std::string& path, std::span<const std::uint8_t> bytes);
    // The same for UTF-8 text without a byte-order mark; a failure is not reported.
    static bool SaveTextDataToLocal(const std::string& path, std::string_view text);
    // PNG to P, "/", fileName (fileName carries its extension).
    static bool SaveTexture(const engine::Image& texture, std::string_view fileName);
    // P, "/", fileName, ".png" as 32-bit colour; null when missing or undecodable.
    [[nodiscard]] static std::shared_ptr<engine::Image> ReadTexture(std::string_view fileName);
    // JPEG (default quality) to ShareTexturePath(name); the path, or "" when nothing was written.
    static std::string SaveToShareTexture(const engine::Image& texture, std::string_view name);
    // Only files inside ShareDirectory().
    static void DeleteSharedTexture(const std::string& path);
    [[nodiscard]] static bool HasColorThumbnail(std::string_view id);
    static void RemoveOpFile(std::string_view id);
    static void RemoveColorThumbnails(std::string_view id);
    // Names of the files directly in P that end with ".png".
    [[nodiscard]] static std::vector<std::string> ShowAllTextureInPersistencePath();
    // Opens the no-space page when the free space is at most kMinFreeDiskBytes; answers whether it did.
    static bool CheckDiskFreeSpace();
};
