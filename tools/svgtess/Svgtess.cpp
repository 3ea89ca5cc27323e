/*
 * Turns an SVG document into coloured triangles, paints them, and measures the result against
 * librsvg's rendering of the same text. Tessellate builds the Picture that Dump prints and
 * Rasterise paints; RenderReference starts again from the SVG text and needs the pixel size
 * Rasterise arrived at. Both images come out as opaque RGBA over white with bottom-up rows, so
 * Compare and SideBySide can match them by equal x and y. These two share Near and Interior, which
 * separate real colour differences from those at edges.
 */
#include "tools/svgtess/Svgtess.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace svgtess {

// An import error goes back unchanged. Elements the importer skipped are no error: they travel
// along in the Picture for Dump to list.
engine::Result<Picture> Tessellate(std::string_view svg) {
    engine::Result<engine::svg::SceneInfo> info = engine::svg::Import(svg);
    if (!info) return info.GetError();
    engine::svg::TessellationOptions options;
    const float size = std::max(info->viewport.width, info->viewport.height);
    // This works out as a twentieth of the longer side, but at least 0.1: a 512 unit picture gets
    // 25.6, and the floor takes over below 2 units.
    options.maxTanAngleDeviation = std::max(0.1f, size / 100.0f / 20.0f * 100.0f);
    Picture picture;
    picture.viewport = info->viewport;
    picture.skipped = info->skipped;
    for (const auto& child : info->root->children) {
        Node node;
        node.key = engine::svg::FindId(*info, child.get());
        // Nodes without an id all share this key, so a key does not identify a node.
        if (node.key.empty()) node.key = "None";
        node.geometries = engine::svg::Tessellate(*child, options);
        picture.nodes.push_back(std::move(node));
    }
    return picture;
}

std::string Dump(const Picture& picture) {
    std::string out = fmt::format("viewport {} {} {} {}, {} nodes\n", picture.viewport.x, picture.viewport.y,
                                  picture.viewport.width, picture.viewport.height, picture.nodes.size());
    for (const Node& node : picture.nodes) {
        std::size_t vertices = 0, triangles = 0;
        std::string colours;
        for (const auto& geometry : node.geometries) {
            vertices += geometry.vertices.size();
            triangles += geometry.indices.size() / 3;
            // Clamping keeps each channel to two hex digits, and the cast cuts off the fraction:
            // 0.5 gives 127.5, printed as 7f.
            const auto channel = [](float c) { return static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
            colours += fmt::format(" #{:02x}{:02x}{:02x}", channel(geometry.color.r),
                                   channel(geometry.color.g), channel(geometry.color.b));
            // Opacity shows only when it is below 1, so half-transparent red reads #ff0000/0.50.
            if (geometry.color.a < 1) colours += fmt::format("/{:.2f}", geometry.color.a);
        }
        out +=
            fmt::format("{}: {} geometries, {} vertices, {} triangles,{}\n", node.key, node.geometries.size(),
                        vertices, triangles, colours.empty() ? " no colours" : colours);
    }
    for (const std::string& element : picture.skipped) out += fmt::format("skipped <{}>\n", element);
    return out;
}

namespace {

// The pixel size of the output and the pixels per viewport unit that lead to it.
struct Fit {
    int width = 0;
    int height = 0;
    float scale = 1;
};

// A 200 x 100 viewport at size 512 gets scale 2.56 and 512 x 256 pixels. A very thin picture keeps
// at least one pixel on its short side, and a viewport without extent gets scale 1 and a single
// pixel.
Fit FitInto(const engine::svg::Rect& viewport, int size) {
    const float longer = std::max(viewport.width, viewport.height);
    Fit fit;
    fit.scale = longer > 0 ? static_cast<float>(size) / longer : 1;
    fit.width = std::max(1, static_cast<int>(std::lround(viewport.width * fit.scale)));
    fit.height = std::max(1, static_cast<int>(std::lround(viewport.height * fit.scale)));
    return fit;
}

// Paints the pixels whose centres lie in the triangle, blending over what is there. The corners
// may run either way round, because the weights are divided by the signed area and come out
// positive inside in both cases.
void FillTriangle(engine::Image& image, engine::svg::Point a, engine::svg::Point b, engine::svg::Point c,
                  const engine::svg::Rgba& color) {
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // A triangle with no area covers nothing, and the weights below divide by the area.
    if (std::abs(area) < 1e-12f) return;
    // The bounding box is cut to the image, so PixelAt gets valid positions only. For a triangle
    // wholly outside, the start lies past the end and the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(image.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    const float rgb[3] = {color.r * 255, color.g * 255, color.b * 255};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // The weights of corners a and b; the three add up to 1, so the third follows by
            // subtraction. A negative weight means the centre lies beyond the opposite edge, while
            // a centre exactly on an edge counts as inside.
            const float w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
            const float w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
            const float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            std::uint8_t* pixel = image.PixelAt(x, y);
            // Black at alpha 0.5 over white gives 127.5, rounded to 128. The fourth byte is left
            // alone, so the image stays opaque.
            for (int k = 0; k < 3; ++k)
                pixel[k] = static_cast<std::uint8_t>(std::lround(rgb[k] * alpha + pixel[k] * (1 - alpha)));
        }
}

}  // namespace

