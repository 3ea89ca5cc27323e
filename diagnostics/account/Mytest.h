#pragma once
// An automatic run of the native account library: when first enabled it logs another test device
// in; on the login it loads the game data and, after a successful login, runs the offline
// operations 1, 2, 101, 102 and 103, logging each reply (redacted as the game's logs are).

#include "data/account/AccountRecords.h"

#include "engine/core/Component.h"

#include <string>

class Mytest final : public engine::Component {
public:
    static constexpr int kOperations[] = {1, 2, 101, 102, 103};

    static void RegisterType();

    std::string device;

    void GameDataRecv(const GameDataResponse& response);
    void LoginDataRecv(const GameDataResponse& response);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
