// Scene nodes to triangles: curves flattened in each shape's local coordinates (with the chord
// limit scaled by the world transform, so it holds in document units), strokes expanded into
// overlapping pieces that the GLU tessellator merges under the nonzero rule, fills tessellated
// under their own rule. GLU hands out triangles only because an edge-flag callback is set.

#include "engine/svg/Svg.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <numbers>
#include <optional>

namespace engine::svg {

namespace {

using Polygon = std::vector<Point>;

// The points never promise a repeated start: closed alone says that the last point joins the
// first. A contour that draws its way back to the start does carry that point twice, and Outline
// removes it.
struct Flat {
    std::vector<Point> points;
    bool closed = false;
};

float Length(Point v) { return std::hypot(v.x, v.y); }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Mul(Point a, float s) { return {a.x * s, a.y * s}; }
float Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
float Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
Point Mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Perpendicular distance by way of the cross product. When the chord has no length, as in a loop
// that ends where it began, the distance to that shared point stands in, so a loop is not mistaken
// for a flat piece.
float DistanceToChord(Point p, Point a, Point b) {
    const Point chord = Sub(b, a);
    const float length = Length(chord);
    if (length < 1e-12f) return Length(Sub(p, a));
    return std::abs(Cross(chord, Sub(p, a))) / length;
}

// A zero-length vector counts as angle 0, so a control point lying on its own endpoint does not
// force further splits. The clamp stops rounding from handing acos a value just past 1, which
// would yield NaN.
float AngleBetween(Point a, Point b) {
    const float la = Length(a), lb = Length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0;
    return std::acos(std::clamp(Dot(a, b) / (la * lb), -1.0f, 1.0f));
}

struct Flattening {
    float chord = 1;          // local units
    float tangent = 0.1f;     // radians
    float minStep = 0.01f;    // curve parameter
    float longest = 3.4e38f;  // local units

    // Splits in halves until a piece is within every limit or its parameter span reaches the
    // sampling step; the control polygon bounds how far the curve strays from its chord.
    void Cubic(Point p0, Point p1, Point p2, Point p3, float span, std::vector<Point>& out) const {
        // The control points' weights add up to 3t(1-t), at most 3/4, so the curve strays no
        // further than three quarters of the larger control distance. Control points 4 units off
        // the chord give a bound of 3.
        const float deviation = 0.75f * std::max(DistanceToChord(p1, p0, p3), DistanceToChord(p2, p0, p3));
        const Point chordDir = Sub(p3, p0);
        // A limit of half a turn or more admits every angle (the colouring's pictures pass more).
        const bool straightEnough =
            tangent >= std::numbers::pi_v<float> ||
            std::max(AngleBetween(Sub(p1, p0), chordDir), AngleBetween(Sub(p3, p2), chordDir)) <= tangent;
        const bool within = deviation <= chord && straightEnough && Length(chordDir) <= longest;
        // The span test ends the recursion whatever the coordinates are, even NaN. With minStep
        // 0.01 the span falls from 1 to 1/128 in seven halvings, so one curve gives at most 128
        // points. Only p3 is written; p0 is already in the list.
        if (within || span <= minStep) {
            out.push_back(p3);
            return;
        }
        // De Casteljau's construction at the halfway parameter: the repeated midpoints are exactly
        // the control points of the two halves, which meet at middle.
        const Point p01 = Mid(p0, p1), p12 = Mid(p1, p2), p23 = Mid(p2, p3);
        const Point p012 = Mid(p01, p12), p123 = Mid(p12, p23);
        const Point middle = Mid(p012, p123);
        // The first half must go first, because the points are appended in order along the curve.
        Cubic(p0, p01, p012, middle, span / 2, out);
        Cubic(middle, p123, p23, p3, span / 2, out);
    }

    void Line(Point from, Point to, std::vector<Point>& out) const {
        const float length = Length(Sub(to, from));
        // A longest of zero or less leaves lines whole, and also avoids the division by zero
        // below.
        if (length > longest && longest > 0) {
            // A line of length 25 with longest 10 becomes 3 pieces, adding points at 1/3 and 2/3
            // before the end. The cap keeps a tiny limit from flooding memory and keeps the cast
            // within int range.
            const int pieces = static_cast<int>(std::min(std::ceil(length / longest), 1e5f));
            for (int i = 1; i < pieces; ++i)
                out.push_back(
                    Add(from, Mul(Sub(to, from), static_cast<float>(i) / static_cast<float>(pieces))));
        }
        // The end is copied rather than computed, so the next segment starts from exactly the same
        // point.
        out.push_back(to);
    }

