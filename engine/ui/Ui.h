#pragma once
// The UI toolkit: a retained tree of objects with rect transforms under canvases, widgets that
// build their vertex lists on the CPU, layout groups, scroll views with clipping, and the event
// system that turns touches into pointer events.
//
// Units: screen pixels have the origin at the bottom left, y up (as the input state reports them).
// A canvas' units are screen pixels divided by its scale factor. Layout and mesh rebuilds run in
// the world's Layout phase, once per frame, for canvases marked dirty.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class LayoutGroup;
class RectTransform;

// ---------------------------------------------------------------------------------------------
// Screen metrics for the UI: the drawable size in pixels. Settings "screen.width"/"screen.height"
// give the start value; the window or the headless runner sets it.

namespace UiScreen {
void SetSize(int width, int height);
[[nodiscard]] int Width();
[[nodiscard]] int Height();
[[nodiscard]] inline Vector2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
}  // namespace UiScreen

// A listener list for widget events (clicks, value changes): add, remove by key, remove all.
// Raising walks a snapshot, so listeners may change the list while it runs.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener, const void* key = nullptr) {
        auto next = std::make_shared<std::vector<Entry>>(m_entries ? *m_entries : std::vector<Entry>{});
        next->push_back({key, std::move(listener)});
        m_entries = std::move(next);
    }
    // Removes the last listener added under the key.
    void RemoveListener(const void* key) {
        if (!m_entries) return;
        auto next = std::make_shared<std::vector<Entry>>(*m_entries);
        for (auto it = next->rbegin(); it != next->rend(); ++it)
            if (it->key == key) {
                next->erase(std::next(it).base());
                break;
            }
        m_entries = std::move(next);
    }
    void RemoveAllListeners() { m_entries.reset(); }
    [[nodiscard]] std::size_t ListenerCount() const { return m_entries ? m_entries->size() : 0; }
    void Invoke(Args... args) const {
        const auto snapshot = m_entries;
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.listener(args...);
    }

private:
    struct Entry {
        const void* key;
        Listener listener;
    };
    std::shared_ptr<const std::vector<Entry>> m_entries;
};

// A component's reference to another component that follows copies: when the owner's object is
// copied, a target inside the owner's subtree maps to its counterpart in the copy; a target
// outside it stays the same.
template <typename T>
class TreeRef {
public:
    TreeRef() = default;
    void Set(T* target) {
        m_handle = Handle<T>(target);
        m_path.clear();
        m_pending = false;
    }
    [[nodiscard]] T* Get(const Component& owner) const {
        if (m_pending) {
            Object* object = owner.GetObject();
            for (std::size_t index : m_path) object = object ? object->GetChild(index) : nullptr;
            m_handle = Handle<T>(object ? object->template GetComponent<T>() : nullptr);
            m_pending = false;
            m_path.clear();
        }
        return m_handle.Get();
    }
    [[nodiscard]] TreeRef ForCopyOf(const Component& owner) const {
        TreeRef copy;
        if (m_pending) return *this;
        copy.m_handle = m_handle;
        const T* target = m_handle.Get();
        const Object* root = owner.GetObject();
        if (!target || !root) return copy;
        std::vector<std::size_t> path;
        for (const Object* current = target->GetObject(); current; current = current->Parent()) {
            if (current == root) {
                copy.m_path.assign(path.rbegin(), path.rend());
                copy.m_pending = true;
                return copy;
            }
            path.push_back(static_cast<std::size_t>(current->GetTransform().SiblingIndex()));
        }
        return copy;
    }

private:
    mutable Handle<T> m_handle;
    mutable std::vector<std::size_t> m_path;  // child indices from the owner's object down
    mutable bool m_pending = false;
};

// ---------------------------------------------------------------------------------------------
// Rect transforms.

// Sits over its object's Transform: the local position follows from the parent rect, the anchors,
// the pivot and the anchored position. Moving the Transform directly (a tween, a reparent that
// keeps the world placement) is read back as a new anchored position.
class RectTransform final : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other);

    [[nodiscard]] Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 value);
    [[nodiscard]] Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 value);
    [[nodiscard]] Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 value);
    [[nodiscard]] Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 value);
    [[nodiscard]] Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    [[nodiscard]] Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);
    [[nodiscard]] Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    [[nodiscard]] Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors, keeping the pivot's place.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local units, the pivot at the origin.
    [[nodiscard]] Rect GetRect() const;
    [[nodiscard]] float Width() const { return GetRect().width; }
    [[nodiscard]] float Height() const { return GetRect().height; }
    // BL, TL, TR, BR in world space.
    void GetWorldCorners(Vector3 corners[4]) const;
    [[nodiscard]] RectTransform* ParentRect() const;

    // Rewrites the local position from the current values (after the parent rect changed).
    void Apply();

