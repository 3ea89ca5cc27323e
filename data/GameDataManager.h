#pragma once
// The data hub's catalogue: pictures by id in catalogue order, the categories as loaded and as
// shown, one ordered id list per category key, the New list, the lists of every other server data
// kind, and the two texture-version registries. Records and lists are shared by reference: a list
// handed out sees later edits, and a list handed in becomes that very list. Main thread only.
//
// The activity rows are records of their own (data/ActivityRows.h); the rows of the other kinds
// whose records belong to folders above this one (banners, themes, achievements, assets, store
// items, the climb tower) are kept as JSON objects until their owners give them record types; the
// cache files store them unchanged.

#include "core/CardVO.h"
#include "core/ConfigRecords.h"
#include "core/NextPicVO.h"
#include "data/ActivityRows.h"
#include "data/CardIdIndex.h"
#include "data/CatalogueQueries.h"
#include "data/DataType.h"
#include "ui/ObjectAssetDataManager.h"

#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using CardIdList = std::vector<std::string>;
using CardIdListPtr = std::shared_ptr<CardIdList>;
using JsonRows = std::vector<nlohmann::json>;
// Negative, 0 or positive, like CompareTo.
using CardIdComparison = std::function<int(const std::string&, const std::string&)>;

class GameDataManager {
public:
    // The process's hub, made on first use and dropped by the process reset.
    [[nodiscard]] static GameDataManager& Instance();

    static constexpr std::string_view newTypeString = "New";

    // ---- Catalogue ----
    void CardVOListToDict(std::vector<CardPtr> list);
    [[nodiscard]] std::vector<CardPtr> CardVODictToList() const { return m_cards; }
    void CheckCardsConfig();
    [[nodiscard]] CardPtr GetCardVO(std::string_view id) const;
    [[nodiscard]] std::string GetCardVOKey(std::size_t position) const;
    void RemoveCardO(std::string_view) {}
    [[nodiscard]] const std::vector<CardPtr>& CardsConfig() const { return m_cards; }
    // The hook the start-up load calls once the pictures are in; nothing to do yet.
    void InitCardsData() {}

    // ---- Categories ----
    [[nodiscard]] const std::vector<CategoryPtr>& CategoryConfig() const { return m_categoryConfig; }
    // Stores the list, then rebuilds every category list and the New list.
    void SetCategoryConfig(std::vector<CategoryPtr> categories);
    void InitCardsConfigByCategory();
    void InitNewPictureList();
    // The library's New-list order (newest first, today's free pictures in front), which also marks
    // the pictures' flags; set by the library, reset with the hub. Without it the hub sorts newest
    // first itself.
    // answered by library/: GameDataManager::newListOrder
    std::function<void(std::vector<std::string>&)> newListOrder;
    void AddCardCategory(const std::string& key, CardIdListPtr list, const CardIdComparison& sort = {});
    void AddCardCategoryByID(std::string_view id, CardIdListPtr list, const CardIdComparison& sort = {});
    void InsertCardToCategory(const std::string& category, const std::string& cardId, std::size_t ord);
    void RemoveCardCategory(const std::string& key);
    void RemoveCardCategory(const std::string& key, const CardIdList& list);
    void RemoveCardCategoryByID(std::string_view id, const CardIdList& list);
    void RemoveAllCardCategory(const CardIdList& list);
    [[nodiscard]] CardIdListPtr GetCurCategoryCardIds(const std::string& key) const;
    [[nodiscard]] CardIdListPtr GetCurCategoryCardIds(std::size_t index);
    // Sorted by CompareTo on every read.
    [[nodiscard]] const std::vector<CategoryPtr>& CurCategoryConfig();

    // ---- Texture-version registries (rows keyed by their "id") ----
    void TextureAssetVOListToDict(const JsonRows& list) { FillRegistry(m_textureAssets, list); }
    void TextureAssetServerVOListToDict(const JsonRows& list) { FillRegistry(m_textureAssetsServer, list); }
    [[nodiscard]] JsonRows TextureAssetVODictToList() const { return m_textureAssets; }
    [[nodiscard]] JsonRows TextureAssetServerVODictToList() const { return m_textureAssetsServer; }
    [[nodiscard]] const nlohmann::json* GetTextureAssetV0(std::string_view id) const;
    [[nodiscard]] const nlohmann::json* GetTextureServerAssetV0(std::string_view id) const;
    // Adds or replaces the local entry and saves the local registry at once.
    void UpdateTextureAsset(const nlohmann::json& entry);

    // ---- Themes ----
    // Hands the shielded themes of a rookie player to the activity centre's lock.
    void CheckThemeConfig();
    // The library's featured theme (TypePageController.featureThemeData), chosen by
    // CatalogueQueries::TryHandleThemeFeature.
    std::optional<nlohmann::json> featureThemeData;