    // The start is pushed once, and each segment then adds only what comes after its own
    // beginning, so neighbouring segments do not double their shared point.
    [[nodiscard]] Flat Flatten(const Contour& contour) const {
        Flat flat;
        flat.closed = contour.closed;
        flat.points.reserve(1 + contour.segments.size() * 8);
        flat.points.push_back(contour.start);
        Point at = contour.start;
        for (const Segment& segment : contour.segments) {
            if (segment.isLine)
                Line(at, segment.end, flat.points);
            else
                Cubic(at, segment.c1, segment.c2, segment.end, 1, flat.points);
            at = segment.end;
        }
        return flat;
    }
};

// Rejects huge finite values along with NaN and infinity. At 1e15 the products of two coordinates
// are near 1e30, which a float still holds. An empty list passes.
bool AllFinite(const std::vector<Point>& points) {
    for (const Point& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > 1e15f || std::abs(p.y) > 1e15f)
            return false;
    return true;
}

// Shoelace sum: positive when the points run counter-clockwise with y pointing up, so (0,0),
// (1,0), (1,1), (0,1) gives 1. The index j trails i and starts at the last point, which closes the
// polygon. For an empty polygon j wraps around, but the loop never runs.
double SignedArea(const Polygon& polygon) {
    double area = 0;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        area += static_cast<double>(polygon[j].x) * polygon[i].y -
                static_cast<double>(polygon[i].x) * polygon[j].y;
    return area / 2;
}

// ---- Strokes ----------------------------------------------------------------------------

class Stroker {
public:
    Stroker(const Stroke& stroke, float chord) : m_stroke(stroke), m_half(stroke.width / 2) {
        // Enough points on a round join or cap that its chords stay within the chord limit.
        const float ratio = std::clamp(1 - chord / std::max(m_half, 1e-6f), -1.0f, 1.0f);
        // A chord spanning angle s lies r(1 - cos(s/2)) inside its circle, and this solves that
        // for s. Half-width 10 with chord limit 0.1 gives ratio 0.99 and a step of about 0.283, so
        // a half circle takes 12 steps. The lower clamp holds a full circle to 126 steps; the
        // upper one gives even a hairline four.
        m_arcStep = std::clamp(2 * std::acos(ratio), 0.05f, std::numbers::pi_v<float> / 2);
    }

    // Adds one quad per segment, one join per corner and one cap per open end. The pieces overlap
    // freely, so they have to be filled together under the nonzero rule.
    void Outline(const Flat& flat, std::vector<Polygon>& pieces) const {
        std::vector<Point> points;
        // Near-duplicates must go before anything else, since direction divides by the distance
        // between neighbouring points.
        for (const Point& p : flat.points)
            if (points.empty() || Length(Sub(p, points.back())) > 1e-6f) points.push_back(p);
        // A closed contour that already returned to its start would otherwise gain a closing
        // segment of no length.
        if (flat.closed && points.size() > 1 && Length(Sub(points.front(), points.back())) <= 1e-6f)
            points.pop_back();
        if (points.size() == 1) {
            Spot(points[0], pieces);
            return;
        }
        if (points.empty()) return;
        const std::size_t n = points.size();
        // A closed contour of only two points is treated as an open line with caps, because its
        // closing segment would just run back over the first.
        const bool closed = flat.closed && n > 2;
        // Four points make four segments when closed and three when open.
        const std::size_t segments = closed ? n : n - 1;
        const auto direction = [&](std::size_t i) {
            const Point d = Sub(points[(i + 1) % n], points[i]);
            return Mul(d, 1 / Length(d));
        };
        for (std::size_t i = 0; i < segments; ++i) {
            const Point a = points[i], b = points[(i + 1) % n];
            const Point d = direction(i);
            // The direction turned a quarter counter-clockwise and scaled to half the stroke
            // width, so the quad reaches equally far to both sides of the segment.
            const Point normal = Mul(Point{-d.y, d.x}, m_half);
            Push({Add(a, normal), Add(b, normal), Sub(b, normal), Sub(a, normal)}, pieces);
        }
        // A closed contour has a join at every point, an open one only at its inner points. The
        // modulo picks the incoming segment: at point 0 of a closed square it is segment 3, the
        // closing one.
        for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
            Join(points[i], direction((i + segments - 1) % segments), direction(i), pieces);
        if (!closed) {
            // Cap wants a direction leading away from the line, hence the reversal at the start
            // but not at the end.
            Cap(points[0], Mul(direction(0), -1), pieces);
            Cap(points[n - 1], direction(segments - 1), pieces);
        }
    }

private:
    // Each piece counter-clockwise, so the nonzero rule adds them up instead of cutting holes.
    static void Push(Polygon polygon, std::vector<Polygon>& pieces) {
        const double area = SignedArea(polygon);
        // Slivers and collapsed pieces add no visible area. A stroke of zero width ends here too,
        // since its quads enclose nothing.
        if (std::abs(area) < 1e-9) return;
        if (area < 0) std::reverse(polygon.begin(), polygon.end());
        pieces.push_back(std::move(polygon));
    }

