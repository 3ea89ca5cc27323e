#pragma once
// The library's neighbours answered by the rewards: who may paint a picture (the warehouse), which
// pictures are free today (the time-limited free pictures), the achievement a reward picture
// belongs to and its look page, the limited-free badge and its countdown, the New red dot, the
// token store, the climb tower's pictures and panel, and the tab bar's and the main menu's
// achievement checks. The library's module provides both.

#include "library/LibraryNeighbours.h"

class RewardPictureAccess final : public PictureAccess {
public:
    [[nodiscard]] bool HaveCard(const CardVO& card) override;
    [[nodiscard]] bool IsCardTimeFree(const CardVO& card) override;
    [[nodiscard]] bool IsShowFree() override;
    void SetShowFree(bool show) override;
    [[nodiscard]] std::optional<RewardAchievement> AchievementOfReward(std::string_view cardId) override;
    void ShowAchievementLook(const RewardAchievement& achievement) override;
    [[nodiscard]] bool IsCurrentClimbTowerCard(std::string_view cardId) override;
    void ActiveClimbTowerDetail(bool show) override;

private:
    bool m_showFree = false;  // without the free pictures' manager (tools, tests)
};

class RewardLibraryRewards final : public NoLibraryRewards {
public:
    void InitTimeCountDown() override;
    void ShowRes(engine::Object& parent) override;
    void HideRes() override;
    void HideResOnce() override;
    [[nodiscard]] bool IsRedDotShowing() override;
    void CancelRedDot(std::string_view name) override;
    [[nodiscard]] bool InitRedDotState(std::string_view name, bool isNew) override;
    void ShowGameStore() override;
    void ShowAchievementPage(int toggleIndex) override;
    [[nodiscard]] bool HasFruitionGroupsToCheck() override;
    [[nodiscard]] bool TakeJumpUI() override;
    void UpdateFruitionLogin() override;
};

// The tab bar redraws the New dot when it changes, and the main menu its list on a new day.
void SubscribeRewardRedraws(const void* key);
void UnsubscribeRewardRedraws(const void* key);
