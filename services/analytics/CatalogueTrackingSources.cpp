#include "services/analytics/CatalogueTrackingSources.h"

#include "data/GameDataManager.h"

#include "core/Player.h"

bool CatalogueTrackingSources::HasCategoryConfig() const {
    return !GameDataManager::Instance().CategoryConfig().empty();
}

std::int64_t CatalogueTrackingSources::ServerNowMilliseconds() const {
    return static_cast<std::int64_t>(Player::Instance().GetTimeStamp());
}
