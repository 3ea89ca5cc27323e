#pragma once
// Script verbs that paint a picture in headless runs and sessions (docs/input-script.md):
// - "picture press" puts finger 0 down on the label of the next unfilled region (selecting its
//   colour first), so the script's own "up 0" makes the tap go through the whole input path.
// - "picture play" paints the open picture to its end as a player would, with nothing but
//   touches: it taps the palette cell of the next colour (dragging the strip first when the cell
//   is out of its view), taps each region of that colour at its label point, and drags the picture
//   when that point is outside the free part of the screen. "wait idle" waits for it.
//   "picture play N" stops once N fills have been saved.
// Each fill saved is reported in <logs>/fills.jsonl only once its progress file is written, each
// finished picture in <logs>/completions.jsonl once its completion lists are on disk. A vector
// picture plans its touches through VectorPainting and reports its own fills.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <deque>
#include <set>

class CardMaskController;

namespace engine {
class EngineServices;
}

// The player behind "picture play": an input source that feeds one gesture at a time.
class ScriptedPainter final : public engine::Input::Source {
public:
    // Plays to the picture's end, or until `fills` fills are saved when it is above 0.
    void Start(int fills = 0);
    [[nodiscard]] bool Busy() const { return m_active; }
    void Poll(engine::Input& input) override;

private:
    struct Step {
        enum class Kind { Down, Move, Up, Wait } kind = Kind::Wait;
        engine::Vector2 at;
    };
    void Plan(CardMaskController& canvas);
    void PlanVector();
    void Tap(engine::Vector2 at, int settleFrames);
    void Drag(engine::Vector2 from, engine::Vector2 to, int settleFrames);
    void Stop(const char* why);

    std::deque<Step> m_steps;
    bool m_active = false;
    // The picture being played; once it has been seen, its end (completion or the canvas gone) ends the play.
    engine::Handle<CardMaskController> m_canvas;
    bool m_sawCanvas = false;
    bool m_playingVector = false;
    int m_framesWithoutPicture = 0;
    int m_target = 0;     // the region last tapped
    int m_attempts = 0;   // taps on it that filled nothing
    int m_fillLimit = 0;  // fills to save before stopping; 0: to the end
    int m_fillsAtStart = -1;
    std::set<int> m_givenUp;
};

void RegisterFillScriptCommands(engine::ScriptedInputSource& script, ScriptedPainter& painter);

// Paint's module hook for a scripted run: makes the painter (an input source fed before the
// script's own, and busy to "wait idle" while it plays) and its verbs.
void RegisterPaintScriptVerbs(engine::EngineServices& services, engine::ScriptedInputSource& script);
