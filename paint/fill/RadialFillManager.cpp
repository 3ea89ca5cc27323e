/*
 * Pools reveal layers as child objects, with an object's active flag as the sole mark of whether
 * its layer is in use. PlayLayer takes an inactive layer or creates one, places it over the
 * region's box, activates it and starts the fill. The layer deactivates its own object when the
 * reveal ends, which returns it to the pool without a call back here.
 */
#include "paint/fill/RadialFillManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "paint/fill/RadialFillLayer.h"

#include <algorithm>

int RadialFillManager::GetActiveFillLayerCount() const {
    return static_cast<int>(
        std::count_if(radialList.begin(), radialList.end(), [](const engine::Handle<RadialFillLayer>& layer) {
            return layer && layer->GetObject() && layer->GetObject()->ActiveSelf();
        }));
}

engine::Object& RadialFillManager::GetInActiveFillLayer() {
    // Handles of destroyed layers go first, since the loop below dereferences each one unchecked.
    std::erase_if(radialList, [](const engine::Handle<RadialFillLayer>& layer) { return !layer; });
    for (const engine::Handle<RadialFillLayer>& layer : radialList) {
        if (layer->GetObject() && !layer->GetObject()->ActiveSelf()) return *layer->GetObject();
    }
    engine::Object& object = GetObject()->GetWorld().CreateObject("RadialFillLayer", GetObject());
    auto& layer = object.AddComponent<RadialFillLayer>();
    layer.SetEnabled(false);
    radialList.emplace_back(&layer);
    engine::Log::Warning("Instantiate new radial fill layer.");
    return object;
}

void RadialFillManager::PlayLayer(IntPoint clickPoint, IntPoint centre, IntPoint size,
                                  std::shared_ptr<engine::Texture2D> texture, std::function<void()> action) {
    // Counted before the new layer is activated, so it doesn't include itself: the first reveal
    // sits at z 0, and one started while two are running at -0.2.
    const int running = GetActiveFillLayerCount();
    engine::Object& object = GetInActiveFillLayer();
    // A hundred pixels make one unit, plus one percent so the quad slightly overlaps its box: 200
    // pixels become 2.02.
    object.GetTransform().SetLocalScale(
        {static_cast<float>(size.x) / 100.0f * 1.01f, static_cast<float>(size.y) / 100.0f * 1.01f, 1.0f});
    object.GetTransform().SetLocalPosition({static_cast<float>(centre.x) / 100.0f,
                                            static_cast<float>(centre.y) / 100.0f,
                                            -0.1f * static_cast<float>(running)});
    object.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    auto* layer = object.GetComponent<RadialFillLayer>();
    layer->SetManager(this);
    object.SetActive(true);
    layer->Fill(clickPoint, size, std::move(texture), std::move(action));
}

void RadialFillManager::RemoveLayer(RadialFillLayer* layer) {
    std::erase_if(radialList,
                  [layer](const engine::Handle<RadialFillLayer>& held) { return held.Get() == layer; });
}

void RadialFillManager::OnDestroy() {
    for (const engine::Handle<RadialFillLayer>& layer : radialList) {
        if (!layer) continue;
        if (engine::Object* object = layer->GetObject()) object->GetWorld().Destroy(*object);
    }
    radialList.clear();
}
