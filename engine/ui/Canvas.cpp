// Rect transforms, canvases, the scaler, canvas groups and the safe-area fitter.

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Layer that CreateUiObject gives to each object it makes.
constexpr int kUiLayer = 5;
// Zero means "not known yet": Width and Height fill these on first use, and the process reset puts
// both back to zero.
int g_screenWidth = 0;
int g_screenHeight = 0;
// Read from the settings again after the process reset.
[[maybe_unused]] const bool kResetRegistered =
    RegisterProcessReset(ResetStage::Values, [] { g_screenWidth = g_screenHeight = 0; });
}  // namespace

// ---- screen ----

void UiScreen::SetSize(int width, int height) {
    // Held to at least one. Zero would count as unset and be replaced by the device size at the
    // next read, and the sizes are used as divisors in WorldPerPixel and SafeAreaFitter::Refresh.
    g_screenWidth = std::max(1, width);
    g_screenHeight = std::max(1, height);
}

int UiScreen::Width() {
    // The device is asked once and the answer is kept, so a later change of the real screen
    // arrives only through SetSize. A device that reports zero gives the fallback width.
    if (g_screenWidth <= 0) g_screenWidth = Device::ScreenWidth() > 0 ? Device::ScreenWidth() : 1080;
    return g_screenWidth;
}

int UiScreen::Height() {
    if (g_screenHeight <= 0) g_screenHeight = Device::ScreenHeight() > 0 ? Device::ScreenHeight() : 1920;
    return g_screenHeight;
}

// ---- rect transform ----

RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      m_anchorMin(other.m_anchorMin),
      m_anchorMax(other.m_anchorMax),
      m_pivot(other.m_pivot),
      m_sizeDelta(other.m_sizeDelta),
      m_anchoredPosition(other.AnchoredPosition()) {}

void RectTransform::Awake() {
    // A copy or a template sets values before attaching; place the transform from them.
    if (!m_hasWritten) {
        // An anchored position still at zero is derived from where the transform already stands:
        // local (30, 40) with the reference at (10, 0) gives (20, 40). A non-zero one was set on
        // purpose and wins, so Apply moves the transform to it. m_written must equal the current
        // place here, or Apply would take the difference for an outside move and overwrite the
        // anchored position.
        const Vector3 local = GetTransform()->LocalPosition();
        if (m_anchoredPosition == Vector2{}) m_anchoredPosition = local.XY() - AnchorReference();
        m_hasWritten = true;
        m_written = local.XY();
        m_writtenParent = GetTransform()->Parent();
    }
    Apply();
}

RectTransform* RectTransform::ParentRect() const {
    Object* object = GetObject();
    if (!object || !object->Parent()) return nullptr;
    return object->Parent()->GetComponent<RectTransform>();
}

