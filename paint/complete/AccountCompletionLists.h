#pragma once
// The completion's picture lists go to the offline account ("CompletedHistory",
// "CompletedPictureID", "TimeFreeCompleted": kept across runs and synchronised); every other
// neighbour call goes on to the answer that was there before. Without a running account the lists
// go on too.

#include "paint/complete/CompletionNeighbours.h"

class AccountCompletionLists final : public ForwardingCompletionNeighbours {
public:
    using ForwardingCompletionNeighbours::ForwardingCompletionNeighbours;

    bool CompletedHistoryHolds(std::string_view pictureId) override;
    void AddPictureData(std::string_view listKey, std::string_view pictureId, bool toFront) override;
};
