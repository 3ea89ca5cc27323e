// The shared skeleton's definitions, included by the two managers' sources only, each of which
// instantiates it for its own kind.

#include "activities/ActivityCenter.h"
#include "activities/ActivityHostPage.h"
#include "activities/ActivityManager.h"
#include "activities/ActivityRowQueries.h"
#include "activities/RookiePlan.h"

#include "rewards/UIClimbTower.h"

#include "data/GameDataManager.h"

#include "ui/PopUpManager.h"
#include "ui/UIPage.h"

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <algorithm>

namespace activity_detail {

inline std::int64_t Now() { return engine::WallClock::UtcNowMilliseconds(); }

inline std::string PlanIdOf(const std::optional<RookiePlanData>& plan) { return plan ? plan->id : std::string(); }

inline bool HasPicture(const std::vector<std::string>& pictures, std::string_view cardId) {
    return std::ranges::find(pictures, cardId) != pictures.end();
}

}  // namespace activity_detail

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::Awake() {
    UIPage::showPageEvent().Subscribe(static_cast<const engine::Entity*>(this),
                                      [this](UIPage& page) { OnPageShow(page); });
    timerEvent.Subscribe(static_cast<const engine::Entity*>(this), [this](int seconds) { OnTimerOver(seconds); });
}

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::OnDestroy() {
    UIPage::showPageEvent().Unsubscribe(static_cast<const engine::Entity*>(this));
    timerEvent.Unsubscribe(static_cast<const engine::Entity*>(this));
}

// ---- Today's row and the selection ----

template <typename Derived, typename Row>
std::optional<Row> ActivityManager<Derived, Row>::GetCurrentActiveData() {
    std::optional<RookiePlanData> plan = RookiePlan::GetCurrentPlan();
    if (plan && plan->ActType() != Derived::kPlanKind) plan.reset();
    const bool changed = activity_detail::PlanIdOf(_currentRookiePlan) != activity_detail::PlanIdOf(plan);
    const bool refresh = GameDataManager::Instance().IsRefreshUI(Derived::kRefreshType, true);
    _currentRookiePlan = plan;
    const bool normal = RookiePlan::IsNormalActivityValid();
    if (changed || refresh) InitData(plan, normal);
    if (refresh) ActivityCenter::RemoveCardFromNew(_activityCardList);
    if (plan) {
        if (std::optional<Row> level = FirstOpenLevel(plan->gid)) return level;
        InitData(plan, normal);
        return FirstOpenLevel(plan->gid);
    }
    if (!normal) {
        InitData(std::nullopt, false);
        return std::nullopt;
    }
    if (std::optional<Row> today = FirstTodayRow()) return today;
    InitData(std::nullopt, true);
    return FirstTodayRow();
}

template <typename Derived, typename Row>
std::optional<Row> ActivityManager<Derived, Row>::FirstOpenLevel(const std::string& gid) const {
    for (const Row& row : _currentActivityList)
        if (row.gid == gid && Derived::IsSelectable(row) && !row.DoneLevel()) return row;
    return std::nullopt;
}

