#pragma once
// The login sequence's calls into the maker SDK, the device bridge and analytics.

#include "core/StartSources.h"

class BridgeStartAnswers final : public StartBridges {
public:
    // The bridges were started with the services (BridgeStartup); this pulls the cloud configuration
    // again in the language the start found.
    void InitializeSdk(std::string_view languageAbbreviation) override;
    void InitializeNativeUtils() override;
    [[nodiscard]] bool HasPlayServices() override;
    void LogEvent(std::string_view eventName) override;
    [[nodiscard]] std::string LanguageAbbreviation() override;
};
