/*
 * Prepares a half-transparent dark red backdrop and turns a held touch in a screen corner into a
 * visibility flag.
 */
#include "diagnostics/small/CheatManager.h"

#include "engine/input/Input.h"

void CheatManager::Start() {
    backdrop = engine::Texture2D::Create(1, 1);
    backdrop->SetPixel(0, 0, engine::Color{0.3f, 0.0f, 0.0f, 0.5f});
    backdrop->Apply();
}

void CheatManager::ProcessCheatMenuVisibility(float frameSeconds, float screenHeight) {
    const engine::Input* input = engine::Input::Current();
    if (!input || input->TouchCount() == 0) {
        m_heldSeconds = 0.0f;
        return;
    }
    // Screen pixels count from the bottom left: the top-left corner is the highest rows.
    const engine::Vector2 at = input->GetTouch(0).position;
    // The edges count as inside: on a screen 1080 pixels high, x up to 200 and y from 880 upwards
    // pass.
    if (at.x > kCornerSize || at.y < screenHeight - kCornerSize) return;
    m_heldSeconds += frameSeconds;
    // Exactly one second is not yet enough; the time must exceed it.
    if (m_heldSeconds <= kHoldSeconds) return;
    _cheatsMenuVisible = true;
    m_heldSeconds = 0.0f;
}
