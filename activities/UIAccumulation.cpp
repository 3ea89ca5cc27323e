/*
 * Fills and drives the accumulation activity's floating entry. Awake looks the widgets up once and
 * keeps them as handles; InitData then fetches the row's progress and passes it to the timer, the
 * bar and the red dot, each of which is skipped when its widget is absent. Between OnEnable and
 * OnDisable the entry also listens to the activity's timer, and a negative count makes the page
 * show again. A tap opens the detail panel and reports the press.
 */
#include "activities/UIAccumulation.h"

#include "core/TextTable.h"

#include "engine/core/Object.h"
#include "engine/core/WallClock.h"

#include <algorithm>
#include <string>

// The leading :: is needed: inside the class the plain name finds this member, which hides the
// free template.
ActivityHostPageBase* AccumulationActivity::ShowHostPage(const std::optional<AccumulationData>& row) {
    return ::ShowHostPage<UIAccumulation>(row);
}

void AccActivitySuspension::Awake() {
    ActivitySuspension::Awake();
    engine::Object& root = *GetObject();
    _enterButton = engine::Handle<engine::Button>(
        root.GetComponentInChildren<engine::Button>(engine::IncludeInactive::Yes));
    _timer = engine::Handle<MiniTimer>(root.GetComponentInChildren<MiniTimer>(engine::IncludeInactive::Yes));
    if (engine::Object* bar = root.FindChild("ProgressBG"))
        _progresser = engine::Handle<MiniProgresser>(
            bar->GetComponentInChildren<MiniProgresser>(engine::IncludeInactive::Yes));
    if (engine::Button* button = _enterButton.Get()) {
        _redDot = engine::Handle<MiniRedDot>(
            button->GetObject()->GetComponentInChildren<MiniRedDot>(engine::IncludeInactive::Yes));
        // The listener holds a handle instead of this, so a tap after the component is gone does
        // nothing.
        const engine::Handle<AccActivitySuspension> self(this);
        button->onClick.AddListener([self] {
            if (AccActivitySuspension* live = self.Get()) live->OnSuspensionButtonClick();
        });
    }
}

void AccActivitySuspension::OnEnable() {
    // The Entity pointer is the key OnDisable unsubscribes with; the lambda's raw this relies on
    // that removal.
    AccumulationActivity::timerEvent.Subscribe(static_cast<const engine::Entity*>(this),
                                               [this](int seconds) { OnTimerOver(seconds); });
}

void AccActivitySuspension::OnDisable() {
    AccumulationActivity::timerEvent.Unsubscribe(static_cast<const engine::Entity*>(this));
}

void AccActivitySuspension::InitData(const std::optional<AccumulationData>& accumulationData) {
    const std::optional<AccumulationProgress> progress =
        AccumulationActivity::GetAccumulationProgress(accumulationData);
    // The row is dereferenced below without its own test, so this relies on an empty row having no
    // progress.
    if (!progress) return;
    InitTimer(*accumulationData, *progress);
    InitProgresser(*accumulationData, *progress);
    InitRedDot(*progress);
}

void AccActivitySuspension::InitTimer(const AccumulationData& row, const AccumulationProgress& progress) {
    MiniTimer* timer = _timer.Get();
    if (!timer) return;
    if (row.IsRookie() && progress.isAllLevelDone) {
        timer->Stop();
        timer->ShowText(TextTable::Get().GetStringById(kAllLevelsDoneText));
        return;
    }
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    const AccumulationActivity* manager = AccumulationActivity::Instance();
    const int seconds =
        row.IsRookie() ? (manager ? manager->RookieRemainingTime(now) : -1) : row.RemainingTime(now);
    timer->Show(seconds, "");
}

void AccActivitySuspension::InitProgresser(const AccumulationData& row,
                                           const AccumulationProgress& progress) {
    MiniProgresser* bar = _progresser.Get();
    // A row with num3 of 0 or less leaves the bar as it is, which also avoids dividing by zero.
    if (!bar || row.num3 <= 0) return;
    // With num3 of 4, a count of 3 shows 0.75 and a count of 5 is capped at 1.
    const int count = row.IsRookie() ? progress.completedLevel : progress.completedCount;
    bar->Show(std::min(static_cast<float>(count) / static_cast<float>(row.num3), 1.0f));
}

void AccActivitySuspension::InitRedDot(const AccumulationProgress& progress) {
    MiniRedDot* dot = _redDot.Get();
    if (!dot) return;
    // Counts the entries whose flag is still false: three won with one painted shows "2", and at 0
    // the dot is inactive.
    const auto unpainted =
        std::ranges::count_if(progress.rewardCardDic, [](const auto& won) { return !won.second; });
    dot->Show(std::to_string(unpainted), unpainted > 0);
}

void AccActivitySuspension::OnSuspensionButtonClick() {
    AccumulationActivity::ActiveDetail(true, std::nullopt);
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Press, "0", BI_PAGESHOW_SCENE::AccActivitySuspension,
                                  "");
}

void AccActivitySuspension::OnTimerOver(int seconds) {
    if (seconds < 0) AccumulationActivity::ActiveSuspension(true);
}
