// GameDataManager's server side: which kinds changed, their requests, the reply flags and
// retries, and the batch that applies every awaited reply at once or none of them.

#include "data/CardSaveManager.h"
#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"

#include "ui/LocalLanguageManager.h"
#include "ui/ObjectAssetDataManager.h"

#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/ExceptionReports.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kInGameTimeOut = 15;
// Counted per kind in IsCanReconnect: the counts 0, 1 and 2 pass the test, so a kind failing in
// the game is sent four times in all, the first request plus three repeats.
constexpr int kMaxRetries = 3;
constexpr int kAccountConflict = -999;
// Saves at or below this version count as old: InitResVersionConfig deletes their version data
// before loading. UpdateServerData stores 201 after an applied batch, which ends that treatment.
constexpr int kLastMigratedVersion = 200;

// One row per kind the fetch requests and applies.
struct KindInfo {
    DataType kind;
    std::string_view resourceName;  // empty: not requested by name
    // Both paths of a kind come from this one name: StagingPath, which the batch moves from, and
    // LivePath, which it moves to.
    std::string_view liveFile;
    GameErrorCode error;
    // Raised once the batch is loaded; nullopt for kinds that ask no screen to redraw.
    std::optional<RefreshType> refresh;
    // When false, CommitBatch moves the file but leaves the version list alone. Recommend needs
    // this: it shares the resource name "Cards", so marking it would mark the pictures as current.
    bool marksVersion;
    // A plain function pointer without an object, so the table can stay constexpr.
    void (*load)();
};

// LoadTextureData is a member function and does not fit the table's plain pointer, hence this
// wrapper.
void LoadTextures() { GameDataManager::Instance().LoadTextureData(); }

// Language and Mail have no row, so Info answers null for them. FailFetch, UpdateServerData,
// CommitBatch and LoadCacheData use the row unchecked: a kind that is newly requested or cached
// needs its row here first.
constexpr KindInfo kKinds[] = {
    {DataType::Cards, "Cards", CardSaveManager::CardName, GameErrorCode::GET_ALL_DATA_ERROR,
     RefreshType::MainMenu, true, &CardSaveManager::LoadCardData},
    {DataType::Category, "Category", CardSaveManager::CategoryName, GameErrorCode::GET_ALL_DATA_ERROR,
     RefreshType::MainMenu, true, &CardSaveManager::LoadCategoryData},
    {DataType::Banner, "TopBanner", CardSaveManager::cacheBannerFile, GameErrorCode::GET_ALL_DATA_ERROR,
     RefreshType::MainMenu, true, &CardSaveManager::LoadTopBannerData},
    {DataType::Theme, "Theme", CardSaveManager::cacheThemeFile, GameErrorCode::THEME_DATA_ERROR,
     RefreshType::MainMenu, true, &CardSaveManager::LoadThemeData},
    {DataType::NextPic, "NextPic", CardSaveManager::NextPicName, GameErrorCode::NEXTPIC_DATA_ERROR,
     RefreshType::MainMenu, true, &CardSaveManager::LoadNextPicData},
    {DataType::Activity, "Activity", CardSaveManager::cacheAccumulationActivityFile,
     GameErrorCode::ACTIVITY_DATA_ERROR, RefreshType::AccActivity, true, &CardSaveManager::LoadActivityData},
    {DataType::Fruition, "Achievement", CardSaveManager::FruitionName, GameErrorCode::FRUITION_DATA_ERROR,
     std::nullopt, false, &CardSaveManager::LoadFruitionData},
    {DataType::GlobalConfig, "GlobalConfig", CardSaveManager::GlobalConfigName,
     GameErrorCode::GLOBALCONFIG_DATA_ERROR, std::nullopt, true, &CardSaveManager::LoadGlobalConfigData},
    {DataType::TextureAsset, "TextureAsset", CardSaveManager::TextureAssetServerName,
     GameErrorCode::TEXTUREASSET_DATA_ERROR, std::nullopt, true, &LoadTextures},
    {DataType::ObjectAsset, "ObjectAsset", CardSaveManager::ObjectAssetName,
     GameErrorCode::OBJECTASSET_DATA_ERROR, std::nullopt, true, &CardSaveManager::LoadObjectAssetData},
    {DataType::Recommend, "Cards", CardSaveManager::RecommendName, GameErrorCode::RECOMMEND_DATA_ERROR,
     std::nullopt, false, &CardSaveManager::LoadRecommendData},
    {DataType::FlopActivity, "ActivityFlip", CardSaveManager::cacheFlopActivityFile,
     GameErrorCode::FLOPACTIVITY_DATA_ERROR, RefreshType::FlopActivity, true,
     &CardSaveManager::LoadFlopActivityData},
    {DataType::RookiePlan, "RookiePlan", CardSaveManager::cacheRookiePlanFile,
     GameErrorCode::ROOKIEPLAN_DATA_ERROR, RefreshType::RookiePlan, true,
     &CardSaveManager::LoadRookiePlanData},
    {DataType::GameStoreItem, "GameStoreItem", CardSaveManager::cacheGameStoreItemFile,
     GameErrorCode::GAMESTOREITEM_DATA_ERROR, RefreshType::GameStoreItem, true,
     &CardSaveManager::LoadGameStoreItemData},
    {DataType::ClimbTower, "ActivityLevel", CardSaveManager::climbTowerName,
     GameErrorCode::CLIMBTOWER_DATA_ERROR, RefreshType::ClimbTowerActivity, false,
     &CardSaveManager::LoadClimbTowerData},
};

