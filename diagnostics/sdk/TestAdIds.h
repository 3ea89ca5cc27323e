#pragma once
// The ad SDK key and the three ad unit ids the ad test panels use. The game has none built in:
// they are test values of the diagnostics scene's data, on its SDK panel.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

struct AdTestIds {
    std::string appKey;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string bannerUnitId;
};

class TestAdIds final : public engine::Component {
public:
    static void RegisterType();
    // The ids on the node or its nearest ancestor that holds them; empty ones (logged) when none does.
    [[nodiscard]] static AdTestIds Of(const engine::Object& node);

    AdTestIds ids;
};
