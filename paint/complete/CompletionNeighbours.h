#pragma once
// What the completion of a picture asks of subsystems that are not built yet: the player record's
// completion lists, the achievements, the climb tower and the painting camera.
// Their owners provide the real answers as a service; until then a stand-in writes each call
// down (Calls()), so tests and a person can read what the completion did.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CompletionNeighbours {
public:
    virtual ~CompletionNeighbours() = default;

    // The player record (OfflineAccountManager).
    [[nodiscard]] virtual bool CompletedHistoryHolds(std::string_view pictureId) = 0;
    // toFront: moved to the front of the list; else appended once.
    virtual void AddPictureData(std::string_view listKey, std::string_view pictureId, bool toFront) = 0;
    // The achievements (FruitionDataManager).
    virtual void UpdateFruitionPainter(std::string_view categoryId) = 0;
    virtual void UpdateFruitionsState(std::string_view pictureId) = 0;
    // The climb tower (ClimbTowerActivityManager).
    virtual void OnClimbCardCompleted(std::string_view pictureId) = 0;
    // Leaving a painting forgets the picture the tower saw completed (curCompletedClimbCardID).
    virtual void ClearClimbCardCompleted() = 0;
    // The painting camera: one-finger drag, and the zoom back to the fitted size, which runs
    // `arrived` when it ends.
    virtual void SetCanDrag(bool canDrag) = 0;
    virtual void ZoomToInitialSize(float seconds, std::function<void()> arrived) = 0;
    // The tutorial's end page (UIGuideEnd).
    virtual void ShowGuideEnd() = 0;

    // The provided service, else the recording stand-in.
    [[nodiscard]] static CompletionNeighbours& Current();
};

// Passes every call on to the answer provided before it: an owner derives from it and overrides
// the calls it answers.
class ForwardingCompletionNeighbours : public CompletionNeighbours {
public:
    explicit ForwardingCompletionNeighbours(CompletionNeighbours& next) : m_next(next) {}

    bool CompletedHistoryHolds(std::string_view pictureId) override {
        return m_next.CompletedHistoryHolds(pictureId);
    }
    void AddPictureData(std::string_view listKey, std::string_view pictureId, bool toFront) override {
        m_next.AddPictureData(listKey, pictureId, toFront);
    }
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

// Writes down every call as one line ("AddPictureData CompletedPictureID apple front"); the zoom
// arrives at once. Its list is cleared by the process reset.
class RecordedCompletionNeighbours final : public CompletionNeighbours {
public:
    [[nodiscard]] static RecordedCompletionNeighbours& StandIn();
    [[nodiscard]] const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // Pictures the stand-in's completed history holds (added through "CompletedHistory").
    std::vector<std::string> completedHistory;

    bool CompletedHistoryHolds(std::string_view pictureId) override;
    void AddPictureData(std::string_view listKey, std::string_view pictureId, bool toFront) override;
    void UpdateFruitionPainter(std::string_view categoryId) override;
    void UpdateFruitionsState(std::string_view pictureId) override;
    void OnClimbCardCompleted(std::string_view pictureId) override;
    void ClearClimbCardCompleted() override;
    void SetCanDrag(bool canDrag) override;
    void ZoomToInitialSize(float seconds, std::function<void()> arrived) override;
    void ShowGuideEnd() override;

private:
    void Record(std::string line);
    std::vector<std::string> m_calls;
};