template <typename Derived, typename Row>
std::optional<Row> ActivityManager<Derived, Row>::FirstTodayRow() const {
    const std::int64_t now = activity_detail::Now();
    for (const Row& row : _currentActivityList)
        if (Derived::IsSelectable(row) && row.IsActive(now)) return row;
    return std::nullopt;
}

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::InitData(const std::optional<RookiePlanData>& rookiePlan,
                                             bool isNormalActivityValid) {
    const std::optional<std::string> previousGid = _currentActivityGid;
    _activityCardList.clear();
    _activityDurationDic.clear();
    _currentActivityList.clear();
    _currentActivityGid.reset();
    const std::int64_t now = activity_detail::Now();
    const std::vector<Row>& rows = Derived::ConfiguredRows();
    if (rows.empty()) return;
    for (const Row& row : rows) {
        for (const std::string& picture : row.RewardPictures())
            if (!activity_detail::HasPicture(_activityCardList, picture)) _activityCardList.push_back(picture);
        if (row.IsRookie()) continue;
        const Duration span{Derived::RowStart(row), Derived::RowEnd(row)};
        auto entry = std::ranges::find_if(_activityDurationDic, [&](const auto& e) { return e.first == row.gid; });
        if (entry == _activityDurationDic.end()) {
            _activityDurationDic.emplace_back(row.gid, span);
        } else {
            entry->second.start = std::min(entry->second.start, span.start);
            entry->second.end = std::max(entry->second.end, span.end);
        }
    }
    if (rookiePlan) {
        _currentActivityGid = rookiePlan->gid;
    } else if (isNormalActivityValid) {
        // Overlapping groups: the one whose rows come first in the server's list.
        for (const auto& [gid, span] : _activityDurationDic) {
            if (span.start <= now && now < span.end) {
                _currentActivityGid = gid;
                break;
            }
        }
    }
    if (_currentActivityGid)
        for (const Row& row : rows)
            if (row.gid == *_currentActivityGid) _currentActivityList.push_back(row);
    if (_currentActivityList.empty()) _currentActivityGid.reset();

    if (rookiePlan && _currentActivityGid) {
        if (rookiePlan->ActState() == RookieActivityState::NotOpen) {
            rookiePlan->SetActState(RookieActivityState::Active);
            rookiePlan->SetActStartTime(LocalMidnight(now));
            engine::Log::Info("[Activity] {} rookie plan {} starts", Derived::kName, rookiePlan->id);
            const std::vector<std::string> first = RookiePlan::GetFirstRookiePlanId();
            if (activity_detail::HasPicture(first, rookiePlan->id)) m_headStartRow = _currentActivityList.front();
        }
        std::ranges::stable_sort(_currentActivityList,
                                 [](const Row& a, const Row& b) { return a.RookieLevel() < b.RookieLevel(); });
    } else if (!rookiePlan && isNormalActivityValid) {
        std::ranges::stable_sort(_currentActivityList, [](const Row& a, const Row& b) {
            return Derived::RowStart(a) < Derived::RowStart(b);
        });
    }
    if (_currentActivityGid) {
        auto kept = std::ranges::find_if(_activityDic, [&](const auto& e) { return e.first == *_currentActivityGid; });
        if (kept == _activityDic.end())
            _activityDic.emplace_back(*_currentActivityGid, _currentActivityList);
        else
            kept->second = _currentActivityList;
    }
    // After the rookie phase, an activity that began before the rookie chain (and its interval)
    // was over is not shown.
    if (!rookiePlan && isNormalActivityValid && RookiePlan::IsRookieActivityValid() && !_currentActivityList.empty()) {
        if (const std::optional<RookiePlanData> end = RookiePlan::GetEndPlan()) {
            const std::int64_t bound =
                end->ActEndTime() + static_cast<std::int64_t>(end->NextPlanInterval() * kActivityDayMilliseconds);
            if (Derived::RowStart(_currentActivityList.front()) <= bound) DropCurrentActivity();
        }
    }
    if (_currentActivityGid && _currentActivityList.front().IsBack()) {
        const std::string key = std::string(Derived::kRerunStem) + *_currentActivityGid;
        PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
        switch (prefs.ActivityRowInt(key)) {
            case 0: {
                // First sight of this rerun: it stays for good when it has a theme picture to win.
                const bool themeToWin =
                    std::ranges::any_of(_currentActivityList, [](const Row& row) { return !IsGotAllTheme(row); });
                prefs.SetActivityRowInt(key, themeToWin ? 2 : 1);
                if (!themeToWin) DropCurrentActivity();
                break;
            }
            case 1:
                DropCurrentActivity();
                break;
            default:
                break;
        }
    }
    if (previousGid != _currentActivityGid)
        engine::Log::Info("[Activity] {} current activity: {}", Derived::kName, _currentActivityGid.value_or("none"));
    if (m_headStartRow) {
        const Row first = std::move(*m_headStartRow);
        m_headStartRow.reset();
        Self().HeadStart(first);
    }
}

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::DropCurrentActivity() {
    _currentActivityGid.reset();
    _currentActivityList.clear();
}

// ---- Queries ----

template <typename Derived, typename Row>
bool ActivityManager<Derived, Row>::IsCurrentActivity(std::string_view gid) const {
    return !gid.empty() && _currentActivityGid && *_currentActivityGid == gid;
}

template <typename Derived, typename Row>
bool ActivityManager<Derived, Row>::CurrentActivityIsBack() const {
    return !_currentActivityList.empty() && _currentActivityList.front().IsBack();
}

template <typename Derived, typename Row>
bool ActivityManager<Derived, Row>::IsActivityCard(std::string_view cardId) const {
    return activity_detail::HasPicture(_activityCardList, cardId);
}

template <typename Derived, typename Row>
bool ActivityManager<Derived, Row>::IsCurrentActivityCard(std::string_view cardId) const {
    return std::ranges::any_of(_currentActivityList, [cardId](const Row& row) { return row.HasRewardPicture(cardId); });
}

