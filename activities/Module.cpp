#include "activities/Module.h"

#include "activities/AccActivityDetail.h"
#include "activities/ActivityCenter.h"
#include "activities/ActivityNeighbours.h"
#include "activities/ActivityTipsPopups.h"
#include "activities/ActivityToggles.h"
#include "activities/RookiePlan.h"
#include "activities/UIAccumulation.h"
#include "activities/UIFlop.h"

#include "rewards/ClimbTowerNeighbours.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/Warehouse.h"

#include "services/analytics/TrackingSources.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"
#include "data/mail/MailNeighbours.h"

#include "core/ActivityCardSource.h"
#include "core/MManager.h"

#include "engine/core/EngineServices.h"
#include "engine/resources/TypeRegistry.h"

#include <charconv>

namespace {

// What the catalogue and the warehouse ask of the activity centre. Before the manager host made
// the centre, no activity runs and nothing is locked.
class CentreActivityCards final : public ActivityCardSource {
public:
    [[nodiscard]] bool IsActivityCard(std::string_view cardId) override {
        const ActivityCenter* center = ActivityCenter::Instance();
        return center && center->IsActivityCard(cardId);
    }
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view cardId) override {
        const ActivityCenter* center = ActivityCenter::Instance();
        return center && center->IsCurrentActivityCard(cardId);
    }
    [[nodiscard]] bool IsRookieUser() override {
        const ActivityCenter* center = ActivityCenter::Instance();
        return center && center->IsRookieUser();
    }
    void AddLockTheme(std::string_view themeId) override {
        if (ActivityCenter* center = ActivityCenter::Instance()) center->AddLockTheme(themeId);
    }
    [[nodiscard]] bool IsRookieDuration() override {
        const ActivityCenter* center = ActivityCenter::Instance();
        return center && center->IsRookieDuration();
    }
    [[nodiscard]] std::optional<RookiePlanInfo> GetCurrentPlan() override {
        const std::optional<RookiePlanData> plan = RookiePlan::GetCurrentPlan();
        if (!plan) return std::nullopt;
        return RookiePlanInfo{static_cast<int>(plan->ActState()), static_cast<int>(plan->ActType()),
                              plan->gid};
    }
    [[nodiscard]] std::string GetThemeIdByFlopActivity(std::string_view gid) override {
        const ActivityCenter* center = ActivityCenter::Instance();
        return center ? center->GetThemeIdByFlopActivity(gid) : std::string();
    }
    [[nodiscard]] std::string GetThemeIdByAccActivity(std::string_view gid) override {
        const ActivityCenter* center = ActivityCenter::Instance();
        return center ? center->GetThemeIdByAccActivity(gid) : std::string();
    }
    [[nodiscard]] bool IsOpenTheme(std::string_view themeId) override {
        const ActivityCenter* center = ActivityCenter::Instance();
        return !center || center->IsOpenTheme(themeId);
    }
    [[nodiscard]] bool IsRewardUnlock(std::string_view cardId) override {
        return ActivityCenter::IsRewardUnlock(cardId);
    }
    [[nodiscard]] bool CurrentCardIsBack(std::string_view cardId) override {
        const ActivityCenter* center = ActivityCenter::Instance();
        return center && center->CurrentCardIsBack(cardId);
    }
};

// The remote configuration's rookie thresholds go to the rookie plans; the rest to the targets
// the lower folders provided.
class RookieTuning final : public RemoteTuningTargets {
public:
    explicit RookieTuning(RemoteTuningTargets& next) : m_next(next) {}
    void SetDownloadTimeOut(double seconds) override { m_next.SetDownloadTimeOut(seconds); }
    void SetRookieCompletedLine(int value) override { RookiePlan::SetCompletedLine(value); }
    void SetRookieFirstGift(int value) override { RookiePlan::SetFirstGift(value); }

private:
    RemoteTuningTargets& m_next;  // an earlier service: outlives this one
};

// A mail's or deep link's pictures become the player's reward pictures; its tokens go to the
// warehouse.
class CentreMailRewards final : public MailRewards {
public:
    void GetThirdReward(const std::vector<std::string>& pictureIds) override {
        ActivityCenter::GetThirdReward(pictureIds);
    }
    void AddToken(int amount) override { Warehouse::AddToken(amount); }
};

