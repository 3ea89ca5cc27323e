/*
 * Gives callers of the completion hooks one lookup that works with or without a registered rewards
 * service: when none is found, a fallback object takes the calls and turns each into a log line,
 * so completion code needs no null check.
 */
#include "paint/complete/CompletionNeighbours.h"

#include "core/ServiceLookup.h"

#include "engine/core/Log.h"

namespace {

class LoggedCompletionNeighbours final : public CompletionNeighbours {
public:
    void UpdateFruitionPainter(std::string_view categoryId) override {
        engine::Log::Info("no achievements yet: UpdateFruitionPainter {}", categoryId);
    }
    void UpdateFruitionsState(std::string_view pictureId) override {
        engine::Log::Info("no achievements yet: UpdateFruitionsState {}", pictureId);
    }
    void OnClimbCardCompleted(std::string_view pictureId) override {
        engine::Log::Info("no climb tower: OnCardCompleted {}", pictureId);
    }
    void ClearClimbCardCompleted() override { engine::Log::Info("no climb tower: ClearCompleted"); }
};

}  // namespace

CompletionNeighbours& CompletionNeighbours::Current() {
    return ServiceOrStandIn<CompletionNeighbours, LoggedCompletionNeighbours>();
}