// Size is the parent's size times the anchor span, plus the size delta. With a 1000 x 500 parent,
// anchors (0, 0) to (1, 0) and delta (-40, 60) it is 960 x 60. The origin is the pivot, so a
// centred pivot gives x = -480, y = -30. Without a parent rect the parent counts as zero-sized and
// the delta alone is the size. The result is computed up the hierarchy on each call, nothing is
// cached.
Rect RectTransform::GetRect() const {
    Vector2 parentSize;
    if (const RectTransform* parent = ParentRect()) {
        const Rect pr = parent->GetRect();
        parentSize = {pr.width, pr.height};
    }
    const Vector2 size = Vector2::Scale(parentSize, m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The point in the parent's local space that the anchored position is measured from: the spot
// between the two anchors that the pivot picks. For a parent rect with x = -500 and width 1000,
// anchors 0 to 1 and pivot 0.25 it lies at -500 + 250 = -250. It depends on anchors, pivot and
// parent size, so a change to any of them moves the rect unless the anchored position is adjusted.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return {};
    const Rect pr = parent->GetRect();
    const Vector2 anchor{Lerp(m_anchorMin.x, m_anchorMax.x, m_pivot.x),
                         Lerp(m_anchorMin.y, m_anchorMax.y, m_pivot.y)};
    return {pr.x + pr.width * anchor.x, pr.y + pr.height * anchor.y};
}

// Detects changes made directly on the transform by comparing it with the place and parent that
// Apply last wrote. The comparison is exact, so any outside write counts. It is const because
// getters call it, yet it updates the cached position and may place the children again.
void RectTransform::Sync() const {
    if (!GetObject() || !m_hasWritten) return;
    const Transform& transform = GetObject()->GetTransform();
    const Vector2 local = transform.LocalPosition().XY();
    const bool reparented = transform.Parent() != m_writtenParent;
    if (local == m_written && !reparented) return;
    if (local != m_written) {
        // Moved from outside (a tween, a reparent keeping the world placement): read it back.
        m_anchoredPosition = local - AnchorReference();
        m_written = local;
        m_writtenParent = transform.Parent();
    }
    // Reparented: the anchored position stays and the place follows; the new parent may give this
    // rect another size, so its children are placed again (a page view is built with no parent).
    if (reparented) const_cast<RectTransform*>(this)->Changed(/*sizeChanged=*/true);
}

void RectTransform::Apply() {
    if (!GetObject()) return;
    Transform& transform = GetObject()->GetTransform();
    if (m_hasWritten) {
        const Vector2 local = transform.LocalPosition().XY();
        // Keeps an outside move that no Sync has picked up yet. Setters call Sync before they
        // change a value, so this test does not fire for them and the value they set survives.
        if (local != m_written) m_anchoredPosition = local - AnchorReference();
    }
    const Vector2 target = AnchorReference() + m_anchoredPosition;
    const Vector3 current = transform.LocalPosition();
    // The transform is written only when x or y really differs, and z passes through untouched,
    // since depth is not part of the rect's layout.
    if (current.x != target.x || current.y != target.y)
        transform.SetLocalPosition({target.x, target.y, current.z});
    m_written = target;
    m_writtenParent = transform.Parent();
    m_hasWritten = true;
}

// Walked by recursion rather than with a list: a layout pass resizes many rects every frame, and
// the depth is the hierarchy's.
void RectTransform::ApplyChildren() {
    for (Transform* child : GetObject()->GetTransform().Children()) {
        auto* rect = child->GetObject().GetComponent<RectTransform>();
        if (!rect) continue;
        rect->Apply();
        // Only a stretched child changes size with its parent. A child whose anchors coincide
        // keeps its size, so the references of its own children stay put and the walk can stop
        // there.
        if (rect->m_anchorMin != rect->m_anchorMax && rect->GetObject()) rect->ApplyChildren();
    }
}

// Shared tail of the setters. A pure move passes false, because children are placed relative to
// this rect and their local positions still hold; a new size, anchor or pivot shifts their
// references.
void RectTransform::Changed(bool sizeChanged) {
    Apply();
    if (!GetObject()) return;
    // Children are placed from this rect; stretched ones change size with it.
    if (sizeChanged) ApplyChildren();
    MarkLayoutDirty(GetObject());
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == m_anchorMin) return;
    // Must come before the new value is stored. A pending outside move has to be turned into an
    // anchored position with the old anchors; measured against the new ones it would give another
    // position. The same order holds in the other setters.
    Sync();
    m_anchorMin = value;
    Changed(true);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == m_anchorMax) return;
    Sync();
    m_anchorMax = value;
    Changed(true);
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == m_pivot) return;
    Sync();
    m_pivot = value;
    Changed(true);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == m_sizeDelta) return;
    Sync();
    m_sizeDelta = value;
    Changed(true);
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    // Without this, an outside move still pending would be read back inside Apply and replace the
    // value set here.
    Sync();
    m_anchoredPosition = value;
    Changed(false);
}

Vector3 RectTransform::AnchoredPosition3D() const {
    const float z = GetObject() ? GetObject()->GetTransform().LocalPosition().z : 0.0f;
    return Vector3(AnchoredPosition(), z);
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    if (GetObject()) {
        // Only z is changed here; x and y are written back as they were, and the call at the end
        // places them from the anchored position.
        Transform& transform = GetObject()->GetTransform();
        const Vector3 local = transform.LocalPosition();
        Sync();
        transform.SetLocalPosition({local.x, local.y, value.z});
    }
    SetAnchoredPosition(value.XY());
}

// Where the lower left corner lies relative to the lower left anchor. Position 10, size delta 100
// and pivot 0.5 on one axis give 10 - 50 = -40, and OffsetMax gives 10 + 50 = 60.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot); }

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2{1, 1} - m_pivot);
}

