/*
 * Loads image files into textures, turns screen points into texture pixels and builds textures
 * from pixel arrays. The loaders answer with null when there is no usable file: LoadNow works
 * while the caller waits, and LoadTextureAsyncFromLocal decodes in the background and reports
 * through its callback. The builders fill an array row by row, with pixel (x, y) at x + y * width,
 * and pass it to FromPixels. A PixelFilled test receives that same index, counted in the texture
 * being built.
 */
#include "imaging/textures/TextureUtils.h"

#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/textures/BackgroundWork.h"
#include "imaging/textures/TextureAssetHelper.h"

#include "core/FileHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/io/Io.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kFileScheme = "file://";

// The file as a texture that keeps the image's size and format; nothing when it is missing or no
// image.
std::shared_ptr<engine::Texture2D> LoadNow(const std::string& path) {
    // Reads and decodes before returning, so the caller is held up for the whole file;
    // LoadTextureAsyncFromLocal is the way to avoid that.
    if (path.empty() || !engine::io::IsFile(path)) return nullptr;
    auto bytes = engine::io::ReadBytes(path);
    if (!bytes) return nullptr;
    // The size and format given here are only a start, since LoadImage puts the picture's own in
    // their place.
    auto texture = engine::Texture2D::Create(512, 512, engine::TextureFormat::RGB24);
    if (!texture->LoadImage(*bytes)) return nullptr;
    return texture;
}

// Half to even, as the conversion promises: 10.5 -> 10, 11.5 -> 12.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Expects width * height pixels in row order.
std::shared_ptr<engine::Texture2D> FromPixels(int width, int height,
                                              std::span<const engine::Color32> pixels) {
    auto texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

}  // namespace

std::string TextureUtils::LocalPathOf(std::string_view fileOrUri) {
    if (fileOrUri.starts_with(kFileScheme)) fileOrUri.remove_prefix(kFileScheme.size());
    return std::string(fileOrUri);
}

// The path is taken by value so that it lives in the task, where the view below can point into it.
// Every way out calls cb once if there is one, with null on failure. A missing file is answered
// quietly and before any wait, while a file that does not decode is also logged.
engine::Task<> TextureUtils::LoadTextureAsyncFromLocal(std::string filePath, TextureCallback cb) {
    // A missing file (the usual answer for a card's painted thumbnail) is found without a copy.
    std::string_view local = filePath;
    if (local.starts_with(kFileScheme)) local.remove_prefix(kFileScheme.size());
    if (local.empty() || !engine::io::IsFileAt(local)) {
        if (cb) cb(nullptr);
        co_return;
    }
    // Copied without the scheme, for the decoder and for the log message after the wait.
    const std::string path(local);
    auto decoding = imaging::DecodeFileInBackground(path);
    engine::Result<engine::Image> decoded = co_await std::move(decoding);
    if (!decoded) {
        engine::Log::Error("load texture from :{} failed. error message:{}", path,
                           decoded.GetError().Message());
        if (cb) cb(nullptr);
        co_return;
    }
    auto texture = engine::Texture2D::FromImage(std::move(*decoded));
    // What the callback gets is the result of ValidateTexture, not the freshly decoded texture as
    // such.
    texture = TextureAssetHelper::ValidateTexture(texture);
    if (cb) cb(std::move(texture));
}

std::shared_ptr<engine::Texture2D> TextureUtils::TryGetColorThumbnail(std::string_view id) {
    if (!FileHelper::HasColorThumbnail(id)) return nullptr;
    return LoadNow(FileHelper::ColorThumbnailPathForCard(id));
}

std::shared_ptr<engine::Texture2D> TextureUtils::TryGetColorTexture(const std::string& filePath) {
    return LoadNow(LocalPathOf(filePath));
}

