// Vertex lists, widgets (image, raw image, text) and rectangular clipping.

#include "engine/core/World.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Converts sprite pixels to UI units: a sprite 64 pixels wide at 200 pixels per unit has a scale
// of 0.5 and measures 32 units.
constexpr float kReferencePixelsPerUnit = 100.0f;
// Keeps a tiled image of a tiny sprite over a huge rect from building an enormous mesh.
constexpr int kMaxTiles = 16384;

// Cuts out the part of a rect between two normalised corners. Filled applies it to the position
// and the texture rect alike, so the picture is cropped and not squeezed.
Rect Lerp(Rect r, float x0, float y0, float x1, float y1) {
    return {r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0)};
}
// Maps (0, 0) to the rect's x, y corner and (1, 1) to the opposite one. It serves for positions
// and for texture coordinates.
Vector2 PointIn(Rect r, Vector2 normalised) {
    return {r.x + r.width * normalised.x, r.y + r.height * normalised.y};
}
}  // namespace

// ---- vertex helper ----

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0) {
    UIVertex vertex;
    vertex.position = position;
    vertex.color = color;
    vertex.uv0 = uv0;
    m_vertices.push_back(vertex);
}

// Indices are stored unchecked. They must refer to vertices that exist by the time the mesh is
// read, and TriangleStream throws on one that does not.
void VertexHelper::AddTriangle(int a, int b, int c) {
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

// The four vertices must go round the outline in order, because the two triangles share the
// diagonal from the first to the third. With 4 vertices already present the indices are 4, 5, 6
// and 6, 7, 4.
void VertexHelper::AddUIVertexQuad(const UIVertex quad[4]) {
    const int start = CurrentVertCount();
    for (int i = 0; i < 4; ++i) AddVert(quad[i]);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddQuad(Rect rect, Color32 color, Rect uv) {
    UIVertex quad[4];
    // Goes round the outline as AddUIVertexQuad expects. The same corner picks both the position
    // and the texture coordinate, which keeps the two in step.
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = PointIn(rect, corners[i]);
        quad[i].position = {p.x, p.y, 0};
        quad[i].color = color;
        quad[i].uv0 = PointIn(uv, corners[i]);
    }
    AddUIVertexQuad(quad);
}

// Writes out one vertex per index, so a quad's 4 shared vertices become 6. A modifier can then
// change each triangle on its own and hand the list back to SetTriangleStream.
std::vector<UIVertex> VertexHelper::TriangleStream() const {
    std::vector<UIVertex> stream;
    stream.reserve(m_indices.size());
    for (int index : m_indices) stream.push_back(m_vertices.at(static_cast<std::size_t>(index)));
    return stream;
}

// Replaces the whole mesh. Vertices are not merged again, so each index simply equals its position
// in the stream.
void VertexHelper::SetTriangleStream(const std::vector<UIVertex>& stream) {
    Clear();
    m_vertices = stream;
    // Drops an incomplete last triangle from the indices: a stream of 8 gives 6. The two spare
    // vertices stay in the list but no triangle uses them.
    const int whole = static_cast<int>(stream.size()) / 3 * 3;
    for (int i = 0; i < whole; ++i) m_indices.push_back(i);
}

// Rebuild runs enabled modifiers only, so switching one on or off changes the mesh and the graphic
// has to be built again. An object without a graphic is left alone.
void MeshModifier::OnEnable() {
    if (auto* graphic = GetObject()->GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

void MeshModifier::OnDisable() {
    if (auto* graphic = GetObject()->GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

Rect UiSprite::Uv() const {
    // Without a texture size there is nothing to divide by, so the whole texture is used.
    // Otherwise pixels become fractions: x 64 in a texture 256 wide gives 0.25.
    if (texture.width <= 0 || texture.height <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

// ---- graphic ----

Graphic::Graphic(const Graphic& other)
    : Component(other), m_color(other.m_color), m_raycastTarget(other.m_raycastTarget) {}

Graphic::~Graphic() = default;

// The engine:: prefix is needed because this member hides the free function of the same name. The
// graphic must be attached to an object, since the pointer is dereferenced.
RectTransform& Graphic::GetRectTransform() { return engine::GetRectTransform(*GetObject()); }

// Null means either that the graphic is detached or that no canvas was found, so callers have to
// allow for it.
Canvas* Graphic::GetCanvas() const {
    return GetObject() ? GetObject()->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::SetColor(Color color) {
    if (color == m_color) return;
    m_color = color;
    SetVerticesDirty();
}

void Graphic::SetTintColor(Color tint) {
    // Applied when drawing: no mesh rebuild, but the frame must be drawn again.
    m_tint = tint;
    // Unlike SetColor this leaves m_verticesDirty alone, and m_color keeps the colour the widget
    // was given.
    MarkLayoutDirty(GetObject());
}

void Graphic::SetVerticesDirty() {
    m_verticesDirty = true;
    MarkLayoutDirty(GetObject());
}

// Does the same as SetVerticesDirty at present. Setters call this one when the preferred size may
// change too, and the other when only the mesh does.
void Graphic::SetLayoutDirty() {
    m_verticesDirty = true;
    MarkLayoutDirty(GetObject());
}

void Graphic::OnEnable() {
    // Building the mesh reads the rect, so the transform is made sure of before the graphic is
    // marked dirty.
    if (GetObject()) GetObject()->GetOrAddComponent<RectTransform>();
    SetVerticesDirty();
}

// The mesh itself is kept; the mark is for the layout and the frame. OnEnable marks the vertices
// dirty again when the widget returns.
void Graphic::OnDisable() { MarkLayoutDirty(GetObject()); }

void Graphic::RebuildIfNeeded() {
    if (!GetObject()) return;
    const Rect rect = GetRectTransform().GetRect();
    // Comparing with the rect of the last build catches a resize by layout or anchors, which calls
    // no setter of this widget.
    if (m_verticesDirty || rect != m_builtRect) Rebuild();
}

// The order matters: the old mesh is emptied, the widget fills it, and then the modifiers change
// the result. The dirty flag is cleared last, so a SetVerticesDirty made during the build does not
// cause another one.
void Graphic::Rebuild() {
    if (!GetObject()) return;
    m_builtRect = GetRectTransform().GetRect();
    m_mesh.Clear();
    OnPopulateMesh(m_mesh);
    // Modifiers run in component order, each working on what the one before left behind. Swapping
    // two of them on an object can change the picture.
    for (const auto& component : GetObject()->Components())
        if (auto* modifier = dynamic_cast<MeshModifier*>(component.get()); modifier && modifier->Enabled())
            modifier->ModifyMesh(m_mesh);
    m_verticesDirty = false;
    ++m_rebuilds;
}

void Graphic::OnPopulateMesh(VertexHelper& vertices) {
    vertices.AddQuad(GetRectTransform().GetRect(), VertexColor(), {0, 0, 1, 1});
}

// ---- image ----

void UiImage::SetSprite(SpriteRef sprite) {
    m_sprite = std::move(sprite);
    // The preferred size comes from the sprite, so layout is marked as well as the mesh. A null
    // sprite is allowed and draws a plain rectangle.
    SetLayoutDirty();
}
void UiImage::SetType(Type type) {
    m_type = type;
    SetVerticesDirty();
}
void UiImage::SetFillMethod(FillMethod method) {
    m_fillMethod = method;
    SetVerticesDirty();
}
void UiImage::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on a full image counts as no change.
    const float clamped = Clamp01(amount);
    if (clamped == m_fillAmount) return;
    m_fillAmount = clamped;
    SetVerticesDirty();
}
void UiImage::SetFillOrigin(int origin) {
    // Stored as given, since its meaning depends on the fill method. Filled tests it against 1 for
    // straight fills and clamps it to 0..3 for radial ones.
    m_fillOrigin = origin;
    SetVerticesDirty();
}
void UiImage::SetFillClockwise(bool clockwise) {
    m_fillClockwise = clockwise;
    SetVerticesDirty();
}
void UiImage::SetPreserveAspect(bool preserve) {
    m_preserveAspect = preserve;
    SetVerticesDirty();
}
void UiImage::SetFillCenter(bool fill) {
    m_fillCenter = fill;
    SetVerticesDirty();
}

Vector2 UiImage::PreferredSize() const {
    if (!m_sprite) return {};
    const float scale = kReferencePixelsPerUnit / m_sprite->pixelsPerUnit;
    return {m_sprite->rect.width * scale, m_sprite->rect.height * scale};
}

void UiImage::SetNativeSize() {
    if (!m_sprite || !GetObject()) return;
    RectTransform& rect = GetRectTransform();
    // With both anchors at one point the rect no longer stretches with its parent, so the size
    // delta that follows is its full size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(PreferredSize());
}

Rect UiImage::DrawingRect() const {
    // The cast is there because GetRectTransform is not const; the transform is only read.
    const Rect rect = const_cast<UiImage*>(this)->GetRectTransform().GetRect();
    if (!m_preserveAspect || !m_sprite || m_sprite->rect.height <= 0 || rect.height <= 0) return rect;
    const float spriteAspect = m_sprite->rect.width / m_sprite->rect.height;
    const float rectAspect = rect.width / rect.height;
    Rect fitted = rect;
    // A sprite wider in proportion than the rect keeps the full width and is centred vertically. A
    // 200 by 100 sprite in a 100 by 100 rect becomes 50 high and moves up by 25. The other branch
    // does the same sideways.
    if (spriteAspect > rectAspect) {
        fitted.height = rect.width / spriteAspect;
        fitted.y = rect.y + (rect.height - fitted.height) * 0.5f;
    } else {
        fitted.width = rect.height * spriteAspect;
        fitted.x = rect.x + (rect.width - fitted.width) * 0.5f;
    }
    return fitted;
}

void UiImage::OnPopulateMesh(VertexHelper& vertices) {
    const Rect rect = DrawingRect();
    const Rect uv = m_sprite ? m_sprite->Uv() : Rect{0, 0, 1, 1};
    // Slicing and tiling dereference the sprite, so without one they fall back to Simple. Filled
    // stays, because a plain coloured bar needs no sprite.
    switch (m_sprite ? m_type : (m_type == Type::Filled ? Type::Filled : Type::Simple)) {
        case Type::Simple:
            Simple(vertices, rect, uv);
            break;
        case Type::Sliced:
            Sliced(vertices, rect);
            break;
        case Type::Tiled:
            Tiled(vertices, rect);
            break;
        case Type::Filled:
            Filled(vertices, rect, uv);
            break;
    }
}

void UiImage::Simple(VertexHelper& vertices, Rect rect, Rect uv) const {
    vertices.AddQuad(rect, VertexColor(), uv);
}

void UiImage::Sliced(VertexHelper& vertices, Rect rect) const {
    const UiSprite& sprite = *m_sprite;
    const float scale = kReferencePixelsPerUnit / sprite.pixelsPerUnit;
    // The border is stored as left, bottom, right, top in sprite pixels. These scaled copies place
    // the vertices, while the texture coordinates further down use the unscaled values.
    float left = sprite.border.x * scale, bottom = sprite.border.y * scale;
    float right = sprite.border.z * scale, top = sprite.border.w * scale;
    // With no border there is nothing to slice, so one quad is drawn, and m_fillCenter has no
    // effect.
    if (left + right <= 0 && top + bottom <= 0) return Simple(vertices, rect, sprite.Uv());
    // Borders larger than the rect shrink in proportion rather than overlap.
    if (left + right > rect.width && left + right > 0) {
        // Borders of 30 and 10 in a rect 20 wide give a factor of 0.5 and become 15 and 5. The
        // middle column is then empty and is skipped below.
        const float f = rect.width / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > rect.height && top + bottom > 0) {
        const float f = rect.height / (top + bottom);
        top *= f;
        bottom *= f;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.y, rect.y + bottom, rect.YMax() - top, rect.YMax()};
    const Rect outer = sprite.Uv();
    // When the texture size is unknown, Uv gives the range 0 to 1, and measuring the border
    // against the sprite's own size matches that.
    const float tw = sprite.texture.width > 0 ? static_cast<float>(sprite.texture.width) : sprite.rect.width;
    const float th =
        sprite.texture.height > 0 ? static_cast<float>(sprite.texture.height) : sprite.rect.height;
    // Cuts in the texture, taken from the unshrunk border: 10 pixels of a texture 100 wide cut at
    // 0.1 and 0.9. Squeezed corners thus still show their whole artwork.
    const float us[4] = {outer.x, outer.x + sprite.border.x / tw, outer.XMax() - sprite.border.z / tw,
                         outer.XMax()};
    const float vs[4] = {outer.y, outer.y + sprite.border.y / th, outer.YMax() - sprite.border.w / th,
                         outer.YMax()};
    for (int ix = 0; ix < 3; ++ix)
        for (int iy = 0; iy < 3; ++iy) {
            if (!m_fillCenter && ix == 1 && iy == 1) continue;
            const Rect cell{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
            // Cells of zero size come from a missing border on one side or from borders that use
            // up the rect.
            if (cell.width <= 0 || cell.height <= 0) continue;
            vertices.AddQuad(cell, VertexColor(), {us[ix], vs[iy], us[ix + 1] - us[ix], vs[iy + 1] - vs[iy]});
        }
}

void UiImage::Tiled(VertexHelper& vertices, Rect rect) const {
    // One tile is the sprite at its native size in UI units.
    const Vector2 tile = PreferredSize();
    const Rect uv = m_sprite->Uv();
    if (tile.x <= 0 || tile.y <= 0) return Simple(vertices, rect, uv);
    // Rounded up so that a partial tile covers the rest: a rect 250 wide with tiles of 100 takes 3
    // columns, the last one 50 wide.
    const int columns = static_cast<int>(std::ceil(rect.width / tile.x));
    const int rows = static_cast<int>(std::ceil(rect.height / tile.y));
    if (columns <= 0 || rows <= 0) return;
    // Multiplied as long long because the product of two ints could overflow before the
    // comparison. Past the limit one stretched quad is drawn.
    if (static_cast<long long>(columns) * rows > kMaxTiles) return Simple(vertices, rect, uv);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const float x = rect.x + column * tile.x, y = rect.y + row * tile.y;
            const float w = std::min(tile.x, rect.XMax() - x), h = std::min(tile.y, rect.YMax() - y);
            // The last column and row show the part of the tile that fits.
            vertices.AddQuad({x, y, w, h}, VertexColor(),
                             {uv.x, uv.y, uv.width * w / tile.x, uv.height * h / tile.y});
        }
}

void UiImage::Filled(VertexHelper& vertices, Rect rect, Rect uv) const {
    // An empty fill leaves the mesh without vertices.
    if (m_fillAmount <= 0.0f) return;
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
        // For straight fills origin 1 starts from the right or top edge, and other values from the
        // left or bottom. A quarter filled from the right covers x from 0.75 to 1.
        const bool fromFar = m_fillOrigin == 1;
        if (m_fillMethod == FillMethod::Horizontal) {
            if (fromFar)
                x0 = 1 - m_fillAmount;
            else
                x1 = m_fillAmount;
        } else {
            if (fromFar)
                y0 = 1 - m_fillAmount;
            else
                y1 = m_fillAmount;
        }
        vertices.AddQuad(Lerp(rect, x0, y0, x1, y1), VertexColor(), Lerp(uv, x0, y0, x1, y1));
        return;
    }
    // Radial: a fan from the centre through the rect's edge, corners included where swept.
    Vector2 centre{0.5f, 0.5f};
    // Angles are in degrees, counter-clockwise from the positive x axis, and are measured in the
    // unit square. The rect's real proportions come in when PointIn maps the points.
    float start = 0.0f, sweep = 360.0f;
    if (m_fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        start = starts[std::clamp(m_fillOrigin, 0, 3)];
    } else if (m_fillMethod == FillMethod::Radial180) {
        // 0 bottom, 1 left, 2 top, 3 right: the centre sits on that edge.
        const Vector2 centres[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        const float starts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        const int o = std::clamp(m_fillOrigin, 0, 3);
        centre = centres[o];
        sweep = 180.0f;
        // The table holds the edge where a clockwise fill starts. Counter-clockwise starts at the
        // other end of the same arc: from the bottom, clockwise runs from 180 down to 0 and
        // counter-clockwise from 0 up to 180.
        start = m_fillClockwise ? starts[o] : starts[o] - sweep;
    } else {
        // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right: the centre sits on that corner.
        const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        const int o = std::clamp(m_fillOrigin, 0, 3);
        centre = centres[o];
        sweep = 90.0f;
        // The same choice of end as for the half circle, over a quarter: from the bottom-left
        // corner, clockwise runs from 90 down to 0.
        start = m_fillClockwise ? starts[o] : starts[o] - sweep;
    }
    const float swept = sweep * m_fillAmount;
    // Clockwise runs down the angles from the start edge; counter-clockwise runs up to it.
    const float signedDir = m_fillClockwise ? -1.0f : 1.0f;
    const float from = start;

    // Degrees travelled from the start edge, not absolute angles, so sorting gives the order round
    // the fan in either direction. Both ends are always present, and the corners passed on the way
    // are added.
    std::vector<float> progress{0.0f, swept};
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vector2& corner : corners) {
        const Vector2 d = corner - centre;
        // A corner that is the centre itself has no direction, so it cannot lie on the edge of the
        // fan.
        if (d.SquaredLength() < 1e-8f) continue;
        float angle = std::atan2(d.y, d.x) * kRadiansToDegrees;
        // Example: Radial360 from the bottom, clockwise, half filled, has from = -90 and swept =
        // 180. The bottom-left corner at -135 gives 45 and the top-left at 135 gives -225, wrapped
        // to 135. The right-hand corners give 225 and 315 and are left out. The points 0, 45, 135
        // and 180 make three triangles over the left half.
        float along = (angle - from) * signedDir;
        along = std::fmod(along, 360.0f);
        // fmod keeps the sign of its input, so negative results are moved into 0..360.
        if (along < 0) along += 360.0f;
        // The comparisons are strict because the two ends are already in the list, and repeating
        // them would add empty triangles.
        if (along > 0 && along < swept) progress.push_back(along);
    }
    std::sort(progress.begin(), progress.end());
    // Follows a ray from the centre to the border of the unit square. Each side the ray heads for
    // gives a distance, and the nearest is where it leaves the square.
    const auto edgePoint = [&](float along) {
        const float angle = (from + along * signedDir) * kDegreesToRadians;
        const Vector2 d{std::cos(angle), std::sin(angle)};
        float t = std::numeric_limits<float>::max();
        // The tolerance ignores rounding in the sine and cosine. At 180 degrees the sine comes out
        // as a tiny non-zero number, and with the centre on the bottom edge a plain sign test
        // could give distance 0 and collapse the point onto the centre.
        if (d.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
        return centre + d * t;
    };
    const Color32 color = VertexColor();
    // Taken from the current count so that the fan is right even if the helper already holds
    // vertices.
    const int centreIndex = vertices.CurrentVertCount();
    const Vector2 c = PointIn(rect, centre);
    vertices.AddVert({c.x, c.y, 0}, color, PointIn(uv, centre));
    for (std::size_t i = 0; i < progress.size(); ++i) {
        const Vector2 n = edgePoint(progress[i]);
        const Vector2 p = PointIn(rect, n);
        vertices.AddVert({p.x, p.y, 0}, color, PointIn(uv, n));
        // The first edge point has no neighbour yet. After that each point closes a triangle with
        // the centre and the point before, so n points give n - 1 triangles.
        if (i > 0) {
            const int a = vertices.CurrentVertCount() - 2, b = vertices.CurrentVertCount() - 1;
            vertices.AddTriangle(centreIndex, a, b);
        }
    }
}

// ---- raw image ----

void RawImage::SetTexture(std::optional<UiTexture> texture) {
    m_texture = std::move(texture);
    SetLayoutDirty();
}

void RawImage::SetUvRect(Rect uv) {
    m_uvRect = uv;
    SetVerticesDirty();
}

Vector2 RawImage::PreferredSize() const {
    if (!m_texture) return {};
    // The size covers the part shown: a texture 64 wide with a uv width of 0.5 prefers 32, and a
    // uv width of 2 prefers 128.
    return {m_texture->width * m_uvRect.width, m_texture->height * m_uvRect.height};
}

void RawImage::SetNativeSize() {
    if (!m_texture || !GetObject()) return;
    RectTransform& rect = GetRectTransform();
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(PreferredSize());
}

void RawImage::OnPopulateMesh(VertexHelper& vertices) {
    // Without a texture the stored uv rect is ignored and the quad is a plain coloured rectangle.
    vertices.AddQuad(GetRectTransform().GetRect(), VertexColor(), m_texture ? m_uvRect : Rect{0, 0, 1, 1});
}

// ---- text ----

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    // The layout check in OnPopulateMesh does not compare the text, so the kept results have to be
    // dropped here. The other setters that affect layout do the same.
    ForgetLayouts();
    SetLayoutDirty();
}
void Text::SetFontSize(int size) {
    if (size == m_fontSize) return;
    // Negative sizes become 0, for which Measure returns an empty size.
    m_fontSize = std::max(0, size);
    ForgetLayouts();
    SetLayoutDirty();
}
void Text::SetAlignment(TextAnchor alignment) {
    m_alignment = alignment;
    // The alignment is not part of the check in OnPopulateMesh either. It does not affect the
    // measured size, so only the vertices are marked.
    ForgetLayouts();
    SetVerticesDirty();
}
void Text::SetResizeTextForBestFit(bool value) {
    m_bestFit = value;
    ForgetLayouts();
    SetLayoutDirty();
}
void Text::SetResizeTextMinSize(int size) {
    m_bestFitMin = std::max(0, size);
    ForgetLayouts();
    SetLayoutDirty();
}
void Text::SetResizeTextMaxSize(int size) {
    m_bestFitMax = std::max(0, size);
    ForgetLayouts();
    SetLayoutDirty();
}

UiTextSystem::UiTextSystem() : m_atlas(2048) {}

UiTextSystem& UiTextSystem::Instance() {
    // Created on first use and shared by all text widgets, so they draw from one glyph atlas.
    static UiTextSystem system;
    return system;
}

const FontChain& UiTextSystem::Fonts() {
    // The default fonts are put off until some text is measured or laid out.
    if (!m_fonts) m_fonts = FontChain::Default();
    return *m_fonts;
}

TextStyle Text::Style(float fontSize) const {
    TextStyle style;
    style.fontSize = fontSize;
    style.color = GetColor();
    style.alignment = m_alignment;
    // Drawn text wraps at the width of its rect, while Measure lays it out without wrapping.
    style.wrap = TextWrap::Wrap;
    return style;
}

Vector2 Text::Measure(std::string_view text, float fontSize) {
    if (text.empty() || fontSize <= 0) return {};
    TextStyle style;
    style.fontSize = fontSize;
    // The box is practically unlimited, so the result is the size the text would like to have,
    // whatever rect it has now.
    style.wrap = TextWrap::Overflow;
    UiTextSystem& system = UiTextSystem::Instance();
    // Reused between calls to save allocating on each measurement; each thread has its own.
    thread_local TextLayoutResult laid;
    LayoutText(text, style, {1e9f, 1e9f}, system.Fonts(), system.Atlas(), laid);
    return {laid.width, laid.height};
}

float Text::PreferredWidth() const { return PreferredSize().x; }
float Text::PreferredHeight() const { return PreferredSize().y; }

Vector2 Text::PreferredSize() const {
    // Measured on first request and kept until a setter forgets it. It uses m_fontSize even with
    // best fit on, so the preferred size does not depend on the current rect.
    if (!m_measured) m_measured = Measure(m_text, static_cast<float>(m_fontSize));
    return *m_measured;
}

int Text::EffectiveFontSize() const {
    if (!m_bestFit || !GetObject()) return m_fontSize;
    const Rect rect = const_cast<Text*>(this)->GetRectTransform().GetRect();
    // The kept result is tied to the rect's size only, so moving the widget does not repeat the
    // search. Changes to text or limits drop it through ForgetLayouts.
    if (m_bestFitSize && m_bestFitSize->width == rect.width && m_bestFitSize->height == rect.height)
        return m_bestFitSize->size;
    TextStyle style = Style(static_cast<float>(std::max(m_bestFitMax, 1)));
    style.bestFit = true;
    style.bestFitMinSize = static_cast<float>(m_bestFitMin);
    style.bestFitMaxSize = static_cast<float>(m_bestFitMax);
    UiTextSystem& system = UiTextSystem::Instance();
    thread_local TextLayoutResult laid;
    LayoutText(m_text, style, {rect.width, rect.height}, system.Fonts(), system.Atlas(), laid);
    // Rounded to a whole size, which is what OnPopulateMesh then lays the text out with.
    m_bestFitSize = BestFit{rect.width, rect.height, static_cast<int>(std::lround(laid.usedFontSize))};
    return m_bestFitSize->size;
}

void Text::OnPopulateMesh(VertexHelper& vertices) {
    if (m_text.empty()) return;
    const Rect rect = GetRectTransform().GetRect();
    UiTextSystem& system = UiTextSystem::Instance();
    const int size = EffectiveFontSize();
    // Read after the best-fit search, which uses the atlas too, and before the layout. If the
    // layout itself clears the atlas, the stored count is already out of date and the next build
    // lays the text out again.
    const std::uint64_t clears = system.Atlas().ClearCount();
    // The colour is compared because it is baked into the laid glyphs. A cleared atlas makes their
    // texture coordinates stale, even when nothing about the widget has changed.
    if (m_laid.width != rect.width || m_laid.height != rect.height || m_laid.size != size ||
        m_laid.color != GetColor() || m_laid.atlasClears != clears) {
        LayoutText(m_text, Style(static_cast<float>(size)), {rect.width, rect.height}, system.Fonts(),
                   system.Atlas(), m_laid.result);
        m_laid.width = rect.width;
        m_laid.height = rect.height;
        m_laid.size = size;
        m_laid.color = GetColor();
        m_laid.atlasClears = clears;
    }
    for (const GlyphQuad& glyph : m_laid.result.glyphs) {
        // Glyphs past the first atlas page would need a second texture; a 2048 page holds thousands.
        if (glyph.atlasPage != 0) continue;
        // Glyph positions are relative to the rect's x, y corner. A widget whose rect shifts but
        // keeps its size can therefore reuse the layout.
        const Rect position{rect.x + glyph.position.x, rect.y + glyph.position.y, glyph.position.width,
                            glyph.position.height};
        vertices.AddQuad(position, Color32::FromColor(glyph.color), glyph.uv);
    }
}

// ---- clipping ----

Rect RectMask2D::WorldRect() const {
    Vector3 corners[4];
    GetRectTransform(*GetObject()).GetWorldCorners(corners);
    // Takes the upright box around the four corners. A rotated mask therefore clips to more than
    // its own shape: a square of side 10 turned by 45 degrees clips to a box about 14.1 wide.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Walks from the object itself up to the root, so a mask on the object counts too. No result means
// no clipping, which is different from a rect of zero size, where nothing remains visible.
std::optional<Rect> RectMask2D::ClipFor(const Object& object) {
    std::optional<Rect> clip;
    for (const Object* current = &object; current; current = current->Parent()) {
        auto* mask = current->GetComponent<RectMask2D>();
        // A disabled mask is passed over, but the walk goes on to the masks above it.
        if (!mask || !mask->Enabled()) continue;
        const Rect r = mask->WorldRect();
        if (!clip) {
            clip = r;
            continue;
        }
        // Keeps the overlap of the nested masks: x from 0 to 100 and from 50 to 150 leaves 50 to
        // 100.
        const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        const float x1 = std::min(clip->XMax(), r.XMax()), y1 = std::min(clip->YMax(), r.YMax());
        // Masks that do not overlap would give a negative size; it is held at zero, and further
        // masks up the tree cannot make it grow again.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

}  // namespace engine