// Moves the lower left edges while the upper right ones stay. Raising the offset from -40 to -20
// shrinks a size delta of 100 to 80 and, with pivot 0.5, shifts the position from 10 to 20;
// OffsetMax is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - OffsetMin();
    Sync();
    m_sizeDelta -= offset;
    m_anchoredPosition += Vector2::Scale(offset, Vector2{1, 1} - m_pivot);
    Changed(true);
}

// The mirror of SetOffsetMin: the position moves by the pivot's share of the growth, so OffsetMin
// stays. From 60 to 80 with pivot 0.5, delta 100 becomes 120 and position 10 becomes 20, and 20 -
// 60 is still -40.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - OffsetMax();
    Sync();
    m_sizeDelta += offset;
    m_anchoredPosition += Vector2::Scale(offset, m_pivot);
    Changed(true);
}

// Solves the size formula of GetRect for the size delta: a width of 300 under a 1000 wide parent
// with anchors 0 to 1 needs a delta of -700. Axis 0 is the width and any other value the height.
// The anchors stay, so the rect still stretches when the parent is resized later.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize;
    if (const RectTransform* parent = ParentRect()) {
        const Rect pr = parent->GetRect();
        parentSize = {pr.width, pr.height};
    }
    Vector2 delta = m_sizeDelta;
    if (axis == 0)
        delta.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    else
        delta.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    SetSizeDelta(delta);
}

// Corners come in the order lower left, upper left, upper right, lower right. A rect that is not
// attached to an object returns them in its own local space.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    const Vector3 local[4] = {{r.x, r.y, 0}, {r.x, r.YMax(), 0}, {r.XMax(), r.YMax(), 0}, {r.XMax(), r.y, 0}};
    for (int i = 0; i < 4; ++i)
        corners[i] = GetObject() ? GetObject()->GetTransform().TransformPoint(local[i]) : local[i];
}

RectTransform& GetRectTransform(Object& object) { return object.GetOrAddComponent<RectTransform>(); }

