#pragma once
// The achievements' shared services.

struct CardVO;

class FruitionManager {
public:
    // The picture is an achievement reward (unlock kind 6) of an achievement whose reward has
    // been claimed.
    [[nodiscard]] static bool IsGotAchievementRewardCard(const CardVO& cardVO);
};
