// Tessellated geometry to mesh channels: transform, index offsets, the winding taken from the
// first well-formed triangle, the flip into the picture rectangle, UV channels, and the pivots.

#include "coloring/board/VectorUtilsExt.h"

#include "engine/gfx/Gfx.h"

#include <gtest/gtest.h>

namespace {

using Vantrel::VectorUtilsExt;
using Vantrel::Data::TessellatedGeometry;

TessellatedGeometry Geometry(std::vector<engine::svg::Point> vertices, std::vector<std::uint16_t> indices,
                             bool withUvs = true) {
    TessellatedGeometry geometry;
    geometry.vertices = std::move(vertices);
    geometry.indices = std::move(indices);
    geometry.color = {0.5f, 0.25f, 1.0f, 1.0f};
    if (withUvs)
        for (const auto& v : geometry.vertices) geometry.uvs.push_back({v.x / 100, v.y / 100});
    return geometry;
}

// +1 for a triangle counter-clockwise in the mesh (y up), -1 for clockwise.
int Winding(const engine::Mesh& mesh, std::size_t triangle) {
    const auto& p = mesh.Vertices();
    const auto& t = mesh.Triangles();
    const engine::Vector3 a = p[t[triangle * 3]], b = p[t[triangle * 3 + 1]], c = p[t[triangle * 3 + 2]];
    const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return cross > 0 ? 1 : -1;
}

TEST(MeshFill, PlacesTransformedVerticesInThePictureWithYUp) {
    TessellatedGeometry geometry = Geometry({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2});
    geometry.worldTransform = {2, 0, 0, 2, 5, 0};  // scale 2, then 5 to the right
    geometry.settingIndex = 3;
    auto mesh = engine::Mesh::Create();
    VectorUtilsExt::FillMesh(*mesh, std::span(&geometry, 1), 1, {0, 0, 100, 40}, true);
    ASSERT_EQ(mesh->VertexCount(), 3);
    // (x, 0) of the document ends at (x, height); (x, 20) at (x, 20).
    EXPECT_EQ(mesh->Vertices()[0], (engine::Vector3{5, 40, 0}));
    EXPECT_EQ(mesh->Vertices()[1], (engine::Vector3{25, 40, 0}));
    EXPECT_EQ(mesh->Vertices()[2], (engine::Vector3{5, 20, 0}));
    EXPECT_EQ(mesh->Colors32()[2], engine::Color32::FromColor({0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(mesh->UVs(0)[1], (engine::Vector2{0.1f, 0.0f}));
    EXPECT_EQ(mesh->UVs(2)[0], (engine::Vector2{3, 0}));
    EXPECT_EQ(Winding(*mesh, 0), -1);

    // Without the flip the points stay as transformed, divided by the pixels per unit.
    VectorUtilsExt::FillMesh(*mesh, std::span(&geometry, 1), 2, {0, 0, 100, 40}, false);
    EXPECT_EQ(mesh->Vertices()[1], (engine::Vector3{12.5f, 0, 0}));
}

TEST(MeshFill, OffsetsTheSecondGeometryAndCountsOnlyGeometriesWithTriangles) {
    const TessellatedGeometry geometries[] = {
        Geometry({{0, 0}, {10, 0}, {10, 10}}, {0, 1, 2}),
        Geometry({{50, 50}, {60, 50}}, {}),  // no triangles: vertices only
        Geometry({{20, 0}, {30, 0}, {30, 10}}, {0, 1, 2}),
    };
    std::vector<engine::Vector2> vertices, uvs, settings;
    std::vector<std::uint16_t> indices;
    std::vector<engine::Color> colours;
    VectorUtilsExt::FillVertexChannels(geometries, 1, true, vertices, indices, colours, uvs, settings, false);
    EXPECT_EQ(vertices.size(), 8u);
    EXPECT_EQ(colours.size(), 8u);
    EXPECT_EQ(uvs.size(), 8u);
    EXPECT_EQ(indices, (std::vector<std::uint16_t>{0, 2, 1, 5, 7, 6}));  // both turned the other way round

    // Without UVs anywhere: no UV channels.
    const TessellatedGeometry bare = Geometry({{0, 0}, {10, 0}, {10, 10}}, {0, 1, 2}, false);
    auto mesh = engine::Mesh::Create();
    VectorUtilsExt::FillMesh(*mesh, std::span(&bare, 1), 1, {0, 0, 10, 10}, true);
    EXPECT_TRUE(mesh->UVs(0).empty());
    EXPECT_TRUE(mesh->UVs(2).empty());
    EXPECT_EQ(mesh->Triangles().size(), 3u);
}

// FillMesh writes the mesh's channels directly; they must be those FillVertexChannels gives, placed
// in the picture, for meshes of several geometries (each with its own transform, colour, winding and
// depth) and for a smaller mesh after a larger one, as the board fills them one after another.
TEST(MeshFill, TheMeshHoldsTheVertexChannelsPlacedInThePicture) {
    TessellatedGeometry turned = Geometry({{0, 0}, {0, 10}, {10, 0}, {10, 10}}, {0, 1, 2, 1, 3, 2});
    turned.worldTransform = {1, 0.5f, 0, -2, 3, 30};
    turned.color = {1, 0, 0.2f, 1};
    turned.settingIndex = 2;
    TessellatedGeometry kept = Geometry({{5, 5}, {15, 5}, {5, 15}}, {0, 1, 2});
    kept.color = {0, 0.6f, 0, 0.5f};
    const std::vector<TessellatedGeometry> meshes[] = {
        {turned, Geometry({{50, 50}, {60, 50}}, {}), kept, turned},
        {kept},
    };
    const engine::Rect rect{2, 4, 100, 40};
    const auto depth = [](std::size_t geometry) { return -0.25f * static_cast<float>(geometry); };
    auto mesh = engine::Mesh::Create();
    for (const auto& geometries : meshes) {
        VectorUtilsExt::FillMesh(*mesh, geometries, 2, rect, true, depth);
        std::vector<engine::Vector2> vertices, uvs, settings;
        std::vector<std::uint16_t> indices;
        std::vector<engine::Color> colours;
        VectorUtilsExt::FillVertexChannels(geometries, 2, true, vertices, indices, colours, uvs, settings,
                                           true);
        std::vector<engine::Vector3> positions;
        std::vector<engine::Color32> colours32;
        for (std::size_t g = 0, at = 0; g < geometries.size(); ++g)
            for (std::size_t k = 0; k < geometries[g].vertices.size(); ++k, ++at) {
                const engine::Vector2 p = vertices[at];
                positions.push_back({p.x - rect.x, rect.height - (p.y - rect.y), depth(g)});
                colours32.push_back(engine::Color32::FromColor(colours[at]));
            }
        EXPECT_EQ(mesh->Vertices(), positions);
        EXPECT_EQ(mesh->Triangles(), std::vector<std::uint32_t>(indices.begin(), indices.end()));
        EXPECT_EQ(mesh->Colors32(), colours32);
        EXPECT_EQ(mesh->UVs(0), uvs);
        EXPECT_EQ(mesh->UVs(2), settings);
    }
    // The first geometry, turned by its transform's negative scale, is wound like the others.
    VectorUtilsExt::FillMesh(*mesh, meshes[0], 1, rect, true);
    EXPECT_EQ(Winding(*mesh, 0), Winding(*mesh, 2));
}

TEST(MeshFill, TheFirstWellFormedTriangleDecidesTheWindingOfItsGeometry) {
    const struct {
        const char* name;
        std::vector<engine::svg::Point> vertices;
        std::vector<std::uint16_t> indices;
        std::vector<std::uint16_t> expected;
    } cases[] = {
        // Clockwise in y-up mesh terms already: kept.
        {"kept", {{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2}, {0, 1, 2}},
        {"swapped", {{0, 0}, {0, 10}, {10, 0}}, {0, 1, 2}, {0, 2, 1}},
        // A first triangle with two equal points, then one of three nearly collinear points: the
        // third decides, for every triangle of the geometry.
        {"after degenerate ones",
         {{0, 0}, {0, 0}, {5, 5}, {0, 0}, {10, 0}, {20, 0.01f}, {0, 0}, {0, 10}, {10, 0}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {0, 2, 1, 3, 5, 4, 6, 8, 7}},
        {"all degenerate",
         {{0, 0}, {0, 0}, {5, 5}, {1, 1}, {2, 2}, {3, 3}},
         {0, 1, 2, 3, 4, 5},
         {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        std::vector<engine::Vector2> points;
        for (const auto& v : c.vertices) points.push_back({v.x, v.y});
        std::vector<std::uint16_t> indices = c.indices;
        VectorUtilsExt::FlipRangeIfNecessary(points, indices, 0, indices.size(), true);
        EXPECT_EQ(indices, c.expected) << c.name;
    }
}

TEST(MeshFill, PivotsByAlignment) {
    using A = VectorUtilsExt::Alignment;
    const engine::Rect box{-20, 10, 80, 40};
    const struct {
        A alignment;
        bool flip;
        engine::Vector2 pivot;
    } cases[] = {
        {A::Center, false, {0.5f, 0.5f}},       {A::TopLeft, false, {0, 1}},
        {A::TopCenter, false, {0.5f, 1}},       {A::TopRight, false, {1, 1}},
        {A::LeftCenter, false, {0, 0.5f}},      {A::RightCenter, false, {1, 0.5f}},
        {A::BottomLeft, false, {0, 0}},         {A::BottomCenter, false, {0.5f, 0}},
        {A::BottomRight, false, {1, 0}},        {A::Custom, false, {0.3f, 0.7f}},
        {A::SVGOrigin, false, {0.25f, -0.25f}}, {A::SVGOrigin, true, {0.25f, 1.25f}},
        {static_cast<A>(42), false, {0, 0}},
    };
    for (const auto& c : cases) {
        const engine::Vector2 pivot = VectorUtilsExt::GetPivot(c.alignment, {0.3f, 0.7f}, box, c.flip);
        EXPECT_FLOAT_EQ(pivot.x, c.pivot.x) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(pivot.y, c.pivot.y) << static_cast<int>(c.alignment);
    }
}

}  // namespace
