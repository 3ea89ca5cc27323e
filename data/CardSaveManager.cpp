/*
 * Stores game configuration as JSON files whose top object holds one list, and fills the
 * GameDataManager hub from them. Saves go to the live file or to a staging file beside it; a
 * ReCache call then moves the staged file to the live name, so the live file stays untouched until
 * that step. Loaders read only live files, leave out single rows that do not map, and hand the
 * rest to the hub. When no usable list is found, nearly all of them turn to StaticResourceManager
 * instead. Pictures have their own writer and reader; the other kinds share the helpers below.
 */
#include "data/CardSaveManager.h"

#include "data/CardListReader.h"
#include "data/CatalogueQueries.h"
#include "data/ConfigRecordsJson.h"
#include "data/GameDataManager.h"
#include "data/StaticResourceManager.h"

#include "core/CommonUtil.h"
#include "core/PathConstant.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"

#include <array>
#include <charconv>

namespace {

GameDataManager& Hub() { return GameDataManager::Instance(); }

bool WriteText(const std::string& text, const std::string& path) {
    // Empty text is what Wrap returns after a failed serialisation. Refusing it keeps the file
    // already on disk and gives the caller false.
    if (text.empty()) return false;
    return CommonUtil::SaveDataToLocal(text, path);
}

std::string Target(std::string_view name, bool staging) {
    return staging ? CardSaveManager::StagingPath(name) : CardSaveManager::LivePath(name);
}

// The staged path goes first, the live path second. Until this has run, the loaders still see the
// previous live file, because they never look at staging names.
void Move(std::string_view name) {
    CommonUtil::ReFileName(CardSaveManager::StagingPath(name), CardSaveManager::LivePath(name));
}

// The wrapper's text: one member holding the array.
template <typename List>
std::string Wrap(std::string_view field, const List& list) {
    // Converting the list or dumping it can throw. The exception ends here as a log line and empty
    // text, which WriteText turns into a failed save.
    try {
        nlohmann::json wrapper = nlohmann::json::object();
        wrapper[std::string(field)] = list;
        return engine::io::DumpJson(wrapper);
    } catch (const std::exception& error) {
        engine::Log::Error("cannot serialise {}: {}", field, error.what());
        return {};
    }
}

// Copies the records out of their shared pointers so that the list serialises as plain rows. Null
// entries are dropped: {a, null, b} is stored as two rows.
template <typename T>
std::vector<T> Values(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<T> values;
    values.reserve(list.size());
    for (const auto& entry : list)
        if (entry) values.push_back(*entry);
    return values;
}

// The wrapper's list member; absent (logged) when the file is missing, unreadable or no wrapper.
std::optional<nlohmann::json> ReadList(std::string_view name, std::string_view field) {
    const std::string path = CardSaveManager::LivePath(name);
    // A missing file ends the read without a log line; each of the failures below writes one.
    if (!engine::io::IsFile(path)) return std::nullopt;
    auto text = CommonUtil::LoadDataToLocal(path);
    if (!text) {
        engine::Log::Error("[LoadDataToObject] ex:{}", text.GetError().Message());
        return std::nullopt;
    }
    // The last argument switches exceptions off, so a syntax error comes back as a discarded
    // value, which has to be tested before anything else is done with it.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        engine::Log::Error("[LoadDataToObject] ex:{} is not JSON", path);
        return std::nullopt;
    }
    // A top level that is not an object is given the end iterator, so the next test covers it
    // together with a missing member. An empty array passes and is returned as a list.
    const auto member = parsed.is_object() ? parsed.find(field) : parsed.end();
    if (member == parsed.end() || !member->is_array()) {
        engine::Log::Error("[LoadDataToObject] ex:{} holds no list \"{}\"", path, field);
        return std::nullopt;
    }
    // The iterator points into the local document, so the list is moved out before that document
    // is destroyed, which saves copying every row.
    return std::move(*member);
}

// Rows that do not map are skipped, each with a log line.
template <typename T>
std::optional<std::vector<T>> ReadRecords(std::string_view name, std::string_view field) {
    std::optional<nlohmann::json> list = ReadList(name, field);
    if (!list) return std::nullopt;
    std::vector<T> rows;
    rows.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The try block sits inside the loop so that a bad row costs only itself: if row 1 of 3
        // throws, rows 0 and 2 are returned. If all rows fail, the result is an empty vector and
        // not nullopt, so a caller that tests only for nullopt treats the file as loaded.
        try {
            rows.push_back((*list)[i].template get<T>());
        } catch (const std::exception& error) {
            engine::Log::Error("{}: row {} skipped: {}", name, i, error.what());
        }
    }
    return rows;
}