protected:
    void Awake() override;

private:
    void Sync() const;
    void Changed(bool sizeChanged);
    // Applies the children, and the children of the stretched ones, down the hierarchy.
    void ApplyChildren();
    [[nodiscard]] Vector2 AnchorReference() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable Vector2 m_anchoredPosition;
    mutable Vector2 m_written;  // the local x/y last written, to notice outside moves
    mutable const Transform* m_writtenParent = nullptr;
    mutable bool m_hasWritten = false;
};

// The rect transform of an object, added when missing.
RectTransform& GetRectTransform(Object& object);
// The screen rectangle (pixels, origin at the bottom left) that an interface object covers; none
// for an object without a rectangle or outside every canvas.
[[nodiscard]] std::optional<Rect> ScreenRectOf(const Object& object);
// Creates a UI object with a rect transform under a parent (layer "UI" = 5).
Object& CreateUiObject(World& world, std::string name, Object* parent);

// Marks the canvas tree around an object for layout and mesh rebuild in the next Layout phase.
void MarkLayoutDirty(const Object* object);

// ---------------------------------------------------------------------------------------------
// Canvases.

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// What a screen-space-camera canvas needs of its camera: an orthographic view looking down +z from
// the camera object's position.
struct CanvasCamera {
    Handle<Object> object;
    float orthographicSize = 5.0f;  // half the view height in world units
    float depth = 0.0f;
};

class Canvas final : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    [[nodiscard]] RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    [[nodiscard]] const CanvasCamera& WorldCamera() const { return m_camera; }
    void SetWorldCamera(CanvasCamera camera);
    [[nodiscard]] float PlaneDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float distance);
    [[nodiscard]] int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    [[nodiscard]] bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    [[nodiscard]] bool PixelPerfect() const { return m_pixelPerfect; }
    void SetPixelPerfect(bool value);
    [[nodiscard]] float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);

    [[nodiscard]] bool IsRootCanvas() const;
    [[nodiscard]] Canvas* RootCanvas();
    // The canvas that sorts this one: itself when root or overriding, else its parent's.
    [[nodiscard]] const Canvas* SortingCanvas() const;
    // Overlay canvases sort above every camera.
    [[nodiscard]] float CameraDepth() const;

    // Screen pixels to world space on the canvas plane, and back.
    [[nodiscard]] Vector3 ScreenToWorld(Vector2 screen) const;
    [[nodiscard]] Vector2 WorldToScreen(Vector3 world) const;

    void MarkDirty() { m_dirty = true; }
    [[nodiscard]] bool IsDirty() const { return m_dirty; }
    // Places a root canvas on the screen, lays out its tree and rebuilds dirty meshes. The Layout
    // hook calls it for enabled root canvases; tests may call it directly.
    void RunLayout();

    // The world's enabled canvases, in enabling order.
    [[nodiscard]] static const std::vector<Canvas*>& EnabledCanvases(const World& world);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaceOnScreen();
    void Unregister();

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    CanvasCamera m_camera;
    float m_planeDistance = 100.0f;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    bool m_pixelPerfect = false;
    float m_scaleFactor = 1.0f;
    bool m_dirty = true;
    std::uint64_t m_hook = 0;
    World* m_registeredIn = nullptr;
    Vector2 m_placedScreen;
    // Room the layout pass reuses every frame instead of building lists anew.
    std::vector<LayoutGroup*> m_groups;
    std::vector<Object*> m_layoutStack;
    std::vector<Graphic*> m_graphics;
};

// Scales a root canvas with the screen: reference resolution and a match between width (0) and
// height (1), by logarithmic blend as usual; switchable at run time.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    [[nodiscard]] ScaleMode UiScaleMode() const { return m_mode; }
    void SetUiScaleMode(ScaleMode mode) {
        m_mode = mode;
        Refresh();
    }
    [[nodiscard]] Vector2 ReferenceResolution() const { return m_reference; }
    void SetReferenceResolution(Vector2 reference) {
        m_reference = reference;
        Refresh();
    }
    [[nodiscard]] float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match) {
        m_match = Clamp01(match);
        Refresh();
    }
    [[nodiscard]] float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) {
        m_scaleFactor = factor;
        Refresh();
    }

    // The factor for a screen size.
    [[nodiscard]] float ComputeScale(Vector2 screen) const;
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }

private:
    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_reference{1242.0f, 2208.0f};
    float m_match = 0.0f;
    float m_scaleFactor = 1.0f;
};

