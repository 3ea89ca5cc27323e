/*
 * Assembles the main menu's view, then brings its content up to date whenever the page refreshes.
 * Awake attaches components to named children of the view, links them through handles and makes a
 * first build of pages and tabs. Refresh later picks between a full rebuild and an in-place update
 * of the lists. Pager and bar are built from one category list, so a page index and a tab index
 * mean the same category. The featured category is added to or removed from that list before a
 * rebuild, because both read it there.
 */
#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/PictureGeneralManager.h"
#include "library/TopBanner.h"

#include "services/analytics/TrackingManager.h"
#include "services/analytics/TrackingSources.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "data/BuildVersionChecker.h"
#include "data/DataType.h"
#include "data/GameDataManager.h"
#include "data/mail/MailCenter.h"

#include "ui/Dialogs.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"
#include "ui/UISettings.h"
#include "ui/ViewLookup.h"

#include "core/ActivityCardSource.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

#include <unordered_map>

namespace {

constexpr std::string_view kTabTemplate = "UI/Prefabs/TypeCell";
constexpr float kPageTurnSeconds = 0.3f;
constexpr std::string_view kPageContentPath = "Body/pageContent";
constexpr std::string_view kSettingPath = "Body/pageContent/HeaderArea/Header/Setting";
constexpr std::string_view kBannerPath = "Body/pageContent/HeaderArea/TopBanner";
constexpr int kTitleTextId = 60;

// A missing child or one without a button is skipped quietly, so callers can pass the result of
// FindChild directly.
void WireButton(engine::Object* object, std::function<void()> click) {
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(std::move(click));
}

}  // namespace

// Works in two passes: the first maps the uid of each eligible card to its id, the second walks
// RecommendConfig, so the result follows the recommended order. With cards u1 (id a) and u2 (id b)
// and the recommendation u2, u9, u1, the result is b, a; u9 has no eligible card and is dropped.
std::vector<std::string> FeaturedPictureList() {
    GameDataManager& data = GameDataManager::Instance();
    ActivityCardSource& activities = ActivityCardSource::Get();
    std::unordered_map<std::string, std::string> idOfUid;
    for (const CardPtr& card : data.CardsConfig()) {
        if (!card || card->purchaseCount == "6" || !card->isShow ||
            activities.IsCurrentActivityCard(card->id))
            continue;
        // emplace keeps the first entry, so when two eligible cards share a uid the earlier one in
        // the card configuration wins.
        idOfUid.emplace(card->uid, card->id);
    }
    std::vector<std::string> featured;
    // Being in the map is not enough: the id must also pass IsActivityCard, a different test from
    // the IsCurrentActivityCard of the first pass. A uid recommended twice is listed twice.
    for (const std::string& uid : data.RecommendConfig)
        if (auto found = idOfUid.find(uid);
            found != idOfUid.end() && !activities.IsActivityCard(found->second))
            featured.push_back(found->second);
    return featured;
}

