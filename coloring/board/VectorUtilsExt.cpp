/*
 * Turns tessellated geometries into flat mesh arrays: each geometry's points pass through its
 * world transform and are divided by the pixels per unit, its indices are shifted by the number of
 * vertices placed before it, and its triangles are wound by one decision. FillMesh works in
 * buffers shared between calls and hands the result to an engine mesh, while FillVertexChannels
 * writes to the caller's vectors. Both leave the winding to FlipRangeIfNecessary, which has to see
 * the points while y still grows downward. GetPivot stands apart and turns an alignment into a
 * fraction of a bounding box.
 */
#include "coloring/board/VectorUtilsExt.h"

#include "engine/gfx/Gfx.h"

#include <algorithm>
#include <cmath>

namespace Vantrel {

namespace {

// A vector shorter than 0.00001 gives the zero vector instead of a division by almost nothing.
// FlipRangeIfNecessary knows a collapsed edge by that zero. (3, 4) gives (0.6, 0.8).
engine::Vector2 Normalised(engine::Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length < 0.00001f ? engine::Vector2{} : engine::Vector2{v.x / length, v.y / length};
}

struct FillScratch {
    std::vector<engine::Vector3> positions;
    std::vector<std::uint32_t> indices;
    std::vector<engine::Color32> colours;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Vector2> settingIndices;
    std::vector<engine::Vector2> points;
    std::vector<std::uint16_t> local;
};
// One instance for the whole process, created on the first call. Two fills running at once would
// write into the same vectors.
FillScratch& TheFillScratch() {
    static FillScratch scratch;
    return scratch;
}

}  // namespace

// The same channels as FillVertexChannels gives, written straight in the mesh's own formats: a board
// fills thousands of meshes as it opens, and a colour converted per geometry rather than per vertex,
// with no intermediate copies, is most of the difference.
void VectorUtilsExt::FillMesh(engine::Mesh& mesh, std::span<const Data::TessellatedGeometry> geoms,
                              float svgPixelsPerUnit, const engine::Rect& rect, bool flipYAxis,
                              const std::function<float(std::size_t)>& depthOf) {
    bool hasUVs = false;
    // Geometries without indices count here too, because the loop below writes every geometry's
    // vertices at running offsets into arrays sized by these totals.
    std::size_t vertexTotal = 0, indexTotal = 0;
    for (const auto& geometry : geoms) {
        hasUVs = hasUVs || !geometry.uvs.empty();
        vertexTotal += geometry.vertices.size();
        indexTotal += geometry.indices.size();
    }
    // Buffers kept from mesh to mesh (a board fills thousands as it opens), on the frame loop only,
    // until ReleaseFillBuffers.
    FillScratch& scratch = TheFillScratch();
    std::vector<engine::Vector3>& positions = scratch.positions;
    std::vector<std::uint32_t>& indices = scratch.indices;
    std::vector<engine::Color32>& colours = scratch.colours;
    std::vector<engine::Vector2>& uvs = scratch.uvs;
    std::vector<engine::Vector2>& settingIndices = scratch.settingIndices;
    // Resizing without clearing keeps the capacity and may leave values of the previous mesh in
    // place; the loop overwrites every slot. The two UV arrays are appended to instead, so they
    // must start empty.
    positions.resize(vertexTotal);
    indices.resize(indexTotal);
    colours.resize(vertexTotal);
    uvs.clear();
    settingIndices.clear();
    // One geometry's points in the picture (y down) and its own indices, for the winding decision.
    std::vector<engine::Vector2>& points = scratch.points;
    std::vector<std::uint16_t>& local = scratch.local;
    std::size_t vertexAt = 0, indexAt = 0;
    for (std::size_t g = 0; g < geoms.size(); ++g) {
        const Data::TessellatedGeometry& geometry = geoms[g];
        const std::size_t count = geometry.vertices.size();
        const float z = depthOf ? depthOf(g) : 0.0f;
        const engine::svg::Transform2D& m = geometry.worldTransform;
        points.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            const engine::svg::Point p = m.Apply(geometry.vertices[k]);
            points[k] = {p.x / svgPixelsPerUnit, p.y / svgPixelsPerUnit};
        }
        engine::Vector3* position = positions.data() + vertexAt;
        for (std::size_t k = 0; k < count; ++k) {
            const engine::Vector2 p = points[k];
            // The rectangle counts only when flipping: its top edge goes to y = height and its
            // bottom edge to 0. With rect.y 10 and height 100, a point at y 30 lands at 100 - (30
            // - 10) = 80.
            position[k] = flipYAxis ? engine::Vector3{p.x - rect.x, rect.height - (p.y - rect.y), z}
                                    : engine::Vector3{p.x, p.y, z};
        }
        // The copy still counts from 0, so it addresses points directly. The base may be added
        // only after the winding is settled, or the indices would miss this geometry's points.
        local.assign(geometry.indices.begin(), geometry.indices.end());
        FlipRangeIfNecessary(points, local, 0, local.size(), flipYAxis);
        // 16-bit, as the channels are: the caller keeps the mesh below 65536 vertices.
        const auto base = static_cast<std::uint16_t>(vertexAt);
        // With 4 vertices placed before this geometry, its index 2 is stored as 6.
        for (std::size_t k = 0; k < local.size(); ++k)
            indices[indexAt + k] = static_cast<std::uint16_t>(local[k] + base);
        std::fill_n(colours.begin() + static_cast<std::ptrdiff_t>(vertexAt), count,
                    engine::Color32::FromColor(
                        {geometry.color.r, geometry.color.g, geometry.color.b, geometry.color.a}));
        if (hasUVs) {
            // These are appended rather than written at vertexAt, so they line up with the
            // positions only while each geometry brings exactly one UV per vertex. A geometry
            // without any would shift the UVs of those after it.
            for (const engine::svg::Point& uv : geometry.uvs) uvs.push_back({uv.x, uv.y});
            settingIndices.insert(settingIndices.end(), geometry.uvs.size(),
                                  engine::Vector2{static_cast<float>(geometry.settingIndex), 0.0f});
        }
        vertexAt += count;
        indexAt += local.size();
    }
    mesh.Clear();
    mesh.SetVertices(positions);
    mesh.SetTriangles(indices);
    if (!colours.empty()) mesh.SetColors32(colours);
    if (hasUVs) {
        mesh.SetUVs(0, uvs);
        mesh.SetUVs(2, settingIndices);
    }
}