const KindInfo* Info(DataType kind) {
    for (const KindInfo& info : kKinds)
        if (info.kind == kind) return &info;
    return nullptr;
}

// The order of RequestOtherData.
constexpr DataType kOtherKinds[] = {DataType::Theme,        DataType::NextPic,      DataType::Activity,
                                    DataType::FlopActivity, DataType::RookiePlan,   DataType::GameStoreItem,
                                    DataType::Fruition,     DataType::GlobalConfig, DataType::TextureAsset,
                                    DataType::ObjectAsset,  DataType::Recommend,    DataType::ClimbTower};

// The reply's member as text: a text value as itself, any other value in its JSON form.
std::string MemberText(const nlohmann::json& value) {
    // dump() on a text would add quotes and escapes, so the two cases are kept apart: a version
    // sent as "7" and one sent as 7 both come out as 7.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Calls with an immediate failure when the game-server client is not running.
void WithClient(const VX::HttpResponseCallback& callback,
                const std::function<void(VX::HttpClientManager&)>& send) {
    VX::HttpClientManager* client = VX::HttpClientManager::Instance();
    // Without a client the callback runs before this function returns. Callers therefore finish
    // their own bookkeeping, such as AddNeedDataType, before they call, and a retry started from
    // the callback runs nested inside the first request.
    if (!client) {
        callback(VX::HttpResponseMessage({}, -1, "no game-server client"));
        return;
    }
    send(*client);
}

}  // namespace

// Names for log lines only; the server's names are KindInfo::resourceName and differ for some
// kinds, such as Banner with "TopBanner" and Fruition with "Achievement".
std::string_view DataTypeName(DataType kind) {
    switch (kind) {
        case DataType::Cards:
            return "Cards";
        case DataType::Category:
            return "Category";
        case DataType::Banner:
            return "Banner";
        case DataType::Theme:
            return "Theme";
        case DataType::NextPic:
            return "NextPic";
        case DataType::Activity:
            return "Activity";
        case DataType::Fruition:
            return "Fruition";
        case DataType::GlobalConfig:
            return "GlobalConfig";
        case DataType::TextureAsset:
            return "TextureAsset";
        case DataType::ObjectAsset:
            return "ObjectAsset";
        case DataType::Recommend:
            return "Recommend";
        case DataType::FlopActivity:
            return "FlopActivity";
        case DataType::Language:
            return "Language";
        case DataType::RookiePlan:
            return "RookiePlan";
        case DataType::GameStoreItem:
            return "GameStoreItem";
        case DataType::Mail:
            return "Mail";
        case DataType::ClimbTower:
            return "ClimbTower";
    }
    // Reached only by a number cast to DataType that matches no case above.
    return "?";
}

GameDataManager::GameDataManager() {
    engine::Log::Info("GameDataManager()");
    InitLoadServerData();
    InitReconncetTimesData();
}

bool GameDataManager::TryFinishLoginData() {
    // A finished local load ends the wait whatever the flags say. After a server batch this member
    // stays false while the flags stay true, so the caller has to stop at the first true: another
    // call would run UpdateServerData again on empty lists.
    if (m_isLoadLocalDataFinish) return true;
    if (!IsAllDataLoadFinish()) return false;
    UpdateServerData(false);
    // True even when the batch was dropped, because outside the game UpdateDataError falls back to
    // the local files.
    return true;
}

// ---- Requests ----

