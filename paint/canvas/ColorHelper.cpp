/*
 * Clears the mask over picture regions, lists region points, shifts points to and from a box's
 * corner and saves render textures as images. FillByRegionUid and FillLayerByUid share one path:
 * the uid gives its row runs from the engine's region dictionary, their alpha is cleared in the
 * engine's white map, their tiles are marked dirty and the map is uploaded. FloodFillLayers
 * instead walks the line art's alpha pixel by pixel, and FloodFillAtLayerWithRadialByUid walks the
 * uid map and only lists what it meets. The dumps share one read-back step before they encode.
 */
#include "paint/canvas/ColorHelper.h"

#include "core/FileHelper.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"
#include "imaging/pixels/TextureExtension.h"
#include "paint/canvas/CardFillEngine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <string>

using engine::Image;
using engine::Texture2D;
using QuilletSpace::Point;

namespace {

// Keeps the low 16 bits and takes them as signed, so 40000 is stored as -25536; a cast to
// std::uint16_t gives 40000 back.
std::int16_t Low16(int value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// Both corners are inclusive and only ever widen, so the caller must seed them first. A box
// (5,5)-(8,8) that takes in (3,9) becomes (3,5)-(8,9).
void Grow(Point& minPoint, Point& maxPoint, int x, int y) {
    minPoint.x = std::min<std::int16_t>(minPoint.x, static_cast<std::int16_t>(x));
    minPoint.y = std::min<std::int16_t>(minPoint.y, static_cast<std::int16_t>(y));
    maxPoint.x = std::max<std::int16_t>(maxPoint.x, static_cast<std::int16_t>(x));
    maxPoint.y = std::max<std::int16_t>(maxPoint.y, static_cast<std::int16_t>(y));
}

// The vector's size is its room and count is the number of valid points: with 64 slots in use, the
// next point grows it to 128. Slots past count hold leftovers or defaults, so readers must stop at
// count.
void PushPoint(std::vector<Point>& points, int& count, int x, int y) {
    if (static_cast<size_t>(count) >= points.size()) points.resize(std::max<size_t>(64, points.size() * 2));
    points[static_cast<size_t>(count++)] = Point(x, y);
}

// The fills index these buffers without further checks, so each must reach the engine's index
// length; a length of zero refuses as well.
bool MaskReady(const CardFillEngine& engine) {
    return engine.IndexLength() > 0 &&
           engine.whiteMapBuffer.size() >= static_cast<size_t>(engine.IndexLength()) &&
           engine.uidMap.size() >= static_cast<size_t>(engine.IndexLength()) &&
           engine.filledMap.size() >= static_cast<size_t>(engine.IndexLength());
}

using Word = std::uint32_t __attribute__((may_alias));

// The clones' resolver runs while the program is loaded, before a sanitizer's runtime has started:
// a sanitized build keeps one plain version.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define PAINT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define PAINT_SANITIZED 1
#endif
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(PAINT_SANITIZED)
// The loader picks the AVX2 clone where the processor has it and the plain one elsewhere; with the
// empty macro below, ClearRow is built once.
#define PAINT_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define PAINT_WIDE_VECTORS
#endif

// One row run of a fill: alpha cleared in the mask, the colour kept. Built for wide vectors where
// the processor has them: the loop is bound by its stores. It goes eight pixels a step, so a run's
// scalar tail is under eight pixels; left to itself the compiler unrolled to 32 a step, which left
// up to 31 pixels of each run to a slow loop.
PAINT_WIDE_VECTORS void ClearRow(Word* __restrict mask, int length) {
    using Lanes = std::uint32_t __attribute__((vector_size(32)));
    // ANDing with this zeroes the top byte only: 0xFF336699 becomes 0x00336699.
    constexpr std::uint32_t kKeepColour = 0x00FFFFFFu;
    constexpr Lanes kKeep = {kKeepColour, kKeepColour, kKeepColour, kKeepColour,
                             kKeepColour, kKeepColour, kKeepColour, kKeepColour};
    int k = 0;
    for (; k + 8 <= length; k += 8) {
        Lanes lanes;
        // A run may start at any pixel, so the eight words are copied in and out with memcpy,
        // which needs no 32-byte alignment.
        std::memcpy(&lanes, mask + k, sizeof lanes);
        lanes &= kKeep;
        std::memcpy(mask + k, &lanes, sizeof lanes);
    }
    // The tail of a run: with a length of 19 the wide loop covers 16 pixels and this one the last
    // 3.
    for (; k < length; ++k) mask[k] &= kKeepColour;
}

// Clears the alpha of the uid's pixels in the mask, marks their tiles dirty and returns the area
// they cover; with runs, the region's runs replace theirs (the reveal is drawn from them) and the
// box is grown.
engine::RectInt ClearRegionAlpha(CardFillEngine& engine, int uid, std::vector<PixelRun>* runs,
                                 Point* minPoint, Point* maxPoint) {
    const RegionPixels pixels = engine.regionDict.Get(uid);
    // A uid without pixels leaves the runs and the box as the caller passed them.
    if (pixels.empty()) return {};
    // Runs count in pixels, so run.start can index the words only while a pixel is exactly one
    // word.
    static_assert(sizeof(engine::Color32) == sizeof(std::uint32_t));
    static_assert(std::endian::native == std::endian::little, "pixel words are little-endian");
    // Called before data() is taken, so that the pointer below is to the buffer as this call
    // leaves it.
    engine.PrepareWhiteMapForWriting();
    // Alpha is the high byte of each pixel word: one AND per pixel.
    Word* words = reinterpret_cast<Word*>(engine.whiteMapBuffer.data());
    for (const PixelRun& run : pixels.Runs()) ClearRow(words + run.start, run.length);
    if (runs) runs->assign(pixels.Runs().begin(), pixels.Runs().end());
    // The tiles' walk finds the box as well.
    const engine::RectInt box = engine.MarkDirty(pixels);
    if (minPoint && maxPoint && !box.IsEmpty()) {
        Grow(*minPoint, *maxPoint, box.x, box.y);
        // The rectangle's far edge is exclusive and the point box is inclusive, hence the - 1: x
        // 10 with width 5 ends at column 14.
        Grow(*minPoint, *maxPoint, box.x + box.width - 1, box.y + box.height - 1);
    }
    return box;
}

}  // namespace

bool ColorHelper::FillByRegionUid(CardFillEngine* engine, Texture2D* fillTexture,
                                  Texture2D* /*secondTexture*/, int x, int y, float /*threshold*/,
                                  Point& minPoint, Point& maxPoint, std::vector<PixelRun>& runs, int& count) {
    // Reset before any check, so a refused tap leaves no count or runs from an earlier fill.
    count = 0;
    runs.clear();
    if (!engine) {
        engine::Log::Error("engine is null.");
        return false;
    }
    // A tap outside the picture has no pixel to read, let alone to fill.
    if (x < 0 || y < 0 || x >= engine->width || y >= engine->height || !MaskReady(*engine)) return false;
    // Pixels are stored row by row: in a picture 100 wide, (3, 2) is index 203.
    const auto i = static_cast<size_t>(x + y * engine->width);
    if (engine->filledMap[i] != 0) return false;
    const int uid = engine->uidMap[i];
    // Uids of real regions start at 1; zero and below mean that there is nothing to fill here.
    if (uid <= 0) return false;
    if (engine->regionDict.Contains(uid)) {
        // Counted in pixels, not in runs, and read before Remove drops the entry.
        count = static_cast<int>(engine->regionDict.Get(uid).size());
        ClearRegionAlpha(*engine, uid, &runs, &minPoint, &maxPoint);
        // The entry goes once its runs are copied out. A later call for the same uid finds none
        // and, unless filledMap stops it, returns true with count 0 and no runs.
        engine->regionDict.Remove(uid);
    }
    if (fillTexture) engine->UploadWhiteMap(*fillTexture);
    return true;
}

bool ColorHelper::FillLayerByUid(CardFillEngine& engine, Texture2D* layerTexture, int uid) {
    if (!layerTexture) {
        engine::Log::Error("Layer texture is null.");
        return false;
    }
    // Replay needs neither runs nor box, so it passes null for them. Unlike a tap it tests no
    // filledMap and keeps the region's entry, so the same uid can be replayed on another layer.
    if (MaskReady(engine)) ClearRegionAlpha(engine, uid, nullptr, nullptr, nullptr);
    engine.UploadWhiteMap(*layerTexture);
    return true;
}

void ColorHelper::TranlateToMin(std::span<Point> points, int count, Point minPoint) {
    // A negative count shifts nothing and a count above the span's size is cut to it.
    const auto n = std::min(points.size(), static_cast<size_t>(std::max(0, count)));
    for (size_t i = 0; i < n; ++i) {
        points[i].x = Low16(points[i].x - minPoint.x);
        points[i].y = Low16(points[i].y - minPoint.y);
    }
}

// A point left of or above the box corner is logged and returned unshifted, not wrapped. With the
// corner at (10, 4), (12, 9) gives (2, 5), while (8, 9) comes back as (8, 9).
Point ColorHelper::TranlateToMinWithPoint(Point point, Point minPoint) {
    const int x = point.x - minPoint.x;
    const int y = point.y - minPoint.y;
    if (x < 0 || y < 0) {
        engine::Log::Info("pt x: {}, y:{}", x, y);
        return point;
    }
    return Point(x, y);
}

void ColorHelper::DebugLogGreyColor(engine::Color colour, int index) {
    const float grey = QuilletSpace::TextureExtension::GreyOf(colour);
    // Only values strictly between the two ends are logged; exact 0 and 1 are passed over.
    if (grey > 0.0f && grey < 1.0f) {
        engine::Log::Info("Grey Color at {}RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", index, colour.r, colour.g,
                          colour.b, colour.a);
    }
}

void ColorHelper::FloodFillLayers(const Texture2D* lineArt, Texture2D* whiteLayer, Texture2D* tileLayer,
                                  int x, int y, float alphaThreshold) {
    if (!lineArt || !whiteLayer || !tileLayer) {
        engine::Log::Error("Layer texture is null.");
        return;
    }
    const int w = lineArt->Width();
    const int h = lineArt->Height();
    const auto sameSize = [w, h](const Texture2D& layer) {
        return layer.Width() == w && layer.Height() == h;
    };
    // The layers are read at the line art's indexes: a layer of another size would be overrun.
    if (!sameSize(*whiteLayer) || !sameSize(*tileLayer) || x < 0 || y < 0 || x >= w || y >= h) return;
    using QuilletSpace::TextureExtension;
    const auto alphaAt = [](const Texture2D& texture, int index) {
        return TextureExtension::GetPixel32(texture, index).a;
    };
    const int start = x + y * w;
    // The tapped pixel has its own fixed limit, apart from alphaThreshold: 0.4 of 255 is 102, so a
    // line alpha of 103 or more refuses the fill.
    if (alphaAt(*lineArt, start) > 0.4f * 255.0f) return;
    Texture2D* target = whiteLayer;
    // An alpha below 255 at the start means that the white layer is already cleared there, so the
    // tile layer is next in turn; if that is cleared too, nothing is left to do.
    if (alphaAt(*whiteLayer, start) < 255) {
        if (alphaAt(*tileLayer, start) < 255) return;
        target = tileLayer;
    }
    // Only the line art bounds the walk; the target layer's own alpha plays no part in it.
    const auto open = [&](int index) {
        return static_cast<float>(alphaAt(*lineArt, index)) < alphaThreshold;
    };
    // Since clearing the target does not close a pixel to the walk, this map is what stops pixels
    // from being queued for ever.
    std::vector<std::uint8_t> visited(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::deque<Point> queue;
    queue.emplace_back(x, y);
    // Clears one pixel and queues its open neighbours above and below. False ends the current run,
    // at a line or at a pixel already done. The caller must keep px and py inside the picture, as
    // the index is not checked here.
    const auto visit = [&](int px, int py) {
        const int index = px + py * w;
        if (!open(index) || visited[static_cast<size_t>(index)]) return false;
        engine::Color32 pixel = TextureExtension::GetPixel32(*target, index);
        pixel.a = 0;
        TextureExtension::SetPixel32(*target, index, pixel);
        visited[static_cast<size_t>(index)] = 1;
        // Neighbours are queued without a look at visited, so a pixel can be queued twice; the
        // second visit ends at once.
        if (py + 1 < h && open(px + (py + 1) * w)) queue.emplace_back(px, py + 1);
        if (py > 0 && open(px + (py - 1) * w)) queue.emplace_back(px, py - 1);
        return true;
    };
    while (!queue.empty()) {
        const Point point = queue.front();
        queue.pop_front();
        // Read as unsigned, so that a column past 32767, held as a negative 16-bit number, is its
        // true index again.
        const int px = static_cast<std::uint16_t>(point.x);
        const int py = static_cast<std::uint16_t>(point.y);
        for (int run = px; run < w && visit(run, py); ++run) {
        }
        // Starts one to the left because the run to the right has already dealt with px itself.
        for (int run = px - 1; run >= 0 && visit(run, py); --run) {
        }
    }
    // Applied once, after the whole walk, rather than for each pixel.
    target->Apply();
}

void ColorHelper::TransparentLayer(Texture2D* layer) {
    if (!layer) return;
    const int count = layer->Width() * layer->Height();
    for (int i = 0; i < count; ++i) {
        engine::Color32 pixel = QuilletSpace::TextureExtension::GetPixel32(*layer, i);
        // Only alpha is cleared; the colour channels keep their values.
        pixel.a = 0;
        QuilletSpace::TextureExtension::SetPixel32(*layer, i, pixel);
    }
    layer->Apply();
}

// A scanline walk: each queued point slides left to the start of its open stretch, then the
// stretch is listed to the right while open pixels above and below are queued. The points
// overwrite the vector from its front, so only the first count entries belong to this call.
bool ColorHelper::FloodFillAtLayerWithRadialByUid(CardFillEngine* engine, Texture2D* /*fillTexture*/,
                                                  Texture2D* /*secondTexture*/, int x, int y,
                                                  float /*threshold*/, Point& minPoint, Point& maxPoint,
                                                  std::vector<Point>& points, int& count) {
    count = 0;
    if (!engine) {
        engine::Log::Error("engine is null.");
        return false;
    }
    const int w = engine->width;
    const int h = engine->height;
    if (x < 0 || y < 0 || x >= w || y >= h || engine->uidMap.size() < static_cast<size_t>(w * h) ||
        engine->filledMap.size() < static_cast<size_t>(w * h)) {
        return false;
    }
    const auto start = static_cast<size_t>(x + y * w);
    const int uid = engine->uidMap[start];
    if (engine->filledMap[start] != 0 || uid <= 0) return false;
    // Uid 0 is walked along with the region, so the walk can cross it to another patch of the same
    // uid. In a row 7 7 0 7 3, a start at the first 7 lists the first four pixels and stops at the
    // 3.
    const auto walkable = [&](int index) {
        const int u = engine->uidMap[static_cast<size_t>(index)];
        return u == 0 || u == uid;
    };
    std::vector<std::uint8_t> visited(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::deque<Point> queue;
    queue.emplace_back(x, y);
    while (!queue.empty()) {
        const Point point = queue.front();
        queue.pop_front();
        const int py = static_cast<std::uint16_t>(point.y);
        int left = static_cast<std::uint16_t>(point.x);
        while (left > 0 && walkable(left - 1 + py * w) && !visited[static_cast<size_t>(left - 1 + py * w)])
            --left;
        for (int px = left; px < w; ++px) {
            const int index = px + py * w;
            // A point queued more than once finds its stretch already visited and ends here, which
            // keeps each pixel listed once.
            if (!walkable(index) || visited[static_cast<size_t>(index)]) break;
            visited[static_cast<size_t>(index)] = 1;
            PushPoint(points, count, px, py);
            Grow(minPoint, maxPoint, px, py);
            // The row test comes first, as index + w would lie past the map on the last row.
            if (py + 1 < h && walkable(index + w) && !visited[static_cast<size_t>(index + w)])
                queue.emplace_back(px, py + 1);
            if (py > 0 && walkable(index - w) && !visited[static_cast<size_t>(index - w)])
                queue.emplace_back(px, py - 1);
        }
    }
    return true;
}

void ColorHelper::GetMinAndMax(Point point, Point& minPoint, Point& maxPoint) {
    Grow(minPoint, maxPoint, point.x, point.y);
}

void ColorHelper::GetMinMaxPt(std::span<const Point> points, Point& minPoint, Point& maxPoint) {
    for (const Point& point : points) GetMinAndMax(point, minPoint, maxPoint);
}

// Returns one point for each input point, in the same order. Negative offsets are logged but still
// stored, wrapped to 16 bits.
std::vector<Point> ColorHelper::TranlateToMin(std::span<const Point> points, Point minPoint) {
    std::vector<Point> shifted;
    shifted.reserve(points.size());
    for (const Point& point : points) {
        const int x = point.x - minPoint.x;
        const int y = point.y - minPoint.y;
        if (x < 0) engine::Log::Info("x error: {}", x);
        if (y < 0) engine::Log::Info("y error: {}", y);
        shifted.emplace_back(Low16(x), Low16(y));
    }
    return shifted;
}

std::vector<Point> ColorHelper::AddToMin(std::span<const Point> points, Point minPoint) {
    std::vector<Point> shifted;
    shifted.reserve(points.size());
    for (const Point& point : points) shifted.push_back(AddToMinWithPoint(point, minPoint));
    return shifted;
}

// The reverse of the shift to the corner: (2, 5) with the corner (10, 4) is (12, 9) again.
Point ColorHelper::AddToMinWithPoint(Point point, Point minPoint) {
    return Point(point.x + minPoint.x, point.y + minPoint.y);
}

namespace {

// Never returns null: without a render texture the given texture comes back untouched, or a new 0
// by 0 one is made.
std::shared_ptr<Texture2D> ReadBack(const std::shared_ptr<engine::RenderTexture>& renderTexture,
                                    std::shared_ptr<Texture2D> texture) {
    const int width = renderTexture ? renderTexture->Width() : 0;
    const int height = renderTexture ? renderTexture->Height() : 0;
    if (!texture) texture = Texture2D::Create(width, height, engine::TextureFormat::RGBA32);
    if (!renderTexture) return texture;
    // ReadPixels takes no source argument and reads the active render texture, so this has to come
    // first.
    engine::RenderTexture::SetActive(renderTexture);
    engine::ReadPixels(*texture, {0, 0, width, height}, 0, 0);
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<Texture2D> ColorHelper::DumpRenderTexture(
    const std::shared_ptr<engine::RenderTexture>& renderTexture, const std::filesystem::path& pngPath,
    std::shared_ptr<Texture2D> texture) {
    // Encoding and writing work on this read-back, and it is handed back even when either fails.
    std::shared_ptr<Texture2D> target = ReadBack(renderTexture, std::move(texture));
    const engine::Result<std::vector<std::uint8_t>> png = target->EncodeToPNG();
    if (!png) {
        engine::Log::Error("cannot encode {}: {}", pngPath.string(), png.GetError().Message());
        return target;
    }
    // A failed write is reported to the crash log and opens the no-space page.
    (void)FileHelper::SaveBytesDataToLocal(pngPath.string(), *png);
    return target;
}

engine::Result<std::filesystem::path> ColorHelper::DumpShareRenderTexture(
    const std::shared_ptr<engine::RenderTexture>& renderTexture,
    const std::filesystem::path& persistentFolder, std::string_view name) {
    // Encoded before any folder is made, so a failed encode leaves nothing on disk.
    engine::Result<std::vector<std::uint8_t>> jpeg = DumpShareRenderTextureToByteArray(renderTexture, name);
    if (!jpeg) return jpeg.GetError();
    const std::filesystem::path shareFolder = persistentFolder / "share";
    if (engine::Status made = engine::io::CreateFolders(shareFolder); !made) return made.GetError();
    // The name comes from the caller; one that ChildPath refuses ends the call before anything is
    // written.
    engine::Result<std::filesystem::path> path =
        engine::io::ChildPath(shareFolder, std::string(name) + ".jpg");
    if (!path) return path.GetError();
    if (!FileHelper::SaveBytesDataToLocal(path->string(), *jpeg))
        return engine::Error("the share image " + path->string() + " was not written");
    return path;
}

engine::Result<std::vector<std::uint8_t>> ColorHelper::DumpShareRenderTextureToByteArray(
    const std::shared_ptr<engine::RenderTexture>& renderTexture, std::string_view /*name*/) {
    // Passing null makes a fresh texture for each call, which is dropped once the JPEG bytes
    // exist.
    return ReadBack(renderTexture, nullptr)->EncodeToJPG();
}
