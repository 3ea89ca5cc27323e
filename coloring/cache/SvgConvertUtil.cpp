/*
 * Converts an imported scene into a cache record and stored geometry back into the form the
 * tessellator gives. Writing runs from the scene to one entry per child of the root, and from
 * there to one Geo per tessellated piece, whose vertices stay in local space beside their
 * transform while the UVs come from the transformed points. Reading indexes the stored arrays
 * without testing their lengths, so Check has to pass first. Stamp and MatchesDocument tie a
 * record to the text it was made from by size and hash.
 */
#include "coloring/cache/SvgConvertUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace SvgConvert {

namespace {

// FNV-1a over the text's 8-byte little-endian words, then its last bytes one by one: a megabyte
// document is hashed in a fraction of a millisecond on every opening.
std::uint64_t DocumentHash(std::string_view text) {
    // The result is stored in records, so a change to the mixing makes existing stamps stop
    // matching. A text of 20 bytes is taken as two words and then four single bytes.
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        // Building the word by shifts puts the first byte in the lowest bits on any machine, so
        // the hash does not depend on the processor's byte order.
        for (int k = 7; k >= 0; --k)
            word = word << 8 | static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        hash ^= word;
        hash *= 1099511628211ull;
    }
    for (; at < text.size(); ++at) {
        hash ^= static_cast<unsigned char>(text[at]);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

SvgConvert SvgConvertUtil::To(int version, const engine::svg::SceneInfo& info,
                              const engine::svg::TessellationOptions& opt) {
    SvgConvert record;
    record.set_version(version);
    // The order x, y, width, height is what the conversion to Geo relies on when it reads this
    // array by position.
    const SceneViewports viewports{info.viewport.x, info.viewport.y, info.viewport.width,
                                   info.viewport.height};
    for (float value : viewports) record.add_sceneviewport(value);
    for (Geometry& geometry : To(viewports, info.nodeIds, info.root->children, opt))
        *record.add_data() = std::move(geometry);
    return record;
}

// A child that tessellates to nothing still gets its entry, with an empty list, so entry i of the
// result belongs to child i.
std::vector<Geometry> SvgConvertUtil::To(const SceneViewports& sceneViewports, const NodeIds& nodes,
                                         const std::vector<std::shared_ptr<engine::svg::SceneNode>>& children,
                                         const engine::svg::TessellationOptions& opt) {
    std::vector<Geometry> result;
    result.reserve(children.size());
    for (const auto& child : children) {
        Geometry geometry;
        geometry.set_key(FindKey(nodes, child.get()));
        for (const TessellatedGeometry& tessellated : engine::svg::Tessellate(*child, opt))
            *geometry.add_geolist() = To(sceneViewports, tessellated);
        result.push_back(std::move(geometry));
    }
    return result;
}

// Nodes are compared by address, and the first non-empty id wins when several name the same node.
// A node listed only under an empty id gives "None" too.
std::string SvgConvertUtil::FindKey(const NodeIds& nodes, const engine::svg::SceneNode* child) {
    for (const auto& [id, node] : nodes)
        if (node.get() == child && !id.empty()) return id;
    return "None";
}

Geo SvgConvertUtil::To(const SceneViewports& sceneViewports, const TessellatedGeometry& geometry) {
    const float vx = sceneViewports[0], vy = sceneViewports[1];
    // The viewport's width and height must not be zero, as both are divided by.
    const float inverseWidth = 1.0f / sceneViewports[2], vh = sceneViewports[3], inverseHeight = 1.0f / vh;
    const engine::svg::Transform2D& m = geometry.worldTransform;
    Geo geo;
    geo.mutable_vertices()->Reserve(static_cast<int>(geometry.vertices.size() * 2));
    geo.mutable_uvs()->Reserve(static_cast<int>(geometry.vertices.size() * 2));
    for (const engine::svg::Point& p : geometry.vertices) {
        geo.add_vertices(p.x);
        geo.add_vertices(p.y);
        // The transformed point serves the UVs only; the vertices above are stored untransformed.
        const float wx = m.m00 * p.x + m.m01 * p.y + m.m02;
        const float wy = m.m10 * p.x + m.m11 * p.y + m.m12;
        geo.add_uvs((wx - vx) * inverseWidth);
        // The v axis runs upward, with 1 at the viewport's top edge. In a viewport at (0, 0) of
        // 200 by 100, the point (50, 25) gives the UV (0.25, 0.75).
        geo.add_uvs((vh - (wy - vy)) * inverseHeight);
    }
    geo.mutable_indices()->Reserve(static_cast<int>(geometry.indices.size()));
    for (std::uint16_t index : geometry.indices) geo.add_indices(index);
    // Clamping first keeps the stored value within 0..255, which the reader's cast to 8 bits
    // needs. The cast here truncates: 0.5 becomes 127 and comes back as about 0.498.
    for (float channel : {geometry.color.r, geometry.color.g, geometry.color.b})
        geo.add_color(static_cast<std::int32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    // The reading To passes these six values on by position, so the order here and there must
    // change together.
    for (float value : {m.m00, m.m10, m.m01, m.m11, m.m02, m.m12}) geo.add_worldtransform(value);
    const engine::svg::Rect& b = geometry.unclippedBounds;
    for (float value : {b.x, b.y, b.width, b.height}) geo.add_unclippedbounds(value);
    return geo;
}

std::vector<TessellatedGeometry> SvgConvertUtil::To(const google::protobuf::RepeatedPtrField<Geo>& data) {
    std::vector<TessellatedGeometry> geometries;
    geometries.reserve(static_cast<std::size_t>(data.size()));
    for (const Geo& geo : data) {
        TessellatedGeometry geometry;
        // Two floats make one point; an odd value at the end is ignored, and Check counts the
        // vertices the same way.
        const auto n = static_cast<std::size_t>(geo.vertices_size() / 2);
        // x, y pairs as stored are the points' own layout.
        static_assert(sizeof(engine::svg::Point) == 2 * sizeof(float));
        geometry.vertices.resize(n);
        geometry.uvs.resize(n);
        // With no points the arrays may have no storage at all, and memcpy must not be given null
        // pointers even for zero bytes.
        if (n > 0) {
            std::memcpy(static_cast<void*>(geometry.vertices.data()), geo.vertices().data(),
                        n * sizeof(engine::svg::Point));
            // Copies as many UVs as there are vertices, relying on Check for the length; surplus
            // values are left behind.
            std::memcpy(static_cast<void*>(geometry.uvs.data()), geo.uvs().data(),
                        n * sizeof(engine::svg::Point));
        }
        // Check() kept every index within 0..65535.
        geometry.indices.assign(geo.indices().begin(), geo.indices().end());
        const auto channel = [&](int i) {
            // Only the low 8 bits count: 128 gives about 0.502, while 256 would give 0.
            return static_cast<float>(static_cast<std::uint8_t>(geo.color(i))) / 255.0f;
        };
        geometry.color = {channel(0), channel(1), channel(2), 1.0f};
        const auto& t = geo.worldtransform();
        geometry.worldTransform = {t[0], t[1], t[2], t[3], t[4], t[5]};
        const auto& b = geo.unclippedbounds();
        geometry.unclippedBounds = {b[0], b[1], b[2], b[3]};
        geometries.push_back(std::move(geometry));
    }
    return geometries;
}

// Stops at the first problem and names its place by node and geometry number; an empty status
// means success. The lengths of the viewport, UVs, colour, transform and bounds are minimums, so
// longer arrays pass.
engine::Status SvgConvertUtil::Check(const SvgConvert& record) {
    if (record.sceneviewport_size() < 4)
        return engine::Error(fmt::format("cache viewport has {} values, not 4", record.sceneviewport_size()));
    for (int node = 0; node < record.data_size(); ++node) {
        const Geometry& geometry = record.data(node);
        for (int g = 0; g < geometry.geolist_size(); ++g) {
            const Geo& geo = geometry.geolist(g);
            const auto bad = [&](std::string_view what) {
                return engine::Error(fmt::format("cache node {} geometry {}: {}", node, g, what));
            };
            const int vertices = geo.vertices_size() / 2;
            if (geo.uvs_size() < 2 * vertices) return bad("fewer texture coordinates than vertices");
            if (geo.color_size() < 3) return bad("colour without three channels");
            if (geo.worldtransform_size() < 6) return bad("world transform without six values");
            if (geo.unclippedbounds_size() < 4) return bad("bounds without four values");
            if (geo.indices_size() % 3 != 0) return bad("indices are not whole triangles");
            // Without indices there is no first one to start the search from, and a geometry
            // without triangles is allowed.
            if (geo.indices_size() == 0) continue;
            // The least and the greatest index in one branch-free pass: this runs on every opening.
            std::int32_t least = geo.indices(0), greatest = least;
            for (const std::int32_t index : geo.indices()) {
                least = std::min(least, index);
                greatest = std::max(greatest, index);
            }
            // With 4 vertices index 3 passes and index 4 fails, and with no vertices every index
            // fails. The limit of 65535 is there because the reader narrows the indices to 16
            // bits.
            if (least < 0 || greatest >= vertices || greatest > 65535) return bad("an index names no vertex");
        }
    }
    return {};
}

// The conversion from a scene does not set the stamp, so this must be called on a new record
// before MatchesDocument can accept it.
void SvgConvertUtil::Stamp(SvgConvert& record, std::string_view document) {
    record.mutable_source()->set_size(document.size());
    record.mutable_source()->set_hash(DocumentHash(document));
}

bool SvgConvertUtil::MatchesDocument(const SvgConvert& record, std::string_view document) {
    // The hash comes last because it reads the whole text; a missing stamp or a different size
    // settles the answer without it.
    return record.has_source() && record.source().size() == document.size() &&
           record.source().hash() == DocumentHash(document);
}

}  // namespace SvgConvert
