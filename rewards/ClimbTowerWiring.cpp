#include "rewards/ClimbTowerWiring.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/ClimbTowerController.h"
#include "rewards/UIClimbTower.h"
#include "rewards/UIClimbTowerRewardPopup.h"

#include "paint/complete/CompletionNeighbours.h"

#include "core/MManager.h"

#include "engine/core/EngineServices.h"

namespace {

// The completion's calls for the tower reach the tower; every other call goes on to the answer
// that was there before (the player record's lists, the achievements, the camera).
class ClimbTowerCompletion final : public ForwardingCompletionNeighbours {
public:
    using ForwardingCompletionNeighbours::ForwardingCompletionNeighbours;

    void OnClimbCardCompleted(std::string_view pictureId) override {
        if (ClimbTowerActivityManager* tower = ClimbTowerActivityManager::Instance())
            tower->OnCardCompleted(pictureId);
    }
    void ClearClimbCardCompleted() override { ClimbTowerActivityManager::curCompletedClimbCardID.clear(); }
};

}  // namespace

void RegisterClimbTowerTypes() {
    RegisterClimbTowerPageTypes();
    RegisterClimbTowerViewTypes();
    RegisterClimbTowerPopupTypes();
}

void StartClimbTower(engine::EngineServices& services) {
    services.Provide<CompletionNeighbours>(
        services.Create<ClimbTowerCompletion>(CompletionNeighbours::Current()));
    // The activity centre adds the tower's manager to its own object at start-up. Until the centre
    // exists its step keeps the centre's placeholder and adds the tower's manager beside it.
    MManager::RegisterStep("ActivityCenter", [](MManager& host) -> engine::Component& {
        host.GetObject()->AddComponent<PlaceholderManager>("ActivityCenter");
        return host.InitManager<ClimbTowerActivityManager>();
    });
}
