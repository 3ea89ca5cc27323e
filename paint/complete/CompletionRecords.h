#pragma once
// What a finished picture leaves behind, whichever engine painted it: the account's completion
// lists (kept on disk at once, with the achievements' updates of a completion), and the report
// rows of the picture's completion and of leaving it.

#include "core/CardVO.h"
#include "services/analytics/TrackingManager.h"

namespace completion {

// The completed-history list (with the painter achievement on a first completion), the theme
// achievements, the time-limited list of a free picture and the completed list; the lists are
// saved at once, so a crash right after cannot lose the picture. False (logged) when they are not
// on disk.
bool KeepCompletedPicture(const CardVO& picture);
// The first completion's rows, while the picture's completed state is unset (the painting pages
// clear it whenever they open the picture).
void ReportCompletion(const CardVO& picture, int regionCount, int paintedCount);
// The level rows of entering, finishing or leaving a picture.
void ReportEnterLevel(const CardVO& picture, BI_ENTER_LEVEL action, int regionCount, int paintedCount);

}  // namespace completion
