#pragma once
// The geometry cache record and its conversions: an imported scene to the record (each direct
// child of the root tessellated on its own), a tessellated geometry to a stored one (UVs
// normalised to the viewport, colours truncated to 8 bits, alpha dropped), and stored geometry
// back. Check() is the gate for records read from disk: the conversions back assume its lengths.

#include "coloring/cache/SvgConvert.pb.h"

#include "engine/core/Result.h"
#include "engine/svg/Svg.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SvgConvert {

using TessellatedGeometry = engine::svg::Geometry;
using NodeIds = std::vector<std::pair<std::string, std::shared_ptr<engine::svg::SceneNode>>>;
using SceneViewports = std::array<float, 4>;

class SvgConvertUtil {
public:
    static constexpr int kVersion = 2;

    [[nodiscard]] static SvgConvert To(int version, const engine::svg::SceneInfo& info,
                                       const engine::svg::TessellationOptions& opt);
    [[nodiscard]] static std::vector<Geometry> To(
        const SceneViewports& sceneViewports, const NodeIds& nodes,
        const std::vector<std::shared_ptr<engine::svg::SceneNode>>& children,
        const engine::svg::TessellationOptions& opt);
    // "None" for a node no id names.
    [[nodiscard]] static std::string FindKey(const NodeIds& nodes, const engine::svg::SceneNode* child);
    [[nodiscard]] static Geo To(const SceneViewports& sceneViewports, const TessellatedGeometry& geometry);
    // Opaque geometries with colours c / 255, in record order. Expects a record that passed Check.
    [[nodiscard]] static std::vector<TessellatedGeometry> To(
        const google::protobuf::RepeatedPtrField<Geo>& data);

    // Whether every array has the length its use needs and every index names a vertex.
    [[nodiscard]] static engine::Status Check(const SvgConvert& record);
    // The document stamp the cache carries, so a changed document under the same id is noticed.
    static void Stamp(SvgConvert& record, std::string_view document);
    [[nodiscard]] static bool MatchesDocument(const SvgConvert& record, std::string_view document);
};

}  // namespace SvgConvert