// Assigning a fresh struct gives the memory back, where clear() would keep the capacity. The next
// FillMesh simply allocates again.
void VectorUtilsExt::ReleaseFillBuffers() { TheFillScratch() = {}; }

// The outputs are replaced, not extended. Unlike FillMesh, this leaves the positions in picture
// coordinates even with flipYAxis, which affects only the winding here.
void VectorUtilsExt::FillVertexChannels(std::span<const Data::TessellatedGeometry> geoms, float pixelsPerUnit,
                                        bool hasUVs, std::vector<engine::Vector2>& vertices,
                                        std::vector<std::uint16_t>& indices,
                                        std::vector<engine::Color>& colors, std::vector<engine::Vector2>& uvs,
                                        std::vector<engine::Vector2>& settingIndices, bool flipYAxis) {
    // These totals only size the reservations; the vectors still grow by themselves if more is
    // appended.
    std::size_t vertexTotal = 0, indexTotal = 0;
    for (const auto& geometry : geoms) {
        if (geometry.indices.empty()) continue;
        vertexTotal += geometry.vertices.size();
        indexTotal += geometry.indices.size();
    }
    vertices.clear();
    indices.clear();
    colors.clear();
    uvs.clear();
    settingIndices.clear();
    vertices.reserve(vertexTotal);
    indices.reserve(indexTotal);
    colors.reserve(vertexTotal);
    if (hasUVs) {
        uvs.reserve(vertexTotal);
        settingIndices.reserve(vertexTotal);
    }
    for (const auto& geometry : geoms) {
        // Must be read before this geometry's vertices are appended. The sum with an index is cut
        // to 16 bits, so the vertices together must stay below 65536 here as well: vertex 65538
        // would turn into 2.
        const auto base = static_cast<std::uint16_t>(vertices.size());
        const std::size_t start = indices.size();
        for (const std::uint16_t index : geometry.indices)
            indices.push_back(static_cast<std::uint16_t>(index + base));
        const engine::svg::Transform2D& m = geometry.worldTransform;
        for (const engine::svg::Point& v : geometry.vertices) {
            const engine::svg::Point p = m.Apply(v);
            vertices.push_back({p.x / pixelsPerUnit, p.y / pixelsPerUnit});
        }
        const engine::Color colour{geometry.color.r, geometry.color.g, geometry.color.b, geometry.color.a};
        colors.insert(colors.end(), geometry.vertices.size(), colour);
        // The indices already carry the base, so the whole vertex array is passed. The call has to
        // follow the appending of this geometry's vertices, otherwise its triangles would count as
        // out of range and be passed over.
        FlipRangeIfNecessary(vertices, indices, start, start + geometry.indices.size(), flipYAxis);
        if (hasUVs) {
            for (const engine::svg::Point& uv : geometry.uvs) {
                uvs.push_back({uv.x, uv.y});
                settingIndices.push_back({static_cast<float>(geometry.settingIndex), 0.0f});
            }
        }
    }
}

