#pragma once
// A test button of the analytics service: one click logs five events, the scene's test prefix
// followed by 0 to 4.

#include "engine/core/Component.h"

#include <string>

class AnalyticsServiceTest final : public engine::Component {
public:
    static constexpr int kEvents = 5;

    static void RegisterType();

    std::string eventPrefix;

    void OnClick();
};
