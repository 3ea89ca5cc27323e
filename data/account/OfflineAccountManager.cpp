#include "data/account/OfflineAccountManager.h"

#include "core/ServerAddress.h"

#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"
#include "data/account/KeepAccountUtils.h"
#include "data/account/UIAccountSwitchConfirm.h"
#include "data/mail/MailCenter.h"

#include "core/ConstantUtils.h"
#include "core/DebugDataStore.h"
#include "core/ExceptionReports.h"
#include "core/FileUtils.h"
#include "core/GameConfig.h"
#include "core/Login.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "platform/crash/Crash.h"
#include "platform/sdk/Sdk.h"
#include "ui/PopUpManager.h"
#include "ui/UIPage.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/prefs/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>

class UIToast;

namespace {

using Json = nlohmann::ordered_json;

const engine::Setting<std::string> kAccountServer{
    "account.server", "",
    "base address of the account server, for every environment; empty: the account stays on the device"};

constexpr std::string_view kReportName = "offlineAccount";
constexpr int kPlatform = 11;

struct ListInfo {
    std::string_view name;
    std::vector<std::string> OfflineAccountManager::*list;
    char separator;
    bool moveToFront;  // newest first in memory, added at the front; else appended unless present
    bool removable;
};

// The list table's order: the order of loading and of the upload's members.
const std::array<ListInfo, 6> kLists{{
    {OfflineAccountManager::kCompletedPictureID, &OfflineAccountManager::completedIdsList, ',', true, true},
    {OfflineAccountManager::kCompletedHistory, &OfflineAccountManager::completedHistoryIdsList, ',', false,
     false},
    {OfflineAccountManager::kPaintedPictureID, &OfflineAccountManager::paintedIdsList, ',', true, true},
    {OfflineAccountManager::kPaintedNewPictureID, &OfflineAccountManager::paintedNewIdsList, ',', true, true},
    {OfflineAccountManager::kCompletedCardsFruition, &OfflineAccountManager::fruitionCompleltedIdsList, ',',
     false, false},
    {OfflineAccountManager::kTimeFreeCompleted, &OfflineAccountManager::timeFreeCompleltedIdsList, '|', false,
     false},
}};

const ListInfo* FindList(std::string_view name) {
    for (const ListInfo& info : kLists)
        if (info.name == name) return &info;
    return nullptr;
}

int ParseInt(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void Report(const std::string& text) {
    ExceptionReports::Get().ReportException(std::string(kReportName) + ": " + text, LogSeverity::Log,
                                            CustomLogType::None);
}

void ReportError(const std::string& text) {
    ExceptionReports::Get().ReportException(text, LogSeverity::LogException, CustomLogType::OfflineAccount);
}

std::int32_t ServerTypeOf(ServerEnvironment environment) {
    switch (environment) {
        case ServerEnvironment::Production:
            return 3;
        case ServerEnvironment::Beta:
            return 1;
        case ServerEnvironment::Alpha:
            return 0;
    }
    return 3;
}

engine::Handle<OfflineAccountManager> g_instance;
OfflineAccountManager::SwitchQuestion g_switchQuestion;

[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    g_instance.Reset();
    g_switchQuestion = nullptr;
});

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

OfflineAccountManager::OfflineAccountManager() = default;
OfflineAccountManager::~OfflineAccountManager() = default;

OfflineAccountManager* OfflineAccountManager::Instance() { return g_instance.Get(); }

engine::Event<int>& OfflineAccountManager::LoginCallback() {
    static engine::Event<int> event;
    return event;
}

engine::Event<>& OfflineAccountManager::ReloadDataEvent() {
    static engine::Event<> event;
    return event;
}

namespace {
// After the objects' reset, so a listener that unsubscribes as it goes still finds its event.
[[maybe_unused]] const bool kEventsReset = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    OfflineAccountManager::LoginCallback().Clear();
    OfflineAccountManager::ReloadDataEvent().Clear();
});
}  // namespace

void OfflineAccountManager::SetSwitchQuestion(SwitchQuestion question) {
    g_switchQuestion = std::move(question);
}

void OfflineAccountManager::Awake() {
    g_instance = engine::Handle<OfflineAccountManager>(this);
    HearLibraryEvents(true);
}

