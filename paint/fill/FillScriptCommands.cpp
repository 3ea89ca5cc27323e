#include "paint/fill/FillScriptCommands.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/input/Input.h"
#include "paint/canvas/CardMaskController.h"
#include "platform/common/Common.h"

#include <nlohmann/json.hpp>

namespace {

CardMaskController* LiveCanvas() {
    engine::Object* object = CardFactory::FuzzyFindCardObj();
    return object ? object->GetComponent<CardMaskController>() : nullptr;
}

void PressNextRegion() {
    CardMaskController* canvas = LiveCanvas();
    engine::Input* input = engine::Input::Current();
    if (!canvas || !canvas->IsReady() || !canvas->fill.artData || !canvas->dragCam || !input) {
        engine::Log::Warning("script: no picture ready to press");
        return;
    }
    for (const ArtRegion& region : canvas->fill.artData->regions) {
        const IntPoint p = region.ConvertedCenterPoint(canvas->texHeight);
        if (canvas->IsRegionFinished(region.uid) || canvas->UidAtPoint(p.x, p.y) != region.uid) continue;
        canvas->SetSelectedColorIndex(region.palatteId);
        // The canvas may stand anywhere (the painting page lifts it): its own placement counts.
        const engine::Vector3 world =
            canvas->GetObject()->GetTransform().Position() +
            engine::Vector3{static_cast<float>(p.x - canvas->texWidth / 2) / canvas->unitsToPixels,
                            static_cast<float>(p.y - canvas->texHeight / 2) / canvas->unitsToPixels, 0.0f};
        input->QueueTouchDown(0, canvas->dragCam->WorldToScreenPoint(world).XY());
        return;
    }
    engine::Log::Info("script: every region is filled");
}

}  // namespace

void RegisterFillScriptCommands(engine::ScriptedInputSource& script) {
    // Raised once a fill's progress file is written, whichever page opened the picture; a failed
    // save raises nothing.
    static const platform::JsonLinesRecorder fills("fills.jsonl");
    CardMaskController::OnSingleStepPaintedForActivity.Unsubscribe(&fills);
    CardMaskController::OnSingleStepPaintedForActivity.Subscribe(&fills, [] {
        if (CardMaskController* canvas = LiveCanvas())
            fills.Record(
                {{"picture", canvas->cardVO.id}, {"regions", canvas->fill.opProgress.filledRegions}});
    });
    script.RegisterCommand("picture", [](std::span<const std::string> words) {
        if (words.size() == 1 && words[0] == "press") {
            PressNextRegion();
        } else {
            engine::Log::Error("script: picture takes press");
        }
    });
}
