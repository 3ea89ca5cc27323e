#pragma once
// A pixel position that travels as one 32-bit word in point queues and fill buffers.

#include <cstdint>
#include <span>

namespace QuilletSpace {

struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;

    constexpr Point() = default;
    constexpr Point(std::int16_t px, std::int16_t py) : x(px), y(py) {}
    // Wider coordinates keep their low 16 bits, as the packed word does.
    constexpr Point(std::int32_t px, std::int32_t py)
        : x(static_cast<std::int16_t>(static_cast<std::uint16_t>(px & 0xFFFF))),
          y(static_cast<std::int16_t>(static_cast<std::uint16_t>(py & 0xFFFF))) {}

    // x in the low half, y in the high half: for non-negative points the word exceeds 0xFFFF
    // exactly when y >= 1, which the row-above tests of the fills rely on.
    [[nodiscard]] constexpr std::uint32_t ToWord() const {
        return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
               static_cast<std::uint32_t>(static_cast<std::uint16_t>(x));
    }
    [[nodiscard]] static constexpr Point FromWord(std::uint32_t word) {
        return Point(static_cast<std::int16_t>(static_cast<std::uint16_t>(word & 0xFFFF)),
                     static_cast<std::int16_t>(static_cast<std::uint16_t>(word >> 16)));
    }
    constexpr bool operator==(const Point&) const = default;
};
static_assert(sizeof(Point) == 4);

// A point set with its centroid; the points are borrowed, not copied.
struct Graph {
    std::int32_t numOfPoints = 0;
    std::span<const Point> points;

    Graph() = default;
    explicit Graph(std::span<const Point> list)
        : numOfPoints(static_cast<std::int32_t>(list.size())), points(list) {}

    // Means truncated toward zero; may lie outside a region that is not convex.
    [[nodiscard]] Point GetCentroid() const;
};

}  // namespace QuilletSpace
