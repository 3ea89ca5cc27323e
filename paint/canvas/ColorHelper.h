#pragma once
// Pixel utilities of the bitmap canvas: the region fill and replay fill of the pixel model, the
// flood fill of the layered canvas, point-box shifts and render-texture dumps to image files.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "imaging/pixels/Point.h"
#include "paint/canvas/RegionPixelSets.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class CardFillEngine;

class ColorHelper {
public:
    using Point = QuilletSpace::Point;

    // Clears the mask over the region under (x, y), puts its row runs in runs (count: its pixels),
    // grows the box by them and uploads the changed area to the fill texture. False when nothing may be
    // filled there: outside the picture, filled at load, no region. The second texture and the threshold are
    // not used.
    static bool FillByRegionUid(CardFillEngine* engine, engine::Texture2D* fillTexture,
                                engine::Texture2D* secondTexture, int x, int y, float threshold,
                                Point& minPoint, Point& maxPoint, std::vector<PixelRun>& runs, int& count);
    // One replay step: clears the mask over the uid's pixels and uploads it to the layer.
    static bool FillLayerByUid(CardFillEngine& engine, engine::Texture2D* layerTexture, int uid);
    // Box-local points for the radial reveal; each coordinate kept in 16 bits.
    static void TranlateToMin(std::span<Point> points, int count, Point minPoint);
    [[nodiscard]] static Point TranlateToMinWithPoint(Point point, Point minPoint);

    [[nodiscard]] static bool RGBequal(engine::Color a, engine::Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
    static void DebugLogGreyColor(engine::Color colour, int index);

    // The layered canvas's fill: clears the white layer (or, where that is clear, the tile
    // layer) over the area that the line art encloses around (x, y). alphaThreshold is 0..255.
    static void FloodFillLayers(const engine::Texture2D* lineArt, engine::Texture2D* whiteLayer,
                                engine::Texture2D* tileLayer, int x, int y, float alphaThreshold);
    static void TransparentLayer(engine::Texture2D* layer);
    // Walks the 4-connected pixels of the start uid (or uid 0) and lists them; changes no mask.
    static bool FloodFillAtLayerWithRadialByUid(CardFillEngine* engine, engine::Texture2D* fillTexture,
                                                engine::Texture2D* secondTexture, int x, int y,
                                                float threshold, Point& minPoint, Point& maxPoint,
                                                std::vector<Point>& points, int& count);

    static void GetMinAndMax(Point point, Point& minPoint, Point& maxPoint);
    static void GetMinMaxPt(std::span<const Point> points, Point& minPoint, Point& maxPoint);
    [[nodiscard]] static std::vector<Point> TranlateToMin(std::span<const Point> points, Point minPoint);
    [[nodiscard]] static std::vector<Point> AddToMin(std::span<const Point> points, Point minPoint);
    [[nodiscard]] static Point AddToMinWithPoint(Point point, Point minPoint);

    // Reads the render texture back (it becomes the active one and stays so) into the texture,
    // a new one of its size when none is given, applies, and writes it as PNG; the texture is
    // returned whether or not the write worked.
    static std::shared_ptr<engine::Texture2D> DumpRenderTexture(
        const std::shared_ptr<engine::RenderTexture>& renderTexture, const std::filesystem::path& pngPath,
        std::shared_ptr<engine::Texture2D> texture = nullptr);
    // JPEG of the read-back at "<persistent>/share/<name>.jpg", the share folder made if missing.
    [[nodiscard]] static engine::Result<std::filesystem::path> DumpShareRenderTexture(
        const std::shared_ptr<engine::RenderTexture>& renderTexture,
        const std::filesystem::path& persistentFolder, std::string_view name);
    [[nodiscard]] static engine::Result<std::vector<std::uint8_t>> DumpShareRenderTextureToByteArray(
        const std::shared_ptr<engine::RenderTexture>& renderTexture, std::string_view name);
};