// Alpha, interactable and raycast blocking for a subtree; nested groups multiply and combine.
class CanvasGroup final : public Component {
public:
    [[nodiscard]] float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    [[nodiscard]] bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    [[nodiscard]] bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    [[nodiscard]] bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_ignoreParentGroups = value; }

    // Combined over the object and its ancestors up to an ignoring group.
    [[nodiscard]] static float AlphaAt(const Object& object);
    [[nodiscard]] static bool InteractableAt(const Object& object);
    [[nodiscard]] static bool BlocksRaycastsAt(const Object& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

// Fits its rect transform to the screen's safe area. On Linux the safe area is the whole screen
// unless settings "ui.safeArea.left/right/top/bottom" give insets in pixels (for layout checks).
class SafeAreaFitter final : public Component {
public:
    void Refresh();
    // The safe area in screen pixels.
    [[nodiscard]] static Rect SafeArea();

protected:
    void Awake() override { Refresh(); }
    void OnEnable() override { Refresh(); }
};

// ---------------------------------------------------------------------------------------------
// Vertices and meshes.

struct UIVertex {
    Vector3 position;
    Color32 color = Color32::White();
    Vector2 uv0;
    Vector2 uv1;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
};

// The vertex list a widget builds: vertices and triangle indices. Quads go BL, TL, TR, BR.
class VertexHelper {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    [[nodiscard]] int CurrentVertCount() const { return static_cast<int>(m_vertices.size()); }
    [[nodiscard]] int CurrentIndexCount() const { return static_cast<int>(m_indices.size()); }
    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0);
    void AddTriangle(int a, int b, int c);
    // Four vertices BL, TL, TR, BR and their two triangles.
    void AddUIVertexQuad(const UIVertex quad[4]);
    void AddQuad(Rect rect, Color32 color, Rect uv);
    [[nodiscard]] UIVertex& Vertex(int index) { return m_vertices.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] std::vector<UIVertex>& Vertices() { return m_vertices; }
    [[nodiscard]] const std::vector<UIVertex>& Vertices() const { return m_vertices; }
    [[nodiscard]] std::vector<int>& Indices() { return m_indices; }
    [[nodiscard]] const std::vector<int>& Indices() const { return m_indices; }
    // One vertex per triangle corner.
    [[nodiscard]] std::vector<UIVertex> TriangleStream() const;
    // Replaces everything with a triangle stream.
    void SetTriangleStream(const std::vector<UIVertex>& stream);

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

// Enabled modifiers on a widget's object rewrite its vertex list on every rebuild, in component
// order; a disabled one leaves it alone.
class MeshModifier : public Component {
public:
    virtual void ModifyMesh(VertexHelper& vertices) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// A texture as the UI sees it: pixel size and an opaque renderer texture. The renderer supplies
// the texture; the toolkit only needs its size.
struct UiTexture {
    int width = 0;
    int height = 0;
    std::shared_ptr<const void> native;  // the renderer's texture object
    bool operator==(const UiTexture& o) const {
        return width == o.width && height == o.height && native == o.native;
    }
};

// A sprite: a region of a texture with borders for slicing (pixels: left, bottom, right, top).
struct UiSprite {
    std::string name;
    UiTexture texture;
    Rect rect;  // pixels in the texture
    Vector4 border;
    float pixelsPerUnit = 100.0f;
    [[nodiscard]] Rect Uv() const;
};
using SpriteRef = std::shared_ptr<const UiSprite>;

// Templates name sprites by resource path, through the loader the service owner holds (the app
// makes one over the renderer's LoadUiSprite). Without one, or for a missing path, an image gets no
// sprite and draws a plain rectangle in its colour.
using UiSpriteResolver = std::function<SpriteRef(std::string_view path)>;
struct UiSpriteLoader {
    UiSpriteResolver resolve;
};
[[nodiscard]] SpriteRef ResolveUiSprite(std::string_view path);

// ---------------------------------------------------------------------------------------------
// Widgets.

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other);
    ~Graphic() override;

    [[nodiscard]] Color GetColor() const { return m_color; }
    void SetColor(Color color);
    [[nodiscard]] float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { SetColor(m_color.WithAlpha(alpha)); }
    [[nodiscard]] bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }
    // The transition colour a selectable lays over the widget colour (white when none).
    [[nodiscard]] Color TintColor() const { return m_tint; }
    void SetTintColor(Color tint);

    [[nodiscard]] RectTransform& GetRectTransform();
    [[nodiscard]] Canvas* GetCanvas() const;
    [[nodiscard]] virtual const UiTexture* MainTexture() const { return nullptr; }

    // Rebuilds the vertex list now (the Layout phase calls it for dirty widgets).
    void Rebuild();
    [[nodiscard]] const VertexHelper& Mesh() const { return m_mesh; }
    void SetVerticesDirty();
    void SetLayoutDirty();
    [[nodiscard]] bool IsVerticesDirty() const { return m_verticesDirty; }
    [[nodiscard]] int RebuildCount() const { return m_rebuilds; }

    // Preferred size for layout (0 when the widget has no natural size).
    [[nodiscard]] virtual Vector2 PreferredSize() const { return {}; }
    virtual void SetNativeSize() {}
    // A raycast hit at a local point (inside the rect already checked).
    [[nodiscard]] virtual bool IsRaycastLocationValid(Vector2 local) const {
        (void)local;
        return true;
    }

    // Checks the rect and rebuilds when it or anything else changed since the last build.
    void RebuildIfNeeded();

