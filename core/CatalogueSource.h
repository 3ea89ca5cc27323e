#pragma once
// What core's catalogue and configuration queries read of the data hub (data/GameDataManager):
// the global configuration table, the pictures, the categories, the themes and the versions of
// the server data kinds. data's module provides the hub's; the stand-in holds what it is given.

#include "core/CardVO.h"
#include "core/ConfigRecords.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

// answered by data/: CatalogueSource
class CatalogueSource {
public:
    virtual ~CatalogueSource() = default;
    [[nodiscard]] virtual const std::vector<GlobalConfigVo>& GlobalConfig() = 0;
    [[nodiscard]] virtual CardPtr GetCardVO(std::string_view id) = 0;
    [[nodiscard]] virtual const std::vector<CategoryPtr>& CategoryConfig() = 0;
    // Theme rows (ThemeGeneralCellViewData) as JSON objects, in table order.
    [[nodiscard]] virtual const std::vector<nlohmann::json>& ThemeConfig() = 0;
    [[nodiscard]] virtual std::vector<ResVersionVo>& ResVersionConfig() = 0;
    virtual void SaveResVersionData() = 0;

    // The running data hub's, or the stand-in.
    [[nodiscard]] static CatalogueSource& Get();
};

class InMemoryCatalogue final : public CatalogueSource {
public:
    [[nodiscard]] const std::vector<GlobalConfigVo>& GlobalConfig() override { return globalConfig; }
    [[nodiscard]] CardPtr GetCardVO(std::string_view id) override;
    [[nodiscard]] const std::vector<CategoryPtr>& CategoryConfig() override { return categories; }
    [[nodiscard]] const std::vector<nlohmann::json>& ThemeConfig() override { return themes; }
    [[nodiscard]] std::vector<ResVersionVo>& ResVersionConfig() override { return resVersions; }
    void SaveResVersionData() override { ++resVersionSaves; }

    std::vector<GlobalConfigVo> globalConfig;
    std::vector<CardPtr> cards;
    std::vector<CategoryPtr> categories;
    std::vector<nlohmann::json> themes;
    std::vector<ResVersionVo> resVersions;
    int resVersionSaves = 0;
};
