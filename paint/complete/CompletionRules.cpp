/*
 * Plain calculations on their arguments that keep no state, so callers may use them in any order.
 */
#include "paint/complete/CompletionRules.h"

#include "core/CardVO.h"
#include "imaging/pixels/ColorSpaceConstant.h"

// The purchase type may give a first entry, then the theme and step may add another. Purchase "1"
// without a theme gives {1}, "2" without a theme {5}, and "4" with a theme and step "2" gives {2,
// 3}.
std::vector<int> LevelReportPictureTypes(std::string_view purchaseType, std::string_view theme,
                                         std::string_view step) {
    std::vector<int> types;
    const std::int32_t purchase = CatalogueInt(purchaseType, 0);
    switch (purchase) {
        case 1:
            types.push_back(1);
            break;
        case 4:
            types.push_back(2);
            break;
        case 3:
            types.push_back(4);
            break;
        case 6:
            types.push_back(7);
            break;
        default:
            break;
    }
    if (theme.empty()) {
        if (purchase == 2) types.push_back(5);
    } else if (CatalogueInt(step, 0) > 0) {
        types.push_back(3);
    } else {
        types.push_back(purchase == 2 ? 6 : 4);
    }
    return types;
}

IntPoint ThumbnailPointOf(int pixelIndex, int texWidth, int texHeight, int thumbWidth, int thumbHeight) {
    // Keeps a zero width out of the modulo and both sizes out of the divisions below.
    if (texWidth <= 0 || texHeight <= 0) return {0, 0};
    const int x = pixelIndex % texWidth;
    const int y = pixelIndex / texWidth;
    // In doubles, so a 4096 side times a thumbnail side cannot overflow and 2047/2048*768 stays 767.
    return {static_cast<int>(static_cast<double>(x) / texWidth * thumbWidth),
            static_cast<int>(static_cast<double>(y) / texHeight * thumbHeight)};
}

ReplayPace ReplayPaceFor(int filledCount, int regionCount) {
    ReplayPace pace;
    // Only the interval changes, never the first delay. 61 of 61 regions take TotalAnimateTime /
    // 61 each; 60 of 60, or 60 of 61, stay at 0.1 s.
    if (filledCount >= regionCount && regionCount > 60)
        pace.interval = static_cast<double>(ColorSpaceConstant::TotalAnimateTime) / regionCount;
    return pace;
}
