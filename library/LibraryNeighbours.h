#pragma once
// What the library asks of subsystems built beside or above it: who may paint a picture (the
// warehouse, the time-limited free pictures, the achievement rewards and the climb tower), the
// player's picture lists (the offline account), sharing a finished picture, the like badge and the
// effect layers of a finished picture. Each is a small interface found through the service owner;
// until its owner provides it, a placeholder answers "no activity, nothing locked, no reward"
// (the picture lists are the account's own, whose tests may answer them otherwise).

#include "services/share/ShareManager.h"

#include "core/CardVO.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

class PictureAccess {
public:
    virtual ~PictureAccess() = default;

    // Warehouse.HaveCard: the player owns the picture (a record of the catalogue).
    [[nodiscard]] virtual bool HaveCard(const CardVO& card) = 0;
    // Restriction.IsCardTimeFree: free today, or a finished time-limited free picture.
    [[nodiscard]] virtual bool IsCardTimeFree(const CardVO& card) = 0;
    // Restriction.isShowFree: today's time-limited free picture leads the New list.
    [[nodiscard]] virtual bool IsShowFree() = 0;
    virtual void SetShowFree(bool show) = 0;

    // The achievement whose reward a picture is (FruitionDataManager.acheRewardCardInfoDict).
    struct RewardAchievement {
        std::string id;
        float progress = 0.0f;  // 1 or more when reached
        bool isGetReward = false;
        [[nodiscard]] bool Pending() const { return progress < 1.0f || !isGetReward; }
    };
    [[nodiscard]] virtual std::optional<RewardAchievement> AchievementOfReward(std::string_view cardId) = 0;
    // The achievement reward page in look mode.
    virtual void ShowAchievementLook(const RewardAchievement& achievement) = 0;

    // ClimbTowerActivityManager.IsCurrentActivityCard and ActiveDetail.
    [[nodiscard]] virtual bool IsCurrentClimbTowerCard(std::string_view cardId) = 0;
    virtual void ActiveClimbTowerDetail(bool show) = 0;
    // The current tower (curClimbTowerData): none without one; whether its rewards were handed out
    // (IsReward) and whether it is completed. Until the climb tower exists there is no tower.
    struct ClimbTowerState {
        bool isReward = false;
        bool isCompleted = false;
    };
    [[nodiscard]] virtual std::optional<ClimbTowerState> CurrentClimbTower() { return std::nullopt; }
    [[nodiscard]] bool ClimbTowerRewardsHandedOut() {
        const std::optional<ClimbTowerState> tower = CurrentClimbTower();
        return tower && tower->isReward;
    }
    // GetNowClimbTowerDataByBannerData: the start (UTC milliseconds) of the first tower that
    // starts after the banner's start and ends within a day after its end; none without one.
    [[nodiscard]] virtual std::optional<std::int64_t> ClimbTowerStartForBanner(std::optional<std::int64_t>,
                                                                               std::optional<std::int64_t>) {
        return std::nullopt;
    }

    [[nodiscard]] static PictureAccess& Get();
};

// Nothing locked: every catalogue picture is owned, no achievement reward, no climb tower.
class OpenPictureAccess final : public PictureAccess {
public:
    [[nodiscard]] bool HaveCard(const CardVO& card) override;
    [[nodiscard]] bool IsCardTimeFree(const CardVO& card) override { return card.isRestriction; }
    [[nodiscard]] bool IsShowFree() override { return showFree; }
    void SetShowFree(bool show) override { showFree = show; }
    [[nodiscard]] std::optional<RewardAchievement> AchievementOfReward(std::string_view) override {
        return std::nullopt;
    }
    void ShowAchievementLook(const RewardAchievement&) override {}
    [[nodiscard]] bool IsCurrentClimbTowerCard(std::string_view) override { return false; }
    void ActiveClimbTowerDetail(bool) override {}

    bool showFree = false;
};

// The offline account's picture lists ("PaintedPictureID", "CompletedPictureID",
// "PaintedNewPictureID").
class PlayerPictureLists {
public:
    virtual ~PlayerPictureLists() = default;
    [[nodiscard]] virtual bool Contains(std::string_view listName, std::string_view cardId) = 0;
    // Removes the id when it is there; saves the list when `save`.
    virtual void RemovePictureData(std::string_view listName, std::string_view cardId, bool save) = 0;

    [[nodiscard]] bool IsCompleted(std::string_view cardId);
    [[nodiscard]] static PlayerPictureLists& Get();
};

// The offline account's lists (none while no account runs).
class AccountPictureLists final : public PlayerPictureLists {
public:
    [[nodiscard]] bool Contains(std::string_view listName, std::string_view cardId) override;
    void RemovePictureData(std::string_view listName, std::string_view cardId, bool save) override;
};

