#pragma once
// The process-wide thumbnail cache (MainTextureCachePool) and, beside it, the unbounded pool of
// remote UI textures with its clear event; and RequestThumbnailData, which finds a picture's
// thumbnail in the pool, the local coloured thumbnail, the server's copy (completed pictures) or
// the picture's thumbnail package, in that order.

#include "imaging/textures/KeyedTable.h"
#include "imaging/textures/TextureCachePool.h"

#include "core/Singleton.h"

#include "engine/core/Event.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"

#include <functional>
#include <string>
#include <string_view>

// What the thumbnail sources ask of the game data: the completed list (which pictures have a
// server copy) and the resource server's base URI, ending in "/". Without a provider no picture
// counts as completed.
// imaging's module answers it from the catalogue (CatalogueThumbnailSources).
class ThumbnailDataSources {
public:
    virtual ~ThumbnailDataSources() = default;
    [[nodiscard]] virtual bool IsCompleted(std::string_view cardId) = 0;
    [[nodiscard]] virtual std::string ResourceBaseUri() = 0;
};

class TextureCachePoolManager : public OfflineSingleton<TextureCachePoolManager> {
public:
    using ThumbnailCallback = std::function<void(TexturePtr)>;

    // Created on the first call, under a lock.
    [[nodiscard]] static TextureCachePoolManager& GetInsatnce() { return singleton(); }

    // Raised after the texture-asset pool has been cleared.
    static inline engine::Event<> taPoolClearEvent;

    // Refused: the caller keeps the texture (and frees it when it is done with it).
    [[nodiscard]] PoolAdd AddTextureToPool(const std::string& key, TexturePtr texture) {
        return mainTextureCachePool.AddTextureToPool(key, std::move(texture));
    }
    [[nodiscard]] PoolAdd AddAbTextureToPool(const std::string& key, TexturePtr texture) {
        return mainTextureCachePool.AddAbTextureToPool(key, std::move(texture));
    }
    void RemoveTexFromPool(const std::string& key) { mainTextureCachePool.RemoveTexFromPool(key); }
    [[nodiscard]] TexturePtr GetTextureFromPool(const std::string& key) const {
        return mainTextureCachePool.GetTextureFromPool(key);
    }
    [[nodiscard]] TexturePtr GetABTextureFromPool(const std::string& key) const {
        return mainTextureCachePool.GetAbTextureFromPool(key);
    }
    [[nodiscard]] TexturePtr GetCacheThumbnailTexture(const std::string& key, int width, int height) {
        return mainTextureCachePool.GetCacheThumbnailTexture(key, width, height);
    }
    void AddToCurrentShowDic(std::string_view index, std::string_view key) {
        mainTextureCachePool.AddToCurrentShowDic(index, key);
    }
    void RemoveCurrentShowDic(std::string_view index, std::string_view key) {
        mainTextureCachePool.RemoveCurrentShowDic(index, key);
    }
    // The thumbnail cache, then the texture-asset pool.
    void ClearAllTexture();

    // Nothing changes when the key is there already (the caller keeps its texture then).
    [[nodiscard]] PoolAdd AddTextureAssetToPool(const std::string& key, TexturePtr texture);
    [[nodiscard]] TexturePtr GetTextureAssetFromPool(const std::string& key) const;
    void ClearTextureAssetPool();

    // Multi-frame, run by the caller. Answers exactly once: with the thumbnail, or with nothing
    // when no source has it (a failed package included), never in the frame it starts.
    [[nodiscard]] engine::Task<> RequestThumbnailData(std::string cardId, ThumbnailCallback callBack);
    // The same for a caller that has looked for the painted file and the server copy itself (a
    // library card): the cache, then the package, in the same frames.
    [[nodiscard]] engine::Task<> RequestPackageThumbnail(std::string cardId, ThumbnailCallback callBack);

    [[nodiscard]] MainTextureCachePool& ThumbnailPool() { return mainTextureCachePool; }

private:
    // The package step of both requests.
    [[nodiscard]] engine::Task<> AnswerFromPackage(std::string cardId, ThumbnailCallback callBack);
    // A frame after a request: a request without a callback ends here (logged), and a pooled
    // texture answers it a frame later; true when either did.
    [[nodiscard]] engine::Task<bool> AnsweredFromPool(const std::string& cardId, ThumbnailCallback& callBack);

    KeyedTable<TexturePtr> _textureAssetsPool;
    MainTextureCachePool mainTextureCachePool;

    static inline const bool s_eventResetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Values, [] { taPoolClearEvent.Clear(); });
};