void GameDataManager::RequestAllData(bool isInGame) {
    // Set once a well-formed combined reply is in; from then on the three catalogue kinds are not
    // asked for again and only the others are requested.
    if (m_isLoadAllData) {
        RequestOtherData(isInGame);
        return;
    }
    // The loop below builds the request from ResVersionConfig, so the version list is loaded
    // first.
    InitResVersionConfig();
    nlohmann::json arr = nlohmann::json::array();
    for (const ResVersionVo& item : ResVersionConfig) {
        if (item.dataName != "Cards" && item.dataName != "Category" && item.dataName != "TopBanner") continue;
        engine::Log::Info("item.dataName:{},version:{}", item.dataName, item.version);
        // Two pairs that each start with a text make nlohmann build an object, so the request is a
        // list of {"name", "version"} objects.
        arr.push_back({{"name", item.dataName}, {"version", item.version}});
    }
    // A reply can outlive the hub that asked for it. Without this token Instance() would make or
    // find another hub and hand it the old answer.
    std::weak_ptr<bool> alive = m_alive;
    VX::HttpResponseCallback reply = [alive, isInGame](const VX::HttpResponseMessage& message) {
        if (alive.expired()) return;
        Instance().OnAllDataReply(isInGame, message.code, message.data, message.message);
    };
    WithClient(reply, [&](VX::HttpClientManager& client) { client.GetAllData(arr.dump(), reply); });
}

void GameDataManager::OnAllDataReply(bool isInGame, int code, const std::string& data,
                                     const std::string& message) {
    if (code == 0) {
        // Exceptions are switched off: broken JSON gives a discarded value, which is no object
        // either, so one test covers both cases.
        nlohmann::json reply = nlohmann::json::parse(data, nullptr, false);
        if (!reply.is_object()) {
            // Not the expected shape: the wait ends as a failure of the combined request.
            FailFetch(DataType::Cards, isInGame, -1, "the all-data reply is not an object");
            return;
        }
        // Set only after the shape check, so a retry after a malformed reply still sends the
        // combined request.
        m_isLoadAllData = true;
        nlohmann::json arr = reply.value("arr", nlohmann::json::array());
        // The list may arrive as a text that itself holds JSON, and so may each entry below. If
        // the inner text does not parse, the versions are skipped but the rest of the reply is
        // still used.
        if (arr.is_string()) arr = nlohmann::json::parse(arr.get<std::string>(), nullptr, false);
        if (arr.is_array()) {
            // The version list is written once for the whole reply, however many entries it has.
            for (const nlohmann::json& element : arr) {
                nlohmann::json item = element.is_string()
                                          ? nlohmann::json::parse(element.get<std::string>(), nullptr, false)
                                          : element;
                if (!item.is_object() || !item.contains("dataName") || !item.contains("version")) continue;
                // The server's versions are recorded before RequestOtherData runs, since
                // RequestData decides through CheckResIsNew whether a kind has to be fetched.
                CommonUtil::SetResNewVersion(MemberText(item["dataName"]), MemberText(item["version"]),
                                             /*save=*/false);
            }
            CatalogueSource::Get().SaveResVersionData();
        }
        // All three are flagged, including those the reply carries no data for; otherwise
        // IsAllDataLoadFinish would wait for them forever.
        for (DataType kind : {DataType::Cards, DataType::Category, DataType::Banner})
            SetLoadServerData(kind, true);
        for (DataType kind : {DataType::Cards, DataType::Category, DataType::Banner}) {
            const std::string name(Info(kind)->resourceName);
            const auto member = reply.find(name);
            // A kind without data is not awaited, so the batch leaves its live file as it is.
            if (member == reply.end() || member->is_null()) continue;
            std::string text = MemberText(*member);
            if (text.empty()) continue;
            engine::Log::Info("{} data:{}", name, text.size() > 200 ? text.substr(0, 200) + "..." : text);
            // The awaited entry and the cached text are added as a pair: UpdateServerData drops
            // the whole batch when the two lists do not match.
            AddNeedDataType(kind);
            AddDataToCache(kind, std::move(text));
        }
        RequestOtherData(isInGame);
        return;
    }
    // With a limit of 3, the first three conflicts ask for a new login and the fourth goes to
    // FailFetch. The count rises before the event is raised, so a fetch started by a listener
    // already sees the new value.
    if (code == kAccountConflict && m_conflictRelogins < kMaxConflictRelogins) {
        ++m_conflictRelogins;
        engine::Log::Error("账号冲突");
        ExceptionReports::Get().ReportException("RequestAllData: 账号冲突", LogSeverity::LogError,
                                                CustomLogType::Login);
        gameErrorEvent.Raise(GameErrorCode::GET_ALL_DATA_ERROR, message);
        engine::Log::Info("RF getAllRes error occur, load from local. code:{} , message: {}", code, message);
        // The load flags stay false here, so TryFinishLoginData keeps waiting until the fetch that
        // follows the new login settles them.
        accountConflictEvent.Raise();
        return;
    }
    // A server that keeps answering the conflict code is treated as unreachable: no endless
    // re-login and fetch, the local files carry the run.
    FailFetch(DataType::Cards, isInGame, code, message);
}

