#pragma once
// What the climb tower asks of the folders above it, one small interface per owner, each found
// through the service owner with a stand-in beside it: the activity centre (granting won pictures,
// the New category, the other activities' floating entries; activities' module answers), the
// achievements (the tower's theme achievement) and the library (the picture action popup, the
// achievement page, the top banners; library's module answers).

#include "core/CardVO.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The activity centre (ActivityCenter) and its card-flop and accumulation activities.
// answered by activities/: ClimbTowerActivities
class ClimbTowerActivities {
public:
    virtual ~ClimbTowerActivities() = default;
    // ActivityCenter.GetThirdReward: records the pictures as won reward pictures.
    virtual void GetThirdReward(const std::vector<std::string>& cardList) = 0;
    // ActivityCenter.RemoveCardFromNew.
    virtual void RemoveCardFromNew(const std::vector<std::string>& cardList) = 0;
    // FlopActivity.GetPage or AccumulationActivity.GetPage would give a page: one of them has a
    // current row, so its floating entry takes the tower's slot.
    [[nodiscard]] virtual bool HasOtherCurrentActivity() = 0;
    // UIFlop.ActiveSuspension and UIAccumulation.ActiveSuspension, for the pages that exist.
    virtual void ActiveOtherSuspensions(bool show) = 0;

    [[nodiscard]] static ClimbTowerActivities& Get();
};

// Logs what it would grant, where the activities' module does not run (rewards' own tests and
// tools): no other activity runs there.
class LoggedClimbTowerActivities final : public ClimbTowerActivities {
public:
    void GetThirdReward(const std::vector<std::string>& cardList) override;
    void RemoveCardFromNew(const std::vector<std::string>& cardList) override;
    [[nodiscard]] bool HasOtherCurrentActivity() override { return false; }
    void ActiveOtherSuspensions(bool) override {}
};

// The tower's theme achievement as its detail panel and reward popup show it.
struct ClimbTowerAchievement {
    std::string id;
    std::string name;          // the localised name
    std::string medalTexture;  // madelIconRemote: a remote texture name
    int currentCompletedNumber = 0;
    int tgNumber = 0;
};

// The achievements (FruitionDataManager.fruitionDict).
class ClimbTowerAchievements {
public:
    virtual ~ClimbTowerAchievements() = default;
    [[nodiscard]] virtual std::optional<ClimbTowerAchievement> Find(std::string_view achievementId) = 0;
    // FruitionManager.curLookedToThemeFruitionID: the achievement page scrolls to it when it opens.
    virtual void LookAt(std::string_view achievementId) = 0;
    [[nodiscard]] static ClimbTowerAchievements& Get();
};

// Where rewards' module does not run (its own tests, tools): the configured row
// (GameDataManager.FruitionConfig) with the progress the player record holds for it. The module
// answers from the achievement model.
class ConfiguredClimbTowerAchievements final : public ClimbTowerAchievements {
public:
    [[nodiscard]] std::optional<ClimbTowerAchievement> Find(std::string_view achievementId) override;
    void LookAt(std::string_view) override {}
};

// The library's pages (UIPictureSelection, UITab) and its top banner carousel (TopBannerController).
// answered by library/: ClimbTowerLibrary
class ClimbTowerLibrary {
public:
    virtual ~ClimbTowerLibrary() = default;
    // The picture action popup of a completed picture (the theme form for a theme picture).
    virtual void ShowPictureSelection(const CardVO& card) = 0;
    // UITab.OnFruitionClicked: the achievement page on the tab (0 game, 1 theme).
    virtual void OpenAchievementPage(int toggleIndex) = 0;
    // TopBannerController.RemoveAndReload: the banners of that type filtered again.
    virtual void RemoveAndReloadBanners(int bannerType) = 0;

    [[nodiscard]] static ClimbTowerLibrary& Get();
};

// Without the library nothing opens; each call is logged.
class NoClimbTowerLibrary final : public ClimbTowerLibrary {
public:
    void ShowPictureSelection(const CardVO& card) override;
    void OpenAchievementPage(int toggleIndex) override;
    void RemoveAndReloadBanners(int bannerType) override;
};
