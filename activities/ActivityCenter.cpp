/*
 * Owns the three activity managers and answers questions that span them, such as which activity a
 * picture or gid belongs to. Those lookups ask accumulation, then flop, then the climb tower, and
 * the first match wins. Grants pass through RecordReward, which updates the stored registry, the
 * cached id set and the account, and RefreshAfterGrants then rebuilds the "Activity" category and
 * redraws the pages concerned. Token purchases get their confirm step, toast and report here,
 * while the spending itself is a callback from the caller.
 */
#include "activities/ActivityCenter.h"

#include "activities/RookiePlan.h"

#include "rewards/Warehouse.h"

#include "data/CatalogueQueries.h"
#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "ui/Dialogs.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

GameDataManager& Hub() { return GameDataManager::Instance(); }

using IdSet = std::set<std::string, std::less<>>;
// Registry key to the ids it holds, for the keys read so far.
std::map<std::string, IdSet, std::less<>> g_registries;
// The cache mirrors stored preferences, so a reset drops it and the next lookup reads them again.
const bool g_registriesReset =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_registries.clear(); });

constexpr int kConfirmTextId = 219;
constexpr int kPurchasedTextId = 13;

// The text of a text id with its "{0}" replaced by a value.
std::string FormatText(int textId, std::string_view value) {
    std::string text = TextTable::Get().GetStringById(textId);
    // The search resumes behind the inserted value, so a value that itself contains "{0}" is not
    // expanded again and the loop ends. "Pay {0}" with 30 becomes "Pay 30".
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

}  // namespace

// ---- Creation and page shows ----

void ActivityCenter::Awake() {
    MonoSingleton::Awake();
    // The managers first: their page-show handlers run before this one, so the new-activity flags
    // are set before they are read below.
    engine::Object& object = *GetObject();
    m_accumulation = engine::Handle<AccumulationActivity>(&object.AddComponent<AccumulationActivity>());
    m_flop = engine::Handle<FlopActivity>(&object.AddComponent<FlopActivity>());
    m_climbTower =
        engine::Handle<ClimbTowerActivityManager>(&object.AddComponent<ClimbTowerActivityManager>());
    const auto* self = static_cast<const engine::Entity*>(this);
    UIPage::showPageEvent().Subscribe(self, [this](UIPage& page) { OnPageShow(page); });
    // The main menu needs its category before it first lists pictures, so it is rebuilt when the
    // menu awakes. The lambda captures nothing; self serves as the key for unsubscribing.
    ActivityLibraryPages::Get().MainMenuAwake().Subscribe(self, [] { InitActivityTypeList(); });
}

// The page-show handler captures this and must be gone before the object is.
void ActivityCenter::OnDestroy() {
    const auto* self = static_cast<const engine::Entity*>(this);
    UIPage::showPageEvent().Unsubscribe(self);
    ActivityLibraryPages::Get().MainMenuAwake().Unsubscribe(self);
}

void ActivityCenter::OnPageShow(UIPage& page) {
    const std::string& name = page.Name();
    if (name == "UIMainMenu") {
        // Runs before the flags are read, so a flag raised by the rookie logic is handled in this
        // same show.
        ExecuteRookieActivityLogic();
        AccumulationActivity* accumulation = m_accumulation.Get();
        FlopActivity* flop = m_flop.Get();
        if ((accumulation && accumulation->isNewActivity) || (flop && flop->isNewActivity)) {
            // Both flags are cleared before the single refresh that serves them, so a page show
            // caused by that refresh would not start another.
            if (accumulation) accumulation->isNewActivity = false;
            if (flop) flop->isNewActivity = false;
            RefreshPage(EUIPageType::UIMainMenu);
        }
        return;
    }
    static constexpr std::string_view kLockPages[] = {"UIPaint",     "UITheme",  "UIAchievement",
                                                      "UIThemePage", "UIMyWork", "UINew"};
    // These pages run the rookie logic too, but leave the new-activity flags for the next main
    // menu.
    if (std::ranges::find(kLockPages, name) != std::end(kLockPages)) ExecuteRookieActivityLogic();
}

