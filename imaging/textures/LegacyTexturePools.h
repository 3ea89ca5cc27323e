#pragma once
// The two earlier texture pools kept beside the thumbnail cache. TextureCachePoolOld has one fixed
// bound of 30 and evicts one entry from the end of the key order per add, plus two unbounded banner
// pools. GeneralPool keeps up to 100 thumbnails (oldest released first), a black-and-white pool
// and one stored fill progress. Nothing in the game calls them; they stay for old callers.

#include "imaging/textures/KeyedTable.h"
#include "imaging/textures/TextureCachePool.h"

#include "core/Singleton.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TextureCachePoolOld : public OfflineSingleton<TextureCachePoolOld> {
public:
    static constexpr std::int32_t poolSize = 30;

    [[nodiscard]] static TextureCachePoolOld& GetInsatnce() { return singleton(); }

    // A present key is replaced (ResetTexture); otherwise, when full, one entry is evicted first
    // and the add happens only if that made room. Returns the pool's count: compare it with the
    // count before to know whether the pool took the texture (if not, it is still the caller's).
    std::int32_t AddTextureToPool(const std::string& key, TexturePtr texture);
    std::int32_t AddAbTextureToPool(const std::string& key, TexturePtr texture);

    [[nodiscard]] TexturePtr GetTextureFromPool(const std::string& key) const;
    [[nodiscard]] TexturePtr GetResTextureFromPool(const std::string& key) const;
    [[nodiscard]] TexturePtr GetAbTextureFromPool(const std::string& key) const;
    void RemoveTexFromPool(const std::string& key);
    void RemoveResTexFromPool(const std::string& key);
    void RemoveAbTexFromPool(const std::string& key);
    [[nodiscard]] TexturePtr GetCacheThumbnailTexture(const std::string& key, int width, int height);
    void ResetTexture(const std::string& key, TexturePtr newTex);
    void ResetAbTexture(const std::string& key, TexturePtr newTex);

    void AddToCurrentShowDic(std::string_view index, std::string_view key);
    void RemoveCurrentShowDic(std::string_view index, std::string_view key);

    void AddBannerThuToPool(const std::string& nameKey, TexturePtr texture);
    void ResetBannerTexture(const std::string& nameKey, TexturePtr texture);
    void AddBannerBgThuToPool(const std::string& nameKey, TexturePtr texture);
    [[nodiscard]] TexturePtr GetTextureFromBannerPool(const std::string& key) const;
    [[nodiscard]] TexturePtr GetTextureFromBannerBgPool(const std::string& key) const;

    void ClearAllTexture();
    void ClearBannerPool();

    [[nodiscard]] std::size_t MadeCount() const { return texturePool.Count(); }

private:
    std::int32_t AddBounded(KeyedTable<TexturePtr>& table, const std::string& key, TexturePtr texture,
                            bool packages);
    // From the last key to the first: the first one no cell shows goes, and only that one.
    void RemoveFromEnd(KeyedTable<TexturePtr>& table, bool packages);
    [[nodiscard]] bool IsOnScreen(const std::string& key) const;

    std::unordered_map<std::string, std::string> currentShowDic;
    KeyedTable<TexturePtr> texturePool;
    KeyedTable<TexturePtr> abTexturePool;
    KeyedTable<TexturePtr> bannerPool;
    KeyedTable<TexturePtr> bannerBgPool;
};

enum class EPoolDataType { ThumbnailTexture2d = 0, BlackAndWhite = 1, None = 2 };
enum class ECleanType { OnlyThumbnail = 0, OnlyBlackAndWhite = 1, Both = 2 };

// One pool of GeneralPool: ids to textures and the ids in the order they were put.
struct GeneralPoolTable {
    std::unordered_map<std::string, TexturePtr> textures;
    std::vector<std::string> order;
};

class GeneralPool : public engine::Component {
public:
    static constexpr int poolDepth = 100;

    [[nodiscard]] static GeneralPool* Instance() { return s_instance.Get(); }

    // Texture data only (a std::any holding a TexturePtr); anything else counts as missing.
    static bool PutDataIntoPool(const std::string& id, const std::any& data, EPoolDataType dataType);
    // False for no texture or the same texture already under id; else makes room and stores it.
    static bool PutTexture2DIntoPool(const std::string& id, TexturePtr texture, GeneralPoolTable& pool);
    [[nodiscard]] static TexturePtr GetDataByType(const std::string& id, EPoolDataType dataType);
    [[nodiscard]] static TexturePtr GetData(const std::string& id, const GeneralPoolTable& pool);
    static void ReleaseDataByType(const std::string& id, EPoolDataType dataType);
    // Destroys the texture at once and drops the id from the pool and its order.
    static void ReleaseDataFromThuDic(const std::string& id, GeneralPoolTable& pool);
    static void CheckDepth(GeneralPoolTable& pool);
    // The fill progress belongs to the painting engine, a layer above: kept as it is given.
    static bool PutOpProgressDataIntoPool(std::any progress);
    [[nodiscard]] static const std::any& GetOpProgressData() { return fillProgress; }
    static void CleanPool(ECleanType type);
    static void CleanCertainPool(GeneralPoolTable& pool);

    static inline GeneralPoolTable thumbnailDic;
    static inline GeneralPoolTable blackWhiteDic;
    static inline std::any fillProgress;

protected:
    void Awake() override { s_instance = engine::Handle<GeneralPool>(this); }
    // The thumbnail pool is forgotten without destroying its textures; the black-and-white pool stays.
    void OnDestroy() override;

private:
    static inline engine::Handle<GeneralPool> s_instance;
    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
            s_instance.Reset();
            thumbnailDic = {};
            blackWhiteDic = {};
            fillProgress.reset();
        });
};
