#include "rewards/Module.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/ClimbTowerCards.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/RedDotManager.h"
#include "rewards/Restriction.h"
#include "rewards/UIEmailPopup.h"
#include "rewards/UIFruitionPopup.h"
#include "rewards/UIFruitionRewardPopup.h"
#include "rewards/UIGameStore.h"
#include "rewards/Warehouse.h"

#include "paint/complete/CompletionNeighbours.h"
#include "paint/powerups/BombPurchase.h"
#include "paint/ui/UIPaint.h"

#include "services/analytics/TrackingSources.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"
#include "data/mail/MailNeighbours.h"

#include "ui/UILoading.h"

#include "core/MManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

namespace {

// The painting page's bomb shop pays from the warehouse.
class WarehouseTokens final : public TokenBalance {
public:
    [[nodiscard]] int Token() const override { return Warehouse::Token(); }
    [[nodiscard]] bool SpendToken(int price) override {
        return Warehouse::SpendToken(price) == Warehouse::Spend::Spent;
    }
};

// The analytics reporter's achievement counts and token balance are the achievements' and the
// warehouse's; the rest comes from the sources the lower folders provided.
class RewardTrackingSources final : public TrackingSources {
public:
    RewardTrackingSources(const TrackingSources& next, const FruitionDataManager& model)
        : m_next(next), m_model(model) {}
    [[nodiscard]] int CompletedCount() const override { return m_next.CompletedCount(); }
    [[nodiscard]] int CompletedHistoryCount() const override { return m_next.CompletedHistoryCount(); }
    [[nodiscard]] std::string PlayerId() const override { return m_next.PlayerId(); }
    [[nodiscard]] int CompletedGameFruitionCount() const override {
        return m_model.completedGameFruitionCount();
    }
    [[nodiscard]] int CompletedLastStageFruitionCount() const override {
        return m_model.completedLastStageFuritionCount();
    }
    [[nodiscard]] int CompletedThemeFruitionCount() const override {
        return m_model.completedThemeFruitionCount();
    }
    [[nodiscard]] int Token() const override { return Warehouse::Token(); }
    [[nodiscard]] std::optional<std::string> CurrentCategoryText() const override {
        return m_next.CurrentCategoryText();
    }
    [[nodiscard]] bool HasCategoryConfig() const override { return m_next.HasCategoryConfig(); }
    [[nodiscard]] std::int64_t ServerNowMilliseconds() const override {
        return m_next.ServerNowMilliseconds();
    }

private:
    // Earlier services: both outlive this one.
    const TrackingSources& m_next;
    const FruitionDataManager& m_model;
};

// A completed picture's achievement updates; the climb tower's calls are logged until it exists.
class RewardsCompletionNeighbours final : public CompletionNeighbours {
public:
    explicit RewardsCompletionNeighbours(FruitionDataManager& model) : m_model(model) {}

    void UpdateFruitionPainter(std::string_view categoryId) override {
        m_model.UpdateFruitionPainter(categoryId);
    }
    void UpdateFruitionsState(std::string_view pictureId) override {
        m_model.UpdateFruitionsState(pictureId);
    }
    // FIXME: the climb tower answers these once it lands.
    void OnClimbCardCompleted(std::string_view pictureId) override {
        engine::Log::Info("no climb tower yet: OnCardCompleted {}", pictureId);
    }
    void ClearClimbCardCompleted() override { engine::Log::Info("no climb tower yet: ClearCompleted"); }

private:
    FruitionDataManager& m_model;
};

// The painting page's store button.
class StorePage final : public GameStorePage {
public:
    void Show() override { UIPage::ShowPage<UIGameStore>(); }
};

void RegisterRewardTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<UIFruitionPopup>("UIFruitionPopup");
    types.Register<UIFruitionRewardPopup>("UIFruitionRewardPopup");
    types.Register<UIFruitionShare>("UIFruitionShare");
    types.Register<GameStoreController>("GameStoreController");
    types.Register<TokenBar>("TokenBar");
    types.Register<UIEmailPopup>("UIEmailPopup");
}

// The splash opened the main menu: the free window is read, then the red dots scan the catalogue.
void OnMainMenuOpened() {
    Restriction* restriction = Restriction::Instance();
    if (!restriction) return;
    restriction->GetFreeTime();
    if (RedDotManager* dots = RedDotManager::instance()) dots->SaveRedDotState(!restriction->isStartRes());
}

void StartRewards(engine::EngineServices& services) {
    services.Provide<TokenBalance>(services.Create<WarehouseTokens>());
    // FIXME: the climb tower answers which pictures it granted once it lands.
    services.Provide<ClimbTowerCards>(services.Create<NoClimbTowerCards>());
    services.Provide<AchievementLibrary>(services.Create<NoAchievementLibrary>());

    FruitionDataManager& model = services.Create<FruitionDataManager>();
    services.Provide<AchievementPopups>(model);
    services.Provide<ShareAchievements>(model);
    services.Provide<HintAchievements>(model);
    services.Provide<CompletionNeighbours>(services.Create<RewardsCompletionNeighbours>(model));
    if (const TrackingSources* next = services.Find<TrackingSources>())
        services.Provide<TrackingSources>(services.Create<RewardTrackingSources>(*next, model));
    services.Provide<GameStorePage>(services.Create<StorePage>());
    MManager::RegisterStep(
        "Restriction", [](MManager& host) -> engine::Component& { return host.InitManager<Restriction>(); });
    if (engine::World* world = services.Find<engine::World>()) {
        engine::Object& manager = world->CreateObject(std::string(FruitionManager::kObjectName));
        world->DontDestroyOnLoad(manager);
        manager.AddComponent<FruitionManager>();
        engine::Object& dots = world->CreateObject("RedDotManager");
        world->DontDestroyOnLoad(dots);
        dots.AddComponent<RedDotManager>();
    }
    UILoading::mainMenuOpened = &OnMainMenuOpened;

    // The model follows the rows (data's module loaded the local ones already) and the player
    // record: a login or an account switch brings another record.
    model.InitFruitionData();
    GameDataManager::fruitionConfigLoaded.Subscribe(&services, [&model] { model.InitFruitionData(); });
    OfflineAccountManager::LoginCallback().Subscribe(&services, [&model](int) {
        Warehouse::ForgetParsedLists();
        model.InitFruitionData();
    });
    OfflineAccountManager::ReloadDataEvent().Subscribe(&services, [] { Warehouse::ForgetParsedLists(); });
}

void StopRewards(engine::EngineServices& services) {
    GameDataManager::fruitionConfigLoaded.Unsubscribe(&services);
    UILoading::mainMenuOpened = {};
    OfflineAccountManager::LoginCallback().Unsubscribe(&services);
    OfflineAccountManager::ReloadDataEvent().Unsubscribe(&services);
}

}  // namespace

const engine::Module& RewardsModule() {
    static const engine::Module module{.name = "rewards",
                                       .registerTypes = &RegisterRewardTypes,
                                       .start = &StartRewards,
                                       .stop = &StopRewards};
    return module;
}
