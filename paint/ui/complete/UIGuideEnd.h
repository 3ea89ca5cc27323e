#pragma once
// The closing page of the first-run tutorial picture: the finished picture shrinks, a light
// sweeps over it, a butterfly comes out, then the main menu opens. The running game marks the
// tutorial done at start, so nothing shows this page there.

#include "ui/UIPage.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Ui.h"

#include <functional>

class UIGuideEnd final : public UIPage {
public:
    static constexpr engine::Vector3 endScale{0.5f, 0.5f, 1.0f};
    // Until the flow light and the butterfly exist, their ends come after these times.
    static constexpr float kSweepSeconds = 1.0f;
    static constexpr float kButterflySeconds = 1.5f;

    // Login.ShowMainMenuUI, installed by the start-up sequence.
    static inline std::function<void()> showMainMenu;

    UIGuideEnd();
    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    void FlowLightEndEvent();
    void AnimationCompleteEvent();

private:
    engine::Handle<engine::RawImage> finalImg;
    engine::Handle<engine::RawImage> bfImg;
};