void GameDataManager::FailFetch(DataType kind, bool isInGame, int code, const std::string& message) {
    // Three outcomes: a retry while in-game attempts remain, the local files when not in the game,
    // or nothing more once in-game attempts are used up. In the last case the kind stays awaited
    // without a text, which later makes UpdateServerData drop the batch. The error event is raised
    // in all three.
    if (IsCanReconnect(kind, isInGame)) {
        // Cards stands for the combined request that also carries Category and Banner. The repeats
        // pass true because IsCanReconnect grants them only in the game.
        if (kind == DataType::Cards)
            RequestAllData(true);
        else if (kind == DataType::Recommend)
            RequestRecommendData(true);
        else
            RequestData(kind, true);
    } else if (!isInGame) {
        // Several kinds can fail during one login; LoadAllDataFromLocal does its work for the
        // first of them only.
        LoadAllDataFromLocal();
    }
    gameErrorEvent.Raise(Info(kind)->error, message);
    if (kind == DataType::Cards)
        engine::Log::Info("RF getAllRes error occur, load from local. code:{} , message: {}", code, message);
}

void GameDataManager::RequestOtherData(bool isInGame) {
    for (DataType kind : kOtherKinds) {
        if (kind == DataType::Recommend)
            RequestRecommendData(isInGame);
        else
            RequestData(kind, isInGame);
    }
}

void GameDataManager::RequestData(DataType kind, bool isInGame) {
    const KindInfo* info = Info(kind);
    // The three catalogue kinds come with the combined reply and Recommend has its own call, so
    // they are turned away here, as are kinds without a table row.
    if (!info || info->resourceName.empty() || kind == DataType::Recommend || kind == DataType::Cards ||
        kind == DataType::Category || kind == DataType::Banner)
        return;
    if (IsLoadServerData(kind)) return;
    // A kind that is already current counts as answered but is not awaited, so the batch neither
    // expects nor moves a file for it.
    if (CommonUtil::CheckResIsNew(info->resourceName)) {
        SetLoadServerData(kind, true);
        // Current object assets bring no language download to wait for.
        if (kind == DataType::ObjectAsset) SetLoadServerData(DataType::Language, true);
        return;
    }
    // Joined before sending, since WithClient may run the reply at once. A retry passes here again
    // and adds no second entry.
    AddNeedDataType(kind);
    std::weak_ptr<bool> alive = m_alive;
    VX::HttpResponseCallback reply = [alive, kind, isInGame](const VX::HttpResponseMessage& message) {
        if (alive.expired()) return;
        Instance().OnKindReply(kind, isInGame, message.code, message.result, message.data, message.message);
    };
    const std::string name(info->resourceName);
    WithClient(reply, [&](VX::HttpClientManager& client) {
        if (kind == DataType::GameStoreItem)
            client.GetGameStoreData(name, reply);
        else
            client.GetResourceData(name, reply);
    });
}

void GameDataManager::RequestRecommendData(bool isInGame) {
    // There is no version check for recommendations: they are fetched each round, and
    // UpdateServerData leaves them out of the batch when decoding reports no change.
    if (IsLoadServerData(DataType::Recommend)) return;
    AddNeedDataType(DataType::Recommend);
    std::weak_ptr<bool> alive = m_alive;
    VX::HttpResponseCallback reply = [alive, isInGame](const VX::HttpResponseMessage& message) {
        if (alive.expired()) return;
        Instance().OnKindReply(DataType::Recommend, isInGame, message.code, message.result, message.data,
                               message.message);
    };
    WithClient(reply, [&](VX::HttpClientManager& client) { client.GetRecommendData("Cards", reply); });
}

