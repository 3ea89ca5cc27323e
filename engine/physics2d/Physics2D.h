#pragma once
// Flat colliders and ray tests. Every camera is orthographic and everything hit-tested is flat, so a
// ray through a screen point is a line along the view axis through a world point; it reports every
// collider it meets, nearest first. Colliders of a world sit in one uniform grid; transforms are
// read once per frame (or on SyncTransforms), so a tap of hundreds of rays costs grid look-ups.
//
// Also the dispatcher that delivers pointer press, release, click, drag and scroll to the objects
// of hit colliders through the handler interfaces of engine/input.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class World;
class Object;
class Camera;
class Mesh;

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};    // towards the scene; need not be unit length
    std::uint32_t layerMask = 0xFFFFFFFFu;  // render layers of the objects it may hit
};

class Collider2D : public Component {
public:
    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    // Local-space bounds of the shape.
    struct Bounds {
        Vector3 min;
        Vector3 max;
    };
    [[nodiscard]] virtual Bounds LocalBounds() const = 0;
    // The nearest crossing of the local-space line origin + t * direction (t of any sign).
    [[nodiscard]] virtual bool IntersectLocal(Vector3 origin, Vector3 direction, float& t) const = 0;

    // Creation order of colliders; breaks ties between equally near hits so their order is stable.
    [[nodiscard]] std::uint64_t Serial() const { return m_serial; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Size or shape changed: the world's index is rebuilt before the next ray.
    void MarkShapeChanged();

private:
    std::uint64_t m_serial;
    World* m_registeredIn = nullptr;
};

// A rectangle in the object's local x-y plane.
class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    [[nodiscard]] Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size);
    [[nodiscard]] Vector2 Offset() const { return m_offset; }
    void SetOffset(Vector2 offset);

    [[nodiscard]] Bounds LocalBounds() const override;
    [[nodiscard]] bool IntersectLocal(Vector3 origin, Vector3 direction, float& t) const override;

private:
    Vector2 m_size{1.0f, 1.0f};
    Vector2 m_offset;
};

// Triangles with their own small grid, shared between colliders made from one mesh.
class CollisionMesh {
public:
    CollisionMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices);

    [[nodiscard]] const Collider2D::Bounds& Bounds() const { return m_bounds; }
    [[nodiscard]] std::size_t TriangleCount() const { return m_indices.size() / 3; }
    [[nodiscard]] bool Intersect(Vector3 origin, Vector3 direction, float& t) const;

private:
    [[nodiscard]] bool IntersectAlongZ(Vector3 origin, float directionZ, float& t) const;
    [[nodiscard]] bool TriangleAlongZ(std::uint32_t triangle, Vector2 point, float& z) const;

    std::vector<Vector3> m_positions;
    std::vector<std::uint32_t> m_indices;  // whole triangles only, every index in range
    Collider2D::Bounds m_bounds;
    // Triangles per cell of the local x-y bounds (compressed rows); empty for small meshes.
    int m_cellsX = 0, m_cellsY = 0;
    float m_cellWidth = 1.0f, m_cellHeight = 1.0f;
    std::vector<std::uint32_t> m_cellStart;
    std::vector<std::uint32_t> m_cellTriangles;
};

// A collider shaped by a mesh's own triangles.
class MeshCollider2D final : public Collider2D {
public:
    MeshCollider2D() = default;
    MeshCollider2D(const MeshCollider2D&) = default;

    // Positions in local space; indices three per triangle. Out-of-range indices drop their triangle.
    void SetMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices);
    // The renderer's mesh as it is now (a later change of the mesh is not followed).
    void SetMesh(const Mesh& mesh);
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    [[nodiscard]] const std::shared_ptr<const CollisionMesh>& Shape() const { return m_mesh; }

    [[nodiscard]] Bounds LocalBounds() const override;
    [[nodiscard]] bool IntersectLocal(Vector3 origin, Vector3 direction, float& t) const override;