// The achievements answer: a login-day popup queued, the rows the detail panels show, the one the
// achievement page opens on.
class RewardActivityAchievements final : public ActivityAchievements {
public:
    [[nodiscard]] bool IsPopupLoginFruition() override { return FruitionDataManager::isPopupLoginFruition; }
    [[nodiscard]] std::optional<ActivityAchievement> GetAchievement(std::string_view id) override {
        const FruitionDataPtr data = FruitionDataManager::Instance().GetFruitionData(id);
        if (!data) return std::nullopt;
        int nameTextId = 0;
        std::from_chars(data->fruitionV0.name.data(),
                        data->fruitionV0.name.data() + data->fruitionV0.name.size(), nameTextId);
        return ActivityAchievement{data->idText(), nameTextId, data->fruitionV0.madelIcon};
    }
    void LookAtThemeAchievement(std::string_view id) override {
        if (FruitionManager* manager = FruitionManager::Instance())
            manager->SetCurLookedToThemeFruitionID(std::string(id));
    }
};

// What the climb tower asks of the centre: its won pictures and the New list go through the
// centre, and the other activities' floating entries take the tower's slot and hide while its
// panel is open.
class CentreClimbTowerActivities final : public ClimbTowerActivities {
public:
    void GetThirdReward(const std::vector<std::string>& cardList) override {
        ActivityCenter::GetThirdReward(cardList);
    }
    void RemoveCardFromNew(const std::vector<std::string>& cardList) override {
        ActivityCenter::RemoveCardFromNew(cardList);
    }
    [[nodiscard]] bool HasOtherCurrentActivity() override {
        return FlopActivity::GetPage() != nullptr || AccumulationActivity::GetPage() != nullptr;
    }
    void ActiveOtherSuspensions(bool show) override {
        ActivityHostPageBase::ActiveOtherSuspensions({}, show);
    }
};

// The pages' components travel on their templates.
void RegisterActivityTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    RegisterToggleTypes();
    RegisterTipsTypes();
    RegisterFlopTypes();
    auto entry = types.Register<AccActivitySuspension>("AccActivitySuspension");
    RegisterSuspensionFields(entry);
    types.Register<AccActivityDetail>("AccActivityDetail");
    types.Register<AccDetailCardItem>("AccDetailCardItem")
        .Field("lockColor", &AccDetailCardItem::lockColor)
        .Field("unlockColor", &AccDetailCardItem::unlockColor);
    types.Register<AccListCardItem>("AccListCardItem");
}

// The key of the module's own subscriptions.
const int kSubscriber = 0;

void StartActivities(engine::EngineServices& services) {
    services.Provide<ActivityCardSource>(services.Create<CentreActivityCards>());
    RemoteTuningTargets* next = services.Find<RemoteTuningTargets>();
    if (!next) next = &services.Create<InMemoryRemoteTuning>();
    services.Replace<RemoteTuningTargets>(services.Create<RookieTuning>(*next));
    services.Provide<MailRewards>(services.Create<CentreMailRewards>());
    services.Provide<ActivityAchievements>(services.Create<RewardActivityAchievements>());
    services.Provide<ClimbTowerActivities>(services.Create<CentreClimbTowerActivities>());
    MManager::RegisterStep("ActivityCenter", [](MManager& host) -> engine::Component& {
        return host.InitManager<ActivityCenter>();
    });
    // A login or an account switch brings another record: the registries are read again.
    OfflineAccountManager::LoginCallback().Subscribe(&kSubscriber,
                                                     [](int) { ActivityCenter::ForgetRegistries(); });
    // Another player's data came in: the recommendations, the "Activity" category and the main
    // menu's lists follow it.
    OfflineAccountManager::ReloadDataEvent().Subscribe(&kSubscriber, [] {
        ActivityCenter::ForgetRegistries();
        GameDataManager::Instance().RequestRecommendDataByChangeAccount();
        ActivityCenter::InitActivityTypeList();
        ActivityCenter::RefreshPage(EUIPageType::UIMainMenu);
    });
}

void StopActivities(engine::EngineServices&) {
    OfflineAccountManager::ReloadDataEvent().Unsubscribe(&kSubscriber);
}

}  // namespace

const engine::Module& ActivitiesModule() {
    static const engine::Module module{.name = "activities",
                                       .registerTypes = &RegisterActivityTypes,
                                       .start = &StartActivities,
                                       .stop = &StopActivities};
    return module;
}
