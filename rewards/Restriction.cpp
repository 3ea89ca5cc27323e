/*
 * Runs a daily cycle around a countdown to local midnight. InitTimeCountDown puts a badge under
 * the UI root and starts its timer; when the timer ends, TimerOverEvent sets m_isTimeOver and
 * comes back through InitTimeCountDown, which then starts the new day and raises the static
 * new-day event. The flags isShowFree and isHasFreeCard carry the state between the rebuilt New
 * list, the badge and the free-picture cell. ShowRes acts only while isHasFreeCard is true, and
 * HideRes clears it.
 */
#include "rewards/Restriction.h"

#include "rewards/RedDotManager.h"

#include "ui/MiniWidgets.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "core/CardVO.h"
#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace {

engine::Handle<Restriction> g_instance;
engine::Event<> g_onNewDay;
const bool g_instanceReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    g_instance = {};
    g_onNewDay.Clear();
});

constexpr engine::Vector3 kParked{10000.0f, 10000.0f, 0.0f};
constexpr engine::Vector3 kAway{-10000.0f, 0.0f, 0.0f};

// The configured date-time of an entry; the earliest date when it does not read, the kept value
// when the entry is absent.
void ReadWindowEntry(std::string_view id, DateTime& into) {
    for (const GlobalConfigVo& entry : CatalogueSource::Get().GlobalConfig()) {
        if (entry.id != id) continue;
        engine::Result<DateTime> parsed = CommonUtil::ParseDateTimeText(entry.var);
        if (parsed) {
            into = parsed.Value();
        } else {
            engine::Log::Warning("Restriction: global configuration {} = \"{}\" is no date-time", id,
                                 entry.var);
            into = CommonUtil::MinDate();
        }
        return;
    }
}

engine::LocalDateTime LocalNow() {
    return engine::WallClock::ToLocal(engine::WallClock::UtcNowMilliseconds());
}

}  // namespace

Restriction* Restriction::Instance() {
    (void)g_instanceReset;
    return g_instance.Get();
}

void Restriction::Awake() {
    g_instance = engine::Handle<Restriction>(this);
    m_startTime = CommonUtil::MinDate();
    m_endTime = CommonUtil::MinDate();
}

void Restriction::OnDestroy() {
    // A newer manager may have registered itself in Awake before this one is destroyed; its
    // registration has to stay.
    if (g_instance.Get() == this) g_instance = {};
}

// The mark on the card is tested first, which spares the search. The completed ids come from the
// account manager, or from the stored preferences while there is none.
bool Restriction::IsCardTimeFree(const CardVO& card) {
    if (card.isRestriction) return true;
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    const std::vector<std::string> completed =
        account ? account->timeFreeCompleltedIdsList
                : PlayerPrefHelper::GetInstance().GetCompletedTimeFreeCardList();
    return std::ranges::find(completed, card.id) != completed.end();
}

engine::Event<>& Restriction::OnNewDay() {
    (void)g_instanceReset;
    return g_onNewDay;
}

int Restriction::GetTimer() {
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    engine::LocalDateTime midnight = engine::WallClock::ToLocal(now);
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    midnight.day += 1;  // the conversion carries a day past the month's end over
    const std::int64_t left = engine::WallClock::FromLocal(midnight) - now;
    return static_cast<int>(std::max<std::int64_t>(left, 0) / 1000);
}

void Restriction::GetFreeTime() {
    m_curTime = static_cast<std::int64_t>(Player::Instance().GetTimeStamp());
    // An absent entry leaves the last value in place. Both bounds start at the earliest date from
    // Awake, so with no entries at all the window is empty and reads as closed.
    ReadWindowEntry(kWindowStartId, m_startTime);
    ReadWindowEntry(kWindowEndId, m_endTime);
    m_windowOpen = m_startTime.ToUtcMilliseconds() <= m_curTime && m_curTime < m_endTime.ToUtcMilliseconds();
}

// The order matters: the badge must exist before StartTimeDown can find a timer on it, and the
// next countdown is already scheduled when the new day is announced. Without a UI root no badge is
// made, but one that exists is still restarted.
void Restriction::InitTimeCountDown() {
    if (UIRoot* root = UIRoot::Existing()) InitTimeDownObj(*root->GetObject());
    StartTimeDown();
    if (!m_isTimeOver) return;
    StartNewDay();
}

