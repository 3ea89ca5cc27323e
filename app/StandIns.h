#pragma once
// The app's side of the phone-service stand-ins: ties their timing to the world's clock (so a
// virtual-clock run is the same at any machine speed), sends exceptions that escape game code to
// the crash-report stand-in, and gives input scripts verbs that call the stand-ins the way the
// game's bridges do (docs/stand-ins.md, "Scripted calls").

#include "engine/core/World.h"
#include "engine/input/Input.h"

// Shows the maker SDK's consent dialog as a two-button page over the game; call once the main
// scene's UI root exists (a dialog asked for earlier is shown then).
void AttachStandInConsentPage();

class StandInSession {
public:
    // Attach before any other service hooks into the world's frame.
    explicit StandInSession(engine::World& world);
    // Shuts the stand-ins down, then lets go of the world's clock.
    ~StandInSession();
    StandInSession(const StandInSession&) = delete;
    StandInSession& operator=(const StandInSession&) = delete;

    // "analytics", "remote", "sdk", "attribution", "crash" and "popup" verbs ("ads" is services'
    // module's); their answers reach the "ScriptProbe" object, which writes each with its frame
    // into <logs>/script.jsonl.
    void RegisterScriptCommands(engine::ScriptedInputSource& script);

private:
    engine::World& m_world;
};