// Keeps the rows as JSON and checks only that each is an object; their members are not looked at
// here. As in ReadRecords, nullopt means there was no list, while an empty result means that the
// list had no usable row.
std::optional<JsonRows> ReadRows(std::string_view name, std::string_view field) {
    std::optional<nlohmann::json> list = ReadList(name, field);
    if (!list) return std::nullopt;
    JsonRows rows;
    rows.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].is_object())
            rows.push_back(std::move((*list)[i]));
        else
            engine::Log::Error("{}: row {} skipped: not an object", name, i);
    }
    return rows;
}

// The stored form of a release date is "MM-dd-yy[:HH]"; a row with any other text is dropped.
bool ReadableDate(const CardVO& card) {
    // A picture without a release date is kept; only text that is present but does not read counts
    // against a row.
    if (card.releaseDate.empty()) return true;
    // The minimum date (year 1) stands for a text that does not read; a read one is 2000 or later.
    return CommonUtil::StringToDateTime(card.releaseDate).Year() != CommonUtil::MinDate().Year();
}

// The read list without the rows whose release date does not read (each logged).
engine::Result<std::vector<CardPtr>> WithReadableDates(engine::Result<std::vector<CardPtr>> read) {
    if (!read) return read.GetError();
    std::vector<CardPtr> cards = std::move(*read);
    // The remaining pictures keep their order. The pointers can be dereferenced without a test
    // because the card reader adds only cards it has created.
    std::erase_if(cards, [](const CardPtr& card) {
        if (ReadableDate(*card)) return false;
        engine::Log::Error("card.data: picture {} skipped: release date \"{}\" does not read", card->id,
                           card->releaseDate);
        return true;
    });
    return cards;
}

// The JSON kinds' table.
struct RowsKind {
    // Ties a file name to its wrapper member and to the hub list it fills. Saving and loading use
    // the same entry, so they cannot disagree about the member name. The hub list is a pointer to
    // member, and only LoadRows uses it; SaveRows writes whatever list it is given.
    std::string_view name;
    std::string_view field;
    JsonRows GameDataManager::*rows;
};

constexpr RowsKind kBanner{CardSaveManager::cacheBannerFile, "bannerConfig",
                           &GameDataManager::TopBannerConfig};
constexpr RowsKind kTheme{CardSaveManager::cacheThemeFile, "datas", &GameDataManager::ThemeConfig};
constexpr RowsKind kFruition{CardSaveManager::FruitionName, "fruitionConfig",
                             &GameDataManager::FruitionConfig};
constexpr RowsKind kObjectAsset{CardSaveManager::ObjectAssetName, "objectAssetConfig",
                                &GameDataManager::ObjectAssetsConfig};
constexpr RowsKind kStoreItem{CardSaveManager::cacheGameStoreItemFile, "dataConfig",
                              &GameDataManager::GameStoreItemDataConfig};
constexpr RowsKind kClimbTower{CardSaveManager::climbTowerName, "climbTowerConfig",
                               &GameDataManager::ClimbTowerConfig};
// Both texture files use this one member name; only the file name tells them apart.
constexpr std::string_view kTextureField = "textureAssetConfig";

bool SaveRows(const RowsKind& kind, const nlohmann::json::array_t& list, bool staging) {
    return WriteText(Wrap(kind.field, list), Target(kind.name, staging));
}

// True when the file gave the hub its rows.
bool LoadRows(const RowsKind& kind, bool emptyIsMissing) {
    // On success the rows replace the hub's whole list, with no merging; on false the hub's list
    // is left as it was. With emptyIsMissing set, a file holding [] gives false just like an
    // absent one, so the caller falls back to its request.
    std::optional<JsonRows> rows = ReadRows(kind.name, kind.field);
    if (!rows || (emptyIsMissing && rows->empty())) return false;
    Hub().*kind.rows = std::move(*rows);
    return true;
}

constexpr std::string_view kActivityField = "dataConfig";

