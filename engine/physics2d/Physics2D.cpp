/*
 * Answers ray and point queries against box and mesh colliders. Enabled colliders register in a
 * ColliderIndex owned by their world, which caches each one's matrices and world bounds and sorts
 * them into a uniform grid over x and y. A query first brings the index up to date, then collects
 * candidates from the grid for a ray along z, or from the full list for a slanted one, and has
 * each collider intersect the ray in its local space. Rays are treated as lines, so hits behind
 * the origin count and have negative distances.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace engine {

namespace {

// Shared by all worlds; a later collider gets a higher serial, which settles ties between
// colliders of one object.
std::uint64_t g_nextColliderSerial = 1;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A direction whose x and y are this small against its z is treated as straight along z.
constexpr float kAxisTolerance = 1e-6f;

// The sign of z does not matter: (0, 0, -1) and (1e-7, 0, 1) both pass. A zero vector fails, so
// callers may divide by z after a true result.
bool AlongZ(Vector3 direction) {
    const float z = std::fabs(direction.z);
    return z > 0.0f && std::fabs(direction.x) <= z * kAxisTolerance &&
           std::fabs(direction.y) <= z * kAxisTolerance;
}

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Line (not segment) against a triangle; t of any sign.
bool LineTriangle(Vector3 origin, Vector3 direction, Vector3 a, Vector3 b, Vector3 c, float& t) {
    const Vector3 edge1 = b - a, edge2 = c - a;
    const Vector3 p = Cross(direction, edge2);
    const float determinant = Dot(edge1, p);
    // Near zero when the line runs parallel to the triangle or the triangle has no area. Taking
    // the absolute value lets both windings be hit.
    if (std::fabs(determinant) < 1e-12f) return false;
    const float inverse = 1.0f / determinant;
    const Vector3 s = origin - a;
    const float u = Dot(s, p) * inverse;
    // u and v are the weights of b and c at the crossing point, and a has the rest, 1 - u - v. The
    // point is inside when none of the three is negative.
    if (u < 0.0f || u > 1.0f) return false;
    const Vector3 q = Cross(s, edge1);
    const float v = Dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = Dot(edge2, q) * inverse;
    return true;
}

// Inverse of an affine matrix (bottom row 0 0 0 1) through its 3 x 3 part; the general inverse
// otherwise. Every collider is re-inverted when a board moves, so this is the hot part of a resync.
Matrix4x4 InverseOf(const Matrix4x4& m) {
    if (m.At(3, 0) != 0.0f || m.At(3, 1) != 0.0f || m.At(3, 2) != 0.0f || m.At(3, 3) != 1.0f)
        return m.Inverse();
    const float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    const float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    const float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    const float c00 = e * i - f * h, c01 = c * h - b * i, c02 = b * f - c * e;
    const float determinant = a * c00 + d * c01 + g * c02;
    // An axis scaled to zero brings the determinant to zero, and dividing by it would fill the
    // matrix with infinities. Small but real scales still pass: 0.001 on all three axes gives
    // about 1e-9.
    if (std::fabs(determinant) < 1e-30f) return m.Inverse();
    const float k = 1.0f / determinant;
    Matrix4x4 r;
    r.At(0, 0) = c00 * k;
    r.At(0, 1) = c01 * k;
    r.At(0, 2) = c02 * k;
    r.At(1, 0) = (f * g - d * i) * k;
    r.At(1, 1) = (a * i - c * g) * k;
    r.At(1, 2) = (c * d - a * f) * k;
    r.At(2, 0) = (d * h - e * g) * k;
    r.At(2, 1) = (b * g - a * h) * k;
    r.At(2, 2) = (a * e - b * d) * k;
    // The translation is undone after the 3 x 3 part. With a scale of 2 and a shift of 10 in x,
    // the inverse has 0.5 and -(0.5 * 10) = -5, which takes 10 back to 0.
    const Vector3 t{m.At(0, 3), m.At(1, 3), m.At(2, 3)};
    for (int row = 0; row < 3; ++row)
        r.At(row, 3) = -(r.At(row, 0) * t.x + r.At(row, 1) * t.y + r.At(row, 2) * t.z);
    return r;
}

// Starts inside out, so the first Add sets all four sides and a box without points is not Valid.
// Edges belong to the box.
struct Aabb2 {
    float minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
    void Add(Vector3 p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    [[nodiscard]] bool Valid() const { return minX <= maxX && minY <= maxY; }
    [[nodiscard]] bool Contains(float x, float y) const {
        return x >= minX && x <= maxX && y >= minY && y <= maxY;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The per-world index.

class ColliderIndex {
public:
    void Add(Collider2D& collider) {
        m_slots[&collider] = m_entries.size();
        m_entries.push_back({&collider});
        m_structureDirty = true;
    }
    // Swap-remove by slot: the order of the entries means nothing (hits are sorted by distance and
    // creation), and a board of thousands of blocks leaving must not shift the list once per block.
    void Remove(Collider2D& collider) {
        const auto found = m_slots.find(&collider);
        if (found == m_slots.end()) return;
        const std::size_t slot = found->second;
        m_slots.erase(found);
        // For entries A, B, C, removing A moves C into slot 0 and corrects its slot; removing C
        // moves nothing. The last entry must be skipped here, or its erased slot would be written
        // back.
        if (slot + 1 != m_entries.size()) {
            m_entries[slot] = m_entries.back();
            m_slots[m_entries[slot].collider] = slot;
        }
        m_entries.pop_back();
        // The grid stores positions in m_entries, which are stale after a removal until BuildGrid
        // runs again.
        m_structureDirty = true;
    }
    void MarkDirty() { m_structureDirty = true; }
    [[nodiscard]] bool Empty() const { return m_entries.empty(); }

    // Refreshes entries whose transform version has changed, and rebuilds the grid if there were
    // any. A dirty structure refreshes all of them, since a new entry has no matrices yet and a
    // changed shape does not show in the transform's version.
    void Sync(const World& world) {
        bool moved = m_structureDirty;
        for (Entry& entry : m_entries) {
            const Transform* transform = entry.collider->GetTransform();
            if (!m_structureDirty && transform->Version() == entry.version) continue;
            entry.version = transform->Version();
            entry.localToWorld = transform->LocalToWorldMatrix();
            entry.worldToLocal = InverseOf(entry.localToWorld);
            const Collider2D::Bounds local = entry.collider->LocalBounds();
            Aabb2 bounds;
            // A flat shape has four corners, not eight.
            const int corners = local.min.z == local.max.z ? 4 : 8;
            // The three bits of corner choose min or max for x, y and z: 5 (binary 101) is max x,
            // min y, max z. With four corners the z bit stays clear. All corners are transformed
            // because a rotation can make any of them the outermost.
            for (int corner = 0; corner < corners; ++corner) {
                const Vector3 p{corner & 1 ? local.max.x : local.min.x,
                                corner & 2 ? local.max.y : local.min.y,
                                corner & 4 ? local.max.z : local.min.z};
                bounds.Add(entry.localToWorld.MultiplyPoint(p));
            }
            entry.bounds = bounds;
            moved = true;
        }
        if (moved) BuildGrid();
        m_structureDirty = false;
        m_syncedFrame = world.Time().frameCount;
        m_synced = true;
    }

    // Without structural changes the index syncs once per frame. A transform moved after that is
    // seen in the next frame, or at once when SyncTransforms is called.
    void EnsureSynced(const World& world) {
        if (m_structureDirty || !m_synced || m_syncedFrame != world.Time().frameCount) Sync(world);
    }

    void Raycast(const Ray& ray, std::vector<RaycastHit2D>& hits) const {
        // The caller's vector may already hold hits; they stay in front, and only those added here
        // are sorted.
        const std::size_t first = hits.size();
        if (AlongZ(ray.direction)) {
            const float x = ray.origin.x, y = ray.origin.y;
            for (std::uint32_t index : m_oversized) Test(m_entries[index], ray, hits, x, y);
            // The comparison with the origin has to come before the casts: a cast truncates toward
            // zero, so a point half a cell to the left would otherwise land in column 0. m_cellsX
            // is 0 when there is no grid.
            if (m_cellsX > 0 && x >= m_origin.x && y >= m_origin.y) {
                const int cx = static_cast<int>((x - m_origin.x) / m_cellSize);
                const int cy = static_cast<int>((y - m_origin.y) / m_cellSize);
                if (cx < m_cellsX && cy < m_cellsY) {
                    const std::size_t cell =
                        static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_cellsX) +
                        static_cast<std::size_t>(cx);
                    for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i)
                        Test(m_entries[m_cellItems[i]], ray, hits, x, y);
                }
            }
        } else {
            // A slanted ray: no grid, every collider.
            for (const Entry& entry : m_entries) Test(entry, ray, hits, kInfinity, kInfinity);
        }
        std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
                  [this](const RaycastHit2D& a, const RaycastHit2D& b) {
                      if (a.distance != b.distance) return a.distance < b.distance;
                      return OrderOf(a.collider) < OrderOf(b.collider);
                  });
    }

private:
    struct Entry {
        Collider2D* collider = nullptr;
        // The transform version from which the matrices and bounds below were computed.
        std::uint64_t version = 0;
        Matrix4x4 localToWorld;
        Matrix4x4 worldToLocal;
        Aabb2 bounds;
    };

    [[nodiscard]] std::uint64_t OrderOf(const Collider2D* collider) const {
        // Object creation order first, then collider creation order.
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(collider->GetObject()->InstanceId()))
                << 32) |
               (collider->Serial() & 0xffffffffu);
    }

    // x, y: the point of a ray along z, for the bounds check; infinite for a slanted ray.
    static void Test(const Entry& entry, const Ray& ray, std::vector<RaycastHit2D>& hits, float x, float y) {
        if (!entry.bounds.Valid()) return;
        const int layer = entry.collider->GetObject()->Layer();
        // A layer outside 0 to 31 has no bit in the mask and is not filtered.
        if (layer >= 0 && layer < 32 && (ray.layerMask & (1u << layer)) == 0) return;
        if (std::isfinite(x) && !entry.bounds.Contains(x, y)) return;
        // The ray goes into the collider's space instead of the shape into the world, so shapes
        // need no knowledge of rotation or scale. The hit point is then taken back to world space.
        const Vector3 origin = entry.worldToLocal.MultiplyPoint(ray.origin);
        const Vector3 direction = entry.worldToLocal.MultiplyVector(ray.direction);
        float t = 0.0f;
        if (!entry.collider->IntersectLocal(origin, direction, t)) return;
        const Vector3 world = entry.localToWorld.MultiplyPoint(origin + direction * t);
        RaycastHit2D hit;
        hit.collider = entry.collider;
        hit.object = entry.collider->GetObject();
        hit.point = world;
        const Vector3 along = ray.direction;
        const float lengthSquared = Dot(along, along);
        // Measured in lengths of the direction vector, not in world units: a hit 6 units away
        // along a direction of length 2 has distance 3. It is negative behind the origin.
        hit.distance = lengthSquared > 0.0f ? Dot(world - ray.origin, along) / lengthSquared : 0.0f;
        hits.push_back(hit);
    }

    // Lays the grid out in flat arrays with two passes: the first counts the items of each cell,
    // the second writes them. Entries without valid bounds are left out, and if none are valid
    // m_cellsX stays 0, which turns the grid lookup off.
    void BuildGrid() {
        m_oversized.clear();
        m_cellStart.clear();
        m_cellItems.clear();
        m_cellsX = m_cellsY = 0;
        Aabb2 all;
        double areaSum = 0.0;
        std::size_t counted = 0;
        for (const Entry& entry : m_entries) {
            if (!entry.bounds.Valid()) continue;
            all.Add({entry.bounds.minX, entry.bounds.minY, 0});
            all.Add({entry.bounds.maxX, entry.bounds.maxY, 0});
            areaSum += static_cast<double>(entry.bounds.maxX - entry.bounds.minX) *
                       static_cast<double>(entry.bounds.maxY - entry.bounds.minY);
            ++counted;
        }
        if (counted == 0) return;
        // The lower limit keeps a single point or a straight row of points from giving a zero
        // extent, by which the cell size would become zero.
        const float width = std::max(all.maxX - all.minX, 1e-6f);
        const float height = std::max(all.maxY - all.minY, 1e-6f);
        // Cells about the size of a typical collider, but no more than ~4 per collider overall.
        const double meanArea = areaSum / static_cast<double>(counted);
        double cell = std::sqrt(std::max(meanArea, 1e-12));
        const double minCell =
            std::sqrt(static_cast<double>(width) * height / (4.0 * static_cast<double>(counted)));
        // For 100 colliders of area 1 spread over 100 x 100, the mean gives a cell of 1 but
        // minCell is sqrt(10000 / 400) = 5. The larger one wins, for 21 x 21 cells rather than
        // about 10000.
        cell = std::max(cell, minCell);
        constexpr int kMaxCellsPerAxis = 512;
        cell = std::max({cell, static_cast<double>(width) / kMaxCellsPerAxis,
                         static_cast<double>(height) / kMaxCellsPerAxis});
        m_cellSize = static_cast<float>(cell);
        m_origin = {all.minX, all.minY};
        // The extra cell takes points exactly on the far edge: with a width of 100 and cells of 5,
        // x = 100 falls into column 20, which needs 21 columns.
        m_cellsX = std::max(1, static_cast<int>(std::ceil(width / m_cellSize)) + 1);
        m_cellsY = std::max(1, static_cast<int>(std::ceil(height / m_cellSize)) + 1);
        const std::size_t cellCount = static_cast<std::size_t>(m_cellsX) * static_cast<std::size_t>(m_cellsY);

        // Colliders covering a large share of the grid (a background) are tested on every ray instead.
        const std::size_t oversizedCells = std::max<std::size_t>(64, cellCount / 16);
        auto cellRange = [this](const Aabb2& b, int& x0, int& y0, int& x1, int& y1) {
            x0 = std::clamp(static_cast<int>((b.minX - m_origin.x) / m_cellSize), 0, m_cellsX - 1);
            y0 = std::clamp(static_cast<int>((b.minY - m_origin.y) / m_cellSize), 0, m_cellsY - 1);
            x1 = std::clamp(static_cast<int>((b.maxX - m_origin.x) / m_cellSize), 0, m_cellsX - 1);
            y1 = std::clamp(static_cast<int>((b.maxY - m_origin.y) / m_cellSize), 0, m_cellsY - 1);
        };
        std::vector<std::uint32_t> counts(cellCount + 1, 0);
        std::vector<bool> gridded(m_entries.size(), false);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const Aabb2& b = m_entries[i].bounds;
            if (!b.Valid()) continue;
            int x0, y0, x1, y1;
            cellRange(b, x0, y0, x1, y1);
            const std::size_t covered =
                static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
            // Without this a background would be written into nearly every cell. In a grid of 441
            // cells the limit is 64, as 441 / 16 is less.
            if (covered > oversizedCells) {
                m_oversized.push_back(static_cast<std::uint32_t>(i));
                continue;
            }
            gridded[i] = true;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) ++counts[static_cast<std::size_t>(y) * m_cellsX + x];
        }
        m_cellStart.assign(cellCount + 1, 0);
        // Running totals turn counts into offsets: counts of 2, 0, 1 give starts of 0, 2, 2, 3, so
        // the third cell holds item 2 alone.
        for (std::size_t c = 0; c < cellCount; ++c) m_cellStart[c + 1] = m_cellStart[c] + counts[c];
        m_cellItems.assign(m_cellStart[cellCount], 0);
        // Write positions, one per cell, advanced as items go in. They are a copy because Raycast
        // needs m_cellStart unchanged.
        std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!gridded[i]) continue;
            int x0, y0, x1, y1;
            // Must yield the same cells as in the counting pass, or writes would run into a
            // neighbouring cell's items.
            cellRange(m_entries[i].bounds, x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    m_cellItems[fill[static_cast<std::size_t>(y) * m_cellsX + x]++] =
                        static_cast<std::uint32_t>(i);
        }
    }

    std::vector<Entry> m_entries;
    // Each collider's position in m_entries; it has to be updated whenever an entry moves.
    std::unordered_map<const Collider2D*, std::size_t> m_slots;
    bool m_structureDirty = true;
    bool m_synced = false;
    std::int64_t m_syncedFrame = -1;
    Vector2 m_origin;
    float m_cellSize = 1.0f;
    int m_cellsX = 0, m_cellsY = 0;
    std::vector<std::uint32_t> m_cellStart;
    // Positions in m_entries, grouped by cell; m_cellStart[c] and m_cellStart[c + 1] enclose those
    // of cell c. A collider appears in each cell its bounds touch.
    std::vector<std::uint32_t> m_cellItems;
    std::vector<std::uint32_t> m_oversized;
};

namespace {

// One index per world, a subsystem of it: made with the first collider, gone with the world.
ColliderIndex* FindIndex(const World& world) { return world.FindSubsystem<ColliderIndex>(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colliders.

Collider2D::Collider2D() : m_serial(g_nextColliderSerial++) {}
// The copy gets its own serial and does not take over the registration of other; it enters an
// index through its own OnEnable.
Collider2D::Collider2D(const Collider2D& other) : Component(other), m_serial(g_nextColliderSerial++) {}

// The index holds plain pointers, so a collider destroyed while registered has to leave it first.
// FindIndex creates nothing, and gives null when the world has no index.
Collider2D::~Collider2D() {
    if (!m_registeredIn) return;
    if (ColliderIndex* index = FindIndex(*m_registeredIn)) index->Remove(*this);
}

void Collider2D::OnEnable() {
    // A second Add would leave two entries for one collider, with only the later one reachable
    // through m_slots.
    if (m_registeredIn || !GetWorld()) return;
    m_registeredIn = GetWorld();
    m_registeredIn->Subsystem<ColliderIndex>().Add(*this);
}

void Collider2D::OnDisable() {
    if (!m_registeredIn) return;
    // Uses the world recorded by OnEnable, so the collider leaves the index it actually joined.
    if (ColliderIndex* index = FindIndex(*m_registeredIn)) index->Remove(*this);
    m_registeredIn = nullptr;
}

// Needed after each change of size, offset or mesh, since Sync otherwise looks only at transform
// versions. The work is put off until the next query, so several changes in a row cost one
// rebuild.
void Collider2D::MarkShapeChanged() {
    if (!m_registeredIn) return;
    if (ColliderIndex* index = FindIndex(*m_registeredIn)) index->MarkDirty();
}

void BoxCollider2D::SetSize(Vector2 size) {
    // Negative sizes are mirrored, (-2, 3) to (2, 3), because a negative half extent would make
    // IntersectLocal refuse every point.
    m_size = {std::fabs(size.x), std::fabs(size.y)};
    MarkShapeChanged();
}

void BoxCollider2D::SetOffset(Vector2 offset) {
    m_offset = offset;
    MarkShapeChanged();
}

Collider2D::Bounds BoxCollider2D::LocalBounds() const {
    const Vector2 half = m_size * 0.5f;
    return {{m_offset.x - half.x, m_offset.y - half.y, 0.0f},
            {m_offset.x + half.x, m_offset.y + half.y, 0.0f}};
}

// The box is a flat rectangle at local z = 0, so the ray is cut with that plane and the point
// compared with the half extents, edges included. A ray parallel to the plane misses. t is written
// even on a miss and counts only when the result is true.
bool BoxCollider2D::IntersectLocal(Vector3 origin, Vector3 direction, float& t) const {
    if (std::fabs(direction.z) < 1e-12f) return false;
    t = -origin.z / direction.z;
    const Vector3 p = origin + direction * t;
    const Vector2 half = m_size * 0.5f;
    return std::fabs(p.x - m_offset.x) <= half.x && std::fabs(p.y - m_offset.y) <= half.y;
}

CollisionMesh::CollisionMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices)
    : m_positions(std::move(positions)) {
    const std::size_t count = m_positions.size();
    // Drops triangles that name a vertex out of range, and one or two leftover indices at the end:
    // 7 indices give at most two triangles. Later code can therefore index m_positions without a
    // test.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
        m_indices.insert(m_indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    m_bounds = {{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}};
    // Goes over the indices, not the positions, so vertices that no triangle uses do not widen the
    // bounds.
    for (std::uint32_t index : m_indices) {
        const Vector3& p = m_positions[index];
        m_bounds.min = {std::min(m_bounds.min.x, p.x), std::min(m_bounds.min.y, p.y),
                        std::min(m_bounds.min.z, p.z)};
        m_bounds.max = {std::max(m_bounds.max.x, p.x), std::max(m_bounds.max.y, p.y),
                        std::max(m_bounds.max.z, p.z)};
    }
    if (m_indices.empty()) m_bounds = {};

    // Small meshes are scanned; larger ones get a grid of about two triangles per cell.
    const std::size_t triangles = TriangleCount();
    if (triangles <= 16) return;
    const float width = std::max(m_bounds.max.x - m_bounds.min.x, 1e-6f);
    const float height = std::max(m_bounds.max.y - m_bounds.min.y, 1e-6f);
    // Shares the cells between the axes by shape: 200 triangles in a 4 x 1 mesh give side 10 and
    // aspect 4, thus 20 x 5 cells.
    const double side = std::sqrt(static_cast<double>(triangles) / 2.0);
    const double aspect = static_cast<double>(width) / height;
    m_cellsX = std::clamp(static_cast<int>(std::ceil(side * std::sqrt(aspect))), 1, 256);
    m_cellsY = std::clamp(static_cast<int>(std::ceil(side / std::sqrt(aspect))), 1, 256);
    m_cellWidth = width / static_cast<float>(m_cellsX);
    m_cellHeight = height / static_cast<float>(m_cellsY);
    const std::size_t cellCount = static_cast<std::size_t>(m_cellsX) * static_cast<std::size_t>(m_cellsY);
    // The cells touched by the triangle's bounding rectangle. Clamping brings a vertex on the far
    // edge, which would compute one cell too many, back into the last one.
    auto range = [this](std::uint32_t triangle, int& x0, int& y0, int& x1, int& y1) {
        float minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
        for (int k = 0; k < 3; ++k) {
            const Vector3& p = m_positions[m_indices[triangle * 3 + static_cast<std::uint32_t>(k)]];
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        x0 = std::clamp(static_cast<int>((minX - m_bounds.min.x) / m_cellWidth), 0, m_cellsX - 1);
        y0 = std::clamp(static_cast<int>((minY - m_bounds.min.y) / m_cellHeight), 0, m_cellsY - 1);
        x1 = std::clamp(static_cast<int>((maxX - m_bounds.min.x) / m_cellWidth), 0, m_cellsX - 1);
        y1 = std::clamp(static_cast<int>((maxY - m_bounds.min.y) / m_cellHeight), 0, m_cellsY - 1);
    };
    // Counted first and filled second, as in BuildGrid; both passes have to use the same range.
    std::vector<std::uint32_t> counts(cellCount, 0);
    for (std::uint32_t tri = 0; tri < triangles; ++tri) {
        int x0, y0, x1, y1;
        range(tri, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++counts[static_cast<std::size_t>(y) * m_cellsX + x];
    }
    m_cellStart.assign(cellCount + 1, 0);
    for (std::size_t c = 0; c < cellCount; ++c) m_cellStart[c + 1] = m_cellStart[c] + counts[c];
    m_cellTriangles.assign(m_cellStart[cellCount], 0);
    std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::uint32_t tri = 0; tri < triangles; ++tri) {
        int x0, y0, x1, y1;
        range(tri, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_cellTriangles[fill[static_cast<std::size_t>(y) * m_cellsX + x]++] = tri;
    }
}

bool CollisionMesh::TriangleAlongZ(std::uint32_t triangle, Vector2 point, float& z) const {
    const Vector3& a = m_positions[m_indices[triangle * 3]];
    const Vector3& b = m_positions[m_indices[triangle * 3 + 1]];
    const Vector3& c = m_positions[m_indices[triangle * 3 + 2]];
    // Twice the signed area as seen along z. Dividing by it with its sign makes the weights
    // positive inside for either winding; a triangle seen edge-on has none and is skipped.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < 1e-20f) return false;
    // Weights of a, b and c at the point. For a (0, 0), b (4, 0), c (0, 4) and the point (1, 1),
    // area is 16 and the weights are 0.5, 0.25 and 0.25.
    const float u = ((b.x - point.x) * (c.y - point.y) - (c.x - point.x) * (b.y - point.y)) / area;
    const float v = ((c.x - point.x) * (a.y - point.y) - (a.x - point.x) * (c.y - point.y)) / area;
    const float w = 1.0f - u - v;
    // A point on a shared edge belongs to both triangles; the small slack keeps seams closed.
    constexpr float kEdge = -1e-6f;
    if (u < kEdge || v < kEdge || w < kEdge) return false;
    z = u * a.z + v * b.z + w * c.z;
    return true;
}

bool CollisionMesh::IntersectAlongZ(Vector3 origin, float directionZ, float& t) const {
    const Vector2 point = origin.XY();
    if (point.x < m_bounds.min.x || point.x > m_bounds.max.x || point.y < m_bounds.min.y ||
        point.y > m_bounds.max.y)
        return false;
    // Nearest along the direction: the smallest t.
    bool found = false;
    float best = kInfinity;
    auto consider = [&](std::uint32_t triangle) {
        float z = 0.0f;
        if (!TriangleAlongZ(triangle, point, z)) return;
        // Can be negative. From z = 0 with direction -1, triangles at z = 2 and z = 5 give -2 and
        // -5, and the one at 5 wins.
        const float candidate = (z - origin.z) / directionZ;
        if (candidate < best) {
            best = candidate;
            found = true;
        }
    };
    if (m_cellsX == 0) {
        for (std::uint32_t tri = 0; tri < TriangleCount(); ++tri) consider(tri);
    } else {
        // One cell is enough, as a triangle is listed in each cell its rectangle touches. The
        // bounds test above keeps the difference from being negative.
        const int x = std::clamp(static_cast<int>((point.x - m_bounds.min.x) / m_cellWidth), 0, m_cellsX - 1);
        const int y =
            std::clamp(static_cast<int>((point.y - m_bounds.min.y) / m_cellHeight), 0, m_cellsY - 1);
        const std::size_t cell = static_cast<std::size_t>(y) * m_cellsX + x;
        for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i)
            consider(m_cellTriangles[i]);
    }
    if (found) t = best;
    return found;
}

// The direction is in local space, so a collider tilted about x or y gets a slanted one even from
// a world ray along z, and then all triangles are tested.
bool CollisionMesh::Intersect(Vector3 origin, Vector3 direction, float& t) const {
    if (m_indices.empty()) return false;
    if (AlongZ(direction)) return IntersectAlongZ(origin, direction.z, t);
    bool found = false;
    float best = kInfinity;
    for (std::size_t i = 0; i < m_indices.size(); i += 3) {
        float candidate = 0.0f;
        if (LineTriangle(origin, direction, m_positions[m_indices[i]], m_positions[m_indices[i + 1]],
                         m_positions[m_indices[i + 2]], candidate) &&
            candidate < best) {
            best = candidate;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

void MeshCollider2D::SetMesh(std::vector<Vector3> positions, std::vector<std::uint32_t> indices) {
    SetMesh(std::make_shared<const CollisionMesh>(std::move(positions), std::move(indices)));
}

void MeshCollider2D::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    m_mesh = std::move(mesh);
    MarkShapeChanged();
}

void MeshCollider2D::SetMesh(const Mesh& mesh) { SetMesh(mesh.Vertices(), mesh.Triangles()); }

Collider2D::Bounds MeshCollider2D::LocalBounds() const {
    if (!m_mesh || m_mesh->TriangleCount() == 0)
        return {{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}};
    return m_mesh->Bounds();
}

bool MeshCollider2D::IntersectLocal(Vector3 origin, Vector3 direction, float& t) const {
    return m_mesh && m_mesh->Intersect(origin, direction, t);
}

// ---------------------------------------------------------------------------------------------
// Queries.

namespace Physics2D {

// Appends to hits and does not clear it. A world without an index leaves it untouched.
void RaycastAll(const Ray& ray, std::vector<RaycastHit2D>& hits, World& world) {
    ColliderIndex* index = FindIndex(world);
    if (!index) return;
    index->EnsureSynced(world);
    index->Raycast(ray, hits);
}

std::vector<RaycastHit2D> RaycastAll(const Ray& ray, World& world) {
    std::vector<RaycastHit2D> hits;
    RaycastAll(ray, hits, world);
    return hits;
}

// The line starts at z = 0 and points to +z, so lower z comes first: colliders at z = -3 and z = 2
// have distances -3 and 2.
std::vector<RaycastHit2D> RaycastAll(Vector2 worldPoint, World& world) {
    return RaycastAll(Ray{{worldPoint.x, worldPoint.y, 0.0f}, {0.0f, 0.0f, 1.0f}}, world);
}

// The direction depends only on the camera's rotation, so rays from all screen points are
// parallel. The culling mask becomes the layer mask, so colliders on layers outside it are not
// hit.
Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint) {
    const CameraView view = camera.CurrentView();
    Ray ray;
    ray.origin = view.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    ray.direction = view.rotation.Rotate({0.0f, 0.0f, 1.0f});
    ray.layerMask = view.cullingMask;
    return ray;
}

std::vector<RaycastHit2D> RaycastAll(const Camera& camera, Vector2 screenPoint) {
    World* world = camera.GetWorld();
    if (!world) return {};
    return RaycastAll(ScreenPointToRay(camera, screenPoint), *world);
}

// The first hit has the smallest distance; at equal distances it belongs to the object with the
// lower instance id.
Object* PickObject(const Camera& camera, Vector2 screenPoint) {
    const std::vector<RaycastHit2D> hits = RaycastAll(camera, screenPoint);
    return hits.empty() ? nullptr : hits.front().object;
}

Object* PickObject(Vector2 worldPoint, World& world) {
    const std::vector<RaycastHit2D> hits = RaycastAll(worldPoint, world);
    return hits.empty() ? nullptr : hits.front().object;
}

void SyncTransforms(World& world) {
    // Calls Sync directly, because EnsureSynced would do nothing when the index was already synced
    // this frame.
    if (ColliderIndex* index = FindIndex(world)) index->Sync(world);
}

}  // namespace Physics2D

void RegisterPhysics2DTemplateTypes() {
    // Properties are bound to the setters, not the fields, so values from a template also pass
    // through fabs and MarkShapeChanged.
    TypeRegistry::Instance()
        .Register<BoxCollider2D>("BoxCollider2D")
        .Property("size", &BoxCollider2D::SetSize)
        .Property("offset", &BoxCollider2D::SetOffset);
    TypeRegistry::Instance().Register<MeshCollider2D>("MeshCollider2D");
}

}  // namespace engine
