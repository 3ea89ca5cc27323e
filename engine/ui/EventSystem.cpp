// Raycasts into canvases, the event system's pointer processing and the draw list.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Shared by all worlds, so at most one event system handles input at a time. Being a handle, it is
// tested before use instead of being trusted to point at a live object.
Handle<EventSystem> g_current;

// True only for a raycaster that is present and switched off. An object without one does not
// block, so nested canvases need no raycaster of their own.
bool RaycasterBlocks(const Object& object) {
    auto* raycaster = object.GetComponent<GraphicRaycaster>();
    return raycaster && !raycaster->Enabled();
}

// Where a ray straight down the view through a world point meets a graphic's plane.
std::optional<Vector3> HitOnPlane(const Transform& transform, Vector3 rayPoint) {
    // The ray runs along z, so the distance is the dot product of (origin - point) with the
    // normal, divided by the normal's z. An unrotated graphic at z = 5 and a point at z = 0 give t
    // = 5. A negative t counts as a hit too.
    const Vector3 origin = transform.Position();
    const Vector3 normal = transform.Rotation().Rotate({0, 0, 1});
    if (std::fabs(normal.z) < 1e-5f) return std::nullopt;  // seen edge-on
    const float t = ((origin.x - rayPoint.x) * normal.x + (origin.y - rayPoint.y) * normal.y +
                     (origin.z - rayPoint.z) * normal.z) /
                    normal.z;
    return Vector3{rayPoint.x, rayPoint.y, rayPoint.z + t};
}

// State inherited on the way down the tree. It is passed by value, so what an object changes
// reaches its descendants but not its siblings.
struct Visit {
    const Canvas* root = nullptr;
    int sortingOrder = 0;
    // Empty means unclipped, which differs from a zero-sized rectangle, where next to nothing can
    // be hit.
    std::optional<Rect> clip;
    bool blocks = true;
    float alpha = 1.0f;
};

// Rectangles that do not overlap give a zero size instead of a negative one. {0, 0, 100, 100} and
// {50, 50, 100, 100} give {50, 50, 50, 50}.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Walks a root canvas' tree in draw order, handing each active object its sorting order, clip
// rectangle, raycast blocking and group alpha; a switched-off raycaster blocks hits beneath it.
template <typename F>
void WalkCanvas(Object& object, Visit visit, bool forRaycast, F&& each) {
    if (!object.ActiveInHierarchy()) return;
    auto* canvas = object.GetComponent<Canvas>();
    // The root is left out because the caller has already put its order into the visit. A nested
    // canvas that does not override keeps the order inherited from above.
    if (canvas && canvas->Enabled() && canvas->OverrideSorting() && visit.root->GetObject() != &object)
        visit.sortingOrder = canvas->SortingOrder();
    // Returns before the children are reached, so the whole subtree is closed to hits. The draw
    // walk passes false and still shows it.
    if (forRaycast && RaycasterBlocks(object)) return;
    // Walked every frame: the components are scanned in place, not gathered into a list.
    for (const auto& component : object.Components()) {
        auto* group = dynamic_cast<CanvasGroup*>(component.get());
        if (!group || !group->Enabled()) continue;
        // Drops what the ancestors contributed before the group's own values are applied, which is
        // how CanvasGroup::AlphaAt arrives at the same alpha from below.
        if (group->IgnoreParentGroups()) {
            visit.blocks = true;
            visit.alpha = 1.0f;
        }
        visit.blocks = visit.blocks && group->BlocksRaycasts();
        visit.alpha *= group->Alpha();
    }
    // Called before the mask is read, so a mask clips its descendants but not the graphics on its
    // own object.
    each(object, visit);
    if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        const Rect r = mask->WorldRect();
        // Nested masks narrow each other: a descendant shows only where all the masks above it
        // overlap.
        visit.clip = visit.clip ? Intersect(*visit.clip, r) : r;
    }
    for (Transform* child : object.GetTransform().Children())
        WalkCanvas(child->GetObject(), visit, forRaycast, each);
}

std::vector<Canvas*> RootCanvases(const World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Canvas::EnabledCanvases(world))
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
    return roots;
}

}  // namespace

