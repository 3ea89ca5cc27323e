/*
 * Turns catalogue date texts into UTC instants and sorts pictures by them. OrderNewList rebuilds
 * the New list and leaves newPicNum and newPicCategoryList behind; PickDailyPictures uses both to
 * lower its quotas and place its picks, so the ordering has to run first. ResortNewPictureList
 * guards the pick with a stored day and saves the result. A pick changes the shared card records
 * and the hub's live list in place, and the next ordering sorts by the changed dates. The
 * eligibility tests use the player clock, while the once-a-day guard and the new release dates use
 * the device's wall clock.
 */
#include "library/PictureGeneralManager.h"

#include "library/LibraryNeighbours.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PaintedIdsSource.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"

#include "data/CardSaveManager.h"
#include "data/GameDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
constexpr std::int64_t kMillisecondsPerHour = 3'600'000;
// The earliest date as an instant: before every instant any clock reads, and safe to add days to.
constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min() / 2;
// A picture released less than this many days ago is not re-dated.
constexpr double kResortMinAgeDays = 6.0;

// A text that does not read arrives here as the minimum date; DateInstant then answers kEarliest
// instead of converting that date through the zone.
bool IsEarliest(const DateTime& date) {
    const engine::LocalDateTime min = CommonUtil::MinDate().fields;
    return date.fields.year == min.year && date.fields.month == min.month && date.fields.day == min.day &&
           date.fields.hour == 0 && date.fields.minute == 0;
}

// Instants of date texts within one ordering: a conversion asks the system for the zone.
class InstantCache {
public:
    std::int64_t operator()(const std::string& date) {
        const auto found = m_instants.find(date);
        if (found != m_instants.end()) return found->second;
        const std::int64_t instant = PictureGeneralManager::DateInstant(date);
        m_instants.emplace(date, instant);
        return instant;
    }

private:
    std::unordered_map<std::string, std::int64_t> m_instants;
};

// The span is 48 hours from the date itself: a picture dated 00:00 on Monday is new until just
// before 00:00 on Wednesday. A date still to come also counts as new.
bool IsNewAt(std::int64_t date, double now) {
    return static_cast<double>(date + PictureGeneralManager::NewStateDays * kMillisecondsPerDay) > now;
}
// A 24-hour window and not a calendar day, open at both ends: a picture dated 23:00 yesterday
// still counts at 22:59 today and no longer at 23:00.
bool IsTodayAt(std::int64_t date, double now) {
    return now > static_cast<double>(date) && now < static_cast<double>(date + kMillisecondsPerDay);
}

// The number has to fill the whole text, since from_chars may stop early: "3" gives 3, while "3a",
// " 3", "+3" and a value too large for 32 bits give nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A quota text as (key, count) in text order; a text that does not read gives no quota.
RecommendPicCounts Quota(const std::string& text) {
    auto parsed = CommonUtil::GetRecomendPics(text);
    if (!parsed) {
        engine::Log::Warning("New page quota \"{}\" does not read: {}", text, parsed.GetError().Message());
        return {};
    }
    return std::move(*parsed);
}

std::vector<CardConfigData> Keys(const std::vector<std::string>& ids, InstantCache& instants) {
    std::vector<CardConfigData> keys;
    keys.reserve(ids.size());
    const GameDataManager& hub = GameDataManager::Instance();
    for (const std::string& id : ids) {
        const CardPtr card = hub.GetCardVO(id);
        // An id without a record cannot be dated: it leaves the list.
        if (!card) continue;
        keys.emplace_back(card->index, card->id, card->releaseDate, card->recDate,
                          instants(card->releaseDate), card->recDate.empty() ? 0 : instants(card->recDate));
    }
    return keys;
}

}  // namespace

// The pointer leads into the hub's own table, so use it at once and do not keep it across a reload
// of the configuration.
const GlobalConfigVo* GlobalConfigEntry(std::string_view id) {
    for (const GlobalConfigVo& entry : GameDataManager::Instance().GlobalConfig)
        if (entry.id == id) return &entry;
    return nullptr;
}

// The instants are read from the members, because the parameters have already been moved from.
// This relies on the two texts being declared before m_release and m_rec in the class.
CardConfigData::CardConfigData(std::int32_t index, std::string id, std::string release, std::string rec)
    : cardConfigIndex(index),
      strID(std::move(id)),
      releaseDate(std::move(release)),
      recDate(std::move(rec)),
      m_release(PictureGeneralManager::DateInstant(releaseDate)),
      m_rec(recDate.empty() ? 0 : PictureGeneralManager::DateInstant(recDate)),
      m_hasRec(!recDate.empty()) {}

