#pragma once
// What the catalogue and the warehouse ask of the activity centre: which pictures are activity
// pictures, whether the player is in the rookie period, the lock of shielded themes and the won
// rewards. activities' module answers it; the stand-in, for core alone, knows no activity.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rookie plan running now, as the featured-theme choice reads it (RookiePlan.GetCurrentPlan).
struct RookiePlanInfo {
    static constexpr int kActive = 1;
    static constexpr int kRookieAcc = 1;
    static constexpr int kRookieFlop = 2;
    int state = 0;
    int actType = 0;
    std::string gid;
};

// answered by activities/: ActivityCardSource
class ActivityCardSource {
public:
    virtual ~ActivityCardSource() = default;
    [[nodiscard]] virtual bool IsActivityCard(std::string_view cardId) = 0;
    [[nodiscard]] virtual bool IsCurrentActivityCard(std::string_view cardId) = 0;
    [[nodiscard]] virtual bool IsRookieUser() = 0;
    virtual void AddLockTheme(std::string_view themeId) = 0;
    // The featured theme's questions; the answers below are those of a centre with no activity.
    [[nodiscard]] virtual bool IsRookieDuration() { return false; }
    [[nodiscard]] virtual std::optional<RookiePlanInfo> GetCurrentPlan() { return std::nullopt; }
    [[nodiscard]] virtual std::string GetThemeIdByFlopActivity(std::string_view) { return {}; }
    [[nodiscard]] virtual std::string GetThemeIdByAccActivity(std::string_view) { return {}; }
    [[nodiscard]] virtual bool IsOpenTheme(std::string_view) { return true; }
    // The warehouse's ownership test: an activity reward unlocked the picture (IsRewardUnlock),
    // and a picture of the running activity that the activity reports as back (CurrentCardIsBack).
    [[nodiscard]] virtual bool IsRewardUnlock(std::string_view) { return false; }
    [[nodiscard]] virtual bool CurrentCardIsBack(std::string_view) { return false; }
    // Reward pictures won outside the activities (achievements, the climb tower, mails): the centre
    // records them with the time of the grant and shows them in its category (GetThirdReward).
    virtual void GetThirdReward(const std::vector<std::string>&) {}
    // When a rookie plan unlocked the theme (UnlockThemeDataTimeDict), UTC milliseconds.
    [[nodiscard]] virtual std::optional<std::int64_t> ThemeUnlockTime(std::string_view) {
        return std::nullopt;
    }

    // The running activity centre's, or the stand-in.
    [[nodiscard]] static ActivityCardSource& Get();
};

class StandInActivityCards final : public ActivityCardSource {
public:
    [[nodiscard]] bool IsActivityCard(std::string_view) override { return false; }
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view) override { return false; }
    [[nodiscard]] bool IsRookieUser() override { return false; }
    void AddLockTheme(std::string_view) override {}
};
