// One tap on the vector board: 325 rays (a centre ray and 9 rings of 36) against 5,000 block
// meshes. Goal: under 1 ms per tap in release.

#include "engine/core/World.h"
#include "engine/physics2d/Physics2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

constexpr int kBlocksPerSide = 71;  // 5,041 blocks
// With the centre point this makes 25 vertices, 24 triangles and 72 indices per block.
constexpr int kOutlinePoints = 24;

// A jittered star-shaped blob around (cx, cy), fanned into triangles: a block of roughly one unit.
void AddBlock(World& world, Object& board, float cx, float cy, std::uint32_t seed) {
    // The centre is vertex 0, so outline point i is stored at index i + 1.
    std::vector<Vector3> positions{{cx, cy, 0}};
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < kOutlinePoints; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / kOutlinePoints;
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly, so the fraction stays below 1 and
        // the radius runs from 0.45 to about 0.65. Blocks sit one unit apart, so neighbours can
        // overlap.
        const float radius = 0.45f + 0.2f * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        positions.push_back({cx + std::cos(angle) * radius, cy + std::sin(angle) * radius, 0});
        // The modulo closes the fan: for i = 23 the triangle is 0, 24, 1, joining the last outline
        // point to the first.
        indices.insert(indices.end(), {0u, static_cast<std::uint32_t>(i + 1),
                                       static_cast<std::uint32_t>((i + 1) % kOutlinePoints + 1)});
    }
    Object& block = world.CreateObject("block", &board);
    block.AddComponent<MeshCollider2D>().SetMesh(std::move(positions), std::move(indices));
}

std::vector<Vector2> TapRays(Vector2 centre) {
    std::vector<Vector2> points{centre};
    for (int ring = 1; ring <= 9; ++ring) {
        // Ring 4 has radius 1, so its ray at i = 9, or 90 degrees, lands one unit above the
        // centre.
        const float radius = 0.25f * static_cast<float>(ring);
        for (int i = 0; i < 36; ++i) {
            const float angle = static_cast<float>(i) * 10.0f * kDegreesToRadians;
            points.push_back({centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
        }
    }
    return points;
}

void BM_TapOnBoard(benchmark::State& state) {
    World world;
    Object& board = world.CreateObject("board");
    // Blocks are children of the board, so this halves their spacing and size: block centres span
    // 0 to 35 in world units.
    board.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    std::uint32_t seed = 7;
    for (int y = 0; y < kBlocksPerSide; ++y)
        for (int x = 0; x < kBlocksPerSide; ++x)
            AddBlock(world, board, static_cast<float>(x), static_cast<float>(y), seed++);
    // Ticking and syncing before the loop keeps the first setup of 5,041 colliders out of the tap
    // time.
    world.Tick();
    Physics2D::SyncTransforms(world);

    std::vector<RaycastHit2D> hits;
    std::size_t totalHits = 0;
    int tap = 0;
    for (auto _ : state) {
        // Tap 3 lands at (8, 26). Centres stay within 5 to 29, and the widest ring adds 2.25, so
        // rays stay between 2.75 and 31.25, inside the board. The pattern repeats after 25 taps.
        const Vector2 centre{static_cast<float>(5 + tap % 25), static_cast<float>(5 + (tap * 7) % 25)};
        ++tap;
        // Clearing keeps the vector's capacity, so later taps can reuse its memory.
        hits.clear();
        for (const Vector2 point : TapRays(centre))
            Physics2D::RaycastAll(Ray{{point.x, point.y, -10}, {0, 0, 1}}, hits, world);
        totalHits += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    // The lower bound of 1 avoids dividing by zero if no iteration ran.
    state.counters["hitsPerTap"] = static_cast<double>(totalHits) / static_cast<double>(std::max(1, tap));
}
BENCHMARK(BM_TapOnBoard)->Unit(benchmark::kMicrosecond);

// The frame after the board moved: every collider's transform is re-read and the grid rebuilt.
void BM_ResyncAfterBoardMove(benchmark::State& state) {
    World world;
    Object& board = world.CreateObject("board");
    std::uint32_t seed = 7;
    for (int y = 0; y < kBlocksPerSide; ++y)
        for (int x = 0; x < kBlocksPerSide; ++x)
            AddBlock(world, board, static_cast<float>(x), static_cast<float>(y), seed++);
    float offset = 0.0f;
    for (auto _ : state) {
        // The offset carries over between iterations, so the board has moved again before each
        // sync; setting a fixed position would leave later syncs with no movement to handle.
        offset += 0.01f;
        board.GetTransform().SetLocalPosition({offset, 0, 0});
        Physics2D::SyncTransforms(world);
    }
}
BENCHMARK(BM_ResyncAfterBoardMove)->Unit(benchmark::kMicrosecond);

}  // namespace
