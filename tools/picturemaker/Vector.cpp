// The vector mode of the package maker. The clip art is read by the game's own importer, so what
// the maker measures is what the painting page will draw: every drawn shape is written again in
// document coordinates fitted into the picture, one top-level group per fillable shape (its fill,
// then its stroke in black), ink (near-black fills, every stroke) joining the group before it. The
// labels are measured on a raster of the rewritten document's own triangles, in drawing order, so
// a block's circle lies in the part of it that no later shape covers.

#include "tools/picturemaker/Vector.h"

#include "engine/svg/Svg.h"
#include "tools/picturemaker/Checks.h"
#include "tools/picturemaker/PictureMaker.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/Io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>

namespace picturemaker {

namespace {

namespace svg = engine::svg;

// One shape lifted out of the scene tree. The shape pointer is borrowed, so the imported scene
// must outlive the list. The colour means something only when hasFill is set.
struct Drawn {
    const svg::Shape* shape = nullptr;
    svg::Transform2D world;  // node to document, before the fit
    engine::Color32 colour;  // the fill over white
    bool hasFill = false;
    bool inkFill = false;
    // Set for a white backdrop and for blocks too small to tap. Only the fill goes: WriteDocument
    // still writes a stroke the shape has, as ink.
    bool dropped = false;
    // Points first into the list of raw colours and later into the merged palette, so it must
    // match the palette handed to WriteDocument.
    int colourIndex = -1;
};

// Takes straight alpha in 0..1: black at alpha 0.5 gives 0.5 * 255 = 127.5, rounded to 128.
engine::Color32 OverWhite(const svg::Rgba& c) {
    const auto channel = [&](float v) {
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        return static_cast<std::uint8_t>(std::lround(std::clamp(v * a + (1 - a), 0.0f, 1.0f) * 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// The brightest channel decides, so (60, 60, 60) is ink while a dark blue (0, 0, 90) is still a
// block to paint.
bool IsInk(engine::Color32 c) { return std::max({c.r, c.g, c.b}) <= 60; }
bool IsNearWhite(engine::Color32 c) { return std::min({c.r, c.g, c.b}) >= 245; }

// A node's own shapes come before those of its children, which gives the list its drawing order.
// All later steps rely on that order, both for what covers what and for matching groups to shapes.
void Collect(const svg::SceneNode& node, const svg::Transform2D& parent, std::vector<Drawn>& out) {
    const svg::Transform2D world = parent * node.transform;
    for (const svg::Shape& shape : node.shapes) {
        if (!shape.fill && !shape.stroke) continue;
        Drawn drawn{&shape, world};
        // A fill this faint counts as none. Without a stroke the shape is then skipped; with one
        // it stays as line work.
        if (shape.fill && shape.fill->color.a > 0.05f) {
            drawn.hasFill = true;
            drawn.colour = OverWhite(shape.fill->color);
            drawn.inkFill = IsInk(drawn.colour);
        }
        if (drawn.hasFill || shape.stroke) out.push_back(drawn);
    }
    for (const auto& child : node.children) Collect(*child, world, out);
}

// Writes the fills of the document as well as the colours of the config, so a block reads the same
// in both.
std::string Hex(engine::Color32 c) { return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b); }

// Document coordinates fitted into the picture.
struct Fit {
    // The scale is applied first, so the offsets are in picture units: with scale 2 and dx 10, x =
    // 5 becomes 20.
    double scale = 1, dx = 0, dy = 0;
    svg::Point Apply(svg::Point p) const {
        return {static_cast<float>(p.x * scale + dx), static_cast<float>(p.y * scale + dy)};
    }
};

// One decimal keeps the document small and moves a point by at most about 0.05 of a unit.
void AppendPoint(std::string& d, svg::Point p) { d += fmt::format("{:.1f} {:.1f}", p.x, p.y); }

// The node transform and the fit are worked into the coordinates, so the written paths need no
// transform attribute. A shape without contours gives an empty string, which WriteDocument skips.
std::string PathData(const Drawn& drawn, const Fit& fit) {
    std::string d;
    for (const svg::Contour& contour : drawn.shape->contours) {
        const auto at = [&](svg::Point p) { return fit.Apply(drawn.world.Apply(p)); };
        d += 'M';
        AppendPoint(d, at(contour.start));
        for (const svg::Segment& segment : contour.segments) {
            if (segment.isLine) {
                d += 'L';
                AppendPoint(d, at(segment.end));
            } else {
                // Moving the control points through an affine transform moves the whole curve, so
                // no flattening is needed.
                d += 'C';
                AppendPoint(d, at(segment.c1));
                d += ' ';
                AppendPoint(d, at(segment.c2));
                d += ' ';
                AppendPoint(d, at(segment.end));
            }
        }
        // Only contours closed in the source are closed here; a Z on an open one would add a
        // stroke along the missing side.
        if (contour.closed) d += 'Z';
    }
    return d;
}

// The outline a block without a stroke of its own gets, in document units.
constexpr double kOutlineWidth = 2.0;

// The width must already be in document units, as the caller has to include the scaling. Hairlines
// are raised to 1.
std::string StrokeAttributes(const svg::Stroke& stroke, double width) {
    // This table and the next are indexed by the enum's integer value, so their order must follow
    // svg::LineJoin and svg::LineCap.
    static constexpr const char* kJoins[] = {"miter", "round", "bevel"};
    static constexpr const char* kCaps[] = {"butt", "round", "square"};
    return fmt::format(R"( stroke="#000000" stroke-width="{:.2f}" stroke-linejoin="{}" stroke-linecap="{}")"
                       R"( stroke-miterlimit="{:.1f}")",
                       std::max(1.0, width), kJoins[static_cast<int>(stroke.join)],
                       kCaps[static_cast<int>(stroke.cap)], stroke.miterLimit);
}

// The rewritten document: one group per block, ink joining the group before it (or a first group
// of ink, which the painting page draws behind everything, as the clip art did). With white
// blocks, the thumbnail's line art.
// groupOf, when given, gets per shape the top-level group its fill opened (-1 for none).
std::string WriteDocument(const std::vector<Drawn>& shapes, const std::vector<engine::Color32>& palette,
                          const Fit& fit, int width, int height, bool whiteBlocks,
                          std::vector<int>* groupOf = nullptr) {
    std::string body;
    // Two counters: group numbers the blocks for their ids, from 1, and groups counts all
    // top-level groups, from 0. When ink comes first they part: the ids run ink, b1, b2 while the
    // blocks sit at positions 1 and 2.
    int group = 0, groups = 0;
    if (groupOf) groupOf->assign(shapes.size(), -1);
    size_t index = 0;
    bool open = false;
    for (const Drawn& drawn : shapes) {
        // Advanced before any skip, so that groupOf stays aligned with the shape list.
        const size_t shape = index++;
        // Backdrops and blocks too small to tap fail this test but may still pass the next check
        // through their stroke, which is then written with fill "none".
        const bool block = drawn.hasFill && !drawn.inkFill && !drawn.dropped;
        const bool ink = drawn.hasFill && drawn.inkFill;
        if (!block && !ink && !drawn.shape->stroke) continue;
        const std::string d = PathData(drawn, fit);
        // Tested before a group is opened, so an empty path neither leaves an empty group nor
        // takes up a position; groupOf stays -1 for it.
        if (d.empty()) continue;
        if (block) {
            if (open) body += "</g>\n";
            body += fmt::format(R"(<g id="b{}">)", ++group);
            // Stored before the increment, so it is the zero-based position that Cover gives the
            // same group.
            if (groupOf) (*groupOf)[shape] = groups;
            ++groups;
            open = true;
        } else if (!open) {
            // Reached only by ink that precedes the first block, because open stays true from then
            // on. A document therefore has at most one group called "ink".
            body += R"(<g id="ink">)";
            ++groups;
            open = true;
        }
        // A coloured document needs a valid colourIndex on each block. With whiteBlocks the
        // palette is not read.
        const std::string fill =
            block ? (whiteBlocks ? "#ffffff" : Hex(palette[static_cast<size_t>(drawn.colourIndex)]))
            : ink ? "#000000"
                  : "none";
        const bool evenOdd = drawn.shape->fill && drawn.shape->fill->rule == svg::FillRule::EvenOdd;
        std::string stroke;
        // The path is already in picture units, so the width has to grow with it: a stroke 1 wide
        // under a doubling transform and a fit scale of 3 is written as 6.
        if (drawn.shape->stroke)
            stroke = StrokeAttributes(*drawn.shape->stroke,
                                      drawn.shape->stroke->width * drawn.world.MaxScale() * fit.scale);
        else if (block)  // clip art that parts its shapes by colour alone: the page needs the lines
            stroke =
                StrokeAttributes({.join = svg::LineJoin::Round, .cap = svg::LineCap::Round}, kOutlineWidth);
        body += fmt::format(R"(<path fill="{}"{}{} d="{}"/>)", fill, evenOdd ? R"( fill-rule="evenodd")" : "",
                            stroke, d);
    }
    if (open) body += "</g>\n";
    // The viewBox equals the pixel size, so one document unit is one pixel; Cover reads its
    // triangles as pixels on that ground.
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
        "{1}\">\n{2}</svg>\n",
        width, height, body);
}

// Both markers are negative, so owner >= 0 is the test for a pixel that shows a block.
constexpr int kInk = -1;
constexpr int kEmpty = -2;

// The owner of each pixel (a block's group index, kInk or kEmpty) when the document's triangles
// are drawn in order, rows from the top; blocks are the groups' non-black geometries.
struct Coverage {
    // The owner grid is row by row. The groups are counted in document order, and geometriesOf and
    // keys hold one entry for each of them, the ink group included.
    int width = 0, height = 0;
    std::vector<int> owner;
    int groups = 0;
    std::vector<int> geometriesOf;  // per top-level node
    std::vector<std::string> keys;
};

// Imports the written text again and fills its triangles one by one, each overwriting what lies
// below. What is left in owner is what stays visible of each block.
engine::Result<Coverage> Cover(const std::string& document, int width, int height) {
    engine::Result<svg::SceneInfo> info = svg::Import(document);
    if (!info) return info.GetError();
    Coverage coverage{width, height,
                      std::vector<int>(static_cast<size_t>(width) * static_cast<size_t>(height), kEmpty)};
    svg::TessellationOptions options;
    // The tolerance grows with the picture: 1.0 at 1024 pixels, 4.0 at 4096, and never under 0.1.
    options.maxTanAngleDeviation = std::max(0.1f, static_cast<float>(std::max(width, height)) / 1024.0f);
    for (const auto& node : info->root->children) {
        const std::vector<svg::Geometry> geometries = svg::Tessellate(*node, options);
        coverage.geometriesOf.push_back(static_cast<int>(geometries.size()));
        coverage.keys.push_back(svg::FindId(*info, node.get()));
        // Counted for every top-level node, also one that gives no geometry, so the index agrees
        // with the positions WriteDocument put into groupOf.
        const int group = coverage.groups++;
        for (const svg::Geometry& geometry : geometries) {
            // Exact black is enough of a test: ink and strokes are written as #000000, and a fill
            // with no channel above 60 has already been classed as ink, so no block is black.
            const bool black = geometry.color.r <= 0 && geometry.color.g <= 0 && geometry.color.b <= 0;
            const int owner = black ? kInk : group;
            for (size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
                const svg::Point a = geometry.worldTransform.Apply(geometry.vertices[geometry.indices[t]]);
                const svg::Point b =
                    geometry.worldTransform.Apply(geometry.vertices[geometry.indices[t + 1]]);
                const svg::Point c =
                    geometry.worldTransform.Apply(geometry.vertices[geometry.indices[t + 2]]);
                // Twice the signed area. Its sign tells the winding, and a triangle without area
                // is skipped since it covers nothing.
                const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
                if (area == 0) continue;
                // The box is clamped to the picture, so a triangle wholly outside gives an empty
                // loop and no index leaves the grid.
                const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
                const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
                const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
                const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
                // Which side of the line p to q the point is on. The factor turns the sign for the
                // opposite winding, so inside is >= 0 for either.
                const auto edge = [&](svg::Point p, svg::Point q, double x, double y) {
                    return ((q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x)) * (area > 0 ? 1 : -1);
                };
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        // The pixel's centre is tested. For the triangle (0,0) (4,0) (0,4), pixel
                        // (1,1) gives 6, 4 and 6 and is filled, while pixel (3,3) gives -12 on the
                        // slanted edge and is not.
                        const double px = x + 0.5, py = y + 0.5;
                        // Zero counts as inside, so two triangles that share an edge leave no gap
                        // along it; a centre exactly on the edge goes to the one drawn later.
                        if (edge(a, b, px, py) >= 0 && edge(b, c, px, py) >= 0 && edge(c, a, px, py) >= 0)
                            coverage.owner[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                           static_cast<size_t>(x)] = owner;
                    }
            }
        }
    }
    return coverage;
}

// Squared distance to the nearest pixel of another owner (the picture's edge counts as one), by
// the exact separable transform of Felzenszwalb and Huttenlocher.
std::vector<double> DistanceToEdge(const Coverage& coverage) {
    // Seeds the rim pixels with 0 and spreads squared distances from them, first down the columns
    // and then along the rows.
    const int w = coverage.width, h = coverage.height;
    const auto at = [&](int x, int y) {
        return coverage.owner[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    constexpr double kFar = 1e20;
    std::vector<double> grid(static_cast<size_t>(w) * static_cast<size_t>(h), kFar);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int o = at(x, y);
            // The border tests come first and end the expression, so no neighbour outside the grid
            // is read. Pixels on both sides of a boundary are seeds: across a strip 5 pixels wide
            // the squared distances are 0, 1, 4, 1, 0.
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1 || at(x - 1, y) != o ||
                              at(x + 1, y) != o || at(x, y - 1) != o || at(x, y + 1) != o;
            if (edge) grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 0;
        }
    // Replaces f[q] by the smallest (q - p)² + f[p] over all p, in linear time. Each p is a
    // parabola; v lists those that are lowest somewhere, from left to right, and z holds the
    // places where one takes over from the next.
    const auto pass = [](std::vector<double>& f) {
        const int n = static_cast<int>(f.size());
        // z is one longer than the line, as n parabolas have n + 1 limits.
        std::vector<double> d(f.size()), z(f.size() + 1);
        std::vector<int> v(f.size());
        int k = 0;
        v[0] = 0;
        z[0] = -kFar;
        z[1] = kFar;
        for (int q = 1; q < n; ++q) {
            double s = 0;
            while (true) {
                const int p = v[static_cast<size_t>(k)];
                // Where the parabolas of p and q cross. With both values 0, p = 0 and q = 4 cross
                // at 16 / 8 = 2, halfway.
                s = ((f[static_cast<size_t>(q)] + q * q) - (f[static_cast<size_t>(p)] + p * p)) /
                    (2.0 * (q - p));
                // If the new crossing is not to the right of where parabola k begins, k is lowest
                // nowhere and is removed. The first one is kept, so k never drops below 0.
                if (s > z[static_cast<size_t>(k)] || k == 0) break;
                --k;
            }
            // Keeps the limits in ascending order, which the scan below depends on.
            if (s <= z[static_cast<size_t>(k)]) s = z[static_cast<size_t>(k)];
            ++k;
            v[static_cast<size_t>(k)] = q;
            z[static_cast<size_t>(k)] = s;
            // The far limit closes the list, so the second scan stops at the last parabola.
            z[static_cast<size_t>(k) + 1] = kFar;
        }
        // Both q and the limits ascend, so k only moves forward and the scan stays linear.
        k = 0;
        for (int q = 0; q < n; ++q) {
            while (z[static_cast<size_t>(k) + 1] < q) ++k;
            const int p = v[static_cast<size_t>(k)];
            d[static_cast<size_t>(q)] = (q - p) * (q - p) + f[static_cast<size_t>(p)];
        }
        f = std::move(d);
    };
    std::vector<double> line;
    // Squared distances add up over the axes, which lets each pass work on single lines. For a
    // lone seed 3 columns and 4 rows away, the column pass leaves 16 in the seed's column and the
    // row pass makes it 9 + 16 = 25.
    for (int x = 0; x < w; ++x) {
        line.resize(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            line[static_cast<size_t>(y)] =
                grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        pass(line);
        for (int y = 0; y < h; ++y)
            grid[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                line[static_cast<size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        // The rows must start from the column pass's results in grid, not from the seeds.
        line.assign(grid.begin() + static_cast<std::ptrdiff_t>(y) * w,
                    grid.begin() + static_cast<std::ptrdiff_t>(y + 1) * w);
        pass(line);
        std::copy(line.begin(), line.end(), grid.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    return grid;
}

// In document units, which are pixels, with rows from the top; the centre is the middle of a
// pixel.
struct Circle {
    double x = 0, y = 0, r = 0;
};

// Per group the largest disc inside what is visible of it (r 0 where nothing is), the first pixel
// in row order among equals.
std::vector<Circle> Circles(const Coverage& coverage) {
    const std::vector<double> distance = DistanceToEdge(coverage);
    // One entry for each top-level group, so the ink group has one too. Its pixels are owned by
    // kInk, so its radius stays 0.
    std::vector<Circle> circles(static_cast<size_t>(coverage.groups));
    for (int y = 0; y < coverage.height; ++y)
        for (int x = 0; x < coverage.width; ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(coverage.width) + static_cast<size_t>(x);
            const int owner = coverage.owner[i];
            // Ink and empty pixels belong to no group, and their negative marks must not be used
            // as an index.
            if (owner < 0) continue;
            // The distance is to the centre of the nearest pixel outside, half a pixel beyond the edge.
            const double r = std::sqrt(distance[i]) + 0.5;
            Circle& best = circles[static_cast<size_t>(owner)];
            // Rim pixels carry no disc, so a part only one or two pixels wide keeps r = 0. The
            // strict comparison lets the first of equal discs stay, which keeps the result
            // repeatable.
            if (distance[i] > 0 && r > best.r) best = {x + 0.5, y + 0.5, r};
        }
    return circles;
}

// Goes through RasteriseSvg, so the side limits of 16..8192 hold here too. That function fits the
// drawn area and not the page, so with margin 0 the drawing reaches the image's edges whatever
// margin the document has.
engine::Result<engine::Image> Render(const std::string& document, int width, int height) {
    MakeOptions options;
    options.width = width;
    options.height = height;
    options.margin = 0;
    engine::Result<Raster> raster =
        RasteriseSvg({reinterpret_cast<const std::uint8_t*>(document.data()), document.size()}, options);
    if (!raster) return raster.GetError();
    return RasterImage(*raster);
}

}  // namespace

// Two passes over the same shapes. The first draws each fill in its own colour to find what stays
// visible, which decides the dropped blocks and the palette; the second measures the labels on the
// final document. Measuring once would not do, since dropping a block can uncover those below it.
engine::Result<VectorPicture> MakeVector(std::span<const std::uint8_t> source, const VectorOptions& options) {
    if (options.size < 64 || options.size > 4096) return engine::Error("vector size out of 64..4096");
    const std::string_view text(reinterpret_cast<const char*>(source.data()), source.size());
    engine::Result<svg::SceneInfo> info = svg::Import(text);
    if (!info) return engine::Error("SVG: " + info.GetError().Message());
    std::vector<Drawn> shapes;
    // Each Drawn points into info, which therefore has to live until the last WriteDocument below.
    Collect(*info->root, {}, shapes);

    // The drawing's bounds without white (a white backdrop is the page, not the picture); white
    // fills that hold the whole drawing are that backdrop and are left out.
    float left = std::numeric_limits<float>::max(), top = left, right = -left, bottom = -left;
    svg::TessellationOptions flat;
    std::vector<svg::Rect> bounds;
    for (const Drawn& drawn : shapes) {
        // The limits start reversed, so the first point sets all four, and a shape without points
        // is recognised by r < l.
        float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
        for (const auto& contour : svg::FlattenOutline(*drawn.shape, drawn.world, flat))
            for (const svg::Point local : contour) {
                const svg::Point p = drawn.world.Apply(local);
                l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
            }
        // Pushed before the skip, so that bounds[i] belongs to shapes[i] in the loop further down.
        bounds.push_back({l, t, r - l, b - t});
        // White counts towards the drawing only when it has a stroke, whose line is visible. The
        // bounds follow the outline's points and do not include the stroke's width.
        if (r < l || (drawn.hasFill && IsNearWhite(drawn.colour) && !drawn.shape->stroke)) continue;
        left = std::min(left, l), right = std::max(right, r), top = std::min(top, t),
        bottom = std::max(bottom, b);
    }
    // Also refuses a drawing without width or height, since both sides are divisors below.
    if (right <= left || bottom <= top) return engine::Error("the clip art draws nothing to paint");
    for (size_t i = 0; i < shapes.size(); ++i) {
        const svg::Rect& b = bounds[i];
        // Needs the finished bounds, hence a loop of its own. A white fill smaller than the
        // drawing stays a block, such as the white of an eye.
        if (shapes[i].hasFill && IsNearWhite(shapes[i].colour) && b.x <= left && b.y <= top &&
            b.x + b.width >= right && b.y + b.height >= bottom)
            shapes[i].dropped = !shapes[i].inkFill;
    }

    const double drawnWidth = right - left, drawnHeight = bottom - top;
    const bool landscape = drawnWidth >= drawnHeight;
    // The longer side gets options.size and the other follows the aspect: with size 1024, a 300 x
    // 200 drawing becomes 1024 x 683. A very flat one gets at least 64, so 1000 x 10 becomes 1024
    // x 64.
    const int width =
        landscape ? options.size
                  : std::max(64, static_cast<int>(std::lround(options.size * drawnWidth / drawnHeight)));
    const int height =
        landscape ? std::max(64, static_cast<int>(std::lround(options.size * drawnHeight / drawnWidth)))
                  : options.size;
    // A fraction of the longer side, while the scale below is the smaller of the two, so the
    // margin holds on all four sides.
    const double margin = options.margin * options.size;
    Fit fit;
    fit.scale = std::min((width - 2 * margin) / drawnWidth, (height - 2 * margin) / drawnHeight);
    // Centres the drawing and takes away its own offset. For a drawing from x = 100 to 300 in a
    // width of 1024 at scale 5.12, dx is -512: 100 goes to 0 and 300 to 1024.
    fit.dx = (width - drawnWidth * fit.scale) / 2 - left * fit.scale;
    fit.dy = (height - drawnHeight * fit.scale) / 2 - top * fit.scale;

    // First pass, every fill in its own colour: what each one shows, and which are too small to tap.
    std::vector<engine::Color32> raw;
    // One entry per fill, even when colours repeat, so the first document can be written before a
    // palette exists.
    for (Drawn& drawn : shapes) {
        if (!drawn.hasFill || drawn.inkFill) continue;
        drawn.colourIndex = static_cast<int>(raw.size());
        raw.push_back(drawn.colour);
    }
    std::vector<int> firstGroups;
    engine::Result<Coverage> first =
        Cover(WriteDocument(shapes, raw, fit, width, height, false, &firstGroups), width, height);
    if (!first) return first.GetError();
    std::vector<Circle> circles = Circles(*first);
    // The visible pixels of each group, which later weigh its colour. Covered parts do not count.
    std::vector<long> shown(static_cast<size_t>(first->groups), 0);
    for (const int owner : first->owner)
        if (owner >= 0) ++shown[static_cast<size_t>(owner)];
    VectorPicture picture;
    // Too small to tap where they show: left out, whatever lies below shows through.
    for (size_t i = 0; i < shapes.size(); ++i)
        if (firstGroups[i] >= 0 && circles[static_cast<size_t>(firstGroups[i])].r < options.minRadius) {
            shapes[i].dropped = true;
            // Counts only blocks given up for their size. A backdrop was never written as a block,
            // so its firstGroups entry is -1 and it is not counted.
            ++picture.dropped;
        }

    // The palette: the colours by the pixels their blocks show, most seen first; each joins the
    // first palette colour closer than the bar, else opens one. Too many raise the bar.
    std::map<std::uint32_t, long> weight;
    // Packs the colour into one ordered number so that it can be a map key; colourOf below undoes
    // it.
    const auto key = [](engine::Color32 c) {
        return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    };
    // Shapes with the same colour add up: two blocks showing 300 and 200 pixels give it a weight
    // of 500. firstGroups still refers to the first pass, as shown does.
    for (size_t i = 0; i < shapes.size(); ++i)
        if (firstGroups[i] >= 0 && !shapes[i].dropped)
            weight[key(shapes[i].colour)] += shown[static_cast<size_t>(firstGroups[i])];
    std::vector<std::pair<long, std::uint32_t>> byWeight;
    // Negated, so an ascending sort puts the most seen colour first. Equal weights fall back to
    // the colour value, which makes the order the same on each run.
    for (const auto& [colour, seen] : weight) byWeight.emplace_back(-seen, colour);
    std::sort(byWeight.begin(), byWeight.end());
    const auto colourOf = [](std::uint32_t v) {
        return engine::Color32{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v), 255};
    };
    std::vector<engine::Color32> palette;
    std::map<std::uint32_t, int> paletteOf;
    // Each round starts again from an empty palette with a bar 2 higher. Given a maxColours of at
    // least 1 this ends, because a bar above the largest difference leaves a single colour.
    for (double bar = options.mergeDeltaE;; bar += 2) {
        palette.clear();
        paletteOf.clear();
        for (const auto& [unused, colour] : byWeight) {
            const engine::Color32 c = colourOf(colour);
            int found = -1;
            // Takes the first palette colour under the bar, not the closest. As the list runs from
            // most to least seen, small colours lean towards the dominant ones, and the palette
            // entry keeps its own value.
            for (size_t p = 0; p < palette.size() && found < 0; ++p)
                if (DeltaE(c, palette[p]) < bar) found = static_cast<int>(p);
            if (found < 0) {
                found = static_cast<int>(palette.size());
                palette.push_back(c);
            }
            paletteOf[colour] = found;
        }
        if (static_cast<int>(palette.size()) <= options.maxColours) break;
    }
    // Pure white would make the painting page take the group for decoration, drawn behind.
    for (engine::Color32& c : palette)
        if (c.r == 255 && c.g == 255 && c.b == 255) c = {253, 253, 253, 255};
    // Until here colourIndex refers to raw. It has to be set anew before the next WriteDocument,
    // which looks it up in palette. The key uses the shape's own colour, so the change of pure
    // white above does not disturb it.
    for (size_t i = 0; i < shapes.size(); ++i)
        if (firstGroups[i] >= 0 && !shapes[i].dropped)
            shapes[i].colourIndex = paletteOf[key(shapes[i].colour)];

    // Second pass on the document as it ships: the labels.
    picture.svg = WriteDocument(shapes, palette, fit, width, height, false);
    // Measured on the very text that ships, including its rounded coordinates, so the labels agree
    // with the document.
    engine::Result<Coverage> final = Cover(picture.svg, width, height);
    if (!final) return final.GetError();
    circles = Circles(*final);
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (int g = 0; g < final->groups; ++g) {
        const std::string& id = final->keys[static_cast<size_t>(g)];
        // Ink is not painted, so its group gets neither a config entry nor a place in the block
        // count.
        if (id == "ink") continue;
        const Circle& c = circles[static_cast<size_t>(g)];
        // A small block at this point is reported and kept, since taking it out would change the
        // document just measured.
        if (c.r < options.minRadius)
            picture.warnings.push_back(fmt::format("block {} holds a disc of only {:.1f}", id, c.r));
        // One circle per geometry of the group, as the page asks; its outlines take the block's.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // The same circle is repeated for each geometry, rounded to a tenth: a group of three
        // geometries lists it three times.
        for (int k = 0; k < final->geometriesOf[static_cast<size_t>(g)]; ++k)
            list.push_back({{"x", std::round(c.x * 10) / 10},
                            {"y", std::round(c.y * 10) / 10},
                            {"r", std::round(c.r * 10) / 10}});
        // The colour is left blank because the group does not know its shape; the loop below fills
        // it in.
        data.push_back({{"id", id}, {"color", ""}, {"circles", list}});
        ++picture.blocks;
    }
    size_t entry = 0;
    // Walks shapes and entries side by side. WriteDocument opens one group for each surviving
    // block in this same order, and ink has no entry, so the n-th survivor belongs to the n-th
    // entry. A different filter here would shift the colours.
    for (size_t i = 0; i < shapes.size(); ++i)
        if (firstGroups[i] >= 0 && !shapes[i].dropped && entry < data.size())
            data[entry++]["color"] = Hex(palette[static_cast<size_t>(shapes[i].colourIndex)]);
    picture.config = nlohmann::ordered_json{{"data", data}}.dump() + "\n";
    picture.width = width;
    picture.height = height;
    picture.colours = static_cast<int>(palette.size());
    // A block count out of range only warns; the picture is still returned.
    if (picture.blocks < options.minBlocks || picture.blocks > options.maxBlocks)
        picture.warnings.push_back(
            fmt::format("{} blocks, outside {}..{}", picture.blocks, options.minBlocks, options.maxBlocks));

    // The longer side becomes thumbnailSize: a 1024 x 683 picture with a thumbnail size of 512
    // gives 512 x 342.
    const double thumbScale = static_cast<double>(options.thumbnailSize) / std::max(width, height);
    const int thumbWidth = std::max(1, static_cast<int>(std::lround(width * thumbScale)));
    const int thumbHeight = std::max(1, static_cast<int>(std::lround(height * thumbScale)));
    // White blocks leave just the lines to see, while the preview below shows the same document in
    // its colours.
    engine::Result<engine::Image> thumbnail =
        Render(WriteDocument(shapes, palette, fit, width, height, true), thumbWidth, thumbHeight);
    if (!thumbnail) return thumbnail.GetError();
    engine::Result<engine::Image> preview = Render(picture.svg, thumbWidth, thumbHeight);
    if (!preview) return preview.GetError();
    picture.thumbnail = std::move(*thumbnail);
    picture.preview = std::move(*preview);
    return picture;
}

// Packs the same two texts that WriteVectorPicture writes as loose files, under the same names,
// the document first.
engine::Result<std::vector<std::uint8_t>> BuildVectorPackage(const VectorPicture& picture,
                                                             const std::string& uid) {
    const auto bytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    return Zip({{uid + "_svgfile.svg", bytes(picture.svg), true},
                {uid + "_config.json", bytes(picture.config), true}});
}

// Writes the loose files into a folder named by the uid and the zip next to that folder. The first
// failure ends it, and files written before that stay.
engine::Status WriteVectorPicture(const VectorPicture& picture, const std::string& uid,
                                  const std::filesystem::path& outFolder) {
    // The uid becomes part of folder and file names, so digits alone keep separators and dots out
    // of the path. Nine digits also fit a 32-bit integer.
    if (uid.empty() || uid.size() > 9 ||
        !std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return engine::Error("a vector picture's uid is 1 to 9 digits: " + uid);
    const std::filesystem::path folder = outFolder / uid;
    if (engine::Status made = engine::io::CreateFolders(folder); !made) return made;
    if (engine::Status written = engine::io::WriteText(folder / (uid + "_svgfile.svg"), picture.svg);
        !written)
        return written;
    if (engine::Status written = engine::io::WriteText(folder / (uid + "_config.json"), picture.config);
        !written)
        return written;
    engine::Result<std::vector<std::uint8_t>> png = CompactPng(picture.thumbnail);
    if (!png) return png.GetError();
    if (engine::Status written = engine::io::WriteBytes(folder / (uid + "_thu.png"), *png); !written)
        return written;
    // Packed last, so a failure in one of the loose files means no zip is written in that run.
    engine::Result<std::vector<std::uint8_t>> zip = BuildVectorPackage(picture, uid);
    if (!zip) return zip.GetError();
    return engine::io::WriteBytes(outFolder / (uid + ".zip"), *zip);
}

// One picture per line, split at white space: "101 cat animals animals/cat.svg Public Domain"
// gives the uid 101, the id cat, one category word, the source path and the licence "Public
// Domain". The first bad line ends the reading with an error.
engine::Result<std::vector<VectorEntry>> ReadVectorList(std::string_view text) {
    std::vector<VectorEntry> entries;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in a message is the line's number
        // in the text.
        ++number;
        // A # starts a comment wherever it stands, so no field can contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        VectorEntry entry;
        // Nothing left after cutting the comment: the line is skipped, not refused.
        if (!(words >> entry.uid)) continue;
        if (!(words >> entry.id >> entry.categories >> entry.source))
            return engine::Error(
                fmt::format("vector list line {}: uid id categories source licence", number));
        // The licence is the rest of the line, with its words joined by single spaces; the fields
        // before it cannot contain spaces.
        std::string word;
        while (words >> word) entry.licence += (entry.licence.empty() ? "" : " ") + word;
        if (entry.licence.empty())
            return engine::Error(fmt::format("vector list line {}: no licence", number));
        // Only the id is checked here. The uid's form is checked by WriteVectorPicture when the
        // picture is written.
        if (!IsPictureId(entry.id)) return engine::Error(fmt::format("vector list line {}: bad id", number));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Makes the pictures in list order and stops at the first error. The index and the credits are
// written after the loop, so they appear only when all entries succeeded.
engine::Status BuildVectorLibrary(const std::vector<VectorEntry>& entries,
                                  const std::filesystem::path& sourceRoot,
                                  const std::filesystem::path& outFolder) {
    nlohmann::ordered_json index = nlohmann::ordered_json::array();
    std::string credits =
        "# Credits of the built-in vector pictures\n\nEach picture was made by `picturemaker vector` from "
        "the "
        "clip art named below (paths inside Debian's openclipart-svg package, "
        "/usr/share/openclipart/svg).\n\n"
        "| uid | picture | source | licence |\n|---|---|---|---|\n";
    for (const VectorEntry& entry : entries) {
        engine::Result<engine::io::Bytes> source = engine::io::ReadBytes(sourceRoot / entry.source);
        if (!source) return source.GetError();
        // Every entry is made with the default options, so the result depends on the list and the
        // clip art alone.
        engine::Result<VectorPicture> picture = MakeVector(*source, {});
        // The id is put in front, since the message from MakeVector does not say which entry
        // failed.
        if (!picture) return engine::Error(entry.id + ": " + picture.GetError().Message());
        if (engine::Status written = WriteVectorPicture(*picture, entry.uid, outFolder); !written)
            return written;
        index.push_back({{"uid", entry.uid},
                         {"id", entry.id},
                         {"width", picture->width},
                         {"height", picture->height},
                         {"blocks", picture->blocks},
                         {"colours", picture->colours}});
        credits += fmt::format("| {} | {} | {} | {} |\n", entry.uid, entry.id, entry.source, entry.licence);
        std::printf("%s %s: %dx%d, %d blocks, %d colours, %zu bytes of document\n", entry.uid.c_str(),
                    entry.id.c_str(), picture->width, picture->height, picture->blocks, picture->colours,
                    picture->svg.size());
        for (const std::string& warning : picture->warnings)
            std::printf("    warning: %s\n", warning.c_str());
        // Pushes the progress out after each picture, which matters when the output goes to a pipe
        // or a file and is buffered.
        std::fflush(stdout);
    }
    if (engine::Status written = engine::io::WriteText(
            outFolder / "index.json", nlohmann::ordered_json{{"pictures", index}}.dump(1) + "\n");
        !written)
        return written;
    return engine::io::WriteText(outFolder / "CREDITS.md", credits);
}

}  // namespace picturemaker
