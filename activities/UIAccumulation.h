#pragma once
// The accumulation activity's host page: the fixed-layer page UIAccumulation with its floating
// entry (the time left, the progress of the current day or rookie level, and a red dot for won
// reward pictures not painted yet) and its detail panel, which the entry opens.

#include "activities/AccActivityDetail.h"
#include "activities/AccumulationActivity.h"
#include "activities/ActivityHostPage.h"
#include "activities/ActivitySuspension.h"

#include "ui/MiniWidgets.h"

#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

#include <optional>

class AccActivitySuspension final : public ActivitySuspension {
public:
    static constexpr int kAllLevelsDoneText = 171;

    AccActivitySuspension() = default;
    AccActivitySuspension(const AccActivitySuspension& other) : ActivitySuspension(other) {}

    void InitData(const std::optional<AccumulationData>& accumulationData);
    void OnSuspensionButtonClick();
    // The row's time ran out (a negative count): the page shows again with the new current row.
    void OnTimerOver(int seconds);

    [[nodiscard]] MiniTimer* Timer() const { return _timer.Get(); }
    [[nodiscard]] MiniRedDot* RedDot() const { return _redDot.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitTimer(const AccumulationData& row, const AccumulationProgress& progress);
    void InitProgresser(const AccumulationData& row, const AccumulationProgress& progress);
    void InitRedDot(const AccumulationProgress& progress);

    engine::Handle<engine::Button> _enterButton;
    engine::Handle<MiniTimer> _timer;
    engine::Handle<MiniProgresser> _progresser;
    engine::Handle<MiniRedDot> _redDot;
};

class UIAccumulation final : public ActivityHostPage<AccumulationData, AccumulationActivity,
                                                     AccActivitySuspension, AccActivityDetail> {
public:
    UIAccumulation() : ActivityHostPage("UIAccumulation") {}

protected:
    [[nodiscard]] BI_PAGESHOW_SCENE SuspensionScene() const override {
        return BI_PAGESHOW_SCENE::AccActivitySuspension;
    }
    [[nodiscard]] BI_PAGESHOW_SCENE DetailScene(const AccumulationData&) const override {
        return BI_PAGESHOW_SCENE::AccActivityDetail;
    }
};
