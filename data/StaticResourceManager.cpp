#include "data/StaticResourceManager.h"

#include "data/CardSaveManager.h"
#include "data/CatalogueQueries.h"
#include "data/ConfigRecordsJson.h"
#include "data/GameDataManager.h"

#include "core/CommonUtil.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"
#include "engine/resources/Resources.h"

#include <charconv>

namespace {

const bool g_eventsReset = engine::RegisterProcessReset(
    engine::ResetStage::Objects, [] { StaticResourceManager::PushDataGetSuccess.Clear(); });

GameDataManager& Hub() { return GameDataManager::Instance(); }

std::string Resource(std::string_view name) { return "Base/JsonData/" + std::string(name); }

// The table's array; empty (logged) when it is missing or no array.
nlohmann::json LoadArray(std::string_view name) {
    const std::optional<std::string> text = engine::Resources::LoadText(Resource(name));
    if (!text) return nlohmann::json::array();
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_array()) {
        engine::Log::Error("built-in table {} is not a JSON array", name);
        return nlohmann::json::array();
    }
    return parsed;
}

template <typename T>
std::vector<T> LoadRecords(std::string_view name) {
    const nlohmann::json rows = LoadArray(name);
    std::vector<T> records;
    records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        try {
            records.push_back(rows[i].get<T>());
        } catch (const std::exception& error) {
            engine::Log::Error("built-in table {}: row {} skipped: {}", name, i, error.what());
        }
    }
    return records;
}

JsonRows LoadRows(std::string_view name) {
    nlohmann::json rows = LoadArray(name);
    JsonRows kept;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].is_object())
            kept.push_back(std::move(rows[i]));
        else
            engine::Log::Error("built-in table {}: row {} skipped: not an object", name, i);
    }
    return kept;
}

// The table's rows with their relative dates resolved.
nlohmann::json LoadDatedRows(std::string_view name) {
    nlohmann::json rows = LoadArray(name);
    const auto now = static_cast<std::int64_t>(Player::Instance().GetTimeStamp());
    for (nlohmann::json& row : rows) {
        if (!row.is_object()) continue;
        for (const char* key : {"time_s", "time_e"}) {
            const auto found = row.find(key);
            if (found != row.end() && found->is_string())
                *found = StaticResourceManager::ResolveRelativeDate(found->get<std::string>(), now);
        }
    }
    return rows;
}

}  // namespace

std::string StaticResourceManager::ResolveRelativeDate(std::string_view text, std::int64_t now) {
    if (text.size() < 3 || (text.front() != '+' && text.front() != '-') || text.back() != 'd')
        return std::string(text);
    int days = 0;
    const std::string_view digits = text.substr(1, text.size() - 2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), days);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::string(text);
    engine::LocalDateTime day = engine::WallClock::ToLocal(now);
    day.day += text.front() == '+' ? days : -days;
    day.hour = day.minute = day.second = day.millisecond = 0;
    // The zone's own normalisation carries a day past the month's end.
    return PlayerPrefHelper::FormatGeneralDateTime(
        engine::WallClock::ToLocal(engine::WallClock::FromLocal(day)));
}

void StaticResourceManager::RequestActivityData() {
    Hub().AccumulationActivityConfig = ReadActivityRows<AccumulationData>(
        "Activity", LoadDatedRows("Activity"), &AccumulationDataFromServer);
}

void StaticResourceManager::RequestFlopActivityData() {
    Hub().FlopActivityConfig =
        ReadActivityRows<FlopData>("ActivityFlip", LoadDatedRows("ActivityFlip"), &FlopDataFromServer);
}

void StaticResourceManager::RequestRookiePlanData() {
    Hub().RookiePlanDataConfig =
        ReadActivityRows<RookiePlanData>("RookiePlan", LoadArray("RookiePlan"), &RookiePlanDataFromServer);
}

void StaticResourceManager::RequestLocalPushData() {
    Hub().PushConfig = LoadRecords<PushInfoVo>("Localpush_android");
    engine::Log::Info("Push Config list:{}", Hub().PushConfig.size());
    PushDataGetSuccess.Raise();
}

void StaticResourceManager::RequestNextPicData() {
    Hub().NextPicConfig = LoadRecords<NextPicVO>("NextPic");
    engine::Log::Info("NextPic Config list:{}", Hub().NextPicConfig.size());
    CardSaveManager::SaveNextPicData();
}

