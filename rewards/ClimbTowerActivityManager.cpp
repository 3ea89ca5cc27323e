/*
 * Runs the climb tower activity: it rebuilds the towers from the catalogue, tracks which of their
 * pictures were won, and drives the tower page, its countdown and the bonus popups. Showing the
 * main menu starts most of this: InitClimbTowerDatas picks the active tower, loads the stored wins
 * and derives the count and the level. A completed picture updates the same state through
 * OnCardCompleted. A bonus is queued by HandOut, recorded by OnBonusTaken when taken, and the
 * tower is marked rewarded once none is left.
 */
#include "rewards/ClimbTowerActivityManager.h"

#include "rewards/ClimbTowerController.h"
#include "rewards/UIClimbTower.h"
#include "rewards/UIClimbTowerRewardPopup.h"

#include "coloring/page/UIPaintingPanel.h"

#include "paint/ui/UIPaint.h"
#include "paint/ui/complete/UIComplete.h"

#include "ui/PopUpManager.h"
#include "ui/UIPage.h"

#include "data/CatalogueQueries.h"
#include "data/GameDataManager.h"

#include "core/ActivityCardSource.h"
#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace {

constexpr std::int64_t kDayMilliseconds = 86'400'000;

bool Holds(const std::vector<std::string>& list, std::string_view id) {
    return std::ranges::find(list, id) != list.end();
}

// The pages on which the tower's entry and panel stay out of the way.
bool HidesTheTower(std::string_view page) {
    static constexpr std::string_view kPages[] = {"UIPaint",  "UITheme",         "UIAchievement",
                                                  "UIMyWork", "UIPaintingPanel", "UINew"};
    return std::ranges::find(kPages, page) != std::end(kPages);
}

// A wall time a whole day earlier (the calendar fields move, not the instant).
DateTime DayBefore(const DateTime& date) {
    // The wall fields are read as if they were UTC, shifted by 86,400,000 ms and turned back, so a
    // daylight-saving change cannot alter the hour. 1 May 00:00 becomes 30 April 00:00, with the
    // same kind.
    const std::int64_t asUtc = engine::WallClock::FromUtc(date.fields) - kDayMilliseconds;
    return DateTime{engine::WallClock::ToUtc(asUtc), date.kind};
}

}  // namespace

void ClimbTowerActivityManager::Awake() {
    MonoSingleton<ClimbTowerActivityManager>::Awake();
    (void)s_sharedReset;
    // The warehouse asks for won pictures before any re-initialisation.
    gotCardList = PlayerPrefHelper::GetInstance().LoadListFromLocal(gotCardKey);
    // Each handler captures this and is registered under it as the key, so OnDestroy has to drop
    // all four before the object goes, or an event would call into a dead manager.
    UIPage::showPageEvent().Subscribe(this, [this](UIPage& page) { OnPageShow(page); });
    UIPaint::OnBackClickEvent.Subscribe(this, [this](std::string cardId) { OnClickBack(cardId); });
    UIPaintingPanel::OnBackClickEvent.Subscribe(this, [this](std::string cardId) { OnClickBack(cardId); });
    UIComplete::OnBackEvent.Subscribe(this, [this](std::string cardId) { OnClickBack(cardId); });
}

void ClimbTowerActivityManager::OnDestroy() {
    UIPage::showPageEvent().Unsubscribe(this);
    UIPaint::OnBackClickEvent.Unsubscribe(this);
    UIPaintingPanel::OnBackClickEvent.Unsubscribe(this);
    UIComplete::OnBackEvent.Unsubscribe(this);
}

// ---- re-initialisation ----

