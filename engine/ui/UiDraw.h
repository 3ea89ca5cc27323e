#pragma once
// Draws the UI through the renderer: the widgets' vertex lists become meshes drawn with the
// "UI/Default" shader, clipped by their masks. Overlay canvases draw last, over every camera, in a
// pixel-space view; screen-space-camera canvases draw through their camera.

#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

[[nodiscard]] UiTexture MakeUiTexture(const std::shared_ptr<Texture2D>& texture);
// The renderer texture behind a UI texture (none for a texture from elsewhere).
[[nodiscard]] std::shared_ptr<Texture2D> TextureOf(const UiTexture& texture);
// A sprite over a whole texture; border in pixels (left, bottom, right, top).
[[nodiscard]] SpriteRef MakeUiSprite(const std::shared_ptr<Texture2D>& texture, Vector4 border = {},
                                     float pixelsPerUnit = 100.0f, std::string name = {});
// Loads a sprite by resource path: the image, and an optional side file "<path>.sprite" (JSON:
// "border" [l, b, r, t], "pixelsPerUnit") for slicing. Missing: none.
[[nodiscard]] SpriteRef LoadUiSprite(std::string_view path);
// LoadUiSprite keeping what it loaded for as long as the loader lives: lists resolve the same few
// flags and badges each time a card is bound. A path that failed is tried again next time.
[[nodiscard]] UiSpriteLoader KeepingUiSpriteLoader();

class UiRenderer {
public:
    // Draws in the world's Render phase, after hooks added before it (the cameras).
    explicit UiRenderer(World& world);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the UI now into the screen target.
    void Render();
    // Draw calls of the last Render(): one per run of neighbouring widgets that share a texture.
    [[nodiscard]] int LastDrawCount() const { return m_lastDraws; }
    // Widgets the last Render() drew.
    [[nodiscard]] int LastItemCount() const { return m_lastItems; }

    // World-space extent of an item's vertices.
    struct Bounds {
        float x0, y0, x1, y1;
    };

private:
    // Fills m_order with items [begin, end) of one view in a draw order that groups alike items
    // without changing what any pixel shows (with reorder false: as collected).
    void OrderForBatching(std::size_t begin, std::size_t end, bool reorder);

    World& m_world;
    FrameHooks::Id m_hook = 0;
    std::shared_ptr<Material> m_material;
    // Reused frame to frame, so a steady frame's merging allocates nothing.
    std::vector<std::shared_ptr<Mesh>> m_meshes;
    std::vector<UiDrawItem> m_items;
    std::vector<Bounds> m_bounds;
    std::vector<int> m_levels;
    std::vector<int> m_kinds;
    std::vector<std::uint32_t> m_order;
    std::vector<DrawItem> m_draws;
    std::vector<Vector3> m_positions;
    std::vector<Color32> m_colours;
    std::vector<Vector2> m_uvs;
    std::vector<std::uint32_t> m_indices;
    // Vertices and indices of the largest run merged so far.
    std::pair<std::size_t, std::size_t> m_largestRun{0, 0};
    int m_lastDraws = 0;
    int m_lastItems = 0;
    // The text widgets' glyph atlas page, re-uploaded when glyphs were added.
    std::shared_ptr<Texture2D> m_glyphTexture;
    UiTexture m_glyphUiTexture;
    std::uint64_t m_glyphVersion = 0;
};

}  // namespace engine
