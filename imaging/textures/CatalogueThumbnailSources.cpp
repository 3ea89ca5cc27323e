#include "imaging/textures/CatalogueThumbnailSources.h"

#include "data/GameDataManager.h"
#include "data/HttpUrlConfig.h"
#include "data/account/OfflineAccountManager.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/EngineServices.h"

#include <algorithm>

bool CatalogueThumbnailSources::IsCompleted(std::string_view cardId) {
    // Only a picture the catalogue knows has a copy under its id on the server.
    if (!GameDataManager::Instance().GetCardVO(cardId)) return false;
    // The account's completed list when it runs; else the saved state's history.
    if (const OfflineAccountManager* account = OfflineAccountManager::Instance())
        return std::ranges::find(account->completedIdsList, cardId) != account->completedIdsList.end();
    const PlayerPrefSources* sources = engine::FindService<PlayerPrefSources>();
    return sources && sources->IsInCompletedHistory(cardId);
}

std::string CatalogueThumbnailSources::ResourceBaseUri() {
    std::string base = HttpUrlConfig::GetBaseURI();
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}