void OfflineAccountManager::OnDestroy() {
    HearLibraryEvents(false);
    if (g_instance.Get() == this) g_instance.Reset();
}

void OfflineAccountManager::HearLibraryEvents(bool hear) {
    // Removed first either way, so hearing twice keeps one subscription.
    KeepAccountUtils::gameDataAct().Unsubscribe(this, &OfflineAccountManager::OnGameData);
    KeepAccountUtils::loginDataAct().Unsubscribe(this, &OfflineAccountManager::OnLoginData);
    KeepAccountUtils::conflictDataAct().Unsubscribe(this, &OfflineAccountManager::OnConflictData);
    if (!hear) return;
    KeepAccountUtils::gameDataAct().Subscribe(this, &OfflineAccountManager::OnGameData);
    KeepAccountUtils::loginDataAct().Subscribe(this, &OfflineAccountManager::OnLoginData);
    KeepAccountUtils::conflictDataAct().Subscribe(this, &OfflineAccountManager::OnConflictData);
}

engine::PreferenceStore& OfflineAccountManager::Prefs() {
    if (!m_prefs) m_prefs = engine::FindService<engine::PreferenceStore>();
    if (!m_prefs) {
        m_ownPrefs = engine::PreferenceStore::OpenDefault();
        m_prefs = m_ownPrefs.get();
    }
    return *m_prefs;
}

// ---------------------------------------------------------------------------------------------
// Start and login

bool OfflineAccountManager::Init(const std::string& userID) {
    std::string id = userID;
    LoginType type = LoginType::GooglePlay;
    if (id.empty()) {
        OfflineAccountManager* self = Instance();
        engine::PreferenceStore* prefs =
            self ? &self->Prefs() : engine::FindService<engine::PreferenceStore>();
        if (prefs) id = prefs->GetString(ConstantUtils::SocialID);
        if (id.empty()) {
            id = platform::DeviceId();
            type = LoginType::Device;
        }
    }
    std::int64_t gameId = 0;
    const std::string gameIdText = ConstantUtils::GetGameID();
    std::from_chars(gameIdText.data(), gameIdText.data() + gameIdText.size(), gameId);
    return KeepAccountUtils::GetInstance().Init(
        type, gameId, id, kPlatform, false, ServerTypeOf(GameConfig::Environment),
        SecureServerAddress(kAccountServer.Key(), kAccountServer.Get()));
}

void OfflineAccountManager::LoginGameBySelf() {
    // The next login result starts the data load again.
    if (Login* login = Login::MainObject()) login->SetIsReadyLoadData(false);
    _isDoLoginCallback = false;
    KeepAccountUtils::GetInstance().LoginGameBySelf();
}

void OfflineAccountManager::BindData(const std::string& id, int type) {
    static_cast<void>(KeepAccountUtils::GetInstance().BindData(id, static_cast<LoginType>(type)));
}

void OfflineAccountManager::OnLoginData(const GameDataResponse& response) {
    if (m_askingSwitch) return;  // the player has not answered yet; this result is superseded
    if (_isBindFail) {
        const std::string socialId = Player::Instance().socialUserID;
        if (socialId.empty()) return;
        _isNeedPullData = true;
        _isBindFail = false;
        Init(socialId);
        return;
    }
    if (response.code != 0) {
        SetLoadCameraDepth(-1);
        UIPage::ShowPage<UIToast>(kLoginFailedTextId);
        Report("login fail:" + std::to_string(response.code));
        FinishLogin(response);
        return;
    }
    if (!Player::Instance().socialUserID.empty() && IsChangeAccount) {
        // The switch wipes this device's progress: the player says so first.
        m_askingSwitch = true;
        SwitchQuestion question = g_switchQuestion ? g_switchQuestion : &UIAccountSwitchConfirm::Ask;
        engine::Handle<OfflineAccountManager> self(this);
        question([self, response](bool confirmed) {
            OfflineAccountManager* live = self.Get();
            if (!live) return;
            live->m_askingSwitch = false;
            if (!confirmed) {
                // Back to the account this device used before, under its own id and name.
                live->IsChangeAccount = false;
                Player& player = Player::Instance();
                player.socialUserID = live->Prefs().GetString(ConstantUtils::SocialID);
                player.socialUserName = live->Prefs().GetString(ConstantUtils::SocialUserName);
                Init(player.socialUserID);
                return;
            }
            live->SwitchAccount();
            live->FinishLogin(response);
        });
        return;
    }
    FinishLogin(response);
}