    // Adds both ends of the arc, so steps + 1 points. Only the angle of from is used; the radius
    // is m_half. A negative sweep runs clockwise, and Push puts the finished piece the right way
    // round.
    void ArcPoints(Point centre, Point from, float sweep, Polygon& out) const {
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / m_arcStep)));
        const float start = std::atan2(from.y, from.x);
        for (int i = 0; i <= steps; ++i) {
            const float angle = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
            out.push_back({centre.x + m_half * std::cos(angle), centre.y + m_half * std::sin(angle)});
        }
    }

    // Fills the wedge that two segment quads leave open on the outside of a corner; on the inside
    // they overlap already.
    void Join(Point p, Point d0, Point d1, std::vector<Polygon>& pieces) const {
        const float cross = Cross(d0, d1);
        const float dot = Dot(d0, d1);
        if (std::abs(cross) < 1e-6f && dot > 0) return;  // straight on
        // Going right and then up, (1,0) to (0,1), gives cross 1 and side -1, so the normals
        // become (0,-h) and (h,0) with h the half-width: the lower right, outside a left turn.
        const float side = cross > 0 ? -1.0f : 1.0f;     // the outer side of the turn
        const Point n0 = Mul(Point{-d0.y, d0.x}, side * m_half);
        const Point n1 = Mul(Point{-d1.y, d1.x}, side * m_half);
        switch (m_stroke.join) {
            case LineJoin::Round: {
                Polygon fan{p};
                // atan2 of cross and dot gives the signed angle from n0 to n1, so the fan sweeps
                // the short way between them. The corner point p comes first and anchors the fan.
                ArcPoints(p, n0, std::atan2(Cross(n0, n1), Dot(n0, n1)), fan);
                Push(std::move(fan), pieces);
                return;
            }
            case LineJoin::Miter: {
                const float turn = std::acos(std::clamp(dot, -1.0f, 1.0f));
                // The miter's length relative to the stroke width. A right-angle turn gives 1.414,
                // and a limit of 4 allows turns up to about 151 degrees. Beyond the limit the
                // corner falls through to the bevel.
                const float ratio = 1 / std::cos(turn / 2);
                if (std::isfinite(ratio) && ratio <= m_stroke.miterLimit) {
                    const Point bisector = Add(n0, n1);
                    const float length = Length(bisector);
                    // An exact reversal has opposite normals whose sum is zero, and dividing by
                    // that length would ruin the tip. It goes on to the bevel, whose triangle is
                    // then flat and is dropped by Push.
                    if (length > 1e-9f) {
                        // Scales the bisector to m_half * ratio. In the right-angle case it is
                        // (h,-h) with length 1.414h, the factor comes to 1, and the tip lands on
                        // the square's corner.
                        const Point tip = Add(p, Mul(bisector, m_half * ratio / length));
                        Push({p, Add(p, n0), tip, Add(p, n1)}, pieces);
                        return;
                    }
                }
                break;
            }
            case LineJoin::Bevel:
                break;
        }
        // The bevel, also the fallback for a miter: a triangle from the corner point to the two
        // outer edges.
        Push({p, Add(p, n0), Add(p, n1)}, pieces);
    }

    // At an open end, d pointing away from the line.
    void Cap(Point p, Point d, std::vector<Polygon>& pieces) const {
        const Point normal = Mul(Point{-d.y, d.x}, m_half);
        switch (m_stroke.cap) {
            case LineCap::Butt:
                // The segment's own quad already ends flush at the point.
                return;
            case LineCap::Square: {
                const Point out = Mul(d, m_half);
                Push({Add(p, normal), Sub(p, normal), Add(Sub(p, normal), out), Add(Add(p, normal), out)},
                     pieces);
                return;
            }
            case LineCap::Round: {
                Polygon half;
                // Starts at the normal's opposite and turns half a circle counter-clockwise, which
                // passes through d, so the bulge faces outward. For d = (1,0) the angles run from
                // -90 to 90 degrees.
                ArcPoints(p, Mul(normal, -1), std::numbers::pi_v<float>, half);
                Push(std::move(half), pieces);
                return;
            }
        }
    }

    // A zero-length subpath shows as a dot with round or square caps.
    void Spot(Point p, std::vector<Polygon>& pieces) const {
        if (m_stroke.cap == LineCap::Round) {
            Polygon circle;
            ArcPoints(p, {m_half, 0}, 2 * std::numbers::pi_v<float>, circle);
            // A full turn ends on its first point again, and that repeat is removed.
            circle.pop_back();
            Push(std::move(circle), pieces);
        } else if (m_stroke.cap == LineCap::Square) {
            Push({{p.x - m_half, p.y - m_half},
                  {p.x + m_half, p.y - m_half},
                  {p.x + m_half, p.y + m_half},
                  {p.x - m_half, p.y + m_half}},
                 pieces);
        }
    }

    // A reference, so the Stroke has to outlive the Stroker.
    const Stroke& m_stroke;
    float m_half;
    float m_arcStep;
};

