/*
 * Builds and drives the achievement page: two list pages in a horizontal pager, with a toggle
 * strip that follows it. The toggle and the pager tell one another of a change through events, so
 * a tap turns the page and a swipe moves the indicator. Awake makes hidden templates for the pages
 * and their cells; Refresh then passes the page templates to the pager through RefreshList, and a
 * list page takes its own entries from the achievement model in SetData. From then on the page
 * answers the scroller's questions about count, height and cells, and keeps its scroll offset in
 * the page data.
 */
#include "rewards/UIAchievement.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/AchievementViews.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/GameFruitionCell.h"
#include "rewards/ThemeFruitionCell.h"
#include "rewards/UIFruitionPopup.h"
#include "rewards/UIFruitionRewardPopup.h"

#include "services/analytics/TrackingManager.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "data/GameDataManager.h"

#include "ui/PopUpManager.h"
#include "ui/ScrollViews.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr std::string_view kGameCellTemplate = "UI/Prefabs/fruition/gameFruitionCell";
constexpr std::string_view kWideGameCellTemplate = "UI/Prefabs/fruition/gameFruitionCell1";
constexpr std::string_view kThemeRowTemplate = "UI/Prefabs/fruition/themeFruition_2";
constexpr std::string_view kWideThemeRowTemplate = "UI/Prefabs/fruition/themeFruition_3";
constexpr float kGameCellHeight = 330.0f;
constexpr float kThemeRowHeight = 400.0f;

bool Wide() {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

// A list page from its template: the vertical list over the template's "Rows", and the page view.
engine::Handle<AchievementListPage> MakeListPage(engine::Object& holder, std::string_view path,
                                                 engine::Handle<GameFruitionCellNew> gameCell,
                                                 engine::Handle<ThemeFruition2> themeRow) {
    engine::Object* page = engine::Templates::Instantiate(holder.GetWorld(), path, &holder);
    if (!page) {
        engine::Log::Error("[UIAchievement] no list page template at {}", path);
        return {};
    }
    engine::Object* rows = page->FindChild("Rows");
    auto& scroll = page->AddComponent<ScrollRectNested>();
    if (rows) scroll.SetContent(&engine::GetRectTransform(*rows));
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    // The scroller has to be on the object before the page view is added, because
    // AchievementListPage looks it up in its Awake.
    auto& list = page->AddComponent<engine::Scroller>();
    list.SetScrollDirection(engine::ScrollDirection::Vertical);
    list.SetPadding(24.0f, 260.0f);
    auto& view = page->AddComponent<AchievementListPage>();
    view.cellIdentifier = std::string(path);
    view.gameCellTemplate = gameCell;
    view.themeRowTemplate = themeRow;
    return engine::Handle<AchievementListPage>(&view);
}

// The identifier is the template's path, so the narrow and the wide cells carry different ones. A
// missing template is logged and gives an empty handle, for which GetCellView later returns null.
template <typename Cell>
engine::Handle<Cell> MakeCell(engine::Object& holder, std::string_view path) {
    engine::Object* cell = engine::Templates::Instantiate(holder.GetWorld(), path, &holder);
    if (!cell) {
        engine::Log::Error("[UIAchievement] no cell template at {}", path);
        return {};
    }
    auto& view = cell->AddComponent<Cell>();
    view.cellIdentifier = std::string(path);
    return engine::Handle<Cell>(&view);
}

}  // namespace

// ---- FruitionToggle ----

void FruitionToggle::Bind(engine::Object& strip) {
    toggleBG = engine::Handle<engine::Object>(strip.FindChild("ToggleBG"));
    toggleOn = engine::Handle<engine::Object>(strip.FindChild("ToggleBG/ToggleOn"));
    btnGameFruition = engine::Handle<engine::Object>(strip.FindChild("ToggleBG/btnGameFruition"));
    btnThemeFruition = engine::Handle<engine::Object>(strip.FindChild("ToggleBG/btnThemeFruition"));
    redDotObjGameFruition =
        engine::Handle<engine::Object>(strip.FindChild("ToggleBG/btnGameFruition/redDot"));
    redDotObjThemeFruition =
        engine::Handle<engine::Object>(strip.FindChild("ToggleBG/btnThemeFruition/redDot"));
    for (auto [button, textId] :
         {std::pair{btnGameFruition.Get(), kGameText}, std::pair{btnThemeFruition.Get(), kThemeText}})
        if (button)
            if (engine::Text* label = button->FindChild<engine::Text>("Text").Get())
                label->SetText(TextTable::Get().GetStringById(textId));
    ui_view::OnClick(btnGameFruition.Get(), [this] { OnBtnGameFruitionClick(); });
    ui_view::OnClick(btnThemeFruition.Get(), [this] { OnBtnThemeFruitionClick(); });
}