template <typename Derived, typename Row>
int ActivityManager<Derived, Row>::IndexOfFirstTodayRow() const {
    const std::int64_t now = activity_detail::Now();
    for (std::size_t i = 0; i < _currentActivityList.size(); ++i)
        if (_currentActivityList[i].IsActive(now)) return static_cast<int>(i);
    return -1;
}

template <typename Derived, typename Row>
int ActivityManager<Derived, Row>::GetIndexInCurrentActivity(std::string_view cardId) const {
    int index = Derived::kMissingRowIndex;
    for (std::size_t i = 0; i < _currentActivityList.size(); ++i) {
        if (!_currentActivityList[i].HasRewardPicture(cardId)) continue;
        index = static_cast<int>(i);
        if (!Derived::kIndexFromLastRow) break;
    }
    return index - IndexOfFirstTodayRow();
}

template <typename Derived, typename Row>
int ActivityManager<Derived, Row>::GetIndexInCurrentActivity(const Row& row) const {
    const auto found = std::ranges::find_if(_currentActivityList, [&row](const Row& r) { return r.id == row.id; });
    const int index = found == _currentActivityList.end() ? -1 : static_cast<int>(found - _currentActivityList.begin());
    return index - IndexOfFirstTodayRow();
}

template <typename Derived, typename Row>
std::optional<Row> ActivityManager<Derived, Row>::GetDataInCurrentActivity(std::string_view cardId) const {
    for (const Row& row : _currentActivityList)
        if (row.HasRewardPicture(cardId)) return row;
    return std::nullopt;
}

template <typename Derived, typename Row>
Duration ActivityManager<Derived, Row>::GetCurrentActivityShowDuration() const {
    if (_currentActivityList.empty()) return {};
    const Row& first = _currentActivityList.front();
    if (first.IsRookie()) {
        if (!_currentRookiePlan) return {};
        return {_currentRookiePlan->ActStartTime(), _currentRookiePlan->ActOffTime() - 1000};
    }
    const std::int64_t end =
        _currentActivityList.size() == 1 ? Derived::RowEnd(first) : Derived::RowStart(_currentActivityList.back());
    return {Derived::RowStart(first), end};
}

template <typename Derived, typename Row>
bool ActivityManager<Derived, Row>::IsRookieActive(const Row& row) const {
    for (const Row& level : _currentActivityList)
        if (!level.DoneLevel()) return level.id == row.id;
    return false;
}

template <typename Derived, typename Row>
bool ActivityManager<Derived, Row>::IsOpen(const Row& row) const {
    return IsCurrentActivity(row.gid) && GetIndexInCurrentActivity(row) <= 0;
}

template <typename Derived, typename Row>
int ActivityManager<Derived, Row>::RookieRemainingTime(std::int64_t now) const {
    if (!_currentRookiePlan) return -1;
    return static_cast<int>((_currentRookiePlan->ActOffTime() - now) / 1000);
}

// ---- New activity ----

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::MoveRewardPictures(const RowList& rows, bool intoCategories) const {
    GameDataManager& hub = GameDataManager::Instance();
    for (const Row& row : rows) {
        for (const std::string& picture : row.RewardPictures()) {
            const CardPtr card = hub.GetCardVO(picture);
            if (!card || card->IsThemeCard()) continue;
            for (const std::string& category : CommonUtil::StringToList(card->categoryId)) {
                if (intoCategories)
                    ActivityCenter::PutBackIntoCategory(category, picture);
                else
                    hub.RemoveCardCategoryByID(category, {picture});
            }
        }
    }
}

template <typename Derived, typename Row>
bool ActivityManager<Derived, Row>::IsNewActivity(const std::optional<Row>& row) {
    const std::optional<std::string> gid = row ? std::optional<std::string>(row->gid) : std::nullopt;
    if (gid == _lastActivityGid) return false;
    const auto rowsOf = [this](const std::optional<std::string>& key) -> const RowList* {
        if (!key) return nullptr;
        const auto found = std::ranges::find_if(_activityDic, [&](const auto& e) { return e.first == *key; });
        return found == _activityDic.end() ? nullptr : &found->second;
    };
    if (const RowList* ended = rowsOf(_lastActivityGid)) MoveRewardPictures(*ended, true);
    if (const RowList* started = rowsOf(gid); started && !started->empty() && !started->front().IsBack())
        MoveRewardPictures(*started, false);
    engine::Log::Info("[Activity] {} new activity: {} (was {})", Derived::kName, gid.value_or("none"),
                      _lastActivityGid.value_or("none"));
    _lastActivityGid = gid;
    return true;
}

