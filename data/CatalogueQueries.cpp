/*
 * Turns the hub's raw JSON rows into what the top carousel and the library show, and records the
 * page a picture is opened from. PrepareTopBanners runs the banner path: rows are translated and
 * checked against the player clock, rows from the cache file are filtered once more, and the
 * built-in banner fills an empty result. TryHandleThemeFeature weighs the theme rows against the
 * activity source. Results are left in the GameDataManager singleton, or in
 * ConstantUtils::enterType for the page, so these steps must run before anyone reads them.
 */
#include "data/CatalogueQueries.h"

#include "data/GameDataManager.h"

#include "core/ActivityCardSource.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/Player.h"

#include "ui/UIPage.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

constexpr std::int64_t kWeekMilliseconds = std::int64_t{7} * 24 * 3600 * 1000;
constexpr int kBannerEndsWhenDue = 13;

// A missing or null member reads as empty text and a non-string value as its JSON dump, so a kind
// or id of 13 and one of "13" compare alike.
std::string Text(const nlohmann::json& row, const char* member) {
    const auto found = row.find(member);
    if (found == row.end() || found->is_null()) return {};
    return found->is_string() ? found->get<std::string>() : found->dump();
}

std::optional<nlohmann::json> FirstTheme(std::string_view id) {
    for (const nlohmann::json& theme : GameDataManager::Instance().ThemeConfig)
        if (theme.is_object() && Text(theme, "id") == id) return theme;
    return std::nullopt;
}

// Empty parts are kept, so the result holds at least one entry: "a," gives "a" and "", and an
// empty text gives one empty part. The separator must not be empty, or from would never move on.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t at = std::min(text.find(separator, from), text.size());
        parts.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    return parts;
}

