#pragma once
// What the bitmap engine's pages ask of the vector engine built above them: the vector painting
// page itself, the finished board the completion page shows, the board's end when the completion
// page is left, the leave popup's way off the vector page, and the vector side of the scripted
// player. coloring's module provides it; without it a vector picture opens a bare page of the
// name, which paints nothing.

#include "engine/core/Math.h"

#include <deque>
#include <memory>
#include <string>

class UIPage;
namespace engine {
class Texture2D;
}

// answered by coloring/: VectorPainting
class VectorPainting {
public:
    virtual ~VectorPainting() = default;

    // A new instance of the vector painting page ("UIPaintingPanel").
    [[nodiscard]] virtual std::unique_ptr<UIPage> MakePaintingPage() = 0;
    // The finished picture on the board's base sprite, once the completion sequence made it.
    [[nodiscard]] virtual std::shared_ptr<engine::Texture2D> FinishedPicture() = 0;
    // Continue on the completion page of a vector picture: the board is torn down.
    virtual void EndBoard() = 0;
    // The leave popup's leave while the vector painting page shows.
    virtual void LeavePaintingPage() = 0;

    // The scripted player ("picture press", "picture play", docs/input-script.md).
    struct Gesture {
        enum class Kind { Down, Move, Up, Wait } kind = Kind::Wait;
        engine::Vector2 at;
    };
    enum class Play { NoPicture, Waiting, Planned, Finished };
    // Whether a vector picture is open (built or being built).
    [[nodiscard]] virtual bool HasPicture() = 0;
    // Finger 0 down on the next open block, its colour selected first; false when none is open.
    virtual bool PressNextBlock() = 0;
    // The next touches of a player painting the open picture to its end, appended to steps.
    virtual Play PlanPlay(std::deque<Gesture>& steps) = 0;

    [[nodiscard]] static VectorPainting& Get();
};