// ---- Page shows ----

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::OnPageShow(UIPage& page) {
    const std::string& name = page.Name();
    if (name == "UIMainMenu") {
        const std::optional<Row> row = GetCurrentActiveData();
        if (!_isRemovedCardFromNew) {
            ActivityCenter::RemoveCardFromNew(_activityCardList);
            _isRemovedCardFromNew = true;
        }
        if (IsNewActivity(row)) {
            isNewActivity = true;
            Self().OnNewActivityShown(row);
        }
        Timer(row);
        if (row) {
            ActiveSuspension(true);
            Self().OnMainMenuRowShown();
        }
        return;
    }
    static constexpr std::string_view kPaintAndLibraryPages[] = {"UIPaint",     "UITheme", "UIAchievement",
                                                                 "UIThemePage", "UIMyWork", "UINew",
                                                                 "UIPaintingPanel"};
    if (std::ranges::find(kPaintAndLibraryPages, name) == std::end(kPaintAndLibraryPages)) return;
    (void)GetCurrentActiveData();
    ActiveSuspension(false);
}

// ---- Countdown ----

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::Timer(const std::optional<Row>& row) {
    StopTask(m_timerTask);
    if (!row || !IsAttached()) return;
    const std::int64_t now = activity_detail::Now();
    const int seconds = row->IsRookie() && _currentRookiePlan ? RookieRemainingTime(now) : row->RemainingTime(now);
    m_timerTask = StartTask(TimerTask(seconds));
}

template <typename Derived, typename Row>
engine::Task<> ActivityManager<Derived, Row>::TimerTask(int seconds) {
    // The count goes down one second at a time and raises the event once it is below zero; it is
    // held against the clock, so a day of one-second waits does not run late by a frame each. A
    // count that starts below zero waits a second too: a row that stays over its time would
    // otherwise restart this countdown and raise again within the same frame, endlessly.
    const std::int64_t deadline = activity_detail::Now() + std::max<std::int64_t>(seconds + 1, 1) * 1000;
    co_await engine::WaitUntil([deadline] { return activity_detail::Now() >= deadline; });
    m_timerTask = {};
    timerEvent.Raise(seconds >= 0 ? -1 : seconds);
    Timer(GetCurrentActiveData());
}

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::OnTimerOver(int seconds) {
    if (seconds >= 0) return;
    const std::optional<Row> row = GetCurrentActiveData();
    const bool sameRow = row.has_value() == _lastActiveData.has_value() &&
                         (!row || (row->gid == _lastActiveData->gid && row->id == _lastActiveData->id));
    if (IsNewActivity(row) || !sameRow) {
        ActivityCenter::RefreshPage(EUIPageType::UIMainMenu);
        ActivityCenter::RefreshPage(EUIPageType::UIThemePage);
    }
    _lastActiveData = row;
}

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::OpenDetailWhenNothingElseShows() {
    auto open = []() -> engine::Task<> {
        const PopUpManager* popups = PopUpManager::Instance();
        if ((popups && popups->IsShowPopupUI()) || ActivityAchievements::Get().IsPopupLoginFruition()) co_return;
        ActiveDetail(true, std::nullopt);
        co_await engine::NextFrame();
    };
    if (IsAttached()) StartTask(open());
}

// ---- Host page ----

template <typename Derived, typename Row>
ActivityHostPageBase* ActivityManager<Derived, Row>::GetPage() {
    Derived* manager = Derived::Instance();
    if (!manager) return nullptr;
    return Derived::ShowHostPage(manager->GetCurrentActiveData());
}

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::ActiveSuspension(bool value) {
    if (ActivityHostPageBase* page = GetPage()) page->ActiveSuspension(value);
}

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::ActiveDetail(bool value, const std::optional<std::string>& cardId) {
    if (ActivityHostPageBase* page = GetPage()) page->ActiveDetail(value, cardId);
    Derived::AfterActiveDetail();
}

template <typename Derived, typename Row>
void ActivityManager<Derived, Row>::CheckOtherAciticityState(bool isOpen) {
    if (UIPage::GetCurrentPageType() != EUIPageType::UIMainMenu) return;
    ActivityHostPageBase::ActiveOtherSuspensions(Derived::kHostPageName, !isOpen);
    if (UIClimbTower* tower = UIPage::TryGetUIPage<UIClimbTower>()) tower->ActiveSuspension(!isOpen);
}
