// The activity centre's reward locks: reward pictures of activities the player cannot take part in
// are kept out of the library (a normal activity during the rookie phase, a rookie plan that has
// not started, and after the rookie phase a normal activity that ran before the rookie chain and
// its interval were over or has not begun yet). Hiding a picture removes it from every category
// that lists it and locks its theme; a started plan opens its pictures and themes again and
// records, per theme, the day it started. A lock that ends puts its pictures back in the same run.

#include "activities/ActivityCenter.h"
#include "activities/RookiePlan.h"

#include "data/CatalogueQueries.h"
#include "data/GameDataManager.h"

#include "core/CommonUtil.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <algorithm>

namespace {

GameDataManager& Hub() { return GameDataManager::Instance(); }

template <typename Row>
bool InGroups(const Row& row, const std::vector<std::string>& gids) {
    return std::ranges::find(gids, row.gid) != gids.end();
}

// The theme of a group's rows: the theme of a row's first themed picture, a later row's winning.
template <typename Row>
std::string ThemeOfGroup(const std::vector<Row>& rows, std::string_view gid) {
    std::string theme;
    for (const Row& row : rows) {
        if (row.gid != gid) continue;
        for (const std::string& picture : row.RewardPictures()) {
            const CardPtr card = Hub().GetCardVO(picture);
            if (card && !card->theme.empty()) {
                theme = card->theme;
                break;
            }
        }
    }
    return theme;
}

}  // namespace

std::string ActivityCenter::GetThemeIdByFlopActivity(std::string_view gid) const {
    return ThemeOfGroup(Hub().FlopActivityConfig, gid);
}

std::string ActivityCenter::GetThemeIdByAccActivity(std::string_view gid) const {
    return ThemeOfGroup(Hub().AccumulationActivityConfig, gid);
}

void ActivityCenter::ExecuteRookieActivityLogic() {
    if (RookiePlan::IsRookieEnd())
        InitOperationActivityData();
    else if (RookiePlan::IsRookieActivityValid())
        InitRookieActivityData();
    CatalogueQueries::TryHandleThemeFeature();
}

// ---- Marking ----

void ActivityCenter::MarkPictures(const std::vector<std::string>& pictures, LockMap& lockCardsDict,
                                  bool isLockCards) {
    for (const std::string& picture : pictures) MarkPicture(picture, lockCardsDict, isLockCards);
}

void ActivityCenter::MarkPicture(const std::string& cardId, LockMap& lockCardsDict, bool isLockCards) {
    const CardPtr card = Hub().GetCardVO(cardId);
    if (!card) {
        engine::Log::Info("{} is null !", cardId);
        return;
    }
    for (const std::string& category : CommonUtil::StringToList(card->categoryId)) {
        auto entry = std::ranges::find_if(lockCardsDict, [&](const auto& e) { return e.first == category; });
        if (entry != lockCardsDict.end()) {
            std::vector<std::string>& list = entry->second;
            const auto at = std::ranges::find(list, cardId);
            if (isLockCards && at == list.end()) list.push_back(cardId);
            if (!isLockCards && at != list.end()) list.erase(at);
        } else if (isLockCards) {
            lockCardsDict.emplace_back(category, std::vector<std::string>{cardId});
        }
        if (!card->theme.empty()) {
            if (isLockCards)
                AddLockTheme(card->theme);
            else
                RemoveLockTheme(card->theme);
        }
    }
    // A picture an earlier pass locked, and this pass releases, is open again at once.
    if (!isLockCards && _lockCardsHashSet.erase(cardId) > 0) ReleasePicture(*card);
}

void ActivityCenter::ApplyLockMap(const LockMap& lockCardsDict) {
    for (const auto& [category, pictures] : lockCardsDict) {
        for (const std::string& picture : pictures) _lockCardsHashSet.insert(picture);
        Hub().RemoveCardCategoryByID(category, pictures);
    }
}

void ActivityCenter::ReleasePicture(const CardVO& card) {
    if (IsCurrentActivityCard(card.id)) return;
    for (const std::string& category : CommonUtil::StringToList(card.categoryId))
        PutBackIntoCategory(category, card.id);
}

void ActivityCenter::UnlockPicture(const std::string& cardId, std::int64_t date) {
    const CardPtr card = Hub().GetCardVO(cardId);
    if (!card) return;
    if (_lockCardsHashSet.erase(cardId) > 0) ReleasePicture(*card);
    if (card->theme.empty()) return;
    RemoveLockTheme(card->theme);
    _unlockThemeDateTimeDict.emplace(card->theme, date);
}

// Every row of the plan's group opens, later rookie levels included.
void ActivityCenter::UnlockStartedPlan(const RookiePlanData& plan) {
    const std::int64_t date = plan.ActStartTime();
    const auto unlock = [&](const auto& rows) {
        for (const auto& row : rows)
            if (row.gid == plan.gid)
                for (const std::string& picture : row.RewardPictures()) UnlockPicture(picture, date);
    };
    switch (plan.ActType()) {
        case RookieActivityType::RookieFlop:
            unlock(Hub().FlopActivityConfig);
            break;
        case RookieActivityType::RookieAcc:
            unlock(Hub().AccumulationActivityConfig);
            break;
    }
}

