/*
 * Small visual effects for UI objects, plus a test of whether a point lies in a camera's view. The
 * two gradients rewrite the colours of a mesh handed to ModifyMesh. The components act on their
 * own object: they draw an underline as a child text, pulse, spin, set layers, replay a clip or
 * flip through sprites. Several of them find their sibling component once and keep it in a handle,
 * which is tested before use. The view test is one shared instance that remembers its last query
 * and is cleared on a process reset.
 */
#include "ui/Effects.h"

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/fx/Fx.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {

// Position of t in [lo, hi]; a flat mesh (no extent) counts as its start.
float Fraction(float value, float lo, float hi) { return hi > lo ? (value - lo) / (hi - lo) : 0.0f; }

// t = 0 gives a and t = 1 gives b. The mix is done on float colours and converted back to bytes at
// the end.
engine::Color32 Mix32(engine::Color32 a, engine::Color32 b, float t) {
    return engine::Color32::FromColor(engine::Color::Lerp(a.ToColor(), b.ToColor(), t));
}

// Builds the vertex halfway along an edge: (0, 0) and (0, 10) give (0, 5), and uv0 is halved the
// same way so the texture stays in place. Normal and tangent are taken from one corner, not
// averaged.
engine::UIVertex Between(const engine::UIVertex& a, const engine::UIVertex& b, const engine::UIVertex& corner,
                         engine::Color32 colour) {
    engine::UIVertex mid;
    mid.position = (a.position + b.position) * 0.5f;
    mid.uv0 = (a.uv0 + b.uv0) * 0.5f;
    mid.uv1 = {};
    mid.color = colour;
    mid.normal = corner.normal;
    mid.tangent = corner.tangent;
    return mid;
}

}  // namespace

void ColorGradient::ModifyMesh(engine::VertexHelper& vertices) {
    if (!IsActiveAndEnabled() || vertices.CurrentVertCount() == 0) return;
    const engine::Color32 mid = engine::Color32::FromColor(color);
    if (isMid) {
        // A copy, because the helper is cleared and refilled while these vertices are read.
        const std::vector<engine::UIVertex> input = vertices.Vertices();
        vertices.Clear();
        int base = 0;
        // Takes the mesh as quads of four vertices and writes six for each, so 8 vertices become
        // 12 with 8 triangles. One to three left over at the end are dropped.
        for (std::size_t c = 0; c + 3 < input.size(); c += 4) {
            const engine::UIVertex& a = input[c];
            const engine::UIVertex& b = input[c + 1];
            const engine::UIVertex& cc = input[c + 2];
            const engine::UIVertex& d = input[c + 3];
            vertices.AddVert(a);
            vertices.AddVert(b);
            // The new points on edges b-cc and a-d land at offsets 2 and 5 and cut the quad into
            // two halves. They alone take the middle colour; the corners keep theirs, which puts
            // the gradient's turn at the centre.
            vertices.AddVert(Between(b, cc, a, mid));
            vertices.AddVert(cc);
            vertices.AddVert(d);
            vertices.AddVert(Between(a, d, a, mid));
            vertices.AddTriangle(base + 0, base + 1, base + 2);
            vertices.AddTriangle(base + 0, base + 2, base + 5);
            vertices.AddTriangle(base + 2, base + 3, base + 4);
            vertices.AddTriangle(base + 2, base + 4, base + 5);
            base += 6;
        }
        return;
    }
    std::vector<engine::UIVertex> stream = vertices.TriangleStream();
    if (stream.empty()) return;
    // The gradient starts from the colour the mesh already has, read off its first vertex, and
    // ends in `color`.
    const engine::Color start = stream.front().color.ToColor();
    // The bounds span the whole mesh, so the gradient runs once across a text instead of
    // restarting on every glyph.
    float minX = stream.front().position.x, maxX = minX;
    float minY = stream.front().position.y, maxY = minY;
    for (const engine::UIVertex& v : stream) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    for (engine::UIVertex& v : stream) {
        const float t = mDirection == Direction::Vertical ? Fraction(v.position.y, minY, maxY)
                                                          : Fraction(v.position.x, minX, maxX);
        // With y from 0 to 20, a vertex at 5 gets t = 0.25, a quarter of the way from start to
        // color. A flat mesh gets t = 0 and stays in the start colour.
        v.color = engine::Color32::FromColor(engine::Color::Lerp(start, color, std::clamp(t, 0.0f, 1.0f)));
    }
    vertices.SetTriangleStream(stream);
}