protected:
    virtual void OnPopulateMesh(VertexHelper& vertices);
    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] Color32 VertexColor() const { return Color32::FromColor(m_color); }

private:
    Color m_color = Color::White();
    Color m_tint = Color::White();
    bool m_raycastTarget = true;
    bool m_verticesDirty = true;
    int m_rebuilds = 0;
    Rect m_builtRect;
    VertexHelper m_mesh;
};

class UiImage : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial 360: 0 bottom, 1 right, 2 top, 3 left.
    enum class Origin {
        Left = 0,
        Right = 1,
        Bottom = 0,
        Top = 1,
        Radial360Bottom = 0,
        Radial360Right = 1,
        Radial360Top = 2,
        Radial360Left = 3
    };

    [[nodiscard]] const SpriteRef& GetSprite() const { return m_sprite; }
    void SetSprite(SpriteRef sprite);
    [[nodiscard]] Type GetType() const { return m_type; }
    void SetType(Type type);
    [[nodiscard]] FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    [[nodiscard]] float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    [[nodiscard]] int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);
    [[nodiscard]] bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise);
    [[nodiscard]] bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);
    [[nodiscard]] bool FillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill);

    [[nodiscard]] const UiTexture* MainTexture() const override {
        return m_sprite ? &m_sprite->texture : nullptr;
    }
    [[nodiscard]] Vector2 PreferredSize() const override;
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vertices) override;

private:
    void Simple(VertexHelper& vertices, Rect rect, Rect uv) const;
    void Sliced(VertexHelper& vertices, Rect rect) const;
    void Tiled(VertexHelper& vertices, Rect rect) const;
    void Filled(VertexHelper& vertices, Rect rect, Rect uv) const;
    [[nodiscard]] Rect DrawingRect() const;

    SpriteRef m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
};

// A texture with a uv rectangle; without a texture it draws white.
class RawImage : public Graphic {
public:
    [[nodiscard]] const std::optional<UiTexture>& Texture() const { return m_texture; }
    void SetTexture(std::optional<UiTexture> texture);
    [[nodiscard]] Rect UvRect() const { return m_uvRect; }
    void SetUvRect(Rect uv);
    [[nodiscard]] const UiTexture* MainTexture() const override { return m_texture ? &*m_texture : nullptr; }
    [[nodiscard]] Vector2 PreferredSize() const override;
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vertices) override;

private:
    std::optional<UiTexture> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

// Text. Until the shaping engine arrives, glyphs measure and draw as fixed-advance boxes
// (advance = kAdvance × font size, line height = kLineHeight × font size); the layout contract
// (preferred size on demand, best fit shrinking to the rect) stays when real shaping replaces it.
// The fonts and the glyph atlas every text widget shares. The draw bridge supplies the atlas page
// as a texture (re-uploaded when glyphs were added), so this module needs no renderer.
class UiTextSystem {
public:
    using PageTextureProvider = std::function<const UiTexture*(const GlyphAtlas& atlas, int page)>;

    static UiTextSystem& Instance();
    [[nodiscard]] const FontChain& Fonts();
    [[nodiscard]] GlyphAtlas& Atlas() { return m_atlas; }
    void SetPageTextureProvider(PageTextureProvider provider) { m_provider = std::move(provider); }
    [[nodiscard]] const UiTexture* PageTexture(int page) const {
        return m_provider ? m_provider(m_atlas, page) : nullptr;
    }

private:
    UiTextSystem();
    std::shared_ptr<FontChain> m_fonts;
    GlyphAtlas m_atlas;
    PageTextureProvider m_provider;
};

