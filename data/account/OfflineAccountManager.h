#pragma once
// The game's side of the player's account: starts the native account library with the stored
// social id or the device id, fills the game-server identity from the login result, takes the six
// progress lists and the player record out of the account's game data (or uploads the local ones
// when the account has none), mirrors every list and record value into the preference store,
// reports every list change to the account, stores the pending record at most once per second,
// and reacts to binding failures, conflicts and account switches. Main thread only.
//
// The account keeps every list oldest-added first (platform/serversdk/ServerSdk.h); the three
// move-to-front lists are newest first in memory, so they are reversed on the way in and out,
// and the three append-only lists are not: a round trip keeps every list's order.

#include "data/account/AccountRecords.h"
#include "data/account/PlayerInfo.h"

#include "core/PaintedIdsSource.h"
#include "core/PlayerRecordRoute.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

class OfflineAccountManager final : public engine::Component,
                                    public PlayerRecordRoute,
                                    public PaintedIdsSource {
public:
    static constexpr std::string_view kCompletedPictureID = "CompletedPictureID";
    static constexpr std::string_view kCompletedHistory = "CompletedHistory";
    static constexpr std::string_view kPaintedPictureID = "PaintedPictureID";
    static constexpr std::string_view kPaintedNewPictureID = "PaintedNewPictureID";
    static constexpr std::string_view kCompletedCardsFruition = "Completed_Cards_Fruition";
    static constexpr std::string_view kTimeFreeCompleted = "TimeFreeCompleted";
    static constexpr std::string_view kRecordMember = "32760";
    static constexpr int kLoginFailedTextId = 183;
    static constexpr int kBindFailedCode = -209;
    static constexpr int kConflictCode = -999;

    OfflineAccountManager();
    ~OfflineAccountManager() override;

    // The running account component, or null.
    [[nodiscard]] static OfflineAccountManager* Instance();

    // ---- Start and account ----
    // The entry point of the login: "" takes the stored social id, else the device id.
    static bool Init(const std::string& userID);
    void LoginGameBySelf();
    void BindData(const std::string& id, int type);
    // Whether the account hears the library's events (on from its creation). The account test
    // panels log test devices into the one library of the process and take its events meanwhile,
    // so a test login never becomes the player's.
    void HearLibraryEvents(bool hear);
    bool IsNeedReloadData = false;
    bool IsNeedBindAccount = false;
    bool IsChangeAccount = false;
    // Raised once per login cycle with the login result code (0 = success).
    static engine::Event<int>& LoginCallback();
    // Raised after a login result when the recommendation list, the activity category and the
    // main menu's list are to be rebuilt (after an account change or a re-login after a failed
    // binding); their owners subscribe.
    static engine::Event<>& ReloadDataEvent();
    // Asked before an account switch wipes the local progress; the answer continues or cancels
    // it (cancelled: the previous account is started again). The default shows a confirm dialog.
    using SwitchQuestion = std::function<void(std::function<void(bool)> answer)>;
    static void SetSwitchQuestion(SwitchQuestion question);

    void UpLoadLocalDataToServer();
    void ClearAllData();
    void InitLocalData();

    // ---- Progress lists ----
    std::vector<std::string> completedIdsList;
    std::vector<std::string> completedHistoryIdsList;
    std::vector<std::string> paintedIdsList;
    std::vector<std::string> paintedNewIdsList;
    std::vector<std::string> fruitionCompleltedIdsList;
    std::vector<std::string> timeFreeCompleltedIdsList;
    // The list of a name, or null for a name that is none of the six.
    [[nodiscard]] std::vector<std::string>* ListNamed(std::string_view name);

    void AddPictureData(const std::string& opId, const std::string& value);
    // Writes the lists (and whatever else the preference store holds) to disk now.
    [[nodiscard]] engine::Status SaveLists();
    void RemovePictureData(const std::string& opId, const std::string& value, bool isRemoveSave);
    void DoOfflineOperationByList(const std::string& key, const std::string& val, bool isAdd);
    [[nodiscard]] bool IsSyncLocalDataToServer(std::string& logInfo) const;

    // ---- Player record ----
    [[nodiscard]] std::string GetPlayerString(std::string_view key, std::string_view defalutValue) override;
    void SetPlayerString(std::string_view key, std::string_view value) override;
    void SetPlayerString(std::string_view key, std::string_view value, std::string_view value2) override;
    [[nodiscard]] std::string GetPlayerEntry(std::string_view key, std::string_view id) override;
    [[nodiscard]] int GetFruitionProgress(std::string_view id);
    [[nodiscard]] std::string GetFruitionCompleteDTime(std::string_view id);
    [[nodiscard]] int GetFuritionChangeState(std::string_view id);
    [[nodiscard]] int GetFruitionIsGetReward(std::string_view id);
    [[nodiscard]] int GetClimbTowerIsGetReward(std::string_view id);
    void DoStoreOperation(const std::string& json);
    void StoreUserDefineData(const std::string& pData, const std::string& pDefaultDataDetail);
    // The record (loaded from the preference store when no login result brought one yet).
    [[nodiscard]] PlayerInfo& Record();
    [[nodiscard]] bool IsRecordPending() const { return _isSync; }
    // Hands a pending record to the account now rather than within the second (a grant the next
    // start must not miss); before the first login the changes keep waiting in the preference store.
    void StoreRecordNow();

    void LoadGameData();
    void DoOfflineOperation(int operationCode);
    void TestMaxOfflineData(const std::string&) {}

    // PaintedIdsSource.
    [[nodiscard]] std::vector<std::string> PaintedIds() override { return paintedIdsList; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLoginData(const GameDataResponse& response);
    void OnGameData(const GameDataResponse& response);
    void OnConflictData(const GameDataResponse& response);
    void FinishLogin(const GameDataResponse& response);
    void SwitchAccount();
    void ReadGameData(const std::string& gameData);
    void RebuildStoreFromAccount();
    void SetLoadCameraDepth(float depth);
    void SaveList(std::string_view name);
    // Loads one list from the store; its ids in the account's order are appended to array, when given.
    void LoadList(std::string_view name, std::vector<std::string>* array);
    void LoadRecordFromPreferences();
    [[nodiscard]] engine::PreferenceStore& Prefs();

    std::optional<PlayerInfo> _playerInfo;
    bool _isSync = false;
    float _time = 0.0f;
    float _syncTime = 1.0f;
    bool _isBindFail = false;
    bool _isDoLoginCallback = false;
    bool _isNeedPullData = false;
    bool m_loggedIn = false;
    bool m_storeRebuilt = false;  // once per run
    bool m_askingSwitch = false;
    engine::PreferenceStore* m_prefs = nullptr;
    std::unique_ptr<engine::PreferenceStore> m_ownPrefs;
};
