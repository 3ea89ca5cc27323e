#pragma once
// The completion's picture lists go to the offline account ("CompletedHistory",
// "CompletedPictureID", "TimeFreeCompleted": kept across runs and synchronised); every other
// neighbour call goes on to the answer that was there before. Without a running account the lists
// go on too.

#include "paint/complete/CompletionNeighbours.h"

class AccountCompletionLists final : public CompletionNeighbours {
public:
    explicit AccountCompletionLists(CompletionNeighbours& next) : m_next(next) {}

    bool CompletedHistoryHolds(std::string_view pictureId) override;
    void AddPictureData(std::string_view listKey, std::string_view pictureId, bool toFront) override;
    void UpdateFruitionPainter(std::string_view categoryId) override {
        m_next.UpdateFruitionPainter(categoryId);
    }
    void UpdateFruitionsState(std::string_view pictureId) override { m_next.UpdateFruitionsState(pictureId); }
    void OnClimbCardCompleted(std::string_view pictureId) override { m_next.OnClimbCardCompleted(pictureId); }
    void ClearClimbCardCompleted() override { m_next.ClearClimbCardCompleted(); }
    void SetCanDrag(bool canDrag) override { m_next.SetCanDrag(canDrag); }
    void ZoomToInitialSize(float seconds, std::function<void()> arrived) override {
        m_next.ZoomToInitialSize(seconds, std::move(arrived));
    }
    void ShowGuideEnd() override { m_next.ShowGuideEnd(); }

private:
    CompletionNeighbours& m_next;  // an earlier service, or the process-long stand-in
};
