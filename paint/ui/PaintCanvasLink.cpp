/*
 * Passes the painting page's requests on to the canvas's parts, the card factory and shared
 * services, and keeps no state of its own. Most calls are a single hand-off to the tap, completion
 * or powerups part, while the two status checks read the fill data directly. Calls through the
 * HTTP client are skipped when there is none, and their replies are only logged.
 */
#include "paint/ui/PaintCanvasLink.h"

#include "core/PerformanceManager.h"
#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/complete/CompletionNeighbours.h"
#include "services/analytics/TrackingManager.h"

engine::Object* PaintCanvasLink::FindCanvas(const CardVO& picture) {
    engine::Object* found = CardFactory::FindCardObj(&picture);
    // A canvas ended this frame is still in the world until the frame ends: it is not taken over.
    return found && !found->IsDestroyPending() ? found : nullptr;
}

engine::Object* PaintCanvasLink::CreateCanvas(const CardVO& picture) {
    return CardFactory::CreateCardMask(&picture);
}

void PaintCanvasLink::BeginCanvas(CardMaskController& canvas, const CardVO& picture) {
    canvas.BeginCanvas(picture, true);
}

bool PaintCanvasLink::IsPainted(const CardMaskController& canvas) {
    return !canvas.fill.opProgress.filledRegions.empty();
}

bool PaintCanvasLink::IsCompleted(const CardMaskController& canvas) {
    // A canvas without art data counts as not completed; the first test also guards the
    // dereference after it.
    return canvas.fill.artData && canvas.fill.opProgress.HasCompleted(&*canvas.fill.artData);
}

void PaintCanvasLink::FinishPendingSave(CardMaskController& canvas) { canvas.tap.FinishPendingSaves(); }

void PaintCanvasLink::DumpThumbnail(CardMaskController& canvas) { canvas.completion.DumpThumbnail(); }
void PaintCanvasLink::StopBomb(CardMaskController& canvas) { canvas.powerups.StopBomb(); }
void PaintCanvasLink::ReportExit(CardMaskController& canvas) {
    canvas.completion.book.ReportEnterLevel(BI_ENTER_LEVEL::EXIT);
}
void PaintCanvasLink::StopAnimation(CardMaskController& canvas, engine::Button* skipButton) {
    canvas.completion.StopAnimation(skipButton);
}
void PaintCanvasLink::TranlateToFinishPage(CardMaskController& canvas) {
    canvas.completion.TranlateToFinishPage();
}

void PaintCanvasLink::OpenHighFps() { PerformanceManager::Instance().OpenHighFps(); }
void PaintCanvasLink::ReverseFps() { PerformanceManager::Instance().ReverseFps(); }

void PaintCanvasLink::FirstEntry(const CardVO& picture) {
    // The reply callback captures nothing, so it does not depend on the page or the canvas still
    // being there when the answer arrives.
    if (VX::HttpClientManager* client = VX::HttpClientManager::Instance())
        client->FirstEntryPic(picture.id, [](const VX::HttpResponseMessage& reply) {
            engine::Log::Info("first entry reply: {}", reply.result);
        });
}

void PaintCanvasLink::SendPaintedData(const CardVO& picture) {
    // This request names the picture by its uid, whereas FirstEntry sends the id: they are
    // separate fields of CardVO.
    if (VX::HttpClientManager* client = VX::HttpClientManager::Instance())
        client->SendPaintedDataToServer(picture.uid, [](const VX::HttpResponseMessage& reply) {
            engine::Log::Info("painted data reply: {}", reply.result);
        });
}

void PaintCanvasLink::UpdateServerData() { GameDataManager::Instance().UpdateServerData(true); }

// The climb tower keeps the id of the picture it just saw completed; the clearing goes through the
// completion's neighbours, which hold the tower's other hand-off.
void PaintCanvasLink::ClearClimbTowerCompleted() {
    CompletionNeighbours::Current().ClearClimbCardCompleted();
}
