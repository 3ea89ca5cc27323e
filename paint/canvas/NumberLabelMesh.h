#pragma once
// Number labels drawn from the shared glyph atlas as one mesh: each number is laid out once at a
// raster size and its glyph quads are scaled into place, so thousands of labels draw in one call
// (one per atlas page; digits fit the first), with the atlas page kept as a texture for the
// material's "_MainTex". The bitmap canvas's labels and the vector board's use it.

#include "engine/core/Math.h"
#include "engine/gfx/Gfx.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NumberLabelMesh {
public:
    // Glyphs are rasterised at this pixel size and scaled, so every label shares its atlas entries.
    static constexpr int kRasterPixels = 48;

    void Clear();
    // A label centred on (at.x, at.y), its raster pixels scaled to unitsPerPixel world units.
    void Add(const std::string& text, engine::Vector3 at, float unitsPerPixel, engine::Color32 colour);
    // Writes the labels added since Clear into the mesh and brings the atlas texture up to date.
    void Apply(engine::Mesh& mesh);
    // The atlas changed since the last Apply: glyphs moved or were added.
    [[nodiscard]] bool AtlasChanged() const;
    [[nodiscard]] const std::shared_ptr<engine::Texture2D>& AtlasTexture() const { return m_atlasTexture; }

private:
    std::vector<engine::Vector3> m_vertices;
    std::vector<engine::Color32> m_colours;
    std::vector<engine::Vector2> m_uvs;
    std::vector<std::uint32_t> m_indices;
    bool m_beyondFirstPage = false;
    std::shared_ptr<engine::Texture2D> m_atlasTexture;
    std::uint64_t m_atlasVersion = 0;
};
