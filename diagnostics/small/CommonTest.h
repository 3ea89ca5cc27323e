#pragma once
// The bomb cheat of the diagnostics scene (it exists nowhere else, never in normal play): when
// first enabled it sets 60 frames a second; each press of the key M adds 5 bombs to the player's
// count and refreshes the painting page's bomb display when that page is registered.

#include "engine/core/Component.h"

class CommonTest final : public engine::Component {
public:
    static constexpr int kBombsPerPress = 5;
    static constexpr int kFrameRate = 60;

protected:
    void Start() override;
    void Update() override;
};
