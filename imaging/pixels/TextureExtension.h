#pragma once
// Pixel helpers over whole textures and pixel lists. They work on a texture's CPU copy, rows
// bottom-up, so pixel (x, y) is index x + y * width; those that apply say so.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "imaging/pixels/ColorRegion.h"
#include "imaging/pixels/Point.h"

#include <cstdint>
#include <filesystem>
#include <optional>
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
    std::span<engine::Color32> whiteMapBuffer;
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

    // Composites the texture over opaque white, in its CPU copy (not applied). Line art with a
    // transparent background reads as its lines on white: left as it is, its clear pixels, whose
    // colour is black, would all be taken for lines.
    static void LayOnWhite(Texture& texture);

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

    // ---- Tolerance tests, scanline fills, regions and disc measures (the region tool's) ----
    // Channel distance in percent of one 8-bit step, as the region tool has always measured it:
    // d = (|dr| + |dg| + |db|) / 255 / 3 * 100 over 0..1 channels; alpha is ignored.
    [[nodiscard]] static bool ColorTest(engine::Color c1, engine::Color c2, float tol);
    [[nodiscard]] static bool InGreyScaleTolerance(engine::Color c1, engine::Color c2, float tolerance);

    // Queue-driven scanline fills from the seed (x, y); a seed outside the texture does nothing.
    // Pixels are written back into the CPU copy, not applied.
    static void FloodFillAreaAlpha(Texture& texture, int x, int y, float a, float tolerance);
    static void FloodFillArea(Texture& texture, int x, int y, engine::Color fillColour, float tolerance);
    static void FloodFillBorder(Texture& texture, int x, int y, engine::Color fillColour,
                                engine::Color borderColour);
    static void BoundaryFillAlphaWithBorder(Texture& texture, int x, int y, float alpha,
                                            engine::Color borderColour);
    static void BoundaryFillAlphaWithBWBorder(Texture& texture, int x, int y, float alpha,
                                              engine::Color borderColour);
    static void ToColorByBoundaryFill(Texture& texture, int x, int y, engine::Color colour,
                                      engine::Color borderColour);
    // The pixels reachable from the seed without crossing the border's grey; none for a seed on a
    // line or outside the texture. Changes no pixel.
    [[nodiscard]] static std::optional<ColorRegion> GetRegionByBoundaryFill(const Texture& texture, int x,
                                                                            int y,
                                                                            engine::Color borderColour);

    // Region i takes colours[i]; regions past the table, and indices outside the texture, are left.
    static void FillRegionWithColorTable(Texture* texture, std::span<const ColorRegion> regions,
                                         std::span<const engine::Color> colours);
    [[nodiscard]] static std::vector<engine::Color> GetRandomColorTable(int count = 200);
    // A disc of radius r around the centre, clipped to the texture; applied.
    static void DrawCircleAtPointWithColor(Texture& texture, Point centre, int r, engine::Color colour);
    // One less than the distance, rounded down, to the first pixel darker than grey 0.5 met ring by
    // ring; min(width, height) div 2 when there is none. Reads beyond the edge clamp to it.
    [[nodiscard]] static int GetInscribedCircleRadius(const Texture& texture, Point centre);
};

}  // namespace QuilletSpace