void StaticResourceManager::RequestResVersionData() {
    Hub().ResVersionConfig = LoadRecords<ResVersionVo>("DataNumber");
    engine::Log::Info("ResVersionConfig Config list:{}", Hub().ResVersionConfig.size());
    CardSaveManager::SaveResVersionData();
}

void StaticResourceManager::RequestGlobalConfigData() {
    Hub().SetGlobalConfig(LoadRecords<GlobalConfigVo>("GlobalConfig"));
    CardSaveManager::SaveGlobalConfigData();
}

void StaticResourceManager::RequestNewCardsData() {
    std::vector<CardPtr> cards;
    for (CardVO& card : LoadRecords<CardVO>("Cards")) {
        if (card.id.empty()) {
            engine::Log::Error("built-in table Cards: a row without id skipped");
            continue;
        }
        // Converted before the catalogue computes its new and limited-free flags, so they are
        // computed from the stored form of the date.
        std::string date = CommonUtil::DateFormat(card.releaseDate);
        if (date.empty() && !card.releaseDate.empty()) {
            engine::Log::Error("built-in table Cards: picture {} skipped: release date \"{}\" does not read",
                               card.id, card.releaseDate);
            continue;
        }
        card.releaseDate = std::move(date);
        cards.push_back(std::make_shared<CardVO>(std::move(card)));
    }
    Hub().CardVOListToDict(std::move(cards));
    CardSaveManager::SaveCardData();
    Hub().CheckCardsConfig();
    Hub().InitCardsData();
}

void StaticResourceManager::RequestRecommendData() {
    std::vector<std::string> uids;
    if (const std::optional<std::string> text = engine::Resources::LoadText(Resource("Recommend"))) {
        std::string_view rest = *text;
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
        if (!rest.empty()) uids = CommonUtil::StringToList(rest);
    }
    Hub().RecommendConfig = std::move(uids);
    engine::Log::Info("recommend Config list:{}", Hub().RecommendConfig.size());
    CardSaveManager::SaveRecommendData();
}

void StaticResourceManager::RequestCategoryData() {
    std::vector<CategoryPtr> categories;
    for (CategoryVO& category : LoadRecords<CategoryVO>("Category"))
        categories.push_back(std::make_shared<CategoryVO>(std::move(category)));
    // The assignment sorts the list by index and rebuilds the category lists.
    Hub().SetCategoryConfig(std::move(categories));
    CardSaveManager::SaveCategoryData();
}

void StaticResourceManager::RequestFruitionData() {
    Hub().FruitionConfig = LoadRows("Achievement");
    CardSaveManager::SaveFruitionData();
}

void StaticResourceManager::RequestTextureAssetData() {
    Hub().TextureAssetVOListToDict(LoadRows("TextureAsset"));
    CardSaveManager::SaveTextureAssetData();
}

void StaticResourceManager::RequestObjectAssetData() {
    Hub().ObjectAssetsConfig = LoadRows("ObjectAsset");
    (void)CardSaveManager::SaveObjectAssetData(Hub().ObjectAssetsConfig, false);
    Hub().RegisterObjectAssets();
}

void StaticResourceManager::RequestThemeConfigData() {
    Hub().ThemeConfig = LoadRows("Theme");
    Hub().CheckThemeConfig();
    (void)CardSaveManager::SaveThemeData(Hub().ThemeConfig, false);
}

void StaticResourceManager::RequestTopBannerConfigData() {
    JsonRows banners = LoadRows("TopBanner");
    (void)CardSaveManager::SaveTopBannerData(banners, false);
    Hub().TopBannerConfig = std::move(banners);
    CatalogueQueries::PrepareTopBanners(false);
}

void StaticResourceManager::RequestGameStoreItemData() {
    Hub().GameStoreItemDataConfig = LoadRows("GameStoreItem");
    CardSaveManager::SaveGameStoreItemData();
}

void StaticResourceManager::RequestClimbTowerData() {
    if (!engine::Resources::Exists(Resource("ActivityLevel"), engine::ResourceKind::Text)) return;
    Hub().ClimbTowerConfig = LoadRows("ActivityLevel");
    CardSaveManager::SaveClimbTowerData();
}