void GameDataManager::OnKindReply(DataType kind, bool isInGame, int code, const std::string& result,
                                  const std::string& data, const std::string& message) {
    engine::Log::Info("{}: {}", DataTypeName(kind),
                      result.size() > 200 ? result.substr(0, 200) + "..." : result);
    // Set before the outcome is looked at: on a failure IsCanReconnect takes it back to false for
    // a retry. Setting it after FailFetch would mark the kind as answered while its repeat is
    // still under way.
    SetLoadServerData(kind, true);
    if (code == 0) {
        // Only the raw text is kept; it is decoded in UpdateServerData, so one bad reply can still
        // stop the whole batch before a live file changes.
        AddDataToCache(kind, data);
        if (kind == DataType::ObjectAsset) {
            // The downloads (the language table among them) start before the batch is applied.
            std::vector<ObjectAssetV0> list;
            const nlohmann::json rows = nlohmann::json::parse(data, nullptr, false);
            if (rows.is_array()) {
                for (const nlohmann::json& element : rows) {
                    // A row may be a text holding JSON or an object. Objects are dumped and parsed
                    // again because ObjectAssetV0::FromJson takes the engine's JSON type.
                    const engine::Json row =
                        element.is_string() ? engine::Json::parse(element.get<std::string>(), nullptr, false)
                                            : engine::Json::parse(element.dump(), nullptr, false);
                    if (auto asset = ObjectAssetV0::FromJson(row)) list.push_back(std::move(*asset));
                }
            }
            if (ObjectAssetDataManager* assets = ObjectAssetDataManager::Instance())
                assets->UpdateCache(list, 1);
        }
        return;
    }
    if (kind == DataType::Theme)
        ExceptionReports::Get().ReportException("RequestThemeData: " + message, LogSeverity::LogError,
                                                CustomLogType::Login);
    FailFetch(kind, isInGame, code, message);
}

void GameDataManager::RequestRecommendDataByChangeAccount() {
    // Works only after the recommendation request of the current round was answered. The new ids
    // go straight into memory, outside the batch and without a staging file.
    if (!IsLoadServerData(DataType::Recommend)) return;
    std::weak_ptr<bool> alive = m_alive;
    VX::HttpResponseCallback reply = [alive](const VX::HttpResponseMessage& message) {
        // A failed request is not repeated and leaves the present recommendation list in place.
        if (alive.expired() || message.code != 0) return;
        engine::Log::Info("RequestRecommendDataByChangeAccount data:{}", message.data);
        GameDataManager& hub = Instance();
        hub.RecommendConfig = ParseRecommendIds(message.data);
        engine::Log::Info("RecommendConfig:{}", hub.RecommendConfig.size());
        // The main menu's picture list reads RecommendConfig on its next refresh.
        hub.SetRefreshUI(RefreshType::MainMenu, true);
    };
    WithClient(reply, [&](VX::HttpClientManager& client) { client.GetRecommendData("Cards", reply); });
}

// ---- Flags and retries ----

bool GameDataManager::IsCanReconnect(DataType kind, bool isInGame) {
    if (!isInGame) return false;
    // Creates a zero count for a kind not seen before. The reference stays valid below, because
    // SetLoadServerData changes a different map.
    int& times = m_reconnectTimes[kind];
    if (times < kMaxRetries) {
        if (VX::HttpClientManager* client = VX::HttpClientManager::Instance())
            client->timeOut = kInGameTimeOut;
        ++times;
        // Without this reset the repeated request would return at its IsLoadServerData test and
        // never be sent.
        SetLoadServerData(kind, false);
        return true;
    }
    // Out of attempts, the kind counts as answered so that IsAllDataLoadFinish can still become
    // true. A failed Cards request settles Category and Banner too, as they travel in the same
    // reply.
    SetLoadServerData(kind, true);
    if (kind == DataType::Cards) {
        SetLoadServerData(DataType::Category, true);
        SetLoadServerData(DataType::Banner, true);
    }
    return false;
}

bool GameDataManager::IsAllDataLoadFinish() const {
    if (m_loadServerData.empty()) return false;
    // Language is left out: its table comes through the object-asset downloads and is reported by
    // LoadDataSuccess, so a slow download does not hold up the batch.
    for (const auto& [kind, loaded] : m_loadServerData)
        if (kind != DataType::Language && !loaded) return false;
    return true;
}

void GameDataManager::InitLoadServerData() {
    // Starts a new round: with the flags back at false, RequestData and RequestRecommendData send
    // their requests again.
    m_loadServerData.clear();
    for (DataType kind : kAwaitableKinds) m_loadServerData[kind] = false;
}