// ---- Current activity ----

std::string ActivityCenter::GetCurrentActivityGid(std::string_view cardId) const {
    // Gives "-1" when no manager claims the picture, and also when the claiming manager has no gid
    // to offer.
    if (const AccumulationActivity* accumulation = m_accumulation.Get();
        accumulation && accumulation->IsCurrentActivityCard(cardId))
        return accumulation->GetCurrentActivityGid().value_or("-1");
    if (const FlopActivity* flop = m_flop.Get(); flop && flop->IsCurrentActivityCard(cardId))
        return flop->GetCurrentActivityGid().value_or("-1");
    if (const ClimbTowerActivityManager* tower = m_climbTower.Get();
        tower && tower->IsCurrentActivityCard(cardId))
        return tower->GetCurrentActivityGid();
    return "-1";
}

VTLActivity ActivityCenter::GetCurrentActivity(std::string_view gid) const {
    if (const AccumulationActivity* accumulation = m_accumulation.Get();
        accumulation && accumulation->IsCurrentActivity(gid))
        return VTLActivity::Accumulation;
    if (const FlopActivity* flop = m_flop.Get(); flop && flop->IsCurrentActivity(gid))
        return VTLActivity::Flop;
    // Asked statically, so ClimbTower can be the answer even while the tower's handle is empty;
    // GetCurrentActivityDuration checks for that.
    if (ClimbTowerActivityManager::IsCurrentActivity(gid)) return VTLActivity::ClimbTower;
    return VTLActivity::None;
}

Duration ActivityCenter::GetCurrentActivityDuration(std::string_view gid) const {
    switch (GetCurrentActivity(gid)) {
        case VTLActivity::Accumulation:
            // No null check is needed: GetCurrentActivity gives Accumulation only after finding a
            // live manager, and the same holds for Flop below.
            return m_accumulation.Get()->GetCurrentActivityShowDuration();
        case VTLActivity::Flop:
            return m_flop.Get()->GetCurrentActivityShowDuration();
        case VTLActivity::ClimbTower:
            if (const ClimbTowerActivityManager* tower = m_climbTower.Get()) {
                const ClimbTowerDuration window = tower->GetCurrentClimbTowerDuration();
                // The tower's window is converted to UTC milliseconds to fit the Duration the
                // other two managers return directly.
                return {window.start.ToUtcMilliseconds(), window.end.ToUtcMilliseconds()};
            }
            break;
        case VTLActivity::None:
            break;
    }
    // No matching activity, or a tower without its manager, gives a default Duration.
    return {};
}

bool ActivityCenter::CurrentActivityIsBack(std::string_view gid) const {
    switch (GetCurrentActivity(gid)) {
        case VTLActivity::Accumulation:
            return m_accumulation.Get()->CurrentActivityIsBack();
        case VTLActivity::Flop:
            return m_flop.Get()->CurrentActivityIsBack();
        // The climb tower is never reported as back; CurrentCardIsBack leaves it out as well.
        default:
            return false;
    }
}

bool ActivityCenter::CurrentCardIsBack(std::string_view cardId) const {
    if (const AccumulationActivity* accumulation = m_accumulation.Get();
        accumulation && accumulation->IsCurrentActivityCard(cardId))
        return accumulation->CurrentActivityIsBack();
    if (const FlopActivity* flop = m_flop.Get(); flop && flop->IsCurrentActivityCard(cardId))
        return flop->CurrentActivityIsBack();
    return false;
}

bool ActivityCenter::IsActivityCard(std::string_view cardId) const {
    const AccumulationActivity* accumulation = m_accumulation.Get();
    const FlopActivity* flop = m_flop.Get();
    const ClimbTowerActivityManager* tower = m_climbTower.Get();
    // A manager that does not exist counts as not holding the picture.
    return (accumulation && accumulation->IsActivityCard(cardId)) || (flop && flop->IsActivityCard(cardId)) ||
           (tower && tower->IsActivityCard(cardId));
}

