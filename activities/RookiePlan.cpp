/*
 * Works out which rookie plan is current by walking the configured plans, starting from the one
 * last remembered. GetCurrentPlan checks its gates first, then GetPlan follows substitute and next
 * ids until a plan holds, a wait is still running or the chain ends. The walk is more than a read:
 * it can end an active plan, remember the plan it stops at and set the normal-activity flag, which
 * closes the gate for later calls. Flags and remembered id sit in the player preferences; the two
 * thresholds are process-wide.
 */
#include "activities/RookiePlan.h"

#include "activities/PlayerProgress.h"

#include "data/GameDataManager.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

// Set by every remote-configuration fetch, else taken once from the global configuration.
int g_completedLine = -1;
int g_firstGift = -1;

const bool g_reset = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    g_completedLine = -1;
    g_firstGift = -1;
});

PlayerPrefHelper& Prefs() { return PlayerPrefHelper::GetInstance(); }

// The held value, filled from a global configuration entry while it is negative.
int HeldOrConfigured(int& held, int configId) {
    (void)g_reset;
    // Zero is a held value; only a negative one leads to the configuration.
    if (held < 0) {
        const std::string id = std::to_string(configId);
        for (const GlobalConfigVo& entry : GameDataManager::Instance().GlobalConfig) {
            if (entry.id != id) continue;
            int value = 0;
            const auto [end, error] =
                std::from_chars(entry.var.data(), entry.var.data() + entry.var.size(), value);
            // The whole text has to be a number: 12 is taken, 12a is logged and leaves the value
            // unset, so the next call tries again.
            if (error == std::errc{} && end == entry.var.data() + entry.var.size())
                held = value;
            else
                engine::Log::Warning("global configuration {} is no integer: \"{}\"", id, entry.var);
            break;
        }
    }
    // With no usable entry the threshold is 0, which any completed count reaches.
    return std::max(held, 0);
}

// Keeps fractions: one and a half activity days ago gives 1.5, and an instant in the future gives
// a negative number.
double DaysSince(std::int64_t instant) {
    return static_cast<double>(engine::WallClock::UtcNowMilliseconds() - instant) /
           static_cast<double>(kActivityDayMilliseconds);
}

// The plan a plan id leads to now. A chain that comes back to a plan it passed is a data error:
// the resolution ends there with none.
std::optional<RookiePlanData> GetPlan(const std::string& planId, std::set<std::string>& visited) {
    if (planId == RookiePlan::kEndOfChain) {
        // With this flag set, GetCurrentPlan stops before walking, and IsRookieEnd holds if the
        // rookie flag is set too.
        RookiePlan::SetIsNormalActivityValid(true);
        return std::nullopt;
    }
    std::optional<RookiePlanData> plan = RookiePlan::FindPlan(planId);
    if (!plan) return std::nullopt;
    if (!visited.insert(planId).second) {
        engine::Log::Error("rookie plan {} comes back in its own chain; no plan is current", planId);
        return std::nullopt;
    }
    switch (plan->ActState()) {
        case RookieActivityState::NotOpen:
            if (plan->IsExpired()) return GetPlan(plan->substitutePlanId, visited);
            break;
        case RookieActivityState::Active:
            // The last moment still counts: with a duration of 3, a plan is current at 3.0 days
            // and over at 3.1.
            if (DaysSince(plan->ActStartTime()) <= plan->Duration()) break;
            plan->SetActState(RookieActivityState::End);
            // The end is ActOffTime, not the present, so the wait below counts from there. If it
            // has already passed, the walk reaches the next plan in this same call.
            plan->SetActEndTime(plan->ActOffTime());
            [[fallthrough]];
        case RookieActivityState::Done:
        case RookieActivityState::End:
            // With an interval of 2, there is no current plan up to and including 2.0 days after
            // the end; beyond that the next plan is resolved.
            if (DaysSince(plan->ActEndTime()) > plan->NextPlanInterval())
                return GetPlan(plan->nextPlanId, visited);
            return std::nullopt;
    }
    // Reached only by a plan that holds. The next walk starts here, and GetEndPlan later looks up
    // this id.
    RookiePlan::SetRecentRookiePlanId(plan->id);
    return plan;
}

}  // namespace

int RookiePlan::CompletedLine() { return HeldOrConfigured(g_completedLine, kCompletedLineConfigId); }
void RookiePlan::SetCompletedLine(int value) { g_completedLine = value; }
int RookiePlan::FirstGift() { return HeldOrConfigured(g_firstGift, kFirstGiftConfigId); }
void RookiePlan::SetFirstGift(int value) { g_firstGift = value; }

std::string RookiePlan::RecentRookiePlanId() { return Prefs().RecentRookiePlan(); }
void RookiePlan::SetRecentRookiePlanId(std::string_view planId) { Prefs().SetRecentRookiePlan(planId); }
bool RookiePlan::IsRookieActivityValid() { return Prefs().RookieActivityValid(); }
void RookiePlan::SetIsRookieActivityValid(bool valid) { Prefs().SetRookieActivityValid(valid); }
bool RookiePlan::IsNormalActivityValid() { return Prefs().NormalActivityValid(); }
void RookiePlan::SetIsNormalActivityValid(bool valid) { Prefs().SetNormalActivityValid(valid); }
bool RookiePlan::IsRookieEnd() { return IsRookieActivityValid() && IsNormalActivityValid(); }

std::optional<RookiePlanData> RookiePlan::FindPlan(std::string_view planId) {
    for (const RookiePlanData& plan : GameDataManager::Instance().RookiePlanDataConfig)
        if (plan.id == planId) return plan;
    return std::nullopt;
}

std::optional<RookiePlanData> RookiePlan::GetEndPlan() {
    if (!IsRookieEnd()) return std::nullopt;
    return FindPlan(RecentRookiePlanId());
}

std::optional<RookiePlanData> RookiePlan::GetCurrentPlan() {
    if (!IsRookieActivityValid()) return std::nullopt;
    // Reaching the line is enough: with a line of 5, 4 completed pictures give none and 5 go on.
    if (PlayerProgress::CompletedHistoryCount() < CompletedLine()) return std::nullopt;
    const std::vector<RookiePlanData>& plans = GameDataManager::Instance().RookiePlanDataConfig;
    if (plans.empty() || IsNormalActivityValid()) return std::nullopt;
    std::string start = RecentRookiePlanId();
    // Before any plan is remembered the first configured one starts the chain, so the order of the
    // configuration matters.
    if (start.empty()) start = plans.front().id;
    std::set<std::string> visited;
    return GetPlan(start, visited);
}

std::vector<std::string> RookiePlan::GetFirstRookiePlanId() {
    std::vector<std::string> ids;
    const std::vector<RookiePlanData>& plans = GameDataManager::Instance().RookiePlanDataConfig;
    if (plans.empty()) return ids;
    ids.push_back(plans.front().id);
    std::optional<RookiePlanData> plan = plans.front();
    while (plan && !plan->substitutePlanId.empty()) {
        if (std::ranges::find(ids, plan->substitutePlanId) != ids.end()) {
            engine::Log::Error("rookie plan {} comes back among the first plans' substitutes",
                               plan->substitutePlanId);
            break;
        }
        // The id is added before its plan is looked up, so a substitute without a plan still ends
        // the list. Plan A with substitute B, whose substitute is C, gives A, B, C.
        ids.push_back(plan->substitutePlanId);
        plan = FindPlan(ids.back());
    }
    return ids;
}