void GameDataManager::InitReconncetTimesData() {
    m_reconnectTimes.clear();
    for (DataType kind : kAwaitableKinds) m_reconnectTimes[kind] = 0;
}

bool GameDataManager::IsLoadServerData(DataType kind) const {
    const auto found = m_loadServerData.find(kind);
    return found != m_loadServerData.end() && found->second;
}

// Setting a kind outside kAwaitableKinds adds an entry, and IsAllDataLoadFinish then waits for
// that kind as well unless it is Language.
void GameDataManager::SetLoadServerData(DataType kind, bool value) { m_loadServerData[kind] = value; }

bool GameDataManager::IsAwaited(DataType kind) const {
    return std::ranges::find(m_needDataTypeList, kind) != m_needDataTypeList.end();
}

void GameDataManager::AddNeedDataType(DataType kind) {
    if (!IsAwaited(kind)) m_needDataTypeList.push_back(kind);
}

void GameDataManager::AddDataToCache(DataType kind, std::string text) {
    // A later text replaces the earlier one in its place, which keeps one entry per kind and the
    // order of first arrival. The size comparison in UpdateServerData relies on there being no
    // duplicates.
    for (auto& [cached, data] : m_cacheJsonData) {
        if (cached == kind) {
            data = std::move(text);
            return;
        }
    }
    m_cacheJsonData.emplace_back(kind, std::move(text));
}

void GameDataManager::ClearData() {
    m_needDataTypeList.clear();
    m_cacheJsonData.clear();
}

void GameDataManager::UpdateDataError(bool isInGame) {
    ClearData();
    // In the game the lists already in memory stay in use; before it there may be none yet, so the
    // local files are loaded.
    if (!isInGame) LoadAllDataFromLocal();
}

bool GameDataManager::IsRefreshUI(RefreshType type, bool autoHide) {
    const auto found = m_refresh.find(type);
    if (found == m_refresh.end()) return false;
    const bool raised = found->second;
    // Reading with autoHide consumes the request: the first such call answers true and the next
    // false, until SetRefreshUI raises it again.
    if (raised && autoHide) found->second = false;
    return raised;
}

bool GameDataManager::IsNeedLoadObjectAssetsConfig() const {
    // False only while the server's list is awaited and no local start took place, because
    // OnKindReply hands that list to UpdateCache itself. The awaited list must therefore survive
    // until the batch has been loaded.
    return !IsAwaited(DataType::ObjectAsset) || m_isLoadLocalDataFinish;
}

std::vector<ObjectAssetV0> GameDataManager::ObjectAssetList() const {
    std::vector<ObjectAssetV0> list;
    for (const nlohmann::json& row : ObjectAssetsConfig) {
        // The registry reads engine JSON; the rows are flat texts, so the round trip is exact.
        if (auto asset = ObjectAssetV0::FromJson(engine::Json::parse(row.dump(), nullptr, false)))
            list.push_back(std::move(*asset));
    }
    return list;
}

void GameDataManager::RegisterObjectAssets() const {
    ObjectAssetDataManager* assets = ObjectAssetDataManager::Instance();
    if (!assets) return;
    const std::vector<ObjectAssetV0> list = ObjectAssetList();
    // Every saved asset is registered even when the version check and downloads are left to the
    // server's reply.
    for (const ObjectAssetV0& asset : list) assets->AddToCacheDict(asset);
    if (IsNeedLoadObjectAssetsConfig()) assets->UpdateCache(list, 1);
}

void GameDataManager::LoadDataSuccess() {
    SetLoadServerData(DataType::Language, true);
    if (LocalLanguageManager* language = LocalLanguageManager::Instance()) language->ResetModel();
}

// ---- The batch ----

