#pragma once
// Time-limited free pictures. The library marks today's free pictures (CardVO::isRestriction) when
// it builds the New list and raises isShowFree; this manager answers whether a picture counts as
// free, keeps the free window of global configuration "12"/"13", and runs the countdown badge to
// local midnight that waits beside the New category until the player opens it. A countdown that
// reaches midnight starts the new day: the New list is built again and the badge is pending again
// when a picture is free on the new day. The free-picture cell of the New list and the popup that
// explains the offer are here too. Main thread only.

#include "ui/UIPage.h"

#include "core/DateTimeUtils.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <cstdint>
#include <string>
#include <string_view>

struct CardVO;
class MiniTimer;
class RestrictionCellView;

class Restriction final : public engine::Component {
public:
    static constexpr std::string_view kBadgeTemplate = "UI/Prefabs/resIcon";
    // Global configuration entries of the free window's start and end.
    static constexpr std::string_view kWindowStartId = "12";
    static constexpr std::string_view kWindowEndId = "13";

    // The manager the host made, or null.
    [[nodiscard]] static Restriction* Instance();
    // Free today, or completed while it was free: such a picture stays free for good.
    [[nodiscard]] static bool IsCardTimeFree(const CardVO& card);
    // Whole seconds from now (device clock) to the next local midnight.
    [[nodiscard]] static int GetTimer();

    // A free picture waits: the countdown badge is to be shown beside the New category.
    bool isHasFreeCard = false;
    // The New list holds a picture that is free today.
    bool isShowFree = false;
    // A countdown passed midnight and the New list was built again: the main menu redraws.
    [[nodiscard]] static engine::Event<>& OnNewDay();

    // Reads the free window and the player clock's time, and tests the one against the other.
    void GetFreeTime();
    // The free window was open at the last read: start <= that time < end. While it is open no
    // badge is pending.
    [[nodiscard]] bool isStartRes() const { return m_windowOpen; }
    // Each main-menu refresh: makes sure the badge exists and (re)starts its countdown; after a
    // countdown passed midnight, starts the new day.
    void InitTimeCountDown();
    // While a free picture waits, the badge moves onto the New category's place.
    void ShowRes(engine::Object& resIconTrans);
    // The player opened the New category: the badge goes, the visit is stored.
    void HideRes();
    // Parks the badge out of view (also when the New category's cell is recycled).
    void HideResOnce();
    // The New list's free-picture cell, which plays its animation when the player comes in.
    void SetFreeCell(RestrictionCellView& cell);

    [[nodiscard]] bool IsTimeOver() const { return m_isTimeOver; }
    [[nodiscard]] engine::Object* Badge() const { return m_badge.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitTimeDownObj(engine::Object& parent);
    void StartTimeDown();
    [[nodiscard]] engine::Task<> Timing();
    void TimerOverEvent(int count);
    void StartNewDay();

    DateTime m_startTime;
    DateTime m_endTime;
    std::int64_t m_curTime = 0;  // UTC milliseconds
    bool m_windowOpen = false;
    bool m_isTimeOver = false;
    engine::Handle<engine::Object> m_badge;
    engine::Handle<MiniTimer> m_timer;
    engine::Handle<RestrictionCellView> m_freeCell;
    engine::TaskHandle m_timing;
};

// The free-picture cell that leads the New list: today's offer with its own countdown; a tap opens
// the popup that explains it.
class RestrictionCellView final : public engine::CellView {
public:
    static constexpr int kExplanationText = 184;  // its {0} takes the countdown
    static constexpr float kAnimSeconds = 0.45f;

    // Keeps the text and starts the cell's countdown to midnight.
    void InitData();
    // The little hourglass on the left bounces once.
    void PlayAnim();
    // Only while a free picture is still pending.
    void PlayAnimFirstEnter();

    [[nodiscard]] std::string ExplanationText() const;

protected:
    void Awake() override;
    void Update() override;

private:
    // The text the cell's timer shows now.
    [[nodiscard]] const std::string& Countdown() const;

    std::string m_format;
    std::string m_shownCountdown;
    engine::Handle<engine::Text> m_explanation;
    engine::Handle<MiniTimer> m_timer;
    engine::Handle<engine::Object> m_left;
};

// The popup page about the offer: a title, a description and one button; both buttons close it.
class UITimeFree final : public UIPage {
public:
    static constexpr int kButtonText = 9;
    static constexpr int kDescribeText = 187;
    static constexpr int kTitleText = 186;

    UITimeFree() : UIPage("UITimeFree") {}
    void Awake(engine::Object& view) override;
};