class Text : public Graphic {
public:
    [[nodiscard]] const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    [[nodiscard]] int FontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    [[nodiscard]] TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    [[nodiscard]] bool ResizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool value);
    [[nodiscard]] int ResizeTextMinSize() const { return m_bestFitMin; }
    void SetResizeTextMinSize(int size);
    [[nodiscard]] int ResizeTextMaxSize() const { return m_bestFitMax; }
    void SetResizeTextMaxSize(int size);

    // Computed when read, not at the next layout pass.
    [[nodiscard]] float PreferredWidth() const;
    [[nodiscard]] float PreferredHeight() const;
    [[nodiscard]] Vector2 PreferredSize() const override;
    // The size used for drawing: the font size, or the best fit inside the rect.
    [[nodiscard]] int EffectiveFontSize() const;

    // Shaped size of the text at a font size, unwrapped: width of the widest line, height of all.
    [[nodiscard]] static Vector2 Measure(std::string_view text, float fontSize);
    [[nodiscard]] const UiTexture* MainTexture() const override {
        return UiTextSystem::Instance().PageTexture(0);
    }

protected:
    void OnPopulateMesh(VertexHelper& vertices) override;
    [[nodiscard]] TextStyle Style(float fontSize) const;

private:
    // What the last layouts answered, kept until the text, its size or its fit settings change:
    // layout groups ask for preferred sizes every pass, and a list asks for many texts each frame.
    struct BestFit {
        float width = 0, height = 0;
        int size = 0;
    };
    // The last mesh's layout and what it was laid out for (size -1: nothing yet): a text shown
    // again (a list's card rebound, a flag switched on) gets its mesh without another layout, and
    // a text that changes (a countdown) is laid out into the same glyph list.
    struct Laid {
        float width = 0, height = 0;
        int size = -1;
        Color color;
        std::uint64_t atlasClears = 0;
        TextLayoutResult result;
    };
    void ForgetLayouts() {
        m_measured.reset();
        m_bestFitSize.reset();
        m_laid.size = -1;
    }

    std::string m_text;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_bestFit = false;
    int m_bestFitMin = 10;
    int m_bestFitMax = 40;
    mutable std::optional<Vector2> m_measured;
    mutable std::optional<BestFit> m_bestFitSize;
    Laid m_laid;
};

// ---------------------------------------------------------------------------------------------
// Clipping.

// Clips the widgets below it to its rect (axis-aligned, in world space); nested masks intersect.
class RectMask2D final : public Component {
public:
    [[nodiscard]] Rect WorldRect() const;
    // The clip rectangle for an object: the intersection of every enabled mask above it (itself
    // included); none when unclipped.
    [[nodiscard]] static std::optional<Rect> ClipFor(const Object& object);

protected:
    void OnEnable() override { MarkLayoutDirty(GetObject()); }
    void OnDisable() override { MarkLayoutDirty(GetObject()); }
};

// ---------------------------------------------------------------------------------------------
// Selectables: buttons and toggles.

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    Selectable() = default;
    Selectable(const Selectable& other);

    enum class Transition { None, ColorTint, Scale };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
        Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;  // seconds of unscaled time; 0 switches at once
    };

    [[nodiscard]] bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // Interactable itself and not switched off by a canvas group above.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] Transition GetTransition() const { return m_transition; }
    void SetTransition(Transition transition);
    [[nodiscard]] const ColorBlock& Colors() const { return m_colors; }
    void SetColors(ColorBlock colors);
    [[nodiscard]] float PressedScale() const { return m_pressedScale; }
    void SetPressedScale(float scale) { m_pressedScale = scale; }
    // The widget the transition changes; the first graphic on the object when not set.
    [[nodiscard]] Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { m_target.Set(graphic); }
    [[nodiscard]] bool IsPressed() const { return m_pressed; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

protected:
    void OnEnable() override { ApplyTransition(); }
    void OnDisable() override;
    void ApplyTransition();

private:
    bool m_interactable = true;
    bool m_pressed = false;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    float m_pressedScale = 0.9f;
    Vector3 m_restScale{1, 1, 1};
    bool m_scaled = false;
    TreeRef<Graphic> m_target;
    Tween m_tintFade;  // not copied: a copy fades its own target
};

class Button : public Selectable, public PointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other) {}  // listeners belong to the original

    UiEvent<> onClick;
    void OnPointerClick(const PointerEventData& eventData) override;
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other);
    ~Toggle() override;

    UiEvent<bool> onValueChanged;

    [[nodiscard]] bool IsOn() const { return m_isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    [[nodiscard]] ToggleGroup* Group() const { return m_group.Get(*this); }
    void SetGroup(ToggleGroup* group);
    // Shown (alpha 1) while on, hidden (alpha 0) while off.
    void SetGraphic(Graphic* graphic);
    [[nodiscard]] Graphic* GetGraphic() const { return m_graphic.Get(*this); }

    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override { SetGroup(nullptr); }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool m_isOn = false;
    TreeRef<ToggleGroup> m_group;
    TreeRef<Graphic> m_graphic;
};

