#pragma once
// The library's neighbours answered by the rewards: who may paint a picture (the warehouse) and
// which pictures are free today (the time-limited free pictures), the limited-free badge and its
// countdown, the New red dot and the token store, and the climb tower's pictures and panel. The
// achievement answers stay the placeholders' until those exist. The library's module provides both.

#include "library/LibraryNeighbours.h"

class RewardPictureAccess final : public PictureAccess {
public:
    [[nodiscard]] bool HaveCard(std::string_view cardId) override;
    [[nodiscard]] bool IsCardTimeFree(const CardVO& card) override;
    [[nodiscard]] bool IsShowFree() override;
    void SetShowFree(bool show) override;
    // No achievement reward is known yet.
    [[nodiscard]] std::optional<RewardAchievement> AchievementOfReward(std::string_view) override {
        return std::nullopt;
    }
    void ShowAchievementLook(const RewardAchievement&) override {}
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
};

// The tab bar redraws the New dot when it changes, and the main menu its list on a new day.
void SubscribeRewardRedraws(const void* key);
void UnsubscribeRewardRedraws(const void* key);
