#pragma once
// What the completion page and the leave popup take from parts built beside them: the animation
// events of the completion animation's component, the effect layers spawned over a picture view,
// and the painting pages' own leave. Each part raises or installs its hook; until it does, the
// completion page runs its show on a fixed timeline and no effect layer is spawned.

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

    // FXLayer.AppendFXLayer on the view (the component taken from or added to it).
    using AppendFxLayers = std::function<void(engine::Object& view, const std::string& effects, float width,
                                              float height, float x, float y)>;
    static inline AppendFxLayers appendFxLayers;

    // Leaves the painting page as its back button does (the bitmap page, else the vector one).
    static inline std::function<void()> leavePaintingPage;

private:
    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        BeginShowBtsEvent.Clear();
        ShowFxLayer.Clear();
        ButtonsOpenEvent.Clear();
        appendFxLayers = {};
        leavePaintingPage = {};
    });
};