void ClimbTowerActivityManager::InitClimbTowerDatas() {
    // Everything derived from the catalogue is emptied first, because this runs again on each main
    // menu show, back event and countdown end. Without it InitLevelsInfo would add the same
    // pictures to cardList a second time.
    curClimbTowerData.reset();
    climbTowers.clear();
    allCardList.clear();
    cardList.clear();
    levelInfoDict.clear();
    bonusInfoDict.clear();
    for (const nlohmann::json& row : GameDataManager::Instance().ClimbTowerConfig) {
        auto tower = std::make_shared<ClimbTowerData>(ClimbTowerDataV0::FromJson(row));
        // allCardList gathers the pictures of all configured towers, active or not, each once.
        // cardList, filled later, holds those of the active tower alone.
        for (const ClimbTowerLevel& level : ParseClimbTowerLevels(tower->dataV0.level, tower->id))
            for (const std::string& card : level.cards)
                if (!Holds(allCardList, card)) allCardList.push_back(card);
        // When several rows are active at once, the last one in the configuration becomes the
        // current tower.
        if (tower->isActive()) curClimbTowerData = tower;
        climbTowers.push_back(std::move(tower));
    }
    LoadProgress();
    if (!curClimbTowerData) {
        // With no active tower, GetPage is called only for its side effect: it destroys a tower
        // page left from before.
        completedActicityCardNum = 0;
        (void)GetPage();
        return;
    }
    InitLevelsInfo();
    bonusInfoDict = ParseClimbTowerBonuses(curClimbTowerData->dataV0.bonus, curClimbTowerData->id);
    // The order matters here: counting needs both the loaded wins and the filled cardList, and
    // GetCurrentScene needs that count together with the levels.
    CountProgress();
    curLevel = GetCurrentScene();
    // A tower whose pictures were all won is completed, also when its flag was never stored for
    // its id (an earlier version kept one flag for every tower).
    if (!cardList.empty() && completedActicityCardNum >= static_cast<int>(cardList.size()) &&
        !curClimbTowerData->isCompleted())
        curClimbTowerData->SetIsCompleted(true);
}

void ClimbTowerActivityManager::InitLevelsInfo() {
    levelInfoDict = ParseClimbTowerLevels(curClimbTowerData->dataV0.level, curClimbTowerData->id);
    // Inserting at the front reverses the order: levels [a, b] and [c] give c, b, a. The last
    // level's pictures therefore come first in cardList.
    for (const ClimbTowerLevel& level : levelInfoDict)
        for (const std::string& card : level.cards) cardList.insert(cardList.begin(), card);
}

std::map<int, BonusItem> ClimbTowerActivityManager::BonusesOf(const ClimbTowerData& tower) const {
    // The comparison is by address, so the current tower reuses its parsed bonuses and another
    // tower's text is parsed on each call.
    if (&tower == curClimbTowerData.get()) return bonusInfoDict;
    return ParseClimbTowerBonuses(tower.dataV0.bonus, tower.id);
}

void ClimbTowerActivityManager::LoadProgress() {
    // Reading storage again loses nothing won in this session, since OnCardCompleted stores each
    // win as soon as it happens.
    gotCardList = PlayerPrefHelper::GetInstance().LoadListFromLocal(gotCardKey);
}

// Only this tower's pictures count: pictures won in an earlier tower do not carry over.
void ClimbTowerActivityManager::CountProgress() {
    completedActicityCardNum = static_cast<int>(std::ranges::count_if(
        cardList, [this](const std::string& card) { return Holds(gotCardList, card); }));
}

// Only the number of wins decides the level, not which pictures they were. With levels of 3 and 4
// pictures, 2 wins give the first level (2 < 3), 3 wins give the second (3 < 7), and 7 wins fall
// through to the last level.
int ClimbTowerActivityManager::GetCurrentScene() const {
    int passed = 0;
    for (const ClimbTowerLevel& level : levelInfoDict) {
        passed += static_cast<int>(level.cards.size());
        if (completedActicityCardNum < passed) return std::stoi(level.key);
    }
    // Every picture won: the tower stays on its last level.
    return levelInfoDict.empty() ? 1 : std::stoi(levelInfoDict.back().key);
}

// ---- page shows and back events ----

void ClimbTowerActivityManager::OnPageShow(UIPage& page) {
    const std::string& name = page.Name();
    if (HidesTheTower(name)) {
        HideAcitivity();
        return;
    }
    if (name != "UIMainMenu") return;
    // Rebuilding here picks up a tower that began or ended since the last show. It also comes
    // before the rookie check, so the picture queries below have current data even while the
    // activity itself stays hidden.
    InitClimbTowerDatas();
    if (ActivityCardSource::Get().IsRookieDuration()) return;
    if (!isRemovedCardFromNew) {
        ClimbTowerActivities::Get().RemoveCardFromNew(cardList);
        isRemovedCardFromNew = true;
    }
    // This comes before the check for a current tower, so bonuses still waiting from an earlier
    // tower are offered even when no tower is active.
    HandOutEndedTowers();
    if (!curClimbTowerData) {
        // A countdown may still be running for a tower that is over.
        timerTask.Stop();
        return;
    }
    HandleActivityCardOnMainList();
    Timer(curClimbTowerData);
    if (!curClimbTowerData->IsReward()) ActiveSuspension(true);
}