void GameDataManager::UpdateServerData(bool isInGame) {
    if (!IsAllDataLoadFinish()) return;
    // Both lists hold a kind once at most, so equal sizes plus a text for each awaited kind mean
    // that they match. With Theme and NextPic awaited and only Theme cached, the whole batch is
    // dropped.
    bool complete = m_needDataTypeList.size() == m_cacheJsonData.size();
    for (DataType kind : m_needDataTypeList)
        complete = complete && std::ranges::any_of(m_cacheJsonData,
                                                   [kind](const auto& entry) { return entry.first == kind; });
    if (!complete) {
        engine::Log::Warning("[GameDataManager] the server batch is incomplete; dropped");
        UpdateDataError(isInGame);
        return;
    }
    bool recommendChanged = false;
    std::vector<RefreshType> refresh;
    for (const auto& [kind, text] : m_cacheJsonData) {
        bool changed = false;
        // Decoding writes staging files only, so a failure at the last kind still leaves all live
        // files as they were.
        if (!Decode(kind, text, changed)) {
            engine::Log::Error("数据存储出错，读取本地数据 ({})", DataTypeName(kind));
            UpdateDataError(isInGame);
            return;
        }
        if (kind == DataType::Recommend) recommendChanged = changed;
        if (const std::optional<RefreshType> type = Info(kind)->refresh) refresh.push_back(*type);
    }
    if (isInGame && !recommendChanged)
        std::erase_if(m_cacheJsonData, [](const auto& entry) { return entry.first == DataType::Recommend; });
    // Every staging file is written: the batch goes live as one. The marker names its kinds, so a
    // kill during the moves is finished at the next start instead of leaving two generations live.
    std::vector<DataType> kinds;
    for (const auto& [kind, text] : m_cacheJsonData)
        if (kind != DataType::Recommend || recommendChanged) kinds.push_back(kind);
    // No file is moved without a marker on disk, since a kill during the moves could then not be
    // finished at the next start.
    if (!WriteBatchMarker(kinds)) {
        UpdateDataError(isInGame);
        return;
    }
    const std::vector<DataType> moved = CommitBatch(kinds);
    m_isNeedLoadServerData = false;
    // In the game only the moved kinds are read again. At login everything is loaded, because
    // kinds that were already current are not in the batch and not in memory yet.
    if (isInGame)
        LoadCacheData(moved);
    else
        LoadLocalAllData();
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    if (const int version = prefs.CurVersion(); version <= kLastMigratedVersion) {
        // A saved version of 150 gives 1, while 0 and 185 give 0. Storing 201 on the next line
        // makes this run once.
        prefs.SetAutoScaleDefaultValue(version != 0 && version < 170 ? 1 : 0);
        prefs.SetCurVersion(kLastMigratedVersion + 1);
    }
    // Raised after loading, so a screen that redraws finds the new lists.
    for (RefreshType type : refresh) SetRefreshUI(type, true);
    // Kept until after the loads, since IsNeedLoadObjectAssetsConfig reads the awaited list while
    // they run.
    ClearData();
    engine::Log::Info("[GameDataManager] load server data sucessful !");
}

namespace {

std::string BatchMarkerPath() { return CardSaveManager::LivePath("/batch.pending"); }

}  // namespace

bool GameDataManager::WriteBatchMarker(const std::vector<DataType>& kinds) {
    nlohmann::json list = nlohmann::json::array();
    // Kinds are stored by number, so the values of DataType have to stay fixed: a marker left by
    // an earlier run would otherwise name different kinds.
    for (DataType kind : kinds) list.push_back(static_cast<std::int32_t>(kind));
    return CommonUtil::SaveDataToLocal(list.dump(), BatchMarkerPath());
}

std::vector<DataType> GameDataManager::CommitBatch(const std::vector<DataType>& kinds) {
    std::vector<DataType> moved;
    for (DataType kind : kinds) {
        const std::string_view file = Info(kind)->liveFile;
        const std::string staging = CardSaveManager::StagingPath(file);
        // Moved before a kill: the live file already holds this batch.
        if (!engine::io::Exists(staging)) {
            moved.push_back(kind);
            continue;
        }
        if (auto done = engine::io::MoveFile(staging, CardSaveManager::LivePath(file)); !done) {
            engine::Log::Error("ReFileName {} ex:{}", file, done.GetError().Message());
            // One failed move does not stop the others; this kind keeps its old live file and its
            // old version.
            continue;
        }
        moved.push_back(kind);
    }
    // The versions follow the live files: a kind whose move failed is fetched again next time.
    for (DataType kind : moved)
        if (Info(kind)->marksVersion)
            CommonUtil::SetResNewVersionToCurVersion(Info(kind)->resourceName, /*save=*/false);
    CatalogueSource::Get().SaveResVersionData();
    // Deleted last: a kill before this point repeats the commit at the next start, including the
    // version updates.
    static_cast<void>(engine::io::DeleteFile(BatchMarkerPath()));
    return moved;
}

