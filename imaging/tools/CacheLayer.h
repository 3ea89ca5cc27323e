#pragma once
// One transparent square fill layer of the layer cache, lent out with a use count.

#include "engine/gfx/Gfx.h"

#include <cstdint>
#include <memory>

namespace QuilletSpace {

class CacheLayer {
public:
    std::int32_t referCount = 0;
    std::shared_ptr<engine::Texture2D> fillTex;

    explicit CacheLayer(int size);

    void AddUsage() { ++referCount; }
    void SubUsage() { --referCount; }
    [[nodiscard]] bool IsInUse() const { return referCount > 0; }
    [[nodiscard]] std::shared_ptr<engine::Texture2D> UseFillLayer();
    // Clears the pixels (written, not applied) and gives the layer back.
    void ClearFillLayer();
};

}  // namespace QuilletSpace
