/*
 * Connects the library to the rest of the program. StartLibrary puts adapters into the engine's
 * services and sets hooks on other modules' classes, and StopLibrary clears those hooks again. The
 * adapters that need an open page look it up at each call instead of keeping a pointer, so they go
 * on working when pages come and go. PagerTrackingSources wraps the service that was there before
 * it and passes on what it does not answer itself.
 */
#include "library/Module.h"

#include "library/ClimbTowerPages.h"
#include "library/LibraryAchievements.h"
#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/NewPageController.h"
#include "library/NormalContentPicture.h"
#include "library/PageDecorations.h"
#include "library/PictureGeneralManager.h"
#include "library/RewardAnswers.h"
#include "library/ThemePages.h"
#include "library/ThemePicture.h"
#include "library/ThemeRecommend.h"
#include "library/ThumbnailPackages.h"
#include "library/UIPictureSelection.h"

#include "activities/ActivityCenter.h"
#include "activities/ActivityNeighbours.h"

#include "rewards/UIAchievement.h"

#include "paint/canvas/ZipPicturePackages.h"

#include "services/analytics/TrackingSources.h"
#include "services/share/ShareManager.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "core/MManager.h"
#include "core/PaintedIdsSource.h"

#include "ui/UILoading.h"
#include "ui/UISettings.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/resources/TypeRegistry.h"

namespace {

// Save and share through the share manager; without one running nothing leaves the device.
class ShareManagerPictures final : public PictureSharing {
public:
    // The manager receives its own shared copy of the card, so the caller's reference need not
    // outlive the call.
    void Share(const CardVO& card, ShareSaveType type) override {
        if (ShareManager* manager = ShareManager::Instance())
            manager->Share(std::make_shared<CardVO>(card), type);
    }
    void ShareColoring(const CardVO& card, ShareSaveType type) override {
        if (ShareManager* manager = ShareManager::Instance())
            manager->ShareColoring(nullptr, std::make_shared<CardVO>(card), type);
    }
};

// What the activities ask of the library's pages.
class LibraryActivityPages final : public ActivityLibraryPages {
public:
    // An active menu rebuilds its list at once. An inactive one is only marked through
    // isRefreshListForActivity, and without a menu the call does nothing.
    void RefreshMainMenu() override {
        UIMainMenu* menu = UIPage::TryGetUIPage<UIMainMenu>();
        if (!menu) return;
        if (menu->isActive())
            menu->RefreshList(true);
        else
            menu->isRefreshListForActivity = true;
    }
    void RefreshThemePage() override {
        if (UIThemePage* page = UIPage::TryGetUIPage<UIThemePage>()) page->RefreshPage();
    }
    void MarkNewActivityCard() override {
        if (UIMainMenu* menu = UIPage::TryGetUIPage<UIMainMenu>())
            if (TypeBarController* bar = menu->Bar()) bar->SetIsAddNewActivityCard(true);
    }
    // The menu is shown before it is looked up, so that the lookup can find a menu this very call
    // opened. If the menu or its bar is still missing, the category stays as it was.
    void JumpToActivityCategory() override {
        UIPage::ShowPage<UIMainMenu>();
        if (UIMainMenu* menu = UIPage::TryGetUIPage<UIMainMenu>())
            if (TypeBarController* bar = menu->Bar())
                bar->MoveToTargetType(ActivityCenter::kActivityCategoryTextId);
    }
    // The JSON is parsed into shared, constant view data here, so the page does not depend on the
    // caller's object staying alive.
    void ShowThemePage(const nlohmann::json& theme) override {
        OpenThemePage(
            std::make_shared<const ThemeGeneralCellViewData>(ThemeGeneralCellViewData::FromJson(theme)),
            EThemeSourceType::MainMenu);
    }
    [[nodiscard]] engine::Event<>& MainMenuAwake() override { return UIMainMenu::OnMainMenuAwake; }
    [[nodiscard]] engine::Event<>& MainMenuFirstRefresh() override {
        return UIMainMenu::OnMainMenuFirstRefresh;
    }
    // TypePageController.CurType: the page the pager shows, once its view is bound.
    [[nodiscard]] std::optional<CategoryListMotion> CurrentCategoryList() override {
        // Each link of the chain can be missing: the menu, its pager, a current page that is a
        // LibraryPageView, and that page's scroller. The first one missing makes the answer
        // nullopt, so callers can tell "no list" from a list standing still at position 0.
        const UIMainMenu* menu = UIPage::TryGetUIPage<UIMainMenu>();
        const TypePageController* pager = menu ? menu->Pager() : nullptr;
        const auto* page = pager ? dynamic_cast<const LibraryPageView*>(pager->CurType()) : nullptr;
        const engine::Scroller* list = page ? page->ListScroller() : nullptr;
        if (!list) return std::nullopt;
        return CategoryListMotion{list->ScrollPosition(), list->Velocity().y};
    }
    void ShowPictureActions(const CardPtr& card) override {
        // The leading :: is needed because this method hides the free function of the same name;
        // without it the lookup would stop at the member, which takes a CardPtr. A null card is
        // ignored.
        if (card) ::ShowPictureActions(*card);
    }
    void ShowThemeAchievements() override {
        if (UITab* tabs = UIPage::TryGetUIPage<UITab>()) tabs->OnFruitionClicked(1);
    }
};

// The analytics reporter's sources with the category pager's current category; the rest as the
// sources below answer them.
class PagerTrackingSources final : public TrackingSources {
public:
    // Only a reference to the wrapped sources is kept, so they must outlive this object, even
    // after it has taken their place in the services.
    explicit PagerTrackingSources(const TrackingSources& next) : m_next(next) {}
    [[nodiscard]] int CompletedCount() const override { return m_next.CompletedCount(); }
    [[nodiscard]] int CompletedHistoryCount() const override { return m_next.CompletedHistoryCount(); }
    [[nodiscard]] std::string PlayerId() const override { return m_next.PlayerId(); }
    [[nodiscard]] int CompletedGameFruitionCount() const override {
        return m_next.CompletedGameFruitionCount();
    }
    [[nodiscard]] int CompletedLastStageFruitionCount() const override {
        return m_next.CompletedLastStageFruitionCount();
    }
    [[nodiscard]] int CompletedThemeFruitionCount() const override {
        return m_next.CompletedThemeFruitionCount();
    }
    [[nodiscard]] int Token() const override { return m_next.Token(); }
    // Read from the pager at each call, so the answer follows the player's paging. Without a menu,
    // a pager or current data it is nullopt; the wrapped sources are not asked instead.
    [[nodiscard]] std::optional<std::string> CurrentCategoryText() const override {
        const auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
        const TypePageController* pager = menu ? menu->Pager() : nullptr;
        const std::shared_ptr<TypePageViewData> current = pager ? pager->CurTypeData() : nullptr;
        if (!current) return std::nullopt;
        return current->typeContent;
    }
    [[nodiscard]] bool HasCategoryConfig() const override { return m_next.HasCategoryConfig(); }
    [[nodiscard]] std::int64_t ServerNowMilliseconds() const override {
        return m_next.ServerNowMilliseconds();
    }

private:
    const TrackingSources& m_next;
};

// The card components travel on the list rows' templates.
void RegisterLibraryTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<MainMenuPicture>("MainMenuPicture");
    types.Register<MyWorkPicture>("MyWorkPicture");
    types.Register<NewPageController>("NewPageController");
    RegisterThemeRecommendTypes();
}