// ---- The rookie phase ----

void ActivityCenter::ShieldActivityData() {
    LockMap lockCardsDict;
    for (const FlopData& row : Hub().FlopActivityConfig)
        if (!row.IsRookie()) MarkPictures(row.RewardPictures(), lockCardsDict, true);
    for (const AccumulationData& row : Hub().AccumulationActivityConfig)
        if (!row.IsRefactor()) MarkPictures(row.RewardPictures(), lockCardsDict, true);
    ApplyLockMap(lockCardsDict);
}

void ActivityCenter::InitFlopRookieData(const std::vector<std::string>& gids) {
    LockMap lockCardsDict;
    for (const FlopData& row : Hub().FlopActivityConfig)
        if (InGroups(row, gids)) MarkPictures(row.RewardPictures(), lockCardsDict, true);
    ApplyLockMap(lockCardsDict);
}

void ActivityCenter::InitAccActivityRookieData(const std::vector<std::string>& gids) {
    LockMap lockCardsDict;
    for (const AccumulationData& row : Hub().AccumulationActivityConfig)
        if (InGroups(row, gids)) MarkPictures(row.RewardPictures(), lockCardsDict, true);
    ApplyLockMap(lockCardsDict);
}

void ActivityCenter::InitRookieActivityData() {
    ShieldActivityData();
    std::vector<std::string> notStartedFlop;
    std::vector<std::string> notStartedAcc;
    for (const RookiePlanData& plan : Hub().RookiePlanDataConfig) {
        if (plan.ActState() != RookieActivityState::NotOpen) {
            UnlockStartedPlan(plan);
            continue;
        }
        if (plan.ActType() == RookieActivityType::RookieFlop) notStartedFlop.push_back(plan.gid);
        if (plan.ActType() == RookieActivityType::RookieAcc) notStartedAcc.push_back(plan.gid);
    }
    if (!notStartedFlop.empty()) InitFlopRookieData(notStartedFlop);
    if (!notStartedAcc.empty()) InitAccActivityRookieData(notStartedAcc);
}

// ---- After the rookie phase ----

namespace {

// The lock of each run of adjacent rows of one gid, decided from the run's first row.
template <typename Row, typename Decide>
void MarkRuns(const std::vector<Row>& rows, Decide decide,
              const std::function<void(const Row&, bool)>& mark) {
    const std::string* runGid = nullptr;
    bool lock = false;
    for (const Row& row : rows) {
        if (!runGid || *runGid != row.gid) {
            runGid = &row.gid;
            lock = decide(row);
        }
        mark(row, lock);
    }
}

}  // namespace

void ActivityCenter::InitFlopActivityData(const RookiePlanData& endPlan, LockMap& lockCardsDict) {
    const std::int64_t bound =
        LocalMidnight(endPlan.ActEndTime() +
                      static_cast<std::int64_t>(endPlan.NextPlanInterval() * kActivityDayMilliseconds));
    const std::int64_t today = LocalMidnight(engine::WallClock::UtcNowMilliseconds());
    MarkRuns<FlopData>(
        Hub().FlopActivityConfig,
        [&](const FlopData& row) {
            if (row.IsRookie()) return false;
            const std::int64_t start = row.time_s_dt.value_or(0);
            // A card-flop activity that begins later is hidden until the day it begins.
            return bound < start ? today < start : true;
        },
        [&](const FlopData& row, bool lock) { MarkPictures(row.RewardPictures(), lockCardsDict, lock); });
}

void ActivityCenter::InitAccActivityData(const RookiePlanData& endPlan, LockMap& lockCardsDict) {
    const std::int64_t bound =
        LocalMidnight(endPlan.ActEndTime() +
                      static_cast<std::int64_t>(endPlan.NextPlanInterval() * kActivityDayMilliseconds));
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    MarkRuns<AccumulationData>(
        Hub().AccumulationActivityConfig,
        [&](const AccumulationData& row) {
            if (row.IsRefactor()) return false;
            // An accumulation activity that begins later is hidden until its start time.
            return bound < row.time_s ? now < row.time_s : true;
        },
        [&](const AccumulationData& row, bool lock) {
            MarkPictures(row.RewardPictures(), lockCardsDict, lock);
        });
}

void ActivityCenter::InitOperationActivityData() {
    if (const std::optional<RookiePlanData> endPlan = RookiePlan::GetEndPlan()) {
        LockMap lockCardsDict;
        InitFlopActivityData(*endPlan, lockCardsDict);
        InitAccActivityData(*endPlan, lockCardsDict);
        ApplyLockMap(lockCardsDict);
    }
    for (const RookiePlanData& plan : Hub().RookiePlanDataConfig)
        if (plan.ActState() != RookieActivityState::NotOpen) UnlockStartedPlan(plan);
}