// Returns each hit, front-most first. The point is turned into a world position once per canvas,
// since that depends on the canvas's render mode and camera.
std::vector<RaycastResult> RaycastUi(const World& world, Vector2 screen) {
    std::vector<RaycastResult> results;
    for (Canvas* root : RootCanvases(world)) {
        Object& rootObject = *root->GetObject();
        const Vector3 rayPoint = root->ScreenToWorld(screen);
        const float depth = root->CameraDepth();
        int drawIndex = 0;
        Visit start;
        start.root = root;
        start.sortingOrder = root->SortingOrder();
        WalkCanvas(rootObject, start, true, [&](Object& object, const Visit& visit) {
            for (Graphic* graphic : object.GetComponents<Graphic>()) {
                if (!graphic->Enabled()) continue;
                // Numbered before the filters below, in drawing order. Gaps do no harm, as the
                // sort only compares which of two graphics was drawn later.
                const int index = drawIndex++;
                if (!graphic->RaycastTarget() || !visit.blocks) continue;
                const std::optional<Vector3> hit = HitOnPlane(object.GetTransform(), rayPoint);
                if (!hit) continue;
                // Clipping is tested in world space, where the mask rectangles are. The graphic's
                // own bounds are tested after this in its local space, so rotated and scaled
                // graphics are hit by their true shape. Points on an edge count as inside both
                // times.
                if (visit.clip && !(hit->x >= visit.clip->x && hit->x <= visit.clip->XMax() &&
                                    hit->y >= visit.clip->y && hit->y <= visit.clip->YMax()))
                    continue;
                const Vector2 local = object.GetTransform().InverseTransformPoint(*hit).XY();
                const Rect rect = GetRectTransform(object).GetRect();
                if (local.x < rect.x || local.x > rect.XMax() || local.y < rect.y || local.y > rect.YMax())
                    continue;
                if (!graphic->IsRaycastLocationValid(local)) continue;
                RaycastResult result;
                result.object = Handle<Object>(&object);
                result.graphic = Handle<Graphic>(graphic);
                result.worldPosition = *hit;
                result.cameraDepth = depth;
                result.sortingOrder = visit.sortingOrder;
                result.drawIndex = index;
                results.push_back(result);
            }
        });
    }
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        // The reverse of the drawing order: a higher camera depth wins, then a higher sorting
        // order, then the graphic drawn later.
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.drawIndex > b.drawIndex;
    });
    return results;
}

std::vector<UiDrawItem> CollectUiDraw(const World& world) {
    std::vector<UiDrawItem> items;
    CollectUiDraw(world, items);
    return items;
}