// ShareManager (services/share): a finished picture to the gallery or the system share sheet.
class PictureSharing {
public:
    virtual ~PictureSharing() = default;
    // A bitmap picture, rendered from its package.
    virtual void Share(const CardVO& card, ShareSaveType type) = 0;
    // A vector picture, from its coloured thumbnail file.
    virtual void ShareColoring(const CardVO& card, ShareSaveType type) = 0;
    [[nodiscard]] static PictureSharing& Get();
};

class NoPictureSharing final : public PictureSharing {
public:
    void Share(const CardVO& card, ShareSaveType type) override;
    void ShareColoring(const CardVO& card, ShareSaveType type) override;
};

// The like badge of a finished picture (UILikeInfo from "UI/Prefabs/GiveLike") and the effect
// layers over its thumbnail (FXLayer).
class PictureDecorations {
public:
    virtual ~PictureDecorations() = default;
    // Made under parent at the anchored position, asking the server for the likes of the picture;
    // the object to destroy on the next show, or null when none was made.
    virtual engine::Object* MakeLikeBadge(engine::Object& parent, engine::Vector3 position,
                                          std::string_view cardId) = 0;
    // The comma-separated effect layers over a view of that size.
    virtual void AppendEffectLayers(engine::Object& thumbnail, std::string_view effects, float width,
                                    float height) = 0;
    [[nodiscard]] static PictureDecorations& Get();
};

class NoPictureDecorations final : public PictureDecorations {
public:
    engine::Object* MakeLikeBadge(engine::Object&, engine::Vector3, std::string_view) override {
        return nullptr;
    }
    void AppendEffectLayers(engine::Object&, std::string_view, float, float) override {}
};

// The achievements-and-rewards services the library's pages drive: the limited-free countdown
// badge (Restriction), the New tab's red dot (RedDotManager), the achievement checks and jumps
// (FruitionManager, FruitionDataManager) and the token store page.
class LibraryRewards {
public:
    virtual ~LibraryRewards() = default;

    // Restriction.InitTimeCountDown: the countdown badge and its timer.
    virtual void InitTimeCountDown() = 0;
    // Restriction.ShowRes: parks the countdown badge under that object while a free picture waits.
    virtual void ShowRes(engine::Object& parent) = 0;
    // Restriction.HideRes: puts the badge away and records the visit to the New page.
    virtual void HideRes() = 0;

    // RedDotManager.isRedDotShowing and CancelRedDot.
    [[nodiscard]] virtual bool IsRedDotShowing() = 0;
    virtual void CancelRedDot(std::string_view name) = 0;

    // FruitionManager.needCheckFruitionGroupIDs holds a group.
    [[nodiscard]] virtual bool HasFruitionGroupsToCheck() = 0;
    // FruitionManager.isJumpUI, cleared as it is read.
    [[nodiscard]] virtual bool TakeJumpUI() = 0;
    // FruitionDataManager.UpdateFruitionLogin: the day counters and login achievements.
    virtual void UpdateFruitionLogin() = 0;

    // Opens the token store page (UIGameStore) without page data.
    virtual void ShowGameStore() = 0;
    // The achievement page (UIAchievement) on a page (-1 keeps the last): where a theme page opened
    // from a theme achievement returns.
    virtual void ShowAchievementPage(int toggleIndex) = 0;

    // RedDotManager.InitState: stores a category's dot (with isNew, on only while the category
    // has new pictures; without, forced on); whether that category's dot is visible.
    [[nodiscard]] virtual bool InitRedDotState(std::string_view name, bool isNew) = 0;
    // Restriction.HideResOnce: the badge back off screen when its tab is recycled.
    virtual void HideResOnce() = 0;

    [[nodiscard]] static LibraryRewards& Get();
};

// No badge, no red dot, no achievement waiting; the store opens nothing.
class NoLibraryRewards : public LibraryRewards {
public:
    void InitTimeCountDown() override {}
    void ShowRes(engine::Object&) override {}
    void HideRes() override {}
    [[nodiscard]] bool IsRedDotShowing() override { return redDotShowing; }
    void CancelRedDot(std::string_view) override { redDotShowing = false; }
    [[nodiscard]] bool HasFruitionGroupsToCheck() override { return false; }
    [[nodiscard]] bool TakeJumpUI() override { return false; }
    void UpdateFruitionLogin() override {}
    void ShowGameStore() override;
    // No achievement page yet: logged.
    void ShowAchievementPage(int toggleIndex) override;
    [[nodiscard]] bool InitRedDotState(std::string_view, bool) override { return false; }
    void HideResOnce() override {}

    bool redDotShowing = false;
};
