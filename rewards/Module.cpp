#include "rewards/Module.h"

#include "rewards/AchievementLibrary.h"
#include "rewards/ClimbTowerNeighbours.h"
#include "rewards/ClimbTowerWiring.h"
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

// A completed picture's achievement updates; the climb tower's calls go on to the answer that was
// there before (the tower puts its own answer in front of this one).
class RewardsCompletionNeighbours final : public CompletionNeighbours {
public:
    RewardsCompletionNeighbours(FruitionDataManager& model, CompletionNeighbours& next)
        : m_model(model), m_next(next) {}

    void UpdateFruitionPainter(std::string_view categoryId) override {
        m_model.UpdateFruitionPainter(categoryId);
    }
    void UpdateFruitionsState(std::string_view pictureId) override {
        m_model.UpdateFruitionsState(pictureId);
    }
    void OnClimbCardCompleted(std::string_view pictureId) override { m_next.OnClimbCardCompleted(pictureId); }
    void ClearClimbCardCompleted() override { m_next.ClearClimbCardCompleted(); }

private:
    FruitionDataManager& m_model;
    CompletionNeighbours& m_next;  // an earlier service, or the process-long placeholder
};

// The climb tower's theme achievement is the model's: its progress is the one the completions count.
class ModelClimbTowerAchievements final : public ClimbTowerAchievements {
public:
    explicit ModelClimbTowerAchievements(const FruitionDataManager& model) : m_model(model) {}

    [[nodiscard]] std::optional<ClimbTowerAchievement> Find(std::string_view achievementId) override {
        const FruitionDataPtr data = m_model.GetFruitionData(achievementId);
        if (!data) return std::nullopt;
        return ClimbTowerAchievement{.id = data->idText(),
                                     .name = data->name(),
                                     .medalTexture = data->fruitionV0.madelIconRemote,
                                     .currentCompletedNumber = data->currentCompletedNumber(),
                                     .tgNumber = data->tgNumber()};
    }
    void LookAt(std::string_view achievementId) override {
        if (FruitionManager* manager = FruitionManager::Instance())
            manager->SetCurLookedToThemeFruitionID(std::string(achievementId));
    }

private:
    const FruitionDataManager& m_model;  // an earlier service: outlives this one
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
    services.Provide<AchievementLibrary>(services.Create<NoAchievementLibrary>());

    FruitionDataManager& model = services.Create<FruitionDataManager>();
    services.Provide<AchievementPopups>(model);
    services.Provide<ShareAchievements>(model);
    services.Provide<HintAchievements>(model);
    services.Provide<ClimbTowerAchievements>(services.Create<ModelClimbTowerAchievements>(model));
    services.Replace<CompletionNeighbours>(
        services.Create<RewardsCompletionNeighbours>(model, CompletionNeighbours::Current()));
    if (const TrackingSources* next = services.Find<TrackingSources>())
        services.Replace<TrackingSources>(services.Create<RewardTrackingSources>(*next, model));
    // After the achievements: the tower's completion answer passes their calls on.
    StartClimbTower(services);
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
