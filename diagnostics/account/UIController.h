#pragma once
// A test panel of the native account library. Its buttons log a test device in, then load the
// account's game data, upload user-defined data, run offline operations and store a sample record;
// the texts of the panel show what the library answered (redacted as the game's logs are). The
// test device id and the sample record's player name come from the scene's data.

#include "data/account/AccountRecords.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <cstdint>
#include <string>
#include <vector>

// The sample record the panel stores.
struct TestStore {
    int level = 0;
    float timeElapsed = 0.0f;
    std::string playerName;

    [[nodiscard]] std::string ToJson() const;
};

class UIController final : public engine::Component {
public:
    // The library's start arguments of the test panels (login type 1, cross-platform 0, server type 0).
    static constexpr std::int64_t kGameId = 1012;
    static constexpr std::int32_t kPlatform = 8;
    // The setting "diagnostics.accountServer"; empty: the account stays on the device.
    [[nodiscard]] static std::string AccountServer();

    static void RegisterType();

    std::vector<engine::Handle<engine::Object>> initBtn;
    std::vector<engine::Handle<engine::Object>> panel;
    std::vector<engine::Handle<engine::Text>> initTxt;
    std::vector<engine::Handle<engine::Text>> contentTxt;
    bool bLoginState = false;
    std::string device;
    std::string playerName;

    void Login();
    void SwitchPanel();
    void LoadGameData();
    void StoreGameData();
    void DoOperationId1() { DoOperation(1, 1); }
    void DoOperationId2() { DoOperation(2, 2); }
    void DoOperationId101() { DoOperation(101, 3); }
    void DoOperationId102() { DoOperation(102, 4); }
    void DoOperationId103() { DoOperation(103, 5); }
    void DoOperationStore();

    void GameDataRecv(const GameDataResponse& response);
    void LoginDataRecv(const GameDataResponse& response);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void DoOperation(std::int32_t code, std::size_t textIndex);
};
