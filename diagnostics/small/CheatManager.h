#pragma once
// The corner cheat menu's switch, present only in the diagnostics scene. When first enabled it
// makes its 1 x 1 backdrop texture; its visibility check (which nothing runs) counts the time the
// first touch stays in the 200 x 200 top-left corner of the screen and sets _cheatsMenuVisible
// after one second. Nothing reads the flag.

#include "engine/core/Component.h"
#include "engine/gfx/Gfx.h"

#include <memory>

class CheatManager final : public engine::Component {
public:
    static constexpr float kCornerSize = 200.0f;
    static constexpr float kHoldSeconds = 1.0f;

    std::shared_ptr<engine::Texture2D> backdrop;

    // One frame of the check: frameSeconds, the screen height in pixels.
    void ProcessCheatMenuVisibility(float frameSeconds, float screenHeight);
    [[nodiscard]] bool CheatsMenuVisible() const { return _cheatsMenuVisible; }

protected:
    void Start() override;

private:
    float m_heldSeconds = 0.0f;
    bool _cheatsMenuVisible = false;
};
