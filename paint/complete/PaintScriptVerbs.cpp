// Script verbs for headless runs of a picture from opening to completion:
//   paint open ID CATEGORY   a canvas of the built-in picture ID, with a "DragCamera" if none exists
//   paint fill N | all       fills the next N open regions (or all) from their label points as taps
//                            would, each saved as a tap's fill, once the canvas takes fills, then asks
//                            for completion
// The completion's events are written to the log with whether the thumbnail file exists then.

#include "paint/complete/PaintScriptVerbs.h"

#include "core/CardVO.h"
#include "core/FileHelper.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/page/LoadingChecker.h"

#include <charconv>
#include <filesystem>

namespace {

// Subscribed once a canvas is opened by a script; the process reset clears the events.
int s_logToken = 0;

void LogCompletionEvents() {
    static const auto thumbnail = [](const std::string& id) {
        return std::filesystem::exists(FileHelper::ColorThumbnailPathForCard(id)) ? "yes" : "no";
    };
    CanvasCompletion::OnCancelRewardTip.Unsubscribe(&s_logToken);
    CanvasCompletion::OnImagePaintComplete.Unsubscribe(&s_logToken);
    CanvasCompletion::OnCompletedBeforeSave.Unsubscribe(&s_logToken);
    CanvasCompletion::OnReadyToDrawAnimation.Unsubscribe(&s_logToken);
    CanvasCompletion::OnCancelRewardTip.Subscribe(
        &s_logToken, [] { engine::Log::Info("paint event: OnCancelRewardTip"); });
    CanvasCompletion::OnImagePaintComplete.Subscribe(&s_logToken, [] {
        const engine::Object* object = CardFactory::FuzzyFindCardObj();
        const auto* canvas = object ? object->GetComponent<CardMaskController>() : nullptr;
        engine::Log::Info("paint event: OnImagePaintComplete (thumbnail written: {})",
                          canvas ? thumbnail(canvas->cardName) : "no");
    });
    CanvasCompletion::OnCompletedBeforeSave.Subscribe(&s_logToken, [](const std::string& id) {
        engine::Log::Info("paint event: OnCompletedBeforeSave {}", id);
    });
    CanvasCompletion::OnReadyToDrawAnimation.Subscribe(
        &s_logToken, [] { engine::Log::Info("paint event: OnReadyToDrawAnimation"); });
}

void Open(std::span<const std::string> words) {
    if (words.size() != 3) {
        engine::Log::Error("script: paint open takes ID CATEGORY");
        return;
    }
    engine::World& world = engine::World::Current();
    if (!world.FindObject("DragCamera")) {
        engine::Object& camera = world.CreateObject("DragCamera");
        camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<engine::Camera>();
    }
    CardVO card;
    card.id = words[1];
    card.categoryId = words[2];
    engine::Object* object = CardFactory::CreateCardMask(&card);
    auto* canvas = object ? object->GetComponent<CardMaskController>() : nullptr;
    if (!canvas) return;
    LogCompletionEvents();
    canvas->BeginCanvas(card, true);
}

void FillNow(CardMaskController& canvas, int count) {
    int filled = 0;
    const std::vector<int>& done = canvas.fill.opProgress.filledRegions;
    for (const ArtRegion& region : canvas.fill.artData->regions) {
        if (count >= 0 && filled >= count) break;
        if (std::ranges::find(done, region.uid) != done.end()) continue;
        const IntPoint point = region.ConvertedCenterPoint(canvas.texHeight);
        QuilletSpace::Point minPoint(CardMaskController::kMaxPictureSide,
                                     CardMaskController::kMaxPictureSide);
        QuilletSpace::Point maxPoint(0, 0);
        int pixels = 0;
        if (!canvas.fill.DoFillAlgorithm(point.x, point.y, minPoint, maxPoint, pixels)) continue;
        canvas.fill.opProgress.AddStep(region.uid, point.x, point.y);
        if (canvas.NumberManager) canvas.NumberManager->ShowNumberByID(region.uid, false);
        ++canvas.tap.paintedNum;
        ++filled;
        // Saved as a tap's fill is, so a kill after it never shows more than the file holds.
        static_cast<void>(canvas.tap.SaveFill(region.palatteId, CanvasTap::Thumbnail::Skip));
    }
    if (filled > 0) canvas.completion.DumpThumbnail();
    engine::Log::Info("script: paint fill filled {} regions", filled);
    canvas.completion.CheckCompletion();
}

// Fills take the white mask and the selected colour; a canvas still loading fills once it has them.
engine::Task<> FillWhenReady(CardMaskController* canvas, int count) {
    auto ready = engine::WaitUntil([canvas] {
        return canvas->IsReady() && canvas->HasFinishStep(CardMaskController::LoadingStep::InitWhite) &&
               canvas->SelectedColorIndex() != 0;
    });
    co_await ready;
    FillNow(*canvas, count);
}

void Fill(std::span<const std::string> words) {
    int count = -1;
    if (words.size() != 2 ||
        (words[1] != "all" &&
         std::from_chars(words[1].data(), words[1].data() + words[1].size(), count).ec != std::errc())) {
        engine::Log::Error("script: paint fill takes N or all");
        return;
    }
    engine::Object* object = CardFactory::FuzzyFindCardObj();
    auto* canvas = object ? object->GetComponent<CardMaskController>() : nullptr;
    if (!canvas || canvas->completion.isCompleted) {
        engine::Log::Error("script: paint fill needs an open picture");
        return;
    }
    canvas->StartTask(FillWhenReady(canvas, count));
}

}  // namespace

void RegisterPaintScriptVerbs() {
    engine::RegisterSharedScriptCommand("paint", [](std::span<const std::string> words) {
        if (words.size() == 1 && words[0] != "open" && words[0] != "fill")
            VantrelManager::ShowPaintById(words[0]);
        else if (!words.empty() && words[0] == "open")
            Open(words);
        else if (!words.empty() && words[0] == "fill")
            Fill(words);
        else
            engine::Log::Error("script: paint takes ID, open ID CATEGORY or fill N|all");
    });
}