// An empty recDate stores 0 whatever recInstant says. m_hasRec tells the cases apart, because 0 is
// itself a valid instant.
CardConfigData::CardConfigData(std::int32_t index, std::string id, std::string release, std::string rec,
                               std::int64_t releaseInstant, std::int64_t recInstant)
    : cardConfigIndex(index),
      strID(std::move(id)),
      releaseDate(std::move(release)),
      recDate(std::move(rec)),
      m_release(releaseInstant),
      m_rec(recDate.empty() ? 0 : recInstant),
      m_hasRec(!recDate.empty()) {}

// Each test runs only when the ones before it tie. Two pictures of the same release without a
// recommend date, at positions 4 and 9, compare as +1 for the one at 4.
int CardConfigData::CompareTo(const CardConfigData* other) const {
    if (!other) return -1;
    if (m_release != other->m_release) return m_release > other->m_release ? 1 : -1;
    if (m_hasRec != other->m_hasRec) return m_hasRec ? 1 : -1;
    if (m_hasRec && m_rec != other->m_rec) return m_rec < other->m_rec ? 1 : -1;
    if (cardConfigIndex != other->cardConfigIndex) return cardConfigIndex < other->cardConfigIndex ? 1 : -1;
    return 0;
}

std::int64_t PictureGeneralManager::DateInstant(std::string_view date) {
    const DateTime parsed = CommonUtil::StringToDateTime(date);
    return IsEarliest(parsed) ? kEarliest : parsed.ToUtcMilliseconds();
}

double PictureGeneralManager::Now() { return Player::Instance().GetTimeStamp(); }

bool PictureGeneralManager::IsNew(std::string_view date) { return IsNewAt(DateInstant(date), Now()); }

bool PictureGeneralManager::IsTodayCard(std::string_view date) { return IsTodayAt(DateInstant(date), Now()); }

bool PictureGeneralManager::IsStartToday(std::string_view date) {
    const auto parsed = CommonUtil::ParseDateTimeText(date);
    return parsed && static_cast<double>(parsed->ToUtcMilliseconds()) > Now();
}

namespace {

// The New list's sort key: CardConfigData's order without the texts it keeps, small enough that
// the sort moves the keys themselves.
struct NewListKey {
    std::int64_t release = 0;
    std::int64_t rec = 0;
    std::int32_t index = 0;
    // Position in OrderNewList's records, which stay in input order while only the keys are
    // sorted.
    std::uint32_t record = 0;
    bool hasRec = false;

    // CardConfigData::CompareTo's order.
    [[nodiscard]] static bool Before(const NewListKey& a, const NewListKey& b) {
        // This order and CompareTo have to change together. Testing a.hasRec alone is enough in
        // the third step, as both flags are equal by then.
        if (a.release != b.release) return a.release > b.release;
        if (a.hasRec != b.hasRec) return a.hasRec;
        if (a.hasRec && a.rec != b.rec) return a.rec < b.rec;
        return a.index < b.index;
    }
};

}  // namespace

// Works in two passes: the first reads a key from each record, the second walks the sorted keys,
// writes the flags and refills ids. The list can be cleared only between them, because it is also
// the input.
std::vector<std::string>& PictureGeneralManager::OrderNewList(std::vector<std::string>& ids) {
    std::vector<CardPtr> records;
    records.reserve(ids.size());
    std::vector<NewListKey> keys;
    keys.reserve(ids.size());
    InstantCache instants;
    const GameDataManager& hub = GameDataManager::Instance();
    for (const std::string& id : ids) {
        CardPtr card = hub.GetCardVO(id);
        // An id without a record cannot be dated: it leaves the list.
        if (!card) continue;
        keys.push_back({instants(card->releaseDate), card->recDate.empty() ? 0 : instants(card->recDate),
                        card->index, static_cast<std::uint32_t>(records.size()), !card->recDate.empty()});
        records.push_back(std::move(card));
    }
    std::ranges::sort(keys, &NewListKey::Before);

    ids.clear();
    newPicNum = 0;
    newPicCategoryList.clear();
    const double now = Now();
    std::vector<std::string> freeToday;  // front of the list, in reverse sorted order
    for (std::size_t position = 0; position < keys.size(); ++position) {
        const NewListKey& key = keys[position];
        CardVO& card = *records[key.record];
        card.isShow = true;
        // Pictures that leave the list below are numbered too. The keys took the old index
        // beforehand, so this cannot disturb the sort, and the next ordering breaks ties by the
        // order made here.
        card.index = static_cast<std::int32_t>(position);
        // A picture with a gid is shown and numbered but neither counted nor listed, and its isNew
        // and isRestriction keep their former values.
        if (!card.gid.empty()) continue;
        // PickDailyPictures moves the old release date into recDate, so a re-dated picture is
        // judged by its old date and does not become new again. The today count below goes by the
        // release date and can include it.
        const std::int64_t effective = !card.isRecommended ? key.release
                                       : key.hasRec        ? key.rec
                                                           : instants(card.recDate);
        card.isNew = IsNewAt(effective, now);
        card.isRestriction = card.IsResCard() && IsTodayAt(effective, now);
        if (IsTodayAt(key.release, now)) {
            ++newPicNum;
            if (!card.categoryGroup.empty()) newPicCategoryList.push_back(card.categoryGroup);
        }
        if (card.categoryId == "-1") continue;
        // The free flag is only raised here; an ordering that finds no free picture leaves it as
        // it was.
        if (card.isRestriction) {
            freeToday.push_back(card.id);
            PictureAccess::Get().SetShowFree(true);
        } else {
            ids.push_back(card.id);
        }
    }
    // With the sorted order A (free), B, C (free), D the result is C, A, B, D.
    ids.insert(ids.begin(), freeToday.rbegin(), freeToday.rend());
    return ids;
}