// ---- GLU --------------------------------------------------------------------------------

struct TessRun {
    // Input vertices take the indices from 0 up, and combined vertices continue after them. Emit
    // resolves an index by that same split.
    std::vector<std::array<double, 3>> coords;
    std::deque<std::array<double, 3>> combined;  // stable addresses while GLU holds them
    std::vector<std::uint32_t> triangles;
    bool failed = false;
};

// Vertex data is the vertex's index plus one, so no vertex is a null pointer.
void* IndexData(std::size_t index) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index + 1)); }
std::uint32_t DataIndex(void* data) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data) - 1);
}

extern "C" {
// The primitive type can be ignored because it is always separate triangles here, so vertices
// arrive in threes and can go into one flat list.
void GameTessBegin(GLenum, void*) {}
void GameTessEnd(void*) {}
// The empty body still matters: without this callback registered, GLU could send strips and fans,
// which Emit would misread as separate triangles.
void GameTessEdgeFlag(GLboolean, void*) {}
void GameTessVertex(void* vertex, void* run) {
    static_cast<TessRun*>(run)->triangles.push_back(DataIndex(vertex));
}
// GLU calls this where edges cross or vertices merge. The callbacks run from gluTessEndPolygon,
// when coords is complete, so its size is a fixed base: with 8 inputs the first new vertex gets
// index 8. The source vertices and weights are ignored, as a vertex carries nothing but its
// position.
void GameTessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto* run = static_cast<TessRun*>(data);
    run->combined.push_back({coords[0], coords[1], 0});
    *out = IndexData(run->coords.size() + run->combined.size() - 1);
}
void GameTessError(GLenum, void* run) { static_cast<TessRun*>(run)->failed = true; }
}

using TessPtr = std::unique_ptr<GLUtesselator, void (*)(GLUtesselator*)>;

// One tessellator per thread, made on first use and kept until the thread ends. The callbacks are
// set once because the run's own data travels as a polygon argument. Returns null when GLU cannot
// create it.
GLUtesselator* ThreadTessellator() {
    thread_local TessPtr tess = [] {
        TessPtr made(gluNewTess(), &gluDeleteTess);
        if (GLUtesselator* t = made.get()) {
            using Callback = void (*)();
            gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&GameTessBegin));
            gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&GameTessEnd));
            gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&GameTessEdgeFlag));
            gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&GameTessVertex));
            gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&GameTessCombine));
            gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&GameTessError));
            // All input lies in the plane z = 0, so the normal is given rather than left for GLU
            // to work out from the points.
            gluTessNormal(t, 0, 0, 1);
        }
        return made;
    }();
    return tess.get();
}

