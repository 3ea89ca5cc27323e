#pragma once
// The catalogue questions that need the data hub or the page framework, beside core's CommonUtil
// ones: the top banners' default and filter, the library's featured theme, and from which page a
// picture is being opened. Main thread only.

#include "core/CardVO.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One banner of the top carousel. Times are UTC milliseconds.
struct TopBannerCellViewData {
    std::vector<std::string> textes;
    std::vector<std::string> serverTextes;
    std::vector<std::string> pics;
    std::vector<std::string> cardIDs;
    int BannerType = 0;
    CardPtr cardVO;
    std::optional<std::int64_t> startDT;
    std::optional<std::int64_t> endDT;
};

namespace CatalogueQueries {

inline constexpr std::string_view defaultBannerContentPic = "DefaultContent";
inline constexpr std::string_view defaultBannerBg = "BannerBg1";
inline constexpr std::string_view defaultBannerText = "59";

// Page-entry values of ConstantUtils::enterType besides the category ids 4 to 14.
inline constexpr int kEnterWork = 0;
inline constexpr int kEnterTheme = 101;
inline constexpr int kEnterNewPage = 103;

// The catalogue's banner rows (BannerVO) as the carousel's records: rows of kinds 1, 2 and 6, and
// rows outside their dates (by the player clock), are left out; the rest keep their order.
[[nodiscard]] std::vector<TopBannerCellViewData> TranslateVOToCellViewData(
    const nlohmann::json::array_t& rows);
// The hub's banner records from its rows: translated, those FilterValidBanner refuses removed when
// the rows came from the cache file, and the built-in banner when none is left.
void PrepareTopBanners(bool fromCacheFile);

// Appends the built-in banner (ends seven days after the player clock's now) to an empty list.
void SuppleDefaultBanner(std::vector<TopBannerCellViewData>& banners);
// True when the banner must not be shown: kinds 1, 2 and 6, and a kind-13 banner that has ended.
[[nodiscard]] bool FilterValidBanner(const TopBannerCellViewData& banner);

// The library's featured theme: during the rookie period the theme of the active rookie plan's
// activity, otherwise the first theme in its period that is not locked; none when nothing
// qualifies. Stored in the hub (GameDataManager::featureThemeData) for the library to read.
void TryHandleThemeFeature();

// Records in ConstantUtils::enterType the page a picture is opened from; selectedCategoryId is the
// category bar's current id, read on the main menu. Other pages leave the value.
void CheckCurrentPageType(std::string_view selectedCategoryId);

}  // namespace CatalogueQueries