// The splash opens the library's main menu, and the catalogue orders its New list by the library's rules.
void StartLibrary(engine::EngineServices& services) {
    // The present service has to be found before it is replaced, because the new one is built on
    // top of it. If none is registered, no ThumbnailPackages is installed either.
    if (auto* next = services.Find<PicturePackages>())
        services.Replace<PicturePackages>(
            services.Create<ThumbnailPackages>(ZipPicturePackages::BuiltInRoot(), *next));
    // Same order as above: PagerTrackingSources forwards to the sources found here, so it is
    // created from them first and only then put in their place.
    if (const auto* next = services.Find<TrackingSources>())
        services.Replace<TrackingSources>(services.Create<PagerTrackingSources>(*next));
    services.Provide<PictureSharing>(services.Create<ShareManagerPictures>());
    // The achievement views reach the tab bar and the category bar through the library.
    services.Replace<AchievementLibrary>(services.Create<LibraryAchievementPages>());
    services.Provide<PictureDecorations>(services.Create<PageDecorations>());
    services.Provide<ActivityLibraryPages>(services.Create<LibraryActivityPages>());
    services.Provide<PictureAccess>(services.Create<RewardPictureAccess>());
    services.Provide<LibraryRewards>(services.Create<RewardLibraryRewards>());
    services.Provide<ClimbTowerLibrary>(services.Create<LibraryClimbTowerPages>());
    // The address of the services is the subscription's key; StopLibrary passes the same address
    // to end it.
    SubscribeRewardRedraws(&services);
    // Only registers the step: the manager is created when the step's function is called with its
    // host.
    MManager::RegisterStep("ThemeRecommendManager", [](MManager& host) -> engine::Component& {
        return host.InitManager<ThemeRecommendManager>();
    });
    // The ids are reordered in place, in the caller's own vector.
    GameDataManager::Instance().newListOrder = [](std::vector<std::string>& ids) {
        PictureGeneralManager::OrderNewList(ids);
    };
    UILoading::mainMenuFactory = [] { return std::make_unique<UIMainMenu>(); };
    UITab::showThemeList = &UITheme::Open;
    // The settings page's switches rebuild the registered lists.
    UISettings::refreshLists = [] {
        // Pages are looked up when a switch is used, not when the hook is set, so a page that does
        // not exist at that moment is simply skipped.
        if (auto* menu = UIPage::TryGetUIPage<UIMainMenu>()) menu->RefreshList(false);
        if (auto* myWork = UIPage::TryGetUIPage<UIMyWork>()) myWork->RefreshList(-1);
        if (auto* awards = UIPage::TryGetUIPage<UIAchievement>()) awards->RefreshList(-1);
    };
    UISettings::refreshMyWork = [] {
        if (auto* myWork = UIPage::TryGetUIPage<UIMyWork>()) myWork->RefreshList(-1);
    };
}

// These hooks live in static members and in the GameDataManager instance, outside the services
// passed in, so they are emptied one by one. A new hook set in StartLibrary needs its counterpart
// here, or it would still call into the library after the stop.
void StopLibrary(engine::EngineServices& services) {
    UnsubscribeRewardRedraws(&services);
    UILoading::mainMenuFactory = {};
    UITab::showThemeList = {};
    UISettings::refreshLists = {};
    UISettings::refreshMyWork = {};
    GameDataManager::Instance().newListOrder = {};
}

}  // namespace

const engine::Module& LibraryModule() {
    // A function-local static is built once, at the first call, and lives until the program ends,
    // so the returned reference stays valid for whoever keeps it.
    static const engine::Module module{.name = "library",
                                       .registerTypes = &RegisterLibraryTypes,
                                       .start = &StartLibrary,
                                       .stop = &StopLibrary};
    return module;
}