TexturePixel TextureUtils::ScreenPosToTextureCoordinateByBottonLeft(const engine::Camera* cam,
                                                                    const engine::Transform* trans,
                                                                    engine::Vector3 screenPos,
                                                                    float unitsToPixels) {
    if (!cam || !trans) {
        engine::Log::Error("main camera or texture  is null");
        return {};
    }
    engine::Vector3 world = cam->ScreenToWorldPoint(screenPos);
    // Moves the point to the transform's own depth, so that the inverse transform measures it in
    // the plane of the picture and not at the depth the camera gave.
    world.z = trans->Position().z;
    const engine::Vector3 local = trans->InverseTransformPoint(world);
    // With 100 pixels per unit, a local x of 0.125 gives 12.5 and rounds to 12. Nothing is
    // clamped: a point left of or below the transform's origin gives negative values, and one
    // beyond the picture gives values past its size.
    return {RoundHalfEven(local.x * unitsToPixels), RoundHalfEven(local.y * unitsToPixels)};
}

TexturePixel TextureUtils::ScreenPosToTextureCoordinateByCenter(const engine::Camera* cam,
                                                                const engine::Transform* trans, int texWidth,
                                                                int texHeight, engine::Vector3 screenPos,
                                                                float unitsToPixels) {
    const TexturePixel corner =
        ScreenPosToTextureCoordinateByBottonLeft(cam, trans, screenPos, unitsToPixels);
    // Moves the origin from the middle of the texture to its corner. For a width of 512, an x of
    // -256 becomes 0, 0 becomes 256 and 255 becomes 511. An odd size rounds down, so a width of 5
    // adds 2.
    return {corner.x + texWidth / 2, corner.y + texHeight / 2};
}

std::vector<engine::Color> TextureUtils::GetRandomColorTable(int colCnt) {
    std::vector<engine::Color> colours;
    // A negative count would turn into a huge size_t; held at 0 it reserves nothing, the loop does
    // not run and the table comes back empty.
    colours.reserve(static_cast<std::size_t>(std::max(colCnt, 0)));
    for (int i = 0; i < colCnt; ++i) colours.push_back(engine::Random::Shared().ColorHSV());
    return colours;
}

std::vector<engine::Color32> TextureUtils::GetTansTexColor32(int w, int h) {
    // A negative side counts as 0, which gives an empty array.
    const int count = std::max(w, 0) * std::max(h, 0);
    // White with alpha 0, where CreateTransSquareTex uses black with alpha 0. Both are invisible,
    // but the colour shows once something raises the alpha alone.
    return std::vector<engine::Color32>(static_cast<std::size_t>(count), engine::Color32{255, 255, 255, 0});
}

std::shared_ptr<engine::Texture2D> TextureUtils::CreateTransSquareTex(int size) {
    // size must not be negative, as nothing holds it at 0 here. The cast comes before the
    // multiplication, so the product is worked out in size_t and not in int.
    const std::vector<engine::Color32> pixels(static_cast<std::size_t>(size) * size,
                                              engine::Color32{0, 0, 0, 0});
    return FromPixels(size, size, pixels);
}

std::shared_ptr<engine::Texture2D> TextureUtils::CreateWhiteTex(int w, int h) {
    engine::Log::Info("Create White Tex w: {}, h:{}", w, h);
    const std::vector<engine::Color32> pixels(static_cast<std::size_t>(w) * h,
                                              engine::Color32{255, 255, 255, 255});
    return FromPixels(w, h, pixels);
}

