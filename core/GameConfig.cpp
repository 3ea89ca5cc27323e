#include "core/GameConfig.h"

#include "engine/core/Setting.h"
#include "engine/device/Device.h"

namespace {

const engine::Setting<std::string> kPackageName{"build.androidPackageName", "",
                                                "the game's store package name"};

}  // namespace

std::string GameConfig::Android_Package_Name() { return kPackageName.Get(); }

std::string GameConfig::AppVersion() { return engine::Device::AppVersion(); }
