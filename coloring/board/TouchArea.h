#pragma once
// Which block a tap fills: the ray through the finger's screen point, then rays through points on
// nine rings around it (a finger covers more than its centre), each ring 36 rays 10 degrees apart;
// the first block ready to fill along them, in that order, is the one. The rays go through the
// world's collider index (engine/physics2d: a uniform grid of the colliders), so a tap costs grid
// look-ups, not a test of every block.

#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace Vantrel::Control {

class BlockStatus;

// Ring radii in screen pixels before the board's scale.
inline constexpr std::array<float, 9> kTouchRingRadii{3, 6, 9, 12, 15, 20, 25, 30, 40};
inline constexpr int kTouchRaysPerRing = 36;

// The screen points a tap at screen tests, in order: the tap, then ring by ring and angle by angle
// (10 degrees apart from 0) at r x scale^2 from it, each coordinate truncated towards zero. scale is
// the board object's own scale (1 unscaled).
[[nodiscard]] std::vector<engine::Vector2> TouchPoints(engine::Vector2 screen, float scale);

// The first block ready to fill along the rays of the camera through TouchPoints; null for none,
// and for a tap outside the camera's screen.
[[nodiscard]] BlockStatus* FindTappedBlock(engine::World& world, const engine::Camera& camera,
                                           engine::Vector2 screen, float scale);

}  // namespace Vantrel::Control
