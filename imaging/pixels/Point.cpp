#include "imaging/pixels/Point.h"

#include <algorithm>

namespace QuilletSpace {

Point Graph::GetCentroid() const {
    // An empty set never comes from a region; answer the origin rather than divide by zero.
    if (numOfPoints <= 0 || points.empty()) return Point{};
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(numOfPoints), points.size());
    double sumX = 0.0;
    double sumY = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sumX += points[i].x;
        sumY += points[i].y;
    }
    return Point(static_cast<std::int32_t>(sumX / static_cast<double>(count)),
                 static_cast<std::int32_t>(sumY / static_cast<double>(count)));
}

}  // namespace QuilletSpace
