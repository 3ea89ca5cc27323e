// Clip art to pixels: SVG through librsvg and cairo (its text taken out with libxml2), PNG or JPEG
// through the engine's codecs.

#include "tools/picturemaker/PictureMaker.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace picturemaker {

namespace {

// Position and size of the fitted source in picture pixels, measured from the top left. The values
// stay fractional: RasteriseSvg uses them as they are, while RasteriseImage rounds them to whole
// pixels.
struct Fit {
    double x = 0, y = 0, width = 0, height = 0;
};

// The source sides are divisors here, so callers pass only sizes above zero. With the default
// options the margin is 40.96 and the box 942.08 a side; a 200 x 100 source is scaled by 4.7104 to
// 942.08 x 471.04 and lands at x 40.96, y 276.48.
Fit FitInto(double sourceWidth, double sourceHeight, const MakeOptions& options) {
    const double margin = options.margin * std::min(options.width, options.height);
    const double boxWidth = options.width - 2 * margin;
    const double boxHeight = options.height - 2 * margin;
    // The smaller ratio wins, so the tighter side fills its box and the other one is centred with
    // room to spare.
    const double scale = std::min(boxWidth / sourceWidth, boxHeight / sourceHeight);
    Fit fit;
    fit.width = sourceWidth * scale;
    fit.height = sourceHeight * scale;
    fit.x = (options.width - fit.width) / 2;
    fit.y = (options.height - fit.height) / 2;
    return fit;
}

// Cairo's premultiplied native-endian ARGB over white.
std::uint32_t OverWhite(std::uint32_t argb) {
    // The channels are already multiplied by alpha, so white only adds its own share, 255 - a.
    // Half-transparent black 0x80000000 has a = 128 and gives 127 in each channel; the min keeps a
    // sum above 255 from spilling into the next channel.
    const std::uint32_t a = argb >> 24;
    const auto channel = [a](std::uint32_t premultiplied) {
        return std::min<std::uint32_t>(255, premultiplied + (255 - a));
    };
    return channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 | channel(argb & 0xFF);
}

// Both rasterisers ask this before they allocate width * height pixels, so the largest raster is
// 8192 x 8192.
bool BadSize(const MakeOptions& options) {
    return options.width < 16 || options.height < 16 || options.width > 8192 || options.height > 8192;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// The clip art without its text: a signature, a title or a word in the picture would be cut
// into letter fragments too small to paint, so text elements go whole. Unreadable XML is left to
// librsvg to refuse; no network, no entity expansion.
std::vector<std::uint8_t> WithoutText(std::span<const std::uint8_t> svg, bool& removed) {
    // Cleared first, so that each early return below hands back the source bytes and truthfully
    // reports that nothing was taken out.
    removed = false;
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(reinterpret_cast<const char*>(svg.data()), static_cast<int>(svg.size()), nullptr,
                      nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc || !xmlDocGetRootElement(doc.get())) return {svg.begin(), svg.end()};
    // The walk only collects nodes. Unlinking them on the way would cut the child->next chain the
    // loop is following.
    std::vector<xmlNodePtr> doomed;
    const auto walk = [&doomed](auto& self, xmlNodePtr node) -> void {
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            const std::string_view name = reinterpret_cast<const char*>(child->name);
            if (name == "text" || name == "flowRoot") {
                doomed.push_back(child);
                // No descent into a doomed element: freeing it frees its whole subtree, so a
                // nested match on the list would be freed a second time.
                continue;
            }
            self(self, child);
        }
    };
    walk(walk, xmlDocGetRootElement(doc.get()));
    // Without text the source goes on byte for byte instead of being serialised again.
    if (doomed.empty()) return {svg.begin(), svg.end()};
    for (xmlNodePtr node : doomed) {
        // xmlFreeNode does not detach the node, so the unlink must come first or its parent and
        // siblings would keep pointers to freed memory.
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }
    xmlChar* text = nullptr;
    int length = 0;
    // The dump allocates the buffer, which is released with xmlFree after the copy. If it yields
    // nothing, the source is used with its text still in it and removed stays false.
    xmlDocDumpMemory(doc.get(), &text, &length);
    if (!text) return {svg.begin(), svg.end()};
    std::vector<std::uint8_t> out(text, text + length);
    xmlFree(text);
    removed = true;
    return out;
}

// Draws the whole document so that its page fills the given rectangle. The rectangle may start at
// negative coordinates or be larger than the surface; what falls outside is clipped. On failure
// the surface is null and error holds the message.
SurfacePtr Render(RsvgHandle* handle, int width, int height, const RsvgRectangle& page, std::string& error) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
    GError* failure = nullptr;
    if (!rsvg_handle_render_document(handle, cr.get(), &page, &failure)) {
        error = failure ? failure->message : "render failed";
        if (failure) g_error_free(failure);
        // The deleter is a function pointer, so even an empty SurfacePtr has to be given one.
        return {nullptr, cairo_surface_destroy};
    }
    // Cairo asks for a flush before the pixel memory is read directly, as both callers do.
    cairo_surface_flush(surface.get());
    return surface;
}

