#pragma once
// The one reset of the process's named state, for tests: every file that keeps state in a static
// (a layout cache, a manager singleton, run-time switches) registers how to put it back, and
// ResetProcessState() runs them all. Registering beside the state itself, at static
// initialisation, keeps the reset whenever the state is linked in; state that is not linked
// needs no reset.

#include <functional>

namespace engine {

// Objects first: a manager torn down may still read plain values as it goes.
enum class ResetStage { Objects, Values };

// Any thread. Returns true so it can initialise a file-level constant.
bool RegisterProcessReset(ResetStage stage, std::function<void()> reset);

// Main thread, with no world running. Also clears the settings table and the fixed wall clock.
void ResetProcessState();

}  // namespace engine
