#include "paint/complete/CompletionNeighbours.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <fmt/format.h>
#include <algorithm>

namespace {

const bool kStandInReset = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    RecordedCompletionNeighbours& standIn = RecordedCompletionNeighbours::StandIn();
    standIn.ClearCalls();
    standIn.completedHistory.clear();
});

}  // namespace

CompletionNeighbours& CompletionNeighbours::Current() {
    if (CompletionNeighbours* provided = engine::FindService<CompletionNeighbours>()) return *provided;
    return RecordedCompletionNeighbours::StandIn();
}

RecordedCompletionNeighbours& RecordedCompletionNeighbours::StandIn() {
    static RecordedCompletionNeighbours standIn;
    return standIn;
}

void RecordedCompletionNeighbours::Record(std::string line) {
    engine::Log::Info("completion placeholder: {}", line);
    m_calls.push_back(std::move(line));
}

bool RecordedCompletionNeighbours::CompletedHistoryHolds(std::string_view pictureId) {
    return std::ranges::find(completedHistory, pictureId) != completedHistory.end();
}

void RecordedCompletionNeighbours::AddPictureData(std::string_view listKey, std::string_view pictureId,
                                                  bool toFront) {
    if (listKey == "CompletedHistory" && !CompletedHistoryHolds(pictureId))
        completedHistory.emplace_back(pictureId);
    Record(fmt::format("AddPictureData {} {} {}", listKey, pictureId, toFront ? "front" : "append"));
}

void RecordedCompletionNeighbours::UpdateFruitionPainter(std::string_view categoryId) {
    Record(fmt::format("UpdateFruitionPainter {}", categoryId));
}

void RecordedCompletionNeighbours::UpdateFruitionsState(std::string_view pictureId) {
    Record(fmt::format("UpdateFruitionsState {}", pictureId));
}

void RecordedCompletionNeighbours::OnClimbCardCompleted(std::string_view pictureId) {
    Record(fmt::format("ClimbTower.OnCardCompleted {}", pictureId));
}

void RecordedCompletionNeighbours::ClearClimbCardCompleted() { Record("ClimbTower.ClearCompleted"); }

void RecordedCompletionNeighbours::SetCanDrag(bool canDrag) {
    Record(fmt::format("CameraDrag.CanDrag {}", canDrag));
}

void RecordedCompletionNeighbours::ZoomToInitialSize(float seconds, std::function<void()> arrived) {
    Record(fmt::format("ZoomToInitialSize {}", seconds));
    if (arrived) arrived();
}

void RecordedCompletionNeighbours::ShowGuideEnd() { Record("UIGuideEnd"); }