// Turns a run into indexed geometries small enough for 16-bit indices, sharing vertices between
// triangles. A vertex needed on both sides of a split is stored in both geometries.
void Emit(const TessRun& run, const Rgba& color, const Transform2D& world, std::vector<Geometry>& out) {
    constexpr std::size_t kMaxVertices = 65535;
    const auto point = [&](std::uint32_t index) {
        const auto& c =
            index < run.coords.size() ? run.coords[index] : run.combined[index - run.coords.size()];
        return Point{static_cast<float>(c[0]), static_cast<float>(c[1])};
    };
    // Run vertex -> the geometry's own index; kUnused until the geometry takes the vertex.
    constexpr std::uint32_t kUnused = 0xffffffffu;
    std::vector<std::uint32_t> local(run.coords.size() + run.combined.size(), kUnused);
    std::vector<std::uint32_t> taken;  // run vertices of the current geometry, to reset local
    Geometry geometry;
    geometry.vertices.reserve(std::min<std::size_t>(local.size(), kMaxVertices));
    geometry.indices.reserve(run.triangles.size());
    const auto finish = [&] {
        // Makes the closing call harmless when there were no triangles, so no empty Geometry comes
        // out.
        if (geometry.indices.empty()) return;
        geometry.color = color;
        geometry.worldTransform = world;
        float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
        for (const Point& v : geometry.vertices) {
            // Only the bounds are in world coordinates; the vertices stay local and travel with
            // their transform.
            const Point w = world.Apply(v);
            minX = std::min(minX, w.x);
            minY = std::min(minY, w.y);
            maxX = std::max(maxX, w.x);
            maxY = std::max(maxY, w.y);
        }
        geometry.unclippedBounds = {minX, minY, maxX - minX, maxY - minY};
        out.push_back(std::move(geometry));
        geometry = Geometry{};
        // Resetting just the vertices used avoids clearing the whole table at each split.
        for (std::uint32_t index : taken) local[index] = kUnused;
        taken.clear();
    };
    for (std::size_t t = 0; t + 2 < run.triangles.size(); t += 3) {
        int fresh = 0;
        for (int k = 0; k < 3; ++k) fresh += local[run.triangles[t + k]] == kUnused ? 1 : 0;
        // Checked before the triangle is added, so that it is never divided. At 65534 vertices,
        // two new ones would make 65536, so the geometry is closed first and the loop below takes
        // all corners afresh.
        if (geometry.vertices.size() + static_cast<std::size_t>(fresh) > kMaxVertices) finish();
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t index = run.triangles[t + k];
            if (local[index] == kUnused) {
                local[index] = static_cast<std::uint32_t>(geometry.vertices.size());
                taken.push_back(index);
                geometry.vertices.push_back(point(index));
            }
            geometry.indices.push_back(static_cast<std::uint16_t>(local[index]));
        }
    }
    finish();
}