    // ---- Every other kind's list ----
    // Stores the table and raises globalValueAssigned with it (the loaders set it this way).
    void SetGlobalConfig(std::vector<GlobalConfigVo> list) {
        GlobalConfig = std::move(list);
        globalValueAssigned.Raise(GlobalConfig);
    }
    static inline engine::Event<const std::vector<GlobalConfigVo>&> globalValueAssigned;

    std::vector<NextPicVO> NextPicConfig;
    std::vector<GlobalConfigVo> GlobalConfig;
    std::vector<ResVersionVo> ResVersionConfig;
    std::vector<std::string> RecommendConfig;
    std::vector<PushInfoVo> PushConfig;
    JsonRows TopBannerConfig;  // the banner rows, as the cache file keeps them
    // The banners the carousel shows, prepared from the rows (CatalogueQueries::PrepareTopBanners).
    std::vector<TopBannerCellViewData> topBanners;
    JsonRows ThemeConfig;
    // The activity rows in server order, each list replaced whole by an apply or a load.
    std::vector<AccumulationData> AccumulationActivityConfig;
    std::vector<FlopData> FlopActivityConfig;
    std::vector<RookiePlanData> RookiePlanDataConfig;
    JsonRows FruitionConfig;
    JsonRows ObjectAssetsConfig;
    JsonRows GameStoreItemDataConfig;
    JsonRows ClimbTowerConfig;

    // ---- Server side: fetch, batch apply, local start ----
    // The login sequence's entry: GetAllStaticData(false) once the account has logged in, then
    // TryFinishLoginData each frame until it answers true (local files or the server batch in).
    void GetAllStaticData(bool isInGame) { RequestAllData(isInGame); }
    [[nodiscard]] bool TryFinishLoginData();

    void RequestAllData(bool isInGame);
    void RequestOtherData(bool isInGame);
    // One kind's request (every kind but Recommend and the two without resource names).
    void RequestData(DataType kind, bool isInGame);
    void RequestThemeData(bool isInGame) { RequestData(DataType::Theme, isInGame); }
    void RequestObjectAssetData(bool isInGame) { RequestData(DataType::ObjectAsset, isInGame); }
    void RequestRecommendData(bool isInGame);
    void RequestRecommendDataByChangeAccount();

    void UpdateServerData(bool isInGame);
    // A batch whose moves a kill cut short goes live whole (run before the local files load).
    void FinishInterruptedBatch();
    [[nodiscard]] bool IsAllDataLoadFinish() const;
    [[nodiscard]] bool IsCanReconnect(DataType kind, bool isInGame);
    void LoadAllDataFromLocal();
    void LoadLocalAllData();
    void LoadTextureData();
    void InitResVersionConfig();
    void InitLoadServerData();
    void InitReconncetTimesData();
    [[nodiscard]] bool IsLoadServerData(DataType kind) const;
    void SetLoadServerData(DataType kind, bool value);
    void AddDataToCache(DataType kind, std::string text);
    void ClearData();
    void UpdateDataError(bool isInGame);
    void SetRefreshUI(RefreshType type, bool value) { m_refresh[type] = value; }
    [[nodiscard]] bool IsRefreshUI(RefreshType type, bool autoHide);
    [[nodiscard]] bool IsNeedLoadServerData() const { return m_isNeedLoadServerData; }
    [[nodiscard]] bool IsNeedLoadObjectAssetsConfig() const;
    // The object-asset rows as the registry's records; rows that are not records are left out.
    [[nodiscard]] std::vector<ObjectAssetV0> ObjectAssetList() const;
    // The object-asset rows into the registry (the saved list of a local start), then, when the
    // list is wanted now, its version check and downloads (the language table among them).
    void RegisterObjectAssets() const;
    [[nodiscard]] bool IsLoadLanguage() const { return IsLoadServerData(DataType::Language); }
    [[nodiscard]] bool IsLoadLocalDataFinish() const { return m_isLoadLocalDataFinish; }
    // The language table arrived: the flag is set and the language reader drops its table.
    void LoadDataSuccess();

    // The kinds awaited in the current batch, and the cached reply texts in arrival order.
    [[nodiscard]] const std::vector<DataType>& NeedDataTypeList() const { return m_needDataTypeList; }
    // Adds a kind to the awaited list unless it is there already.
    void AddNeedDataType(DataType kind);
    [[nodiscard]] const std::vector<std::pair<DataType, std::string>>& CacheJsonData() const {
        return m_cacheJsonData;
    }