template <typename Row>
bool SaveActivityRows(std::string_view name, const std::vector<Row>& rows) {
    // An ordered_json object keeps its members in insertion order, where plain nlohmann::json
    // would sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Row& row : rows) list.push_back(ToStored(row));
    nlohmann::ordered_json wrapper = nlohmann::ordered_json::object();
    wrapper[std::string(kActivityField)] = std::move(list);
    // The activity kinds are written to staging only, so a save reaches LoadActivityRows only
    // after the matching ReCache call.
    return WriteText(engine::io::DumpJson(wrapper), Target(name, true));
}

// The file's rows into the hub's list, or the built-in table when the file gives none.
template <typename Row>
void LoadActivityRows(std::string_view name, std::vector<Row> GameDataManager::*rows,
                      engine::Result<Row> (*read)(const nlohmann::json&), void (*builtIn)()) {
    std::optional<nlohmann::json> list = ReadList(name, kActivityField);
    // Only an absent list leads to the fallback. A stored list with no rows still goes through
    // ReadActivityRows, and the result replaces the hub's rows.
    if (!list) {
        builtIn();
        return;
    }
    // The first character of the file name is cut off before it is passed on. The name must not be
    // empty, since substr(1) would then throw.
    Hub().*rows = ReadActivityRows<Row>(name.substr(1), *list, read);
}

}  // namespace

// The name is appended directly and no separator is added here, so the path or the name has to
// supply it.
std::string CardSaveManager::LivePath(std::string_view name) {
    return PathConstant::PersistentDataPath() + std::string(name);
}

// The suffix goes after the full live name, so both files share a directory and the later move is
// a plain rename.
std::string CardSaveManager::StagingPath(std::string_view name) {
    return LivePath(name) + std::string(CacheSuffix);
}

// ---- Pictures ----

std::string CardSaveManager::CardListToJson(const std::vector<CardPtr>& list) {
    std::string out;
    // A size estimate of 700 bytes per picture, so 1000 pictures reserve 700064 bytes. Longer text
    // still fits, at the cost of the string growing.
    out.reserve(64 + list.size() * 700);
    out += "{\"cardsConfig\":[";
    bool first = true;
    for (const CardPtr& card : list) {
        // Null entries are skipped before the comma is written, so {null, a, null, b} gives [a,b]
        // with no stray comma. An empty list still yields a complete wrapper, which WriteText
        // accepts.
        if (!card) continue;
        if (!first) out += ',';
        first = false;
        AppendCardJson(out, *card);
    }
    out += "]}";
    return out;
}

// Applies the same date filter as LoadCardData, so text and file give the same pictures for the
// same content.
engine::Result<std::vector<CardPtr>> CardSaveManager::CardListFromJson(std::string_view text) {
    return WithReadableDates(ReadCardList(text));
}

// Writes the hub's current pictures straight to the live file. The overload below takes a separate
// list, writes it to staging and leaves the hub alone.
void CardSaveManager::SaveCardData() {
    (void)WriteText(CardListToJson(Hub().CardVODictToList()), LivePath(CardName));
}

bool CardSaveManager::SaveCardData(const std::vector<CardPtr>& list) {
    return WriteText(CardListToJson(list), StagingPath(CardName));
}

void CardSaveManager::ReCacheCardData() { Move(CardName); }

void CardSaveManager::LoadCardData() {
    const std::string path = LivePath(CardName);
    // Stays unset both when the file is missing and when the read fails, so one test below sends
    // either case to the request. A file that reads as an empty list does set it and counts as
    // loaded.
    std::optional<std::vector<CardPtr>> cards;
    if (engine::io::IsFile(path)) {
        auto list = WithReadableDates(ReadCardListFile(path));
        if (list)
            cards = std::move(*list);
        else
            engine::Log::Error("[LoadDataToObject] ex:{}", list.GetError().Message());
    }
    if (!cards) {
        StaticResourceManager::RequestNewCardsData();
        return;
    }
    // The pictures go into the hub first, because the check takes no argument and can only work on
    // what the hub already holds.
    Hub().CardVOListToDict(std::move(*cards));
    Hub().CheckCardsConfig();
}

// ---- Categories ----

void CardSaveManager::SaveCategoryData() {
    (void)WriteText(Wrap("categoryConfig", Values(Hub().CategoryConfig())), LivePath(CategoryName));
}

bool CardSaveManager::SaveCategoryData(const std::vector<CategoryPtr>& list) {
    return WriteText(Wrap("categoryConfig", Values(list)), StagingPath(CategoryName));
}

void CardSaveManager::ReCacheCategoryData() { Move(CategoryName); }

