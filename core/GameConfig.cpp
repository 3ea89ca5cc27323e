/*
 * Answers the package name and production server address from build settings, and the version from
 * the platform.
 */
#include "core/GameConfig.h"

#include "core/ServerAddress.h"

#include "engine/core/Setting.h"
#include "engine/device/Device.h"

namespace {

const engine::Setting<std::string> kPackageName{"build.androidPackageName", "",
                                                "the game's store package name"};
const engine::Setting<std::string> kProductionGameServer{
    "server.production", "https://gameserver.example.com/",
    "production game-server address, ending in /; plain http only to loopback"};

}  // namespace

std::string GameConfig::Android_Package_Name() { return kPackageName.Get(); }

std::string GameConfig::AppVersion() { return engine::Device::AppVersion(); }

std::string GameConfig::ProductionGameServer() {
    // The key travels with the value, and the check runs on each call, so callers get its answer
    // and not the raw setting.
    return SecureServerAddress(kProductionGameServer.Key(), kProductionGameServer.Get());
}
