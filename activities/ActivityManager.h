#pragma once
// The skeleton the accumulation and card-flop managers share: which activity of the kind runs now
// and which of its rows is today's (or, in a rookie plan, the level being played), the rows kept
// for the pages, the countdown to the end of the current row, the moves of the running
// activity's reward pictures out of (and back into) the library categories, and the host page
// with its floating entry and detail panel. Each manager is a component the activity centre adds
// to its own object, one per kind, for the life of the process; everything runs on the frame loop.
//
// "Now" is the device clock, for the rows' dates too. The differences of the twins come from
// Derived: its rows, plan kind, refresh flag, rerun key, host page (kHostPageName, ShowHostPage),
// and the hooks named below.

#include "activities/ActivityNeighbours.h"

#include "data/ActivityRows.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ActivityHostPageBase;
class UIPage;

template <typename Derived, typename Row>
class ActivityManager : public engine::Component {
public:
    using RowList = std::vector<Row>;

    // Raised when the current row's countdown has run out, with the (negative) remaining seconds.
    static inline engine::Event<int> timerEvent;
    // Raised after rewards were granted.
    static inline engine::Event<> progressUpdateEvent;
    // Raised after a token purchase of rewards paid and granted.
    static inline engine::Event<> OnPurchaseSuccess;

    // Set when a main-menu show found a new current activity; the activity centre reads and clears it.
    bool isNewActivity = false;

    // Today's row of the current activity, or the level being played; may run the selection again.
    [[nodiscard]] std::optional<Row> GetCurrentActiveData();
    // The selection: the current activity of this kind and its rows.
    void InitData(const std::optional<RookiePlanData>& rookiePlan, bool isNormalActivityValid);

    [[nodiscard]] const RowList& GetCurrentActivityList() const { return _currentActivityList; }
    [[nodiscard]] const std::optional<std::string>& GetCurrentActivityGid() const {
        return _currentActivityGid;
    }
    [[nodiscard]] const std::optional<RookiePlanData>& CurrentRookiePlan() const {
        return _currentRookiePlan;
    }
    [[nodiscard]] bool IsCurrentActivity(std::string_view gid) const;
    [[nodiscard]] bool CurrentActivityIsBack() const;
    [[nodiscard]] bool IsActivityCard(std::string_view cardId) const;
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view cardId) const;
    // Row offset from today's row: 0 today, negative a past day, positive a day to come.
    [[nodiscard]] int GetIndexInCurrentActivity(std::string_view cardId) const;
    [[nodiscard]] int GetIndexInCurrentActivity(const Row& row) const;
    // The first current row holding the picture.
    [[nodiscard]] std::optional<Row> GetDataInCurrentActivity(std::string_view cardId) const;
    // The period the pages show.
    [[nodiscard]] Duration GetCurrentActivityShowDuration() const;
    // The library's categories follow a change of the current activity; true when it changed.
    [[nodiscard]] bool IsNewActivity(const std::optional<Row>& row);

    // ---- A row's questions that need the manager ----
    // The first current row whose level is not done, by id.
    [[nodiscard]] bool IsRookieActive(const Row& row) const;
    [[nodiscard]] bool IsRookieOpen(const Row& row) const { return row.DoneLevel() || IsRookieActive(row); }
    // Of the current activity, and its day has begun.
    [[nodiscard]] bool IsOpen(const Row& row) const;
    // Whole seconds to the end of the plan the manager runs.
    [[nodiscard]] int RookieRemainingTime(std::int64_t now) const;

    // ---- Countdown ----
    void Timer(const std::optional<Row>& row);
    void OnTimerOver(int seconds);
    [[nodiscard]] bool IsTimerRunning() const { return m_timerTask.IsRunning(); }

    void OnPageShow(UIPage& page);

    // ---- The host page (through the activity centre's instance) ----
    // Shows the host page with the current row, or destroys it when there is none; the page while
    // one is up.
    static ActivityHostPageBase* GetPage();
    static void ActiveSuspension(bool value);
    static void ActiveDetail(bool value, const std::optional<std::string>& cardId);
    // While the main menu is the current page: the other activities' floating entries hide
    // while this one's detail panel is open.
    static void CheckOtherAciticityState(bool isOpen);

protected:
    void Awake() override;
    void OnDestroy() override;

    // The detail panel, unless a queued popup is on screen or a login achievement popup waits.
    void OpenDetailWhenNothingElseShows();

    [[nodiscard]] Derived& Self() { return static_cast<Derived&>(*this); }
    [[nodiscard]] const Derived& Self() const { return static_cast<const Derived&>(*this); }

private:
    // The countdown of one row; it ends itself before it starts the next one.
    engine::Task<> TimerTask(int seconds);
    [[nodiscard]] std::optional<Row> FirstTodayRow() const;
    [[nodiscard]] std::optional<Row> FirstOpenLevel(const std::string& gid) const;
    [[nodiscard]] int IndexOfFirstTodayRow() const;
    void DropCurrentActivity();
    // Moves the catalogued non-theme reward pictures of a group's rows into or out of their
    // categories.
    void MoveRewardPictures(const RowList& rows, bool intoCategories) const;

    std::vector<std::string> _activityCardList;
    // Insertion order is the order in which the gids first appear in the rows.
    std::vector<std::pair<std::string, Duration>> _activityDurationDic;
    std::optional<std::string> _currentActivityGid;
    RowList _currentActivityList;
    std::vector<std::pair<std::string, RowList>> _activityDic;
    std::optional<std::string> _lastActivityGid;
    std::optional<Row> _lastActiveData;
    bool _isRemovedCardFromNew = false;
    std::optional<RookiePlanData> _currentRookiePlan;
    engine::TaskHandle m_timerTask;
    // The first row of a first plan that just started; given its head start once the selection is
    // complete, since the head start may grant and look at the current rows.
    std::optional<Row> m_headStartRow;
};