void CardSaveManager::LoadCategoryData() {
    auto rows = ReadRecords<CategoryVO>(CategoryName, "categoryConfig");
    if (!rows) {
        StaticResourceManager::RequestCategoryData();
        return;
    }
    std::vector<CategoryPtr> categories;
    categories.reserve(rows->size());
    // The hub keeps categories as shared pointers, so each row is moved into its own record;
    // Values does the reverse when they are saved.
    for (CategoryVO& row : *rows) categories.push_back(std::make_shared<CategoryVO>(std::move(row)));
    Hub().SetCategoryConfig(std::move(categories));
}

// ---- Next pictures ----

void CardSaveManager::SaveNextPicData() {
    (void)WriteText(Wrap("nextPicConfig", Hub().NextPicConfig), LivePath(NextPicName));
}

bool CardSaveManager::SaveNextPicData(const std::vector<NextPicVO>& list) {
    return WriteText(Wrap("nextPicConfig", list), StagingPath(NextPicName));
}

void CardSaveManager::ReCacheNextPicData() { Move(NextPicName); }

void CardSaveManager::LoadNextPicData() {
    auto rows = ReadRecords<NextPicVO>(NextPicName, "nextPicConfig");
    // Only a missing list triggers the request. An empty one is accepted and clears the hub's next
    // pictures.
    if (!rows) {
        StaticResourceManager::RequestNextPicData();
        return;
    }
    Hub().NextPicConfig = std::move(*rows);
}

// ---- Global configuration ----

void CardSaveManager::SaveGlobalConfigData() {
    (void)WriteText(Wrap("globalConfigs", Hub().GlobalConfig), LivePath(GlobalConfigName));
}

bool CardSaveManager::SaveGlobalConfigData(const std::vector<GlobalConfigVo>& list) {
    return WriteText(Wrap("globalConfigs", list), StagingPath(GlobalConfigName));
}

void CardSaveManager::ReCacheGlobalConfigData() { Move(GlobalConfigName); }

void CardSaveManager::LoadGlobalConfigData() {
    auto rows = ReadRecords<GlobalConfigVo>(GlobalConfigName, "globalConfigs");
    if (!rows) {
        StaticResourceManager::RequestGlobalConfigData();
        return;
    }
    // Goes through the hub's setter, whereas the next pictures and recommendations are assigned to
    // their lists directly. Keep the setter when changing this, so that whatever it does beyond
    // storing the rows is not bypassed.
    Hub().SetGlobalConfig(std::move(*rows));
}

// ---- Recommendations ----

void CardSaveManager::SaveRecommendData() {
    (void)WriteText(Wrap("recommendConfig", Hub().RecommendConfig), LivePath(RecommendName));
}

bool CardSaveManager::SaveRecommendData(const std::vector<std::string>& list) {
    return WriteText(Wrap("recommendConfig", list), StagingPath(RecommendName));
}

void CardSaveManager::ReCacheRecommendData() { Move(RecommendName); }

void CardSaveManager::LoadRecommendData() {
    auto rows = ReadRecords<std::string>(RecommendName, "recommendConfig");
    // Unlike the next pictures, an empty recommendation list counts as missing. Because rows that
    // are not strings are skipped, a file with only such rows ends here too.
    if (!rows || rows->empty()) {
        StaticResourceManager::RequestRecommendData();
        return;
    }
    Hub().RecommendConfig = std::move(*rows);
}

// ---- Resource versions ----

void CardSaveManager::SaveResVersionData() {
    (void)WriteText(Wrap("resVersionConfig", Hub().ResVersionConfig), LivePath(ResVersionName));
}

// Resource versions have no staging form here: they are saved straight to the live file, and there
// is no ReCache step to wait for.
void CardSaveManager::LoadResVersionData() {
    auto rows = ReadRecords<ResVersionVo>(ResVersionName, "resVersionConfig");
    if (!rows) {
        StaticResourceManager::RequestResVersionData();
        return;
    }
    Hub().ResVersionConfig = std::move(*rows);
}

// With the file gone, the next LoadResVersionData finds no list and requests the versions again.
void CardSaveManager::DeleteResVersionData() { CommonUtil::DeleteLocalFile(LivePath(ResVersionName)); }

// ---- Kinds kept as JSON rows ----