void Restriction::StartNewDay() {
    // Lowered before the New list is rebuilt, because building the list is what raises it again;
    // yesterday's true would otherwise survive a day with no free picture. GetFreeTime also has to
    // run before isStartRes is asked below.
    isShowFree = false;
    m_isTimeOver = false;
    GetFreeTime();
    GameDataManager::Instance().InitNewPictureList();
    const RedDotManager* dots = RedDotManager::instance();
    const bool openedToday = dots && dots->GetClickTime(LocalNow());
    isHasFreeCard = !openedToday && !isStartRes() && isShowFree;
    engine::Log::Info("Restriction: a new day; free picture today {}, pending {}", isShowFree, isHasFreeCard);
    g_onNewDay.Raise();
}

// Creates the badge once and reuses it while it lives. A new badge empties m_timer, so
// StartTimeDown looks up the timer of the new object. A call also moves an existing badge back to
// the parked position, so ShowRes has to come afterwards to place it again.
void Restriction::InitTimeDownObj(engine::Object& parent) {
    engine::Object* badge = m_badge.Get();
    if (!badge) {
        badge = engine::Templates::Instantiate(parent.GetWorld(), kBadgeTemplate, &parent);
        if (!badge) return;
        m_badge = engine::Handle<engine::Object>(badge);
        m_timer = {};
        parent.SetActive(true);
    }
    badge->SetActive(true);
    engine::Transform& transform = badge->GetTransform();
    transform.SetLocalPosition(kParked);
    transform.SetLocalScale({1, 1, 1});
}

void Restriction::StartTimeDown() {
    engine::Object* badge = m_badge.Get();
    if (!badge) return;
    if (!m_timer.Get()) {
        MiniTimer* timer = badge->GetComponent<MiniTimer>();
        if (!timer) timer = &badge->AddComponent<MiniTimer>();
        m_timer = engine::Handle<MiniTimer>(timer);
        // Kept for every countdown: each midnight of a run starts its new day.
        if (!timer->timerEvent)
            timer->timerEvent = [self = engine::Handle<Restriction>(this)](int count) {
                if (Restriction* live = self.Get()) live->TimerOverEvent(count);
            };
    }
    StopTask(m_timing);
    m_timing = StartTask(Timing());
}

// Waits until the badge is active in the hierarchy and then shows the seconds left at that moment,
// not those at the request. A badge destroyed during the wait ends the loop.
engine::Task<> Restriction::Timing() {
    // At least a frame: a countdown that just ended is still running its end handler.
    do {
        co_await engine::NextFrame();
    } while (m_badge.Get() && !m_badge.Get()->ActiveInHierarchy());
    if (MiniTimer* timer = m_timer.Get()) timer->Show(GetTimer(), "");
}

// Runs as the timer's end handler. The flag must be set first, since InitTimeCountDown reads it to
// decide on the new day.
void Restriction::TimerOverEvent(int) {
    m_isTimeOver = true;
    InitTimeCountDown();
}