// Gives the upright box around the four projected corners, so a rotated rect reports a larger area
// than it fills. Empty when the object has no rect transform or no canvas is found for it.
std::optional<Rect> ScreenRectOf(const Object& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    auto* canvas = object.GetComponentInParent<Canvas>();
    Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    if (!rect || !root) return std::nullopt;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    Vector2 low = root->WorldToScreen(corners[0]);
    Vector2 high = low;
    for (const Vector3& corner : corners) {
        const Vector2 screen = root->WorldToScreen(corner);
        low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
        high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

Object& CreateUiObject(World& world, std::string name, Object* parent) {
    Object& object = world.CreateObject(std::move(name), parent);
    object.SetLayer(kUiLayer);
    object.AddComponent<RectTransform>();
    MarkLayoutDirty(&object);
    return object;
}

// The walk does not stop at the first canvas: the last one found is the topmost, and only a root
// canvas runs the layout hook, so a mark on a nested one would go unnoticed. An object outside any
// canvas marks nothing.
void MarkLayoutDirty(const Object* object) {
    Canvas* root = nullptr;
    for (const Object* current = object; current; current = current->Parent())
        if (auto* canvas = current->GetComponent<Canvas>()) root = canvas;
    if (root) root->MarkDirty();
}

// ---- canvas ----

Canvas::Canvas(const Canvas& other)
    : Component(other),
      m_renderMode(other.m_renderMode),
      m_camera(other.m_camera),
      m_planeDistance(other.m_planeDistance),
      m_sortingOrder(other.m_sortingOrder),
      m_overrideSorting(other.m_overrideSorting),
      m_pixelPerfect(other.m_pixelPerfect),
      m_scaleFactor(other.m_scaleFactor) {}

Canvas::~Canvas() { Unregister(); }

// A subsystem of each world, so canvases of a world that is gone can never be listed.
struct EnabledCanvasList {
    std::vector<Canvas*> canvases;
};

const std::vector<Canvas*>& Canvas::EnabledCanvases(const World& world) {
    // A world in which no canvas was ever enabled has no list; this shared empty one lets the
    // function still return a reference.
    static const std::vector<Canvas*> none;
    const auto* list = world.FindSubsystem<EnabledCanvasList>();
    return list ? list->canvases : none;
}

void Canvas::Awake() { GetObject()->GetOrAddComponent<RectTransform>(); }

void Canvas::OnEnable() {
    // The world is remembered so that Unregister takes the canvas out of the same list it was put
    // in, and the test keeps it from being listed twice.
    if (!m_registeredIn) {
        m_registeredIn = GetWorld();
        m_registeredIn->Subsystem<EnabledCanvasList>().canvases.push_back(this);
    }
    m_dirty = true;
    // Nested canvases add a hook too, and whether one is the root is asked at each run. A canvas
    // moved under another, or out from under it, therefore changes its role without registering
    // again.
    m_hook = GetWorld()->Hooks().Add(FramePhase::Layout, [this] {
        if (IsRootCanvas()) RunLayout();
    });
}

void Canvas::OnDisable() { Unregister(); }
void Canvas::OnDestroy() { Unregister(); }

// Runs on disable, on destroy and from the destructor. It clears both the world and the hook id,
// so a repeated call does nothing. The list is looked up and may be absent, and the hook is
// removed only while a world can still be reached.
void Canvas::Unregister() {
    if (m_registeredIn) {
        if (auto* list = m_registeredIn->FindSubsystem<EnabledCanvasList>()) std::erase(list->canvases, this);
        m_registeredIn = nullptr;
    }
    if (m_hook != 0 && GetWorld()) GetWorld()->Hooks().Remove(m_hook);
    m_hook = 0;
}

void Canvas::SetRenderMode(RenderMode mode) {
    m_renderMode = mode;
    m_dirty = true;
}

void Canvas::SetWorldCamera(CanvasCamera camera) {
    m_camera = std::move(camera);
    m_dirty = true;
}

void Canvas::SetPlaneDistance(float distance) {
    m_planeDistance = distance;
    m_dirty = true;
}

void Canvas::SetPixelPerfect(bool value) {
    m_pixelPerfect = value;
    m_dirty = true;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated test so that NaN is refused along with zero and negative factors;
    // PlaceOnScreen divides by this value.
    if (!(factor > 0.0f)) return;
    if (factor != m_scaleFactor) m_dirty = true;
    m_scaleFactor = factor;
}

bool Canvas::IsRootCanvas() const {
    for (const Object* current = GetObject() ? GetObject()->Parent() : nullptr; current;
         current = current->Parent())
        if (current->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Object* current = GetObject() ? GetObject()->Parent() : nullptr; current;
         current = current->Parent())
        if (auto* canvas = current->GetComponent<Canvas>()) root = canvas;
    return root;
}

// Climbs to the nearest canvas that sets its own sorting order, passing over nested ones that
// merely inherit. The root ends the search whether it overrides or not.
const Canvas* Canvas::SortingCanvas() const {
    for (const Object* current = GetObject(); current; current = current->Parent()) {
        auto* canvas = current->GetComponent<Canvas>();
        if (!canvas) continue;
        if (canvas->m_overrideSorting || canvas->IsRootCanvas()) return canvas;
    }
    return this;
}

// Overlay canvases, and those whose camera object is gone, get the largest depth. That draws them
// after every camera canvas and puts them first among raycast hits.
float Canvas::CameraDepth() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root->m_renderMode == RenderMode::ScreenSpaceOverlay || !root->m_camera.object)
        return std::numeric_limits<float>::max();
    return root->m_camera.depth;
}

namespace {
// World units per screen pixel of a camera canvas.
float WorldPerPixel(const CanvasCamera& camera) {
    // The orthographic size is half the view height. A size of 5 on a screen 1000 pixels high
    // gives 10 / 1000 = 0.01 units per pixel.
    return 2.0f * camera.orthographicSize / static_cast<float>(UiScreen::Height());
}
}  // namespace

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    const Object* cameraObject = root->m_camera.object.Get();
    if (root->m_renderMode == RenderMode::ScreenSpaceCamera && cameraObject) {
        const Vector3 eye = cameraObject->GetTransform().Position();
        // Offset from the screen centre, scaled to world units. On a 500 x 1000 screen with 0.01
        // units per pixel, the point (250, 1000) lies 5 units straight above the camera. The
        // camera's rotation is not taken into account; PlaceOnScreen keeps the canvas unrotated to
        // match.
        const Vector2 fromCentre = (screen - UiScreen::Size() * 0.5f) * WorldPerPixel(root->m_camera);
        return {eye.x + fromCentre.x, eye.y + fromCentre.y, eye.z + root->m_planeDistance};
    }
    // In the other case one world unit is one screen pixel, so x and y pass through, with z taken
    // from the root canvas.
    const float z = root->GetObject() ? root->GetObject()->GetTransform().Position().z : 0.0f;
    return {screen.x, screen.y, z};
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    const Object* cameraObject = root->m_camera.object.Get();
    if (root->m_renderMode == RenderMode::ScreenSpaceCamera && cameraObject) {
        const Vector3 eye = cameraObject->GetTransform().Position();
        return Vector2{world.x - eye.x, world.y - eye.y} / WorldPerPixel(root->m_camera) +
               UiScreen::Size() * 0.5f;
    }
    return world.XY();
}