// Where the drawing is, in page units: a probe render of the page and everything drawn beyond it,
// white left out (a white backdrop is the page itself). Content past the page edge is kept, and
// empty page around the drawing is not.
RsvgRectangle DrawnArea(RsvgHandle* handle, double pageWidth, double pageHeight) {
    RsvgRectangle area{0, 0, pageWidth, pageHeight};
    const RsvgRectangle page{0, 0, pageWidth, pageHeight};
    RsvgRectangle ink{}, logical{};
    if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &page, &ink, &logical, nullptr) &&
        ink.width > 0 && ink.height > 0) {
        // The union of page and ink. On a 100 unit wide page with ink from -20 to 130, left is -20
        // and the area is 150 wide.
        const double left = std::min(0.0, ink.x), top = std::min(0.0, ink.y);
        const double right = std::max(pageWidth, ink.x + ink.width);
        const double bottom = std::max(pageHeight, ink.y + ink.height);
        area = {left, top, right - left, bottom - top};
    }
    // The longer side of the area becomes 512 pixels, which bounds the precision of the result:
    // one probe pixel is 1/512 of that side.
    constexpr int kProbe = 512;
    const double scale = kProbe / std::max(area.width, area.height);
    const int width = std::max(1, static_cast<int>(std::ceil(area.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(area.height * scale)));
    std::string error;
    // Shifts the page so that the area's top left corner falls on pixel 0, 0. For an area starting
    // at -20 and 150 wide the scale is 3.413 and the page starts at pixel 68.3.
    const RsvgRectangle viewport{-area.x * scale, -area.y * scale, pageWidth * scale, pageHeight * scale};
    SurfacePtr probe = Render(handle, width, height, viewport, error);
    // A failed probe is no error here. The page is taken as the drawn area and the caller's own
    // Render reports what goes wrong.
    if (!probe) return page;
    const unsigned char* data = cairo_image_surface_get_data(probe.get());
    const int stride = cairo_image_surface_get_stride(probe.get());
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        // Cairo's stride is in bytes and may exceed width * 4, so the row is found by bytes before
        // the cast to pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) *
                                                                            static_cast<size_t>(stride));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = row[x] >> 24;
            const std::uint32_t c = OverWhite(row[x]);
            const bool white = ((c >> 16) & 0xFF) > 235 && ((c >> 8) & 0xFF) > 235 && (c & 0xFF) > 235;
            if (a < 16 || white) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
    }
    // maxX is still -1 when no pixel counted, as with an empty or all-white drawing; the whole
    // page is used then.
    if (maxX < 0) return page;
    // Back from probe pixels to page units. Both ends are inclusive, hence the + 1: a single pixel
    // still gives a size of 1 / scale, so the fit that follows never divides by zero.
    return {area.x + minX / scale, area.y + minY / scale, (maxX - minX + 1) / scale,
            (maxY - minY + 1) / scale};
}

}  // namespace

// The text is taken out before librsvg sees the document, then the drawing is located by a probe
// render and drawn once more at full size. Fitting needs the probe's result, so the order is
// fixed.
engine::Result<Raster> RasteriseSvg(std::span<const std::uint8_t> source, const MakeOptions& options) {
    if (BadSize(options)) return engine::Error("picture size out of 16..8192");
    bool textRemoved = false;
    const std::vector<std::uint8_t> svg = WithoutText(source, textRemoved);
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(svg.data(), svg.size(), &error), g_object_unref);
    if (!handle) {
        std::string message = error ? error->message : "unreadable SVG";
        if (error) g_error_free(error);
        return engine::Error("SVG: " + message);
    }
    gdouble sourceWidth = 0, sourceHeight = 0;
    // A document may give no usable pixel size, for instance with sizes in percent. The logical
    // extents of its elements stand in for the page then, and a document without those either is
    // refused.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &sourceWidth, &sourceHeight) ||
        sourceWidth <= 0 || sourceHeight <= 0) {
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_layer(handle.get(), nullptr, nullptr, &ink, &logical, nullptr) ||
            logical.width <= 0 || logical.height <= 0)
            return engine::Error("SVG without a size");
        sourceWidth = logical.width;
        sourceHeight = logical.height;
    }
    // The drawing fitted into the picture, wherever it lies on its page.
    const RsvgRectangle drawn = DrawnArea(handle.get(), sourceWidth, sourceHeight);
    const Fit fit = FitInto(drawn.width, drawn.height, options);
    // One factor serves both axes because FitInto keeps the aspect.
    const double scale = fit.width / drawn.width;
    // The page is placed so that its drawn part meets the fit. If the drawing is the lower right
    // 50 x 50 of a 100 x 100 page, the scale is 18.8416 and the page starts at -901.12; the
    // drawing then starts at -901.12 + 942.08 = 40.96, the margin.
    const RsvgRectangle viewport{fit.x - drawn.x * scale, fit.y - drawn.y * scale, sourceWidth * scale,
                                 sourceHeight * scale};
    std::string failure;
    SurfacePtr surface = Render(handle.get(), options.width, options.height, viewport, failure);
    if (!surface) return engine::Error("SVG: " + failure);
    Raster raster{options.width, options.height, {}};
    raster.textRemoved = textRemoved;
    raster.rgb.resize(static_cast<size_t>(options.width) * static_cast<size_t>(options.height));
    // Cairo's rows run from the top like the Raster's, so they are copied without a flip.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < options.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) *
                                                                            static_cast<size_t>(stride));
        for (int x = 0; x < options.width; ++x)
            raster.rgb[static_cast<size_t>(y) * static_cast<size_t>(options.width) + static_cast<size_t>(x)] =
                OverWhite(row[x]);
    }
    return raster;
}

