#pragma once
// The thumbnail sources' answers from the game data: a picture finished at some time has a server
// copy, and the resource server's base address comes from the URL builder.

#include "imaging/textures/TextureCachePoolManager.h"

class CatalogueThumbnailSources final : public ThumbnailDataSources {
public:
    [[nodiscard]] bool IsCompleted(std::string_view cardId) override;
    [[nodiscard]] std::string ResourceBaseUri() override;
};