void CollectUiDraw(const World& world, std::vector<UiDrawItem>& items) {
    // Entries are overwritten in place, so their vertex lists keep their capacity: a steady
    // frame allocates nothing here. The draw runs on the main thread only.
    static std::vector<Canvas*> roots;
    // Entries a shorter frame left over, with their storage, for the next longer one.
    static std::vector<UiDrawItem> spare;
    // The list is static and still holds the pointers of the previous call, so it has to be
    // emptied before use.
    roots.clear();
    for (Canvas* canvas : Canvas::EnabledCanvases(world))
        if (canvas->GetWorld() == &world && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            roots.push_back(canvas);
    // Number of entries filled in this call. Those beyond it are leftovers of an earlier frame and
    // are moved out at the end.
    std::size_t used = 0;
    for (Canvas* root : roots) {
        const float depth = root->CameraDepth();
        const Handle<Object> camera = root->GetRenderMode() == RenderMode::ScreenSpaceCamera
                                          ? root->WorldCamera().object
                                          : Handle<Object>();
        // Pixel-perfect overlays snap their vertices to whole screen pixels.
        const bool snap = root->PixelPerfect() && root->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
        Visit start;
        start.root = root;
        start.sortingOrder = root->SortingOrder();
        WalkCanvas(*root->GetObject(), start, false, [&](Object& object, const Visit& visit) {
            for (const auto& component : object.Components()) {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (!graphic || !graphic->Enabled()) continue;
                // Catches a graphic that changed after the layout pass had rebuilt the others, so
                // that its old mesh is not drawn.
                if (graphic->IsVerticesDirty()) graphic->RebuildIfNeeded();
                const VertexHelper& mesh = graphic->Mesh();
                if (mesh.Indices().empty()) continue;
                // All entries are in use. One kept from a longer frame is taken first because it
                // brings its vertex storage along; a new one is created only when none is left.
                if (used == items.size()) {
                    if (spare.empty()) {
                        items.emplace_back();
                    } else {
                        items.push_back(std::move(spare.back()));
                        spare.pop_back();
                    }
                }
                // The entry may hold what another graphic wrote in an earlier frame. A field of
                // UiDrawItem that is not assigned below would keep that stale value.
                UiDrawItem& item = items[used++];
                item.graphic = Handle<Graphic>(graphic);
                item.texture = graphic->MainTexture();
                item.clip = visit.clip;
                item.cameraDepth = depth;
                item.sortingOrder = visit.sortingOrder;
                item.camera = camera;
                item.indices.assign(mesh.Indices().begin(), mesh.Indices().end());
                item.vertices.assign(mesh.Vertices().begin(), mesh.Vertices().end());
                const Matrix4x4& toWorld = object.GetTransform().LocalToWorldMatrix();
                const Color tint = graphic->TintColor();
                const float alpha = visit.alpha;
                for (UIVertex& vertex : item.vertices) {
                    // Works on the copied vertices. The graphic's own mesh stays in local space
                    // and can be used again next frame, even if only the transform has moved.
                    vertex.position = toWorld.MultiplyPoint(vertex.position);
                    if (snap)
                        vertex.position = {std::round(vertex.position.x), std::round(vertex.position.y),
                                           vertex.position.z};
                    // Vertex colour, tint and group alpha multiply: a vertex alpha of 1 with tint
                    // 0.5 and group alpha 0.5 ends at 0.25.
                    Color c = vertex.color.ToColor() * tint;
                    c.a *= alpha;
                    vertex.color = Color32::FromColor(c);
                }
            }
        });
    }
    while (items.size() > used) {
        spare.push_back(std::move(items.back()));
        items.pop_back();
    }
    // Back to front: lower cameras first, then lower sorting orders; draw order inside. The list
    // comes nearly sorted (orders change only at overriding canvases), so a stable insertion
    // moves little, and needs no buffer as std::stable_sort does.
    const auto before = [](const UiDrawItem& a, const UiDrawItem& b) {
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
        return a.sortingOrder < b.sortingOrder;
    };
    for (auto it = items.begin(); it != items.end(); ++it) {
        // Everything before the iterator is already sorted. The upper bound lies behind equal
        // entries, which keeps their drawing order. Orders 0, 0, 5, 0 have only the last entry
        // moved, in front of the 5.
        const auto place = std::upper_bound(items.begin(), it, *it, before);
        std::rotate(place, it, it + 1);
    }
}

// ---- event system ----

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current() { return g_current.Get(); }

void EventSystem::Awake() {
    // The newest event system wins and the earlier one is switched off, so that two of them do not
    // answer the same touches.
    if (EventSystem* previous = g_current.Get(); previous && previous != this) {
        Log::EngineWarning("A second event system replaces the one on \"{}\"", previous->GetObject()->Name());
        previous->SetEnabled(false);
    }
    g_current = Handle<EventSystem>(this);
}

void EventSystem::OnEnable() {
    // Takes over when no event system is current, for example when this one is enabled after the
    // current one was destroyed.
    if (!g_current) g_current = Handle<EventSystem>(this);
    // More than one event system may have a hook, so each run asks again whether this one is
    // current.
    m_hook = GetWorld()->Hooks().Add(FramePhase::EventSystem, [this] {
        if (g_current.Get() == this) Process();
    });
}

void EventSystem::OnDisable() {
    if (m_hook != 0) GetWorld()->Hooks().Remove(m_hook);
    m_hook = 0;
    // Presses still held end as canceled: the pressed object gets its pointer up and a running
    // drag its end, but no click follows. This has to happen before the pointers are cleared,
    // since the targets are stored in them.
    for (Pointer& pointer : m_pointers)
        if (pointer.down) Release(pointer, true);
    m_pointers.clear();
}

void EventSystem::OnDestroy() {
    if (g_current.Get() == this) g_current.Reset();
}

float EventSystem::DragThreshold() const { return PointerDragThreshold(); }

void EventSystem::SetUiInputEnabled(bool enabled) { m_uiInputEnabled = enabled; }

// A negative id asks about any pointer. The answer is that of each pointer's last raycast; no new
// one is made here.
bool EventSystem::IsPointerOverUi(int pointerId) const {
    for (const Pointer& pointer : m_pointers)
        if ((pointerId < 0 || pointer.data.pointerId == pointerId) && pointer.overUi) return true;
    return false;
}

// Finds or creates the record of a pointer. Records stay after a release and are dropped when the
// event system is disabled. Adding one may move the others in memory, so a reference returned
// earlier must not be used after a call that can add a pointer.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& pointer : m_pointers)
        if (pointer.data.pointerId == id) return pointer;
    Pointer pointer;
    pointer.data.pointerId = id;
    m_pointers.push_back(pointer);
    return m_pointers.back();
}

