#pragma once
// What the completion of a picture asks of the achievements and the climb tower (rewards/, above
// this folder). Their module provides the real answer as a service; without it (tools, tests) a
// placeholder writes each call to the log and does nothing else.

#include <string_view>

// answered by rewards/: CompletionNeighbours
class CompletionNeighbours {
public:
    virtual ~CompletionNeighbours() = default;

    // The achievements (FruitionDataManager).
    virtual void UpdateFruitionPainter(std::string_view categoryId) = 0;
    virtual void UpdateFruitionsState(std::string_view pictureId) = 0;
    // The climb tower (ClimbTowerActivityManager).
    virtual void OnClimbCardCompleted(std::string_view pictureId) = 0;
    // Leaving a painting forgets the picture the tower saw completed (curCompletedClimbCardID).
    virtual void ClearClimbCardCompleted() = 0;

    // The provided service, else the logging placeholder.
    [[nodiscard]] static CompletionNeighbours& Current();
};
