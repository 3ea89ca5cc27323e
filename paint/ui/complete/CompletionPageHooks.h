#pragma once
// What the completion page and the leave popup take from parts built beside them: the animation
// events of the completion animation's component, and the vector painting page's own leave. Each
// part raises or installs its hook; until it does, the completion page runs its show on a fixed
// timeline.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

#include <functional>
#include <string>

struct CompletionPageHooks {
    // Raised by the completion animation's events: the buttons appear, the effect layers start,
    // and the save and share buttons open.
    static inline engine::Event<> BeginShowBtsEvent;
    static inline engine::Event<> ShowFxLayer;
    static inline engine::Event<> ButtonsOpenEvent;

    // Leaves the vector painting page as its back button does (the leave popup leaves the bitmap
    // page itself).
    static inline std::function<void()> leavePaintingPage;

private:
    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        BeginShowBtsEvent.Clear();
        ShowFxLayer.Clear();
        ButtonsOpenEvent.Clear();
        leavePaintingPage = {};
    });
};
