#include "rewards/ClimbTowerWiring.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/ClimbTowerController.h"
#include "rewards/UIClimbTower.h"
#include "rewards/UIClimbTowerRewardPopup.h"

#include "paint/complete/CompletionNeighbours.h"

#include "engine/core/EngineServices.h"

namespace {

// The completion's calls for the tower reach the tower; the achievements' go on to the answer that
// was there before.
class ClimbTowerCompletion final : public CompletionNeighbours {
public:
    explicit ClimbTowerCompletion(CompletionNeighbours& next) : m_next(next) {}

    void UpdateFruitionPainter(std::string_view categoryId) override {
        m_next.UpdateFruitionPainter(categoryId);
    }
    void UpdateFruitionsState(std::string_view pictureId) override { m_next.UpdateFruitionsState(pictureId); }
    void OnClimbCardCompleted(std::string_view pictureId) override {
        if (ClimbTowerActivityManager* tower = ClimbTowerActivityManager::Instance())
            tower->OnCardCompleted(pictureId);
    }
    void ClearClimbCardCompleted() override { ClimbTowerActivityManager::curCompletedClimbCardID.clear(); }

private:
    CompletionNeighbours& m_next;  // an earlier service, or the process-long placeholder
};

}  // namespace

void RegisterClimbTowerTypes() {
    RegisterClimbTowerPageTypes();
    RegisterClimbTowerViewTypes();
    RegisterClimbTowerPopupTypes();
}

void StartClimbTower(engine::EngineServices& services) {
    services.Replace<CompletionNeighbours>(
        services.Create<ClimbTowerCompletion>(CompletionNeighbours::Current()));
}