void ClimbTowerActivityManager::HandleActivityCardOnMainList() {
    GameDataManager& hub = GameDataManager::Instance();
    for (const std::string& card : cardList) {
        const CardPtr record = hub.GetCardVO(card);
        // Theme pictures stay in their themes.
        if (!record || !record->theme.empty()) continue;
        // categoryId can list several categories, and the picture is taken out of each so that it
        // does not appear on the main list.
        for (const std::string& category : CommonUtil::StringToList(record->categoryId))
            hub.RemoveCardCategoryByID(category, {card});
    }
}

void ClimbTowerActivityManager::OnClickBack(const std::string& cardId) {
    // The data is rebuilt before the check, so a tower that ended during painting does not open
    // its detail view. The view opens only for a picture of the current tower whose painting was
    // entered from the activity.
    InitClimbTowerDatas();
    if (curClimbTowerData && Holds(cardList, cardId) && IsEnterPaintFromActivity) ActiveDetail(true);
}

// ---- completion ----

void ClimbTowerActivityManager::OnCardCompleted(std::string_view cardId) {
    if (!Holds(cardList, cardId)) return;
    // A picture is won once: completing it again counts nothing and grants nothing again.
    if (Holds(gotCardList, cardId)) return;
    curCompletedClimbCardID = std::string(cardId);
    // The win goes into both the list in memory and the stored one. CountProgress reads the memory
    // copy, so the new count is right without a reload.
    gotCardList.emplace_back(cardId);
    PlayerPrefHelper::GetInstance().SaveUniqueToLocal(gotCardKey, cardId);
    CountProgress();
    if (GameDataManager::Instance().GetCardVO(cardId))
        ClimbTowerActivities::Get().GetThirdReward({std::string(cardId)});
    else
        engine::Log::Warning("climb tower: picture {} is not in the catalogue; counted, not granted", cardId);
    UpdateClimbTowerSceneProgress();
}

void ClimbTowerActivityManager::UpdateClimbTowerSceneProgress() {
    const int before = curLevel;
    curLevel = GetCurrentScene();
    const bool completed = completedActicityCardNum >= static_cast<int>(cardList.size());
    // Winning the last picture does not raise the level, because GetCurrentScene stays on the last
    // one, so completion is tested separately to refresh the star then too.
    if (curLevel > before || completed) UpdateStarPosition();
    if (completed && curClimbTowerData && !curClimbTowerData->isCompleted())
        curClimbTowerData->SetIsCompleted(true);
}

// ---- the page ----

UIClimbTower* ClimbTowerActivityManager::GetPage() {
    if (!curClimbTowerData) {
        // The page is destroyed before the cache is trimmed, so that resources only it was using
        // can be released.
        if (UIPage* page = UIPage::TryGetUIPage(_climbTowerPageName)) {
            page->DestroyPage();
            engine::Resources::TrimCache();
        }
        return nullptr;
    }
    // ShowPage runs on each call, also when the page exists already, which hands it the tower
    // chosen by the latest rebuild. The page is then looked up and may still be null, so callers
    // test the result.
    UIPage::ShowPage<UIClimbTower>(UIPage::PageData(curClimbTowerData));
    UIClimbTower* page = UIPage::TryGetUIPage<UIClimbTower>();
    if (page) page->SyncBackKeyPlace();
    return page;
}

void ClimbTowerActivityManager::ActiveSuspension(bool value) {
    // Hiding needs no fresh show of the page: that would put it over the page being opened.
    UIClimbTower* page = value ? GetPage() : UIPage::TryGetUIPage<UIClimbTower>();
    if (page) page->ActiveSuspension(value);
}

void ClimbTowerActivityManager::ActiveDetail(bool value) {
    UIClimbTower* page = value ? GetPage() : UIPage::TryGetUIPage<UIClimbTower>();
    if (page) page->ActiveDetail(value);
}

void ClimbTowerActivityManager::HideAcitivity() {
    ActiveSuspension(false);
    ActiveDetail(false);
}

void ClimbTowerActivityManager::CheckOtherAciticityState(bool isOpen) {
    // The other activities' floating entries are touched only while the main menu is the current
    // page; they are hidden when this one opens and return when it closes.
    if (UIPage::GetCurrentPageType() != EUIPageType::UIMainMenu) return;
    ClimbTowerActivities::Get().ActiveOtherSuspensions(!isOpen);
}

void ClimbTowerActivityManager::ActiveCloseButton(bool value) {
    if (UIClimbTower* page = UIPage::TryGetUIPage<UIClimbTower>()) page->ActiveCloseButton(value);
}

void ClimbTowerActivityManager::UpdateStarPosition() {
    if (!curClimbCellItem) return;
    if (UIClimbTower* page = UIPage::TryGetUIPage<UIClimbTower>()) page->OnUpdateProgress();
}

