/*
 * Holds the debug switch and zeroes the load figures; a process reset clears both.
 */
#include "coloring/DebugSvgInfo.h"

#include "core/ColorEggPerf.h"

#include "engine/core/ProcessState.h"

#include <optional>

namespace {

// Empty until first asked; a later change of the preference shows only after a process reset has
// emptied it again.
std::optional<bool> g_isOpenGUI;

[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    g_isOpenGUI.reset();
    DebugSvgInfo::reset();
});

}  // namespace

bool DebugSvgInfo::debug_isOpenGUI() {
    if (!g_isOpenGUI) g_isOpenGUI = Vantrel::ColorEgg::ColorEggPerf::IsShowSvgInfoDebug();
    return *g_isOpenGUI;
}

void DebugSvgInfo::reset() {
    debug_blockCount = 0;
    debug_downloadTime = 0;
    debug_loadTime = 0;
    debug_makeTime = 0;
    debug_submakeTime_1 = 0;
    debug_submakeTime_1_sub_fillmesh = 0;
    debug_submakeTime_1_sub_other = 0;
    debug_submakeTime_2 = 0;
}
