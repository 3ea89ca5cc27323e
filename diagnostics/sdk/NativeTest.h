#pragma once
// When first enabled, logs the device's free and total disk space in megabytes (10^6 bytes), as
// the maker SDK's device bridge reports them.

#include "engine/core/Component.h"

class NativeTest final : public engine::Component {
protected:
    void Start() override;
};
