#pragma once
// The data hub answering the interfaces lower folders ask of it: core's catalogue queries, the
// notification table and the saved-state helper's catalogue questions. data's module provides them.

#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"
#include "core/PushConfigSource.h"

class HubCatalogue final : public CatalogueSource {
public:
    [[nodiscard]] const std::vector<GlobalConfigVo>& GlobalConfig() override;
    [[nodiscard]] CardPtr GetCardVO(std::string_view id) override;
    [[nodiscard]] const std::vector<CategoryPtr>& CategoryConfig() override;
    [[nodiscard]] const std::vector<nlohmann::json>& ThemeConfig() override;
    [[nodiscard]] std::vector<ResVersionVo>& ResVersionConfig() override;
    void SaveResVersionData() override;
};

class HubPushConfig final : public PushConfigSource {
public:
    [[nodiscard]] std::vector<PushInfoVo> PushConfig() override;
};

// The catalogue's answers; the painted list comes from PaintedIdsSource, the completed lists from
// the offline account (empty without one).
class CataloguePlayerPrefSources final : public PlayerPrefSources {
public:
    [[nodiscard]] bool HasCard(std::string_view cardId) const override;
    void InitCardsData() override;
    [[nodiscard]] const std::vector<NextPicVO>& NextPicConfig() const override;
    [[nodiscard]] bool IsPainted(std::string_view cardId) const override;
    [[nodiscard]] int CompletedCount() const override;
    [[nodiscard]] bool IsInCompletedHistory(std::string_view cardId) const override;
    [[nodiscard]] std::vector<float> GetCanRewardProgressList(std::string_view cardId) const override;
};

#include "ui/ObjectAssetDataManager.h"

// The object-asset registry's view of the data folder: the saved list (the built-in table stands
// in when none is saved), the resource server's base address and the hub's language mark.
class HubObjectAssetSources final : public ObjectAssetSources {
public:
    [[nodiscard]] std::vector<ObjectAssetV0> SavedList() override;
    [[nodiscard]] std::string BaseUri() override;
    void SetLanguageLoaded() override;
};
