#pragma once
// The maker SDK bridge's debug log. Its owner, the SDK integration helper of the development tools
// (diagnostics' SdkIntegrateManager, which keeps it behind a setting), sits above services, so
// bridge code writes through this interface; diagnostics' module provides it.

#include <string_view>

// answered by diagnostics/: SdkDebugLog
class SdkDebugLog {
public:
    virtual ~SdkDebugLog() = default;
    virtual void Log(std::string_view text) = 0;

    // Through the provided log; without one (services alone: tools, tests) to the game's log.
    static void Write(std::string_view text);
};