class ToggleGroup final : public Component {
public:
    [[nodiscard]] bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_allowSwitchOff = value; }
    [[nodiscard]] bool AnyTogglesOn() const;
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    [[nodiscard]] const std::vector<Handle<Toggle>>& Toggles() const { return m_toggles; }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);

    bool m_allowSwitchOff = false;
    std::vector<Handle<Toggle>> m_toggles;
};

// ---------------------------------------------------------------------------------------------
// Layout.

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    [[nodiscard]] int Horizontal() const { return left + right; }
    [[nodiscard]] int Vertical() const { return top + bottom; }
};

// Overrides the sizes a layout group reads from a child (negative: not set).
class LayoutElement final : public Component {
public:
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;
};

namespace LayoutUtility {
// axis 0 = width, 1 = height.
[[nodiscard]] float GetMinSize(const Object& object, int axis);
[[nodiscard]] float GetPreferredSize(const Object& object, int axis);
[[nodiscard]] float GetFlexibleSize(const Object& object, int axis);
}  // namespace LayoutUtility

class LayoutGroup : public Component {
public:
    [[nodiscard]] RectOffset Padding() const { return m_padding; }
    void SetPadding(RectOffset padding) {
        m_padding = padding;
        SetDirty();
    }
    [[nodiscard]] TextAnchor ChildAlignment() const { return m_alignment; }
    void SetChildAlignment(TextAnchor alignment) {
        m_alignment = alignment;
        SetDirty();
    }

    // Children taking part, in sibling order: active, with a rect, not ignoring layout; into a list
    // the caller keeps (cleared first).
    void RectChildren(std::vector<RectTransform*>& children) const;
    // Calls visit(RectTransform&) for each of them, building no list: the size queries run many
    // times a layout pass.
    template <typename Visit>
    void ForEachRectChild(Visit&& visit) const {
        if (!GetObject()) return;
        for (Transform* child : GetObject()->GetTransform().Children())
            if (RectTransform* rect = TakesPart(child->GetObject())) visit(*rect);
    }
    // Sizes this group would like, from its children.
    [[nodiscard]] virtual float MinSize(int axis) const = 0;
    [[nodiscard]] virtual float PreferredSize(int axis) const = 0;
    [[nodiscard]] virtual float FlexibleSize(int axis) const {
        (void)axis;
        return 0.0f;
    }
    // Positions (and sizes, where controlled) the children now.
    virtual void SetLayout() = 0;
    void SetDirty() { MarkLayoutDirty(GetObject()); }

    // Children, their order and active flags: the layout pass relays out a group when it changed.
    [[nodiscard]] std::uint64_t ChildSignature() const;
    std::uint64_t lastSignature = 0;

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    [[nodiscard]] float AlignmentOnAxis(int axis) const;
    // Places a child with its top-left corner anchored, at `pos` from the group's top (or left).
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, std::optional<float> size) const;
    [[nodiscard]] float StartOffset(int axis, float requiredSpace) const;
    [[nodiscard]] static RectTransform* TakesPart(Object& child);

    RectOffset m_padding;
    // The children of the layout pass under way; kept so that each pass reuses the room.
    std::vector<RectTransform*> m_children;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) {
        m_spacing = spacing;
        SetDirty();
    }
    [[nodiscard]] bool ChildControlWidth() const { return m_control[0]; }
    void SetChildControlWidth(bool value) {
        m_control[0] = value;
        SetDirty();
    }
    [[nodiscard]] bool ChildControlHeight() const { return m_control[1]; }
    void SetChildControlHeight(bool value) {
        m_control[1] = value;
        SetDirty();
    }
    [[nodiscard]] bool ChildForceExpandWidth() const { return m_expand[0]; }
    void SetChildForceExpandWidth(bool value) {
        m_expand[0] = value;
        SetDirty();
    }
    [[nodiscard]] bool ChildForceExpandHeight() const { return m_expand[1]; }
    void SetChildForceExpandHeight(bool value) {
        m_expand[1] = value;
        SetDirty();
    }

    [[nodiscard]] float MinSize(int axis) const override;
    [[nodiscard]] float PreferredSize(int axis) const override;
    [[nodiscard]] float FlexibleSize(int axis) const override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    void Sizes(int axis, float& min, float& preferred, float& flexible) const;
    void LayOutAxis(int axis);

    std::vector<ChildSizes> m_sizes;  // of m_children, during LayOutAxis
    bool m_vertical;
    float m_spacing = 0.0f;
    bool m_control[2] = {true, true};
    bool m_expand[2] = {true, true};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    [[nodiscard]] Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) {
        m_cellSize = size;
        SetDirty();
    }
    [[nodiscard]] Vector2 Spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) {
        m_spacing = spacing;
        SetDirty();
    }
    [[nodiscard]] Corner StartCorner() const { return m_startCorner; }
    void SetStartCorner(Corner corner) {
        m_startCorner = corner;
        SetDirty();
    }
    [[nodiscard]] Axis StartAxis() const { return m_startAxis; }
    void SetStartAxis(Axis axis) {
        m_startAxis = axis;
        SetDirty();
    }
    [[nodiscard]] Constraint GetConstraint() const { return m_constraint; }
    void SetConstraint(Constraint constraint) {
        m_constraint = constraint;
        SetDirty();
    }
    [[nodiscard]] int ConstraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int count) {
        m_constraintCount = count < 1 ? 1 : count;
        SetDirty();
    }

    [[nodiscard]] float MinSize(int axis) const override { return PreferredSize(axis); }
    [[nodiscard]] float PreferredSize(int axis) const override;
    void SetLayout() override;

