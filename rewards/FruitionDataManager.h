#pragma once
// The model of all achievements: built from the data hub's achievement rows after every load of
// them, it keeps the achievements by id, by family and by group, answers the achievement page's
// lists, and takes the game's progress events: a picture completed (both painting engines), a hint
// used, a share that succeeded and the first main-menu show of a new day. A stage that reaches its
// target is recorded (date, red-dot lists), queued for its popup, reported for the player's rank and
// to analytics. Every build also brings older saved state forward (three migrations).
//
// Achievements are shared with the views that show them (FruitionDataPtr): a rebuild drops the
// model's references, and a view still holding an earlier one keeps a valid object. Everything saved
// (progress, dates, claims) is keyed by achievement id and carries over. Main thread only.

#include "rewards/FruitionData.h"

#include "services/share/ShareSeams.h"

#include "paint/powerups/HintAchievements.h"

#include "ui/Neighbours.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FruitionDataManager final : public AchievementPopups,
                                  public ShareAchievements,
                                  public HintAchievements {
public:
    // The rewards module's model; without a service owner (tools, tests that make none), one made on
    // first use and kept until the process reset.
    [[nodiscard]] static FruitionDataManager& Instance();

    // ---- Model ----
    void InitFruitionData();
    [[nodiscard]] int completedGameFruitionCount() const { return m_completedGame; }
    [[nodiscard]] int completedThemeFruitionCount() const { return m_completedTheme; }
    [[nodiscard]] int completedLastStageFuritionCount() const { return m_completedLastStage; }
    [[nodiscard]] const std::vector<FruitionDataPtr>& fruitionDatas() const { return m_all; }
    [[nodiscard]] const std::vector<FruitionDataPtr>& gameFruitionDatas() const { return m_game; }
    [[nodiscard]] const std::vector<FruitionDataPtr>& themeFruitionDatas() const { return m_theme; }
    // Group id to its stages in row order (position = stage number - 1).
    [[nodiscard]] const std::map<int, std::vector<FruitionDataPtr>>& gameFruitionGoups() const {
        return m_groups;
    }
    [[nodiscard]] const std::vector<FruitionDataPtr>& GroupOf(int groupId) const;
    [[nodiscard]] FruitionDataPtr GetFruitionData(std::string_view fruitionID) const;
    [[nodiscard]] FruitionDataPtr GetFruitionDataByID(std::string_view fruitionID) const {
        return GetFruitionData(fruitionID);
    }
    // The ids of a group's stages in order; empty for a group without stages.
    [[nodiscard]] std::vector<int> GetGroupIDs(int groupID) const;
    // The theme record (a JSON row of the theme table) of a type "1" row with a value1, else null.
    [[nodiscard]] const nlohmann::json* GetTheme(const FruitionData& data) const;
    [[nodiscard]] static std::vector<std::string> GetCardsList(std::string_view strs);
    // Picture id (rewardVar) to the achievement whose reward it is, for every Picture reward.
    [[nodiscard]] FruitionDataPtr RewardAchievementOfCard(std::string_view cardId) const;
    // The next stage is not in the model, or this stage is reached and its next stage is not.
    [[nodiscard]] bool isFristCanReward(const FruitionData& data) const;
    // Global configuration entry 4, or 72.
    [[nodiscard]] int CountDownThreshold();
    [[nodiscard]] const std::vector<FruitionDataPtr>& SortedGameFruitionDatas();
    [[nodiscard]] const std::vector<FruitionDataPtr>& SortedThemeFruitionDatas();

    // ---- The achievement page's lists ----
    // 1: one game stage per group, by ord; 2: the open themes' achievements, newest first; else none.
    [[nodiscard]] std::vector<FruitionDataPtr> GetUpdatedFrutionDatas(int fType) const;
    [[nodiscard]] bool isShowPreFruition() const { return m_isShowPreFruition; }
    void SetIsShowPreFruition(bool flag) { m_isShowPreFruition = flag; }
    // Groups whose game cell has not yet played its stage change.
    [[nodiscard]] const std::vector<int>& datasCantUpdates() const { return m_cantUpdate; }
    void AddGroupIDToCantUpdateDatas(int groupId);
    void RemoveGroupIDToCantUpdateDatas(int groupId);
    // Hands each held-back group's stage to its game cell to play its stage change.
    void UpdateSecond();
    // The stage a group's entry in the game list stands on: its first unreached stage, else its last.
    [[nodiscard]] FruitionDataPtr GroupEntry(int groupId) const;

    // ---- Progress ----
    void UpdateFruitionPainter(std::string_view categoryID);
    void UpdateFruitionsState(std::string_view cardID);
    void UpdateFruitionTipMaster() override;
    bool UpdateFruitionSharePerson() override;
    void UpdateFruitionLogin();
    // Queues the pending stages' popups, one per group, in the order the groups became pending.
    void PopupFruitions() override;
    // Stages waiting for PopupFruitions: (group id, achievement id), first pending first.
    [[nodiscard]] const std::vector<std::pair<int, std::string>>& popupFruitions() const { return m_pending; }
    // Cleared at the start of every login update, set when it completed a stage and showed its popup.
    static inline bool isPopupLoginFruition = false;

private:
    struct Counts;
    void CompleteGameStage(FruitionData& stage);
    void CompleteThemeAchievement(FruitionData& achievement);
    int SetStageCounts(std::string_view type, int count);
    void UpdateNewGameFruitions();
    void CheckOldGameFruition();
    void CheckOldThemeFruitionData();
    void CheckOldGameFruitionReward();
    void QueuePending(int groupId, std::string id);

    std::vector<FruitionDataPtr> m_all;
    std::vector<FruitionDataPtr> m_game;
    std::vector<FruitionDataPtr> m_theme;
    std::unordered_map<std::string, FruitionDataPtr> m_byId;
    std::map<int, std::vector<FruitionDataPtr>> m_groups;
    std::unordered_map<std::string, FruitionDataPtr> m_rewardCards;
    std::vector<FruitionDataPtr> m_sortedGame;
    std::vector<FruitionDataPtr> m_sortedTheme;
    std::vector<std::pair<int, std::string>> m_pending;
    std::vector<int> m_cantUpdate;
    int m_completedGame = 0;
    int m_completedTheme = 0;
    int m_completedLastStage = 0;
    int m_countDownThreshold = 0;
    bool m_isShowPreFruition = false;
};
