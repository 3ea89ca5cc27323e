#pragma once
// A theme: a named set of pictures with its own list image, poster, recommendation poster, texts,
// unlock kind (5 sold for tokens, 6 won, anything else open), kind (common or activity), dates and
// shape. The data hub keeps the rows as JSON objects in server order; the library reads them into
// these records where it shows or sells a theme. Records are shared read-only.

#include "core/CardVO.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ThemeType : std::int32_t { CommonTheme = 0, ActivityTheme = 1 };

// The unlock kinds that sell or withhold a theme's pictures.
inline constexpr int kThemeToken = 5;
inline constexpr int kThemeReward = 6;

struct ThemeGeneralCellViewData {
    // Every field is a text that may be absent; numbers, flags and dates are read on use.
    std::optional<std::string> id, recommedPicture, listPicture, listPictureV1, itemPicture, textName,
        textAuthor, textAuthorAbout, textTheme, purchaseType, purchaseTypeB, themeType, cardIDs, startDate,
        endDate, step, releaseDate, gid, shape, isShield;

    // One member per field, named as the field, its text or null; other members are ignored.
    [[nodiscard]] static ThemeGeneralCellViewData FromJson(const nlohmann::json& row);
    [[nodiscard]] nlohmann::json ToJson() const;

    [[nodiscard]] std::string Id() const { return id.value_or(std::string()); }
    [[nodiscard]] ThemeType CurThemeType() const;
    // 3 (open) when purchaseTypeB is absent or empty; a text that is no integer is a data error,
    // read as 3 with a log line.
    [[nodiscard]] int CardPurchaseType() const;
    // cardIDs split at ',' with empty pieces kept.
    [[nodiscard]] std::vector<std::string> CardIds() const;
    // The group of the running activity that holds the first picture; "-1" for none.
    [[nodiscard]] std::string GetGid() const;
    // The token price of the priced pictures the player does not own yet; never negative.
    [[nodiscard]] int GetTokenCost() const;
    // Catalogued pictures the player does not own that carry no token price: in a token theme a
    // data error, since nothing could sell them.
    [[nodiscard]] std::vector<std::string> UnpricedMissingPictures() const;
    // The player owns every piece of cardIDs (an empty or unknown id is not owned).
    [[nodiscard]] bool IsGotAll() const;
};

using ThemePtr = std::shared_ptr<const ThemeGeneralCellViewData>;

// The page data of the theme list page: the page to open (0 common, 1 activity), -1 keeps the last.
struct ThemeData {
    int toggleIndex = -1;
};

// Every theme of the hub, in server order; rows that are no objects are skipped.
[[nodiscard]] std::vector<ThemePtr> ThemeConfig();
// The first theme with this id; null when none.
[[nodiscard]] ThemePtr FindTheme(std::string_view themeId);
[[nodiscard]] ThemePtr ThemeOfCard(const CardVO& card);

// The themes a player may see, newest first by their unlock time in the activity centre, else
// their release date (a date that does not read sorts last): released before the player clock,
// not locked, and not shielded from a rookie user. A record listed twice is taken once.
[[nodiscard]] std::vector<ThemePtr> ListedThemes();
[[nodiscard]] std::vector<ThemePtr> OfType(const std::vector<ThemePtr>& themes, ThemeType type);

// The share of a theme's pictures painted: the fill of the progress bar, the percent shown, and
// whether the finish mark replaces both.
struct PaintedShare {
    float fill = 0.0f;
    int percent = 0;
    bool finished = false;
};
// From the mean of the stored progress of the theme's pieces (pieces the catalogue lacks count
// in the divisor): a share above 0 shows at least 0.01; the percent is the share rounded to two
// decimals, halves away from zero.
[[nodiscard]] PaintedShare PaintedShareOf(double sum, std::size_t pieces);
[[nodiscard]] PaintedShare HandleProgress(const ThemeGeneralCellViewData& theme);

// A general date-time text as an instant (UTC milliseconds); nullopt when it does not read.
[[nodiscard]] std::optional<std::int64_t> GeneralInstant(std::string_view text);