void OfflineAccountManager::FinishLogin(const GameDataResponse& response) {
    if (response.code == 0) {
        engine::PreferenceStore& prefs = Prefs();
        const Player& player = Player::Instance();
        if (!player.socialUserID.empty()) {
            prefs.SetString(ConstantUtils::SocialID, player.socialUserID);
            static_cast<void>(prefs.Save());
        }
        if (!player.socialUserName.empty()) {
            prefs.SetString(ConstantUtils::SocialUserName, player.socialUserName);
            static_cast<void>(prefs.Save());
        }
        const Json login = Json::parse(response.data, nullptr, false);
        if (login.is_object()) {
            VX::ClientData::m_playerid = login.value("userId", "");
            VX::ClientData::m_token = login.value("token", "");
            VX::ClientData::m_secenid = login.value("sceneId", "");
        }
        if (VX::HttpClientManager* client = VX::HttpClientManager::Instance()) {
            client->token = VX::ClientData::m_token;
            client->sceneId = VX::ClientData::m_secenid;
            client->userId = VX::ClientData::m_playerid;
            client->version = GameConfig::AppVersion();
        }
        platform::CrashReporter::Instance().SetUserId(VX::ClientData::m_playerid);
        // The login identity is set: the once-per-installation deep link may go now.
        MailCenter::Instance().SetIsCanDeepLink(true);
        SetLoadCameraDepth(2);
        m_loggedIn = true;
        ReadGameData(response.gameData);
    }
    if (!_isDoLoginCallback) {
        _isDoLoginCallback = true;
        LoginCallback().Raise(response.code);
    }
    if (IsNeedReloadData || _isNeedPullData) ReloadDataEvent().Raise();
}

void OfflineAccountManager::SetLoadCameraDepth(float depth) {
    engine::World* world = engine::World::CurrentOrNull();
    engine::Object* canvas = world ? world->FindObject("LoadCanvas") : nullptr;
    engine::Object* cameraObject = canvas ? canvas->FindChild("Camera") : nullptr;
    if (engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr)
        camera->SetDepth(depth);
}

void OfflineAccountManager::ReadGameData(const std::string& gameData) {
    const Json data = Json::parse(gameData, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        // Nothing is uploaded over an account whose data could not be read.
        ReportError("OfflineAccountManager: the account's game data is no JSON object");
        return;
    }
    if (data.empty()) {
        UpLoadLocalDataToServer();
        return;
    }
    for (const auto& [name, value] : data.items()) {
        if (const ListInfo* info = FindList(name)) {
            if (!value.is_array()) {
                ReportError("OfflineAccountManager: the list " + name + " is no array");
                continue;
            }
            std::vector<std::string>& list = this->*(info->list);
            list.clear();
            for (const Json& element : value)
                list.push_back(element.is_string() ? element.get<std::string>() : element.dump());
            // The account keeps the order of adding; the move-to-front lists show the newest first.
            if (info->moveToFront) std::reverse(list.begin(), list.end());
        } else if (name == kRecordMember) {
            const std::string text = value.is_object()   ? value.dump()
                                     : value.is_string() ? value.get<std::string>()
                                                         : "";
            if (std::optional<PlayerInfo> record = PlayerInfo::FromJson(text))
                _playerInfo = std::move(*record);
            else
                ReportError("OfflineAccountManager: the account's player record cannot be read");
        }
    }
    if (Prefs().WasSetAside()) RebuildStoreFromAccount();
}