// The order of the blocks matters, because handles are copied as they stand: templates and bar
// come before the pager that takes them, and the pager before the tap callback and the header.
void UIMainMenu::Awake(engine::Object& view) {
    UIPage::Awake(view);
    view.AddComponent<BuildVersionChecker>();
    WireButton(view.FindChild(kSettingPath), &UIMainMenu::OnClickSettingBt);
    ui_view::SetText(view, "Body/pageContent/HeaderArea/Header/Title", LocalText(kTitleTextId));
    m_templates = LibraryTemplates::Make(view, kSquareRow2Template, kSquareRow3Template, CardKind::MainMenu);

    if (engine::Object* barObject = view.FindChild("Body/pageContent/TypeBar")) {
        engine::Object* container = barObject->FindChild("Container");
        auto& scroll = barObject->AddComponent<engine::ScrollRect>();
        if (container) scroll.SetContent(&engine::GetRectTransform(*container));
        auto& tabs = barObject->AddComponent<engine::Scroller>();
        tabs.SetScrollDirection(engine::ScrollDirection::Horizontal);
        auto& bar = barObject->AddComponent<TypeBarController>();
        engine::Object* holder = view.FindChild("Templates");
        // If the tab template can't be instantiated, the bar is still created and kept in m_bar,
        // with an empty cellViewTemplate.
        if (engine::Object* tab = engine::Templates::Instantiate(view.GetWorld(), kTabTemplate, holder)) {
            auto& cell = tab->AddComponent<TypeCellView>();
            cell.cellIdentifier = std::string(kTabTemplate);
            bar.cellViewTemplate = engine::Handle<TypeCellView>(&cell);
        }
        m_bar = engine::Handle<TypeBarController>(&bar);
    }
    if (engine::Object* pagerObject = view.FindChild("Body/pageContent/Pager")) {
        auto& pager = MakePager<TypePageController>(*pagerObject);
        pager.pageViewTemplate = m_templates.pageView;
        // Copies the handle at this moment. Were the pager set up before the bar, it would keep an
        // empty handle and its page turns would select no tab.
        pager.bar = m_bar;
        pager.hScrollerTweenTime = kPageTurnSeconds;
        m_pager = engine::Handle<TypePageController>(&pager);
    }
    // The callback captures the pager's handle by value and resolves it at each tap, so a tap
    // after the pager is gone does nothing.
    if (TypeBarController* bar = m_bar.Get())
        bar->onTabPicked = [pager = m_pager](int index) {
            if (TypePageController* live = pager.Get()) live->ChangePageByTypeBarOrDrag(index, nullptr);
        };
    engine::Object* place = view.FindChild(kBannerPath);
    if (engine::Object* holder = view.FindChild("Templates"); place && holder)
        m_banner = engine::Handle<TopBannerController>(&MakeTopBanner(*place, *holder));
    if (engine::Object* content = view.FindChild(kPageContentPath)) {
        // The header component sits on the page's root view, while the rectangle it is given is
        // that of the content child.
        auto& header = view.AddComponent<MainBarMoveTogether>();
        header.rt_pageContent = engine::Handle<engine::RectTransform>(&engine::GetRectTransform(*content));
        if (engine::Object* field = content->FindChild("field"))
            header.field = engine::Handle<engine::Text>(field->GetComponent<engine::Text>());
        header.imgTopMask = engine::Handle<engine::Object>(content->FindChild("TypeBar/TopMask"));
        header.pager = m_pager;
        m_header = engine::Handle<MainBarMoveTogether>(&header);
    }

    // The first build leaves the featured category out and records that in isShowFeatured. If the
    // configuration wants it, Refresh then finds false against true and rebuilds with it.
    HandleFeatureConfig(false);
    CreateTypeBarAndPage(false);
    if (OnMainMenuAwake.Count() > 0) OnMainMenuAwake.Raise();
    if (TrackingManager* tracking = TrackingManager::Instance()) {
        tracking->ReportFirstStart(static_cast<int>(BI_FISRT_START::FirstMainMenu), "0");
        tracking->ReportResource(PlayerPrefHelper::GetInstance().CurTipCount(),
                                 TrackingSources::Get().CompletedHistoryCount());
    }
    // A start on the local caches asks the server again; the task lives on the UI root, so it
    // keeps running while the page is hidden.
    if (GameDataManager::Instance().IsNeedLoadServerData())
        if (UIRoot* root = UIRoot::Existing()) root->StartTask(LoadServerData());
}

void UIMainMenu::OnClickSettingBt() { UIPage::ShowPage<UISettings>(); }

void UIMainMenu::OnClickMyWorkBt() { UIPage::ShowPage<UIMyWork>(); }

// Counterpart of Refresh, which loads the banner's data again when the page comes back.
void UIMainMenu::Hide() {
    UIPage::Hide();
    if (TopBannerController* banner = m_banner.Get()) banner->CleanData();
}

engine::Task<> UIMainMenu::LoadServerData() {
    co_await engine::WaitSeconds(3.0);
    GameDataManager::Instance().InitReconncetTimesData();
    GameDataManager::Instance().GetAllStaticData(true);
}

