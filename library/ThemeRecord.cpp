/*
 * Turns the hub's theme rows into records and works out what the library asks of them: which
 * themes to list, what a theme costs, what is owned and how far it is painted. One member table
 * drives both the reading and the writing of JSON. A listing runs from ThemeConfig through the
 * duplicate, release, lock and rookie filters into a sort by date. Price, ownership and progress
 * all start from CardIds and look each id up in the hub. Records are built anew on each call, so
 * an answer reflects the hub as it is at that moment.
 */
#include "library/ThemeRecord.h"

#include "library/LibraryNeighbours.h"

#include "activities/ActivityCenter.h"

#include "data/GameDataManager.h"

#include "core/ActivityCardSource.h"
#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace {

using Field = std::optional<std::string> ThemeGeneralCellViewData::*;

// Pairs a JSON name with a pointer to the field it fills, so FromJson and ToJson walk the same
// table and cannot drift apart.
struct Member {
    const char* name;
    Field field;
};

// The twenty fields in their order: the JSON form names each member as its field.
constexpr Member kMembers[] = {{"id", &ThemeGeneralCellViewData::id},
                               {"recommedPicture", &ThemeGeneralCellViewData::recommedPicture},
                               {"listPicture", &ThemeGeneralCellViewData::listPicture},
                               {"listPictureV1", &ThemeGeneralCellViewData::listPictureV1},
                               {"itemPicture", &ThemeGeneralCellViewData::itemPicture},
                               {"textName", &ThemeGeneralCellViewData::textName},
                               {"textAuthor", &ThemeGeneralCellViewData::textAuthor},
                               {"textAuthorAbout", &ThemeGeneralCellViewData::textAuthorAbout},
                               {"textTheme", &ThemeGeneralCellViewData::textTheme},
                               {"purchaseType", &ThemeGeneralCellViewData::purchaseType},
                               {"purchaseTypeB", &ThemeGeneralCellViewData::purchaseTypeB},
                               {"themeType", &ThemeGeneralCellViewData::themeType},
                               {"cardIDs", &ThemeGeneralCellViewData::cardIDs},
                               {"startDate", &ThemeGeneralCellViewData::startDate},
                               {"endDate", &ThemeGeneralCellViewData::endDate},
                               {"step", &ThemeGeneralCellViewData::step},
                               {"releaseDate", &ThemeGeneralCellViewData::releaseDate},
                               {"gid", &ThemeGeneralCellViewData::gid},
                               {"shape", &ThemeGeneralCellViewData::shape},
                               {"isShield", &ThemeGeneralCellViewData::isShield}};
// Catches an entry added to or dropped from the table. It does not see a field added to the struct
// alone: such a field would be neither read nor written.
static_assert(std::size(kMembers) == 20);

constexpr std::string_view kActivityThemeType = "2";
constexpr int kOpenTheme = 3;

// An absent field and an empty one look the same to the caller. The view points into the record's
// own string, so it must not outlive the record.
std::string_view Text(const std::optional<std::string>& field) {
    return field ? std::string_view(*field) : std::string_view();
}

// The unlock time from the activity centre wins over the release date. Both end up in one sort, so
// they have to be in the same unit, UTC milliseconds. The smallest possible value stands in for a
// date that does not read, which puts the theme last in a descending order.
std::int64_t SortDate(const ThemeGeneralCellViewData& theme) {
    if (const ActivityCenter* center = ActivityCenter::Instance()) {
        const auto& unlocked = center->UnlockThemeDataTimeDict();
        if (const auto found = unlocked.find(theme.Id()); found != unlocked.end()) return found->second;
    }
    return GeneralInstant(Text(theme.releaseDate)).value_or(std::numeric_limits<std::int64_t>::min());
}

}  // namespace

// A row that is no object gives a record with all fields absent. A missing or null member leaves
// its field absent rather than empty, and ToJson writes it back as null.
ThemeGeneralCellViewData ThemeGeneralCellViewData::FromJson(const nlohmann::json& row) {
    ThemeGeneralCellViewData theme;
    if (!row.is_object()) return theme;
    for (const Member& member : kMembers) {
        const auto found = row.find(member.name);
        if (found == row.end() || found->is_null()) continue;
        // A number where a text belongs is read as its decimal text.
        theme.*member.field = found->is_string() ? found->get<std::string>() : found->dump();
    }
    return theme;
}