std::vector<std::string>& PictureGeneralManager::OrderList(std::vector<std::string>& ids) {
    InstantCache instants;
    std::vector<CardConfigData> keys = Keys(ids, instants);
    std::ranges::sort(keys, &CardConfigData::Before);
    ids.clear();
    for (CardConfigData& key : keys) ids.push_back(std::move(key.strID));
    return ids;
}

// The given position stands in for the catalogue index in the key: it breaks ties and is read back
// as the result. Negative positions and those without a record drop out.
std::vector<std::int32_t>& PictureGeneralManager::OrderList(std::vector<std::int32_t>& positions) {
    const GameDataManager& hub = GameDataManager::Instance();
    std::vector<CardConfigData> keys;
    keys.reserve(positions.size());
    for (std::int32_t position : positions) {
        if (position < 0) continue;
        const CardPtr card = hub.GetCardVO(hub.GetCardVOKey(static_cast<std::size_t>(position)));
        if (card) keys.emplace_back(position, card->id, card->releaseDate, card->recDate);
    }
    std::ranges::sort(keys, &CardConfigData::Before);
    positions.clear();
    for (const CardConfigData& key : keys) positions.push_back(key.cardConfigIndex);
    return positions;
}

SortCardsDict PictureGeneralManager::GetSortCradsDataDict(std::vector<std::string>*& newList) {
    const std::vector<std::string> painted = PaintedIdsSource::Get().PaintedIds();
    const std::unordered_set<std::string> paintedSet(painted.begin(), painted.end());
    GameDataManager& hub = GameDataManager::Instance();
    // newList only borrows the hub's list. PickDailyPictures erases and inserts through it, which
    // changes the New list itself.
    const CardIdListPtr live = hub.GetCurCategoryCardIds(std::string(GameDataManager::newTypeString));
    newList = live.get();
    SortCardsDict candidates;
    if (!live) return candidates;
    InstantCache instants;
    const double now = Now();
    // CommonUtil::CheckAfterDateCards(release, 6) with each distinct date read once.
    auto youngerThanMinimum = [&](const std::string& release) {
        return !release.empty() &&
               (now - static_cast<double>(instants(release))) / static_cast<double>(kMillisecondsPerDay) <
                   kResortMinAgeDays;
    };
    // The list runs newest first, so walking it backwards puts the oldest id at the front of each
    // group, where PickDailyPictures looks first.
    for (auto id = live->rbegin(); id != live->rend(); ++id) {
        const CardPtr card = hub.GetCardVO(*id);
        if (!card) continue;
        // The mark of an earlier pick is taken off before the tests below can skip the picture.
        card->isDaily = false;
        if (paintedSet.contains(card->id) || youngerThanMinimum(card->releaseDate) ||
            card->categoryGroup.empty())
            continue;
        const std::optional<std::int32_t> purchase = WholeNumber(card->purchaseType);
        if (!purchase) continue;  // no quota key can name it
        candidates[*purchase][card->categoryGroup].push_back(card->id);
    }
    return candidates;
}

std::string PictureGeneralManager::StoredDayText(const engine::LocalDateTime& day) {
    return fmt::format("{:04}-{:02}-{:02}", day.year, day.month, day.day);
}

void PictureGeneralManager::ResortNewPictureList() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const std::int64_t nowUtc = engine::WallClock::UtcNowMilliseconds();
    const auto last = CommonUtil::ParseDateTimeText(prefs.lastCheckRecPicTime());
    // With no readable stored day the last pick counts as endlessly long ago, so the pick runs.
    const std::int64_t lastInstant = last ? last->ToUtcMilliseconds() : kEarliest;
    // The stored text has no time and reads as midnight, so a pick made at 18:00 blocks the next
    // one only until the day ends, not for 24 hours.
    if (static_cast<double>(nowUtc - lastInstant) / kMillisecondsPerDay < 1.0) return;
    // An empty pick leaves the stored day alone, so the next call tries again on the same day.
    if (PickDailyPictures().empty()) return;
    // Saving comes before storing the day: if the app stops in between, the day is not marked as
    // done without its new dates.
    CardSaveManager::SaveCardData();
    prefs.SetLastCheckRecPicTime(StoredDayText(engine::WallClock::ToLocal(nowUtc)));
}

