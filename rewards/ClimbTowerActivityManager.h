#pragma once
// The climb tower: a time-limited ladder of levels of pictures configured by the game server.
// Only the current level's pictures are painted from the tower; every tower picture the player
// completes is won (kept in the won list, granted as a reward picture) and counted; once every
// picture is won the tower is completed, and the next time its view shows the gift, its bonus items
// are handed out, one reward popup each. The manager re-reads the configuration on every main-menu
// show and painting back event, runs the countdown to the tower's end, and shows and destroys the
// climb-tower page (UIClimbTower). Main thread only.
//
// Which tower is current is class-wide state (the views read it), as are the levels, the cell each
// picture was last shown in and the picture completed last.

#include "rewards/ClimbTowerData.h"

#include "core/Singleton.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ClimbTowerCellItem;
class UIClimbTower;
class UIPage;
struct TopBannerCellViewData;

// The current tower's window as the activity centre reads it: its start and its end minus a day.
struct ClimbTowerDuration {
    DateTime start;
    DateTime end;
};

class ClimbTowerActivityManager final : public MonoSingleton<ClimbTowerActivityManager> {
public:
    static constexpr std::string_view gotCardKey = "ClimbTowerGotCardListKey_";
    static constexpr std::string_view _climbTowerPageName = "UIClimbTower";
    // The top banner kind that stands for a tower.
    static constexpr int kClimbTowerBannerType = 13;

    // ---- Shared by the class ----
    static inline std::shared_ptr<ClimbTowerData> curClimbTowerData;
    // The current tower's levels in level-string order.
    static inline std::vector<ClimbTowerLevel> levelInfoDict;
    static inline std::map<std::string, engine::Handle<ClimbTowerCellItem>, std::less<>> cardCellItemInfo;
    // The tower picture won last; the floating entry and the tower view's star animate from it.
    static inline std::string curCompletedClimbCardID;
    static inline engine::Handle<ClimbTowerCellItem> curClimbCellItem;
    static inline bool IsEnterPaintFromActivity = false;
    // Raised with the countdown's last value when the current tower ends.
    static inline engine::Event<int> timerEvent;

    // ---- Per instance ----
    std::vector<std::shared_ptr<ClimbTowerData>> climbTowers;
    // The current tower's pictures, last picture of the last level first.
    std::vector<std::string> cardList;
    // Every picture of every configured tower, each once.
    std::vector<std::string> allCardList;
    std::map<int, BonusItem> bonusInfoDict;
    // Every picture won in a tower, in the order won (the stored list "ClimbTowerGotCardListKey_").
    std::vector<std::string> gotCardList;
    // How many of the current tower's pictures were won.
    int completedActicityCardNum = 0;
    int curLevel = 1;
    bool isRemovedCardFromNew = false;
    engine::TaskHandle timerTask;

    void InitClimbTowerDatas();
    // A picture was completed in a painting engine (any engine: the completion's neighbours call it).
    void OnCardCompleted(std::string_view cardId);
    void OnPageShow(UIPage& page);
    void OnClickBack(const std::string& cardId);

    // Shows the page with the current tower (or destroys it when there is none).
    static UIClimbTower* GetPage();
    static void ActiveSuspension(bool value);
    static void ActiveDetail(bool value);
    void HideAcitivity();
    // On the main menu only: hides (isOpen) or shows the other activities' floating entries.
    static void CheckOtherAciticityState(bool isOpen);
    void ActiveCloseButton(bool value);
    void UpdateStarPosition();
    // Queues one reward popup per bonus of the current completed tower not taken yet.
    void PopupRewardWindows();
    // The player took the reward of a popup with this data text: that bonus of its tower is taken,
    // and the tower is rewarded once all are.
    void OnBonusTaken(std::string_view payload);
    // The tower whose not-yet-taken bonuses include this data text (the current one first).
    [[nodiscard]] std::shared_ptr<ClimbTowerData> TowerOfBonus(std::string_view payload) const;
    static void UpdateCardCellItemInfor(const std::string& card, ClimbTowerCellItem& cellItem);

    // The picture belongs to the current level.
    [[nodiscard]] bool IsCardGot(std::string_view cardId) const;
    // The picture was won in a tower.
    [[nodiscard]] bool IsCardLocked(std::string_view cardId) const;
    [[nodiscard]] bool IsActivityCard(std::string_view cardId) const;
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view cardId) const;
    [[nodiscard]] static bool IsCurrentActivity(std::string_view gid);
    [[nodiscard]] std::string GetCurrentActivityGid() const;
    [[nodiscard]] ClimbTowerDuration GetCurrentClimbTowerDuration() const;
    [[nodiscard]] std::shared_ptr<ClimbTowerData> GetNowClimbTowerDataByBannerData(
        const TopBannerCellViewData& bannerData) const;

    // The current level by the count of won pictures: the first level not passed yet; the last
    // level once every picture is won.
    [[nodiscard]] int GetCurrentScene() const;

    // The warehouse's question without a running manager too: the running manager's list, else
    // the stored one.
    [[nodiscard]] static bool IsWonTowerPicture(std::string_view cardId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitLevelsInfo();
    void LoadProgress();
    void CountProgress();
    void UpdateClimbTowerSceneProgress();
    void HandleActivityCardOnMainList();
    void Timer(std::shared_ptr<ClimbTowerData> tower);
    [[nodiscard]] engine::Task<> TimerTask(int remaining);
    // Pushes the untaken bonuses of a completed tower; marks it rewarded when none is left.
    void HandOut(ClimbTowerData& tower, const std::map<int, BonusItem>& bonuses);
    // Completed towers that ended before their bonuses were all taken.
    void HandOutEndedTowers();
    [[nodiscard]] std::map<int, BonusItem> BonusesOf(const ClimbTowerData& tower) const;

    static inline const bool s_sharedReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
        curClimbTowerData.reset();
        levelInfoDict.clear();
        cardCellItemInfo.clear();
        curCompletedClimbCardID.clear();
        curClimbCellItem = {};
        IsEnterPaintFromActivity = false;
        timerEvent.Clear();
    });
};