// Tessellates all polygons as one GLU polygon, so the winding rule sees them together: that is
// what makes holes in fills and merges stroke pieces.
void Fill(const std::vector<Polygon>& polygons, FillRule rule, const Rgba& color, const Transform2D& world,
          std::vector<Geometry>& out) {
    GLUtesselator* tess = ThreadTessellator();
    if (!tess) return;
    TessRun run;
    std::size_t total = 0;
    for (const Polygon& polygon : polygons) total += polygon.size();
    if (total < 3) return;
    // GLU is given pointers into coords until the polygon ends, so the vector must not reallocate
    // while vertices are added.
    run.coords.reserve(total);
    run.triangles.reserve(3 * total);
    // Set on every call, because the thread's tessellator still holds the rule of the previous
    // fill.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                    rule == FillRule::EvenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    gluTessBeginPolygon(tess, &run);
    for (const Polygon& polygon : polygons) {
        if (polygon.size() < 3) continue;
        gluTessBeginContour(tess);
        for (const Point& p : polygon) {
            run.coords.push_back({p.x, p.y, 0});
            gluTessVertex(tess, run.coords.back().data(), IndexData(run.coords.size() - 1));
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    // A failed run may hold some triangles, and they are dropped rather than drawn as a partial
    // shape.
    if (run.failed) return;
    Emit(run, color, world, out);
}

// Call only after Drawable, since it divides by the scale. At scale 4 a deviation of 1 becomes
// 0.25 local units. The angle and curve parameter limits do not depend on scale.
Flattening FlatteningFor(const Transform2D& world, const TessellationOptions& options) {
    const float scale = world.MaxScale();
    Flattening flattening;
    flattening.chord = std::max(options.maxCordDeviation, 1e-4f) / scale;
    flattening.tangent = std::max(options.maxTanAngleDeviation, 1e-3f);
    // The lower bound limits Cubic to 14 halvings.
    flattening.minStep = std::clamp(options.samplingStepSize, 1e-4f, 1.0f);
    flattening.longest = options.stepDistance / scale;
    return flattening;
}

// Refuses transforms that collapse the shape or overflow; a NaN scale fails the first comparison.
bool Drawable(const Transform2D& world) {
    const float scale = world.MaxScale();
    return scale > 1e-12f && std::isfinite(scale);
}

// Nothing when a contour leaves the finite plane.
std::optional<std::vector<Flat>> FlattenContours(const Shape& shape, const Flattening& flattening) {
    std::vector<Flat> flats;
    flats.reserve(shape.contours.size());
    for (const Contour& contour : shape.contours) {
        Flat flat = flattening.Flatten(contour);
        // One bad contour discards the whole shape, because leaving out only that contour could,
        // for instance, fill in a hole.
        if (!AllFinite(flat.points)) return std::nullopt;
        flats.push_back(std::move(flat));
    }
    return flats;
}

// The fill's geometries precede the stroke's in out. A shape that cannot be drawn adds nothing,
// and its siblings carry on.
void TessellateShape(const Shape& shape, const Transform2D& world, const TessellationOptions& options,
                     std::vector<Geometry>& out) {
    if (!Drawable(world)) return;
    const Flattening flattening = FlatteningFor(world, options);
    std::optional<std::vector<Flat>> flats = FlattenContours(shape, flattening);
    if (!flats) return;
    if (shape.fill) {
        std::vector<Polygon> polygons;
        polygons.reserve(flats->size());
        // The stroke needs the contours after the fill; without one they move.
        for (Flat& flat : *flats) polygons.push_back(shape.stroke ? flat.points : std::move(flat.points));
        Fill(polygons, shape.fill->rule, shape.fill->color, world, out);
    }
    if (shape.stroke) {
        const Stroker stroker(*shape.stroke, flattening.chord);
        std::vector<Polygon> pieces;
        for (const Flat& flat : *flats) stroker.Outline(flat, pieces);
        // Checked again because a wide stroke or a long miter can reach past the limit from
        // contours that were within it. The fill already emitted stays.
        for (const Polygon& piece : pieces)
            if (!AllFinite(piece)) return;
        Fill(pieces, FillRule::NonZero, shape.stroke->color, world, out);
    }
}

// Depth first, with a node's own shapes before its children's, so the output keeps the order of
// the tree.
void Visit(const SceneNode& node, const Transform2D& parent, const TessellationOptions& options,
           std::vector<Geometry>& out) {
    const Transform2D world = parent * node.transform;
    for (const Shape& shape : node.shapes) TessellateShape(shape, world, options, out);
    for (const auto& child : node.children)
        if (child) Visit(*child, world, options, out);
}

}  // namespace

// Gives the same points that a fill would use, in local coordinates; world only scales the limits.
// Whether a contour was closed is not reported, and an undrawable shape gives an empty list.
std::vector<std::vector<Point>> FlattenOutline(const Shape& shape, const Transform2D& world,
                                               const TessellationOptions& options) {
    std::vector<std::vector<Point>> polygons;
    if (!Drawable(world)) return polygons;
    if (std::optional<std::vector<Flat>> flats = FlattenContours(shape, FlatteningFor(world, options)))
        for (Flat& flat : *flats) polygons.push_back(std::move(flat.points));
    return polygons;
}

std::vector<Geometry> Tessellate(const SceneNode& root, const TessellationOptions& options) {
    std::vector<Geometry> geometries;
    Visit(root, Transform2D{}, options, geometries);
    return geometries;
}

}  // namespace engine::svg
