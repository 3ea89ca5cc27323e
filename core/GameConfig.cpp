#include "core/GameConfig.h"

#include "engine/core/Settings.h"

std::string GameConfig::Android_Package_Name() {
    return engine::Settings::Instance().GetString("build.androidPackageName");
}

// FIXME: read from the device service once it exists; the setting is what it will report on Linux.
std::string GameConfig::AppVersion() {
    return engine::Settings::Instance().GetString("device.appVersion", "1.0.0");
}
