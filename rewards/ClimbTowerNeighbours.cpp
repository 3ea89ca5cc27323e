#include "rewards/ClimbTowerNeighbours.h"

#include "rewards/ClimbTowerData.h"

#include "data/GameDataManager.h"

#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"
#include "core/ServiceLookup.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

ClimbTowerActivities& ClimbTowerActivities::Get() {
    return ServiceOrStandIn<ClimbTowerActivities, LoggedClimbTowerActivities>();
}

void LoggedClimbTowerActivities::GetThirdReward(const std::vector<std::string>& cardList) {
    engine::Log::Info("climb tower: no activity centre records the won pictures {}",
                      fmt::join(cardList, ","));
}

void LoggedClimbTowerActivities::RemoveCardFromNew(const std::vector<std::string>& cardList) {
    engine::Log::Info("climb tower: no activity centre takes {} out of New", fmt::join(cardList, ","));
}

ClimbTowerAchievements& ClimbTowerAchievements::Get() {
    return ServiceOrStandIn<ClimbTowerAchievements, ConfiguredClimbTowerAchievements>();
}

// Scans the rows in order and returns the first usable match, building a fresh value each time, so
// a caller holding an earlier result does not see later progress.
std::optional<ClimbTowerAchievement> ConfiguredClimbTowerAchievements::Find(std::string_view achievementId) {
    for (const nlohmann::json& row : GameDataManager::Instance().FruitionConfig) {
        // RowField turns numbers into text, so an isValid of 0 and of "0" both disable the row,
        // while a row without the field counts as valid. A disabled row does not end the search; a
        // later one with the same id can still match.
        if (RowField(row, "id") != achievementId || RowField(row, "isValid") == "0") continue;
        ClimbTowerAchievement achievement;
        achievement.id = std::string(achievementId);
        achievement.name = TextTable::Get().GetStringById(CatalogueInt(RowField(row, "name"), -1));
        achievement.medalTexture = RowField(row, "madelIconRemote");
        // Progress belongs to the player and comes from the preferences, whereas the target below
        // comes from the configured row.
        achievement.currentCompletedNumber =
            PlayerPrefHelper::GetInstance().GetFruitionProgress(achievementId);
        achievement.tgNumber = CatalogueInt(RowField(row, "tgNumber"), 0);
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
