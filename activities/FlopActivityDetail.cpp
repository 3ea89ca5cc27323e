/*
 * Runs the card table of the flop activity, from dealing the unwon prizes face up to turning them
 * down, shuffling, flipping, showing the prize and dealing again. InitData is the entry for
 * showing a row; it stores the row in _flopData, which the handlers read, and rebuilds texts,
 * panels and cards. A round then goes through OnStartFlopButtonClick, Shuffle, OnPokerBackClick,
 * ShowReward and OnPopCloseClick, linked by tween callbacks. _isCanPick opens the table for one
 * tap at a time, and _isAdFlop marks a flip that costs no banked completions. Callbacks hold
 * handles and check them, since the panel or a card may be gone when they fire.
 */
#include "activities/FlopActivityDetail.h"

#include "activities/ActivityCenter.h"
#include "activities/ActivityRowQueries.h"
#include "activities/FlopActivity.h"
#include "activities/Poker.h"
#include "activities/UIFlop.h"

#include "rewards/Warehouse.h"

#include "services/analytics/TrackingManager.h"

#include "data/GameDataManager.h"

#include "ui/Dialogs.h"
#include "ui/Effects.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <memory>

using activity_pages::ObjectOf;
using activity_pages::SetShown;
using activity_pages::SetText;
using activity_pages::Text;