bool ActivityCenter::IsCurrentActivityCard(std::string_view cardId) const {
    const AccumulationActivity* accumulation = m_accumulation.Get();
    const FlopActivity* flop = m_flop.Get();
    const ClimbTowerActivityManager* tower = m_climbTower.Get();
    return (accumulation && accumulation->IsCurrentActivityCard(cardId)) ||
           (flop && flop->IsCurrentActivityCard(cardId)) || (tower && tower->IsCurrentActivityCard(cardId));
}

bool ActivityCenter::IsRookieUser() const {
    // A stored login value of 0 makes the player a rookie without consulting the plan.
    if (PlayerPrefHelper::GetInstance().ALREADY_lOGIN() == 0) return true;
    return RookiePlan::IsRookieActivityValid();
}

bool ActivityCenter::IsRookieDuration() const {
    // Stricter than IsRookieUser: the plan must be valid and not ended, and the login value plays
    // no part.
    return !RookiePlan::IsRookieEnd() && RookiePlan::IsRookieActivityValid();
}

void ActivityCenter::RemoveLockTheme(std::string_view themeId) {
    // An id that is not in the set is ignored, so removing a theme twice does no harm.
    if (const auto found = _lockThemeHashSet.find(themeId); found != _lockThemeHashSet.end())
        _lockThemeHashSet.erase(found);
}

// ---- Jumps ----

void ActivityCenter::JumpToActivityPage() { ActivityLibraryPages::Get().JumpToActivityCategory(); }

void ActivityCenter::JumpToThemePage(const CardPtr& card) {
    // A card without theme data opens nothing.
    if (const std::optional<nlohmann::json> theme = CommonUtil::GetThemeGeneralCellViewDataByCardVO(card))
        ActivityLibraryPages::Get().ShowThemePage(*theme);
}

bool ActivityCenter::IsCanFlopPoker() const {
    FlopActivity* flop = m_flop.Get();
    if (!flop) return false;
    const std::optional<FlopProgress> progress = FlopActivity::GetFlopProgress(flop->GetCurrentActiveData());
    // Chances left do not help once every reward is taken: 2 chances with isGetAllReward set gives
    // false.
    return progress && !progress->isGetAllReward && progress->flopChanceToday > 0;
}

// ---- The registry and the "Activity" category ----

void ActivityCenter::InitActivityTypeList() {
    const std::string key(ConstantUtils::activityTypeStr);
    // The old category goes first, so the rebuild replaces it instead of adding to it. With
    // nothing won it stays absent.
    Hub().RemoveCardCategory(key);
    // A picture in several registries is listed once, at its newest grant.
    PlayerPrefHelper::TickMap won;
    // The order of the sources decides ties, because the stable sort below keeps equal times as
    // they were added: accumulation, flop, then third-party.
    for (const PlayerPrefHelper::TickMap& source :
         {AccumulationActivity::GetHistoryNormalRewardDic(), FlopActivity::GetHistoryNormalRewardDic(),
          GetThirdHistoryNormalRewardDic()}) {
        for (const auto& [id, ticks] : source) {
            // The larger time wins, so a real time replaces the -1 of an undated entry: -1 and 500
            // for the same id give 500.
            auto known = std::ranges::find_if(won, [&id](const auto& entry) { return entry.first == id; });
            if (known == won.end())
                won.emplace_back(id, ticks);
            else
                known->second = std::max(known->second, ticks);
        }
    }
    if (won.empty()) return;
    // Newest first; pictures without a time (-1) come last.
    std::ranges::stable_sort(won, [](const auto& a, const auto& b) { return a.second > b.second; });
    auto ids = std::make_shared<CardIdList>();
    for (const auto& entry : won) ids->push_back(entry.first);
    engine::Log::Info("[Activity] category Activity: {}", fmt::join(*ids, ","));
    Hub().AddCardCategory(key, std::move(ids));
}

