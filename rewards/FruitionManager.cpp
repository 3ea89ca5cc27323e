#include "rewards/FruitionManager.h"

#include "core/CardVO.h"
#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"

#include "data/GameDataManager.h"

#include <nlohmann/json.hpp>

namespace {

std::string_view Text(const nlohmann::json& row, std::string_view field) {
    const auto found = row.find(field);
    return found != row.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                    : std::string_view();
}

}  // namespace

bool FruitionManager::IsGotAchievementRewardCard(const CardVO& cardVO) {
    if (cardVO.CardPurchaseType() != PURCHASETYPE::REWARD) return false;
    for (const nlohmann::json& row : GameDataManager::Instance().FruitionConfig) {
        if (!row.is_object() || Text(row, "isValid") == "0") continue;
        if (CatalogueInt(Text(row, "rewardType"), 0) != 1 || Text(row, "rewardVar") != cardVO.id) continue;
        return PlayerPrefHelper::GetInstance().GetIsFruitionGetReward(Text(row, "id"));
    }
    return false;
}