std::shared_ptr<engine::Texture2D> TextureUtils::CreateTextureByColorList(
    TexturePixel minPt, TexturePixel maxPt, std::span<const QuilletSpace::Point> points, int validPt) {
    // Both corners belong to the box, hence the + 1: from x 10 to x 14 is a width of 5, and equal
    // corners give a single pixel. A maximum below the minimum gives 0 or less and ends in null.
    const int width = maxPt.x - minPt.x + 1;
    const int height = maxPt.y - minPt.y + 1;
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(width) * height,
                                        engine::Color32{0, 0, 0, 0});
    // Only the first validPt points count, and never more than there are: 8 with five points gives
    // 5, and -1 gives 0, which leaves the texture fully transparent.
    const int count = std::clamp(validPt, 0, static_cast<int>(points.size()));
    for (int i = 0; i < count; ++i) {
        // Coordinates are taken as offsets inside the box. minPt is not subtracted, so the caller
        // has to supply points already relative to it.
        const int x = points[static_cast<std::size_t>(i)].x;
        const int y = points[static_cast<std::size_t>(i)].y;
        // A point off the box would wrap into a neighbouring row; it is skipped instead.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        // In a box 5 wide, point (2, 3) lands at 2 + 3 * 5 = 17. A repeated point just writes the
        // same colour again.
        pixels[static_cast<std::size_t>(x + y * width)] = ColorSpaceConstant::baseColor;
    }
    auto texture = FromPixels(width, height, pixels);
    // Keeps sampling at the border from picking up pixels of the opposite edge.
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return texture;
}

std::shared_ptr<engine::Texture2D> TextureUtils::CreateWhiteTexFromLineArt(const engine::Texture2D* lineArt,
                                                                           const PixelFilled& filled) {
    if (!lineArt || !lineArt->IsAlive()) return nullptr;
    std::vector<engine::Color32> pixels = lineArt->GetPixels32();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The line art's alpha alone decides the shade; its colour is ignored. Alpha 0 gives white
        // (255), 200 gives 55, and 250 would give 5 but is held at 10, so the darkest line is
        // never pure black.
        const auto grey = static_cast<std::uint8_t>(std::clamp(255 - int{pixels[i].a}, 10, 255));
        // An empty test means no pixel is cleared. A cleared pixel keeps its grey and only loses
        // its alpha.
        const bool clear = filled && filled(static_cast<int>(i));
        pixels[i] = {grey, grey, grey, static_cast<std::uint8_t>(clear ? 0 : 255)};
    }
    return FromPixels(lineArt->Width(), lineArt->Height(), pixels);
}

std::shared_ptr<engine::Texture2D> TextureUtils::CreateTileSquareTextureByTexture(
    const engine::Texture2D* tile, int targetWidth, int /*targetHeight*/) {
    // The result is square: targetWidth serves for both sides and targetHeight is not read. The
    // empty test selects the overload below, with nothing cleared.
    return CreateTileSquareTextureByTexture(tile, targetWidth, targetWidth, PixelFilled{});
}

std::shared_ptr<engine::Texture2D> TextureUtils::CreateTileSquareTextureByTexture(
    const engine::Texture2D* tile, int targetWidth, int targetHeight, const PixelFilled& filled) {
    // Besides refusing empty targets, this keeps the tile's sides above 0, which the remainders
    // below need as divisors.
    if (!tile || !tile->IsAlive() || tile->Width() <= 0 || tile->Height() <= 0 || targetWidth <= 0 ||
        targetHeight <= 0)
        return nullptr;
    const std::vector<engine::Color32> source = tile->GetPixels32();
    const int tileWidth = tile->Width();
    const int tileHeight = tile->Height();
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(targetWidth) * targetHeight);
    for (int y = 0; y < targetHeight; ++y) {
        for (int x = 0; x < targetWidth; ++x) {
            const int index = x + y * targetWidth;
            // Repeats the tile without scaling and cuts it off at the target's edge. With a 4 x 4
            // tile, target pixel (9, 5) reads column 1 of row 1, which is source index 5.
            engine::Color32 colour =
                source[static_cast<std::size_t>(x % tileWidth + (y % tileHeight) * tileWidth)];
            // Asked with the target's index, so each repeat of the tile can be cleared separately.
            // colour is a copy, so the source stays whole for the next repeat.
            if (filled && filled(index)) colour.a = 0;
            pixels[static_cast<std::size_t>(index)] = colour;
        }
    }
    return FromPixels(targetWidth, targetHeight, pixels);
}
