#pragma once
// Tessellated geometry (local vertices and a world transform, docs/vector.md) to renderable mesh
// channels: positions in picture coordinates (transformed, divided by the pixels-per-unit value,
// and with flipYAxis moved into the picture rectangle with y growing upward), one winding per
// geometry, one colour per vertex, UV channel 0 (the vertex's place in the picture) and UV
// channel 2 (the geometry's fill-setting index).

#include "coloring/parse/SvgParser.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {
class Mesh;
}

namespace Vantrel {

class VectorUtilsExt {
public:
    enum class Alignment {
        Center = 0,
        TopLeft = 1,
        TopCenter = 2,
        TopRight = 3,
        LeftCenter = 4,
        RightCenter = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
        Custom = 9,
        SVGOrigin = 10,
    };

    // Clears the mesh first. The geometries' vertices together must stay below 65536, and either
    // every geometry carries UVs (one per vertex) or none does. depthOf, when given, is the z of
    // geometry i's vertices (else 0).
    static void FillMesh(engine::Mesh& mesh, std::span<const Data::TessellatedGeometry> geoms,
                         float svgPixelsPerUnit, const engine::Rect& rect, bool flipYAxis,
                         const std::function<float(std::size_t)>& depthOf = {});
    // FillMesh keeps its working buffers for the next mesh (as large as the largest so far, up to a
    // few megabytes): the board lets them go once it is built.
    static void ReleaseFillBuffers();
    // uvs and settingIndices stay empty without hasUVs.
    static void FillVertexChannels(std::span<const Data::TessellatedGeometry> geoms, float pixelsPerUnit,
                                   bool hasUVs, std::vector<engine::Vector2>& vertices,
                                   std::vector<std::uint16_t>& indices, std::vector<engine::Color>& colors,
                                   std::vector<engine::Vector2>& uvs,
                                   std::vector<engine::Vector2>& settingIndices, bool flipYAxis);
    // Makes the winding of the triangles in [indexStart, indexEnd) follow flipYAxis, decided by the
    // range's first well-formed triangle; a range of degenerate triangles stays as it is.
    static void FlipRangeIfNecessary(std::span<const engine::Vector2> vertices,
                                     std::span<std::uint16_t> indices, std::size_t indexStart,
                                     std::size_t indexEnd, bool flipYAxis);
    [[nodiscard]] static engine::Vector2 GetPivot(Alignment alignment, engine::Vector2 customPivot,
                                                  const engine::Rect& bbox, bool flipYAxis);
};

}  // namespace Vantrel
