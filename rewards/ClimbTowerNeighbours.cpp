#include "rewards/ClimbTowerNeighbours.h"

#include "data/GameDataManager.h"

#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"
#include "core/ServiceLookup.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {

std::string_view JsonText(const nlohmann::json& row, std::string_view field) {
    const auto found = row.find(field);
    return found != row.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                    : std::string_view();
}

}  // namespace

ClimbTowerActivities& ClimbTowerActivities::Get() {
    return ServiceOrStandIn<ClimbTowerActivities, NoClimbTowerActivities>();
}

void NoClimbTowerActivities::GetThirdReward(const std::vector<std::string>& cardList) {
    engine::Log::Info("climb tower: no activity centre records the won pictures {}",
                      fmt::join(cardList, ","));
}

void NoClimbTowerActivities::RemoveCardFromNew(const std::vector<std::string>& cardList) {
    GameDataManager::Instance().RemoveCardCategory(std::string(GameDataManager::newTypeString), cardList);
}

ClimbTowerAchievements& ClimbTowerAchievements::Get() {
    return ServiceOrStandIn<ClimbTowerAchievements, ConfiguredClimbTowerAchievements>();
}

std::optional<ClimbTowerAchievement> ConfiguredClimbTowerAchievements::Find(std::string_view achievementId) {
    for (const nlohmann::json& row : GameDataManager::Instance().FruitionConfig) {
        if (!row.is_object() || JsonText(row, "id") != achievementId || JsonText(row, "isValid") == "0")
            continue;
        ClimbTowerAchievement achievement;
        achievement.id = std::string(achievementId);
        achievement.name = TextTable::Get().GetStringById(CatalogueInt(JsonText(row, "name"), -1));
        achievement.medalTexture = std::string(JsonText(row, "madelIconRemote"));
        achievement.currentCompletedNumber =
            PlayerPrefHelper::GetInstance().GetFruitionProgress(achievementId);
        achievement.tgNumber = CatalogueInt(JsonText(row, "tgNumber"), 0);
        return achievement;
    }
    return std::nullopt;
}

ClimbTowerLibrary& ClimbTowerLibrary::Get() {
    return ServiceOrStandIn<ClimbTowerLibrary, NoClimbTowerLibrary>();
}

void NoClimbTowerLibrary::ShowPictureSelection(const CardVO& card) {
    engine::Log::Info("climb tower: no library to open the picture {}", card.id);
}
void NoClimbTowerLibrary::OpenAchievementPage(int toggleIndex) {
    engine::Log::Info("climb tower: no library to open the achievement page {}", toggleIndex);
}
void NoClimbTowerLibrary::RemoveAndReloadBanners(int bannerType) {
    engine::Log::Info("climb tower: no top banners to reload (type {})", bannerType);
}