// from_chars has to consume the whole text, so "12a", a leading space and a number too large for
// int all fail.
bool WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// A row's date; an unreadable one is the earliest date (a start that has come, an end that has passed).
std::int64_t DateOf(const nlohmann::json& row, const char* key) {
    const engine::Result<DateTime> parsed = CommonUtil::ParseDateTimeText(Text(row, key));
    return parsed ? parsed->ToUtcMilliseconds() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

std::vector<TopBannerCellViewData> CatalogueQueries::TranslateVOToCellViewData(
    const nlohmann::json::array_t& rows) {
    std::vector<TopBannerCellViewData> banners;
    if (rows.empty()) {
        engine::Log::Error("Banner config data is null!");
        return banners;
    }
    const auto now = static_cast<std::int64_t>(Player::Instance().GetTimeStamp());
    for (const nlohmann::json& row : rows) {
        if (!row.is_object()) continue;
        TopBannerCellViewData banner;
        const std::string kind = Text(row, "type");
        // A kind that does not start with a number leaves BannerType at its default 0, and the row
        // goes on to the date check.
        std::from_chars(kind.data(), kind.data() + kind.size(), banner.BannerType);
        if (banner.BannerType == 1 || banner.BannerType == 2 || banner.BannerType == 6) continue;
        banner.startDT = DateOf(row, "startDate");
        banner.endDT = DateOf(row, "endDate");
        // The start must lie strictly before now while the end may equal it. An unreadable end
        // date has become the earliest instant, so such a row is dropped here.
        if (!(*banner.startDT < now && *banner.endDT >= now)) continue;
        banner.textes = Split(Text(row, "text"), ",");
        banner.pics = Split(Text(row, "picture"), ",");
        banner.cardIDs = Split(Text(row, "cardId"), ",");
        const std::string numbers = Text(row, "languageNumber");
        banner.serverTextes = Split(numbers, ",");
        // front() relies on Split returning at least one part. "12#|#30" comes out of the comma
        // split as one part that is no whole number, so it is split again into "12" and "30";
        // erasing the empty parts can leave this list empty.
        if (!WholeNumber(banner.serverTextes.front())) {
            banner.serverTextes = Split(numbers, "#|#");
            std::erase(banner.serverTextes, std::string());
        }
        banners.push_back(std::move(banner));
    }
    return banners;
}

void CatalogueQueries::PrepareTopBanners(bool fromCacheFile) {
    GameDataManager& hub = GameDataManager::Instance();
    hub.topBanners = TranslateVOToCellViewData(hub.TopBannerConfig);
    // Translation has already dropped kinds 1, 2 and 6, so what this can still remove is a kind-13
    // banner. The default follows as the last step so that it also covers a list emptied here.
    if (fromCacheFile) std::erase_if(hub.topBanners, &FilterValidBanner);
    SuppleDefaultBanner(hub.topBanners);
}

void CatalogueQueries::SuppleDefaultBanner(std::vector<TopBannerCellViewData>& banners) {
    if (!banners.empty()) return;
    TopBannerCellViewData banner;
    banner.pics = {std::string(defaultBannerContentPic), std::string(defaultBannerBg)};
    banner.textes = {std::string(defaultBannerText)};
    banner.BannerType = 0;
    // Only the end is set; startDT stays empty, so a reader of the carousel must not assume a
    // start date.
    banner.endDT = static_cast<std::int64_t>(Player::Instance().GetTimeStamp()) + kWeekMilliseconds;
    banners.push_back(std::move(banner));
}

bool CatalogueQueries::FilterValidBanner(const TopBannerCellViewData& banner) {
    switch (banner.BannerType) {
        case 1:
        case 2:
        case 6:
            return true;
        case kBannerEndsWhenDue:
            // Measured against the wall clock, whereas translation used the player clock. A banner
            // without an end date does not count as ended.
            return banner.endDT && *banner.endDT < engine::WallClock::UtcNowMilliseconds();
        default:
            return false;
    }
}

void CatalogueQueries::TryHandleThemeFeature() {
    GameDataManager& hub = GameDataManager::Instance();
    // Cleared first, so each early return below leaves no featured theme rather than the previous
    // one.
    hub.featureThemeData.reset();
    ActivityCardSource& activities = ActivityCardSource::Get();
    if (activities.IsRookieDuration()) {
        const std::optional<RookiePlanInfo> plan = activities.GetCurrentPlan();
        // The rookie period never falls through to the date search below, even when its plan is
        // not active or leads to no theme.
        if (!plan || plan->state != RookiePlanInfo::kActive) return;
        std::string themeId;
        if (plan->actType == RookiePlanInfo::kRookieFlop)
            themeId = activities.GetThemeIdByFlopActivity(plan->gid);
        else if (plan->actType == RookiePlanInfo::kRookieAcc)
            themeId = activities.GetThemeIdByAccActivity(plan->gid);
        if (themeId.empty()) return;
        hub.featureThemeData = FirstTheme(themeId);
        return;
    }
    for (const nlohmann::json& theme : hub.ThemeConfig) {
        if (!theme.is_object()) continue;
        if (CommonUtil::CheckInDate(Text(theme, "startDate"), Text(theme, "endDate")) &&
            activities.IsOpenTheme(Text(theme, "id"))) {
            hub.featureThemeData = theme;
            return;
        }
    }
}

void CatalogueQueries::CheckCurrentPageType(std::string_view selectedCategoryId) {
    switch (UIPage::GetCurrentPageType()) {
        case EUIPageType::UIMainMenu: {
            int id = 0;
            const auto [end, error] = std::from_chars(
                selectedCategoryId.data(), selectedCategoryId.data() + selectedCategoryId.size(), id);
            // A category bar without a readable id leaves the last value rather than inventing one.
            if (error == std::errc{} && end == selectedCategoryId.data() + selectedCategoryId.size())
                ConstantUtils::enterType = id;
            break;
        }
        case EUIPageType::UIMyWork:
            ConstantUtils::enterType = kEnterWork;
            break;
        case EUIPageType::UITheme:
        case EUIPageType::UIThemePage:
            ConstantUtils::enterType = kEnterTheme;
            break;
        case EUIPageType::UINew:
            ConstantUtils::enterType = kEnterNewPage;
            break;
        default:
            break;
    }
}