bool ActivityCenter::IsRewardUnlock(std::string_view cardId) {
    return AccumulationActivity::IsRewardUnlock(cardId) || FlopActivity::IsRewardUnlock(cardId) ||
           IsThirdRewardUnlock(cardId);
}

bool ActivityCenter::IsThirdRewardUnlock(std::string_view cardId) {
    return IsInRegistry(kThirdRewardKey, cardId);
}

// The first question about a key loads its ids from the store; later ones are answered from
// memory. A change to the store that bypasses RecordReward stays unseen until ForgetRegistries or
// a process reset.
bool ActivityCenter::IsInRegistry(std::string_view registryKey, std::string_view cardId) {
    (void)g_registriesReset;
    auto found = g_registries.find(registryKey);
    if (found == g_registries.end()) {
        PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
        IdSet ids;
        // The older accumulation registry is a plain list; the others hold "id:ticks" entries.
        if (registryKey == AccumulationActivity::kOldRewardKey) {
            for (std::string& id : prefs.LoadListFromLocal(registryKey)) ids.insert(std::move(id));
        } else {
            for (auto& [id, ticks] : prefs.LoadDicFromLocal(registryKey)) ids.insert(std::move(id));
        }
        // An empty set is cached too, so a registry without entries is not read again on each
        // question.
        found = g_registries.emplace(std::string(registryKey), std::move(ids)).first;
    }
    return found->second.contains(cardId);
}

// Call this after the stored registries change by another route; the next lookup then loads them
// afresh.
void ActivityCenter::ForgetRegistries() { g_registries.clear(); }

PlayerPrefHelper::TickMap ActivityCenter::GetThirdHistoryNormalRewardDic() {
    return NormalRewards(kThirdRewardKey);
}

std::int64_t ActivityCenter::RewardUnlockTime(std::string_view registryKey, std::string_view cardId) {
    // Reads the store each time, since the cached sets hold ids without their times. An id that is
    // not found gives -1, the same value that marks an undated win.
    for (const auto& [id, ticks] : PlayerPrefHelper::GetInstance().LoadDicFromLocal(registryKey))
        if (id == cardId) return ticks;
    return -1;
}

PlayerPrefHelper::TickMap ActivityCenter::NormalRewards(std::string_view registryKey) {
    PlayerPrefHelper::TickMap history;
    for (auto& [id, ticks] : PlayerPrefHelper::GetInstance().LoadDicFromLocal(registryKey)) {
        const CardPtr card = Hub().GetCardVO(id);
        // Pictures missing from the catalogue and theme pictures are left out here but remain in
        // the registry, so IsInRegistry still finds them.
        if (card && !card->IsThemeCard()) history.emplace_back(id, ticks);
    }
    return history;
}

CardPtr ActivityCenter::RecordReward(std::string_view registryKey, const std::string& cardId) {
    // Writes the grant under the player's local date and time, then brings the cache and the
    // account into line. The result is null for an id outside the catalogue, although the grant is
    // recorded, so callers must check it or look the id up beforehand.
    PlayerPrefHelper::GetInstance().SaveUniqueToLocal(registryKey, cardId,
                                                      CommonUtil::GetLocalDateTime().fields);
    // Only a set already loaded is extended. Creating one here would leave it with this single id,
    // and IsInRegistry would then take it for the full registry.
    if (const auto read = g_registries.find(registryKey); read != g_registries.end())
        read->second.insert(cardId);
    // The account keeps its copy of the record a second behind the store; a restart reads the
    // account's, so a grant goes to it at once.
    if (OfflineAccountManager* account = OfflineAccountManager::Instance()) account->StoreRecordNow();
    return Hub().GetCardVO(cardId);
}

void ActivityCenter::RefreshAfterGrants(bool normalPicture, bool themePicture) {
    // The category is rebuilt before the main menu refreshes, so the menu lists the new picture. A
    // batch with both kinds refreshes both pages, and one with neither does nothing.
    if (normalPicture) {
        ActivityLibraryPages::Get().MarkNewActivityCard();
        InitActivityTypeList();
        RefreshPage(EUIPageType::UIMainMenu);
    }
    if (themePicture) RefreshPage(EUIPageType::UIThemePage);
}

