#include "paint/page/VectorPainting.h"

#include "core/ServiceLookup.h"
#include "ui/UIPage.h"

#include "engine/core/Log.h"
#include "engine/gfx/Gfx.h"

namespace {

class NoVectorPainting final : public VectorPainting {
public:
    std::unique_ptr<UIPage> MakePaintingPage() override {
        return std::make_unique<UIPage>("UIPaintingPanel");
    }
    std::shared_ptr<engine::Texture2D> FinishedPicture() override { return nullptr; }
    void EndBoard() override {}
    void LeavePaintingPage() override { engine::Log::Warning("no vector painting page to leave"); }
    bool HasPicture() override { return false; }
    bool PressNextBlock() override { return false; }
    // The queue is left untouched; the result alone tells the player there is nothing to plan.
    Play PlanPlay(std::deque<Gesture>&) override { return Play::NoPicture; }
};

}  // namespace

VectorPainting& VectorPainting::Get() { return ServiceOrStandIn<VectorPainting, NoVectorPainting>(); }