// Each purchase type, in quota order, gets as many draws as its count. A draw takes a random open
// group that has candidates of that type, then the oldest id in it not yet picked. A draw that
// finds nothing is lost; no other type makes up for it.
std::vector<std::string> PictureGeneralManager::PickDailyPictures() {
    const std::int64_t nowUtc = engine::WallClock::UtcNowMilliseconds();
    // The configuration is read only while the values are still "000" and empty. If an entry is
    // missing, the value stays and the next call looks again.
    if (ConstantUtils::new_page_recommend == "000")
        if (const GlobalConfigVo* entry = GlobalConfigEntry("21"))
            ConstantUtils::new_page_recommend = entry->var;
    if (ConstantUtils::new_page_category.empty())
        if (const GlobalConfigVo* entry = GlobalConfigEntry("30"))
            ConstantUtils::new_page_category = entry->var;

    std::vector<std::string>* newList = nullptr;
    SortCardsDict candidates = GetSortCradsDataDict(newList);
    const RecommendPicCounts purchaseQuota = Quota(ConstantUtils::new_page_recommend);
    RecommendPicCounts groupQuota = Quota(ConstantUtils::new_page_category);
    if (purchaseQuota.empty() || groupQuota.empty() || !newList) return {};

    auto quotaOf = [&groupQuota](std::string_view group) -> int* {
        for (auto& [key, count] : groupQuota)
            if (key == group) return &count;
        return nullptr;
    };
    // Today's releases use up their group's quota first: a quota of 2 with one such picture leaves
    // 1, and with two the group is not opened at all.
    for (const std::string& group : newPicCategoryList)
        if (int* count = quotaOf(group)) --*count;
    std::vector<std::string> openGroups;
    for (const auto& [group, count] : groupQuota)
        if (count > 0) openGroups.push_back(group);

    engine::LocalDateTime midnight = engine::WallClock::ToLocal(nowUtc);
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    const std::int64_t todayStart = engine::WallClock::FromLocal(midnight);

    GameDataManager& hub = GameDataManager::Instance();
    std::vector<std::string> picked;
    std::int64_t k = 0;
    for (const auto& [typeText, repetitions] : purchaseQuota) {
        const std::optional<std::int32_t> type = WholeNumber(typeText);
        for (int repetition = 0; repetition < repetitions; ++repetition) {
            const auto ofType = type ? candidates.find(*type) : candidates.end();
            if (ofType == candidates.end()) continue;
            std::vector<std::string> eligible;
            for (const std::string& group : openGroups)
                if (ofType->second.contains(group)) eligible.push_back(group);
            if (eligible.empty()) continue;
            const std::string group = eligible[static_cast<std::size_t>(
                CommonUtil::RandomRange(0, static_cast<int>(eligible.size())))];
            const std::vector<std::string>& list = ofType->second.at(group);
            const auto id = std::ranges::find_if(list, [&picked](const std::string& c) {
                return std::ranges::find(picked, c) == picked.end();
            });
            if (id == list.end()) continue;
            picked.push_back(*id);
            int* count = quotaOf(group);
            // A group whose quota is used up is closed for the remaining purchase types as well,
            // since the group quota is shared by all of them.
            if (count && --*count <= 0) std::erase(openGroups, group);
            // The pick leaves its old place now and is put back after all draws, so it stands in
            // the list once.
            std::erase(*newList, *id);
            if (const CardPtr card = hub.GetCardVO(*id)) {
                card->isDaily = true;
                // This has to come before releaseDate is overwritten, or the original date would
                // be lost.
                card->recDate = card->releaseDate;
                // k runs on across all types, so each pick gets its own hour: the first 23:00
                // yesterday, the second 22:00. They sort below pictures dated today, in pick
                // order.
                const engine::LocalDateTime at =
                    engine::WallClock::ToLocal(todayStart - (k + 1) * kMillisecondsPerHour);
                card->releaseDate =
                    fmt::format("{:02}-{:02}-{:02}:{:02}", at.month, at.day, at.year % 100, at.hour);
                card->isRecommended = true;
            }
            ++k;
        }
    }
    // Picks go behind the first newPicNum entries in pick order: with 3 of those they land at 3, 4
    // and 5. The upper limit keeps the insert inside a list that is shorter than that.
    for (std::size_t i = 0; i < picked.size(); ++i) {
        const std::size_t at =
            std::min(static_cast<std::size_t>(std::max(newPicNum, 0)) + i, newList->size());
        newList->insert(newList->begin() + static_cast<std::ptrdiff_t>(at), picked[i]);
    }
    return picked;
}