// The preparation steps come first because the lists are filled from what they leave behind. The
// rebuild decision follows, then the tab bar page is shown, and the work of a first opening comes
// last.
void UIMainMenu::Refresh() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetInformType();
    prefs.InitPlayerState();
    TextureCachePoolManager::GetInsatnce().ClearAllTexture();
    LibraryRewards::Get().InitTimeCountDown();
    // Pages hold copies of their id lists, so a new order has to be in place before RefreshList to
    // show in this pass.
    PictureGeneralManager::ResortNewPictureList();
    TrackingManager* tracking = TrackingManager::Instance();
    if (tracking) tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", BI_PAGESHOW_SCENE::MainUI, "");
    if (TopBannerController* banner = m_banner.Get()) banner->LoadData();
    UIPage::Refresh();
    // A setting of 1 means on, any other value off. It is compared with the state recorded at the
    // last HandleFeatureConfig call, so a change in either direction leads to a rebuild.
    const bool featuredWanted = ConstantUtils::isShowFeatured == 1;
    // The server-data flag is tested (and lowered) first.
    if (GameDataManager::Instance().IsRefreshUI(RefreshType::MainMenu, true) ||
        isShowFeatured != featuredWanted || isRefreshListForActivity) {
        isRefreshListForActivity = false;
        RefreshList(true);
    } else if (!isFirst) {
        // On the first Refresh this branch is skipped, as Awake has just filled the lists.
        RefreshList(false);
    }
    isFirst = false;
    if (tracking) tracking->TryReportAFActiveEvent();
    UIPage::ShowPage<UITab>();
    // A flag of its own is needed here, since isFirst has already been lowered above.
    if (_isFirstOpen) {
        LibraryRewards::Get().UpdateFruitionLogin();
        PopUpManager* popups = PopUpManager::Instance();
        // A missing popup manager counts as having no popup data. When popup data is waiting the
        // event is skipped, not postponed: _isFirstOpen is lowered below in both cases.
        if (!(popups && popups->GetIsHasPopupData()) && OnMainMenuFirstRefresh.Count() > 0)
            OnMainMenuFirstRefresh.Raise();
        CommonUtil::SaveFirstLoginTime();
        CommonUtil::SetPlayerReportState();
        CommonUtil::InitIsOpenBomb();
        prefs.SetCardCompletedDefaultValue();
        _isFirstOpen = false;
    }
    // The player's mails, once per run while the configuration turns them on.
    MailCenter::Instance().OnMainMenuRefresh();
    engine::Log::Info("[UIMainMenu] EnterGame Elapsed Time:{} isFirstPlaySinceThisVersion:{}",
                      Player::RealTimeSinceStartup(), prefs.isFirstPlaySinceThisVersion);
}

// A restart may change which categories exist, so pages and tabs are built anew. Without it the
// set of tabs stays and the lists are replaced in place, which suits changes within categories but
// not added, removed or reordered ones.
void UIMainMenu::RefreshList(bool needRestart) {
    if (needRestart) {
        HandleFeatureConfig(ConstantUtils::isShowFeatured == 1);
        CreateTypeBarAndPage(true);
        return;
    }
    const std::vector<CategoryPtr>& categories = GameDataManager::Instance().CurCategoryConfig();
    if (TypePageController* pager = m_pager.Get()) pager->RefreshCurrentList(categories);
    if (TypeBarController* bar = m_bar.Get()) bar->RefreshTypeBar();
}

void UIMainMenu::HandleFeatureConfig(bool isShow) {
    GameDataManager& data = GameDataManager::Instance();
    // Removing first makes the call repeatable: showing the category twice in a row replaces its
    // list with a fresh one, and isShow false just leaves it removed.
    data.RemoveCardCategory(std::string(ConstantUtils::featureTypeStr));
    if (isShow)
        data.AddCardCategory(std::string(ConstantUtils::featureTypeStr),
                             std::make_shared<CardIdList>(FeaturedPictureList()));
    isShowFeatured = isShow;
}

void UIMainMenu::CleanPageData() {
    if (TypePageController* pager = m_pager.Get()) pager->CleanData();
    if (TypeBarController* bar = m_bar.Get()) bar->CleanData();
}

void UIMainMenu::CreateTypeBarAndPage(bool forceRefresh) {
    if (forceRefresh) CleanPageData();
    // Taken as a copy, so pager and bar are built from the same list even if the configuration
    // changes in between.
    const std::vector<CategoryPtr> categories = GameDataManager::Instance().CurCategoryConfig();
    TypePageController* pager = m_pager.Get();
    TypeBarController* bar = m_bar.Get();
    if (pager) pager->CreateTypePage(categories);
    if (bar) bar->CreateTypeBar(categories);
    ++m_builds;
    // The alignment below needs both parts. With just one of them, it is still built and the build
    // counted, but no position is carried over. With both, a bar at index 3 sends the pager to
    // page 3.
    if (!pager || !bar) return;
    // An achievement's jump, which sent the bar to a category of its own, ends with a rebuild. The
    // rebuilt pager starts over at its first page, so it goes to the bar's category either way.
    if (forceRefresh) static_cast<void>(LibraryRewards::Get().TakeJumpUI());
    // The bar keeps its position across a rebuild; the pager turns to it.
    pager->JumpToPage(bar->CurIndex());
}
