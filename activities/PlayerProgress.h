#pragma once
// The player's completion lists as the activities read them: the offline account's, empty
// without a running account. Activities count a picture's first completion only, so they ask
// the ever-completed list before the painting engines add to it.

#include <string_view>

namespace PlayerProgress {

[[nodiscard]] int CompletedHistoryCount();
[[nodiscard]] bool IsInCompletedHistory(std::string_view cardId);
// In the completed list ("CompletedPictureID").
[[nodiscard]] bool IsCompleted(std::string_view cardId);

}  // namespace PlayerProgress
