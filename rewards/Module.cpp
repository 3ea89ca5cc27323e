#include "rewards/Module.h"

#include "rewards/ClimbTowerWiring.h"
#include "rewards/Warehouse.h"

#include "paint/powerups/BombPurchase.h"

#include "services/analytics/TrackingSources.h"

#include "data/account/OfflineAccountManager.h"

#include "engine/core/EngineServices.h"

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

void StartRewards(engine::EngineServices& services) {
    services.Provide<TokenBalance>(services.Create<WarehouseTokens>());
    if (const TrackingSources* next = services.Find<TrackingSources>())
        services.Provide<TrackingSources>(services.Create<RewardTrackingSources>(*next));
    StartClimbTower(services);
    // A login or an account switch brings another record: the warehouse reads its lists again.
    OfflineAccountManager::LoginCallback().Subscribe(&services, [](int) { Warehouse::ForgetParsedLists(); });
    OfflineAccountManager::ReloadDataEvent().Subscribe(&services, [] { Warehouse::ForgetParsedLists(); });
}

void StopRewards(engine::EngineServices& services) {
    OfflineAccountManager::LoginCallback().Unsubscribe(&services);
    OfflineAccountManager::ReloadDataEvent().Unsubscribe(&services);
}

}  // namespace

const engine::Module& RewardsModule() {
    static const engine::Module module{.name = "rewards",
                                       .registerTypes = &RegisterClimbTowerTypes,
                                       .start = &StartRewards,
                                       .stop = &StopRewards};
    return module;
}
