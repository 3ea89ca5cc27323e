/*
 * Lends square textures by edge size and takes them back for reuse. PreCache spreads the first
 * layer of each size over several frames; a request then takes the first free layer in that size's
 * list, or adds one when all are lent. A returned texture finds its list again through its width.
 * A size that was never added is refused with null.
 */
#include "imaging/tools/FillLayerCacheManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace QuilletSpace {

FillLayerCacheManager::~FillLayerCacheManager() {
    // A newer manager may have taken the pointer since, and destroying an older one must not clear
    // it.
    if (s_instance == this) s_instance = nullptr;
}

void FillLayerCacheManager::ForgetInstance() { s_instance = nullptr; }

namespace {
[[maybe_unused]] const bool kInstanceReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &FillLayerCacheManager::ForgetInstance);
}  // namespace

// The sizes arrive over several frames, so a request for size 8 straight after Init logs an error
// and gets null.
void FillLayerCacheManager::Init(int maxSize) { (void)StartTask(PreCache(maxSize)); }

void FillLayerCacheManager::AddSize(int size) {
    // Keeps the existing list, so a second PreCache neither drops lent layers nor adds spare ones.
    if (fillCacheDict.contains(size)) return;
    std::vector<CacheLayer> layers;
    layers.emplace_back(size);
    fillCacheDict.emplace(size, std::move(layers));
}

engine::Task<> FillLayerCacheManager::PreCache(int maxSize) {
    if (maxSize == 1536) {
        AddSize(1536);
        co_await engine::NextFrame();
    }
    for (const int size : {1024, 768, 512, 256, 128}) {
        AddSize(size);
        co_await engine::NextFrame();
    }
    for (const int size : {64, 32, 16, 8}) AddSize(size);
    co_await engine::NextFrame();
}

std::shared_ptr<engine::Texture2D> FillLayerCacheManager::GetTransSquareTextureOfSize(int size) {
    const auto found = fillCacheDict.find(size);
    if (found == fillCacheDict.end()) {
        engine::Log::Error("fill layer cache doesn't support size : {}, need to fix!", size);
        return nullptr;
    }
    return FirstUnusedLayer(found->second, size);
}

std::shared_ptr<engine::Texture2D> FillLayerCacheManager::FirstUnusedLayer(std::vector<CacheLayer>& layers,
                                                                           int size) {
    for (CacheLayer& layer : layers) {
        if (!layer.IsInUse()) {
            engine::Log::Info("Cache hit!! reuse texture of size: {}", size);
            return layer.UseFillLayer();
        }
    }
    // Growing the vector can move its CacheLayer objects, so hold no reference to a layer across
    // this call; the caller gets a shared texture instead.
    layers.emplace_back(size);
    engine::Log::Warning("Create new fill layer of size: {}", size);
    return layers.back().UseFillLayer();
}

void FillLayerCacheManager::ClearFillLayer(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return;
    const auto found = fillCacheDict.find(texture->Width());
    if (found == fillCacheDict.end()) return;
    for (CacheLayer& layer : found->second) {
        // Only a lent layer is given back, so a second give-back cannot drive the count negative.
        if (layer.fillTex == texture && layer.IsInUse()) {
            engine::Log::Info("Clear fill layer.");
            layer.ClearFillLayer();
        }
    }
}

void FillLayerCacheManager::ClearCache() {
    // The textures go with their layers; the desktop has no separate asset unloading to ask for.
    fillCacheDict.clear();
}

}  // namespace QuilletSpace
