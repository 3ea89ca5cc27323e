#pragma once
// Build constants and the server environment the game talks to.

#include "engine/core/ProcessState.h"

#include <string>
#include <string_view>

enum class ServerEnvironment { Alpha = 0, Beta = 1, Production = 2 };
enum class SubMode { Close = 0, Open = 1 };

// The environment's name as reports and the settings sheet show it.
[[nodiscard]] constexpr std::string_view ServerEnvironmentName(ServerEnvironment environment) {
    switch (environment) {
        case ServerEnvironment::Alpha:
            return "Alpha";
        case ServerEnvironment::Beta:
            return "Beta";
        case ServerEnvironment::Production:
            return "Production";
    }
    return "Production";
}

class GameConfig {
public:
    static constexpr int CurrentBuildVersionCode = 201;
    static constexpr int Hourly = 3600;

    // The Android application id: a build setting ("build.androidPackageName").
    [[nodiscard]] static std::string Android_Package_Name();
    // The application's version text as the platform reports it.
    [[nodiscard]] static std::string AppVersion();
    // The production game server's address, ending in "/" (setting "server.production"); the
    // server time and the fixed report addresses hang off it in every environment.
    [[nodiscard]] static std::string ProductionGameServer();

    static inline ServerEnvironment Environment = ServerEnvironment::Production;
    static inline SubMode curSubMode = SubMode::Open;
    static inline bool isCnVersion = false;

private:
    // Beside the inline values themselves, so the reset is linked wherever they are.
    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        Environment = ServerEnvironment::Production;
        curSubMode = SubMode::Open;
        isCnVersion = false;
    });
};