// The UI goes first, and the world raycaster is asked only when no UI object is hit or UI input is
// off. Only a UI hit sets overUi. The object found is also stored in the pointer's data, where
// Release looks for the click target.
Object* EventSystem::Raycast(Pointer& pointer) {
    pointer.overUi = false;
    if (m_uiInputEnabled) {
        const std::vector<RaycastResult> hits = RaycastUi(*GetWorld(), pointer.data.position);
        for (const RaycastResult& hit : hits)
            if (Object* object = hit.object.Get()) {
                pointer.overUi = true;
                pointer.data.worldPosition = hit.worldPosition;
                pointer.data.pointerCurrentRaycast = hit.object;
                return object;
            }
    }
    Object* hit = nullptr;
    if (m_worldRaycaster) hit = m_worldRaycaster(pointer.data.position, pointer.data.worldPosition);
    pointer.data.pointerCurrentRaycast = Handle<Object>(hit);
    return hit;
}

void EventSystem::Process() {
    Input* input = m_input ? m_input : Input::Current();
    if (!input) return;
    // Ids of all touches reported this frame. A pointer that is down but missing here is ended
    // after the loop.
    std::vector<int> seen;
    for (const Touch& touch : input->Touches()) {
        seen.push_back(touch.fingerId);
        Pointer& pointer = PointerFor(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                // A new touch with the same id while the old press is still held: the old one is
                // closed as canceled first, so its target is not left waiting for a pointer up.
                if (pointer.down) Release(pointer, true);
                pointer.data.position = touch.position;
                Press(pointer);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch first met in the middle of its course is treated as pressed here.
                // Position is set before the delta is taken, so the delta is zero and this step
                // cannot start a drag.
                if (!pointer.down) {
                    pointer.data.position = touch.position;
                    Press(pointer);
                }
                // The delta needs the previous position, so it is computed before the position is
                // overwritten.
                pointer.data.delta = touch.position - pointer.data.position;
                pointer.data.position = touch.position;
                Move(PointerFor(touch.fingerId));
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The press has already been closed, or was never seen, so there is nothing to
                // release.
                if (!pointer.down) break;
                pointer.data.delta = touch.position - pointer.data.position;
                pointer.data.position = touch.position;
                // The last stretch of movement is delivered first, so a drag receives its final
                // step and the click test in Release uses what lies under the end position.
                if (pointer.data.delta != Vector2{}) Move(PointerFor(touch.fingerId));
                Release(PointerFor(touch.fingerId), touch.phase == TouchPhase::Canceled);
                break;
        }
    }
    // A pointer that vanished without an end (the input state was reset) ends canceled.
    for (Pointer& pointer : m_pointers)
        if (pointer.down && std::find(seen.begin(), seen.end(), pointer.data.pointerId) == seen.end())
            Release(pointer, true);

    // The wheel uses a pointer record of its own under id -1, with a fresh raycast at the mouse
    // position. That sets overUi on the record, so IsPointerOverUi counts it as well. The scroll
    // delta is cleared after delivery so that later events do not carry it.
    if (const Vector2 wheel = input->MouseScrollDelta(); wheel != Vector2{}) {
        Pointer& mouse = PointerFor(-1);
        mouse.data.position = input->MousePosition();
        mouse.data.scrollDelta = wheel;
        Object* hit = Raycast(mouse);
        PointerEvents::ExecuteHierarchy<ScrollHandler>(hit,
                                                       [&](ScrollHandler& h) { h.OnScroll(mouse.data); });
        mouse.data.scrollDelta = {};
    }
}

