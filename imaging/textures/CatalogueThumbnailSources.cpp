#include "imaging/textures/CatalogueThumbnailSources.h"

#include "data/GameDataManager.h"
#include "data/HttpUrlConfig.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/EngineServices.h"

bool CatalogueThumbnailSources::IsCompleted(std::string_view cardId) {
    // Only a picture the catalogue knows has a copy under its id on the server.
    if (!GameDataManager::Instance().GetCardVO(cardId)) return false;
    const PlayerPrefSources* sources = engine::FindService<PlayerPrefSources>();
    return sources && sources->IsInCompletedHistory(cardId);
}

std::string CatalogueThumbnailSources::ResourceBaseUri() {
    std::string base = HttpUrlConfig::GetBaseURI();
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}
