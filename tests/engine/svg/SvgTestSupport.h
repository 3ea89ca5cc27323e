/*
 * Takes a test from a fixture's name to a measured area: the file is read as text, the caller
 * imports it, one top-level node is tessellated, and its triangles are added up. Problems are
 * reported as test failures without stopping the caller.
 */
#pragma once
// Fixture files and measures shared by the importer's tests.

#include "engine/svg/Svg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace svgtest {

inline std::string FixturePath(const std::string& name) {
    // Without the variable the path is relative, so the tests must then run from the directory
    // that contains tests/data.
    const char* root = std::getenv("GAME_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/svg/" + name;
}

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened also ends up as empty text. The failure is recorded here, but
    // the caller still receives the empty string.
    EXPECT_FALSE(text.str().empty()) << "missing fixture " << name;
    return text.str();
}

// The area the triangles cover in document coordinates.
inline double WorldArea(const engine::svg::Geometry& geometry) {
    double area = 0;
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const auto a = geometry.worldTransform.Apply(geometry.vertices[geometry.indices[i]]);
        const auto b = geometry.worldTransform.Apply(geometry.vertices[geometry.indices[i + 1]]);
        const auto c = geometry.worldTransform.Apply(geometry.vertices[geometry.indices[i + 2]]);
        // Half the cross product of two edges: corners 0,0, 10,0 and 0,10 give 50. The absolute
        // value is taken per triangle, so winding does not matter, but overlapping triangles count
        // twice.
        area += std::abs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                         (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y)) /
                2;
    }
    return area;
}

// The top-level node of that id, tessellated with the colouring's settings for a picture of this size.
inline std::vector<engine::svg::Geometry> TessellateNode(const engine::svg::SceneInfo& info,
                                                         const std::string& id) {
    engine::svg::TessellationOptions options;
    const float size = std::max(info.viewport.width, info.viewport.height);
    // The allowed deviation grows with the picture: 1000 units give 50, and sizes below 2 use the
    // floor of 0.1.
    options.maxTanAngleDeviation = std::max(0.1f, size / 20);
    for (const auto& child : info.root->children)
        if (engine::svg::FindId(info, child.get()) == id) return engine::svg::Tessellate(*child, options);
    ADD_FAILURE() << "no top-level node " << id;
    return {};
}

}  // namespace svgtest
