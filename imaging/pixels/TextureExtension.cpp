/*
 * Changes a texture's CPU copy pixel by pixel, and lists the colours and greys it holds. Most
 * whole-picture changes run through ChangeEachPixel and the checked index lists through
 * ColourList; both end in SetPixel32, where the store's format decides which channels survive. No
 * state is kept between calls. The two resets that take a FillEngineView, DecalTexByLineArt and
 * the PNG export call Apply themselves; after the others the caller has to apply. Black-or-white
 * decisions compare integer greys from ScaledGrey, while UniqueGreys reports the float values of
 * GreyOf.
 */
#include "imaging/pixels/TextureExtension.h"

#include "core/FileHelper.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"
#include "imaging/pixels/ColorSpaceConstant.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <unordered_set>

namespace QuilletSpace {

using engine::Color;
using engine::Color32;
using engine::PixelFormat;

namespace {

// Zero for an empty or negative size, so loops bounded by this count do not run and ColourList
// returns before it divides by the width.
int PixelCount(const Texture& texture) {
    return texture.Width() <= 0 || texture.Height() <= 0 ? 0 : texture.Width() * texture.Height();
}

bool InPicture(const Texture& texture, int x, int y) {
    return x >= 0 && y >= 0 && x < texture.Width() && y < texture.Height();
}

// The callback gets the old pixel and returns the new one. Pixels do not see each other's results,
// and nothing is applied.
template <typename Change>
void ChangeEachPixel(Texture& texture, Change change) {
    const int count = PixelCount(texture);
    for (int i = 0; i < count; ++i) {
        TextureExtension::SetPixel32(texture, i, change(TextureExtension::GetPixel32(texture, i)));
    }
}

// The grey value scaled by 255000, exact in integers, so that white is exactly 1 and the
// threshold tests do not hinge on float rounding.
int ScaledGrey(Color32 c) { return 299 * c.r + 587 * c.g + 114 * c.b; }
constexpr int kScaledGreyOne = 255000;

// One byte per channel with alpha on top, so two colours share a word only when all four channels
// match. UniqueColors relies on that to use the word as its set key.
std::uint32_t Pack(Color32 c) {
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

// Shared by the two list colourings; they differ only in the timing log and in what an
// out-of-range index does to the writes made so far.
enum class OnOutOfRange { KeepWrites, DropWrites };

void ColourList(Texture& texture, std::span<const int> indices, Color colour, OnOutOfRange onOutOfRange) {
    const int count = PixelCount(texture);
    if (count == 0) return;
    // Work on a copy so that a refused list can leave the texture as it was.
    std::vector<std::uint8_t> original;
    // Only DropWrites pays for this copy of the whole store, and it must be taken before the first
    // write.
    if (onOutOfRange == OnOutOfRange::DropWrites)
        original.assign(texture.GetImage().pixels.begin(), texture.GetImage().pixels.end());
    const Color32 value = Color32::FromColor(colour);
    for (const int index : indices) {
        int x = 0;
        int y = 0;
        // For a non-negative index x is already below the width, so the row decides: in a 4 x 3
        // texture index 12 gives x = 0, y = 3 and is refused. Index -1 gives x = -1, y = 0, which
        // passes both upper limits and is caught only by the sign test.
        TextureExtension::IndexToPoint(index, texture.Width(), x, y);
        // A negative index would address memory before the picture; it is as out of range as a
        // row past the top.
        if (index < 0 || x >= texture.Width() || y >= texture.Height()) {
            engine::Log::Error("color index out of range， check texture size is correct or not.");
            // Puts back the bytes from before the first write. With KeepWrites the pixels before
            // the bad index stay coloured; in both modes the indices after it are not looked at.
            if (onOutOfRange == OnOutOfRange::DropWrites) texture.LoadRawTextureData(original);
            return;
        }
        TextureExtension::SetPixel32(texture, index, value);
    }
}

}  // namespace

// The index is not checked, and pixels are taken as tightly packed with no padding between rows.
// RGB24 stores no alpha and so reads as opaque.
Color32 ReadPixel32(std::span<const std::uint8_t> store, PixelFormat format, int index) {
    const std::uint8_t* p = store.data() + static_cast<size_t>(index) * BytesPerPixel(format);
    switch (format) {
        case PixelFormat::RGBA32:
            return {p[0], p[1], p[2], p[3]};
        case PixelFormat::RGB24:
            return {p[0], p[1], p[2], 255};
        case PixelFormat::Alpha8:
            return {255, 255, 255, p[0]};
    }
    return {};
}

// Channels the format does not store are dropped: {10, 20, 30, 40} written to Alpha8 reads back as
// {255, 255, 255, 40}. On RGB24 a change of alpha alone therefore has no effect. The index is
// unchecked, as in ReadPixel32.
void WritePixel32(std::span<std::uint8_t> store, PixelFormat format, int index, Color32 colour) {
    std::uint8_t* p = store.data() + static_cast<size_t>(index) * BytesPerPixel(format);
    switch (format) {
        case PixelFormat::RGBA32:
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
            return;
        case PixelFormat::RGB24:
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
            return;
        case PixelFormat::Alpha8:
            p[0] = colour.a;
            return;
    }
}

Color32 TextureExtension::GetPixel32(const Texture& texture, int index) {
    return ReadPixel32(texture.GetRawTextureData(), texture.GetImage().format, index);
}

void TextureExtension::SetPixel32(Texture& texture, int index, Color32 colour) {
    WritePixel32(texture.GetRawTextureData(), texture.GetImage().format, index, colour);
}

std::string TextureExtension::GetCardName(std::string_view textureName) {
    return FileHelper::GetCardName(textureName);
}

void TextureExtension::LayOnWhite(Texture& texture) {
    std::vector<Color32> pixels = texture.GetPixels32();
    for (Color32& pixel : pixels) {
        const int alpha = pixel.a;
        const auto over = [alpha](std::uint8_t channel) {
            // Adding 127 before dividing by 255 rounds to the nearest value. Black at alpha 128
            // gives (0 + 32385 + 127) / 255 = 127, and at alpha 0 any channel gives 65152 / 255 =
            // 255, which still fits the byte.
            return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
        };
        pixel = {over(pixel.r), over(pixel.g), over(pixel.b), 255};
    }
    texture.SetPixels32(pixels);
}

void TextureExtension::ResetToColor(Texture* texture, Color32 colour, const FillEngineView& engine) {
    // The buffer is the texture's pixels, which its first upload may still be reading.
    if (texture) texture->FinishBackgroundUpload();
    if (!texture || PixelCount(*texture) == 0 || engine.whiteMapBuffer.empty()) return;
    const std::span<Color32> buffer = engine.whiteMapBuffer;
    const int width = texture->Width();
    // The buffer is the engine's own mask; a texture larger than it is clipped, never overrun.
    const int count = std::min<int>(PixelCount(*texture), static_cast<int>(buffer.size()));
    for (int y = 0; y < texture->Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const int i = x + y * width;
            // Leaves only the inner loop. Later rows start at an even higher index and stop at
            // once, so nothing past count is written.
            if (i >= count) break;
            buffer[static_cast<size_t>(i)] = colour;
        }
    }
    // The mask texture's pixels are the buffer itself: nothing to copy.
    const bool sameStore =
        texture->HasCpuCopy() && static_cast<const void*>(texture->GetRawTextureData().data()) ==
                                     static_cast<const void*>(buffer.data());
    // When the stores differ, the buffer has to be copied across pixel by pixel, converting to the
    // texture's format on the way.
    if (!sameStore) {
        for (int i = 0; i < count; ++i) SetPixel32(*texture, i, buffer[static_cast<size_t>(i)]);
    }
    texture->Apply();
}

// Ignores the old pixels and needs no fill model; the mask buffer of an engine is not touched,
// unlike in the other overload.
void TextureExtension::ResetToColor(Texture* texture, Color colour) {
    if (!texture) return;
    const Color32 value = Color32::FromColor(colour);
    ChangeEachPixel(*texture, [value](Color32) { return value; });
}

void TextureExtension::ResetToTransparent(Texture* texture) {
    if (!texture) return;
    ChangeEachPixel(*texture, [](Color32) { return Color32::Clear(); });
}

// Colour channels are kept. On an Alpha8 texture every pixel ends up as 255.
void TextureExtension::ResetToOpaque(Texture* texture) {
    if (!texture) return;
    ChangeEachPixel(*texture, [](Color32 c) { return Color32{c.r, c.g, c.b, 255}; });
}

void TextureExtension::ResetWithProgress(Texture* texture, const FillEngineView& engine) {
    // The buffer is the texture's pixels, which its first upload may still be reading.
    if (texture) texture->FinishBackgroundUpload();
    if (!engine.IsValid() || !texture) return;
    const int length = engine.IndexLength();
    // Both maps are read at every index below length, so a map that is too short leaves the
    // texture unchanged instead of being read past its end.
    const bool mapsComplete = engine.uidMap.size() >= static_cast<size_t>(length) &&
                              engine.filledMap.size() >= static_cast<size_t>(length);
    if (!mapsComplete) return;
    std::vector<Color32> buffer(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const std::uint8_t rgb = engine.uidMap[static_cast<size_t>(i)] != 0 ? 255 : 0;
        // Only the value 1 counts as filled. A region pixel with uid 7 becomes {255, 255, 255,
        // 255} while open and {255, 255, 255, 0} once filled; uid 0 with filled 0 gives {0, 0, 0,
        // 255}.
        const std::uint8_t alpha = engine.filledMap[static_cast<size_t>(i)] == 1 ? 0 : 255;
        buffer[static_cast<size_t>(i)] = {rgb, rgb, rgb, alpha};
    }
    // Pixels are matched by index, not by row, so the picture lines up only when the texture has
    // the engine's width.
    const int count = std::min(length, PixelCount(*texture));
    for (int i = 0; i < count; ++i) SetPixel32(*texture, i, buffer[static_cast<size_t>(i)]);
    texture->Apply();
}

void TextureExtension::DrawPointWithColor(Texture& texture, Point point, Color colour) {
    if (!InPicture(texture, point.x, point.y)) return;
    SetPixel32(texture, PointToIndex(point.x, point.y, texture.Width()), Color32::FromColor(colour));
}

// Writes made before an out-of-range index stay. The logged time, in seconds, covers the colouring
// alone.
void TextureExtension::ToGrey(Texture& texture, std::span<const int> indices, Color grey) {
    const auto start = std::chrono::steady_clock::now();
    ColourList(texture, indices, grey, OnOutOfRange::KeepWrites);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine::Log::Info("HighlightRegionByColorIndexs: {}", seconds);
}

// All or nothing: one out-of-range index undoes the whole call.
void TextureExtension::ToColor(Texture& texture, std::span<const int> indices, Color colour) {
    ColourList(texture, indices, colour, OnOutOfRange::DropWrites);
}

// Skips each bad index without logging and carries on with the rest, where ToGrey and ToColor stop
// at the first one.
void TextureExtension::BatchToColor(Texture& texture, std::span<const int> indices, Color colour) {
    const int count = PixelCount(texture);
    const Color32 value = Color32::FromColor(colour);
    for (const int index : indices) {
        if (index >= 0 && index < count) SetPixel32(texture, index, value);
    }
}

void TextureExtension::DecalTexByLineArt(Texture& texture, const Texture& lineArt) {
    const int count = std::min(PixelCount(texture), PixelCount(lineArt));
    for (int i = 0; i < count; ++i) {
        const std::uint8_t a = GetPixel32(lineArt, i).a;
        // Without this skip a clear line-art pixel would paint grey 255 over the picture.
        if (a == 0) continue;
        // Stronger lines come out darker, but no darker than 50: alpha 1 gives 254, alpha 100
        // gives 155, alpha 255 gives 50. The picture keeps its own alpha, and pixels pair up by
        // index, so both textures need the same width.
        const auto grey = static_cast<std::uint8_t>(std::clamp(255 - a, 50, 255));
        const Color32 old = GetPixel32(texture, i);
        SetPixel32(texture, i, {grey, grey, grey, old.a});
    }
    texture.Apply();
}

std::vector<Color> TextureExtension::UniqueColors(const Texture& texture) {
    // A hash of seen colours keeps first-seen order without the list search per pixel.
    std::vector<Color> colours;
    std::unordered_set<std::uint32_t> seen;
    const int count = PixelCount(texture);
    for (int i = 0; i < count; ++i) {
        const Color32 c = GetPixel32(texture, i);
        // The insert reports true only for a word not seen before. Alpha is part of the word, so
        // one colour at two alphas is listed twice.
        if (seen.insert(Pack(c)).second) colours.push_back(c.ToColor());
    }
    return colours;
}

std::vector<float> TextureExtension::UniqueGreys(const Texture& texture) {
    std::vector<float> greys;
    std::unordered_set<std::uint32_t> seen;
    const int count = PixelCount(texture);
    for (int i = 0; i < count; ++i) {
        const float grey = GreyOf(GetPixel32(texture, i).ToColor());
        std::uint32_t bits = 0;
        // Greys are told apart by their exact bits, so two values that differ in the last float
        // digit both appear. GreyOf ignores alpha, and alpha alone adds no entry.
        std::memcpy(&bits, &grey, sizeof bits);
        if (seen.insert(bits).second) greys.push_back(grey);
    }
    return greys;
}

void TextureExtension::OutputColorTable(const Texture& texture) {
    const std::vector<Color> colours = UniqueColors(texture);
    engine::Log::Info("Color table count :{}", colours.size());
    for (const Color& c : colours)
        engine::Log::Info("color:RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

void TextureExtension::ToGrey(Texture* texture) {
    if (!texture) return;
    ChangeEachPixel(*texture, [](Color32 c) {
        // Adding 500 rounds to the nearest step: pure red is 299 * 255 = 76245, which gives 76,
        // and white gives exactly 255.
        const auto value = static_cast<std::uint8_t>((ScaledGrey(c) + 500) / 1000);
        return Color32{value, value, value, c.a};
    });
}

void TextureExtension::ToBinary(Texture* texture) {
    if (!texture) return;
    ChangeEachPixel(*texture, [](Color32 c) {
        // Doubling the grey avoids halving the odd-valued range: level 128 gives 256000 and turns
        // white, level 127 gives 254000 and turns black. The old alpha is not carried over.
        return 2 * ScaledGrey(c) > kScaledGreyOne ? Color32::White() : Color32::Black();
    });
}

void TextureExtension::GreyToBlack(Texture* texture) {
    if (!texture) return;
    const std::uint8_t alpha = Color32::FromColor({0, 0, 0, 0.99f}).a;
    ChangeEachPixel(*texture, [alpha](Color32 c) {
        // Only pure white reaches the full sum, so anything else turns black: {255, 255, 254}
        // gives 254886. Both outcomes then get the same alpha.
        Color32 out = ScaledGrey(c) < kScaledGreyOne ? Color32::Black() : c;
        out.a = alpha;
        return out;
    });
}

void TextureExtension::ToBWwithAlpha(Texture* texture, float threshold) {
    if (!texture) return;
    const std::uint8_t alpha = Color32::FromColor({0, 0, 0, 0.99f}).a;
    ChangeEachPixel(*texture, [threshold, alpha](Color32 c) {
        // The threshold is on the 0..1 scale and a grey equal to it turns black. At 0.5 the limit
        // is 127500, so level 128 is white and level 127 black.
        Color32 out = static_cast<double>(ScaledGrey(c)) > static_cast<double>(threshold) * kScaledGreyOne
                          ? Color32::White()
                          : Color32::Black();
        out.a = alpha;
        return out;
    });
}

engine::Result<std::filesystem::path> TextureExtension::CopyTextureFromBWToBWAAndSave(
    const Texture& texture, const std::filesystem::path& applicationDataFolder) {
    const std::shared_ptr<Texture> copy =
        Texture::Create(texture.Width(), texture.Height(), engine::TextureFormat::RGBA32);
    const int count = PixelCount(texture);
    // Goes through Color32, so a source in another format is converted to RGBA32, and the const
    // source stays as it is.
    for (int i = 0; i < count; ++i) SetPixel32(*copy, i, GetPixel32(texture, i));
    ToBWwithAlpha(copy.get(), ColorSpaceConstant::borderGreyScaleThreshold);
    copy->Apply();
    engine::Result<std::vector<std::uint8_t>> png = copy->EncodeToPNG();
    // Encoding comes before any folder or file is made, so a failure here leaves the disk
    // untouched.
    if (!png) return png.GetError();
    const std::filesystem::path folder = applicationDataFolder / "Art" / "Textures";
    if (engine::Status made = engine::io::CreateFolders(folder); !made) return made.GetError();
    // The texture name comes from the asset: keep it to a plain file name in that folder.
    engine::Result<std::filesystem::path> path =
        engine::io::ChildPath(folder, GetCardName(texture.Name()) + "_bwa");
    if (!path) return path.GetError();
    if (engine::Status written = engine::io::WriteBytes(*path, *png); !written) return written.GetError();
    engine::Log::Info("save png file to path:{}", path->string());
    return path;
}

}  // namespace QuilletSpace