// A tap on the side already shown is ignored. Otherwise the listeners hear of the new index first,
// and then the indicator moves; ToggleMoveTo is what records the index.
void FruitionToggle::DoClickAction(int index) {
    if (index == _lastIndex) return;
    OnButtonClickEvent.Raise(index);
    ToggleMoveTo(index, 0.2f);
}

// Index 0 is the game side and 1 the theme side. Another index is recorded, but nothing moves and
// the type stays. The pager's event calls this directly, without raising OnButtonClickEvent, so a
// swipe does not send the pager a second page change.
void FruitionToggle::ToggleMoveTo(int index, float duration) {
    _lastIndex = index;
    if (index == 1) {
        if (engine::Object* button = btnThemeFruition.Get()) ToggleMoveToButton(*button, duration);
        curFruitionType = UIAchievementType::ThemeAchievement;
    } else if (index == 0) {
        if (engine::Object* button = btnGameFruition.Get()) ToggleMoveToButton(*button, duration);
        curFruitionType = UIAchievementType::GameAchievement;
        if (FruitionManager* manager = FruitionManager::Instance()) manager->SetIsJumpToThemeFruition(false);
        FruitionDataManager::Instance().UpdateSecond();
    }
}

void FruitionToggle::ToggleMoveToButton(engine::Object& targetButton, float duration) {
    engine::Object* indicator = toggleOn.Get();
    if (!indicator) return;
    engine::GraphicRaycaster* raycaster = nullptr;
    // The raycaster may sit on any ancestor, so the search climbs from the indicator until it
    // finds one; with none, touches are simply not held back.
    for (engine::Object* up = indicator; up && !raycaster; up = up->Parent())
        raycaster = up->GetComponent<engine::GraphicRaycaster>();
    const engine::Handle<engine::GraphicRaycaster> input(raycaster);
    const engine::Handle<engine::Text> label(targetButton.FindChild<engine::Text>("Text"));
    auto arrive = [this, input, label] {
        // The old label is dimmed before the new one is lit: when both are the same label, it ends
        // lit.
        if (engine::Text* last = _lastText.Get()) last->SetColor(colorToggleOff);
        if (engine::Text* now = label.Get()) now->SetColor(colorToggleOn);
        _lastText = label;
        if (engine::GraphicRaycaster* live = input.Get()) live->SetEnabled(true);
    };
    const float targetX = targetButton.GetTransform().LocalPosition().x;
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    // With no tween manager or no duration the indicator jumps and the arrival steps run at once.
    // A move still under way is stopped first, or it would go on pulling the indicator to its own
    // target.
    if (!tweens || duration <= 0.0f) {
        if (tweens) tweens->KillTweensOf(indicator);
        engine::Transform& transform = indicator->GetTransform();
        transform.SetLocalPosition({targetX, transform.LocalPosition().y, transform.LocalPosition().z});
        arrive();
        return;
    }
    // No touch reaches the UI while the indicator moves; a killed move gives the touches back too.
    if (raycaster) raycaster->SetEnabled(false);
    tweens->KillTweensOf(indicator);
    engine::DoLocalMoveX(indicator->GetTransform(), targetX, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete(arrive)
        .OnKill([input] {
            if (engine::GraphicRaycaster* live = input.Get()) live->SetEnabled(true);
        });
}

// ---- AchievementListPage ----

void AchievementListPage::Awake() {
    TypePageView::Awake();
    m_scroller = engine::Handle<engine::Scroller>(GetObject()->GetComponent<engine::Scroller>());
    engine::Scroller* list = m_scroller.Get();
    if (!list) return;
    list->SetDelegate(this);
    list->scrollerScrolled.RemoveAllListeners();
    list->scrollerScrolled.AddListener(
        [this](engine::Scroller& rows, engine::Vector2, float position) {
            // A page laid out under the pager takes its height after its list was placed, which reads
            // as a scroll: until the player drags it, the page keeps the offset it was given.
            engine::ScrollRect* rect = rows.GetScrollRect();
            if (rect && rect->IsDragging()) m_dragged = true;
            const float height = engine::GetRectTransform(*GetObject()).Height();
            if (height != m_height) {
                // Stored before the position is set: if setting it raises this event again, the
                // height matches and the handler does not come back into this branch. Leaving
                // early keeps the layout's own offset out of the page data; with 800 saved and a
                // first report of 0, the 800 stays.
                m_height = height;
                if (!m_dragged) {
                    if (rect) rect->StopMovement();
                    if (thisData) rows.SetScrollPosition(thisData->YOffset);
                    return;
                }
            }
            if (thisData) thisData->SetScrollOffset(position);
        },
        this);
}

bool AchievementListPage::IsGamePage() const {
    // False until the page has its data, so a page asked before SetData counts as a theme page.
    return thisData && thisData->typeContent == UIAchievement::kGameType;
}

// The order is fixed: the base takes the data first, because IsGamePage reads thisData; the
// entries come next, because the reload asks for their count; the saved offset is set after the
// reload, which starts at the top. m_dragged is cleared so that the coming layout change is not
// taken for the player's scroll.
void AchievementListPage::SetData(std::shared_ptr<TypePageViewData> data) {
    if (!data) return;
    TypePageView::SetData(std::move(data));
    m_entries = FruitionDataManager::Instance().GetUpdatedFrutionDatas(IsGamePage() ? 1 : 2);
    m_dragged = false;
    engine::Scroller* list = m_scroller.Get();
    if (!list) return;
    list->ReloadData(0.0f);
    list->SetScrollPosition(thisData->YOffset);
    // The page has its size once the pager laid it out: the jump to the focus waits a frame.
    m_focus.Stop();
    m_focus = StartTask(FocusNextFrame());
}

engine::Task<> AchievementListPage::FocusNextFrame() {
    auto laidOut = engine::NextFrame();
    co_await laidOut;
    ScrollToFocus();
}

// Finds one row to jump to: the achievement the manager holds as looked at, or else the last of
// the newly completed ones. The manager's id is cleared after use, so the next fill does not jump
// to it again. With no match row stays -1 and the saved offset holds. An empty list returns before
// that and keeps the id for a later fill.
void AchievementListPage::ScrollToFocus() {
    engine::Scroller* list = m_scroller.Get();
    FruitionManager* manager = FruitionManager::Instance();
    if (!list || m_entries.empty()) return;
    FruitionDataManager& model = FruitionDataManager::Instance();
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    int row = -1;
    if (IsGamePage()) {
        std::string focus = manager ? manager->curLookedToGameFruitionID() : std::string();
        int group = -1;
        if (const FruitionDataPtr looked = model.GetFruitionData(focus)) {
            group = looked->groupID();
        } else if (const std::vector<std::string> fresh = prefs.currentCompletedGameFruitionIDs();
                   !fresh.empty()) {
            group = CatalogueInt(fresh.back(), -1);
        }
        // A game page has one entry a row, so the entry's index is the row. The loop runs on after
        // a match, so with several entries of a group the last one counts.
        for (std::size_t i = 0; i < m_entries.size() && group >= 0; ++i)
            if (m_entries[i]->groupID() == group) row = static_cast<int>(i);
        if (manager) manager->SetCurLookedToGameFruitionID({});
    } else {
        std::string focus = manager ? manager->curLookedToThemeFruitionID() : std::string();
        if (focus.empty())
            if (const std::vector<std::string> fresh = prefs.currentCompletedThemeFruitionIDs();
                !fresh.empty())
                focus = fresh.back();
        // Two medals share a row: entry 4 and entry 5 both give row 2.
        for (std::size_t i = 0; i < m_entries.size() && !focus.empty(); ++i)
            if (m_entries[i]->idText() == focus) row = static_cast<int>(i / 2);
        if (manager) manager->SetCurLookedToThemeFruitionID({});
    }
    if (row >= 0) list->JumpToDataIndex(row);
}

int AchievementListPage::GetNumberOfCells(engine::Scroller&) {
    const auto count = static_cast<int>(m_entries.size());
    // Rounded up for the odd one: 7 theme entries need 4 rows.
    return IsGamePage() ? count : (count + 1) / 2;
}

float AchievementListPage::GetCellViewSize(engine::Scroller&, int) {
    // On wide screens rows are a fifth higher: 330 becomes 396 and 400 becomes 480.
    return (IsGamePage() ? kGameCellHeight : kThemeRowHeight) * (Wide() ? 1.2f : 1.0f);
}

engine::CellView* AchievementListPage::GetCellView(engine::Scroller& list, int position, int) {
    const auto index = static_cast<std::size_t>(position);
    if (IsGamePage()) {
        GameFruitionCellNew* cellTemplate = gameCellTemplate.Get();
        auto* cell =
            cellTemplate ? dynamic_cast<GameFruitionCellNew*>(list.GetCellView(*cellTemplate)) : nullptr;
        if (!cell || index >= m_entries.size()) return cell;
        cell->InitData(m_entries[index]);
        cell->GetObject()->SetName("gameFruitionCell_" + std::to_string(position + 1));
        return cell;
    }
    ThemeFruition2* rowTemplate = themeRowTemplate.Get();
    auto* row = rowTemplate ? dynamic_cast<ThemeFruition2*>(list.GetCellView(*rowTemplate)) : nullptr;
    if (!row) return nullptr;
    // An index past the end gives an empty id. With 5 entries, row 2 asks for entries 4 and 5, and
    // the second medal of the row, having no data, is hidden.
    auto at = [this](std::size_t i) { return i < m_entries.size() ? m_entries[i]->idText() : std::string(); };
    row->SetDataBase(at(2 * index), at(2 * index + 1));
    return row;
}

// Searches the cells the scroller has active, so a group scrolled out of view gives null even
// though its entry is in m_entries.
GameFruitionCellNew* AchievementListPage::GameCellOf(int groupId) const {
    engine::Scroller* list = m_scroller.Get();
    if (!list) return nullptr;
    for (const engine::Handle<engine::CellView>& handle : list->ActiveCellViews())
        if (auto* cell = dynamic_cast<GameFruitionCellNew*>(handle.Get());
            cell && cell->fruitData && cell->fruitData->groupID() == groupId)
            return cell;
    return nullptr;
}

// The entries are kept on recycling; SetData replaces them.
void AchievementListPage::RecyclePageView() {}

// ---- UIAchievement ----

UIAchievement::~UIAchievement() { FruitionManager::OnRewardGranted.Unsubscribe(this); }

void UIAchievement::Awake(engine::Object& view) {
    UIPage::Awake(view);
    if (engine::Object* pager = view.FindChild("HorPageController")) {
        auto& pages = MakePager<HorPageController>(*pager);
        pages.hScrollerTweenTime = 0.3f;
        pages.OnChangePageEvent.Subscribe(&toggle, [this](int index) { toggle.ToggleMoveTo(index, 0.2f); });
        horPage = engine::Handle<HorPageController>(&pages);
    }
    if (engine::Object* strip = view.FindChild("TopBar_Fruition")) toggle.Bind(*strip);
    toggle.OnButtonClickEvent.Subscribe(&toggle, [this](int index) {
        RefreshRedDot();
        if (HorPageController* pages = horPage.Get()) pages->ChangePageByTypeBarOrDrag(index, nullptr);
    });
    // The list pages' templates and their cells, kept hidden under the view for its life.
    _viewTemplateDic.clear();
    engine::Object& holder = engine::CreateUiObject(view.GetWorld(), "Templates", &view);
    // Switched off before the templates are made under it, so they do not appear on the page.
    holder.SetActive(false);
    const bool wide = Wide();
    const auto gameCell =
        MakeCell<GameFruitionCellNew>(holder, wide ? kWideGameCellTemplate : kGameCellTemplate);
    // The conditional needs one type, so the wide row is turned into a handle to its base class;
    // the virtual SetData still reaches ThemeFruition3.
    const auto themeRow =
        wide ? engine::Handle<ThemeFruition2>(MakeCell<ThemeFruition3>(holder, kWideThemeRowTemplate).Get())
             : MakeCell<ThemeFruition2>(holder, kThemeRowTemplate);
    // Both pages get both cell templates; which one a page uses is decided by its type in
    // GetCellView.
    _viewTemplateDic.emplace(std::string(kGameType),
                             MakeListPage(holder, _gaViewTemplatePath, gameCell, themeRow));
    _viewTemplateDic.emplace(std::string(kThemeType),
                             MakeListPage(holder, _taViewTemplatePath, gameCell, themeRow));
    // A claim granted meanwhile (its video's reward may come on this page) redraws the lists.
    FruitionManager::OnRewardGranted.Subscribe(this, [this](const FruitionDataPtr&) {
        // -1 leaves the pager on its current page. A page that is not active is skipped, since
        // Refresh builds the lists in any case.
        if (isActive()) RefreshList(-1);
    });
}

void UIAchievement::Refresh() {
    TextureCachePoolManager::GetInsatnce().ClearAllTexture();
    UIPage::Refresh();
    AchievementLibrary::Get().ShowTabBar();
    int toggleIndex = -1;
    // The pointer form of any_cast gives null for data of another type, and then no page is asked
    // for. A requested index is used once: it is set back to -1, so a later refresh with the same
    // data stays on the page the player has chosen.
    if (const auto* pageData = std::any_cast<std::shared_ptr<AchievementData>>(&data());
        pageData && *pageData) {
        toggleIndex = (*pageData)->toggleIndex;
        (*pageData)->toggleIndex = -1;
    }
    AchievementLibrary::Get().RefreshFruitionRedDot();
    RefreshList(toggleIndex);
    RefreshRedDot();
    CommonUtil::InitIsRewardAchievementAds();
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", BI_PAGESHOW_SCENE::AchievementPage, "");
}

// Hands the pager both kinds with their templates, rebuilds the pages and lines the toggle up. A
// toggleIndex below 0 keeps curIndex. The index is set before JumpToPage reads it, and a duration
// of 0 places the indicator without a move, so touches are not held back.
void UIAchievement::RefreshList(int toggleIndex) {
    HorPageController* pages = horPage.Get();
    if (!pages) return;
    std::vector<std::string> gameIds;
    std::vector<std::string> themeIds;
    for (const nlohmann::json& row : GameDataManager::Instance().FruitionConfig) {
        // Type "1" is the game kind; any other value counts as theme.
        const FruitionV0 v0 = FruitionV0::FromJson(row);
        (v0.largeType == "1" ? gameIds : themeIds).push_back(v0.id);
    }
    auto templateOf = [this](std::string_view kind) -> TypePageView* {
        const auto found = _viewTemplateDic.find(kind);
        return found == _viewTemplateDic.end() ? nullptr : found->second.Get();
    };
    pages->InitData({{std::string(kGameType), std::move(gameIds), templateOf(kGameType)},
                     {std::string(kThemeType), std::move(themeIds), templateOf(kThemeType)}},
                    true);
    pages->CreateTypePage();
    if (toggleIndex >= 0) pages->curIndex = toggleIndex;
    pages->JumpToPage(pages->curIndex);
    toggle.ToggleMoveTo(pages->curIndex, 0.0f);
}

void UIAchievement::RefreshRedDot() {
    if (engine::Object* dot = toggle.redDotObjGameFruition.Get())
        dot->SetActive(FruitionManager::GameRedDot());
    if (engine::Object* dot = toggle.redDotObjThemeFruition.Get())
        dot->SetActive(FruitionManager::ThemeRedDot());
}

// Killing the indicator's move runs its OnKill handler, which switches the raycaster on again.
void UIAchievement::Hide() {
    if (FruitionManager* manager = FruitionManager::Instance()) manager->ReleaseIconSprite();
    // The indicator's move may be cut short by the hide: the UI takes touches again either way.
    if (engine::Object* indicator = toggle.toggleOn.Get())
        if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull())
            tweens->KillTweensOf(indicator);
    UIPage::Hide();
}

void UIAchievement::OnClickMainMenu() { AchievementLibrary::Get().OnClickMainMenu(); }

GameFruitionCellNew* UIAchievement::GetGameCell(int groupId) const {
    const HorPageController* pages = horPage.Get();
    if (!pages) return nullptr;
    for (const engine::Handle<TypePageView>& handle : pages->CellList())
        if (auto* page = dynamic_cast<AchievementListPage*>(handle.Get()); page && page->IsGamePage())
            return page->GameCellOf(groupId);
    return nullptr;
}
