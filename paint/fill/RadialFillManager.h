#pragma once
// The pool of reveal layers under the canvas: one layer per running reveal, a new one made only
// when every layer is busy, so the pool grows to the largest number of overlapping reveals. A later
// layer sits 0.1 units nearer the camera than those still running.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gfx/Gfx.h"
#include "paint/canvas/ArtRawData.h"

#include <functional>
#include <memory>
#include <vector>

class RadialFillLayer;

class RadialFillManager : public engine::Component {
public:
    // Sorting order of the layers: the white mask's, drawn in front of it by depth.
    static constexpr int kSortingOrder = 1;

    // Handles: a layer destroyed with the world before the manager reads as gone.
    std::vector<engine::Handle<RadialFillLayer>> radialList;

    void Fill(IntPoint clickPoint, IntPoint centre, IntPoint size, std::shared_ptr<engine::Texture2D> texture,
              std::function<void()> action) {
        PlayLayer(clickPoint, centre, size, std::move(texture), std::move(action));
    }
    void PlayLayer(IntPoint clickPoint, IntPoint centre, IntPoint size,
                   std::shared_ptr<engine::Texture2D> texture, std::function<void()> action);
    [[nodiscard]] int GetActiveFillLayerCount() const;
    // A free layer object; a new one when every layer is busy.
    engine::Object& GetInActiveFillLayer();
    void RemoveLayer(RadialFillLayer* layer);

protected:
    void OnDestroy() override;
};