void ClimbTowerActivityManager::UpdateCardCellItemInfor(const std::string& card,
                                                        ClimbTowerCellItem& cellItem) {
    // A later cell for the same picture replaces the earlier one. The handle lets a reader notice
    // that the cell is gone, where a raw pointer would dangle.
    cardCellItemInfo[card] = engine::Handle<ClimbTowerCellItem>(&cellItem);
}

// ---- bonuses ----

void ClimbTowerActivityManager::PopupRewardWindows() {
    if (!curClimbTowerData || !curClimbTowerData->isCompleted()) return;
    HandOut(*curClimbTowerData, bonusInfoDict);
}

void ClimbTowerActivityManager::HandOut(ClimbTowerData& tower, const std::map<int, BonusItem>& bonuses) {
    // Queuing a bonus does not mark it as taken; that happens in OnBonusTaken. A popup that was
    // never answered is therefore offered again by a later call.
    if (tower.IsReward()) return;
    const std::vector<std::string> taken =
        PlayerPrefHelper::GetInstance().GetClimbTowerTakenBonuses(tower.id);
    PopUpManager* popups = PopUpManager::Instance();
    // The popup on screen was taken off the queue: its bonus must not be queued a second time.
    std::optional<std::string> onScreen;
    if (popups)
        if (auto* shown = dynamic_cast<UIClimbTowerRewardPopup*>(popups->PopUpUI()))
            onScreen = shown->Payload();
    bool left = false;
    for (const auto& [key, item] : bonuses) {
        if (Holds(taken, item.bonusId)) continue;
        left = true;
        const std::string payload = ClimbTowerBonusPayload(item);
        // Only one bonus is skipped for the popup on screen. If two untaken bonuses both have
        // payload X and X is showing, the first is passed over, onScreen is cleared, and the
        // second is queued.
        if (onScreen == payload) {
            onScreen.reset();
            continue;
        }
        if (popups)
            popups->PushPopUpData(PopUpType::ClimbTowerReward, payload);
        else
            engine::Log::Error("climb tower {}: no popup queue for the bonus {}", tower.id, payload);
    }
    // Untaken bonuses keep the tower open, even when there was no popup queue to push them to. A
    // tower without any bonuses is marked rewarded at once.
    if (!left) tower.SetIsReward(true);
}

void ClimbTowerActivityManager::HandOutEndedTowers() {
    // The current tower is left out because PopupRewardWindows handles it.
    for (const std::shared_ptr<ClimbTowerData>& tower : climbTowers)
        if (tower != curClimbTowerData && tower->isCompleted() && !tower->IsReward())
            HandOut(*tower, BonusesOf(*tower));
}

std::shared_ptr<ClimbTowerData> ClimbTowerActivityManager::TowerOfBonus(std::string_view payload) const {
    std::vector<std::shared_ptr<ClimbTowerData>> candidates;
    // A payload does not name its tower, and two towers may offer the same one. The current tower
    // is tried first, then the others in configuration order, and the first with a matching
    // untaken bonus is chosen.
    if (curClimbTowerData) candidates.push_back(curClimbTowerData);
    for (const std::shared_ptr<ClimbTowerData>& tower : climbTowers)
        if (tower != curClimbTowerData) candidates.push_back(tower);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    for (const std::shared_ptr<ClimbTowerData>& tower : candidates) {
        if (!tower->isCompleted() || tower->IsReward()) continue;
        const std::vector<std::string> taken = prefs.GetClimbTowerTakenBonuses(tower->id);
        for (const auto& [key, item] : BonusesOf(*tower))
            if (!Holds(taken, item.bonusId) && ClimbTowerBonusPayload(item) == payload) return tower;
    }
    return nullptr;
}

void ClimbTowerActivityManager::OnBonusTaken(std::string_view payload) {
    const std::shared_ptr<ClimbTowerData> tower = TowerOfBonus(payload);
    if (!tower) {
        engine::Log::Warning("climb tower: no tower waits for the bonus {}", payload);
        return;
    }
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const std::map<int, BonusItem> bonuses = BonusesOf(*tower);
    const std::vector<std::string> taken = prefs.GetClimbTowerTakenBonuses(tower->id);
    for (const auto& [key, item] : bonuses) {
        // One answer settles one bonus. If ids 1 and 2 share a payload, the first answer records 1
        // and stops, leaving 2 waiting. The record has to be stored before HandOut, which reads
        // the taken list again.
        if (Holds(taken, item.bonusId) || ClimbTowerBonusPayload(item) != payload) continue;
        prefs.AddClimbTowerTakenBonus(tower->id, item.bonusId);
        break;
    }
    // Queues what is left (a second bonus of the same text waited behind this one), or marks the
    // tower rewarded.
    HandOut(*tower, bonuses);
}

