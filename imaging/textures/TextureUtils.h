#pragma once
// The game's small texture tools: local image loads (asynchronous and at once), the screen point to
// picture pixel conversion of tap-to-fill, the region texture the radial reveal shows, white masks
// from line art, tiled patterns and plain solid textures.
//
// Textures built here are RGBA32 without mipmaps, written in one batch and applied once. Pixel
// (x, y) of a texture of width w is index x + y * w, rows bottom-up. Where a builder takes the fill
// state it takes it as `PixelFilled`, asked per pixel index: the painting engine (a layer above
// this one) answers it from its filled map or from its region map and fill progress.

#include "imaging/pixels/Point.h"

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

struct TexturePixel {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const TexturePixel&) const = default;
};

class TextureUtils {
public:
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    // Whether the pixel at this index (x + y * width) belongs to a filled region.
    using PixelFilled = std::function<bool(int pixelIndex)>;

    // ---- Loading local files --------------------------------------------------------------

    // Multi-frame: loads a local image ("file://" + path names the same file) and calls cb exactly
    // once, with the texture or with nothing. A missing file answers in the first step. The bytes
    // are read and decoded on the worker pool; the texture is made on the frame loop.
    [[nodiscard]] static engine::Task<> LoadTextureAsyncFromLocal(std::string filePath, TextureCallback cb);
    // At once: "<persistent>/<id>_colthu.png", or nothing.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> TryGetColorThumbnail(std::string_view id);
    // At once: any image file, or nothing.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> TryGetColorTexture(const std::string& filePath);
    // "file://" removed when present.
    [[nodiscard]] static std::string LocalPathOf(std::string_view fileOrUri);

    // ---- Coordinates and colours ----------------------------------------------------------

    // The picture pixel under a screen point: the point in trans's local space (at trans's depth)
    // times unitsToPixels, rounded half to even. No camera: logged, (0, 0).
    [[nodiscard]] static TexturePixel ScreenPosToTextureCoordinateByBottonLeft(const engine::Camera* cam,
                                                                               const engine::Transform* trans,
                                                                               engine::Vector3 screenPos,
                                                                               float unitsToPixels);
    // The same with the transform at the texture's centre: adds (texWidth div 2, texHeight div 2).
    // The result may lie outside the texture; callers test it.
    [[nodiscard]] static TexturePixel ScreenPosToTextureCoordinateByCenter(const engine::Camera* cam,
                                                                           const engine::Transform* trans,
                                                                           int texWidth, int texHeight,
                                                                           engine::Vector3 screenPos,
                                                                           float unitsToPixels);
    [[nodiscard]] static std::vector<engine::Color> GetRandomColorTable(int colCnt);
    [[nodiscard]] static std::vector<engine::Color32> GetTansTexColor32(int w, int h);

    // ---- Builders ---------------------------------------------------------------------------

    [[nodiscard]] static std::shared_ptr<engine::Texture2D> CreateTransSquareTex(int size);
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> CreateWhiteTex(int w, int h);
    // The radial reveal's region: the base fill colour at the first validPt points (relative to
    // the box corner), clear elsewhere, clamped. Points outside the box are skipped.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> CreateTextureByColorList(
        TexturePixel minPt, TexturePixel maxPt, std::span<const QuilletSpace::Point> points, int validPt);
    // White mask: grey = clamp(255 - line-art alpha, 10, 255); alpha 0 where filled says so.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> CreateWhiteTexFromLineArt(
        const engine::Texture2D* lineArt, const PixelFilled& filled = {});
    // A targetWidth x targetWidth square (targetHeight is not read) of the tile repeated.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> CreateTileSquareTextureByTexture(
        const engine::Texture2D* tile, int targetWidth, int targetHeight);
    // targetWidth x targetHeight of the tile repeated; alpha 0 where filled says so.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> CreateTileSquareTextureByTexture(
        const engine::Texture2D* tile, int targetWidth, int targetHeight, const PixelFilled& filled);
};