// The preference store was damaged and started empty: what the account also holds goes back in,
// instead of the lists and counts being lost for every reader of the store.
void OfflineAccountManager::RebuildStoreFromAccount() {
    if (m_storeRebuilt) return;
    m_storeRebuilt = true;
    for (const ListInfo& info : kLists) SaveList(info.name);
    for (const char* count : {"TipCount", "CurBombCount", "VTLToken"}) {
        const std::string value = GetPlayerString(count, "");
        if (!value.empty()) Prefs().SetInt(count, ParseInt(value));
    }
    static_cast<void>(Prefs().Save());
    engine::Log::Warning(
        "OfflineAccountManager: the preference store was damaged; its lists and counts "
        "were rebuilt from the account record");
}

void OfflineAccountManager::SwitchAccount() {
    engine::PreferenceStore& prefs = Prefs();
    const std::string userName = prefs.GetString(ConstantUtils::SocialUserName);
    const int agreed = prefs.GetInt(ConstantUtils::IsAgreeGDPR, 0);
    const std::string recommendDate = prefs.GetString(PlayerPrefHelper::kLastCheckRecommendPictureTimeKey);
    prefs.DeleteAll();
    static_cast<void>(prefs.Save());
    ClearAllData();
    _playerInfo.reset();  // the new account's record, or the emptied store's defaults
    IsChangeAccount = false;
    prefs.SetInt(PlayerPrefHelper::kAlreadyGuideKey, 1);
    prefs.SetString(PlayerPrefHelper::kLastCheckRecommendPictureTimeKey, recommendDate);
    prefs.SetString(ConstantUtils::SocialPrvUserName, userName);
    prefs.SetInt(ConstantUtils::IsAgreeGDPR, agreed);
    FileUtils::RemoveOpCommands();
    if (PopUpManager* popups = PopUpManager::Instance()) popups->PushPopUpData(PopUpType::Social, "2");
}

void OfflineAccountManager::OnGameData(const GameDataResponse& response) {
    engine::Log::Info("account game data: code {} data {} message {}", response.code, response.data,
                      response.message);
    if (response.code == kBindFailedCode) _isBindFail = true;
}

void OfflineAccountManager::OnConflictData(const GameDataResponse& response) {
    engine::Log::Info("account conflict: code {} data {} message {}", response.code, response.data,
                      response.message);
    if (response.code != kConflictCode) return;
    if (PopUpManager* popups = PopUpManager::Instance()) popups->PushPopUpData(PopUpType::Social, "1");
}

// ---------------------------------------------------------------------------------------------
// Local data and upload

std::vector<std::string>* OfflineAccountManager::ListNamed(std::string_view name) {
    const ListInfo* info = FindList(name);
    return info ? &(this->*(info->list)) : nullptr;
}

void OfflineAccountManager::ClearAllData() {
    for (const ListInfo& info : kLists) (this->*(info.list)).clear();
}

void OfflineAccountManager::LoadList(std::string_view name, std::vector<std::string>* array) {
    const ListInfo* info = FindList(name);
    if (!info) return;
    std::vector<std::string>& list = this->*(info->list);
    list = SplitStoredList(Prefs().GetString(name), info->separator);
    if (!array) return;
    *array = list;
    if (info->moveToFront) std::reverse(array->begin(), array->end());
}

void OfflineAccountManager::LoadRecordFromPreferences() {
    std::vector<std::string> achievementIds;
    for (const nlohmann::json& row : GameDataManager::Instance().FruitionConfig) {
        if (!row.is_object() || !row.contains("id")) continue;
        const nlohmann::json& id = row["id"];
        achievementIds.push_back(id.is_string() ? id.get<std::string>() : id.dump());
    }
    _playerInfo = PlayerInfo::LoadFromPreferences(Prefs(), achievementIds);
}

void OfflineAccountManager::InitLocalData() {
    LoadRecordFromPreferences();
    if (DebugDataStore::IsOfflineMaxTest) return;
    for (const ListInfo& info : kLists) LoadList(info.name, nullptr);
}

