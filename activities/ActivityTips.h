#pragma once
// The payloads of the activity tips popups as they wait in the popup queue's files: the
// accumulation tip ("AccumulateLess", 4) carries the target picture, the row's count and the
// target's threshold joined by ','; the card-flop tip ("FlopActivityTips", 13) the tip type and
// its value. A stored payload is outside data: one that does not read gives the default value
// with a log line, never a failure, so a damaged queue file cannot stop a start.

#include <string>
#include <string_view>

struct AccumulateLessTip {
    std::string pictureId;
    int completedCount = 0;
    int threshold = 0;
    bool operator==(const AccumulateLessTip&) const = default;
};

struct FlopActivityTip {
    int tipType = 0;
    int value = 0;
    bool operator==(const FlopActivityTip&) const = default;
};

[[nodiscard]] std::string ToPayload(const AccumulateLessTip& tip);
[[nodiscard]] std::string ToPayload(const FlopActivityTip& tip);
[[nodiscard]] AccumulateLessTip ParseAccumulateLessTip(std::string_view payload);
[[nodiscard]] FlopActivityTip ParseFlopActivityTip(std::string_view payload);
