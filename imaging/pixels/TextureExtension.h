#pragma once
// Pixel helpers over whole textures and pixel lists. They work on a texture's CPU copy, rows
// bottom-up, so pixel (x, y) is index x + y * width; those that apply say so.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "imaging/pixels/Point.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QuilletSpace {

using Texture = engine::Texture2D;

// 8-bit access to a raw pixel store of any of the image formats (Alpha8 reads as white).
[[nodiscard]] engine::Color32 ReadPixel32(std::span<const std::uint8_t> store, engine::PixelFormat format,
                                          int index);
void WritePixel32(std::span<std::uint8_t> store, engine::PixelFormat format, int index,
                  engine::Color32 colour);

// What the mask helpers need of a picture's fill model: its white mask buffer and its maps.
// The fill model hands out this view so these helpers stay below it.
struct FillEngineView {
    std::vector<engine::Color32>* whiteMapBuffer = nullptr;
    std::span<const std::int16_t> uidMap;
    std::span<const std::uint8_t> filledMap;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool IsValid() const { return width > 0 && height > 0; }
    [[nodiscard]] int IndexLength() const { return width * height; }
};

class TextureExtension {
public:
    [[nodiscard]] static int PointToIndex(int x, int y, int width) { return x + y * width; }
    static void IndexToPoint(int index, int width, int& x, int& y) {
        x = index % width;
        y = index / width;
    }
    // The picture name of a texture name: one known suffix removed.
    [[nodiscard]] static std::string GetCardName(std::string_view textureName);

    // Writes the colour into the engine's buffer over the texture's area, then the buffer into
    // the texture; later fills start from the new colour.
    static void ResetToColor(Texture* texture, engine::Color32 colour, const FillEngineView& engine);
    static void ResetToColor(Texture* texture, engine::Color colour);
    static void ResetToTransparent(Texture* texture);
    static void ResetToOpaque(Texture* texture);
    // The white mask in the state of the engine's filled map: white over open regions,
    // transparent over filled ones, opaque black where no region is.
    static void ResetWithProgress(Texture* texture, const FillEngineView& engine);

    static void DrawPointWithColor(Texture& texture, Point point, engine::Color colour);
    static void ToGrey(Texture& texture, std::span<const int> indices, engine::Color grey);
    static void ToColor(Texture& texture, std::span<const int> indices, engine::Color colour);
    static void BatchToColor(Texture& texture, std::span<const int> indices, engine::Color colour);
    static void DecalTexByLineArt(Texture& texture, const Texture& lineArt);

    [[nodiscard]] static std::vector<engine::Color> UniqueColors(const Texture& texture);
    [[nodiscard]] static std::vector<float> UniqueGreys(const Texture& texture);
    static void OutputColorTable(const Texture& texture);
    static void ToGrey(Texture* texture);
    static void ToBinary(Texture* texture);
    static void GreyToBlack(Texture* texture);
    static void ToBWwithAlpha(Texture* texture, float threshold);
    // A black-and-white copy (threshold borderGreyScaleThreshold, alpha 0.99) written as PNG to
    // "<application data>/Art/Textures/<picture name>_bwa"; the path, or why it was not written.
    [[nodiscard]] static engine::Result<std::filesystem::path> CopyTextureFromBWToBWAAndSave(
        const Texture& texture, const std::filesystem::path& applicationDataFolder);

    [[nodiscard]] static float GreyOf(engine::Color colour) {
        return 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
    }
    // By pixel index; the index must lie inside the texture.
    [[nodiscard]] static engine::Color32 GetPixel32(const Texture& texture, int index);
    static void SetPixel32(Texture& texture, int index, engine::Color32 colour);
};

}  // namespace QuilletSpace
