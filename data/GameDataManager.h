#pragma once
// The data hub's catalogue: pictures by id in catalogue order, the categories as loaded and as
// shown, one ordered id list per category key, the New list, the lists of every other server data
// kind, and the two texture-version registries. Records and lists are shared by reference: a list
// handed out sees later edits, and a list handed in becomes that very list. Main thread only.
//
// The rows of kinds whose records belong to folders above this one (banners, themes, activities,
// achievements, assets, store items, the climb tower) are kept as JSON objects until their owners
// give them record types; the cache files store them unchanged.

#include "core/CardVO.h"
#include "core/ConfigRecords.h"
#include "core/NextPicVO.h"

#include <nlohmann/json.hpp>

#include <functional>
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
    std::vector<NextPicVO> NextPicConfig;
    std::vector<GlobalConfigVo> GlobalConfig;
    std::vector<ResVersionVo> ResVersionConfig;
    std::vector<std::string> RecommendConfig;
    std::vector<PushInfoVo> PushConfig;
    JsonRows TopBannerConfig;
    JsonRows ThemeConfig;
    JsonRows AccumulationActivityConfig;
    JsonRows FruitionConfig;
    JsonRows ObjectAssetsConfig;
    JsonRows FlopActivityConfig;
    JsonRows RookiePlanDataConfig;
    JsonRows GameStoreItemDataConfig;
    JsonRows ClimbTowerConfig;

private:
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
    std::unordered_map<std::string, std::size_t> m_cardIndex;
    std::vector<std::string> m_cardsConfigKeys;
    std::vector<CategoryPtr> m_categoryConfig;
    std::vector<CategoryPtr> m_curCategoryConfig;
    std::unordered_map<std::string, CardIdListPtr> m_cardsConfigByTypeDict;
    JsonRows m_textureAssets;
    JsonRows m_textureAssetsServer;
};
