/*
 * Decides which categories carry a red dot and tells listeners when the New category's dot
 * changes. SaveRedDotState scans the catalogue and fills newThemes; InitState then consults that
 * list as each category cell is made, and goes through SetRedDotState or CancelRedDot. Both store
 * the state under the category's display name before the New dot's event is raised. Since names
 * serve as keys, the New category's own name must equal text 18 for its dot to show.
 */
#include "rewards/RedDotManager.h"

#include "rewards/Restriction.h"

#include "ui/UIPage.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "core/CardVO.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"

#include <algorithm>

namespace {

constexpr int kNewCategoryText = 18;

engine::Handle<RedDotManager> g_instance;
engine::Event<bool> g_onNewDotChanged;
// Drops the handle and the listeners at a process reset, as both are globals that outlive the
// manager.
const bool g_instanceReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    g_instance = {};
    g_onNewDotChanged.Clear();
});

engine::LocalDateTime LocalNow() {
    return engine::WallClock::ToLocal(engine::WallClock::UtcNowMilliseconds());
}

// The category bar's name of a category: the text of its name's text id, else its key.
std::string DisplayName(const CategoryVO& category) {
    const int textId = CatalogueInt(category.name, -1);
    return textId < 0 ? category.category : TextTable::Get().GetStringById(textId);
}

// The account's list decides alone when there is an account manager; the preferences are asked
// only without one.
bool PaintedNew(const std::string& cardId) {
    if (const OfflineAccountManager* account = OfflineAccountManager::Instance())
        return std::ranges::find(account->paintedNewIdsList, cardId) != account->paintedNewIdsList.end();
    return PlayerPrefHelper::GetInstance().ExistCertainData(ConstantUtils::PaintedNewPictureID, cardId);
}

}  // namespace

RedDotManager* RedDotManager::instance() {
    (void)g_instanceReset;
    return g_instance.Get();
}

engine::Event<bool>& RedDotManager::OnNewDotChanged() {
    (void)g_instanceReset;
    return g_onNewDotChanged;
}

std::string RedDotManager::NewCategoryName() { return TextTable::Get().GetStringById(kNewCategoryText); }

void RedDotManager::Awake() { g_instance = engine::Handle<RedDotManager>(this); }

void RedDotManager::OnDestroy() {
    // Another manager may have taken the handle in its Awake; that one must stay registered.
    if (g_instance.Get() == this) g_instance = {};
}

// isInited is set only once a scan on the main menu has found a new, unpainted picture. Each
// earlier return leaves it false, so a later call scans again, also renewing the names, the click
// time and the free-card mark.
void RedDotManager::SaveRedDotState(bool flag) {
    if (isInited) return;
    newThemes.clear();
    const EUIPageType page = UIPage::GetCurrentPageType();
    InitCateDict();
    m_clickTime = PlayerPrefHelper::GetInstance().TimeClickNew();
    if (Restriction* restriction = Restriction::Instance())
        restriction->isHasFreeCard = flag && restriction->isShowFree;
    GameDataManager& hub = GameDataManager::Instance();
    if (page != EUIPageType::UIMainMenu || hub.CardsConfig().empty()) return;
    const bool anyNewUnpainted = std::ranges::any_of(
        hub.CardsConfig(), [](const CardPtr& card) { return card && card->isNew && !PaintedNew(card->id); });
    if (!anyNewUnpainted) return;
    // The New category by its key: its id differs between catalogues.
    for (const CategoryPtr& category : hub.CategoryConfig()) {
        if (!category || category->category != GameDataManager::newTypeString) continue;
        // Relies on InitCateDict having run above; an id missing from catesDict would give an
        // empty name.
        const std::string name = GetThemeName(category->id);
        if (std::ranges::find(newThemes, name) == newThemes.end()) newThemes.push_back(name);
    }
    isInited = true;
}

void RedDotManager::InitCateDict() {
    catesDict.clear();
    for (const CategoryPtr& category : GameDataManager::Instance().CategoryConfig())
        if (category) catesDict.emplace(category->id, DisplayName(*category));
}

std::string RedDotManager::GetThemeName(std::string_view cateId) const {
    const auto found = catesDict.find(cateId);
    return found == catesDict.end() ? std::string() : found->second;
}

// Compares with the day's local midnight: for 14:30 on the 5th, a click at 09:10 that day counts
// and one at 23:59 on the 4th does not. A click on a later day counts too, and with no recorded
// click the answer is false.
bool RedDotManager::GetClickTime(const engine::LocalDateTime& day) const {
    if (!m_clickTime) return false;
    engine::LocalDateTime midnight = day;
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    return engine::WallClock::FromLocal(*m_clickTime) > engine::WallClock::FromLocal(midnight);
}

bool RedDotManager::InitState(std::string_view theme, bool isNew) {
    if (!isNew || std::ranges::find(newThemes, theme) != newThemes.end()) {
        SetRedDotState(theme);
        return true;
    }
    CancelRedDot(theme, RedDotCancel::Unopened);
    return false;
}

void RedDotManager::SetRedDotState(std::string_view theme) {
    PlayerPrefHelper::GetInstance().SetRedDotState(theme, true);
    ShowRedDot(theme);
}

void RedDotManager::CancelRedDot(std::string_view theme, RedDotCancel why) {
    // Taken off the list so that a cell made later with isNew does not light the dot again. The
    // click time stored below leaves m_clickTime as the scan read it.
    std::erase(newThemes, theme);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetRedDotState(theme, false);
    // Only the player's opening of the New category is a visit the free pictures ask about.
    if (why == RedDotCancel::Opened && theme == NewCategoryName()) prefs.SetTimeClickNew(LocalNow());
    HideRedDot(theme);
}

void RedDotManager::ShowRedDot(std::string_view theme) {
    if (theme != NewCategoryName()) return;
    // Set before the event, so a listener reading the flag sees the new state. The event is raised
    // even if the dot was already on.
    isRedDotShowing = true;
    g_onNewDotChanged.Raise(true);
}

void RedDotManager::HideRedDot(std::string_view theme) {
    if (theme != NewCategoryName()) return;
    isRedDotShowing = false;
    g_onNewDotChanged.Raise(false);
}