void OfflineAccountManager::UpLoadLocalDataToServer() {
    LoadRecordFromPreferences();
    Json upload = Json::object();
    if (!DebugDataStore::IsOfflineMaxTest) {
        for (const ListInfo& info : kLists) {
            std::vector<std::string> array;
            LoadList(info.name, &array);
            if (!array.empty()) upload[std::string(info.name)] = array;
        }
    }
    upload[std::string(kRecordMember)] = _playerInfo->ToJson();
    StoreUserDefineData("{}", upload.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void OfflineAccountManager::StoreUserDefineData(const std::string& pData,
                                                const std::string& pDefaultDataDetail) {
    const std::int32_t result =
        KeepAccountUtils::GetInstance().StoreUserDefineData(pData, pDefaultDataDetail);
    if (result == 0)
        engine::Log::Info("StoreUserDefineData ResponseCode.SUCCESS");
    else
        Report("StoreUserDefineData:" + std::to_string(result));
}

// ---------------------------------------------------------------------------------------------
// Progress lists

void OfflineAccountManager::SaveList(std::string_view name) {
    if (const ListInfo* info = FindList(name))
        Prefs().SetString(name, JoinStoredList(this->*(info->list), info->separator));
}

void OfflineAccountManager::AddPictureData(const std::string& opId, const std::string& value) {
    RemovePictureData(opId, value, false);
    DoOfflineOperationByList(opId, value, true);
    const ListInfo* info = FindList(opId);
    if (!info) return;
    std::vector<std::string>& list = this->*(info->list);
    if (info->moveToFront) {
        list.insert(list.begin(), value);
    } else {
        if (std::ranges::find(list, value) != list.end()) return;
        list.push_back(value);
    }
    SaveList(opId);
}

engine::Status OfflineAccountManager::SaveLists() { return Prefs().Save(); }

void OfflineAccountManager::RemovePictureData(const std::string& opId, const std::string& value,
                                              bool isRemoveSave) {
    const ListInfo* info = FindList(opId);
    if (!info || !info->removable) return;
    std::vector<std::string>& list = this->*(info->list);
    const auto found = std::ranges::find(list, value);
    if (found == list.end()) return;
    DoOfflineOperationByList(opId, value, false);
    list.erase(found);
    if (isRemoveSave) SaveList(opId);
}

void OfflineAccountManager::DoOfflineOperationByList(const std::string& key, const std::string& val,
                                                     bool isAdd) {
    const GameDataResponse result = KeepAccountUtils::GetInstance().DoOfflineOperationByList(key, val, isAdd);
    if (result.code == 0) return;
    Report("DoOfflineOperationByList:" + std::to_string(result.code) + ",message:" + result.message +
           ",key:" + key + ",value:" + val + ",isAdd:" + (isAdd ? "True" : "False"));
}

bool OfflineAccountManager::IsSyncLocalDataToServer(std::string& logInfo) const {
    const std::array<std::pair<std::string_view, const std::vector<std::string>*>, 5> lists{{
        {kCompletedPictureID, &completedIdsList},
        {kCompletedHistory, &completedHistoryIdsList},
        {kPaintedPictureID, &paintedIdsList},
        {kCompletedCardsFruition, &fruitionCompleltedIdsList},
        {kTimeFreeCompleted, &timeFreeCompleltedIdsList},
    }};
    engine::PreferenceStore& prefs = const_cast<OfflineAccountManager*>(this)->Prefs();
    std::vector<std::vector<std::string>> stored;
    logInfo.clear();
    for (const auto& [name, list] : lists) {
        stored.push_back(SplitStoredList(prefs.GetString(name), FindList(name)->separator));
        logInfo += std::string(name) + " local:" + std::to_string(stored.back().size()) +
                   " memory:" + std::to_string(list->size()) + ";";
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].second->size() < stored[i].size()) {
            logInfo += " local:" + JoinStoredList(stored[i], ',') +
                       " memory:" + JoinStoredList(*lists[i].second, ',');
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Player record

PlayerInfo& OfflineAccountManager::Record() {
    if (!_playerInfo) LoadRecordFromPreferences();
    return *_playerInfo;
}

std::string OfflineAccountManager::GetPlayerString(std::string_view key, std::string_view defalutValue) {
    PlayerInfo& record = Record();
    switch (PlayerInfo::KindOf(key)) {
        case PlayerInfo::KeyKind::Text: {
            const std::string text = record.TextField(key)->value_or("");
            if (!text.empty()) return text;
            if (key == "NormalActivityValid") return "1";
            if (key == "RookieActivityValid") return "0";
            if (key == "VTLToken") return std::string(defalutValue);
            return text;
        }
        case PlayerInfo::KeyKind::Integer:
        case PlayerInfo::KeyKind::BombCount:
            return std::to_string(*record.IntegerField(key));
        case PlayerInfo::KeyKind::TipCount:
            return record.TextField(key)->value_or("");
        case PlayerInfo::KeyKind::KeyedList:
        case PlayerInfo::KeyKind::None:
            break;
    }
    return Prefs().GetString(key, defalutValue);
}

void OfflineAccountManager::SetPlayerString(std::string_view key, std::string_view value) {
    SetPlayerString(key, value, std::string_view());
}

void OfflineAccountManager::SetPlayerString(std::string_view key, std::string_view value,
                                            std::string_view value2) {
    engine::PreferenceStore& prefs = Prefs();
    PlayerInfo& record = Record();
    switch (PlayerInfo::KindOf(key)) {
        case PlayerInfo::KeyKind::Text:
            *record.TextField(key) = std::string(value);
            prefs.SetString(key, value);
            static_cast<void>(prefs.Save());
            break;
        case PlayerInfo::KeyKind::Integer:
            *record.IntegerField(key) = ParseInt(value);
            prefs.SetInt(key, ParseInt(value));
            break;
        case PlayerInfo::KeyKind::TipCount:
            *record.TextField(key) = std::string(value);
            prefs.SetInt(key, ParseInt(value));
            break;
        case PlayerInfo::KeyKind::BombCount:
            *record.IntegerField(key) = ParseInt(value);
            prefs.SetInt(key, ParseInt(value));
            static_cast<void>(prefs.Save());
            break;
        case PlayerInfo::KeyKind::KeyedList:
            record.SetEntry(prefs, key, value, value2);
            break;
        case PlayerInfo::KeyKind::None:
            prefs.SetString(key, value);
            static_cast<void>(prefs.Save());
            return;
    }
    _isSync = true;
}

std::string OfflineAccountManager::GetPlayerEntry(std::string_view key, std::string_view id) {
    return Record().GetEntry(key, id).value_or("");
}

int OfflineAccountManager::GetFruitionProgress(std::string_view id) {
    return Record().GetFruitionProgress(id);
}
std::string OfflineAccountManager::GetFruitionCompleteDTime(std::string_view id) {
    return Record().GetFruitionCompletedTime(id);
}
int OfflineAccountManager::GetFuritionChangeState(std::string_view id) {
    return Record().GetFuritionChangeState(id);
}
int OfflineAccountManager::GetFruitionIsGetReward(std::string_view id) {
    return Record().GetFruitionIsGetReward(id);
}
int OfflineAccountManager::GetClimbTowerIsGetReward(std::string_view id) {
    return Record().GetClimbTowerIsGetReward(id);
}

void OfflineAccountManager::Update() {
    // Pending time counts once the account can take the record: before the first login the
    // changes wait, mirrored in the preference store.
    if (!_isSync || !m_loggedIn) return;
    _time += engine::Time::DeltaTime();
    if (_time < _syncTime) return;
    _isSync = false;
    _time -= _syncTime;
    DoStoreOperation(Record().ToJson());
}

void OfflineAccountManager::StoreRecordNow() {
    if (!_isSync || !m_loggedIn) return;
    _isSync = false;
    _time = 0.0f;
    DoStoreOperation(Record().ToJson());
}

void OfflineAccountManager::DoStoreOperation(const std::string& json) {
    const GameDataResponse result = KeepAccountUtils::GetInstance().DoStoreOperation(json);
    if (result.code == 0) return;
    // The record itself stays out of the report: it holds the player's whole state.
    Report("DoStoreOperation:" + std::to_string(result.code) + ",message:" + result.message +
           ",bytes:" + std::to_string(json.size()));
}

void OfflineAccountManager::LoadGameData() {
    const GameDataResponse result = KeepAccountUtils::GetInstance().LoadGameData();
    engine::Log::Info("LoadGameData code {} data {} message {}", result.code, result.data, result.message);
}

void OfflineAccountManager::DoOfflineOperation(int operationCode) {
    static_cast<void>(KeepAccountUtils::GetInstance().DoOfflineOperation(operationCode));
}