namespace {

std::int64_t Now() { return engine::WallClock::UtcNowMilliseconds(); }

void Toast(int text) { UIPage::ShowPage<UIToast>(UIPage::PageData(text)); }

int ParseInt(std::string_view text, int fallback) {
    // The whole text has to be a number: "12" gives 12, while "12a", an empty text or a value too
    // large for int gives the fallback. Negative numbers are accepted.
    int value = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// A theme group names no single prize to grant: it is not dealt, and a row is won without it.
bool IsDealt(const BonusItem& item) { return item.itemType != ItemType::ThemeGroup; }

void SetInteractable(const engine::Handle<engine::Button>& button, bool value) {
    if (engine::Button* live = button.Get()) live->SetInteractable(value);
}

void SetAnchored(engine::RectTransform* rect, engine::Vector2 position) {
    if (rect) rect->SetAnchoredPosition(position);
}

// Null passes through, and SetAnchored ignores a null rect, so the two can be chained on views
// that may be absent.
engine::RectTransform* RectOf(engine::Object* object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

const FlopActivity* Manager() { return FlopActivity::Instance(); }

std::string ItemsText(const std::vector<Poker*>& cards) {
    std::string text;
    // Joins the bonus ids in the order given, which for Pokers() is the order on the table, for
    // example "a,b,c". Used for the log only.
    for (const Poker* card : cards) text += (text.empty() ? "" : ",") + card->bonusItem.bonusId;
    return text;
}

}  // namespace

// ---- Set-up ----

void FlopActivityDetail::Awake() {
    // Entry "10" sets for how many flips GetMagicPoker may exchange a tapped card, and "11" with
    // the value "1" hides the flip-all button. An absent entry, or an unreadable number in "10",
    // leaves the member as it was.
    for (const GlobalConfigVo& entry : GameDataManager::Instance().GlobalConfig) {
        if (entry.id == "10") _firstNTimesToday = ParseInt(entry.var, _firstNTimesToday);
        if (entry.id == "11") _isHidePurchaseButton = entry.var == "1";
    }
    engine::Object& root = *GetObject();
    titleBg = root.FindChild<engine::UiImage>("TitleBg");
    title = root.FindChild<engine::Text>("TitleBg/Title");
    achievement.panel = engine::Handle<engine::Object>(root.FindChild("Achievement"));
    achievement.img = root.FindChild<engine::UiImage>("Achievement/Img");
    achievement.name = root.FindChild<engine::Text>("Achievement/Name");
    achievementTips = root.FindChild<engine::Text>("Achievement/Tips");
    pokerPanel = root.FindChild<engine::RectTransform>("PokerPanel");
    _pokerPanelGrid = root.FindChild<engine::GridLayoutGroup>("PokerPanel");
    pokerTips = root.FindChild<engine::Text>("PokerTips");
    functionPanel = engine::Handle<engine::Object>(root.FindChild("FunctionPanel"));
    timerTips = root.FindChild<engine::Text>("FunctionPanel/TimerPanel/TimerTips");
    timer = root.FindChild<MiniTimer>("FunctionPanel/TimerPanel/Timer");
    startFlopButton = root.FindChild<engine::Button>("FunctionPanel/StartFlopButton");
    startFlopText = root.FindChild<engine::Text>("FunctionPanel/StartFlopButton/Text");
    redDot = root.FindChild<MiniRedDot>("FunctionPanel/StartFlopButton/RedDot");
    allFlopButton = root.FindChild<engine::Button>("FunctionPanel/AllFlopButton");
    priceText = root.FindChild<engine::Text>("FunctionPanel/AllFlopButton/Text");
    rookieTips = root.FindChild<engine::Text>("FunctionPanel/RookieTips");
    progresser = root.FindChild<MiniProgresser>("FunctionPanel/Progress/Track/Progresser");
    progresserStepRoot = root.FindChild<engine::RectTransform>("FunctionPanel/Progress/StepRoot");
    progresserTips1 = root.FindChild<engine::Text>("FunctionPanel/Progress/Tips1");
    progresserTips2 = root.FindChild<engine::Text>("FunctionPanel/Progress/Tips2");
    resultPanel = engine::Handle<engine::Object>(root.FindChild("ResultPanel"));
    resultTimer = root.FindChild<MiniTimer>("ResultPanel/ResultTimer");
    resultTips = root.FindChild<engine::Text>("ResultPanel/ResultTips");
    resultButtonPanel = root.FindChild<engine::RectTransform>("ResultPanel/ResultButtonPanel");
    normalRewordButton = root.FindChild<engine::Button>("ResultPanel/ResultButtonPanel/NormalRewordButton");
    normalRewordText = root.FindChild<engine::Text>("ResultPanel/ResultButtonPanel/NormalRewordButton/Text");
    themeRewordButton = root.FindChild<engine::Button>("ResultPanel/ResultButtonPanel/ThemeRewordButton");
    themeRewordText = root.FindChild<engine::Text>("ResultPanel/ResultButtonPanel/ThemeRewordButton/Text");
    animMask = engine::Handle<engine::Object>(root.FindChild("AnimMask"));
    timeTogglePanel = root.FindChild<engine::RectTransform>("TimeTogglePanel");
    toggleController = root.FindChild<ScrollToggleController>("TimeTogglePanel/Toggles");

    // The templates, once, under a hidden holder; cards, markers and cells are copies of them.
    engine::World& world = root.GetWorld();
    engine::Object& holder = engine::CreateUiObject(world, "Templates", &root);
    // The holder is switched off before anything is loaded into it, so the templates never appear.
    // Copies are placed under other parents and don't inherit the hidden state.
    holder.SetActive(false);
    m_templates = engine::Handle<engine::Object>(&holder);
    const auto load = [&](std::string_view path) -> engine::Object* {
        return engine::Templates::Instantiate(world, path, &holder);
    };
    const auto card = [&](std::string_view path) {
        engine::Object* made = load(path);
        // A path that can't be loaded leaves an empty handle; the code that copies the template
        // tests for null and leaves that card or marker out.
        return engine::Handle<Poker>(made ? &made->GetOrAddComponent<Poker>() : nullptr);
    };
    _normalPokerTemplate = card(_normalPokerPath);
    _propertyPokerTemplate = card(_propertyPokerPath);
    _themePokerTemplate = card(_themePokerPath);
    _themeSquarePokerTemplate = card(_themeSquarePokerPath);
    const auto marker = [&](std::string_view path) {
        engine::Object* made = load(path);
        return engine::Handle<ProgresserStep>(made ? &made->GetOrAddComponent<ProgresserStep>() : nullptr);
    };
    _progresserStepTemplate = marker(_progresserStepPath);
    _progresserStepEndTemplate = marker(_progresserStepEndPath);
    if (engine::Object* cell = load(_togglePath)) {
        auto& view = cell->GetOrAddComponent<ActivityToggleCellView>();
        view.cellIdentifier = std::string(_togglePath);
        _toggleTemplate = engine::Handle<ScrollToggleCellView>(&view);
    }
    _pokerEffectTemplate = engine::Handle<engine::Object>(load(_pokerEffectPath));

    // The button listeners keep a handle instead of this, so a click that arrives after the panel
    // is gone does nothing.
    const engine::Handle<FlopActivityDetail> self(this);
    const auto bind = [&self](engine::Button* button, void (FlopActivityDetail::*action)()) {
        if (button)
            button->onClick.AddListener([self, action] {
                if (FlopActivityDetail* live = self.Get()) (live->*action)();
            });
    };
    bind(root.FindChild<engine::Button>("CloseButton").Get(), &FlopActivityDetail::OnCloseButtonClick);
    bind(normalRewordButton.Get(), &FlopActivityDetail::OnNormalRewordButtonClick);
    bind(themeRewordButton.Get(), &FlopActivityDetail::OnThemeRewordButtonClick);
    bind(startFlopButton.Get(), &FlopActivityDetail::OnStartFlopButtonClick);
    bind(allFlopButton.Get(), &FlopActivityDetail::OnAllFlopButtonClick);
    // Comes last because it works on the views looked up above.
    ApplyLayout();
}

void FlopActivityDetail::ApplyLayout() {
    const UIRoot* root = UIRoot::Existing();
    // Without a UIRoot the narrow layout is used. Scale and spacing are changed only for a wide
    // screen and otherwise keep the values they were loaded with, while the two positions are set
    // in both cases.
    const bool wide = root && root->WideScreen();
    if (wide) {
        if (engine::RectTransform* panel = pokerPanel.Get())
            panel->GetObject()->GetTransform().SetLocalScale(
                {_pokerPanelScaleRatio, _pokerPanelScaleRatio, _pokerPanelScaleRatio});
        if (engine::GridLayoutGroup* grid = _pokerPanelGrid.Get()) grid->SetSpacing({100.0f, 40.0f});
        if (engine::RectTransform* strip = timeTogglePanel.Get())
            strip->GetObject()->GetTransform().SetLocalScale(
                {_togglePanelScaleRatio, _togglePanelScaleRatio, _togglePanelScaleRatio});
    }
    SetAnchored(RectOf(ObjectOf(pokerTips)), wide ? _pokerTipsPos_Pad : _pokerTipsPos_Phone);
    SetAnchored(resultButtonPanel.Get(), wide ? _resultButtonPos_Pad : _resultButtonPos_Phone);
}

void FlopActivityDetail::OnEnable() {
    // The same key serves every subscription here and has to be used again in OnDisable. An event
    // added here needs its counterpart there, or it would keep calling a disabled panel.
    const auto* key = static_cast<const engine::Entity*>(this);
    FlopActivity::timerEvent.Subscribe(key, [this](int seconds) { OnTimerOver(seconds); });
    FlopActivity::progressUpdateEvent.Subscribe(key, [this] {
        // A grant refreshes only the achievement block. The cards must stay as they are, because
        // the grant of a flip arrives while that card is still being turned.
        if (_flopData) InitAchievement(*_flopData);
    });
    FlopActivity::OnPurchaseSuccess.Subscribe(key, [this] { OnPurchaseSuccess(); });
    Poker::OnBackClickEvent.Subscribe(key, [this](Poker& card) { OnPokerBackClick(card); });
    OnPopCloseEvent.Subscribe(
        key, [this](const BonusItem& item, int buttonId) { OnPopCloseClick(item, buttonId); });
    if (ScrollToggleController* strip = toggleController.Get())
        strip->OnToggleSelected.Subscribe(key, [this](const ToggleDataPtr& data) { OnToggleSelected(data); });
    UIPage::showPageEvent().Subscribe(key, [this](UIPage& page) { OnPageShow(page); });
}

void FlopActivityDetail::OnDisable() {
    const auto* key = static_cast<const engine::Entity*>(this);
    FlopActivity::timerEvent.Unsubscribe(key);
    FlopActivity::progressUpdateEvent.Unsubscribe(key);
    FlopActivity::OnPurchaseSuccess.Unsubscribe(key);
    Poker::OnBackClickEvent.Unsubscribe(key);
    OnPopCloseEvent.Unsubscribe(key);
    if (ScrollToggleController* strip = toggleController.Get()) strip->OnToggleSelected.Unsubscribe(key);
    UIPage::showPageEvent().Unsubscribe(key);
}

// ---- The panel ----

bool FlopActivityDetail::IsShown() const { return GetObject()->ActiveSelf(); }

void FlopActivityDetail::Active(bool value) {
    // Leaves early when nothing changes, so the opened and closed notifications stay paired.
    if (IsShown() == value) return;
    if (value) {
        GetObject()->SetActive(true);
        activity_pages::OnDetailOpened();
        return;
    }
    // Clears the table and lifts the input mask, so that closing in the middle of a flip doesn't
    // leave the next opening blocked. Delayed steps still pending find the panel hidden and do
    // nothing.
    DestroyPokers();
    if (engine::UiImage* background = titleBg.Get()) background->SetSprite(nullptr);
    SetShown(animMask, false);
    GetObject()->SetActive(false);
    activity_pages::OnDetailClosed();
}

void FlopActivityDetail::InitData(const FlopData& row, bool isInitToggle) {
    // A free flip not yet used ends with a new deal. OnPopCloseClick therefore avoids dealing
    // again right after granting one, unless the level is done.
    _isAdFlop = false;
    _flopData = row;
    // Must run before InitPanels, which chooses between the play and result panels by the
    // DoneLevel flag that CheckState may set.
    CheckState(row);
    // False when the row was picked on the strip itself, which then keeps its cells.
    if (isInitToggle) InitTimeTogglePanel(row);
    if (engine::UiImage* background = titleBg.Get())
        background->SetSprite(engine::ResolveUiSprite(_titleBgPath));
    InitTexts(row);
    InitPanels(row);
    InitPokerPanel(row);
    InitAchievement(row);
}

void FlopActivityDetail::OnCloseButtonClick() {
    // Closed first, so the check that follows runs with this panel already hidden.
    Active(false);
    FlopActivity::CheckOtherAciticityState(false);
}

ActivityToggleType FlopActivityDetail::GetToggleType(bool isOpen, bool isGotAll) {
    // Being closed outranks being won: a row that isn't open is shown as NotOpen even when all its
    // items are owned.
    if (!isOpen) return ActivityToggleType::NotOpen;
    return isGotAll ? ActivityToggleType::Open_GotAll : ActivityToggleType::Open_Normal;
}

void FlopActivityDetail::InitTimeTogglePanel(const FlopData& selected) {
    const FlopActivity* manager = Manager();
    ScrollToggleController* strip = toggleController.Get();
    if (!manager || !strip) return;
    const std::vector<FlopData>& rows = manager->GetCurrentActivityList();
    // The strip is a chooser between rows, so with fewer than two it is hidden and no cells are
    // built.
    SetShown(strip->GetObject(), rows.size() >= 2);
    if (rows.size() < 2) return;
    std::vector<ToggleDataPtr> cells = activity_pages::ToggleCells(
        *manager, rows, selected.id, [](const FlopData& row) { return row.time_s_dt.value_or(0); });
    engine::GetRectTransform(*strip->GetObject())
        .SetSizeWithCurrentAnchors(0, ToggleStripWidth(static_cast<int>(cells.size()), kShowLimit));
    if (ScrollToggleCellView* cell = _toggleTemplate.Get()) strip->LoadData(std::move(cells), *cell);
}

void FlopActivityDetail::OnToggleSelected(const ToggleDataPtr& data) {
    const auto* cell = dynamic_cast<const ActivityToggleCellData*>(data.get());
    const FlopActivity* manager = Manager();
    if (!cell || !_flopData || !manager) return;
    // On normal days a closed row can't be selected. Rookie levels can be looked at ahead of time;
    // InitTimer then shows a caption instead of a countdown, and InitButtons disables the start
    // button.
    if (!_flopData->IsRookie() && cell->type == ActivityToggleType::NotOpen) return;
    for (const FlopData& row : manager->GetCurrentActivityList()) {
        if (row.id != cell->id) continue;
        InitData(row, false);
        return;
    }
}

void FlopActivityDetail::InitTexts(const FlopData& row) {
    if (row.IsRookie()) {
        SetText(title, Text(kTitleText));
        // The two numbers are the banked completions and the cost of one flip, such as 2 and 3
        // when one more completion is needed.
        SetText(startFlopText, Text(kRookieStartText, {std::to_string(row.CompletedAct()),
                                                       std::to_string(row.RookieTaskVar())}));
    } else {
        SetText(title, Text(row.IsBack() ? kRerunTitleText : kTitleText));
        SetText(startFlopText, Text(kStartText));
    }
    SetText(priceText, fmt::format("{0} {1}", AllFlopPrice(row).price, Text(kTokenText)));
    SetText(normalRewordText, Text(kNormalRewardText));
    SetText(themeRewordText, Text(kThemeRewardText));
}

void FlopActivityDetail::InitPanels(const FlopData& row) {
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(row);
    // A rookie level counts as finished by its stored flag, a normal row by owning every dealt
    // item at this moment. A normal row without thresholds has isGetAllReward false and so stays
    // on the play panel.
    const bool finished = row.IsRookie() ? row.DoneLevel() : (progress && progress->isGetAllReward);
    if (!finished) {
        SetShown(functionPanel, true);
        InitTimer(row);
        InitButtons(row);
        InitRedDot(row);
        InitProgress(row);
        SetShown(resultPanel, false);
        return;
    }
    SetShown(functionPanel, false);
    SetShown(resultPanel, true);
    SetShown(resultTimer, true);
    SetShown(resultTips, true);
    // OnPurchaseSuccess disables both buttons while the cards fly off; this is where they become
    // usable again.
    SetInteractable(normalRewordButton, true);
    SetInteractable(themeRewordButton, true);
    InitResult(row);
}

void FlopActivityDetail::InitTimer(const FlopData& row) {
    const FlopActivity* manager = Manager();
    const std::int64_t now = Now();
    // An empty value means there is no countdown: the timer is hidden, and the caption alone
    // explains why, centred instead of standing to the left of the digits.
    std::optional<int> seconds;
    std::string captionText;
    if (row.IsRookie()) {
        if (manager && manager->IsRookieActive(row))
            seconds = manager->RookieRemainingTime(now);
        else
            captionText = Text(kLaterLevelText, {std::to_string(row.RookieLevel() - 1)});
    } else if (row.IsActive(now)) {
        seconds = row.RemainingTime(now);
    } else {
        captionText = Text(kEndedText);
    }
    SetShown(timer, seconds.has_value());
    engine::Text* tips = timerTips.Get();
    if (seconds) {
        if (MiniTimer* countdown = timer.Get()) countdown->Show(*seconds, "");
        captionText = Text(kTimeLeftText);
    }
    if (tips) {
        tips->SetText(captionText);
        tips->SetAlignment(seconds ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleCenter);
    }
}

void FlopActivityDetail::InitButtons(const FlopData& row) {
    bool flipAllShown = false;
    if (row.IsRookie()) {
        const FlopActivity* manager = Manager();
        SetInteractable(startFlopButton, manager && manager->IsRookieActive(row));
        if (engine::Button* start = startFlopButton.Get()) {
            auto& breathing = start->GetObject()->GetOrAddComponent<BreathingAnimation>();
            // The start button pulses while the bank covers at least one flip. The component stays
            // on the button between deals, so the pulse has to be stopped explicitly once the bank
            // is too low.
            if (row.CompletedAct() >= row.RookieTaskVar())
                breathing.DoBreathing(1.1f, 0.4f);
            else
                breathing.KillBreathing();
        }
    } else {
        // Flips already earned can still be used after the row has ended. On an active row with no
        // flips the button stays enabled, and the tap is answered with a toast.
        SetInteractable(startFlopButton, row.IsActive(Now()) || row.FlopChanceToday() > 0);
        flipAllShown = !_isHidePurchaseButton;
    }
    SetShown(allFlopButton, flipAllShown);
    // Without the flip-all button beside it, the start button moves to the centre.
    SetAnchored(RectOf(ObjectOf(startFlopButton)),
                flipAllShown ? _startFlopButtonPos_Left : _startFlopButtonPos_Center);
}

void FlopActivityDetail::InitRedDot(const FlopData& row) {
    // Whole flips only: 7 banked completions at 3 per flip show 2. RookieTaskVar() is a divisor
    // and has to be non-zero.
    const int count = row.IsRookie() ? row.CompletedAct() / row.RookieTaskVar() : row.FlopChanceToday();
    if (MiniRedDot* dot = redDot.Get()) dot->Show(std::to_string(count), count != 0);
}

std::string FlopActivityDetail::StepFormat(int step) {
    if (step < 1000) return std::to_string(step);
    // Three decimals are printed and trailing zeros cut: 1500 becomes "1.500" and then "1.5k",
    // 2000 becomes "2.000", "2." and then "2k". The zeros lost are all decimals, because the
    // cutting stops at the point.
    std::string text = fmt::format("{:.3f}", static_cast<double>(step) / 1000.0);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text + "k";
}

void FlopActivityDetail::ClearProgresserStep() {
    engine::RectTransform* root = progresserStepRoot.Get();
    if (!root) return;
    // The loop ends only because DestroyImmediate removes the child at once; with a deferred
    // removal the count would never fall.
    engine::Object& parent = *root->GetObject();
    while (parent.ChildCount() > 0) parent.GetWorld().DestroyImmediate(*parent.GetChild(0));
}

void FlopActivityDetail::InitProgress(const FlopData& row) {
    engine::RectTransform* stepRoot = progresserStepRoot.Get();
    // The block is the parent of the marker root, so hiding it for a rookie level takes the bar,
    // markers and both tips away together.
    engine::Object* block = stepRoot ? stepRoot->GetObject()->Parent() : nullptr;
    if (row.IsRookie()) {
        SetShown(block, false);
        SetShown(rookieTips, true);
        SetText(rookieTips, Text(kRookieTaskText, {std::to_string(row.RookieTaskVar())}));
        return;
    }
    SetShown(block, true);
    SetShown(rookieTips, false);
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(row);
    // Protects the divisions below, since a row without thresholds has a total of 0.
    if (!progress || progress->totalTaskStep <= 0 || !stepRoot) return;
    const float total = static_cast<float>(progress->totalTaskStep);
    if (MiniProgresser* bar = progresser.Get())
        bar->Show(0.0f, std::min(static_cast<float>(progress->paintedStepToday) / total, 1.0f),
                  _progresserChangeDuration, nullptr);
    ClearProgresserStep();
    for (std::size_t i = 0; i < progress->taskList.size(); ++i) {
        const int threshold = progress->taskList[i];
        const bool last = i + 1 == progress->taskList.size();
        // The last threshold has a marker of its own; its value is also the total, so it lands at
        // the far end of the track.
        ProgresserStep* pattern = (last ? _progresserStepEndTemplate : _progresserStepTemplate).Get();
        if (!pattern) continue;
        engine::Object& copy =
            stepRoot->GetObject()->GetWorld().Instantiate(*pattern->GetObject(), stepRoot->GetObject());
        auto* step = copy.GetComponent<ProgresserStep>();
        if (!step) continue;
        step->InitData(StepFormat(threshold), progress->paintedStepToday >= threshold);
        step->ResetTransform();
        // The marker sits at its share of the track: threshold 50 of 200 on a track 400 wide is
        // placed at 100. The markers are spaced by steps, not evenly.
        engine::GetRectTransform(copy).SetAnchoredPosition(
            {static_cast<float>(threshold) / total * stepRoot->Width(), 0.0f});
    }
    SetText(progresserTips1, Text(kStepsText));
    SetText(
        progresserTips2,
        progress->isGetAllChance
            ? std::string()
            : Text(kNextStepsText, {fmt::format("{0}/{1}", progress->paintedStepToday, progress->nextTask)}));
}

void FlopActivityDetail::InitResult(const FlopData& row) {
    const auto place = [this](engine::Vector2 position) {
        SetAnchored(RectOf(ObjectOf(resultTips)), position);
    };
    if (row.IsRookie()) {
        SetShown(resultTimer, false);
        SetText(resultTips, Text(kRookieDoneText));
        place(_resultTipsPos_Over);
        return;
    }
    const std::int64_t now = Now();
    if (row.IsActive(now)) {
        SetShown(resultTimer, true);
        if (MiniTimer* countdown = resultTimer.Get()) countdown->Show(row.RemainingTime(now), "");
        SetText(resultTips, Text(kResultText));
        place(_resultTipsPos_Normal);
    } else {
        SetShown(resultTimer, false);
        SetText(resultTips, Text(kEndedText));
        place(_resultTipsPos_Over);
    }
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(row);
    const FlopActivity* manager = Manager();
    // When the finished row is the last in the list, nothing follows to count down to, so this
    // replaces the timer and text just set. It has to stay after the block above for that reason.
    if (progress && progress->isGetAllReward && manager && !manager->GetCurrentActivityList().empty() &&
        manager->GetCurrentActivityList().back().id == row.id) {
        SetShown(resultTimer, false);
        SetText(resultTips, Text(kAllDoneText));
        place(_resultTipsPos_Over);
    }
}

void FlopActivityDetail::OnNormalRewordButtonClick() {
    Active(false);
    if (ActivityCenter* center = ActivityCenter::Instance()) center->JumpToActivityPage();
}

void FlopActivityDetail::OnThemeRewordButtonClick() {
    if (!_flopData) return;
    // Goes to the first theme picture in the row's order, whether owned or not. When the row has
    // none, the panel stays open and the click does nothing.
    for (const BonusItem& item : _flopData->bonusItemList) {
        if (item.itemType != ItemType::Card) continue;
        const CardPtr card = GameDataManager::Instance().GetCardVO(item.itemContent);
        if (!card || !card->IsThemeCard()) continue;
        Active(false);
        if (ActivityCenter* center = ActivityCenter::Instance()) center->JumpToThemePage(card);
        return;
    }
}

void FlopActivityDetail::InitAchievement(const FlopData& row) {
    const FlopActivity* manager = Manager();
    const engine::Handle<FlopActivityDetail> self(this);
    activity_pages::ShowAchievement(
        achievement, row.achievementId,
        [this, manager](const ActivityAchievement& found) {
            // The count covers every row of the current list, not just the one shown, so it stays
            // the same when the player switches rows on the strip.
            const activity_pages::ThemeRewardCount count =
                manager ? activity_pages::CountThemeRewards(manager->GetCurrentActivityList())
                        : activity_pages::ThemeRewardCount{};
            SetText(achievementTips,
                    Text(kAchievementText, {TextTable::Get().GetStringById(found.nameTextId),
                                            std::to_string(count.owned), std::to_string(count.total)}));
        },
        [self](const std::string& id) {
            FlopActivityDetail* live = self.Get();
            if (!live) return;
            live->Active(false);
            ActivityAchievements::Get().LookAtThemeAchievement(id);
            ActivityLibraryPages::Get().ShowThemeAchievements();
        });
}

void FlopActivityDetail::OnPageShow(UIPage& page) {
    // The panel gives way as soon as the painting page named "UIPaint" is shown; other pages leave
    // it open.
    if (page.Name() == "UIPaint") Active(false);
}

void FlopActivityDetail::OnTimerOver(int seconds) {
    // Zero is still treated as running; only a negative value asks for the detail to be chosen
    // anew.
    if (seconds < 0) FlopActivity::ActiveDetail(true, std::nullopt);
}

// ---- The card area ----

std::vector<Poker*> FlopActivityDetail::Pokers() const {
    // The cards are read from the panel's children each time and kept in no list of their own. The
    // result is therefore in sibling order, and cards that were destroyed or reordered need no
    // bookkeeping.
    std::vector<Poker*> cards;
    engine::RectTransform* panel = pokerPanel.Get();
    if (!panel) return cards;
    engine::Object& parent = *panel->GetObject();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (auto* card = parent.GetChild(i)->GetComponent<Poker>()) cards.push_back(card);
    return cards;
}

void FlopActivityDetail::DestroyPokers() {
    // Pokers() returns a separate list, so destroying children during the loop doesn't disturb the
    // iteration.
    for (Poker* card : Pokers()) card->GetObject()->GetWorld().DestroyImmediate(*card->GetObject());
}

Poker* FlopActivityDetail::TemplateFor(const BonusItem& item) const {
    if (item.itemType != ItemType::Card) return _propertyPokerTemplate.Get();
    const CardPtr card = GameDataManager::Instance().GetCardVO(item.itemContent);
    // A picture missing from the catalogue has no template, and InitPokerPanel then leaves it out
    // of the deal.
    if (!card) return nullptr;
    if (!card->IsThemeCard()) return _normalPokerTemplate.Get();
    return card->cardShape() == CardShape::Square ? _themeSquarePokerTemplate.Get()
                                                  : _themePokerTemplate.Get();
}

void FlopActivityDetail::Later(float seconds, std::function<void(FlopActivityDetail&)> call) {
    const engine::Handle<FlopActivityDetail> self(this);
    engine::TweenManager::Current().Delay(seconds, [self, call = std::move(call)] {
        // The check is made when the delay ends, not when it starts, so steps queued before the
        // panel closed don't act on a hidden one.
        if (FlopActivityDetail* live = self.Get(); live && live->IsShown()) call(*live);
    });
}

void FlopActivityDetail::InitPokerPanel(const FlopData& row) {
    // No card can be picked until the deal has been turned down and shuffled.
    _isCanPick = false;
    SetShown(pokerTips, false);
    // Shuffle and PokersDisappear switch the grid off while cards move. If either was cut short,
    // the new cards would not be laid out without this.
    if (engine::GridLayoutGroup* grid = _pokerPanelGrid.Get()) grid->SetEnabled(true);
    DestroyPokers();
    engine::RectTransform* panel = pokerPanel.Get();
    if (!panel) return;
    for (const BonusItem& item : row.bonusItemList) {
        // Owned items are left out, so the table shrinks with each prize won and a finished row
        // deals nothing.
        if (!IsDealt(item) || Warehouse::HaveBonusItem(item)) continue;
        Poker* pattern = TemplateFor(item);
        if (!pattern) continue;
        engine::Object& copy =
            panel->GetObject()->GetWorld().Instantiate(*pattern->GetObject(), panel->GetObject());
        auto* card = copy.GetComponent<Poker>();
        if (!card) continue;
        card->InitData(item);
        card->ResetTransform();
    }
    engine::Log::Info("[Activity] card flop {} deals {} face up: {}", row.id, Pokers().size(),
                      ItemsText(Pokers()));
}

void FlopActivityDetail::OnStartFlopButtonClick() {
    if (!_flopData) return;
    _isAdFlop = false;
    const FlopData& row = *_flopData;
    // Only checks that a flip can be paid for. The cost is taken later, when a card is tapped, so
    // starting and then leaving the panel loses nothing.
    if (row.IsRookie() && row.CompletedAct() < row.RookieTaskVar()) return Toast(kRookieTooFewText);
    if (!row.IsRookie() && row.FlopChanceToday() <= 0) return Toast(kNoChanceText);
    SetShown(functionPanel, false);
    const std::vector<Poker*> cards = Pokers();
    engine::Log::Info("[Activity] card flop {} starts: {} cards turn down", row.id, cards.size());
    // With no cards there is no animation whose end could open the table, so it is opened here
    // directly.
    if (cards.empty()) {
        _isCanPick = true;
        InitPokerTips();
        return;
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const engine::Handle<Poker> card(cards[i]);
        // The cards start one after another, the fourth after three delays, and take equally long
        // to turn. The one started last therefore also finishes last, and its end starts the
        // shuffle.
        const bool last = i + 1 == cards.size();
        Later(static_cast<float>(i) * _delayFlopBack, [card, last](FlopActivityDetail& panel) {
            Poker* live = card.Get();
            if (!live) return;
            const engine::Handle<FlopActivityDetail> self(&panel);
            live->FlopBack(panel._pokerFlopDuration, [self, last] {
                if (FlopActivityDetail* detail = self.Get(); detail && last) detail->Shuffle();
            });
        });
    }
}

void FlopActivityDetail::Shuffle() {
    engine::RectTransform* panel = pokerPanel.Get();
    const std::vector<Poker*> cards = Pokers();
    if (!panel || cards.empty()) return;
    // The grid would pull the cards back to their cells while the tweens move them, so it is off
    // from here until the last card is home.
    if (engine::GridLayoutGroup* grid = _pokerPanelGrid.Get()) grid->SetEnabled(false);
    const engine::Vector3 centre = panel->GetObject()->GetTransform().Position();
    const engine::Handle<FlopActivityDetail> self(this);
    // Shared by all the callbacks: each card that gets home adds one, and the one that makes the
    // number equal to count finishes the shuffle. With 6 cards, the first 5 returns do nothing
    // more.
    auto arrived = std::make_shared<std::size_t>(0);
    const std::size_t count = cards.size();
    for (Poker* card : cards) {
        engine::Transform& transform = card->GetObject()->GetTransform();
        const engine::Vector3 home = transform.LocalPosition();
        const engine::Handle<Poker> handle(card);
        engine::DoMove(transform, centre, _pokerMoveDuration)
            .OnComplete([self, handle, home, arrived, count] {
                FlopActivityDetail* live = self.Get();
                Poker* moving = handle.Get();
                if (!live || !moving) return;
                // Each card returns to the place it came from, so the movement is only for show.
                // The real mixing is RandomReorder, done while the cards are face down.
                engine::DoLocalMove(moving->GetObject()->GetTransform(), home, live->_pokerMoveDuration)
                    .OnComplete([self, arrived, count] {
                        FlopActivityDetail* back = self.Get();
                        if (!back || ++*arrived < count) return;
                        if (engine::GridLayoutGroup* grid = back->_pokerPanelGrid.Get())
                            grid->SetEnabled(true);
                        // Mixed before picking opens, so a tap can't land on a card whose place is
                        // about to change.
                        back->RandomReorder();
                        back->_isCanPick = true;
                        back->InitPokerTips();
                    });
            });
    }
}

void FlopActivityDetail::RandomReorder() {
    const std::vector<Poker*> cards = Pokers();
    std::vector<int> order(cards.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // The list is a permutation of the indices 0 to n - 1, one for each card.
    CommonUtil::RandomOrder(order);
    for (std::size_t i = 0; i < cards.size(); ++i)
        cards[i]->GetObject()->GetTransform().SetSiblingIndex(order[i]);
    // The cards are read again, because the list above still has the order from before the
    // shuffle.
    engine::Log::Info("[Activity] card flop shuffled: {}", ItemsText(Pokers()));
}

void FlopActivityDetail::OnPokerBackClick(Poker& card) {
    if (!_isCanPick || !_flopData) return;
    // Closed at once, so that a second tap during the turn can't pay for or turn another card; the
    // end of the turn opens it again.
    _isCanPick = false;
    const FlopData& row = *_flopData;
    if (row.IsRookie()) {
        // A free flip skips both the check and the payment. Otherwise 5 banked completions at a
        // cost of 3 leave 2.
        if (!_isAdFlop) {
            if (row.CompletedAct() < row.RookieTaskVar()) return Toast(kRookieTooFewText);
            row.SetCompletedAct(row.CompletedAct() - row.RookieTaskVar());
        }
        // Two counters are kept: the one for the level limits the exchange in GetMagicPoker, and
        // the one for the activity goes into the reports.
        row.SetFlopNumberLevel(row.FlopNumberLevel() + 1);
        row.SetFlopNumberAct(row.FlopNumberAct() + 1);
    } else {
        if (row.FlopChanceToday() <= 0) return Toast(kNoChanceText);
        row.SetFlopChanceToday(row.FlopChanceToday() - 1);
        row.SetFlopNumberToday(row.FlopNumberToday() + 1);
    }
    // Needs the counters raised above, since the current flip is meant to count as one of the
    // first flips. From here on the turned card may be another than the tapped one.
    Poker* turned = GetMagicPoker(card);
    engine::Log::Info("[Activity] card flop {} flip {}{}: tapped {}, turned {}", row.id,
                      row.IsRookie() ? row.FlopNumberLevel() : row.FlopNumberToday(),
                      _isAdFlop ? " (free)" : "", card.bonusItem.bonusId, turned->bonusItem.bonusId);
    // The mask stays up through the turn and any reveal of the other cards, until ShowPopupLater
    // removes it.
    SetShown(animMask, true);
    // A layer of its own draws the turned card above its neighbours; one left from an earlier
    // flip is taken over rather than stacked.
    auto& layer = turned->GetObject()->GetOrAddComponent<engine::Canvas>();
    layer.SetOverrideSorting(true);
    layer.SetSortingOrder(kTurnedSortingOrder);
    // The turned card takes the tapped card's place, so the flip is seen where the player tapped.
    SwapPokerPos(card, *turned);
    // Granted before the animation, so the prize is kept even when the panel is closed during the
    // turn.
    FlopActivity::GetReward({turned->bonusItem});
    Report(turned->bonusItem, _isAdFlop ? 3 : 1);
    // Has to follow the grant, because whether the level is complete depends on the items owned.
    CheckState(row);
    const engine::Handle<FlopActivityDetail> self(this);
    const engine::Handle<Poker> flipped(turned);
    turned->FlopFront(_pokerFlopDuration, [self, flipped] {
        FlopActivityDetail* live = self.Get();
        Poker* shown = flipped.Get();
        if (!live || !shown) return;
        live->ShowReward(*shown);
        // ShowReward has cleared _isAdFlop by now, so the tip set next no longer counts the free
        // flip just used.
        live->_isCanPick = true;
        live->InitPokerTips();
    });
}

Poker* FlopActivityDetail::GetMagicPoker(Poker& tapped) {
    if (!_flopData) return &tapped;
    const FlopData& row = *_flopData;
    const int flips = row.IsRookie() ? row.FlopNumberLevel() : row.FlopNumberToday();
    GameDataManager& hub = GameDataManager::Instance();
    const CardPtr picture =
        tapped.bonusItem.itemType == ItemType::Card ? hub.GetCardVO(tapped.bonusItem.itemContent) : nullptr;
    // The exchange concerns only a tapped theme picture during the first _firstNTimesToday flips.
    // With a limit of 2, flips 1 and 2 may be exchanged, and the third turns the tapped card.
    if (!picture || flips > _firstNTimesToday || !picture->IsThemeCard()) return &tapped;
    std::vector<Poker*> cards = Pokers();
    // The copy is shuffled, not the table, so the first fitting card found below is a random
    // choice among those that fit.
    CommonUtil::RandomOrder(cards);
    for (Poker* candidate : cards) {
        const BonusItem& item = candidate->bonusItem;
        // Hints, bombs and tokens fit at once; a picture has to be a normal one that isn't owned.
        // When nothing fits, the tapped theme picture is turned after all.
        if (item.itemType != ItemType::Card) return candidate;
        // A picture gone from the catalogue since dealing is passed over.
        const CardPtr other = hub.GetCardVO(item.itemContent);
        if (other && !other->IsThemeCard() && !Warehouse::HaveCard(item.itemContent)) return candidate;
    }
    return &tapped;
}

void FlopActivityDetail::SwapPokerPos(Poker& a, Poker& b) {
    if (&a == &b) return;
    engine::Transform& first = a.GetObject()->GetTransform();
    engine::Transform& second = b.GetObject()->GetTransform();
    const int indexA = first.SiblingIndex();
    const int indexB = second.SiblingIndex();
    // The order matters because moving one child shifts those between. For B and E in A B C D E
    // (places 1 and 4), moving E to 1 gives A E B C D, and moving B to 4 gives A E C D B; the
    // cards between are back in their places.
    engine::Transform& lower = indexA < indexB ? first : second;
    engine::Transform& upper = indexA < indexB ? second : first;
    const int low = std::min(indexA, indexB);
    const int high = std::max(indexA, indexB);
    upper.SetSiblingIndex(low);
    lower.SetSiblingIndex(high);
}

void FlopActivityDetail::ShowReward(Poker& card) {
    if (!_flopData) return;
    const FlopData& row = *_flopData;
    if (engine::Object* glow = _pokerEffectTemplate.Get()) {
        engine::Object& copy = card.GetObject()->GetWorld().Instantiate(*glow, card.GetObject());
        copy.GetTransform().SetLocalScale({1, 1, 1});
        if (auto* rect = copy.GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    }
    // The popup offers a free flip only after a paid one, and not once the level is done.
    // CheckState has run already, so the prize that completes the level brings no offer.
    const bool free = row.IsRookie() && !row.DoneLevel() && !_isAdFlop;
    _isAdFlop = false;
    std::string data = Poker::PopupData(card.bonusItem, true, free);
    bool direct = true;
    // Decides whether the popup comes straight away. When another flip is possible or offered, the
    // other cards must stay hidden; when the round is over, they are revealed first. With 1 banked
    // at a cost of 3, a paid flip goes straight to the popup with its offer, while the free flip
    // that follows reveals the rest.
    if (row.IsRookie())
        direct = row.CompletedAct() >= row.RookieTaskVar() || free;
    else
        direct = row.FlopChanceToday() > 0;
    const engine::Handle<Poker> flipped(&card);
    if (direct) return ShowPopupLater(card, std::move(data));
    OpenOtherPoker(card, [self = engine::Handle<FlopActivityDetail>(this), flipped, data] {
        FlopActivityDetail* live = self.Get();
        Poker* shown = flipped.Get();
        if (live && shown) live->ShowPopupLater(*shown, data);
    });
}

void FlopActivityDetail::OpenOtherPoker(Poker& flipped, std::function<void()> then) {
    std::vector<Poker*> others = Pokers();
    std::erase(others, &flipped);
    // Without other cards nothing would ever call the continuation, so it is called here directly.
    if (others.empty()) return then();
    engine::Log::Info("[Activity] card flop reveals the other {} cards", others.size());
    for (std::size_t k = 0; k < others.size(); ++k) {
        const engine::Handle<Poker> card(others[k]);
        const bool last = k + 1 == others.size();
        Later(static_cast<float>(k) * _delayFlopBack, [card, last, then](FlopActivityDetail& panel) {
            // Only the last card carries the continuation, so the popup opens once, after the
            // whole row of reveals.
            if (Poker* live = card.Get()) live->FlopFront(panel._pokerFlopDuration, last ? then : nullptr);
        });
    }
}

void FlopActivityDetail::ShowPopupLater(Poker& card, std::string data) {
    const engine::Handle<Poker> flipped(&card);
    Later(kPopupDelay, [flipped, data = std::move(data)](FlopActivityDetail& panel) {
        SetShown(panel.animMask, false);
        // The card is only hidden here; OnPopCloseClick removes it when the popup closes.
        if (Poker* live = flipped.Get()) live->GetObject()->SetActive(false);
        engine::Log::Info("[Activity] card flop popup {}", data);
        UIPage::ShowPage<UIFlopWindow>(UIPage::PageData(data));
    });
}

void FlopActivityDetail::InitPokerTips() {
    if (!_flopData) return;
    const FlopData& row = *_flopData;
    const int count =
        row.IsRookie()
            ? std::min(row.CompletedAct() / row.RookieTaskVar() + (_isAdFlop ? 1 : 0), GetCardCountInPool())
            : row.FlopChanceToday();
    SetShown(pokerTips, count > 0);
    if (count > 0) SetText(pokerTips, Text(kPokerTipsText, {std::to_string(count)}));
}

int FlopActivityDetail::GetCardCountInPool() const {
    if (!_flopData) return 0;
    // Counted from the row's items and what is owned, not from the cards on the table, so a hidden
    // card already granted isn't counted.
    return static_cast<int>(std::ranges::count_if(_flopData->bonusItemList, [](const BonusItem& item) {
        return IsDealt(item) && !Warehouse::HaveBonusItem(item);
    }));
}

void FlopActivityDetail::OnPopCloseClick(const BonusItem& item, int buttonId) {
    if (!_flopData) return;
    engine::Log::Info("[Activity] card flop popup of {} closed with {}", item.bonusId, buttonId);
    // A picture that isn't owned was not won here, so its popup leaves the table untouched.
    if (item.itemType == ItemType::Card && !Warehouse::HaveCard(item.itemContent)) return;
    RemovePoker(item);
    // Button 2 gives the free flip. It must be set before the decision below, which otherwise
    // would deal again and clear it.
    if (buttonId == 2) {
        _isAdFlop = true;
        InitPokerTips();
    }
    // A copy, because InitData writes to _flopData while still reading the row it was given.
    const FlopData row = *_flopData;
    bool dealAgain = false;
    if (row.IsRookie()) {
        // A new deal comes only when the round is over. While a flip is left, the remaining cards
        // stay face down and the player goes on picking from the same table.
        dealAgain = row.DoneLevel() || (row.CompletedAct() < row.RookieTaskVar() && !_isAdFlop);
    } else {
        const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(row);
        dealAgain = !progress || progress->isGetAllReward || progress->flopChanceToday <= 0;
    }
    if (dealAgain) InitData(row, true);
    // Button 1 leads to the picture just won: its theme page or the activity page. The other items
    // have no page to go to.
    if (buttonId == 1 && item.itemType == ItemType::Card) {
        Active(false);
        ActivityCenter* center = ActivityCenter::Instance();
        const CardPtr card = GameDataManager::Instance().GetCardVO(item.itemContent);
        if (!center) return;
        if (card && card->IsThemeCard())
            center->JumpToThemePage(card);
        else
            center->JumpToActivityPage();
    }
}

void FlopActivityDetail::RemovePoker(const BonusItem& item) {
    std::vector<Poker*> cards = Pokers();
    // Searches from the end and removes one card at most; returning straight after the removal
    // also keeps the destroyed pointer from being used.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if ((*it)->bonusItem.bonusId != item.bonusId) continue;
        (*it)->GetObject()->GetWorld().DestroyImmediate(*(*it)->GetObject());
        return;
    }
}

void FlopActivityDetail::CheckState(const FlopData& row) {
    // Once the flag is set the function returns here, so the repeated calls from InitData log and
    // raise the event only one time per level.
    if (!row.IsRookie() || row.DoneLevel() || !IsGotAll(row)) return;
    // Stored before GetFlopProgress is asked, because isAllLevelDone looks at this flag on every
    // level, including this one.
    row.SetDoneLevel(true);
    engine::Log::Info("[Activity] card flop rookie level {} done", row.RookieLevel());
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(row);
    const FlopActivity* manager = Manager();
    if (progress && progress->isAllLevelDone && manager) {
        const std::optional<RookiePlanData>& plan = manager->CurrentRookiePlan();
        // A plan already done keeps the end time it was first given.
        if (plan && plan->ActState() != RookieActivityState::Done) {
            plan->SetActState(RookieActivityState::Done);
            plan->SetActEndTime(LocalMidnight(Now()));
            engine::Log::Info("[Activity] card flop rookie plan {} done", plan->id);
        }
    }
    FlopActivity::OnRookieLevelUpdate.Raise(row);
}

FlopActivityDetail::AllFlopOffer FlopActivityDetail::AllFlopPrice(const FlopData& row) {
    AllFlopOffer offer;
    int dealt = 0;
    for (const BonusItem& item : row.bonusItemList) {
        if (!IsDealt(item)) continue;
        ++dealt;
        if (!Warehouse::HaveBonusItem(item)) offer.items.push_back(item);
    }
    const int price = row.TokenCount();
    if (price < 0 || dealt == 0) return offer;
    // Widened to 64 bits, so the product of price and item count can't overflow an int.
    const auto unwon = static_cast<std::int64_t>(offer.items.size());
    // The price falls with each item won and is rounded up: at 100 tokens for 3 dealt items with 2
    // unwon, (200 + 2) / 3 gives 67. With nothing left to win it is 0.
    offer.price = static_cast<int>((static_cast<std::int64_t>(price) * unwon + dealt - 1) / dealt);
    return offer;
}

void FlopActivityDetail::OnAllFlopButtonClick() {
    if (!_flopData) return;
    const FlopData& row = *_flopData;
    // Rookie levels can't be bought out, and a row already won has nothing to sell.
    if (row.IsRookie() || IsGotAll(row)) return;
    const AllFlopOffer offer = AllFlopPrice(row);
    if (offer.price < 0) return;
    engine::Log::Info("[Activity] card flop {} flip-all: {} items for {} tokens", row.id, offer.items.size(),
                      offer.price);
    FlopActivity::PurchaseCardByToken(offer.price, offer.items, row);
}

void FlopActivityDetail::OnPurchaseSuccess() {
    if (!_flopData) return;
    SetShown(functionPanel, false);
    // The result panel is shown early because its two buttons are where the cards fly to. Both are
    // disabled, and the timer and tips hidden, until InitData sets them for the row's new state.
    SetShown(resultPanel, true);
    SetShown(resultTimer, false);
    SetShown(resultTips, false);
    SetInteractable(normalRewordButton, false);
    SetInteractable(themeRewordButton, false);
    // The closure keeps its own copy of the row, so it deals the row that was bought even if
    // another one has been selected meanwhile.
    const FlopData row = *_flopData;
    PokersDisappear([self = engine::Handle<FlopActivityDetail>(this), row] {
        if (FlopActivityDetail* live = self.Get()) live->InitData(row, true);
    });
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportLottery(std::string_view("-1"),
                                row.IsRookie() ? row.FlopNumberAct() : row.FlopNumberToday(),
                                ParseInt(row.id, 0), 2);
}

void FlopActivityDetail::PokersDisappear(std::function<void()> done) {
    const std::vector<Poker*> cards = Pokers();
    // Off so that the layout doesn't fight the tweens. With no cards, done runs at once, and the
    // new deal switches the grid on again.
    if (engine::GridLayoutGroup* grid = _pokerPanelGrid.Get()) grid->SetEnabled(false);
    if (cards.empty()) return done();
    engine::Log::Info("[Activity] card flop {} cards fly off", cards.size());
    const auto target = [](const engine::Handle<engine::Button>& button) {
        engine::Object* object = ObjectOf(button);
        return object ? object->GetTransform().Position() : engine::Vector3{};
    };
    const engine::Vector3 themeTarget = target(themeRewordButton);
    const engine::Vector3 normalTarget = target(normalRewordButton);
    GameDataManager& hub = GameDataManager::Instance();
    const engine::Handle<FlopActivityDetail> self(this);
    for (Poker* card : cards) {
        const BonusItem& item = card->bonusItem;
        const CardPtr picture = item.itemType == ItemType::Card ? hub.GetCardVO(item.itemContent) : nullptr;
        // Theme pictures fly to the theme button; normal pictures, hints, bombs and tokens fly to
        // the normal one.
        const engine::Vector3 goal = picture && picture->IsThemeCard() ? themeTarget : normalTarget;
        const engine::Handle<Poker> handle(card);
        // The cards grow and shrink side by side for equal times, so the end of the last one's
        // move stands for the end of all, and done runs once.
        const bool last = card == cards.back();
        engine::DoScale(card->GetObject()->GetTransform(), bigScale, _pokerBigScaleDuration)
            .OnComplete([self, handle, goal, last, done] {
                FlopActivityDetail* live = self.Get();
                Poker* flying = handle.Get();
                if (!live || !flying) return;
                engine::Transform& transform = flying->GetObject()->GetTransform();
                engine::DoScale(transform, live->smallScale, live->_pokerSmallScaleDuration);
                engine::Tween move = engine::DoMove(transform, goal, live->_pokerSmallScaleDuration);
                if (!last) return;
                move.OnComplete([self, done] {
                    FlopActivityDetail* panel = self.Get();
                    if (!panel) return;
                    // The flown cards are cleared before done, which deals the row anew.
                    panel->DestroyPokers();
                    if (engine::GridLayoutGroup* grid = panel->_pokerPanelGrid.Get()) grid->SetEnabled(true);
                    done();
                });
            });
    }
}

void FlopActivityDetail::Report(const BonusItem& item, int action) const {
    if (!_flopData) return;
    std::string level;
    // A picture is reported by its own id; hints, bombs and tokens have the fixed codes "3", "4"
    // and "5". Other kinds are not reported.
    switch (item.itemType) {
        case ItemType::Card:
            level = item.itemContent;
            break;
        case ItemType::Tips:
            level = "3";
            break;
        case ItemType::Bomb:
            level = "4";
            break;
        case ItemType::Token:
            level = "5";
            break;
        default:
            return;
    }
    const FlopData& row = *_flopData;
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportLottery(std::string_view(level),
                                row.IsRookie() ? row.FlopNumberAct() : row.FlopNumberToday(),
                                ParseInt(row.id, 0), action);
}

// ---- Test views ----

engine::Object* FlopActivityDetail::View(std::string_view path) const { return GetObject()->FindChild(path); }

std::string FlopActivityDetail::TextOf(std::string_view path) const {
    engine::Object* object = View(path);
    const auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
    // A missing view, or one without a text, gives an empty string, which looks the same as an
    // empty label.
    return label ? label->GetText() : std::string();
}

bool FlopActivityDetail::Shows(std::string_view path) const {
    const engine::Object* object = View(path);
    // Tests the whole parent chain, so a view that is switched on inside a hidden panel counts as
    // not shown.
    return object && object->ActiveInHierarchy();
}
