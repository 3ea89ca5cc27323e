#include "coloring/board/TouchArea.h"

#include "coloring/board/BlockStatus.h"

#include "engine/gfx/Gfx.h"
#include "engine/physics2d/Physics2D.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace Vantrel::Control {

namespace {

// The rays' directions, 10 degrees apart from 0.
const std::array<engine::Vector2, kTouchRaysPerRing>& Directions() {
    static const std::array<engine::Vector2, kTouchRaysPerRing> directions = [] {
        std::array<engine::Vector2, kTouchRaysPerRing> made{};
        for (int ray = 0; ray < kTouchRaysPerRing; ++ray) {
            const double angle = 10.0 * ray * std::numbers::pi / 180.0;
            made[static_cast<std::size_t>(ray)] = {static_cast<float>(std::cos(angle)),
                                                   static_cast<float>(std::sin(angle))};
        }
        return made;
    }();
    return directions;
}

// The touch point of a ring's ray, in the order TouchPoints lists them (index 0: the tap).
engine::Vector2 TouchPoint(engine::Vector2 screen, float scale, std::size_t index) {
    if (index == 0) return screen;
    const float reach = kTouchRingRadii[(index - 1) / kTouchRaysPerRing] * scale * scale;
    const engine::Vector2 direction = Directions()[(index - 1) % kTouchRaysPerRing];
    return {std::trunc(screen.x + direction.x * reach), std::trunc(screen.y + direction.y * reach)};
}

constexpr std::size_t kTouchPointCount = 1 + kTouchRingRadii.size() * kTouchRaysPerRing;

}  // namespace

std::vector<engine::Vector2> TouchPoints(engine::Vector2 screen, float scale) {
    std::vector<engine::Vector2> points;
    points.reserve(kTouchPointCount);
    for (std::size_t index = 0; index < kTouchPointCount; ++index)
        points.push_back(TouchPoint(screen, scale, index));
    return points;
}

BlockStatus* FindTappedBlock(engine::World& world, const engine::Camera& camera, engine::Vector2 screen,
                             float scale) {
    // The view once for all the rays: each is the camera's ray through its point.
    const engine::CameraView view = camera.CurrentView();
    const engine::RectInt pixels = view.PixelRect();
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(pixels.width) ||
        screen.y > static_cast<float>(pixels.height))
        return nullptr;
    engine::Ray ray;
    ray.direction = view.rotation.Rotate({0.0f, 0.0f, 1.0f});
    ray.layerMask = view.cullingMask;
    // Points are made as the rays go: most taps end at the first rays.
    thread_local std::vector<engine::RaycastHit2D> hits;
    engine::Vector2 last{-1, -1};
    for (std::size_t index = 0; index < kTouchPointCount; ++index) {
        const engine::Vector2 point = TouchPoint(screen, scale, index);
        // Near rays of the small rings often truncate to the pixel before: the same ray again.
        if (index > 0 && point.x == last.x && point.y == last.y) continue;
        last = point;
        hits.clear();
        ray.origin = view.ScreenToWorldPoint({point.x, point.y, 0.0f});
        engine::Physics2D::RaycastAll(ray, hits, world);
        for (const engine::RaycastHit2D& hit : hits) {
            auto* block = hit.object ? hit.object->GetComponent<BlockStatus>() : nullptr;
            if (block && block->status() == BlockStatus::Status::readyfill) return block;
        }
    }
    return nullptr;
}

}  // namespace Vantrel::Control