void GameDataManager::FinishInterruptedBatch() {
    const std::string path = BatchMarkerPath();
    if (!engine::io::Exists(path)) return;
    std::vector<DataType> kinds;
    const auto text = CommonUtil::LoadDataToLocal(path);
    const nlohmann::json list = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // An unreadable marker gives no array and thus no kinds; CommitBatch then just saves the
    // version list and deletes the marker.
    if (list.is_array()) {
        for (const nlohmann::json& entry : list) {
            if (!entry.is_number_integer()) continue;
            const auto kind = static_cast<DataType>(entry.get<std::int32_t>());
            // Numbers without a table row are dropped, since CommitBatch uses the row unchecked.
            if (Info(kind)) kinds.push_back(kind);
        }
    }
    engine::Log::Warning("[GameDataManager] finishing the batch a stop cut short ({} kinds)", kinds.size());
    // CommitBatch changes and saves the version list, so the stored one has to be in memory first.
    CardSaveManager::LoadResVersionData();
    static_cast<void>(CommitBatch(kinds));
}

void GameDataManager::LoadCacheData(const std::vector<DataType>& kinds) {
    // Kinds load in order of arrival, in which OnAllDataReply puts Cards before Category.
    for (DataType kind : kinds) Info(kind)->load();
    // New pictures under the old categories still need their category lists rebuilt.
    const bool cards = std::ranges::find(kinds, DataType::Cards) != kinds.end();
    const bool categories = std::ranges::find(kinds, DataType::Category) != kinds.end();
    if (cards && !categories) InitCardsConfigByCategory();
}

// ---- Local start ----

void GameDataManager::InitResVersionConfig() {
    // Runs at each combined request until UpdateServerData has stored the newer version.
    if (PlayerPrefHelper::GetInstance().CurVersion() <= kLastMigratedVersion)
        CardSaveManager::DeleteResVersionData();
    CardSaveManager::LoadResVersionData();
}

void GameDataManager::LoadAllDataFromLocal() {
    if (m_isLoadLocalDataFinish) return;
    // Set before loading, so that code run during the load already sees a local start, as
    // IsNeedLoadObjectAssetsConfig does.
    m_isLoadLocalDataFinish = true;
    engine::Log::Info("LoadAllDataFromLocal()");
    LoadLocalAllData();
}

void GameDataManager::LoadLocalAllData() {
    // Comes first: loading earlier could read a mix of old and new files from a batch cut short.
    // After a batch just applied the marker is normally gone and this returns at once.
    FinishInterruptedBatch();
    CardSaveManager::LoadResVersionData();
    // Pictures load before the categories, whose id lists are built from them.
    CardSaveManager::LoadCardData();
    CardSaveManager::LoadCategoryData();
    CardSaveManager::LoadRecommendData();
    CardSaveManager::LoadTopBannerData();
    CardSaveManager::LoadNextPicData();
    CardSaveManager::LoadGlobalConfigData();
    CardSaveManager::LoadActivityData();
    CardSaveManager::LoadFlopActivityData();
    CardSaveManager::LoadRookiePlanData();
    CardSaveManager::LoadGameStoreItemData();
    CardSaveManager::LoadThemeData();
    LoadTextureData();
    CardSaveManager::LoadObjectAssetData();
    CardSaveManager::LoadFruitionData();
    CardSaveManager::LoadClimbTowerData();
    // Raised last, so listeners find every kind loaded.
    localDataLoadedEvent.Raise();
}

void GameDataManager::LoadTextureData() {
    CardSaveManager::LoadTextureAssetData();
    CardSaveManager::LoadTextureServerAssetData();
    // Without a saved server list the local rows serve as the server's too, so both registries
    // start out equal. This has to follow both loads.
    if (m_textureAssetsServer.empty()) TextureAssetServerVOListToDict(m_textureAssets);
}

std::vector<std::string> GameDataManager::ParseRecommendIds(std::string_view text) {
    // Returns a view into the caller's text; characters are copied only when an id is stored in
    // the result.
    auto trimmed = [](std::string_view piece, std::string_view chars) {
        while (!piece.empty() && chars.find(piece.front()) != std::string_view::npos) piece.remove_prefix(1);
        while (!piece.empty() && chars.find(piece.back()) != std::string_view::npos) piece.remove_suffix(1);
        return piece;
    };
    text = trimmed(text, "[]");
    std::vector<std::string> ids;
    while (true) {
        // Without a comma substr takes the whole rest, which is the last piece. The text ["a1",
        // "b2",] gives a1, b2 and an empty piece after the final comma, which is dropped.
        const std::size_t comma = text.find(',');
        // A JSON list of texts carries quotes around each id; an id never holds one.
        std::string_view piece = trimmed(trimmed(text.substr(0, comma), " \t\r\n"), "\"");
        if (!piece.empty()) ids.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return ids;
}