void Gradient::ModifyMesh(engine::VertexHelper& vertices) {
    if (!IsActiveAndEnabled()) return;
    std::vector<engine::UIVertex> stream = vertices.TriangleStream();
    if (stream.empty()) return;
    if (dir == Dir::Horizontal || dir == Dir::Vertical) {
        auto along = [this](const engine::UIVertex& v) {
            return dir == Dir::Horizontal ? v.position.x : v.position.y;
        };
        float lo = along(stream.front()), hi = lo;
        for (const engine::UIVertex& v : stream) {
            lo = std::min(lo, along(v));
            hi = std::max(hi, along(v));
        }
        // Overwrites the mesh's own colours. The smallest coordinate gets bottomColor and the
        // largest topColor; for Horizontal these are the two ends in x. With x from -50 to 50, a
        // vertex at 0 gets an even mix.
        for (engine::UIVertex& v : stream) v.color = Mix32(bottomColor, topColor, Fraction(along(v), lo, hi));
    }
    vertices.SetTriangleStream(stream);
}

void Underline::Awake() { m_text = engine::Handle<engine::Text>(GetObject()->GetComponent<engine::Text>()); }

engine::Text* Underline::TextOf() {
    // Repeats the lookup while the handle is empty, so the underline methods also work before
    // Awake has run.
    if (!m_text.Get()) Awake();
    return m_text.Get();
}

void Underline::AddUnderline() { StartTask(AddNextFrame()); }

engine::Task<> Underline::AddNextFrame() {
    // Waiting a frame means a text set later in the current frame is still the one that gets
    // measured.
    co_await engine::NextFrame();
    RemoveUnderline();
    CreateUnderline();
}

void Underline::RemoveUnderline() {
    engine::Text* text = TextOf();
    if (!text) return;
    engine::Object& object = *text->GetObject();
    // Destroy only marks a child, so the indices do not shift during the walk. Children already
    // marked are skipped, and the loop ends at the first null child.
    for (int i = 0; engine::Object* child = object.GetChild(static_cast<std::size_t>(i)); ++i)
        if (child->Name() == underlineName && !child->IsDestroyPending()) GetWorld()->Destroy(*child);
}

int Underline::RepeatCount(float textWidth, float unitWidth) {
    // Written as a negation so that NaN is refused along with zero and negative widths.
    if (!(unitWidth > 0.0f)) return 0;
    const int previous = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back. Halves go to the even number: 95 / 10 gives 10, but 85 / 10 gives 8.
    std::fesetround(FE_TONEAREST);
    const auto count = static_cast<int>(std::nearbyint(textWidth / unitWidth));
    std::fesetround(previous);
    return count;
}

void Underline::CreateUnderline() {
    engine::Text* text = TextOf();
    if (!text) return;
    engine::Object& source = *text->GetObject();
    engine::World& world = *GetWorld();
    // Cloning the text itself gives the line the same font and style. The clone becomes a child of
    // the text, where RemoveUnderline finds it by name.
    engine::Object& copy = world.Instantiate(source, &source, engine::KeepPlacement::Local);
    // The copy is the text alone: no underline helper and none of the text's children.
    for (Underline* helper : copy.GetComponents<Underline>()) world.Destroy(*helper);
    // Runs from the last child to the first, because an immediate destroy would shift the indices
    // of the children after it.
    for (int i = static_cast<int>(copy.GetTransform().ChildCount()) - 1; i >= 0; --i)
        world.DestroyImmediate(*copy.GetChild(static_cast<std::size_t>(i)));
    copy.SetName(underlineName);
    copy.GetTransform().SetLocalScale(engine::Vector3::One());
    engine::RectTransform& rect = engine::GetRectTransform(copy);
    // Anchors from 0 to 1 with zero offsets stretch the line over the text's whole rectangle, so
    // it follows changes in size.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    copy.GetTransform().SetLocalPosition({});
    engine::Text* line = copy.GetComponent<engine::Text>();
    // The line covers the text, so it must not catch the clicks meant for what is below it.
    line->SetRaycastTarget(false);
    // A single unit is set first just to measure its width. A text 100 wide with a unit of 8 gives
    // 12.5, rounded to 12 repeats.
    line->SetText(underlineStr);
    const int n = RepeatCount(text->PreferredWidth(), line->PreferredWidth());
    std::string repeated;
    for (int i = 0; i < n; ++i) repeated += underlineStr;
    line->SetText(repeated);
}

void BreathingAnimation::DoBreathing(float scale, float duration) {
    // Ends the previous tween first; otherwise two would set the same scale.
    m_tween.Kill();
    m_tween = engine::DoScale(GetObject()->GetTransform(), scale, duration)
                  .SetEase(engine::Ease::InOutSine)
                  .SetLoops(-1, engine::LoopType::Yoyo);
}