// An empty list is a list: the server has no banner or theme to show now.
bool CardSaveManager::SaveTopBannerData(const nlohmann::json::array_t& dataList, bool isCacheSuffix) {
    // With isCacheSuffix true the list goes to staging and needs ReCacheTopBannerData before a
    // load sees it; with false it replaces the live file at once.
    return SaveRows(kBanner, dataList, isCacheSuffix);
}
void CardSaveManager::ReCacheTopBannerData() { Move(cacheBannerFile); }
void CardSaveManager::LoadTopBannerData() {
    if (!LoadRows(kBanner, false)) {
        StaticResourceManager::RequestTopBannerConfigData();
        return;
    }
    // Runs only when the file supplied the rows; after a request this method returns without
    // preparing any banners.
    CatalogueQueries::PrepareTopBanners(true);
}

bool CardSaveManager::SaveThemeData(const nlohmann::json::array_t& dataList, bool isCacheSuffix) {
    return SaveRows(kTheme, dataList, isCacheSuffix);
}
void CardSaveManager::ReCacheThemeData() { Move(cacheThemeFile); }
void CardSaveManager::LoadThemeData() {
    if (!LoadRows(kTheme, false)) {
        StaticResourceManager::RequestThemeConfigData();
        return;
    }
    // Reached only with rows from the file already in the hub, as the request path returns above.
    Hub().CheckThemeConfig();
}

// ---- Activity rows ----

bool CardSaveManager::SaveActivityData(const std::vector<AccumulationData>& list) {
    return SaveActivityRows(cacheAccumulationActivityFile, list);
}
void CardSaveManager::ReCacheActivityData() { Move(cacheAccumulationActivityFile); }
void CardSaveManager::LoadActivityData() {
    // The row converter and the fallback are passed as plain function pointers, so another
    // activity kind needs only its file name, hub list and these two functions.
    LoadActivityRows(cacheAccumulationActivityFile, &GameDataManager::AccumulationActivityConfig,
                     &AccumulationDataFromStored, &StaticResourceManager::RequestActivityData);
}

bool CardSaveManager::SaveFlopActivityData(const std::vector<FlopData>& list) {
    return SaveActivityRows(cacheFlopActivityFile, list);
}
void CardSaveManager::ReCacheFlopActivityData() { Move(cacheFlopActivityFile); }
void CardSaveManager::LoadFlopActivityData() {
    LoadActivityRows(cacheFlopActivityFile, &GameDataManager::FlopActivityConfig, &FlopDataFromStored,
                     &StaticResourceManager::RequestFlopActivityData);
}

bool CardSaveManager::SaveRookiePlanData(const std::vector<RookiePlanData>& list) {
    return SaveActivityRows(cacheRookiePlanFile, list);
}
void CardSaveManager::ReCacheRookiePlanData() { Move(cacheRookiePlanFile); }
void CardSaveManager::LoadRookiePlanData() {
    LoadActivityRows(cacheRookiePlanFile, &GameDataManager::RookiePlanDataConfig, &RookiePlanDataFromStored,
                     &StaticResourceManager::RequestRookiePlanData);
}

void CardSaveManager::SaveFruitionData() { (void)SaveRows(kFruition, Hub().FruitionConfig, false); }
bool CardSaveManager::SaveFruitionData(const nlohmann::json::array_t& list) {
    return SaveRows(kFruition, list, true);
}
void CardSaveManager::ReCacheFruitionData() { Move(kFruition.name); }
void CardSaveManager::LoadFruitionData() {
    if (!LoadRows(kFruition, false)) StaticResourceManager::RequestFruitionData();
    // Raised on both paths, after the rows are stored or the request call has returned, so
    // subscribers are told even when the file gave nothing.
    GameDataManager::fruitionConfigLoaded.Raise();
}

void CardSaveManager::SaveTextureServerAssetData() {
    (void)WriteText(Wrap(kTextureField, Hub().TextureAssetServerVODictToList()),
                    LivePath(TextureAssetServerName));
}
bool CardSaveManager::SaveTextureServerAssetData(const nlohmann::json::array_t& list) {
    return WriteText(Wrap(kTextureField, list), StagingPath(TextureAssetServerName));
}
void CardSaveManager::ReCacheTextureServerData() { Move(TextureAssetServerName); }
void CardSaveManager::LoadTextureServerAssetData() {
    // There is no fallback request for this kind: without a readable list, the hub's server
    // textures stay as they are.
    if (auto rows = ReadRows(TextureAssetServerName, kTextureField))
        Hub().TextureAssetServerVOListToDict(*rows);
}

