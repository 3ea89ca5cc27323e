#pragma once
// The small rules of a picture's completion: the picture types of its level report rows, where a
// picture pixel lands on the thumbnail, and the pace of the completion replay.

#include "paint/canvas/ArtRawData.h"

#include <string_view>
#include <vector>

// The picture types of the level rows for a record's purchase type, theme and step (decimal
// texts): zero, one or two entries, first row first.
[[nodiscard]] std::vector<int> LevelReportPictureTypes(std::string_view purchaseType, std::string_view theme,
                                                       std::string_view step);

// The thumbnail point of a picture pixel index (x + y * texWidth): each axis scaled and truncated.
[[nodiscard]] IntPoint ThumbnailPointOf(int pixelIndex, int texWidth, int texHeight, int thumbWidth,
                                        int thumbHeight);

struct ReplayPace {
    double firstDelay = 0.1;
    double interval = 0.1;
};
// 0.1 s a region; a fully painted picture of more than 60 regions replays in TotalAnimateTime.
[[nodiscard]] ReplayPace ReplayPaceFor(int filledCount, int regionCount);
