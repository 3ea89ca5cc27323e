#pragma once
// A cache of transparent square textures per edge size, lent out for region fill layers and
// cleared and lent again once given back.

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/gfx/Gfx.h"
#include "imaging/tools/CacheLayer.h"

#include <map>
#include <memory>
#include <vector>

namespace QuilletSpace {

class FillLayerCacheManager : public engine::Component {
public:
    std::map<int, std::vector<CacheLayer>> fillCacheDict;

    // The last one created.
    [[nodiscard]] static FillLayerCacheManager* Instance() { return s_instance; }
    FillLayerCacheManager() { s_instance = this; }
    // The process reset: a manager still alive in a world is no longer the one Instance() gives.
    static void ForgetInstance();
    ~FillLayerCacheManager() override;

    [[nodiscard]] const std::shared_ptr<engine::Texture2D>& BaseTileTex() const { return m_baseTileTex; }
    void SetBaseTileTex(std::shared_ptr<engine::Texture2D> texture) { m_baseTileTex = std::move(texture); }

    void Init(int maxSize);
    // One large size a frame (1536 only for a maxSize of exactly 1536), then the small ones together.
    [[nodiscard]] engine::Task<> PreCache(int maxSize);
    [[nodiscard]] std::shared_ptr<engine::Texture2D> GetTransSquareTextureOfSize(int size);
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> FirstUnusedLayer(std::vector<CacheLayer>& layers,
                                                                             int size);
    void ClearFillLayer(const std::shared_ptr<engine::Texture2D>& texture);
    void ClearCache();

private:
    void AddSize(int size);

    static inline FillLayerCacheManager* s_instance = nullptr;
    std::shared_ptr<engine::Texture2D> m_baseTileTex;
};

}  // namespace QuilletSpace