// Starts a press: resets the state of the previous one, finds what lies under the pointer, and
// records who gets the pointer up, the click and the drag.
void EventSystem::Press(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    pointer.down = true;
    data.pressPosition = data.position;
    data.delta = {};
    data.dragging = false;
    // Set before any handler runs, so that a change a handler makes to the event data is not
    // overwritten. Move skips the distance test when useDragThreshold is false, and Release sends
    // no click when eligibleForClick is false.
    data.eligibleForClick = true;
    data.useDragThreshold = true;
    Object* hit = Raycast(pointer);
    Object* pressed = PointerEvents::ExecuteHierarchy<PointerDownHandler>(
        hit, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    // Nothing handles the press: the click handler still takes it.
    if (!pressed) pressed = PointerEvents::FindHandlerObject<PointerClickHandler>(hit);
    // Kept as handles, since the objects may be destroyed between the press and the release; each
    // later use asks for the object again.
    data.pointerPress = Handle<Object>(pressed);
    // Looked up apart from the pressed object and often a different one: a button inside a scroll
    // view takes the press while the scroll view takes the drag.
    Object* drag = PointerEvents::FindHandlerObject<DragHandler>(hit);
    data.pointerDrag = Handle<Object>(drag);
    if (drag)
        PointerEvents::Execute<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    // Done even without a drag target, because Release decides on the click by the object found
    // here.
    Raycast(pointer);
    Object* drag = data.pointerDrag.Get();
    if (!drag || data.delta == Vector2{}) return;
    if (!data.dragging) {
        const float threshold = DragThreshold();
        // Compares squares and so needs no root. With a threshold of 10, a move of (6, 8) from the
        // press point gives 100 >= 100 and starts the drag. The distance counts from the press, so
        // slow movement adds up over frames.
        const bool beyond = (data.position - data.pressPosition).SquaredLength() >= threshold * threshold;
        if (beyond || !data.useDragThreshold) {
            // OnBeginDrag runs while dragging is still false. The first OnDrag follows in the same
            // step, so the movement that crossed the threshold is not lost.
            PointerEvents::Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // The drag belongs to another object (an ancestor scroll view): the press loses its click.
    if (Object* pressed = data.pointerPress.Get(); pressed && pressed != data.pointerDrag.Get()) {
        // The pressed object gets its pointer up now, and the handle is cleared so that Release
        // does not send a second one. When one object takes both press and drag this is skipped,
        // and it can still be clicked after the drag.
        PointerEvents::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
    }
    // Asked for again, because the handlers called above may have destroyed the drag target.
    if (Object* target = data.pointerDrag.Get())
        PointerEvents::Execute<DragHandler>(target, [&](DragHandler& h) { h.OnDrag(data); });
}

// Ends a press in a fixed order: pointer up, then click, then end of drag. Pointer up and end of
// drag are sent for a canceled press as well; only the click is withheld.
void EventSystem::Release(Pointer& pointer, bool canceled) {
    PointerEventData& data = pointer.data;
    if (Object* pressed = data.pointerPress.Get()) {
        PointerEvents::Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        if (!canceled && data.eligibleForClick) {
            Object* under =
                PointerEvents::FindHandlerObject<PointerClickHandler>(data.pointerCurrentRaycast.Get());
            // The click needs the same object under the pointer as at the press, so sliding off
            // before letting go cancels it. The second test covers an object that was destroyed or
            // dropped from the data during its own OnPointerUp.
            if (under == pressed && data.pointerPress.Get() == pressed) {
                data.clickCount += 1;
                PointerEvents::Execute<PointerClickHandler>(
                    pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
            }
        }
    }
    // Sent only if the drag really began; a drag target that never passed the threshold gets no
    // end event.
    if (Object* drag = data.pointerDrag.Get(); drag && data.dragging)
        PointerEvents::Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared after the handlers, which still see the state of the press. The record itself stays,
    // with its position and click count, for the next press under this id.
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    pointer.down = false;
}

}  // namespace engine