nlohmann::json ThemeGeneralCellViewData::ToJson() const {
    nlohmann::json row = nlohmann::json::object();
    for (const Member& member : kMembers) {
        const std::optional<std::string>& value = this->*member.field;
        row[member.name] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    }
    return row;
}

// Compared as text, not as a number: "2" is an activity theme, while "02" or an absent value is a
// common one.
ThemeType ThemeGeneralCellViewData::CurThemeType() const {
    return Text(themeType) == kActivityThemeType ? ThemeType::ActivityTheme : ThemeType::CommonTheme;
}

int ThemeGeneralCellViewData::CardPurchaseType() const {
    const std::string_view text = Text(purchaseTypeB);
    if (text.empty()) return kOpenTheme;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "5" gives 5, but "5x" stops before its end and " 5" fails at
    // the blank. A number too large for int is reported through error.
    if (error != std::errc{} || end != text.data() + text.size()) {
        engine::Log::Error("theme {}: unlock kind \"{}\" is no integer", Id(), text);
        return kOpenTheme;
    }
    return value;
}

// "a,b," gives "a", "b" and an empty id. An absent field gives no ids, but a present, empty one
// gives a single empty id, so callers must cope with ids the catalogue lacks.
std::vector<std::string> ThemeGeneralCellViewData::CardIds() const {
    std::vector<std::string> ids;
    if (!cardIDs) return ids;
    std::string_view rest = *cardIDs;
    while (true) {
        const std::size_t comma = rest.find(',');
        ids.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

// The first picture stands for the whole theme. "-1" also covers the time when no activity centre
// exists.
std::string ThemeGeneralCellViewData::GetGid() const {
    const std::vector<std::string> ids = CardIds();
    const ActivityCenter* center = ActivityCenter::Instance();
    if (ids.empty() || !center) return "-1";
    return center->GetCurrentActivityGid(ids.front());
}

// A negative price means the picture has none and adds nothing; a price of 0 counts as priced.
// With prices 100, -1 and 50, the last one owned, the cost is 100. UnpricedMissingPictures finds
// the pictures passed over here for their negative price.
int ThemeGeneralCellViewData::GetTokenCost() const {
    GameDataManager& hub = GameDataManager::Instance();
    PictureAccess& access = PictureAccess::Get();
    int sum = 0;
    for (const std::string& pictureId : CardIds()) {
        const CardPtr card = hub.GetCardVO(pictureId);
        if (!card) continue;
        const int price = card->TokenCount();
        if (price >= 0 && !access.HaveCard(*card)) sum += price;
    }
    return sum;
}

std::vector<std::string> ThemeGeneralCellViewData::UnpricedMissingPictures() const {
    GameDataManager& hub = GameDataManager::Instance();
    PictureAccess& access = PictureAccess::Get();
    std::vector<std::string> unpriced;
    for (const std::string& pictureId : CardIds())
        if (const CardPtr card = hub.GetCardVO(pictureId);
            card && card->TokenCount() < 0 && !access.HaveCard(*card))
            unpriced.push_back(pictureId);
    return unpriced;
}

// Stops at the first catalogued picture that is not owned. When no id is in the catalogue nothing
// is left to wait for, and the answer is true.
bool ThemeGeneralCellViewData::IsGotAll() const {
    GameDataManager& hub = GameDataManager::Instance();
    PictureAccess& access = PictureAccess::Get();
    for (const std::string& pictureId : CardIds())
        // An id the catalogue lacks (a trailing comma's empty one) is not waited for, as in the price.
        if (const CardPtr card = hub.GetCardVO(pictureId); card && !access.HaveCard(*card)) return false;
    return true;
}

// Two calls give different pointers for the same theme, so compare themes by id, not by pointer.
std::vector<ThemePtr> ThemeConfig() {
    std::vector<ThemePtr> themes;
    for (const nlohmann::json& row : GameDataManager::Instance().ThemeConfig)
        if (row.is_object())
            themes.push_back(
                std::make_shared<const ThemeGeneralCellViewData>(ThemeGeneralCellViewData::FromJson(row)));
    return themes;
}

// Compares the id in the raw row and builds a record for the match alone, which spares converting
// the rows before it.
ThemePtr FindTheme(std::string_view themeId) {
    for (const nlohmann::json& row : GameDataManager::Instance().ThemeConfig) {
        if (!row.is_object()) continue;
        const auto id = row.find("id");
        if (id != row.end() && id->is_string() && id->get_ref<const std::string&>() == themeId)
            return std::make_shared<const ThemeGeneralCellViewData>(ThemeGeneralCellViewData::FromJson(row));
    }
    return nullptr;
}

// Without the check for an empty name, a card that has no theme could match a row whose id is an
// empty text.
ThemePtr ThemeOfCard(const CardVO& card) { return card.theme.empty() ? nullptr : FindTheme(card.theme); }

std::vector<ThemePtr> ListedThemes() {
    ActivityCardSource& activities = ActivityCardSource::Get();
    const bool rookie = activities.IsRookieUser();
    std::vector<std::pair<std::int64_t, ThemePtr>> kept;
    // Keys are the full JSON text, written from the fixed member table, so the member order of the
    // server's row does not matter. Two rows with the same id but one differing text both stay.
    std::set<std::string, std::less<>> taken;
    for (ThemePtr& theme : ThemeConfig()) {
        // The same record twice: its id, with all its texts.
        if (!taken.insert(theme->ToJson().dump()).second) continue;
        if (!CommonUtil::CheckAfterDate(Text(theme->releaseDate)) || !activities.IsOpenTheme(theme->Id()))
            continue;
        if (rookie && Text(theme->isShield) == "1") continue;
        // std::move is a mere cast here: the pointer is emptied inside emplace_back, after
        // SortDate has read the theme, whichever argument is evaluated first.
        kept.emplace_back(SortDate(*theme), std::move(theme));
    }
    // Stable, so themes with equal dates keep their server order.
    std::ranges::stable_sort(kept, [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ThemePtr> themes;
    themes.reserve(kept.size());
    for (auto& entry : kept) themes.push_back(std::move(entry.second));
    return themes;
}

std::vector<ThemePtr> OfType(const std::vector<ThemePtr>& themes, ThemeType type) {
    std::vector<ThemePtr> chosen;
    for (const ThemePtr& theme : themes)
        if (theme->CurThemeType() == type) chosen.push_back(theme);
    return chosen;
}

// The rounding goes through six decimals first, so that a binary value just below a half still
// counts as the half: a share of 0.285 becomes 285000, then 28.5, then 29 percent. No pieces give
// a share of 0 instead of a division by zero.
PaintedShare PaintedShareOf(double sum, std::size_t pieces) {
    const double share = pieces == 0 ? 0.0 : sum / static_cast<double>(pieces);
    PaintedShare result;
    // The lift to 0.01 comes before the rounding, so a share of 0.003 fills the bar to 0.01 and
    // shows 1 percent rather than 0.
    const double shown = share > 0.0 && share < 0.01 ? 0.01 : share;
    result.fill = static_cast<float>(shown);
    // Two decimals, halves away from zero, on the decimal value rather than its binary neighbour.
    const double rounded = std::round(std::round(shown * 1e6) / 1e4) / 100.0;
    // lround and not a cast: 0.29 times 100 can land just under 29 in binary, and a cast would cut
    // it to 28.
    result.percent = static_cast<int>(std::lround(rounded * 100.0));
    result.finished = result.percent == 100;
    return result;
}

// With cardIDs "a,b," and progress 1.0 and 0.5, the empty third id adds nothing to the sum but
// counts as a piece: 1.5 / 3 gives 50 percent.
PaintedShare HandleProgress(const ThemeGeneralCellViewData& theme) {
    const std::vector<std::string> ids = theme.CardIds();
    GameDataManager& hub = GameDataManager::Instance();
    const PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    double sum = 0.0;
    for (const std::string& id : ids)
        if (hub.GetCardVO(id)) sum += prefs.GetCardProgress(id);
    return PaintedShareOf(sum, ids.size());
}

std::optional<std::int64_t> GeneralInstant(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto parsed = CommonUtil::ParseDateTimeText(text);
    if (!parsed) return std::nullopt;
    return parsed->ToUtcMilliseconds();
}
