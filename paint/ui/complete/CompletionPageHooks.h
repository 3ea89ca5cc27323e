#pragma once
// What the completion page takes from the completion animation's component: its animation events.
// Until the component raises them, the completion page runs its show on a fixed timeline.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

struct CompletionPageHooks {
    // Raised by the completion animation's events: the buttons appear, the effect layers start,
    // and the save and share buttons open.
    static inline engine::Event<> BeginShowBtsEvent;
    static inline engine::Event<> ShowFxLayer;
    static inline engine::Event<> ButtonsOpenEvent;

private:
    static inline const bool s_resetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        BeginShowBtsEvent.Clear();
        ShowFxLayer.Clear();
        ButtonsOpenEvent.Clear();
    });
};
