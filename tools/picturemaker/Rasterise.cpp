// Clip art to pixels: SVG through librsvg and cairo, PNG or JPEG through the engine's codecs.

#include "tools/picturemaker/PictureMaker.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace picturemaker {

namespace {

struct Fit {
    double x = 0, y = 0, width = 0, height = 0;
};

Fit FitInto(double sourceWidth, double sourceHeight, const MakeOptions& options) {
    const double margin = options.margin * std::min(options.width, options.height);
    const double boxWidth = options.width - 2 * margin;
    const double boxHeight = options.height - 2 * margin;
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
    const std::uint32_t a = argb >> 24;
    const auto channel = [a](std::uint32_t premultiplied) {
        return std::min<std::uint32_t>(255, premultiplied + (255 - a));
    };
    return channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 | channel(argb & 0xFF);
}

bool BadSize(const MakeOptions& options) {
    return options.width < 16 || options.height < 16 || options.width > 8192 || options.height > 8192;
}

}  // namespace

engine::Result<Raster> RasteriseSvg(std::span<const std::uint8_t> svg, const MakeOptions& options) {
    if (BadSize(options)) return engine::Error("picture size out of 16..8192");
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(svg.data(), svg.size(), &error), g_object_unref);
    if (!handle) {
        std::string message = error ? error->message : "unreadable SVG";
        if (error) g_error_free(error);
        return engine::Error("SVG: " + message);
    }
    gdouble sourceWidth = 0, sourceHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &sourceWidth, &sourceHeight) ||
        sourceWidth <= 0 || sourceHeight <= 0) {
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_layer(handle.get(), nullptr, nullptr, &ink, &logical, nullptr) ||
            logical.width <= 0 || logical.height <= 0)
            return engine::Error("SVG without a size");
        sourceWidth = logical.width;
        sourceHeight = logical.height;
    }
    const Fit fit = FitInto(sourceWidth, sourceHeight, options);
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, options.width, options.height),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{fit.x, fit.y, fit.width, fit.height};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        std::string message = error ? error->message : "render failed";
        if (error) g_error_free(error);
        return engine::Error("SVG: " + message);
    }
    cairo_surface_flush(surface.get());
    Raster raster{options.width, options.height, {}};
    raster.rgb.resize(static_cast<size_t>(options.width) * static_cast<size_t>(options.height));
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
    const engine::Image rgba = engine::ConvertImage(image, engine::PixelFormat::RGBA32);
    const Fit fit = FitInto(rgba.width, rgba.height, options);
    const int fitWidth = std::max(1, static_cast<int>(std::lround(fit.width)));
    const int fitHeight = std::max(1, static_cast<int>(std::lround(fit.height)));
    const engine::Image scaled = engine::Resize(rgba, fitWidth, fitHeight);
    const int left = static_cast<int>(std::lround(fit.x));
    const int top = static_cast<int>(std::lround(fit.y));
    Raster raster{options.width, options.height, {}};
    raster.rgb.assign(static_cast<size_t>(options.width) * static_cast<size_t>(options.height), 0xFFFFFF);
    for (int y = 0; y < fitHeight; ++y) {
        for (int x = 0; x < fitWidth; ++x) {
            const int tx = left + x;
            const int ty = top + y;
            if (tx < 0 || ty < 0 || tx >= options.width || ty >= options.height) continue;
            // The engine image's rows count from the bottom.
            const std::uint8_t* p = scaled.PixelAt(x, fitHeight - 1 - y);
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

}  // namespace picturemaker
