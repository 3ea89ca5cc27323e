#pragma once
// The local cache files of the server data kinds: one compact JSON file per kind in the persistent
// data folder, a staging file (the live name plus "_cache") written by a server batch and moved
// over the live file only once the whole batch is in, and the loads that read a live file into the
// data hub or let the built-in table stand in. Every write is a durable replace (CommonUtil), so a
// failed write keeps the previous file. Main thread only.

#include "data/ActivityRows.h"

#include "core/CardVO.h"
#include "core/ConfigRecords.h"
#include "core/NextPicVO.h"

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CardSaveManager {
public:
    static constexpr std::string_view CacheSuffix = "_cache";

    static constexpr std::string_view CardName = "/card.data";
    static constexpr std::string_view CategoryName = "/category.data";
    static constexpr std::string_view cacheBannerFile = "/TopBanner.data";
    static constexpr std::string_view cacheThemeFile = "/Theme.data";
    static constexpr std::string_view NextPicName = "/nextpic.data";
    static constexpr std::string_view cacheAccumulationActivityFile = "/AccumulationActivity.data";
    static constexpr std::string_view FruitionName = "/Achievement.data";
    static constexpr std::string_view GlobalConfigName = "/GlobalConfig.data";
    static constexpr std::string_view TextureAssetServerName = "/TextureAsset_server.data";
    static constexpr std::string_view ObjectAssetName = "/ObjectAsset.data";
    static constexpr std::string_view RecommendName = "/recommend.data";
    static constexpr std::string_view cacheFlopActivityFile = "/FlopActivity.data";
    static constexpr std::string_view cacheRookiePlanFile = "/RookiePlan.data";
    static constexpr std::string_view cacheGameStoreItemFile = "/GameStoreItem.data";
    static constexpr std::string_view climbTowerName = "/ActivityLevel.data";
    static constexpr std::string_view TextureAssetName = "/TextureAsset.data";
    static constexpr std::string_view ResVersionName = "/resversion.data";

    // P + name, and its staging path.
    [[nodiscard]] static std::string LivePath(std::string_view name);
    [[nodiscard]] static std::string StagingPath(std::string_view name);

    // ---- Pictures ----
    static void SaveCardData();
    static bool SaveCardData(const std::vector<CardPtr>& list);
    static void ReCacheCardData();
    static void LoadCardData();
    // The wrapper text of a picture list, and the list of such a text with bad rows skipped (each
    // logged); an error when the text is no wrapper at all.
    [[nodiscard]] static std::string CardListToJson(const std::vector<CardPtr>& list);
    [[nodiscard]] static engine::Result<std::vector<CardPtr>> CardListFromJson(std::string_view text);

    // ---- Categories, next pictures, global configuration, recommendations, versions ----
    static void SaveCategoryData();
    static bool SaveCategoryData(const std::vector<CategoryPtr>& list);
    static void ReCacheCategoryData();
    static void LoadCategoryData();

    static void SaveNextPicData();
    static bool SaveNextPicData(const std::vector<NextPicVO>& list);
    static void ReCacheNextPicData();
    static void LoadNextPicData();

    static void SaveGlobalConfigData();
    static bool SaveGlobalConfigData(const std::vector<GlobalConfigVo>& list);
    static void ReCacheGlobalConfigData();
    static void LoadGlobalConfigData();

    static void SaveRecommendData();
    static bool SaveRecommendData(const std::vector<std::string>& list);
    static void ReCacheRecommendData();
    static void LoadRecommendData();

    static void SaveResVersionData();
    static void LoadResVersionData();
    static void DeleteResVersionData();

    // ---- Activity rows ----
    // Each file holds {"dataConfig": [rows]}. A row that does not read is left out (logged); a
    // missing or unreadable file takes the built-in table, which is never written to the file:
    // its dates follow the player clock of each start.
    static bool SaveActivityData(const std::vector<AccumulationData>& list);
    static void ReCacheActivityData();
    static void LoadActivityData();

    static bool SaveFlopActivityData(const std::vector<FlopData>& list);
    static void ReCacheFlopActivityData();
    static void LoadFlopActivityData();

    static bool SaveRookiePlanData(const std::vector<RookiePlanData>& list);
    static void ReCacheRookiePlanData();
    static void LoadRookiePlanData();

    // ---- Kinds kept as JSON rows ----
    static bool SaveTopBannerData(const nlohmann::json::array_t& dataList, bool isCacheSuffix);
    static void ReCacheTopBannerData();
    static void LoadTopBannerData();

    static bool SaveThemeData(const nlohmann::json::array_t& dataList, bool isCacheSuffix);
    static void ReCacheThemeData();
    static void LoadThemeData();

    static void SaveFruitionData();
    static bool SaveFruitionData(const nlohmann::json::array_t& list);
    static void ReCacheFruitionData();
    static void LoadFruitionData();

    static void SaveTextureServerAssetData();
    static bool SaveTextureServerAssetData(const nlohmann::json::array_t& list);
    static void ReCacheTextureServerData();
    static void LoadTextureServerAssetData();

    static void SaveTextureAssetData();
    static void LoadTextureAssetData();

    static bool SaveObjectAssetData(const nlohmann::json::array_t& list, bool isCacheSuffix);
    static void ReCacheObjectAssetData();
    static void LoadObjectAssetData();

    // The hub's store items to the live file (the built-in table's first copy).
    static void SaveGameStoreItemData();
    static bool SaveGameStoreItemData(const nlohmann::json::array_t& list);
    static void ReCacheGameStoreItemData();
    static void LoadGameStoreItemData();

    static void SaveClimbTowerData();
    static bool SaveClimbTowerData(const nlohmann::json::array_t& list);
    static void ReCacheClimbTowerData();
    static void LoadClimbTowerData();

    // Every live file in the start-up order.
    static void LoadAllLocalData();

    // Every live file of every kind (the two local-only files included) and P + "/Cache".
    static void ClearAllLocalData();
};
