#pragma once
// What the painting page asks of the canvas and of the neighbours that are built beside it: the
// canvas's picture form, the save of a fill in flight, the thumbnail, bombs, replay and completion
// entry points, the frame rate and the server calls. One place, so each answers through its owner's
// operation; the climb tower's (above this folder) goes through the completion's neighbours.

#include "core/CardVO.h"

namespace engine {
class Button;
class Object;
}  // namespace engine
class CardMaskController;

class PaintCanvasLink {
public:
    // The live canvas object of this picture, or null.
    [[nodiscard]] static engine::Object* FindCanvas(const CardVO& picture);
    [[nodiscard]] static engine::Object* CreateCanvas(const CardVO& picture);
    static void BeginCanvas(CardMaskController& canvas, const CardVO& picture);

    // At least one region is filled.
    [[nodiscard]] static bool IsPainted(const CardMaskController& canvas);
    [[nodiscard]] static bool IsCompleted(const CardMaskController& canvas);
    // The save step of the fills still in flight, at once (the canvas's one save step).
    static void FinishPendingSave(CardMaskController& canvas);
    static void DumpThumbnail(CardMaskController& canvas);
    static void StopBomb(CardMaskController& canvas);
    static void ReportExit(CardMaskController& canvas);
    static void StopAnimation(CardMaskController& canvas, engine::Button* skipButton);
    static void TranlateToFinishPage(CardMaskController& canvas);

    static void OpenHighFps();
    static void ReverseFps();
    static void FirstEntry(const CardVO& picture);
    static void SendPaintedData(const CardVO& picture);
    static void UpdateServerData();
    static void ClearClimbTowerCompleted();
};
