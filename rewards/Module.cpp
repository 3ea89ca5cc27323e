#include "rewards/Module.h"

#include "rewards/ClimbTowerWiring.h"
#include "rewards/RedDotManager.h"
#include "rewards/Restriction.h"
#include "rewards/UIEmailPopup.h"
#include "rewards/UIGameStore.h"
#include "rewards/Warehouse.h"

#include "paint/powerups/BombPurchase.h"
#include "paint/ui/UIPaint.h"

#include "services/analytics/TrackingSources.h"

#include "data/account/OfflineAccountManager.h"
#include "data/mail/MailNeighbours.h"

#include "ui/UILoading.h"

#include "core/MManager.h"

#include "engine/core/EngineServices.h"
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

// The analytics reporter's token balance is the warehouse's; the rest comes from the sources the
// lower folders provided.
class RewardTrackingSources final : public TrackingSources {
public:
    explicit RewardTrackingSources(const TrackingSources& next) : m_next(next) {}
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
    [[nodiscard]] int Token() const override { return Warehouse::Token(); }
    [[nodiscard]] std::optional<std::string> CurrentCategoryText() const override {
        return m_next.CurrentCategoryText();
    }
    [[nodiscard]] bool HasCategoryConfig() const override { return m_next.HasCategoryConfig(); }
    [[nodiscard]] std::int64_t ServerNowMilliseconds() const override {
        return m_next.ServerNowMilliseconds();
    }

private:
    const TrackingSources& m_next;  // an earlier service: outlives this one
};

// The painting page's store button.
class StorePage final : public GameStorePage {
public:
    void Show() override { UIPage::ShowPage<UIGameStore>(); }
};

void RegisterRewardTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<GameStoreController>("GameStoreController");
    types.Register<TokenBar>("TokenBar");
    types.Register<UIEmailPopup>("UIEmailPopup");
    RegisterClimbTowerTypes();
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
    if (const TrackingSources* next = services.Find<TrackingSources>())
        services.Provide<TrackingSources>(services.Create<RewardTrackingSources>(*next));
    StartClimbTower(services);
    services.Provide<GameStorePage>(services.Create<StorePage>());
    MManager::RegisterStep(
        "Restriction", [](MManager& host) -> engine::Component& { return host.InitManager<Restriction>(); });
    if (engine::World* world = services.Find<engine::World>()) {
        engine::Object& dots = world->CreateObject("RedDotManager");
        world->DontDestroyOnLoad(dots);
        dots.AddComponent<RedDotManager>();
    }
    UILoading::mainMenuOpened = &OnMainMenuOpened;
    // A login or an account switch brings another record: the warehouse reads its lists again.
    OfflineAccountManager::LoginCallback().Subscribe(&services, [](int) { Warehouse::ForgetParsedLists(); });
    OfflineAccountManager::ReloadDataEvent().Subscribe(&services, [] { Warehouse::ForgetParsedLists(); });
}

void StopRewards(engine::EngineServices& services) {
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