void ActivityCenter::GetThirdReward(const std::vector<std::string>& cardList) {
    bool normalPicture = false;
    bool themePicture = false;
    for (const std::string& id : cardList) {
        // Unlike the accumulation grants, an unknown id is skipped before it is recorded. That is
        // also why the card returned below can be used without a null check.
        if (!Hub().GetCardVO(id)) {
            engine::Log::Warning("[Activity] granted picture {} is not in the catalogue; not recorded", id);
            continue;
        }
        const CardPtr card = RecordReward(kThirdRewardKey, id);
        engine::Log::Info("[Activity] third-party grant {}", id);
        (card->IsThemeCard() ? themePicture : normalPicture) = true;
    }
    RefreshAfterGrants(normalPicture, themePicture);
}

void ActivityCenter::RefreshPage(EUIPageType page) {
    // Other page types are ignored.
    if (page == EUIPageType::UIMainMenu)
        ActivityLibraryPages::Get().RefreshMainMenu();
    else if (page == EUIPageType::UIThemePage)
        ActivityLibraryPages::Get().RefreshThemePage();
}

void ActivityCenter::RemoveCardFromNew(const std::vector<std::string>& cardList) {
    Hub().RemoveCardCategory(std::string(GameDataManager::newTypeString), cardList);
}

void ActivityCenter::PutBackIntoCategory(std::string_view categoryId, const std::string& cardId) {
    // The caller gives the category's id, while pictures are filed under its category value, so
    // the configuration is searched to translate one into the other. An unknown id changes
    // nothing.
    for (const CategoryPtr& category : Hub().CategoryConfig()) {
        if (category->id != categoryId) continue;
        Hub().AddCardCategory(category->category, std::make_shared<CardIdList>(CardIdList{cardId}));
        return;
    }
}

// ---- Token purchases ----

void ActivityCenter::ConfirmTokenPurchase(int cost, std::function<void()> spend) {
    // A negative cost is dropped silently: spend does not run and no dialog opens.
    if (cost < 0) return;
    // The line itself still counts as small: with a line of 20, a cost of 20 is spent at once and
    // 21 asks first.
    if (cost <= Warehouse::TokenConfirmLine()) {
        spend();
        return;
    }
    engine::Log::Info("[Activity] token purchase of {} asks first", cost);
    UIPage::ShowPage<UITwoButtonWindow>(UIPage::PageData(FormatText(kConfirmTextId, std::to_string(cost))));
    // The window can be fetched only after ShowPage, so the callback is attached last. It runs
    // from the Yes button; if no window is found it is discarded and nothing is spent.
    if (auto* window = UIPage::TryGetUIPage<UITwoButtonWindow>()) window->OnYesButtonClick = std::move(spend);
}

void ActivityCenter::ShowPurchaseToast() { UIPage::ShowPage<UIToast>(UIPage::PageData(kPurchasedTextId)); }

void ActivityCenter::ReportToken(BI_Token_Scene scene, BI_Token_Action action, std::string_view gid,
                                 std::string_view id, int change) {
    // The balance is read at the time of the report, so the tokens must have moved before the
    // call, as in AccumulationActivity::SpendToken: 50 tokens less a cost of 20 report change 20
    // and balance 30.
    const int balance = Warehouse::Token();
    engine::Log::Info("[Activity] token {} of {} for {}_{}; balance {}",
                      action == BI_Token_Action::Get ? "grant" : "payment", change, gid, id, balance);
    // Tracking takes one id for the row, joined from both parts: gid 3 and id 12 become "3_12".
    // Without a tracking manager the log line is the sole trace.
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportToken(BI_Token_Type::ColorToken, scene, action, fmt::format("{}_{}", gid, id), change,
                              balance);
}
