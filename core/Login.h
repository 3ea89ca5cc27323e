#pragma once
// The login sequence: from the managers' creation to the moment the splash may open the main
// menu. It starts the SDK, the account login and the server-time request, starts the data fetch on
// the first login result, and each frame waits until the asset packages, the splash intro, the
// data, the privacy consent and (for server data) the language table are ready, then raises
// AllDataLoaded once.
//
// No path waits forever: without a data load in _loginTimeOut seconds (a failed or unanswered
// login) the local caches are taken, and once the start deadline passes whatever still holds the
// start back (an asset manifest never read, an unanswered consent, a language table that never
// came) is passed over on the local data.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

class Login final : public engine::Component {
public:
    // Raised when everything is ready; the splash opens the main menu on it.
    static inline engine::Event<> AllDataLoaded;

    // Null before the manager host made it.
    [[nodiscard]] static Login* MainObject();

    // The privacy consent was answered (whatever the answer). Set by the ad rules; kept for the
    // process so an answer given before the login exists counts.
    [[nodiscard]] static bool IsAgreeGDPR();
    static void SetIsAgreeGDPR(bool answered);

    void LoginDataCallback(int errorCode);
    void PushDataGetSuccess();
    void ShowMainMenuUI() {
        m_raised = true;
        AllDataLoaded.Raise();
    }
    // AllDataLoaded was raised: whatever the splash opened on it came after the event.
    [[nodiscard]] bool HasRaisedAllDataLoaded() const { return m_raised; }
    void CheckSameDayLogic();
    void InitData();
    // One step of the login time-out: takes the local caches once no data load started in time.
    void GameLoginLogic(float unscaledDelta);

    bool isStart = false;
    bool isLoadUIEnd = false;
    [[nodiscard]] bool IsReadyLoadData() const { return _isReadyLoadData; }
    void SetIsReadyLoadData(bool ready) { _isReadyLoadData = ready; }
    [[nodiscard]] bool IsServerDataTaken() const { return _isloadServerData; }
    [[nodiscard]] int LoginTimeOutSeconds() const { return _loginTimeOut; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TakeData();
    void PassOverAfterDeadline();

    bool _isSameDay = false;
    bool _isLoadAllData = false;
    bool _isloadServerData = false;
    float _easpTime = 0.0f;
    bool _isReadyLoadData = false;
    int _loginTimeOut = 2;

    float m_waited = 0.0f;
    bool m_raised = false;
    bool m_pushSubscribed = false;
};