void BreathingAnimation::KillBreathing() {
    // Killed before the scale is reset, or the tween would overwrite it on its next step.
    m_tween.Kill();
    GetObject()->GetTransform().SetLocalScale(engine::Vector3::One());
}

void Rotate::Start() { angle = GetObject()->GetTransform().EulerAngles(); }

void Rotate::Update() {
    // Adds to the stored angles instead of reading them back, since a rotation can come back as
    // different but equal Euler angles. A rotation set from elsewhere after Start is therefore
    // overwritten.
    angle.y += kDegreesPerSecond * engine::Time::DeltaTime();
    GetObject()->GetTransform().SetRotation(engine::Quaternion::Euler(angle));
}

void UIEffectPlayer::SetEffect() {
    engine::Object& object = *GetObject();
    // Placement is set only when the RectTransform is added here; an object that already has one
    // keeps its position.
    if (!object.GetComponent<engine::RectTransform>()) {
        engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition({130, 160});
    }
    SetLayerAndSortOrder(object.GetTransform(), layerNum, orderNum);
}

void UIEffectPlayer::SetLayerAndSortOrder(engine::Transform& transform, int layer, int order) {
    engine::Object& object = transform.GetObject();
    object.SetLayer(layer);
    if (auto* particles = object.GetComponent<engine::ParticleSystem>();
        particles && particles->SortingOrder() != order)
        particles->SetSortingOrder(order);
    // Recurses through the whole subtree, so nested particle systems get the same layer and order
    // as the root.
    for (engine::Transform* child : transform.Children()) SetLayerAndSortOrder(*child, layer, order);
}

void UITweenRestart::Awake() {
    m_animation = engine::Handle<engine::ClipPlayer>(GetObject()->GetComponent<engine::ClipPlayer>());
}

void UITweenRestart::OnEnable() {
    // Plays the clip again each time the object is enabled, using the handle Awake has filled.
    if (engine::ClipPlayer* animation = m_animation.Get()) animation->Play();
}

void GuideClick::Load() {
    if (!m_image.Get())
        m_image = engine::Handle<engine::UiImage>(GetObject()->GetComponent<engine::UiImage>());
    // Load runs from both OnEnable and Start; without this test the second call would append every
    // sprite again.
    if (sprites.empty())
        for (const char* path : kSpritePaths) sprites.push_back(engine::ResolveUiSprite(path));
}

void GuideClick::Start() { Load(); }

void GuideClick::OnEnable() {
    // The first enable comes before Start: the sprites are loaded here too.
    Load();
    // ChangeSprite shows the sprite at index and then advances, so the second sprite comes first.
    // With two sprites the order is 1, 0, 1, 0.
    index = 1;
    ChangeSprite();
    // The name is the key OnDisable cancels by, so the two strings must stay equal.
    InvokeRepeating("ChangeSprite", kInterval, kInterval, [this] { ChangeSprite(); });
}

void GuideClick::OnDisable() {
    index = 1;
    CancelInvoke("ChangeSprite");
}

void GuideClick::ChangeSprite() {
    if (sprites.empty()) return;
    if (engine::UiImage* image = m_image.Get())
        image->SetSprite(sprites[static_cast<std::size_t>(index) % sprites.size()]);
    ++index;
}

VisibilityChecker& VisibilityChecker::GetInstance() {
    static VisibilityChecker instance;
    return instance;
}

namespace {
// Assigns a fresh value to the same instance, so references to it stay valid while the remembered
// camera and point are dropped.
[[maybe_unused]] const bool kVisibilityCheckerReset =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { VisibilityChecker::GetInstance() = {}; });
}  // namespace

bool VisibilityChecker::InView(engine::Vector3 point, engine::Vector3 cameraPos, float size, float aspect) {
    // size is half the height of the view. With size 5, aspect 2 and the camera at the origin, x
    // runs from -10 to 10 and y from -5 to 5. The comparisons are strict, so a point at x = 10 is
    // outside; z plays no part.
    const float halfWidth = size * aspect;
    return cameraPos.x - halfWidth < point.x && point.x < cameraPos.x + halfWidth &&
           cameraPos.y - size < point.y && point.y < cameraPos.y + size;
}

bool VisibilityChecker::CheckInView(engine::Vector3 worldPos, engine::Camera* camera) {
    // The query is stored before the null test, so a call without a camera also replaces the
    // remembered one, and then answers false.
    targetWorldPos = worldPos;
    cam = engine::Handle<engine::Camera>(camera);
    if (!camera) return false;
    return InView(worldPos, camera->GetObject()->GetTransform().Position(), camera->OrthographicSize(),
                  camera->Aspect());
}