// ---- countdown ----

void ClimbTowerActivityManager::Timer(std::shared_ptr<ClimbTowerData> tower) {
    // Stopping the old task first keeps a single countdown running, however often the main menu is
    // shown. A null tower just leaves it stopped.
    timerTask.Stop();
    if (!tower) return;
    timerTask = StartTask(TimerTask(tower->GetRemainTime()));
}

engine::Task<> ClimbTowerActivityManager::TimerTask(int remaining) {
    // Zero is waited out as well: a start of 2 waits at 2, 1 and 0, three seconds in all, and
    // leaves -1. The event is raised once after the loop, not on each second.
    while (remaining >= 0) {
        co_await engine::WaitSeconds(1.0);
        --remaining;
    }
    timerEvent.Raise(remaining);
    InitClimbTowerDatas();
    Timer(curClimbTowerData);
}

// ---- queries ----

bool ClimbTowerActivityManager::IsCardGot(std::string_view cardId) const {
    // This tells whether the picture belongs to the current level; the list of wins is not
    // consulted.
    const std::string key = std::to_string(curLevel);
    for (const ClimbTowerLevel& level : levelInfoDict)
        if (level.key == key) return Holds(level.cards, cardId);
    return false;
}

bool ClimbTowerActivityManager::IsCardLocked(std::string_view cardId) const {
    // True for a picture already won, whichever tower it was won in, as gotCardList is not limited
    // to the current one.
    return Holds(gotCardList, cardId);
}
bool ClimbTowerActivityManager::IsActivityCard(std::string_view cardId) const {
    return Holds(allCardList, cardId);
}
bool ClimbTowerActivityManager::IsCurrentActivityCard(std::string_view cardId) const {
    return Holds(cardList, cardId);
}

bool ClimbTowerActivityManager::IsCurrentActivity(std::string_view gid) {
    // An empty gid is refused before the comparison, so it cannot match a tower whose own gid is
    // empty.
    return !gid.empty() && curClimbTowerData && gid == curClimbTowerData->dataV0.gid;
}

std::string ClimbTowerActivityManager::GetCurrentActivityGid() const {
    return curClimbTowerData ? curClimbTowerData->dataV0.gid : "-1";
}

ClimbTowerDuration ClimbTowerActivityManager::GetCurrentClimbTowerDuration() const {
    // Both ends begin at the minimum date and keep it when no tower is active or when their text
    // does not parse, so a caller can meet one real end and one minimum.
    ClimbTowerDuration duration{CommonUtil::MinDate(), CommonUtil::MinDate()};
    if (!curClimbTowerData) return duration;
    const engine::Result<DateTime> start =
        CommonUtil::StringToDateTimeSecond(curClimbTowerData->dataV0.timeStart);
    const engine::Result<DateTime> end =
        CommonUtil::StringToDateTimeSecond(curClimbTowerData->dataV0.timeEnd);
    if (start) duration.start = start.Value();
    // The end is reported a day early: a timeEnd of 2 May 00:00 is given as 1 May 00:00.
    if (end) duration.end = DayBefore(end.Value());
    return duration;
}

std::shared_ptr<ClimbTowerData> ClimbTowerActivityManager::GetNowClimbTowerDataByBannerData(
    const TopBannerCellViewData& bannerData) const {
    for (const std::shared_ptr<ClimbTowerData>& tower : climbTowers) {
        const std::optional<std::int64_t> start = tower->startTime();
        const std::optional<std::int64_t> end = tower->endTime();
        if (!start || !end) continue;
        // A banner without a start accepts any tower start, but one without an end matches
        // nothing. An equal start fails, since the difference must be above 0. The tower may end
        // up to 86,399,999 ms after the banner, and any earlier end passes because the difference
        // is negative. The first match in configuration order is returned.
        const bool startsAfter = !bannerData.startDT || *start - *bannerData.startDT > 0;
        const bool endsWithin = bannerData.endDT && *end - *bannerData.endDT < kDayMilliseconds;
        if (startsAfter && endsWithin) return tower;
    }
    return nullptr;
}

bool ClimbTowerActivityManager::IsWonTowerPicture(std::string_view cardId) {
    if (const ClimbTowerActivityManager* manager = Instance()) return manager->IsCardLocked(cardId);
    // Without a live manager the stored list is read directly under the same key, so the answer
    // does not depend on the manager having been created.
    return Holds(PlayerPrefHelper::GetInstance().LoadListFromLocal(gotCardKey), cardId);
}