// Triangles are painted in the order of nodes, geometries and indices, so later ones cover earlier
// ones. Changing the order of the nodes changes the picture.
engine::Image Rasterise(const Picture& picture, int size) {
    const Fit fit = FitInto(picture.viewport, size);
    engine::Image image = engine::Image::Create(fit.width, fit.height, engine::PixelFormat::RGBA32);
    // Sets the alpha bytes along with the colours: opaque white.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = 255;
    // Takes a vertex through its geometry's transform, then from viewport units to pixels with y
    // turned over. With a 200 x 100 viewport at the origin and scale 2.56, the point (50, 25)
    // lands at (128, 256 - 64) = (128, 192).
    const auto place = [&](const engine::svg::Geometry& geometry, std::uint16_t index) {
        const engine::svg::Point world = geometry.worldTransform.Apply(geometry.vertices[index]);
        // Engine images keep their rows bottom-up.
        return engine::svg::Point{
            (world.x - picture.viewport.x) * fit.scale,
            static_cast<float>(fit.height) - (world.y - picture.viewport.y) * fit.scale};
    };
    for (const Node& node : picture.nodes)
        for (const auto& geometry : node.geometries)
            for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3)
                FillTriangle(image, place(geometry, geometry.indices[t]),
                             place(geometry, geometry.indices[t + 1]),
                             place(geometry, geometry.indices[t + 2]), geometry.color);
    return image;
}

// The width and height should be those of the image it will be compared with, since Compare counts
// nothing when the sizes differ.
engine::Result<engine::Image> RenderReference(std::string_view svg, int width, int height) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error),
        g_object_unref);
    if (!handle) {
        // The text is copied first because it belongs to the GError and goes away with it.
        std::string message = error ? error->message : "unreadable SVG";
        if (error) g_error_free(error);
        return engine::Error("librsvg: " + message);
    }
    // The importer's default: physical units (pt, mm) must come out the same size in both.
    rsvg_handle_set_dpi(handle.get(), engine::svg::ImportOptions{}.dpi);
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
    // librsvg scales the document to this rectangle, here the whole surface.
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        std::string message = error ? error->message : "render failed";
        if (error) g_error_free(error);
        return engine::Error("librsvg: " + message);
    }
    // Cairo may still hold back drawing; the pixels can be read directly only after a flush.
    cairo_surface_flush(surface.get());
    engine::Image image = engine::Image::Create(width, height, engine::PixelFormat::RGBA32);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Rows can be padded, so a row's start is found from the stride and not from width * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // Cairo stores a pixel as one 32-bit word in the machine's byte order. Reading whole words
        // makes the shifts below right on any machine.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Premultiplied ARGB over white.
            const std::uint32_t argb = row[x];
            const int a = static_cast<int>(argb >> 24);
            // Cairo's first row is the top one, the engine's is the bottom one.
            std::uint8_t* pixel = image.PixelAt(x, height - 1 - y);
            // The colour is already multiplied by alpha, so white only adds the remaining 255 - a.
            // Black with alpha 128 gives 0 + 127; as no premultiplied channel exceeds its alpha,
            // the sum stays within 255.
            pixel[0] = static_cast<std::uint8_t>(((argb >> 16) & 0xff) + (255 - a));
            pixel[1] = static_cast<std::uint8_t>(((argb >> 8) & 0xff) + (255 - a));
            pixel[2] = static_cast<std::uint8_t>((argb & 0xff) + (255 - a));
            pixel[3] = 255;
        }
    }
    return image;
}

