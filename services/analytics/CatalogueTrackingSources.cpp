/*
 * Answers the tracking queries by reading the account, player and game-data singletons afresh on
 * each call, keeping no copy here. Without an offline account both counts fall back to zero.
 */
#include "services/analytics/CatalogueTrackingSources.h"

#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"
#include "data/account/OfflineAccountManager.h"

#include "core/Player.h"

int CatalogueTrackingSources::CompletedCount() const {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    // Zero therefore means either no account yet or an account with an empty list.
    return account ? static_cast<int>(account->completedIdsList.size()) : 0;
}

int CatalogueTrackingSources::CompletedHistoryCount() const {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account ? static_cast<int>(account->completedHistoryIdsList.size()) : 0;
}

std::string CatalogueTrackingSources::PlayerId() const { return VX::ClientData::m_playerid; }

bool CatalogueTrackingSources::HasCategoryConfig() const {
    return !GameDataManager::Instance().CategoryConfig().empty();
}

std::int64_t CatalogueTrackingSources::ServerNowMilliseconds() const {
    // The cast changes only the type; no unit is converted here.
    return static_cast<std::int64_t>(Player::Instance().GetTimeStamp());
}