engine::Result<Raster> RasteriseImage(const engine::Image& image, const MakeOptions& options) {
    if (BadSize(options)) return engine::Error("picture size out of 16..8192");
    if (image.IsEmpty()) return engine::Error("empty image");
    // Four bytes per pixel from here on, so that p[3] below is the alpha whatever format came in.
    const engine::Image rgba = engine::ConvertImage(image, engine::PixelFormat::RGBA32);
    const Fit fit = FitInto(rgba.width, rgba.height, options);
    // A very thin source could round to nothing: 5000 x 1 fits as 942.08 x 0.19, and the height is
    // raised to 1.
    const int fitWidth = std::max(1, static_cast<int>(std::lround(fit.width)));
    const int fitHeight = std::max(1, static_cast<int>(std::lround(fit.height)));
    const engine::Image scaled = engine::Resize(rgba, fitWidth, fitHeight);
    const int left = static_cast<int>(std::lround(fit.x));
    const int top = static_cast<int>(std::lround(fit.y));
    Raster raster{options.width, options.height, {}};
    // White everywhere first, as the loop below writes only the fitted part and leaves the margin
    // alone.
    raster.rgb.assign(static_cast<size_t>(options.width) * static_cast<size_t>(options.height), 0xFFFFFF);
    for (int y = 0; y < fitHeight; ++y) {
        for (int x = 0; x < fitWidth; ++x) {
            const int tx = left + x;
            const int ty = top + y;
            // A negative margin makes the fit larger than the picture; the pixels beyond its edge
            // are dropped.
            if (tx < 0 || ty < 0 || tx >= options.width || ty >= options.height) continue;
            // The engine image's rows count from the bottom.
            const std::uint8_t* p = scaled.PixelAt(x, fitHeight - 1 - y);
            // Straight alpha here, unlike cairo's, so the colour is weighted as well. Adding 127
            // rounds to nearest: black at alpha 128 gives (255 * 127 + 127) / 255 = 127.
            const auto over = [&](std::uint8_t c) {
                return static_cast<std::uint32_t>((c * p[3] + 255 * (255 - p[3]) + 127) / 255);
            };
            raster
                .rgb[static_cast<size_t>(ty) * static_cast<size_t>(options.width) + static_cast<size_t>(tx)] =
                over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
        }
    }
    return raster;
}

engine::Result<Raster> Rasterise(std::span<const std::uint8_t> source, const MakeOptions& options) {
    // The length is tested first, so a short or empty source is never indexed past its end and
    // goes on to the SVG reader.
    const bool png =
        source.size() >= 8 && source[0] == 0x89 && source[1] == 'P' && source[2] == 'N' && source[3] == 'G';
    const bool jpeg = source.size() >= 3 && source[0] == 0xFF && source[1] == 0xD8 && source[2] == 0xFF;
    if (png || jpeg) {
        engine::Result<engine::Image> image = engine::DecodeImage(source);
        if (!image) return image.GetError();
        return RasteriseImage(*image, options);
    }
    return RasteriseSvg(source, options);
}

// Turns the maker's top-down raster into an engine image.
engine::Image RasterImage(const Raster& raster) {
    engine::Image image = engine::Image::Create(raster.width, raster.height, engine::PixelFormat::RGB24);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const std::uint32_t c =
                raster
                    .rgb[static_cast<size_t>(y) * static_cast<size_t>(raster.width) + static_cast<size_t>(x)];
            // Raster row 0 becomes the engine image's last row.
            std::uint8_t* p = image.PixelAt(x, raster.height - 1 - y);
            p[0] = static_cast<std::uint8_t>(c >> 16), p[1] = static_cast<std::uint8_t>(c >> 8),
            p[2] = static_cast<std::uint8_t>(c);
        }
    return image;
}

}  // namespace picturemaker