namespace {

// Looks at red, green and blue only; a difference equal to the tolerance still counts as near.
bool Near(const std::uint8_t* a, const std::uint8_t* b, int tolerance) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k])) > tolerance) return false;
    return true;
}

// A pixel whose neighbours all look like it is away from any edge.
bool Interior(const engine::Image& image, int x, int y) {
    const std::uint8_t* centre = image.PixelAt(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // Neighbours outside the image are passed over, so a pixel on the border can be
            // interior too.
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
            if (!Near(centre, image.PixelAt(nx, ny), 2)) return false;
        }
    return true;
}

}  // namespace

// With different sizes both counts stay 0, and Ratio gives 1.0 for that, so a caller must look at
// compared as well.
Agreement Compare(const engine::Image& ours, const engine::Image& reference) {
    Agreement agreement;
    if (ours.width != reference.width || ours.height != reference.height) return agreement;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            // A pixel has to be interior in both images, as an edge may fall one pixel apart in
            // the two.
            if (!Interior(ours, x, y) || !Interior(reference, x, y)) continue;
            ++agreement.compared;
            // The tolerance is wider than the 2 used by Interior and leaves room for rounding
            // differences between the two renderers.
            if (Near(ours.PixelAt(x, y), reference.PixelAt(x, y), 6)) ++agreement.agreeing;
        }
    return agreement;
}

// Three panels of our width with gaps of 8: for a width of 100 they start at 0, 108 and 216, and
// the image is 316 wide. Sizes are not checked here, so the reference must be at least as large as
// ours.
engine::Image SideBySide(const engine::Image& ours, const engine::Image& reference) {
    const int gap = 8;
    const int w = ours.width, h = ours.height;
    engine::Image out = engine::Image::Create(3 * w + 2 * gap, h, engine::PixelFormat::RGBA32);
    // Every fourth byte is alpha; the rest make the gaps dark grey.
    for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = (i % 4 == 3) ? 255 : 96;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* r = reference.PixelAt(x, y);
            const std::uint8_t* o = ours.PixelAt(x, y);
            std::copy(r, r + 4, out.PixelAt(x, y));
            std::copy(o, o + 4, out.PixelAt(w + gap + x, y));
            std::uint8_t* d = out.PixelAt(2 * (w + gap) + x, y);
            const bool same = Near(o, r, 6);
            const bool edge = !Interior(ours, x, y) || !Interior(reference, x, y);
            // A faded copy of our picture: black gives 180 and white 765 / 12 + 180 = 243, so the
            // value fits a byte and the red marks stand out.
            const std::uint8_t grey = static_cast<std::uint8_t>((o[0] + o[1] + o[2]) / 12 + 180);
            // Differences away from edges are full red (255, 0, 0); those at an edge, which
            // Compare leaves out, are pale (255, 200, 200).
            d[0] = same ? grey : 255;
            d[1] = same ? grey : (edge ? 200 : 0);
            d[2] = same ? grey : (edge ? 200 : 0);
            d[3] = 255;
        }
    return out;
}

}  // namespace svgtess