// Makes the root rect cover the screen exactly. The scale has to be settled first, since the size
// is the screen divided by it: 1080 x 1920 at scale 2 is laid out as 540 x 960 and scaled back up
// by the transform.
void Canvas::PlaceOnScreen() {
    Object* object = GetObject();
    if (auto* scaler = object->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        m_scaleFactor = scaler->ComputeScale(UiScreen::Size());
    RectTransform& rect = GetRectTransform(*object);
    const Vector2 screen = UiScreen::Size();
    // With both anchors at one point the size is the size delta alone, whatever the parent is.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(screen / m_scaleFactor);
    Transform& transform = object->GetTransform();
    const Object* cameraObject = m_camera.object.Get();
    if (m_renderMode == RenderMode::ScreenSpaceCamera && cameraObject) {
        const Vector3 eye = cameraObject->GetTransform().Position();
        transform.SetPosition({eye.x, eye.y, eye.z + m_planeDistance});
        transform.SetRotation(Quaternion::Identity());
        // Canvas units to pixels, then pixels to world units: factor 2 at 0.01 units per pixel
        // scales by 0.02.
        const float s = m_scaleFactor * WorldPerPixel(m_camera);
        transform.SetLocalScale({s, s, s});
    } else {
        transform.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        transform.SetRotation(Quaternion::Identity());
        transform.SetLocalScale({m_scaleFactor, m_scaleFactor, m_scaleFactor});
    }
    m_placedScreen = screen;
}

// Runs each frame but does the work only when something is dirty. First it looks for changes
// nobody reported, then it places the canvas, sizes and arranges the tree, and rebuilds the
// graphics last, when their rects are final.
void Canvas::RunLayout() {
    Object* object = GetObject();
    if (!object || !object->ActiveInHierarchy()) return;
    if (IsRootCanvas()) {
        const auto* scaler = object->GetComponent<CanvasScaler>();
        const float wanted =
            scaler && scaler->IsActiveAndEnabled() ? scaler->ComputeScale(UiScreen::Size()) : m_scaleFactor;
        // Nothing marks the canvas when the screen is resized or a scaler yields another factor,
        // so both are compared with the last placement here.
        if (m_placedScreen != UiScreen::Size() || wanted != m_scaleFactor) m_dirty = true;
    }
    // Groups whose children changed (added, removed, reordered, toggled) since their last layout.
    object->GetComponentsInChildren(m_groups);
    for (LayoutGroup* group : m_groups)
        if (group->IsActiveAndEnabled() && group->ChildSignature() != group->lastSignature) m_dirty = true;
    if (!m_dirty) return;
    m_dirty = false;
    if (IsRootCanvas()) PlaceOnScreen();

    // Parents before children: a fitter sizes its object, then its group places the children.
    std::vector<Object*>& stack = m_layoutStack;
    // The stack is a member, so its storage is reused from one layout to the next.
    stack.assign(1, object);
    while (!stack.empty()) {
        Object* current = stack.back();
        stack.pop_back();
        if (!current->ActiveInHierarchy()) continue;
        current->ForEachComponent<ContentSizeFitter>([](ContentSizeFitter& fitter) {
            if (fitter.Enabled()) fitter.SetLayout();
        });
        current->ForEachComponent<LayoutGroup>([](LayoutGroup& group) {
            if (!group.Enabled()) return;
            group.SetLayout();
            // Taken after the group has arranged its children, so the check at the top of the next
            // run compares with the settled state and does not start another layout by itself.
            group.lastSignature = group.ChildSignature();
        });
        const auto& children = current->GetTransform().Children();
        // Pushed in reverse, so that the last in, first out stack visits siblings in their own
        // order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetObject());
    }
    object->GetComponentsInChildren(m_graphics);
    for (Graphic* graphic : m_graphics)
        if (graphic->Enabled()) graphic->RebuildIfNeeded();
    // Layout may have marked the tree again; it is settled now.
    m_dirty = false;
}

// ---- scaler ----

float CanvasScaler::ComputeScale(Vector2 screen) const {
    if (m_mode == ScaleMode::ConstantPixelSize) return m_scaleFactor > 0 ? m_scaleFactor : 1.0f;
    // The logarithms and the divisions below need positive values, so an unset reference or screen
    // falls back to no scaling.
    if (m_reference.x <= 0 || m_reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blend in log space so that width and height scale the same way at 0.5.
    const float logWidth = std::log2(screen.x / m_reference.x);
    const float logHeight = std::log2(screen.y / m_reference.y);
    // For reference 1080 x 1920 and screen 2160 x 1920 the logs are 1 and 0; a match of 0.5 gives
    // 2^0.5, about 1.41. Match 0 follows the width alone (2), match 1 the height alone (1).
    return std::pow(2.0f, Lerp(logWidth, logHeight, m_match));
}

void CanvasScaler::Refresh() {
    if (!GetObject()) return;
    if (auto* canvas = GetObject()->GetComponent<Canvas>()) canvas->MarkDirty();
}

// ---- canvas group ----

void CanvasGroup::SetAlpha(float alpha) {
    m_alpha = Clamp01(alpha);
    MarkLayoutDirty(GetObject());
}

// Multiplies the enabled groups from the object upwards: 0.5 inside 0.4 gives 0.2. A group that
// ignores its parents still counts itself and then ends the walk, so with that flag on the inner
// group the result is 0.5.
float CanvasGroup::AlphaAt(const Object& object) {
    float alpha = 1.0f;
    for (const Object* current = &object; current; current = current->Parent())
        for (CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            alpha *= group->m_alpha;
            if (group->m_ignoreParentGroups) return alpha;
        }
    return alpha;
}

// One enabled group that is not interactable is enough to refuse, unless a group nearer to the
// object ignores its parents. A group's own flag is tested first, so ignoring the parents does not
// lift its own refusal.
bool CanvasGroup::InteractableAt(const Object& object) {
    for (const Object* current = &object; current; current = current->Parent())
        for (CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (!group->m_interactable) return false;
            if (group->m_ignoreParentGroups) return true;
        }
    return true;
}

// Follows the same upward rule as InteractableAt. WalkCanvas applies the blocking flag on its way
// down instead, to avoid a climb for each object.
bool CanvasGroup::BlocksRaycastsAt(const Object& object) {
    for (const Object* current = &object; current; current = current->Parent())
        for (CanvasGroup* group : current->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (!group->m_blocksRaycasts) return false;
            if (group->m_ignoreParentGroups) return true;
        }
    return true;
}

// ---- safe area ----

Rect SafeAreaFitter::SafeArea() {
    const SafeAreaInsets insets = Device::SafeArea();
    const auto inset = [](int pixels) { return static_cast<float>(std::max(0, pixels)); };
    const float left = inset(insets.left), right = inset(insets.right);
    const float top = inset(insets.top), bottom = inset(insets.bottom);
    const Vector2 screen = UiScreen::Size();
    // Screen coordinates grow upwards, so the bottom inset is the y. On 1080 x 1920 with top 100
    // and bottom 50 the area is x 0, y 50, 1080 wide and 1770 high. Negative insets count as zero,
    // and insets larger than the screen give an empty area rather than a negative one.
    return {left, bottom, std::max(0.0f, screen.x - left - right), std::max(0.0f, screen.y - top - bottom)};
}

void SafeAreaFitter::Refresh() {
    if (!GetObject()) return;
    const Rect area = SafeArea();
    const Vector2 screen = UiScreen::Size();
    RectTransform& rect = GetRectTransform(*GetObject());
    // The area becomes anchor fractions of the parent: y from 50 / 1920 to 1820 / 1920 in the case
    // above. With size delta and position at zero the rect is exactly that part of its parent, so
    // it matches the safe area when the parent spans the whole screen.
    rect.SetAnchorMin({area.x / screen.x, area.y / screen.y});
    rect.SetAnchorMax({area.XMax() / screen.x, area.YMax() / screen.y});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

}  // namespace engine