void CardSaveManager::SaveTextureAssetData() {
    (void)WriteText(Wrap(kTextureField, Hub().TextureAssetVODictToList()), LivePath(TextureAssetName));
}
void CardSaveManager::LoadTextureAssetData() {
    auto rows = ReadRows(TextureAssetName, kTextureField);
    // An empty list counts as missing here, while the server texture list above is passed on even
    // when it is empty.
    if (!rows || rows->empty()) {
        StaticResourceManager::RequestTextureAssetData();
        return;
    }
    Hub().TextureAssetVOListToDict(*rows);
}

bool CardSaveManager::SaveObjectAssetData(const nlohmann::json::array_t& list, bool isCacheSuffix) {
    return SaveRows(kObjectAsset, list, isCacheSuffix);
}
void CardSaveManager::ReCacheObjectAssetData() { Move(kObjectAsset.name); }
void CardSaveManager::LoadObjectAssetData() {
    // This is the one RowsKind load that treats an empty list as missing, so RegisterObjectAssets
    // runs only when the file gave at least one row.
    if (!LoadRows(kObjectAsset, true)) {
        StaticResourceManager::RequestObjectAssetData();
        return;
    }
    // The assets a run downloaded (the language table) serve the next one, offline too.
    Hub().RegisterObjectAssets();
}

void CardSaveManager::SaveGameStoreItemData() {
    (void)SaveRows(kStoreItem, Hub().GameStoreItemDataConfig, false);
}
bool CardSaveManager::SaveGameStoreItemData(const nlohmann::json::array_t& list) {
    return SaveRows(kStoreItem, list, true);
}
void CardSaveManager::ReCacheGameStoreItemData() { Move(kStoreItem.name); }
void CardSaveManager::LoadGameStoreItemData() {
    // The request is the only follow-up: when the file gives rows, LoadRows has already stored
    // them and nothing more is done.
    if (!LoadRows(kStoreItem, false)) StaticResourceManager::RequestGameStoreItemData();
}

void CardSaveManager::SaveClimbTowerData() { (void)SaveRows(kClimbTower, Hub().ClimbTowerConfig, false); }
bool CardSaveManager::SaveClimbTowerData(const nlohmann::json::array_t& list) {
    return SaveRows(kClimbTower, list, true);
}
void CardSaveManager::ReCacheClimbTowerData() { Move(kClimbTower.name); }
void CardSaveManager::LoadClimbTowerData() {
    if (!LoadRows(kClimbTower, false)) StaticResourceManager::RequestClimbTowerData();
}

// Each loader deals with its own missing or unreadable file, so one bad file does not keep the
// later ones from loading. LoadFruitionData raises its event partway through, before the textures,
// object assets and climb tower rows are loaded, so a handler must not count on those being
// present.
void CardSaveManager::LoadAllLocalData() {
    LoadResVersionData();
    LoadGlobalConfigData();
    LoadCardData();
    LoadCategoryData();
    LoadNextPicData();
    LoadRecommendData();
    LoadTopBannerData();
    LoadThemeData();
    LoadActivityData();
    LoadFlopActivityData();
    LoadRookiePlanData();
    LoadGameStoreItemData();
    LoadFruitionData();
    // Textures are loaded through the hub here, not by a direct call to the two texture loaders of
    // this class.
    Hub().LoadTextureData();
    LoadObjectAssetData();
    LoadClimbTowerData();
}

void CardSaveManager::ClearAllLocalData() {
    // Every kind's live file: the rookie plans and store items too, or a cleared player would
    // keep the last account's plans and prices.
    constexpr std::array<std::string_view, 17> kFiles{CardName,
                                                      RecommendName,
                                                      CategoryName,
                                                      NextPicName,
                                                      ResVersionName,
                                                      cacheBannerFile,
                                                      cacheThemeFile,
                                                      cacheAccumulationActivityFile,
                                                      cacheFlopActivityFile,
                                                      FruitionName,
                                                      GlobalConfigName,
                                                      TextureAssetName,
                                                      TextureAssetServerName,
                                                      ObjectAssetName,
                                                      climbTowerName,
                                                      cacheRookiePlanFile,
                                                      cacheGameStoreItemFile};
    // The array size must match the number of names. A size set too high compiles, but the extra
    // entries are empty names, whose live path is the data directory itself. The loop deletes live
    // files only and does not touch the lists already in the hub.
    for (std::string_view name : kFiles) CommonUtil::DeleteLocalFile(LivePath(name));
    CommonUtil::DeleteAllObjectCache();
}