private:
    // Columns and rows for n children in the current rect.
    void CellCounts(int n, int& columns, int& rows) const;

    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing;
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

// Sizes its rect transform to the preferred (or minimum) size of its content, per axis.
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    [[nodiscard]] FitMode HorizontalFit() const { return m_fit[0]; }
    void SetHorizontalFit(FitMode mode) {
        m_fit[0] = mode;
        MarkLayoutDirty(GetObject());
    }
    [[nodiscard]] FitMode VerticalFit() const { return m_fit[1]; }
    void SetVerticalFit(FitMode mode) {
        m_fit[1] = mode;
        MarkLayoutDirty(GetObject());
    }
    void SetLayout();

protected:
    void OnEnable() override { MarkLayoutDirty(GetObject()); }

private:
    FitMode m_fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// ---------------------------------------------------------------------------------------------
// Scroll views.

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    UiEvent<Vector2> onValueChanged;

    [[nodiscard]] RectTransform* Content() const { return m_content.Get(*this); }
    void SetContent(RectTransform* content) { m_content.Set(content); }
    // The rect content is clipped and bounded by; the scroll view's own rect when not set.
    [[nodiscard]] RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { m_viewport.Set(viewport); }
    [[nodiscard]] bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool value) { m_horizontal = value; }
    [[nodiscard]] bool Vertical() const { return m_vertical; }
    void SetVertical(bool value) { m_vertical = value; }
    [[nodiscard]] MovementType GetMovementType() const { return m_movementType; }
    void SetMovementType(MovementType type) { m_movementType = type; }
    [[nodiscard]] float Elasticity() const { return m_elasticity; }
    void SetElasticity(float value) { m_elasticity = value; }
    [[nodiscard]] bool Inertia() const { return m_inertia; }
    void SetInertia(bool value) { m_inertia = value; }
    [[nodiscard]] float DecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float value) { m_decelerationRate = value; }
    [[nodiscard]] float ScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float value) { m_scrollSensitivity = value; }
    [[nodiscard]] Vector2 Velocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }

    [[nodiscard]] Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    [[nodiscard]] float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
    [[nodiscard]] float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }
    void StopMovement() { m_velocity = {}; }
    // Moves the content without a jump in an ongoing drag or fling (a looping list wrapping round).
    void ShiftContent(Vector2 delta);

    // The view's drag handling; subclasses override and call these or skip them. Only the base
    // end-drag ends the dragging state.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    void OnScroll(const PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

    // Viewport-local bounds (min, max) of the view and the content.
    struct Bounds {
        Vector2 min, max;
        [[nodiscard]] Vector2 Size() const { return max - min; }
    };
    void UpdateBounds();
    [[nodiscard]] Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    [[nodiscard]] bool ScreenToViewportLocal(Vector2 screen, Vector2& local) const;

private:
    void SetNormalizedOnAxis(float value, int axis);
    void UpdatePrevData();
    [[nodiscard]] static float RubberDelta(float overStretching, float viewSize);

    TreeRef<RectTransform> m_content;
    TreeRef<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 1.0f;

    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStartLocal;
    Vector2 m_contentStartPosition;
    Bounds m_viewBounds, m_contentBounds;
    Vector2 m_prevPosition;
    Bounds m_prevViewBounds, m_prevContentBounds;
    bool m_hasPrev = false;
};

// ---------------------------------------------------------------------------------------------
// Pointer-event helpers beyond the nearest-handler rule.

