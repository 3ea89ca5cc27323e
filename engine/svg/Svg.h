#pragma once
// The SVG importer and tessellator: a document text becomes a scene tree (Import), and any node of
// it becomes ordered triangle geometry (Tessellate). The subset it reads is written down in
// docs/vector.md. Both are deterministic: the same text gives the same nodes, geometries, vertices
// and triangles in the same order on every run, which the colouring's block ids rely on.
// Neither touches a main-thread service, so both run on a worker.

#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::svg {

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// 2x3 affine: x' = m00 x + m01 y + m02, y' = m10 x + m11 y + m12.
struct Transform2D {
    float m00 = 1, m10 = 0, m01 = 0, m11 = 1, m02 = 0, m12 = 0;

    [[nodiscard]] Point Apply(Point p) const {
        return {m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12};
    }
    // This after inner: (a * b).Apply(p) == a.Apply(b.Apply(p)).
    [[nodiscard]] Transform2D operator*(const Transform2D& inner) const;
    // The largest factor by which the transform stretches a length.
    [[nodiscard]] float MaxScale() const;
    [[nodiscard]] static Transform2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    [[nodiscard]] static Transform2D Scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    friend bool operator==(const Transform2D&, const Transform2D&) = default;
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// ---- The scene ---------------------------------------------------------------------------

enum class FillRule { NonZero, EvenOdd };
enum class LineJoin { Miter, Round, Bevel };
enum class LineCap { Butt, Round, Square };

// A line (c1 and c2 unused) or a cubic Bezier curve from the previous end point.
struct Segment {
    Point c1, c2, end;
    bool isLine = true;
};

struct Contour {
    Point start;
    std::vector<Segment> segments;
    bool closed = false;
};

struct Fill {
    Rgba color;
    FillRule rule = FillRule::NonZero;
};

struct Stroke {
    Rgba color;
    float width = 1;
    LineJoin join = LineJoin::Miter;
    LineCap cap = LineCap::Butt;
    float miterLimit = 4;
};

// One drawing element's outline in its node's coordinates, with what paints it.
struct Shape {
    std::vector<Contour> contours;
    std::optional<Fill> fill;
    std::optional<Stroke> stroke;
};

struct SceneNode {
    Transform2D transform;  // relative to the parent
    std::vector<Shape> shapes;
    std::vector<std::shared_ptr<SceneNode>> children;
};

struct ImportLimits {
    std::size_t maxDocumentBytes = std::size_t{32} << 20;
    // Elements read, counting every copy a <use> makes.
    std::size_t maxElements = 200000;
    int maxDepth = 128;
    std::size_t maxPathDataBytes = std::size_t{4} << 20;
    // Path segments over the whole document, shapes included.
    std::size_t maxSegments = 4000000;
};

struct ImportOptions {
    float dpi = 96;           // for in, cm, mm, pt and pc
    float pixelsPerUnit = 1;  // scene units are pixels divided by this
    ImportLimits limits;
};

struct SceneInfo {
    // The root carries no transform: the document's viewBox mapping is folded into each direct
    // child, so a child tessellated on its own lands in document coordinates.
    std::shared_ptr<SceneNode> root;
    Rect viewport;
    // Every element with an id, in document order (a repeated id appears once per element).
    std::vector<std::pair<std::string, std::shared_ptr<SceneNode>>> nodeIds;
    // The unsupported elements met, each kind once, in the order met.
    std::vector<std::string> skipped;
};

// Fails on text that is not XML, whose root is not <svg>, or that breaks a limit.
[[nodiscard]] Result<SceneInfo> Import(std::string_view text, const ImportOptions& options = {});

// The first id of the map, in its order, whose node is this very node; "" when none.
[[nodiscard]] std::string FindId(const SceneInfo& info, const SceneNode* node);

// ---- Tessellation ------------------------------------------------------------------------

struct TessellationOptions {
    float stepDistance = std::numeric_limits<float>::max();  // longest segment of a flattened curve
    float samplingStepSize = 0.01f;                          // shortest curve parameter step tried
    float maxCordDeviation = 1;                              // farthest a chord may stray from its curve
    float maxTanAngleDeviation = 0.1f;  // radians a chord may turn from its curve's tangent
};

struct Geometry {
    std::vector<Point> vertices;         // local: the world transform maps them into the document
    std::vector<std::uint16_t> indices;  // three per triangle
    Rgba color;  // fill-opacity or stroke-opacity in alpha; element opacity is not applied
    Transform2D worldTransform;
    Rect unclippedBounds;  // of the vertices after the world transform
    int settingIndex = 0;
    // One per vertex once the colouring's geometry cache has placed it in the picture; Tessellate
    // leaves them empty.
    std::vector<Point> uvs;
};

// Every geometry of the node and its descendants, the node treated as a scene root (its own
// transform applies): per node its shapes in order (a shape's fill, then its stroke), then its
// children. A shape with more than 65535 triangle vertices is split into several geometries.
[[nodiscard]] std::vector<Geometry> Tessellate(const SceneNode& root, const TessellationOptions& options);

// The shape's contours flattened as the tessellator flattens them for its fill, in the shape's
// local coordinates, with world its node's world transform.
[[nodiscard]] std::vector<std::vector<Point>> FlattenOutline(const Shape& shape, const Transform2D& world,
                                                             const TessellationOptions& options);

}  // namespace engine::svg
