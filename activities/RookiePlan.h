#pragma once
// The rookie chain: new players get a chain of rookie activities instead of the calendar-bound
// ones. Each plan row runs one accumulation or card-flop group for some days; when it ends, an
// interval passes and the next plan starts, until a plan whose next id is "-1" ends the rookie
// phase. The chain's thresholds are held per process; its progress lives in the player record
// (the flags and the plan last reached here, each plan's state and dates in the plan maps).
// Static members only. Main thread only.

#include "data/ActivityRows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RookiePlan {
public:
    static constexpr std::string_view key_RecentRookiePlan = "RecentRookiePlan";
    static constexpr std::string_view key_RookieActivityValid = "RookieActivityValid";
    static constexpr std::string_view key_NormalActivityValid = "NormalActivityValid";
    // The global configuration entries that stand in until the remote configuration sets a value.
    static constexpr int kCompletedLineConfigId = 25;
    static constexpr int kFirstGiftConfigId = 26;
    // The next-plan id that ends the chain.
    static constexpr std::string_view kEndOfChain = "-1";

    RookiePlan() = delete;

    // Completed pictures a player needs before any plan starts. While the held value is negative,
    // global configuration entry 25 is taken when present; 0 while it stays negative.
    [[nodiscard]] static int CompletedLine();
    static void SetCompletedLine(int value);
    // The head start a first plan's first level gets; entry 26 the same way.
    [[nodiscard]] static int FirstGift();
    static void SetFirstGift(int value);

    [[nodiscard]] static std::string RecentRookiePlanId();
    static void SetRecentRookiePlanId(std::string_view planId);
    [[nodiscard]] static bool IsRookieActivityValid();
    static void SetIsRookieActivityValid(bool valid);
    [[nodiscard]] static bool IsNormalActivityValid();
    static void SetIsNormalActivityValid(bool valid);
    // The rookie phase is over: both flags are true.
    [[nodiscard]] static bool IsRookieEnd();

    // After the rookie phase: the plan last reached; none before, or when no row holds its id.
    [[nodiscard]] static std::optional<RookiePlanData> GetEndPlan();
    // The plan that runs now; none for a player who is no rookie, has completed fewer pictures
    // than the completed line, has no plans or has left the rookie phase. Resolving may end a
    // plan that ran out, and ends the rookie phase on the chain's end.
    [[nodiscard]] static std::optional<RookiePlanData> GetCurrentPlan();
    // The first row's id followed by its chain of substitutes; empty without plan rows. A
    // substitute seen before ends the list.
    [[nodiscard]] static std::vector<std::string> GetFirstRookiePlanId();

    // The plan row of an id; none when no row has it.
    [[nodiscard]] static std::optional<RookiePlanData> FindPlan(std::string_view planId);
};
