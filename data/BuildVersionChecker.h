#pragma once
// Compares the newest build announced in the global configuration (entry 8, and entry 9 for a
// forced update) with this app's build code, and shows the update dialog when a newer one exists.

#include "core/ConfigRecords.h"

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"

#include <optional>
#include <string_view>
#include <vector>

struct BuildVersion {
    int newestVersionCode = -1;
    int mustUpdate = -1;
};

class BuildVersionChecker final : public engine::Component {
public:
    static constexpr int kNewestVersionConfigId = 8;
    static constexpr int kMustUpdateConfigId = 9;

    // -1: not announced.
    static inline int newestVersionCode = -1;
    static inline int mustUpdate = -1;

    static void SetCurrentBuildVersion(const std::vector<GlobalConfigVo>& gcs);
    static void NotifyHasNewBuild(int mustUpdate);
    // Reads the "version" package's text asset into newBuildVersionObj; it neither compares nor
    // notifies, and nothing starts it.
    [[nodiscard]] engine::Task<> CheckBuildVersion();
    // {"newestVersionCode": n, "mustUpdate": m}; nullopt when the text is not such an object.
    [[nodiscard]] static std::optional<BuildVersion> ParseBuildVersion(std::string_view text);

    std::optional<BuildVersion> newBuildVersionObj;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::Task<> WaitForConfiguration();
    bool m_dataLoaded = false;

    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        newestVersionCode = -1;
        mustUpdate = -1;
    });
};