// The sign of the cross product of two edges tells the winding. The points are given with y down,
// and mirroring y reverses that sign, so the wanted sign depends on flipYAxis. The corners (0,0),
// (1,0), (0,1) give +1: kept with flipYAxis, swapped without. Either way the judged triangle ends
// with a negative cross product in the final coordinates.
void VectorUtilsExt::FlipRangeIfNecessary(std::span<const engine::Vector2> vertices,
                                          std::span<std::uint16_t> indices, std::size_t indexStart,
                                          std::size_t indexEnd, bool flipYAxis) {
    // One or two indices left over at the end of the range are neither judged nor swapped.
    for (std::size_t i = indexStart; i + 2 < indexEnd; i += 3) {
        // A triangle naming a missing vertex cannot decide the winding, but it is still swapped
        // with the rest if a later one calls for it.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            continue;
        const engine::Vector2 p0 = vertices[indices[i]], p1 = vertices[indices[i + 1]],
                              p2 = vertices[indices[i + 2]];
        const engine::Vector2 a = Normalised(p1 - p0), b = Normalised(p2 - p0);
        if (a.x * a.x + a.y * a.y < 1e-10f || b.x * b.x + b.y * b.y < 1e-10f) continue;
        const float dot = a.x * b.x + a.y * b.y;
        // Edges within about 8 degrees of one line are passed over, so that rounding in a sliver
        // does not decide for the whole range.
        if (dot < -0.99f || dot > 0.99f) continue;
        const float cross = a.x * b.y - a.y * b.x;
        if (cross * cross < 0.001f) continue;
        // Exchanging the second and third corner reverses a triangle. The whole range is swapped
        // on one verdict, so triangles that disagreed with each other before still do.
        if ((flipYAxis && cross < 0) || (!flipYAxis && cross > 0))
            for (std::size_t j = indexStart; j + 2 < indexEnd; j += 3)
                std::swap(indices[j + 1], indices[j + 2]);
        // The first usable triangle ends the search whether or not it led to a swap.
        return;
    }
}

// The result is a fraction of the box with y upward: (0, 0) is the bottom left corner and (1, 1)
// the top right. customPivot is read for Custom only.
engine::Vector2 VectorUtilsExt::GetPivot(Alignment alignment, engine::Vector2 customPivot,
                                         const engine::Rect& bbox, bool flipYAxis) {
    switch (alignment) {
        case Alignment::Center:
            return {0.5f, 0.5f};
        case Alignment::TopLeft:
            return {0.0f, 1.0f};
        case Alignment::TopCenter:
            return {0.5f, 1.0f};
        case Alignment::TopRight:
            return {1.0f, 1.0f};
        case Alignment::LeftCenter:
            return {0.0f, 0.5f};
        case Alignment::RightCenter:
            return {1.0f, 0.5f};
        case Alignment::BottomLeft:
            return {0.0f, 0.0f};
        case Alignment::BottomCenter:
            return {0.5f, 0.0f};
        case Alignment::BottomRight:
            return {1.0f, 0.0f};
        case Alignment::Custom:
            return customPivot;
        case Alignment::SVGOrigin: {
            // Where the picture's point (0, 0) lies within the box, so width and height must not
            // be zero. A box at x -20, y -25 that is 100 by 100 gives (0.2, 0.25), and (0.2, 0.75)
            // with flipYAxis. The pivot falls outside 0..1 when the box does not contain the
            // origin.
            engine::Vector2 pivot{-bbox.x / bbox.width, -bbox.y / bbox.height};
            if (flipYAxis) pivot.y = 1.0f - pivot.y;
            return pivot;
        }
    }
    return {};
}

}  // namespace Vantrel