private:
    std::shared_ptr<const CollisionMesh> m_mesh;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Object* object = nullptr;
    Vector3 point;          // world position of the hit
    float distance = 0.0f;  // along the ray from its origin, in ray-direction units
};

namespace Physics2D {

// Every collider along the ray, nearest first; equally near ones in creation order. Appends to `hits`.
void RaycastAll(const Ray& ray, std::vector<RaycastHit2D>& hits, World& world);
[[nodiscard]] std::vector<RaycastHit2D> RaycastAll(const Ray& ray, World& world);
// The world point test: the line along +z through (x, y); nearest first means smallest z.
[[nodiscard]] std::vector<RaycastHit2D> RaycastAll(Vector2 worldPoint, World& world);
// From a camera through a screen point (pixels, origin bottom left), along the camera's view, over
// the layers the camera draws; distances count from the camera's plane.
[[nodiscard]] Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint);
[[nodiscard]] std::vector<RaycastHit2D> RaycastAll(const Camera& camera, Vector2 screenPoint);
// The object of the nearest hit, or null.
[[nodiscard]] Object* PickObject(Vector2 worldPoint, World& world);
[[nodiscard]] Object* PickObject(const Camera& camera, Vector2 screenPoint);
// Re-reads every collider's transform now (they are otherwise read once per frame).
void SyncTransforms(World& world);

}  // namespace Physics2D

// Delivers pointer events to the objects of world colliders. Press goes to the nearest object up
// from the hit one that has a press handler; the click follows on release when the pointer is
// over that same object, however far it moved, since the painting canvas filters moves itself; a
// drag begins past the drag threshold ("input.dragThreshold", 10 pixels) on the nearest object with
// a drag handler, and a drag takes the click away.
class WorldPointerDispatcher {
public:
    explicit WorldPointerDispatcher(World& world);
    ~WorldPointerDispatcher();
    WorldPointerDispatcher(const WorldPointerDispatcher&) = delete;
    WorldPointerDispatcher& operator=(const WorldPointerDispatcher&) = delete;

    // Screen pixels to a world ray: through the camera that draws the colliders (the bitmap canvas
    // under "DragCamera"). Without one, or once it is destroyed, the screen point is the world point.
    void SetCamera(const Camera* camera);
    void SetScreenToRay(std::function<Ray(Vector2 screen)> screenToRay) {
        m_screenToRay = std::move(screenToRay);
    }

    // Runs Process(input) in the world's EventSystem phase (the UI event system calls the pointer
    // steps itself instead).
    void Attach(Input& input);
    void Detach();

    // One frame of touches and the wheel.
    void Process(const Input& input);

    // Single pointer steps; each tests the colliders under the screen point itself.
    void Press(int pointerId, Vector2 screen);
    void Move(int pointerId, Vector2 screen);
    void Release(int pointerId, Vector2 screen);
    void Cancel(int pointerId);
    void Scroll(Vector2 screen, Vector2 delta);

    [[nodiscard]] const PointerEventData* Pointer(int pointerId) const;
    // Nearest hit object under a screen point, or null.
    [[nodiscard]] Object* HitObject(Vector2 screen, Vector3* worldPoint = nullptr) const;

    static constexpr double kMultiClickSeconds = 0.3;

private:
    struct PointerState {
        PointerEventData data;
        bool active = false;
        float dragThreshold = 10.0f;
    };
    PointerState& State(int pointerId);
    void Finish(PointerState& state, bool click);

    World& m_world;
    std::function<Ray(Vector2)> m_screenToRay;
    std::deque<PointerState> m_pointers;  // stable references while handlers run
    // Last click per pointer, for click counts.
    struct LastClick {
        int pointerId = 0;
        double time = -1.0;
        int count = 0;
    };
    std::vector<LastClick> m_lastClicks;
    Input* m_input = nullptr;
    std::uint64_t m_hookId = 0;
};

// Makes "BoxCollider2D" (size, offset) and "MeshCollider2D" (its mesh comes from code) available to
// templates.
void RegisterPhysics2DTemplateTypes();

}  // namespace engine