    // Decoders: each writes its kind's staging file and answers whether it did.
    [[nodiscard]] bool DecodeCardData(std::string_view text);
    [[nodiscard]] bool DecodeCategoryData(std::string_view text);
    [[nodiscard]] bool DecodeNextPicData(std::string_view text);
    [[nodiscard]] bool DecodeGlobalConfigData(std::string_view text);
    [[nodiscard]] bool DecodeRecommendData(std::string_view text, bool& changed);
    // The three activity kinds: a row that does not read is left out with a log line.
    [[nodiscard]] bool DecodeActivityData(std::string_view text);
    [[nodiscard]] bool DecodeFlopActivityData(std::string_view text);
    [[nodiscard]] bool DecodeRookiePlanData(std::string_view text);
    // The kinds whose rows stay JSON objects (banners, themes, achievements, assets, store items,
    // the climb tower).
    [[nodiscard]] bool DecodeRowsData(DataType kind, std::string_view text);
    [[nodiscard]] bool Decode(DataType kind, std::string_view text, bool& recommendChanged);
    // The recommendation text: "[" and "]" trimmed from both ends, split at ",", each id trimmed
    // of blanks and quotes; empty pieces dropped.
    [[nodiscard]] static std::vector<std::string> ParseRecommendIds(std::string_view text);

    // Raised for every failed fetch with its GameErrorCode and the reply's message; the analytics
    // reporter forwards it.
    static inline engine::Event<GameErrorCode, std::string> gameErrorEvent;
    // The combined reply said the account is in conflict: the account layer logs in again
    // (OfflineAccountManager.LoginGameBySelf), and the login sequence starts a new fetch.
    static inline engine::Event<> accountConflictEvent;
    // Raised at the end of every LoadLocalAllData: the account layer binds or re-initialises the
    // account there (OfflineAccountManager's IsNeedBindAccount and IsChangeAccount).
    static inline engine::Event<> localDataLoadedEvent;
    // Raised after every load of the achievement rows (FruitionConfig): the local load at start and
    // each server batch that carried them; the achievements rebuild their model.
    static inline engine::Event<> fruitionConfigLoaded;
    // Re-logins asked for by conflict replies in one run; past it a conflict is a plain failure.
    static constexpr int kMaxConflictRelogins = 3;

private:
    void OnAllDataReply(bool isInGame, int code, const std::string& data, const std::string& message);
    void OnKindReply(DataType kind, bool isInGame, int code, const std::string& result,
                     const std::string& data, const std::string& message);
    void FailFetch(DataType kind, bool isInGame, int code, const std::string& message);
    [[nodiscard]] bool IsAwaited(DataType kind) const;
    [[nodiscard]] static bool WriteBatchMarker(const std::vector<DataType>& kinds);
    // Moves the kinds' staging files live, then their versions, then drops the marker.
    std::vector<DataType> CommitBatch(const std::vector<DataType>& kinds);
    void LoadCacheData(const std::vector<DataType>& kinds);

    static void FillRegistry(JsonRows& registry, const JsonRows& list);
    static const nlohmann::json* FindRow(const JsonRows& registry, std::string_view id);
    [[nodiscard]] CategoryPtr FirstConfigCategory(std::string_view key) const;
    [[nodiscard]] bool IsShown(std::string_view key) const;
    void EnsureShown(std::string_view key);
    [[nodiscard]] std::vector<std::string> OrderNewList(const std::vector<std::string>& ids);

    // Release instants by date text: each text is converted once per catalogue, since a
    // conversion asks the system for the zone.
    class ReleaseTimes {
    public:
        // Reads the clock; a new catalogue also forgets the converted texts.
        void Restart(bool newCatalogue);
        [[nodiscard]] bool Released(const std::string& date);
        [[nodiscard]] bool IsNew(const std::string& date);
        [[nodiscard]] bool IsToday(const std::string& date);
        [[nodiscard]] std::int64_t Instant(const std::string& date);

    private:
        [[nodiscard]] double DaysSince(const std::string& date) {
            return (m_now - static_cast<double>(Instant(date))) / 86400000.0;
        }
        std::unordered_map<std::string, std::int64_t> m_instants;
        double m_now = 0;
    };

    ReleaseTimes m_release;
    std::vector<CardPtr> m_cards;
    CardIdIndex m_cardIndex;
    std::vector<std::string> m_cardsConfigKeys;
    std::vector<CategoryPtr> m_categoryConfig;
    std::vector<CategoryPtr> m_curCategoryConfig;
    std::unordered_map<std::string, CardIdListPtr> m_cardsConfigByTypeDict;
    JsonRows m_textureAssets;
    JsonRows m_textureAssetsServer;

    std::map<DataType, bool> m_loadServerData;
    std::map<DataType, int> m_reconnectTimes;
    std::vector<DataType> m_needDataTypeList;
    std::vector<std::pair<DataType, std::string>> m_cacheJsonData;
    std::map<RefreshType, bool> m_refresh;
    bool m_isLoadAllData = false;
    bool m_isLoadLocalDataFinish = false;
    bool m_isNeedLoadServerData = true;
    int m_conflictRelogins = 0;
    // Replies of requests sent by an older hub (a test's process reset) find it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

public:
    GameDataManager();
};