void Restriction::ShowRes(engine::Object& resIconTrans) {
    engine::Object* badge = m_badge.Get();
    if (!isHasFreeCard || !badge) return;
    badge->SetParent(&resIconTrans, engine::KeepPlacement::Local);
    engine::Transform& transform = badge->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalEulerAngles({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
}

// isHasFreeCard is cleared last because PlayAnimFirstEnter plays only while it is still true.
void Restriction::HideRes() {
    HideResOnce();
    PlayerPrefHelper::GetInstance().SetTimeClickNew(LocalNow());
    if (RestrictionCellView* cell = m_freeCell.Get()) cell->PlayAnimFirstEnter();
    isHasFreeCard = false;
}

// The badge goes back under the UI root, so it does not stay a child of a category cell that may
// be reused. The position is a world position, unlike the local one in InitTimeDownObj.
void Restriction::HideResOnce() {
    engine::Object* badge = m_badge.Get();
    if (!badge) return;
    if (UIRoot* root = UIRoot::Existing()) badge->SetParent(root->GetObject(), engine::KeepPlacement::Local);
    badge->GetTransform().SetPosition(kAway);
}

void Restriction::SetFreeCell(RestrictionCellView& cell) {
    m_freeCell = engine::Handle<RestrictionCellView>(&cell);
}

// ---- RestrictionCellView ----

void RestrictionCellView::Awake() {
    engine::Object& self = *GetObject();
    m_explanation = self.FindChild<engine::Text>("Text");
    if (engine::Object* timer = self.FindChild("Timer"))
        m_timer = engine::Handle<MiniTimer>(&timer->GetOrAddComponent<MiniTimer>());
    m_left = engine::Handle<engine::Object>(self.FindChild("left"));
    const engine::Handle<RestrictionCellView> handle(this);
    if (auto* button = self.GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([handle] {
            if (handle) UIPage::ShowPage<UITimeFree>();
        });
    }
}

// The remembered countdown is cleared and Update is called directly, so the line is written at
// once. The cell filled last is the one the manager animates.
void RestrictionCellView::InitData() {
    m_format = TextTable::Get().GetStringById(kExplanationText);
    m_shownCountdown.clear();
    if (MiniTimer* timer = m_timer.Get()) timer->Show(Restriction::GetTimer(), "");
    if (Restriction* manager = Restriction::Instance()) manager->SetFreeCell(*this);
    Update();
}

const std::string& RestrictionCellView::Countdown() const {
    static const std::string kNone;
    const MiniTimer* timer = m_timer.Get();
    const auto* label =
        timer ? timer->GetObject()->GetComponentInChildren<engine::Text>(engine::IncludeInactive::Yes)
              : nullptr;
    return label ? label->GetText() : kNone;
}

std::string RestrictionCellView::ExplanationText() const {
    std::string text = m_format;
    // Replaces the first {0}, three characters long: "Ends in {0}" with a countdown of 05:12:09
    // becomes "Ends in 05:12:09". A text without the mark is returned unchanged.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, Countdown());
    return text;
}

void RestrictionCellView::Update() {
    // A countdown started while the list was put away did not run; nor does one past midnight.
    if (MiniTimer* timer = m_timer.Get(); timer && !timer->IsRunning())
        timer->Show(Restriction::GetTimer(), "");
    // The countdown moves once a second: the line is written again only then.
    if (Countdown() == m_shownCountdown && !m_format.empty()) return;
    m_shownCountdown = Countdown();
    if (engine::Text* text = m_explanation.Get()) text->SetText(ExplanationText());
}

void RestrictionCellView::PlayAnim() {
    engine::Object* left = m_left.Get();
    if (!left) return;
    engine::Transform& transform = left->GetTransform();
    // A bounce still running would keep writing the scale, so it is stopped before the new one
    // starts at 0.4. OutBack passes 1 a little before it settles there.
    if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull())
        tweens->KillTweensOf(&transform);
    transform.SetLocalScale({0.4f, 0.4f, 1.0f});
    engine::DoScale(transform, 1.0f, kAnimSeconds).SetEase(engine::Ease::OutBack);
}

void RestrictionCellView::PlayAnimFirstEnter() {
    const Restriction* manager = Restriction::Instance();
    if (manager && manager->isHasFreeCard) PlayAnim();
}

// ---- UITimeFree ----

void UITimeFree::Awake(engine::Object& view) {
    UIPage::Awake(view);
    TextTable& texts = TextTable::Get();
    if (auto* label = view.FindChild<engine::Text>("Window/CertainButton/text").Get())
        label->SetText(texts.GetStringById(kButtonText));
    if (auto* describe = view.FindChild<engine::Text>("Window/textDescribe").Get())
        describe->SetText(texts.GetStringById(kDescribeText));
    if (auto* title = view.FindChild<engine::Text>("Window/Title").Get())
        title->SetText(texts.GetStringById(kTitleText));
    // No carousel of top banners runs yet, so closing wakes nothing else.
    ui_view::OnClick(view.FindChild("Window/CloseBt"), [this] { Hide(); });
    ui_view::OnClick(view.FindChild("Window/CertainButton"), [this] { Hide(); });
}
