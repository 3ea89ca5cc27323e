// The theme list page, its theme cells, the main menu's featured-theme cell and the token price item.

#include "library/LibraryNeighbours.h"
#include "library/RemoteTextures.h"
#include "library/ThemePages.h"

#include "activities/ActivityCenter.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "ui/Dialogs.h"
#include "ui/ScrollViews.h"
#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

#include <any>

namespace {

// Row height on ordinary screens. GetCellViewSize multiplies it by kWideThemeScale on wide ones,
// so 588 becomes 764.4.
constexpr float kThemeCellHeight = 588.0f;
constexpr float kWideThemeScale = 1.3f;
constexpr int kActivityDatesText = 165;
constexpr int kRerunDatesText = 205;
constexpr std::string_view kThemeCellTemplate = "UI/Prefabs/ThemeCell";
constexpr std::string_view kWideThemeCellTemplate = "UI/Prefabs/ThemeCell_ipad";

// Without a UI root the screen counts as not wide.
bool Wide() {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

// A missing object is ignored, and SetActive is called only when the state would really change.
void SetShown(engine::Object* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

bool Shown(const engine::Object* object) { return object && object->ActiveSelf(); }

void SetText(engine::Object& root, std::string_view path, const std::string& text) {
    if (auto* label = root.FindChild<engine::Text>(path).Get()) label->SetText(text);
}

std::string TextOfId(const std::optional<std::string>& id) {
    return id ? TextTable::Get().GetStringById(CatalogueInt(*id, 0)) : std::string();
}

// Month and day in local time, without padding: 5 March gives "3.5".
std::string MonthDay(std::int64_t instant) {
    const engine::LocalDateTime day = engine::WallClock::ToLocal(instant);
    return std::to_string(day.month) + "." + std::to_string(day.day);
}

// Fills the first {0} and the first {1}; a marker the text lacks is skipped. Both markers are
// three characters long, hence the fixed length in the replace. "{0}-{1}" with 3.5 and 3.12 gives
// "3.5-3.12".
std::string Format(std::string text, const std::string& first, const std::string& second) {
    for (auto [marker, value] : {std::pair{"{0}", &first}, std::pair{"{1}", &second}})
        if (const std::size_t at = text.find(marker); at != std::string::npos) text.replace(at, 3, *value);
    return text;
}

}  // namespace

// ---- Token price item ----

void TokenCostItem::SetData(int cost) {
    if (auto* text = GetObject()->FindChild<engine::Text>("Text").Get()) text->SetText(std::to_string(cost));
}

void TokenCostItem::ResetTransform() {
    engine::Transform& transform = GetObject()->GetTransform();
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
}

std::string TokenCostItem::Shown() const {
    const auto* text = GetObject()->FindChild<engine::Text>("Text").Get();
    return text ? text->GetText() : std::string();
}

// ---- Theme cells ----

std::string ActivityDatesText(const ThemeGeneralCellViewData& theme) {
    const ActivityCenter* center = ActivityCenter::Instance();
    if (!center) return {};
    const std::string gid = theme.GetGid();
    const VTLActivity kind = center->GetCurrentActivity(gid);
    const Duration days = center->GetCurrentActivityDuration(gid);
    // A returning activity gets the rerun wording, except ClimbTower, which keeps the ordinary one
    // even when it is back.
    const int textId = kind != VTLActivity::ClimbTower && center->CurrentActivityIsBack(gid)
                           ? kRerunDatesText
                           : kActivityDatesText;
    return Format(TextTable::Get().GetStringById(textId), MonthDay(days.start), MonthDay(days.end));
}

void ThemeSetBaseCellView::Awake() {
    engine::CellView::Awake();
    if (auto* button = GetObject()->GetComponent<engine::Button>()) {
        // The old listeners go first, so one click leads to one OnClick. The call is virtual: a
        // derived cell records where the click came from before the page opens.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClick(); });
    }
}

void ThemeSetBaseCellView::SetData(ThemePtr theme) {
    // A null theme is logged and the cell keeps the theme and texts it had.
    if (!theme) {
        engine::Log::Error("Error！ThemeCellViewData is null!");
        return;
    }
    thisData = std::move(theme);
    engine::Object& root = *GetObject();
    SetText(root, "Name", TextOfId(thisData->textName));
    SetText(root, "Description", TextOfId(thisData->textAuthorAbout));
    // Both handlers dereference thisData without a check, so they may run only after it has been
    // set.
    HandleProgress();
    HandleFlags();
}

// Kept out of the base SetData: the derived cells call it once their data is in place. The guard
// covers a cell whose only SetData got a null theme.
void ThemeSetBaseCellView::ShowListImage() {
    if (!thisData) return;
    if (auto* image = GetObject()->FindChild<engine::RawImage>("Content").Get())
        LoadRemoteTexture(*image, thisData->listPictureV1.value_or(""), true);
}

void ThemeSetBaseCellView::HandleProgress() {
    // The global function of the same name computes the share; the result stays in m_share. The
    // bar and the finish mark exclude each other through its finished flag.
    m_share = ::HandleProgress(*thisData);
    engine::Object& root = *GetObject();
    if (auto* fill = root.FindChild<engine::UiImage>("Progress/Fill").Get())
        fill->SetFillAmount(m_share.fill);
    SetText(root, "Progress/Text", std::to_string(m_share.percent) + "%");
    SetShown(root.FindChild("Progress"), !m_share.finished);
    SetShown(root.FindChild("Finish"), m_share.finished);
}

void ThemeSetBaseCellView::HandleFlags() {
    engine::Object& root = *GetObject();
    engine::Object* token = root.FindChild("TokenFlag");
    engine::Object* activity = root.FindChild("ActivityFlag");
    // Both flags are hidden first because a reused cell may still show those of its former theme.
    // At most one comes back: a running activity wins over the token flag, and without an activity
    // center the theme is treated as having no activity.
    SetShown(token, false);
    SetShown(activity, false);
    const ActivityCenter* center = ActivityCenter::Instance();
    const VTLActivity kind = center ? center->GetCurrentActivity(thisData->GetGid()) : VTLActivity::None;
    if (kind == VTLActivity::None) {
        SetShown(token, thisData->CardPurchaseType() == kThemeToken);
        return;
    }
    SetShown(activity, true);
    SetText(root, "ActivityFlag/Text", ActivityDatesText(*thisData));
}

bool ThemeSetBaseCellView::TokenFlagShown() const { return Shown(GetObject()->FindChild("TokenFlag")); }
bool ThemeSetBaseCellView::ActivityFlagShown() const { return Shown(GetObject()->FindChild("ActivityFlag")); }
std::string ThemeSetBaseCellView::ActivityText() const {
    const auto* text = GetObject()->FindChild<engine::Text>("ActivityFlag/Text").Get();
    return text ? text->GetText() : std::string();
}

void ThemeSetBaseCellView::OnClick() {
    if (!thisData) return;
    // Stored as well as passed on, because the theme page falls back to lastThemeData when it is
    // shown without a theme of its own.
    RunTimeDataPoster::singleton().lastThemeData = thisData;
    UIPage::ShowPage<UIThemePage>(thisData);
}

// Drops the picture, so that a reused cell does not start out with the one of its former theme.
void ThemeSetBaseCellView::RecyleCell() {
    if (auto* image = GetObject()->FindChild<engine::RawImage>("Content").Get())
        image->SetTexture(std::nullopt);
}

void ThemeSetCellView::SetData(ThemePtr theme) {
    ThemeSetBaseCellView::SetData(std::move(theme));
    ShowListImage();
}

// The source is set before the page shows: the page reads it only on its way back.
void ThemeSetCellView::OnClick() {
    RunTimeDataPoster::sourceType = EThemeSourceType::Theme;
    ThemeSetBaseCellView::OnClick();
}

// Differs from ThemeSetCellView only in the source its click records, which decides where the
// theme page's back button leads.
void MMFeatureTheme::SetData(ThemePtr theme) {
    ThemeSetBaseCellView::SetData(std::move(theme));
    ShowListImage();
}

void MMFeatureTheme::OnClick() {
    RunTimeDataPoster::sourceType = EThemeSourceType::MainMenu;
    ThemeSetBaseCellView::OnClick();
}

// ---- A page of the theme list ----

void ThemeListPageView::Awake() {
    TypePageView::Awake();
    m_scroller = engine::Handle<engine::Scroller>(GetObject()->GetComponent<engine::Scroller>());
    if (engine::Scroller* list = m_scroller.Get()) {
        list->SetDelegate(this);
        // Clearing before adding leaves one handler for each event, even if the scroller already
        // had some.
        list->cellViewWillRecycle.RemoveAllListeners();
        list->cellViewWillRecycle.AddListener(
            [](engine::CellView& cell) {
                if (auto* theme = dynamic_cast<ThemeSetBaseCellView*>(&cell)) theme->RecyleCell();
            },
            this);
        list->scrollerScrolled.RemoveAllListeners();
        // The position is handed to the page data and not kept in the view, as SetData can give
        // this view another page. SetData scrolls to the offset held in the data it receives.
        list->scrollerScrolled.AddListener(
            [this](engine::Scroller&, engine::Vector2, float position) {
                if (thisData) thisData->SetScrollOffset(position);
            },
            this);
    }
}

void ThemeListPageView::SetData(std::shared_ptr<TypePageViewData> data) {
    if (!data) return;
    TypePageView::SetData(std::move(data));
    // The page's content name alone selects the themes; anything other than kActivityPage lists
    // the common ones.
    const ThemeType type =
        thisData->typeContent == UITheme::kActivityPage ? ThemeType::ActivityTheme : ThemeType::CommonTheme;
    // Filled before the reload, since the delegate methods below answer from m_themes. The saved
    // offset is applied after the reload, when the list has the cells of this page.
    m_themes = OfType(ListedThemes(), type);
    if (engine::Scroller* list = m_scroller.Get()) {
        list->ReloadData(0.0f);
        list->SetScrollPosition(thisData->YOffset);
    }
}

// Clears the pictures of the cells still in view; those that scrolled out were cleared by the
// recycle listener set in Awake.
void ThemeListPageView::RecyclePageView() {
    if (engine::Scroller* list = m_scroller.Get())
        for (const auto& handle : list->ActiveCellViews())
            if (auto* cell = dynamic_cast<ThemeSetBaseCellView*>(handle.Get())) cell->RecyleCell();
}

int ThemeListPageView::GetNumberOfCells(engine::Scroller&) { return static_cast<int>(m_themes.size()); }

float ThemeListPageView::GetCellViewSize(engine::Scroller&, int) {
    return Wide() ? kThemeCellHeight * kWideThemeScale : kThemeCellHeight;
}

engine::CellView* ThemeListPageView::GetCellView(engine::Scroller& list, int dataIndex, int) {
    // Guards the vector access and the template handle, which stays empty if the cell prefab could
    // not be instantiated.
    if (dataIndex < 0 || dataIndex >= static_cast<int>(m_themes.size()) || !cellTemplate) return nullptr;
    auto* cell = dynamic_cast<ThemeSetCellView*>(list.GetCellView(*cellTemplate.Get()));
    if (cell) cell->SetData(m_themes[static_cast<std::size_t>(dataIndex)]);
    return cell;
}

// ---- The theme list page ----

void UITheme::Awake(engine::Object& view) {
    UIPage::Awake(view);
    engine::World& world = view.GetWorld();
    engine::Object& holder = engine::CreateUiObject(world, "Templates", &view);
    // The templates sit under an inactive holder, so they never show themselves. Being children of
    // the view, they belong to it.
    holder.SetActive(false);
    engine::Object* cell =
        engine::Templates::Instantiate(world, Wide() ? kWideThemeCellTemplate : kThemeCellTemplate, &holder);
    // A wide screen falls back to the ordinary cell when the wide prefab cannot be made.
    if (!cell && Wide()) cell = engine::Templates::Instantiate(world, kThemeCellTemplate, &holder);
    engine::Handle<ThemeSetCellView> cellTemplate;
    if (cell) {
        auto& theme = cell->AddComponent<ThemeSetCellView>();
        // Both prefabs get the same identifier, so the rest of the code need not know which one
        // was loaded.
        theme.cellIdentifier = std::string(kThemeCellTemplate);
        cellTemplate = engine::Handle<ThemeSetCellView>(&theme);
    }
    engine::Object& page = MakeListPageObject(holder, "ThemePage");
    auto& pageView = page.AddComponent<ThemeListPageView>();
    pageView.cellIdentifier = "ThemePage";
    pageView.cellTemplate = cellTemplate;
    m_pageTemplate = engine::Handle<ThemeListPageView>(&pageView);

    // The returned pager is what RefreshList fills. The label order matches the page order there:
    // common first, activity second.
    m_horPage = m_toggle.BindWithPager(view, "TopBar_Theme/ToggleBG", LocalText(kCommonLabelText),
                                       LocalText(kActivityLabelText));
}

// An index of -1 asks for no particular tab: the page is shown with empty data and stays on the
// pager's current index.
void UITheme::Open(int toggleIndex) {
    UIPage::PageData data;
    if (toggleIndex != -1) data = std::make_shared<ThemeData>(ThemeData{toggleIndex});
    UIPage::ShowPage<UITheme>(std::move(data));
}

void UITheme::Refresh() {
    TextureCachePoolManager::GetInsatnce().ClearAllTexture();
    UIPage::Refresh();
    int toggleIndex = -1;
    // The requested tab is used once. Open(1) makes Refresh read 1 and write back -1, so a later
    // Refresh with the same data keeps the tab the player has since moved to.
    if (const auto* data = std::any_cast<std::shared_ptr<ThemeData>>(&this->data()); data && *data) {
        toggleIndex = (*data)->toggleIndex;
        (*data)->toggleIndex = -1;
    }
    RefreshList(toggleIndex);
    UIPage::ShowPage<UITab>();
}

// Splits the configured themes by type into the pager's two pages, then brings pager and toggle to
// the same index. Does nothing if Awake got no pager.
void UITheme::RefreshList(int toggleIndex) {
    HorPageController* horPage = m_horPage.Get();
    if (!horPage) return;
    std::vector<std::string> common;
    std::vector<std::string> activity;
    for (const ThemePtr& theme : ThemeConfig())
        (theme->CurThemeType() == ThemeType::ActivityTheme ? activity : common).push_back(theme->Id());
    // Both pages share one template. The page view picks its themes by the content name given
    // here, so these names must stay the ones ThemeListPageView::SetData compares with.
    horPage->InitData({{std::string(kCommonPage), std::move(common), m_pageTemplate.Get()},
                       {std::string(kActivityPage), std::move(activity), m_pageTemplate.Get()}},
                      true);
    horPage->CreateTypePage();
    if (toggleIndex >= 0) {
        // The toggle is moved with a duration of zero, together with the pager, so the highlighted
        // label and the visible page agree.
        horPage->curIndex = toggleIndex;
        horPage->JumpToPage(toggleIndex);
        m_toggle.ToggleMoveTo(toggleIndex, 0.0f);
    } else {
        horPage->JumpToPage(horPage->curIndex);
        m_toggle.ToggleMoveTo(horPage->curIndex, 0.0f);
    }
}