namespace UiEvents {
// Sends one event to every handler of kind H on every ancestor of `from` (not `from` itself), up
// to the root; it does not stop at the first handler.
template <typename H, typename F>
void ExecuteOnAncestors(Object& from, F&& call) {
    std::vector<Handle<Object>> chain;
    for (Object* current = from.Parent(); current; current = current->Parent()) chain.emplace_back(current);
    for (const Handle<Object>& object : chain)
        if (Object* alive = object.Get()) PointerEvents::Execute<H>(alive, call);
}
}  // namespace UiEvents

// ---------------------------------------------------------------------------------------------
// Raycasting and the event system.

// A canvas' raycaster. Switching it off blocks every UI hit below its canvas, nested canvases
// included.
class GraphicRaycaster final : public Component {};

struct RaycastResult {
    Handle<Object> object;
    Handle<Graphic> graphic;
    Vector3 worldPosition;
    float cameraDepth = 0.0f;
    int sortingOrder = 0;
    int drawIndex = 0;  // draw order inside the sorting canvas; later is on top
};

// Every UI raycast target under a screen point, topmost first: cameras by depth, then canvases by
// sorting order, then later siblings over earlier ones.
[[nodiscard]] std::vector<RaycastResult> RaycastUi(const World& world, Vector2 screen);

// Exactly one per UI root: turns the input state's touches (and the mouse wheel) into pointer
// events. A newer event system replaces the current one, which stops processing.
class EventSystem final : public Component {
public:
    ~EventSystem() override;

    [[nodiscard]] static EventSystem* Current();

    // World colliders: asked when no UI element is under the pointer; returns the hit object.
    using WorldRaycaster = std::function<Object*(Vector2 screen, Vector3& worldHit)>;
    void SetWorldRaycaster(WorldRaycaster raycaster) { m_worldRaycaster = std::move(raycaster); }
    // Input source; Input::Current() when not set.
    void SetInput(Input* input) { m_input = input; }

    // Pixels a pointer must move before a drag begins (setting "input.dragThreshold", default 10, shared with
    // world colliders).
    [[nodiscard]] float DragThreshold() const;
    // Off: no UI events at all.
    [[nodiscard]] bool UiInputEnabled() const { return m_uiInputEnabled; }
    void SetUiInputEnabled(bool enabled);

    // True while the pointer (any, for -1) is over a UI raycast target; world colliders never count.
    [[nodiscard]] bool IsPointerOverUi(int pointerId = -1) const;

    // One processing step; the EventSystem hook calls it once per frame.
    void Process();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Pointer {
        PointerEventData data;
        bool overUi = false;
        bool down = false;
    };
    Pointer& PointerFor(int id);
    void Press(Pointer& pointer);
    void Move(Pointer& pointer);
    void Release(Pointer& pointer, bool canceled);
    Object* Raycast(Pointer& pointer);

    Input* m_input = nullptr;
    WorldRaycaster m_worldRaycaster;
    std::vector<Pointer> m_pointers;
    bool m_uiInputEnabled = true;
    std::uint64_t m_hook = 0;
};

// ---------------------------------------------------------------------------------------------
// Drawing: what a renderer consumes. Items come in draw order; vertices are in world space,
// colours include canvas-group alpha and transition tint.

struct UiDrawItem {
    Handle<Graphic> graphic;
    const UiTexture* texture = nullptr;  // none: white
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    std::optional<Rect> clip;  // world space
    float cameraDepth = 0.0f;
    int sortingOrder = 0;
    Handle<Object> camera;  // the camera object of a screen-space-camera canvas; none for overlay
};
[[nodiscard]] std::vector<UiDrawItem> CollectUiDraw(const World& world);
// The same into a list kept from frame to frame, reusing its entries' storage.
void CollectUiDraw(const World& world, std::vector<UiDrawItem>& items);

// ---------------------------------------------------------------------------------------------
// Widget tweens (the target is the widget, so they end with it).

Tween DoFade(Graphic& graphic, float endAlpha, float duration);
Tween DoColor(Graphic& graphic, Color end, float duration);
Tween DoFade(CanvasGroup& group, float endAlpha, float duration);
Tween DoFillAmount(UiImage& image, float end, float duration);
Tween DoSizeDelta(RectTransform& rect, Vector2 end, float duration);
Tween DoAnchorPos(RectTransform& rect, Vector2 end, float duration);
Tween DoAnchorPosX(RectTransform& rect, float end, float duration);
Tween DoAnchorPosY(RectTransform& rect, float end, float duration);
Tween DoFontSize(Text& text, int end, float duration);

// Registers every widget and its template properties with the type registry.
void RegisterUiTypes();

}  // namespace engine
