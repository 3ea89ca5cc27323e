/*
 * Keeps the player's saved state as short texts and numbers under string keys, in two stores: the
 * device preferences (m_prefs) and the player record (m_record). The plain getters and setters sit
 * on a few shared readers and writers; lists, maps and dated values are parsed from their text at
 * each read and written back whole. The scanners hand out views into the text they were given, so
 * that text has to outlive them. Flush::Yes saves the preference store at once, Flush::No leaves
 * the value pending for a later save, and record writes have no flush here.
 */
#include "core/PlayerPrefHelper.h"

#include "core/ConstantUtils.h"
#include "core/GameConfig.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_set>

namespace {

// ---- Text scanning without a copy per element: the lists run to thousands of ids. ----

// Calls visit(part) for every part between separators, empty parts included; stops when it returns false.
template <typename Visit>
void ForEachPart(std::string_view text, char separator, Visit visit) {
    // An empty text still has one part, the empty one, and a trailing separator adds an empty part
    // at the end: "a,,b," gives "a", "", "b", "". Callers that want no elements from an empty text
    // have to test for it first.
    std::size_t position = 0;
    while (true) {
        const std::size_t next = text.find(separator, position);
        const std::string_view part =
            text.substr(position, next == std::string_view::npos ? next : next - position);
        if (!visit(part)) return;
        if (next == std::string_view::npos) return;
        // After a trailing separator, position equals text.size(). That is still a valid start for
        // substr, which gives the empty last part, and find then ends the loop.
        position = next + 1;
    }
}

// Part n of text split at separator, as a split would give it; nothing when there are fewer parts.
std::optional<std::string_view> NthPart(std::string_view text, char separator, int n) {
    // The result is a view into text and dies with it. Part 0 exists for every text, even an empty
    // one, so callers may dereference it unchecked; part 1 exists only when the separator occurs.
    // A negative n matches nothing.
    std::optional<std::string_view> found;
    int index = 0;
    ForEachPart(text, separator, [&](std::string_view part) {
        if (index++ == n) found = part;
        return !found;
    });
    return found;
}

// One substring search over the whole text, then a check that the hit is a whole element:
// far cheaper than visiting every element of a long list.
bool ContainsElement(std::string_view text, char separator, std::string_view element) {
    // An element that holds the separator can't be one part, yet the byte search would find it, as
    // with "1,2" in "1,2,3".
    if (element.find(separator) != std::string_view::npos) return false;
    // A search for no bytes says nothing about parts, so an empty element is looked for part by
    // part. An empty text counts as holding it; callers for which an empty id is no match test for
    // that themselves.
    if (element.empty()) {
        bool found = false;
        ForEachPart(text, separator, [&](std::string_view part) {
            found = part.empty();
            return !found;
        });
        return found;
    }
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* from = begin; from < end;) {
        const auto* hit = static_cast<const char*>(
            memmem(from, static_cast<std::size_t>(end - from), element.data(), element.size()));
        if (!hit) return false;
        const char* after = hit + element.size();
        // Looking for "12" in "123,12": the hit at 0 is followed by '3' and fails, the hit at 4
        // has ',' before it and the end after it. The begin and end tests come first so that no
        // byte outside the text is read.
        if ((hit == begin || hit[-1] == separator) && (after == end || *after == separator)) return true;
        from = hit + 1;
    }
    return false;
}

// Accepts a number only if it takes up the whole text and fits the type. "-5" is read; "", "5a", "
// 5", "+5" and an overflowing number give nothing, so each caller picks its own fallback.
template <typename Integer>
std::optional<Integer> ParseStrict(std::string_view text) {
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Copies each part, empty ones included, so the result may outlive the text. For an empty text it
// gives one empty string, not an empty list, which is why the callers return early on empty text.
std::vector<std::string> SplitAll(std::string_view text, char separator) {
    std::vector<std::string> parts;
    ForEachPart(text, separator, [&](std::string_view part) {
        parts.emplace_back(part);
        return true;
    });
    return parts;
}

// The E1 read: non-empty elements, first occurrence only, in order. Lists seldom hold a
// duplicate, so a sorted probe decides whether the slower order-keeping pass is needed at all.
std::vector<std::string_view> DistinctElements(std::string_view text) {
    // The elements are views into text: the caller keeps the text in a named variable until it has
    // copied or joined them. "a,,b,a" gives "a", "b".
    std::vector<std::string_view> elements;
    ForEachPart(text, ',', [&](std::string_view part) {
        if (!part.empty()) elements.push_back(part);
        return true;
    });
    std::vector<std::string_view> sorted = elements;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return elements;
    std::unordered_set<std::string_view> seen;
    // insert reports false for an element seen before, which drops the later copy and keeps the
    // first. The set is captured by reference because the algorithm may copy the predicate, and
    // the copies have to share one set.
    std::erase_if(elements, [&](std::string_view element) { return !seen.insert(element).second; });
    return elements;
}

// Puts the separator between elements only, so that reading the text back yields no extra empty
// part. No elements give an empty text, which the list readers take as an empty list.
std::string Join(const std::vector<std::string_view>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

// A linear search that keeps the stored order of the pairs, which a hash map would lose when the
// text is written back. The pointer holds only until the vector next grows.
template <typename Value>
Value* FindIn(std::vector<std::pair<std::string, Value>>& map, std::string_view key) {
    for (auto& [name, value] : map) {
        if (name == key) return &value;
    }
    return nullptr;
}

// The device's wall time in its own time zone, not the server-based time of Player. Each "today"
// in this class therefore changes at the device's local midnight and moves when the device clock
// is set.
engine::LocalDateTime LocalNow() {
    return engine::WallClock::ToLocal(engine::WallClock::UtcNowMilliseconds());
}

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls at the very end, where it shifts no other month.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before the month: 0 for March,
    // 31 for April, 306 for January.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The era count starts at 0000-03-01, 306 days before 0001-01-01.
    constexpr std::int64_t kDaysFrom0000To0001 = 306;
    // 146097 is the number of days in 400 Gregorian years. Year 1, month 1, day 1 becomes year 0,
    // month 10: (153 * 10 + 2) / 5 = 306 days, less 306 gives day 0.
    return era * 146097 + dayOfEra - kDaysFrom0000To0001;
}

// Fills a key pattern with one id. The pattern is known only at run time, so the library can't
// check it while compiling; a malformed one throws when the key is built.
std::string Format(std::string_view pattern, std::string_view a) {
    return fmt::format(fmt::runtime(pattern), a);
}

// Reads a text of the form day, separator, number. A missing separator, another day or a number
// that isn't a strict integer all give nothing, and the caller supplies its default. The separator
// must not be '-', which stands inside the day, and today has to be in the same form, padded or
// not, as the stored day.
std::optional<int> DayTextIsToday(std::string_view text, char separator, const std::string& today) {
    const std::optional<std::string_view> day = NthPart(text, separator, 0);
    const std::optional<std::string_view> value = NthPart(text, separator, 1);
    if (!day || !value || *day != today) return std::nullopt;
    return ParseStrict<int>(*value);
}

// Points at the helper owned by g_services and owns nothing itself. A helper registered with the
// engine is never stored here.
PlayerPrefHelper* g_instance = nullptr;

// The instance made on first use owns the services it was not given.
struct DefaultServices {
    // The record is built on the store, and the helper holds references to the other three, so the
    // four belong together and none may be replaced alone.
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    std::unique_ptr<InMemoryPlayerPrefSources> sources;
    std::unique_ptr<PlayerPrefHelper> helper;
};
DefaultServices g_services;

// The default instance goes with the process reset; one the service owner holds goes with it.
[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    // The pointer is cleared first because it refers into g_services. The next GetInstance call
    // then builds a fresh set and reads the play count from the store again.
    g_instance = nullptr;
    g_services = {};
});

}  // namespace

// ---------------------------------------------------------------------------------------------
// Stand-in sources

bool InMemoryPlayerPrefSources::HasCard(std::string_view cardId) const {
    return std::find(cardIds.begin(), cardIds.end(), cardId) != cardIds.end();
}

bool InMemoryPlayerPrefSources::IsPainted(std::string_view cardId) const {
    return std::find(paintedIds.begin(), paintedIds.end(), cardId) != paintedIds.end();
}

bool InMemoryPlayerPrefSources::IsInCompletedHistory(std::string_view cardId) const {
    return std::find(completedHistoryIds.begin(), completedHistoryIds.end(), cardId) !=
           completedHistoryIds.end();
}

// The steps come back as a copy, and an unknown card gives an empty list, so ResetRewardStepKeys
// has nothing to delete for it.
std::vector<float> InMemoryPlayerPrefSources::GetCanRewardProgressList(std::string_view cardId) const {
    for (const auto& [id, steps] : rewardSteps) {
        if (id == cardId) return steps;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

PlayerPrefHelper::PlayerPrefHelper(engine::PreferenceStore& prefs, PlayerRecordRoute& record,
                                   PlayerPrefSources& sources)
    : m_prefs(prefs), m_record(record), m_sources(sources) {
    RewardVideoTipFoot = 1;
    // Init already reads through m_prefs, so it has to follow the binding of the references. The
    // store, the record and the sources are kept by reference and must outlive the helper.
    Init();
}

// A helper registered as an engine service is asked for on each call and wins even after a default
// has been made. Callers should therefore not mix a reference kept from before the registration
// with one fetched after it.
PlayerPrefHelper& PlayerPrefHelper::GetInstance() {
    if (PlayerPrefHelper* owned = engine::FindService<PlayerPrefHelper>()) return *owned;
    if (g_instance) return *g_instance;
    // The order matters: the record is built on the opened store, and the helper on all three.
    // g_instance is set last, once the helper is complete.
    g_services.prefs = engine::PreferenceStore::OpenDefault();
    g_services.record = std::make_unique<InMemoryPlayerRecord>(*g_services.prefs);
    g_services.sources = std::make_unique<InMemoryPlayerPrefSources>();
    g_services.helper =
        std::make_unique<PlayerPrefHelper>(*g_services.prefs, *g_services.record, *g_services.sources);
    g_instance = g_services.helper.get();
    return *g_instance;
}

// Loads the run count that SavePlayTimes then raises in memory, so a later change of that key in
// the store by other code goes unnoticed until Init runs again.
void PlayerPrefHelper::Init() {
    PlayTimes = ReadInt(kPlayTimeKey, 0);
    lastInterstialRealTS = 0;
}

// ---------------------------------------------------------------------------------------------
// Store access

int PlayerPrefHelper::ReadInt(std::string_view key, int defaultValue) const {
    return m_prefs.GetInt(key, defaultValue);
}

// Only the value 1 is true; 0, 2 or a negative number all read as false.
bool PlayerPrefHelper::ReadFlag(std::string_view key, int defaultValue) const {
    return m_prefs.GetInt(key, defaultValue) == 1;
}

std::string PlayerPrefHelper::ReadText(std::string_view key, std::string_view defaultValue) const {
    return m_prefs.GetString(key, defaultValue);
}

void PlayerPrefHelper::FlushStore() {
    // A failed flush keeps the values pending in the store; the next flush or the pause save retries.
    if (engine::Status saved = m_prefs.Save(); !saved)
        engine::Log::Error("PlayerPrefHelper: {}", saved.GetError().Message());
}

// With Flush::No the new value can be read back at once, but it reaches the disk only with the
// next save, be it a flush for another key or the pause save. Flush::Yes saves the whole store,
// other pending keys included.
void PlayerPrefHelper::WriteInt(std::string_view key, int value, Flush flush) {
    m_prefs.SetInt(key, value);
    if (flush == Flush::Yes) FlushStore();
}

void PlayerPrefHelper::WriteFloat(std::string_view key, float value, Flush flush) {
    m_prefs.SetFloat(key, value);
    if (flush == Flush::Yes) FlushStore();
}

void PlayerPrefHelper::WriteText(std::string_view key, std::string_view value, Flush flush) {
    m_prefs.SetString(key, value);
    if (flush == Flush::Yes) FlushStore();
}

// A negative value is dropped and the stored one stays: writing -1 over 5 leaves 5, and no flush
// happens. WriteClamped would store 0 instead.
void PlayerPrefHelper::WriteGuarded(std::string_view key, int value, Flush flush) {
    if (value < 0) return;
    WriteInt(key, value, flush);
}

// Negative values are stored as 0, so unlike WriteGuarded this always writes and always honours
// the flush.
void PlayerPrefHelper::WriteClamped(std::string_view key, int value, Flush flush) {
    WriteInt(key, value <= 0 ? 0 : value, flush);
}

// The record holds texts, so the default goes in as text and comes back through the parser. A
// stored text that is empty or no integer also yields the default, not 0.
int PlayerPrefHelper::ReadRecordInt(std::string_view key, int defaultValue) {
    const std::string text = m_record.GetPlayerString(key, std::to_string(defaultValue));
    return ParseStrict<int>(text).value_or(defaultValue);
}

// Stores the plain decimal text that ReadRecordInt parses. When the record reaches the disk is up
// to the record route.
void PlayerPrefHelper::WriteRecordInt(std::string_view key, int value) {
    m_record.SetPlayerString(key, std::to_string(value));
}

// The record's counterpart of WriteGuarded: a count that would fall below 0 leaves the stored one
// as it is.
void PlayerPrefHelper::WriteRecordGuarded(std::string_view key, int value) {
    if (value < 0) return;
    WriteRecordInt(key, value);
}

// Entries sit one level deeper than the other record values: a key names a group and the id an
// entry in it. An entry that is empty or no integer counts as 0.
int PlayerPrefHelper::ReadEntryInt(std::string_view key, std::string_view id) {
    return ParseStrict<int>(m_record.GetPlayerEntry(key, id)).value_or(0);
}

// ---------------------------------------------------------------------------------------------
// Text forms

std::string PlayerPrefHelper::DayText(const engine::LocalDateTime& date) {
    return fmt::format("{}-{}-{}", date.year, date.month, date.day);
}

// The padded and the plain form are not interchangeable. Year 2000, month 3, day 7 is "2000-3-7"
// in one and "2000-03-07" in the other, so a key written with one and compared with the other
// would look like another day.
std::string PlayerPrefHelper::PaddedDayText(const engine::LocalDateTime& date) {
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string PlayerPrefHelper::TodayText() { return DayText(LocalNow()); }
std::string PlayerPrefHelper::TodayPaddedText() { return PaddedDayText(LocalNow()); }

// Ticks are units of 100 nanoseconds counted from the start of year 1, so a second has 10,000,000
// and a millisecond 10,000. One and a half seconds into year 1 gives 15,000,000. No time zone is
// applied: two values compare properly only when both are in the same local time.
std::int64_t PlayerPrefHelper::ToTicks(const engine::LocalDateTime& date) {
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    const std::int64_t seconds = DaysFromCivil(date.year, date.month, date.day) * 86400 + date.hour * 3600 +
                                 date.minute * 60 + date.second;
    return seconds * kTicksPerSecond + static_cast<std::int64_t>(date.millisecond) * 10'000;
}

// Month first, 24-hour, zero-padded, and without the milliseconds, so a time written and read back
// is up to one second earlier. ParseGeneralDateTime reads this form.
std::string PlayerPrefHelper::FormatGeneralDateTime(const engine::LocalDateTime& date) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", date.month, date.day, date.year, date.hour,
                       date.minute, date.second);
}

// Gives nothing when a piece is missing, is no integer or is out of range. Callers decide what
// that means: FirstLoginDT falls back to an empty time, TimeClickNew passes the nothing on.
std::optional<engine::LocalDateTime> PlayerPrefHelper::ParseGeneralDateTime(std::string_view text) {
    // Tolerant of missing zero padding, a missing time or seconds and a 12-hour time:
    // "M/d/yyyy[ H:mm[:ss][ AM|PM]]".
    const std::size_t blank = text.find(' ');
    // Without a blank, find returns npos and substr takes the whole text as the date; the hour,
    // minute and second then stay 0.
    const std::string_view date = text.substr(0, blank);
    std::string_view time = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // A 12-hour time with its designator, as a phone in an English locale writes it.
    int designator = 0;
    // The designator is cut off together with its blank, since the number parser below accepts
    // digits only. 1 stands for AM, 2 for PM and 0 for a 24-hour time.
    if (time.ends_with(" AM") || time.ends_with(" PM")) {
        designator = time.ends_with(" PM") ? 2 : 1;
        time.remove_suffix(3);
    }
    std::vector<int> fields;
    bool wellFormed = true;
    // Date and time pieces are appended to the same vector, so the date has to be taken first. The
    // first piece that is no integer clears wellFormed and stops the scan.
    auto take = [&](std::string_view part, char separator) {
        ForEachPart(part, separator, [&](std::string_view piece) {
            const std::optional<int> number = ParseStrict<int>(piece);
            wellFormed = wellFormed && number.has_value();
            if (number) fields.push_back(*number);
            return wellFormed;
        });
    };
    take(date, '/');
    if (!wellFormed || fields.size() != 3) return std::nullopt;
    if (blank != std::string_view::npos) {
        take(time, ':');
        // Three date fields plus hour and minute make 5, with seconds 6. An hour alone gives 4 and
        // is refused, as is a blank with nothing after it, whose empty piece is no integer.
        if (!wellFormed || (fields.size() != 5 && fields.size() != 6)) return std::nullopt;
    }
    // Fills a missing time or missing seconds with 0, so that the six indexes below always exist.
    fields.resize(6, 0);
    if (designator != 0) {
        if (fields[3] < 1 || fields[3] > 12) return std::nullopt;
        // The remainder turns 12 into 0 before the half day is added: 12 AM becomes 0, 9 AM stays
        // 9, 12 PM becomes 12 and 9 PM becomes 21. Hours outside 1 to 12 were refused above, so
        // "21:05 PM" does not pass.
        fields[3] = fields[3] % 12 + (designator == 2 ? 12 : 0);
    }
    engine::LocalDateTime result;
    result.month = fields[0];
    result.day = fields[1];
    result.year = fields[2];
    result.hour = fields[3];
    result.minute = fields[4];
    result.second = fields[5];
    if (result.month < 1 || result.month > 12 || result.day < 1 || result.day > 31 || result.year < 1 ||
        result.year > 9999 || result.hour < 0 || result.hour > 23 || result.minute < 0 ||
        result.minute > 59 || result.second < 0 || result.second > 59)
        return std::nullopt;
    return result;
}

// Writes the shortest text that reads back as the same float, whatever the locale: 0.5 gives "0.5"
// and 1.0 gives "1". The text becomes part of preference keys, so a change of its form would
// orphan the flags already stored.
std::string PlayerPrefHelper::FloatText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// ---------------------------------------------------------------------------------------------
// E1: comma id lists

std::string PlayerPrefHelper::GetData(std::string_view strID) { return m_record.GetPlayerString(strID, ""); }

// The raw read: duplicates and empty parts are kept, so "a,,a" gives three elements where
// GetAllData gives one.
std::vector<std::string> PlayerPrefHelper::GetListData(std::string_view strID) {
    const std::string text = GetData(strID);
    if (text.empty()) return {};
    return SplitAll(text, ',');
}

// The views in elements refer to the local text, so they are copied into strings before it goes
// out of scope.
std::vector<std::string> PlayerPrefHelper::GetAllData(std::string_view strID) {
    const std::string text = GetData(strID);
    const std::vector<std::string_view> elements = DistinctElements(text);
    return {elements.begin(), elements.end()};
}

std::vector<std::string> PlayerPrefHelper::GetLocalDataList(std::string_view strID) {
    return GetAllData(strID);
}

// The empty id is refused here because ContainsElement would find it in an empty text or between
// two commas.
bool PlayerPrefHelper::ExistCertainData(std::string_view strID, std::string_view certainID) {
    if (certainID.empty()) return false;
    return ContainsElement(GetData(strID), ',', certainID);
}

// Keeps the list with the latest id first: saving "b" into "a,b,c" gives "b,a,c", and a new "d"
// gives "d,a,b,c". The rewrite also drops duplicates and empty parts left in the old text. The
// value has to be a single id, as a comma in it would read back as two.
void PlayerPrefHelper::SaveDataList(std::string_view strID, std::string_view value) {
    if (value.empty()) return;
    const std::string text = GetData(strID);
    if (text.empty()) {
        m_record.SetPlayerString(strID, value);
        return;
    }
    std::vector<std::string_view> elements = DistinctElements(text);
    if (auto found = std::find(elements.begin(), elements.end(), value); found != elements.end())
        elements.erase(found);
    elements.insert(elements.begin(), value);
    m_record.SetPlayerString(strID, Join(elements, ","));
}

// Works like SaveDataList but skips the write when the value is already the only element, where
// nothing would change.
void PlayerPrefHelper::SaveDataListNew(std::string_view strID, std::string_view value) {
    if (value.empty()) return;
    const std::string text = GetData(strID);
    if (text.empty()) {
        m_record.SetPlayerString(strID, value);
        return;
    }
    std::vector<std::string_view> elements = DistinctElements(text);
    if (elements.size() == 1 && elements.front() == value) return;
    if (auto found = std::find(elements.begin(), elements.end(), value); found != elements.end())
        elements.erase(found);
    elements.insert(elements.begin(), value);
    m_record.SetPlayerString(strID, Join(elements, ","));
}

void PlayerPrefHelper::RemoveCertainRecord(std::string_view strID, std::string_view certainID) {
    const std::string text = GetData(strID);
    std::vector<std::string_view> elements = DistinctElements(text);
    auto found = std::find(elements.begin(), elements.end(), certainID);
    // An id that is not in the list leaves the stored text untouched, with any duplicates or empty
    // parts it has. Otherwise the cleaned list is written, and removing the last id writes an
    // empty text rather than deleting the key.
    if (found == elements.end()) return;
    elements.erase(found);
    m_record.SetPlayerString(strID, Join(elements, ","));
}

void PlayerPrefHelper::RemoveCertainRecordNew(std::string_view strID, std::string_view certainID) {
    const std::string text = GetData(strID);
    // The whole-element search settles the common miss without building the list. The empty id is
    // excluded because the search can report it as present.
    if (!ContainsElement(text, ',', certainID) || certainID.empty()) return;
    RemoveCertainRecord(strID, certainID);
    // Only these two lists trigger InitCardsData, and only after the record has been rewritten, so
    // a reader of the record in that call already finds the id gone.
    if (strID == "PaintedPictureID" || strID == "CompletedPictureID") m_sources.InitCardsData();
}

std::vector<std::string> PlayerPrefHelper::GetValidData(std::string_view) { return {}; }

bool PlayerPrefHelper::IsCardVOValidInfo(std::string_view id) const {
    return !id.empty() && m_sources.HasCard(id);
}

// Filters the given ids and stores nothing. Order and duplicates are kept; empty ids and ids
// without a card are left out.
std::vector<std::string> PlayerPrefHelper::SetCardVOValidInfo(const std::vector<std::string>& ids) const {
    std::vector<std::string> valid;
    for (const std::string& id : ids) {
        if (IsCardVOValidInfo(id)) valid.push_back(id);
    }
    return valid;
}

// The exact opposite of IsCardVOValidInfo, so an empty id also counts as one to remove.
bool PlayerPrefHelper::NeedRemoveDirtData(std::string_view cardID) const {
    return !IsCardVOValidInfo(cardID);
}

// ---------------------------------------------------------------------------------------------
// E2: picture video counts

std::optional<std::string> PlayerPrefHelper::GetReVideoData(std::string_view cardId) {
    // The list has the form "7=1,8=2". No stored text gives nothing; a text without the card gives
    // an empty string. The scan runs to the end, so with a repeated card the last count wins:
    // "7=1,7=3" gives "3".
    const std::string text = m_record.GetPlayerString(kRewardVideoDataListIDKey, "");
    if (text.empty()) return std::nullopt;
    std::string_view count;
    ForEachPart(text, ',', [&](std::string_view element) {
        // An element without '=' has no count to give: it is passed over.
        if (NthPart(element, '=', 0) == cardId) {
            if (std::optional<std::string_view> value = NthPart(element, '=', 1)) count = *value;
        }
        return true;
    });
    // count is a view into the local text and has to be copied before returning.
    return std::string(count);
}

// Folds the three cases of no list, no entry and an unreadable count into 0.
int PlayerPrefHelper::GetReVideoTime(std::string_view cardId) {
    const std::optional<std::string> data = GetReVideoData(cardId);
    if (!data || data->empty()) return 0;
    return ParseStrict<int>(*data).value_or(0);
}

// Both arguments have to be non-empty; otherwise nothing is written. Into "7=1,8=2", a count of 5
// for card 8 gives "8=5,7=1", while a count of 1 for the new card 9 gives "7=1,8=2,9=1".
void PlayerPrefHelper::SaveReVideoDataList(std::string_view cardId, std::string_view cardTime) {
    if (cardId.empty() || cardTime.empty()) return;
    const std::string entry = std::string(cardId) + "=" + std::string(cardTime);
    const std::string text = m_record.GetPlayerString(kRewardVideoDataListIDKey, "");
    if (text.empty()) {
        m_record.SetPlayerString(kRewardVideoDataListIDKey, entry);
        return;
    }
    bool hasEntry = false;
    ForEachPart(text, ',', [&](std::string_view element) {
        hasEntry = NthPart(element, '=', 0) == cardId && element.find('=') != std::string_view::npos;
        return !hasEntry;
    });
    // A card without an entry is appended to the raw text, which spares long lists the split and
    // the sort of the rewrite below.
    if (!hasEntry) {
        m_record.SetPlayerString(kRewardVideoDataListIDKey, text + "," + entry);
        return;
    }
    std::vector<std::string_view> elements = DistinctElements(text);
    auto old = std::find_if(elements.begin(), elements.end(),
                            [&](std::string_view element) { return NthPart(element, '=', 0) == cardId; });
    if (old != elements.end()) elements.erase(old);
    // The elements are views into text and entry; both strings live until Join has copied them.
    elements.insert(elements.begin(), entry);
    m_record.SetPlayerString(kRewardVideoDataListIDKey, Join(elements, ","));
}

// ---------------------------------------------------------------------------------------------
// E3: named text maps

PlayerPrefHelper::TextMap PlayerPrefHelper::LoadDic(std::string_view name) {
    // Reads "key:value" pairs parted by commas and keeps their order. Only the part between the
    // first and the second ':' becomes the value, so neither keys nor values may hold ':' or ','.
    TextMap map;
    const std::string text = m_record.GetPlayerString(name, "");
    if (text.empty()) return map;
    ForEachPart(text, ',', [&](std::string_view element) {
        const std::optional<std::string_view> value = NthPart(element, ':', 1);
        // A pair without ':' is not a pair; a repeated key keeps its first value.
        if (value && !FindIn(map, *NthPart(element, ':', 0)))
            map.emplace_back(*NthPart(element, ':', 0), *value);
        return true;
    });
    return map;
}

// The inverse of LoadDic. A null or an empty map gives nothing rather than an empty text, which
// lets a caller tell the two from a real list. The comma test on text is enough because each pair
// adds at least its ':'.
std::optional<std::string> PlayerPrefHelper::DicToStr(const TextMap* dic) {
    if (!dic || dic->empty()) return std::nullopt;
    std::string text;
    for (const auto& [key, value] : *dic) {
        if (!text.empty()) text += ',';
        text += key + ":" + value;
    }
    return text;
}

// Reads the whole map, changes one pair and writes all of it back. A known key keeps its place and
// a new one goes to the end; elements without ':' vanish, since LoadDic passes them over.
void PlayerPrefHelper::SaveDic(std::string_view name, std::string_view key, std::string_view value) {
    TextMap map = LoadDic(name);
    if (std::string* existing = FindIn(map, key))
        *existing = value;
    else
        map.emplace_back(key, value);
    m_record.SetPlayerString(name, DicToStr(&map).value_or(""));
}

// ---------------------------------------------------------------------------------------------
// E4: unique lists and tick maps

void PlayerPrefHelper::SaveUniqueToLocal(std::string_view key, std::string_view cardName) {
    const std::string text = m_record.GetPlayerString(key, "");
    // Whole elements only: "12" is not in "123".
    if (!text.empty() && ContainsElement(text, ',', cardName)) return;
    // The first id is written without a comma in front, so that the list doesn't begin with an
    // empty part.
    const std::string written = text.empty() ? std::string(cardName) : text + "," + std::string(cardName);
    m_record.SetPlayerString(key, written);
    engine::Log::Error("climbTower card list value =  {}", written);
}

void PlayerPrefHelper::SaveUniqueToLocal(std::string_view key, std::string_view cardName,
                                         const engine::LocalDateTime& dateTime) {
    TickMap map = LoadDicFromLocal(key);
    // The first time wins: a card that already has a tick value keeps it, and nothing is written.
    // An entry whose ticks can't be read isn't in the map, so such a card gets a new entry.
    if (FindIn(map, cardName)) return;
    // Card 7 at one second into year 1 is stored as "7:10000000".
    const std::string entry = fmt::format("{}:{}", cardName, ToTicks(dateTime));
    const std::string text = m_record.GetPlayerString(key, "");
    m_record.SetPlayerString(key, text.empty() ? entry : text + "," + entry);
}

// Reads "name:ticks" pairs. Pairs without ':' or with ticks that are no 64-bit integer are passed
// over, and a repeated name keeps its first value.
PlayerPrefHelper::TickMap PlayerPrefHelper::LoadDicFromLocal(std::string_view key) {
    TickMap map;
    const std::string text = m_record.GetPlayerString(key, "");
    if (text.empty()) return map;
    ForEachPart(text, ',', [&](std::string_view element) {
        const std::optional<std::string_view> name = NthPart(element, ':', 0);
        const std::optional<std::string_view> ticks = NthPart(element, ':', 1);
        const std::optional<std::int64_t> value = ticks ? ParseStrict<std::int64_t>(*ticks) : std::nullopt;
        if (value && !FindIn(map, *name)) map.emplace_back(*name, *value);
        return true;
    });
    return map;
}

// A stored but empty token is treated like a missing one, so the caller gets "0" and never an
// empty string.
std::string PlayerPrefHelper::VTLToken() {
    std::string text = m_record.GetPlayerString(kVTLTokenKey, "0");
    return text.empty() ? std::string("0") : text;
}
void PlayerPrefHelper::SetVTLToken(std::string_view value) { m_record.SetPlayerString(kVTLTokenKey, value); }

// Returns the elements as stored, without removing duplicates or empty parts. For a text written
// by the dated SaveUniqueToLocal each element would still hold its ticks; LoadDicFromLocal is the
// reader for those.
std::vector<std::string> PlayerPrefHelper::LoadListFromLocal(std::string_view key) {
    const std::string text = m_record.GetPlayerString(key, "");
    if (text.empty()) return {};
    return SplitAll(text, ',');
}

// ---------------------------------------------------------------------------------------------
// E5: bar lists

template <>
std::vector<int> PlayerPrefHelper::BuildListFromString<int>(std::string_view values, char split) {
    // "1||x|3" gives 1 and 3. The result can thus be shorter than the stored list, and positions
    // in it need not match those in the text.
    std::vector<int> list;
    ForEachPart(values, split, [&](std::string_view part) {
        // A piece that is no integer is left out like an empty one.
        if (std::optional<int> number = ParseStrict<int>(part)) list.push_back(*number);
        return true;
    });
    return list;
}

// Empty pieces are left out, so an empty text gives an empty list, and a list that held empty
// strings comes back without them.
template <>
std::vector<std::string> PlayerPrefHelper::BuildListFromString<std::string>(std::string_view values,
                                                                            char split) {
    std::vector<std::string> list;
    ForEachPart(values, split, [&](std::string_view part) {
        if (!part.empty()) list.emplace_back(part);
        return true;
    });
    return list;
}

// Null gives nothing, while an empty list gives an empty text. The setters in this file pass the
// address of a real vector and may therefore dereference the result unchecked.
template <typename T>
std::optional<std::string> PlayerPrefHelper::BuildStringFromCollection(const std::vector<T>* values,
                                                                       char split) {
    if (!values) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < values->size(); ++i) {
        if (i > 0) text += split;
        // The choice is made at compile time, because std::to_string has no overload for a string
        // and the other branch would not compile.
        if constexpr (std::is_same_v<T, std::string>)
            text += (*values)[i];
        else
            text += std::to_string((*values)[i]);
    }
    return text;
}

// The template body is visible in this source file only, so the two element types used elsewhere
// are instantiated here. Another type needs its own line, or it fails to link.
template std::optional<std::string> PlayerPrefHelper::BuildStringFromCollection<int>(const std::vector<int>*,
                                                                                     char);
template std::optional<std::string> PlayerPrefHelper::BuildStringFromCollection<std::string>(
    const std::vector<std::string>*, char);

void PlayerPrefHelper::AppendBarListOnce(std::string_view key, std::string_view id) {
    const std::string text = ReadText(key);
    if (ContainsElement(text, '|', id)) return;
    // The written text is the read list (empty pieces left out) with the id at the end.
    std::string written;
    // Room for the old text, one more bar and the id, which is the longest result possible. Adding
    // 7 to "3||5" gives "3|5|7".
    written.reserve(text.size() + id.size() + 1);
    ForEachPart(text, '|', [&](std::string_view part) {
        if (part.empty()) return true;
        written.append(part).push_back('|');
        return true;
    });
    written.append(id);
    WriteText(key, written, Flush::Yes);
}

// ---------------------------------------------------------------------------------------------
// E6: dated values

int PlayerPrefHelper::GetValueToday(std::string_view key, int defaultValue) const {
    // The day is stored with the value, so nothing has to clear it at midnight: a 4 stored
    // yesterday simply reads as defaultValue today. An unreadable number does the same.
    const std::string text = ReadText(key);
    if (text.empty()) return defaultValue;
    return DayTextIsToday(text, ':', TodayText()).value_or(defaultValue);
}

// Replaces the whole text, so a value of an earlier day is overwritten. It uses the unpadded day
// and ':', the form GetValueToday compares with.
void PlayerPrefHelper::SetValueToday(std::string_view key, int value) {
    WriteText(key, fmt::format("{}:{}", TodayText(), value), Flush::No);
}

// Like GetValueToday, but with the caller's separator and 0 as the fallback. Reader and writer of
// one key have to pass the same separator, or the number is never found.
int PlayerPrefHelper::GetDatedCount(std::string_view key, char separator) const {
    const std::string text = ReadText(key);
    if (text.empty()) return 0;
    return DayTextIsToday(text, separator, TodayText()).value_or(0);
}

void PlayerPrefHelper::SetDatedCount(std::string_view key, char separator, int value) {
    WriteText(key, fmt::format("{}{}{}", TodayText(), separator, value), Flush::No);
}

int PlayerPrefHelper::GetPaddedDayCount(std::string_view key) const {
    // The third dated form: a padded day and '='. A key written this way can't be read with
    // GetValueToday or GetDatedCount.
    const std::string text = ReadText(key);
    if (text.empty()) return 0;
    return DayTextIsToday(text, '=', TodayPaddedText()).value_or(0);
}

int PlayerPrefHelper::AddPaddedDayCount(std::string_view key) {
    // A count of another day reads as 0, so the first call on a new day stores and returns 1.
    const int count = GetPaddedDayCount(key) + 1;
    WriteText(key, fmt::format("{}={}", TodayPaddedText(), count), Flush::No);
    return count;
}

// ---------------------------------------------------------------------------------------------
// E7: next-picture cursor

std::string PlayerPrefHelper::NextPicMapText(const NextPicMap& map) const {
    // Each pair ends with a comma, the last one too: "-1=3,0=2,". GetNextPicPref therefore has to
    // pass over the empty part at the end.
    std::string text;
    for (const auto& [category, index] : map) text += fmt::format("{}={},", category, index);
    return text;
}

PlayerPrefHelper::NextPicMap PlayerPrefHelper::GetNextPicPref() {
    NextPicMap map;
    const std::string text = ReadText(kNextPicIDKey);
    if (text.empty()) {
        // With nothing stored yet, each category in the configuration starts at index 1, and the
        // result is written at once. This getter therefore changes the store on first use. An
        // empty configuration writes an empty text, so the next call tries again.
        for (const NextPicVO& entry : m_sources.NextPicConfig()) {
            if (!entry.categoryId.empty() && !FindIn(map, entry.categoryId))
                map.emplace_back(entry.categoryId, 1);
        }
        WriteText(kNextPicIDKey, NextPicMapText(map), Flush::No);
        return map;
    }
    ForEachPart(text, ',', [&](std::string_view element) {
        if (element.empty()) return true;
        const std::optional<std::string_view> index = NthPart(element, '=', 1);
        const std::optional<int> value = index ? ParseStrict<int>(*index) : std::nullopt;
        if (!value) return true;
        const std::string_view category = *NthPart(element, '=', 0);
        // Unlike in LoadDic, the last value of a repeated category wins. Elements without a
        // readable index are skipped and disappear with the next save.
        if (int* existing = FindIn(map, category))
            *existing = *value;
        else
            map.emplace_back(category, *value);
        return true;
    });
    return map;
}

// Loads the map first, which also creates the starting cursors if there are none, so saving one
// category never loses the others.
void PlayerPrefHelper::SaveNextPicToPre(std::string_view key, int value) {
    NextPicMap map = GetNextPicPref();
    if (int* existing = FindIn(map, key))
        *existing = value;
    else
        map.emplace_back(key, value);
    WriteText(kNextPicIDKey, NextPicMapText(map), Flush::No);
}

// Entry ids have the form category, '_', index, as the callers build them. The first match is
// returned.
std::optional<NextPicVO> PlayerPrefHelper::GetNextPicVo(std::string_view id) const {
    for (const NextPicVO& entry : m_sources.NextPicConfig()) {
        if (entry.id == id) return entry;
    }
    return std::nullopt;
}

std::optional<NextPicVO> PlayerPrefHelper::GetNextPicFromCurrentCategory(std::string_view categoryId,
                                                                         int index) {
    // Walks past painted pictures in a loop; the cursor ends one past the first index tried, as
    // when each skipped step had written its own index and the first step wrote last.
    const std::string prefix = std::string(categoryId) + "_";
    // If the entry at the cursor itself is missing, the cursor stays where it is, so entries added
    // to the configuration later are still found from there.
    std::optional<NextPicVO> entry = GetNextPicVo(prefix + std::to_string(index));
    if (!entry) return std::nullopt;
    std::optional<NextPicVO> result = entry;
    // The walk ends at the first unpainted picture or at the first gap in the indexes. With "0_3"
    // and "0_4" painted and "0_5" not, a start at 3 returns "0_5".
    for (int next = index + 1; result && m_sources.IsPainted(result->cardId); ++next)
        result = GetNextPicVo(prefix + std::to_string(next));
    // In that example the cursor becomes 4, not 6; the next call walks over the painted ones
    // again. It also moves on when the walk found no picture, in which case the result is nothing.
    SaveNextPicToPre(categoryId, index + 1);
    return result;
}

std::optional<NextPicVO> PlayerPrefHelper::GetUseAbleNextPic(int category) {
    // The number of entries serves as the upper limit for the category number, which is what ends
    // the outer loop when no chain has an entry left.
    const std::size_t entries = m_sources.NextPicConfig().size();
    for (int current = category;; ++current) {
        // The sign is tested before the cast, since a negative number would turn into a huge
        // unsigned one and end the search at once. With 5 entries and a start at 0, rounds 0 to 5
        // run and round 6 returns nothing.
        if (current >= 0 && entries < static_cast<std::size_t>(current)) return std::nullopt;
        const NextPicMap map = GetNextPicPref();
        if (map.empty()) return std::nullopt;
        // Chain "-1" comes before the numbered category in each round, so it is used as long as
        // its cursor points at an existing entry.
        for (const std::string& chain : {std::string("-1"), std::to_string(current)}) {
            for (const auto& [name, index] : map) {
                if (name != chain) continue;
                // The first chain whose cursor has an entry decides the answer. If all that
                // follows in it is painted, the result is nothing, and no further category is
                // tried.
                if (GetNextPicVo(chain + "_" + std::to_string(index)))
                    return GetNextPicFromCurrentCategory(chain, index);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Generic by caller key

int PlayerPrefHelper::GetState(std::string_view key) const { return ReadInt(key); }
// The caller supplies the full key, which shares one name space with all the other preferences
// here; a key equal to one of the class's own would overwrite that value.
void PlayerPrefHelper::SaveState(std::string_view key, int state) { WriteInt(key, state, Flush::No); }
bool PlayerPrefHelper::IsExistAnimation(std::string_view key, std::string_view value) const {
    return ReadText(key) == value;
}
void PlayerPrefHelper::SaveAnimation(std::string_view key, std::string_view value) {
    WriteText(key, value, Flush::No);
}
std::string PlayerPrefHelper::GetAnimationValue(std::string_view key) const { return ReadText(key); }

// ---------------------------------------------------------------------------------------------
// Login, start-up and version

void PlayerPrefHelper::SavePlayTimes() {
    // The in-memory count is the truth for this run; the store is not read again.
    ++PlayTimes;
    // Flushed at once, so a run that is killed later is still counted.
    WriteInt(kPlayTimeKey, PlayTimes, Flush::Yes);
}

bool PlayerPrefHelper::IsFirstTimePlay() {
    // True while no run has been counted and while the count is 1. On the second run the loaded
    // count is 1 until SavePlayTimes raises it to 2, so the answer depends on that call having
    // come first.
    isFirstTimePlay = !m_prefs.HasKey(kPlayTimeKey) || PlayTimes == 1;
    return isFirstTimePlay;
}

// Kept in the player record, not in the preferences. 0 means never logged in; IsNewUser,
// IsNewPlayer and SetInformType all build on that value.
int PlayerPrefHelper::ALREADY_lOGIN() { return ReadRecordInt(kAlreadyLoginKey, 0); }
void PlayerPrefHelper::SetALREADY_lOGIN(int value) { WriteRecordInt(kAlreadyLoginKey, value); }
bool PlayerPrefHelper::IsNewUser() { return ALREADY_lOGIN() == 0; }

engine::LocalDateTime PlayerPrefHelper::FirstLoginDT() {
    const std::string text = m_record.GetPlayerString(kFirstLoginDTKey, "");
    if (text.empty()) return engine::LocalDateTime{};
    // An empty or unreadable text gives the default LocalDateTime, which callers can't tell from a
    // stored time; only the unreadable case is logged.
    if (std::optional<engine::LocalDateTime> parsed = ParseGeneralDateTime(text)) return *parsed;
    engine::Log::Warning("PlayerPrefHelper: unreadable first login time '{}'", text);
    return engine::LocalDateTime{};
}

// Stored in whole seconds of device-local time, the form FirstLoginDT parses.
void PlayerPrefHelper::SetFirstLoginDT(const engine::LocalDateTime& value) {
    m_record.SetPlayerString(kFirstLoginDTKey, FormatGeneralDateTime(value));
}

namespace {
// Hours between two wall times, both read as device-local.
double HoursSince(const engine::LocalDateTime& from, const engine::LocalDateTime& to) {
    // 36,000,000,000 ticks of 100 nanoseconds make one hour: 90 minutes are 54,000,000,000 ticks
    // and give 1.5. The result is negative when to lies before from.
    return static_cast<double>(PlayerPrefHelper::ToTicks(to) - PlayerPrefHelper::ToTicks(from)) /
           36'000'000'000.0;
}
}  // namespace

bool PlayerPrefHelper::IsNewPlayer() {
    // A user who never logged in is new without a look at the first login time, which need not
    // exist yet. After that the limit is exclusive: with 24 hours, a player at exactly 24.0 is no
    // longer new. A first login later than the device clock gives negative hours and still counts
    // as new.
    if (ALREADY_lOGIN() == 0) return true;
    // The hours come from the remote configuration ("new_palyer"), 24 until it arrives.
    return HoursSince(FirstLoginDT(), LocalNow()) < ConstantUtils::newPlayer;
}

bool PlayerPrefHelper::isProtectedPlayer() {
    // The same test as in IsNewPlayer with a limit of its own, so the two answers can differ for
    // one player.
    if (ALREADY_lOGIN() == 0) return true;
    // "new_player_Interstitial_ad_time", 24 until it arrives.
    return HoursSince(FirstLoginDT(), LocalNow()) < ConstantUtils::newPlayerProtectTimeHours;
}

std::string PlayerPrefHelper::lastLoginServerTimeS() {
    return m_record.GetPlayerString(kLastLoginTimeKey, "");
}
// Takes the milliseconds as text. Player::IsNewLogin writes a whole number here and treats a text
// it can't parse as no login at all.
void PlayerPrefHelper::SetLastLoginServerTimeS(std::string_view milliseconds) {
    m_record.SetPlayerString(kLastLoginTimeKey, milliseconds);
}

int PlayerPrefHelper::AccumulateLoginDays() { return ReadRecordInt(kAccumulateLoginDaysKey, 0); }
void PlayerPrefHelper::SetAccumulateLoginDays(int value) { WriteRecordInt(kAccumulateLoginDaysKey, value); }

std::string PlayerPrefHelper::CurDateInfo() const { return ReadText(kDateInfoKey); }
void PlayerPrefHelper::SetCurDateInfo(std::string_view value) { WriteText(kDateInfoKey, value, Flush::No); }

int PlayerPrefHelper::CurVersion() const { return ReadInt(kGameVersionKey, 0); }
void PlayerPrefHelper::SetCurVersion(int value) { WriteInt(kGameVersionKey, value, Flush::Yes); }

// In seconds, 2 unless something else was stored.
int PlayerPrefHelper::LoginTimeOut() const { return ReadInt(kLoginTimeOutKey, 2); }
void PlayerPrefHelper::SetLoginTimeOut(int seconds) { WriteInt(kLoginTimeOutKey, seconds, Flush::No); }

int PlayerPrefHelper::ALREADY_GUIDE() const { return ReadInt(kAlreadyGuideKey, 0); }
void PlayerPrefHelper::SetALREADY_GUIDE(int value) { WriteInt(kAlreadyGuideKey, value, Flush::Yes); }

std::string PlayerPrefHelper::PlayerID() const { return ReadText(kPlayerIDKey); }
void PlayerPrefHelper::SetPlayerID(std::string_view value) { WriteText(kPlayerIDKey, value, Flush::No); }
std::string PlayerPrefHelper::PlayerToken() const { return ReadText(kPlayerTokenKey); }
void PlayerPrefHelper::SetPlayerToken(std::string_view value) {
    WriteText(kPlayerTokenKey, value, Flush::No);
}
std::string PlayerPrefHelper::PlayerSecenID() const { return ReadText(kPlayerSecenIDKey); }
void PlayerPrefHelper::SetPlayerSecenID(std::string_view value) {
    WriteText(kPlayerSecenIDKey, value, Flush::No);
}

void PlayerPrefHelper::InitPlayerState() {
    const std::string key =
        fmt::format("{}_{}", kFirstPlaySinceThisVersionKey, GameConfig::CurrentBuildVersionCode);
    if (m_prefs.HasKey(key)) {
        // Later starts of the same build read the stored decision, so the flag keeps its value
        // even after the login days have grown.
        isFirstPlaySinceThisVersion = ReadInt(key) == 1;
    } else {
        // Decided once per build: true only for a player without any counted login day. This call
        // therefore has to come before the day count is raised; otherwise a fresh player would
        // read as an old one. A player with 5 days who updates gets false.
        isFirstPlaySinceThisVersion = AccumulateLoginDays() <= 0;
        WriteInt(key, isFirstPlaySinceThisVersion ? 1 : 0, Flush::Yes);
    }
    engine::Log::Info("InitPlayerState: {} = {}", key, isFirstPlaySinceThisVersion);
}

int PlayerPrefHelper::informType() const { return ReadInt(kInformTypeKey, 0); }

void PlayerPrefHelper::SetInformType() {
    // A type once stored is final; later calls return here even if the login state or the number
    // of completed pictures has changed.
    if (informType() > 0) return;
    int type = 1;
    // 1 is a player who never logged in. For the others the completed pictures decide: 0 or 1 of
    // them gives 3, 2 or more give 2.
    if (ALREADY_lOGIN() != 0) type = m_sources.CompletedCount() < 2 ? 3 : 2;
    WriteInt(kInformTypeKey, type, Flush::Yes);
}

// Answers true at most once: the first call leaves its mark whatever the answer, and later calls
// return false at the key test. A caller that gets true has to act on it then. It needs a login
// value of exactly 1 and no mark from SetClearedCache.
bool PlayerPrefHelper::NeedClearABCache() {
    if (m_prefs.HasKey(kCheckedABCacheKey)) return false;
    const bool needed = ALREADY_lOGIN() == 1 && !m_prefs.HasKey(kClearedCacheKey);
    WriteInt(kCheckedABCacheKey, 1, Flush::No);
    return needed;
}

void PlayerPrefHelper::SetClearedCache() { WriteInt(kClearedCacheKey, 1, Flush::No); }

std::string PlayerPrefHelper::FirstLoginServerTime() const { return ReadText(kFirstLoginTimeKey); }
// This time lives in the preferences, while the first and last login times above are in the player
// record.
void PlayerPrefHelper::SetFirstLoginServerTime(std::string_view milliseconds) {
    WriteText(kFirstLoginTimeKey, milliseconds, Flush::Yes);
}

int PlayerPrefHelper::PlayerReportState() const { return ReadInt(kPlayerReportStateKey, 0); }
void PlayerPrefHelper::SetPlayerReportState(int value) { WriteInt(kPlayerReportStateKey, value, Flush::Yes); }

int PlayerPrefHelper::IsPingDLFirtOpenApp() const { return ReadInt(kIsPingDLFirtOpenAppKey, 0); }
void PlayerPrefHelper::SetIsPingDLFirtOpenApp(int value) {
    WriteInt(kIsPingDLFirtOpenAppKey, value, Flush::No);
}

// ---------------------------------------------------------------------------------------------
// Hints and bombs

int PlayerPrefHelper::CurTipCount() { return ReadRecordInt(kTipCountKey, 1); }
// Negative counts are refused, which is what keeps the stored hint count from falling below 0.
// Without a stored count the player has 1 hint.
void PlayerPrefHelper::SetCurTipCount(int value) { WriteRecordGuarded(kTipCountKey, value); }
bool PlayerPrefHelper::HintAvailable() { return CurTipCount() > 0; }
void PlayerPrefHelper::RewardHint() { SetCurTipCount(CurTipCount() + RewardVideoTipFoot); }
// With no hint left this asks for -1, which the setter drops, so the count stays 0. The caller
// gets no sign of that and should ask HintAvailable first.
void PlayerPrefHelper::UseHint() { SetCurTipCount(CurTipCount() - 1); }

// A player without a stored count starts with 3 bombs; negative writes are refused as for hints.
int PlayerPrefHelper::curBombCount() { return ReadRecordInt(kCurBombCountKey, 3); }
void PlayerPrefHelper::SetCurBombCount(int value) { WriteRecordGuarded(kCurBombCountKey, value); }

int PlayerPrefHelper::tipUsedNumber() { return ReadRecordInt(kTipUsedNumberKey, 0); }
void PlayerPrefHelper::SetTipUsedNumber(int value) { WriteRecordInt(kTipUsedNumberKey, value); }
int PlayerPrefHelper::shareNumber() { return ReadRecordInt(kShareNumberKey, 0); }
void PlayerPrefHelper::SetShareNumber(int value) { WriteRecordInt(kShareNumberKey, value); }

// A plain number without its day: it does not start again at midnight by itself, unlike
// DoubleTipsToday, and has to be set back by a caller.
int PlayerPrefHelper::AdCountRewardBombToday() const { return ReadInt(kAdCountRewardBombTodayKey, 0); }
void PlayerPrefHelper::SetAdCountRewardBombToday(int value) {
    WriteInt(kAdCountRewardBombTodayKey, value, Flush::Yes);
}

int PlayerPrefHelper::DoubleTipsToday() const { return GetDatedCount(kDoubleTipsOneDayKey, ','); }
// Uses ',' between the day and the count, the same as the getter above; ':' would make the stored
// value unreadable for it.
void PlayerPrefHelper::SetDoubleTipsToday(int value) { SetDatedCount(kDoubleTipsOneDayKey, ',', value); }

int PlayerPrefHelper::AddUsedTipsTimes() { return AddPresenceCounter(kUsedTipsTimeKey, usedTipsTime); }
// Reads the store, not the usedTipsTime field, which holds a value only after AddUsedTipsTimes has
// run.
int PlayerPrefHelper::TipsCount() const { return ReadInt(kUsedTipsTimeKey, 0); }

// ---------------------------------------------------------------------------------------------
// Counters (E8)

int PlayerPrefHelper::AddPresenceCounter(std::string_view key, int& field) {
    // A missing key starts the count at 1, a present one goes up by 1 from the stored value, not
    // from the field. The field only mirrors the last result.
    field = m_prefs.HasKey(key) ? ReadInt(key) + 1 : 1;
    WriteInt(key, field, Flush::Yes);
    return field;
}

// Counts like AddPresenceCounter but without a mirror field, for keys that are built at run time
// or whose caller keeps the result itself.
int PlayerPrefHelper::AddDefaultCounter(std::string_view key) {
    const int value = ReadInt(key, 0) + 1;
    WriteInt(key, value, Flush::Yes);
    return value;
}

// ---------------------------------------------------------------------------------------------
// Ads and analytics

int PlayerPrefHelper::InterstitialPlayTimes() const { return ReadInt(kInterstitialPlayTimesKey, 0); }
// A negative count is ignored, and the stored one stays.
void PlayerPrefHelper::SetInterstitialPlayTimes(int value) {
    WriteGuarded(kInterstitialPlayTimesKey, value, Flush::Yes);
}
int PlayerPrefHelper::RewardVideoPlayTimes() const { return ReadInt(kRewardVideoPlayTimesKey, 0); }
void PlayerPrefHelper::SetRewardVideoPlayTimes(int value) {
    WriteGuarded(kRewardVideoPlayTimesKey, value, Flush::Yes);
}

int PlayerPrefHelper::GetPictureCountByVideo() {
    // Counts up on each call, so it must not be used merely to read the number; getPictureCount
    // does that.
    getPictureCountByVideo = AddDefaultCounter(kGetPictureCountByVideoKey);
    return getPictureCountByVideo;
}
int PlayerPrefHelper::getPictureCount() const { return ReadInt(kGetPictureCountByVideoKey, 0); }

int PlayerPrefHelper::AddWatchVideoVoluntaryCount() {
    videoCount = AddDefaultCounter(kWatchVideoVoluntaryCountKey);
    return videoCount;
}
int PlayerPrefHelper::VideoCount() const { return ReadInt(kWatchVideoVoluntaryCountKey, 0); }

int PlayerPrefHelper::watchVideoNumToday() const { return ReadInt(kWatchVideoNumberTodayKey, 0); }
// The day isn't stored with the number, so the caller has to set it back to 0 on a new day.
void PlayerPrefHelper::SetWatchVideoNumToday(int value) {
    WriteInt(kWatchVideoNumberTodayKey, value, Flush::Yes);
}
int PlayerPrefHelper::watchVideoDays() const { return ReadInt(kWatchVideoDaysKey, 0); }
void PlayerPrefHelper::SetWatchVideoDays(int value) { WriteInt(kWatchVideoDaysKey, value, Flush::Yes); }
float PlayerPrefHelper::userValueCountA() const { return m_prefs.GetFloat(kUserValueCountKeyAKey, 0.0f); }
void PlayerPrefHelper::SetUserValueCountA(float value) {
    WriteFloat(kUserValueCountKeyAKey, value, Flush::Yes);
}

// One key per type, built from a pattern. The value is the float the caller passes in, and 0 is
// what the getter returns for a type never stored.
void PlayerPrefHelper::SetTimeScollBottom(std::string_view type, float secondsSinceStart) {
    WriteFloat(Format(kScrollerBottomFormat, type), secondsSinceStart, Flush::Yes);
}
float PlayerPrefHelper::GetTimeScollBottom(std::string_view type) const {
    return m_prefs.GetFloat(Format(kScrollerBottomFormat, type), 0.0f);
}
void PlayerPrefHelper::Reset(std::string_view type) {
    const std::string key = Format(kScrollerBottomFormat, type);
    // Without the key there is nothing to delete, so the save is spared as well.
    if (!m_prefs.HasKey(key)) return;
    m_prefs.DeleteKey(key);
    FlushStore();
}

// ---------------------------------------------------------------------------------------------
// Completion counters

int PlayerPrefHelper::AddCompleteTimes() { return AddPresenceCounter(kCompleteTimeKey, completeTimes); }
// A second counter with its own key and field. It does not follow AddCompleteTimes, and
// CompledtedCount reads this one.
int PlayerPrefHelper::AddCompleteTimesNew() {
    return AddPresenceCounter(kCompleteTimeNewKey, completeTimesNew);
}
int PlayerPrefHelper::CompledtedCount() const { return ReadInt(kCompleteTimeNewKey, 0); }
// One counter per category, created at 1 by the first call. CurCompletedCountCategory builds the
// same key to read it.
int PlayerPrefHelper::AddCompletedTimesCategory(std::string_view category) {
    return AddDefaultCounter(Format(kCompleteTimeCategoryFormat, category));
}
int PlayerPrefHelper::CurCompletedCountCategory(std::string_view category) const {
    return ReadInt(Format(kCompleteTimeCategoryFormat, category), 0);
}
int PlayerPrefHelper::AddCompletedTimesLargeNumberBlock() {
    return AddPresenceCounter(kLargeNumberBlockKey, completedLargetNumberBlockTimes);
}
int PlayerPrefHelper::completedLargeNumberNew() const { return ReadInt(kLargeNumberBlockNewKey, 0); }
// Set by the caller as an absolute number under its own key; AddCompletedTimesLargeNumberBlock
// counts a different one.
void PlayerPrefHelper::SetCompletedLargeNumberNew(int value) {
    WriteInt(kLargeNumberBlockNewKey, value, Flush::Yes);
}

int PlayerPrefHelper::CompletedNumberToday() const { return ReadInt(kCompletedNumberTodayKey, 0); }
// No day is kept with this number, so a caller has to reset it. A result below 0 is stored as 0
// rather than refused, which makes subtracting from it harmless.
void PlayerPrefHelper::SetCompletedNumberToday(int value) {
    WriteClamped(kCompletedNumberTodayKey, value, Flush::Yes);
}
int PlayerPrefHelper::completeCardNumberInNewVersion() const {
    return ReadInt(kCompleteCardNumberInNewVersionKey, 0);
}
void PlayerPrefHelper::SetCompleteCardNumberInNewVersion(int value) {
    WriteClamped(kCompleteCardNumberInNewVersionKey, value, Flush::Yes);
}

void PlayerPrefHelper::SaveCurDayCompleteTimes() {
    // Uses the padded day form, so GetCurDayCompleteTimes has to read it with the matching helper;
    // yesterday's count then reads as 0.
    AddPaddedDayCount(kCurDayCompleteTimesIDKey);
    engine::Log::Info("save-times----------{}", ReadText(kCurDayCompleteTimesIDKey));
}

int PlayerPrefHelper::GetCurDayCompleteTimes() const {
    const int count = GetPaddedDayCount(kCurDayCompleteTimesIDKey);
    engine::Log::Info("get-times----------{}={}", TodayPaddedText(), count);
    return count;
}

void PlayerPrefHelper::SaveCurDayRecommendTimes() { AddPaddedDayCount(kCurDayRecommendTimesIDKey); }
int PlayerPrefHelper::GetCurRecommendTimes() const { return GetPaddedDayCount(kCurDayRecommendTimesIDKey); }

void PlayerPrefHelper::SaveCompletedToday(std::string_view cardName) {
    // A picture already in the completed history isn't listed again, so the list holds only those
    // finished for the first time.
    if (m_sources.IsInCompletedHistory(cardName)) return;
    const std::string today = TodayText();
    const std::string text = ReadText(kCompletedTodayKey);
    const std::optional<std::string_view> day = NthPart(text, ':', 0);
    const std::optional<std::string_view> ids = NthPart(text, ':', 1);
    // An empty text, another day or a text without its ':' all start today's list afresh.
    if (text.empty() || !ids || *day != today) {
        WriteText(kCompletedTodayKey, today + ":" + std::string(cardName), Flush::No);
        return;
    }
    // The ids are the last part of the text, so a new one can be added at its end: today's list
    // "12" becomes "12,15", with the day and ':' still in front.
    if (ContainsElement(*ids, ',', cardName)) return;
    WriteText(kCompletedTodayKey, text + "," + std::string(cardName), Flush::No);
}

std::vector<std::string> PlayerPrefHelper::LoadCompletedToday() const {
    const std::string text = ReadText(kCompletedTodayKey);
    if (text.empty()) return {};
    const std::optional<std::string_view> ids = NthPart(text, ':', 1);
    // A list of another day counts as empty and stays in the store until SaveCompletedToday
    // overwrites it.
    if (!ids || *NthPart(text, ':', 0) != TodayText()) return {};
    return SplitAll(*ids, ',');
}

// ---------------------------------------------------------------------------------------------
// Single pictures

void PlayerPrefHelper::SetCardProgress(std::string_view cardID, float progress) {
    // The key is the prefix directly followed by the card id. Each call flushes the whole store,
    // which makes frequent calls during painting costly.
    WriteFloat(std::string(kCardProgressKey) + std::string(cardID), progress, Flush::Yes);
}
float PlayerPrefHelper::GetCardProgress(std::string_view cardID) const {
    return m_prefs.GetFloat(std::string(kCardProgressKey) + std::string(cardID), 0.0f);
}

void PlayerPrefHelper::SetIsEnter(std::string_view cardID, int value) {
    WriteInt(std::string(kIsEnterKey) + std::string(cardID), value, Flush::No);
}
int PlayerPrefHelper::GetIsEnter(std::string_view cardID) const {
    return ReadInt(std::string(kIsEnterKey) + std::string(cardID), 0);
}
void PlayerPrefHelper::ResetIsEnter(std::string_view cardID) {
    // Deletes the key rather than writing 0; GetIsEnter reads both as 0. The deletion isn't
    // flushed here.
    m_prefs.DeleteKey(std::string(kIsEnterKey) + std::string(cardID));
}

bool PlayerPrefHelper::GetCardCompletedState(std::string_view cardId) const {
    // True only for a stored 1; a card never stored is not completed.
    return ReadFlag(Format(kCompletedStateFormat, cardId));
}
void PlayerPrefHelper::SetCardCompletedState(std::string_view cardId, int flag) {
    WriteInt(Format(kCompletedStateFormat, cardId), flag, Flush::Yes);
}

bool PlayerPrefHelper::GetIsCardRewardInProgress(std::string_view cardId, float progress) const {
    // The progress is part of the key, so the flag is found only with the very same float: a flag
    // set at 0.5 isn't seen at 0.51. Callers should pass the step from the reward list, not a
    // computed progress.
    return ReadFlag(std::string(kIsCardRewardInProgressKey) + std::string(cardId) + FloatText(progress));
}
void PlayerPrefHelper::SetIsCardRewardInProgress(std::string_view cardId, float progress, int isReward) {
    WriteInt(std::string(kIsCardRewardInProgressKey) + std::string(cardId) + FloatText(progress), isReward,
             Flush::Yes);
}
void PlayerPrefHelper::ResetIsCardRewardInProgress(std::string_view card) {
    ResetRewardStepKeys(kIsCardRewardInProgressKey, card);
}

bool PlayerPrefHelper::GetIsCardProgressPopup(std::string_view cardId, float progress) const {
    // The same scheme as the reward flag under another prefix, so having shown the popup and
    // having given the reward are remembered apart.
    return ReadFlag(std::string(kIsCardProgressPopupKey) + std::string(cardId) + FloatText(progress));
}
void PlayerPrefHelper::SetIsCardProgressPopup(std::string_view cardId, float progress, int isPopup) {
    WriteInt(std::string(kIsCardProgressPopupKey) + std::string(cardId) + FloatText(progress), isPopup,
             Flush::Yes);
}
void PlayerPrefHelper::ResetIsCardProgressPopup(std::string_view card) {
    ResetRewardStepKeys(kIsCardProgressPopupKey, card);
}

void PlayerPrefHelper::ResetRewardStepKeys(std::string_view prefix, std::string_view card) {
    if (card.empty()) return;
    // The store is not searched by prefix here, so the keys are rebuilt from the card's reward
    // steps. A flag set at a progress outside that list stays. The deletions are left for the next
    // save.
    for (float step : m_sources.GetCanRewardProgressList(card)) {
        const std::string key = std::string(prefix) + std::string(card) + FloatText(step);
        if (m_prefs.HasKey(key)) m_prefs.DeleteKey(key);
    }
}

// Turns the id into a 32-bit number and back, so "007" and "7" share the key "7". An id that is
// empty, out of range or not all number gives an empty key, which the three methods below take as
// no record.
std::string PlayerPrefHelper::VectorFillRecordKey(std::string_view uid) {
    std::int32_t number = 0;
    const char* end = uid.data() + uid.size();
    const auto [stop, error] = std::from_chars(uid.data(), end, number);
    // The resulting key is the bare number with no prefix, so no other preference may use a plain
    // number as its key.
    return uid.empty() || error != std::errc() || stop != end ? std::string() : std::to_string(number);
}
std::string PlayerPrefHelper::VectorFillRecord(std::string_view uid) const {
    const std::string key = VectorFillRecordKey(uid);
    return key.empty() ? std::string() : ReadText(key);
}
void PlayerPrefHelper::SetVectorFillRecord(std::string_view uid, std::string_view record) {
    const std::string key = VectorFillRecordKey(uid);
    // An unusable id is dropped silently, and reading it back gives an empty text.
    if (!key.empty()) WriteText(key, record, Flush::Yes);
}
void PlayerPrefHelper::DeleteVectorFillRecord(std::string_view uid) {
    const std::string key = VectorFillRecordKey(uid);
    if (!key.empty() && m_prefs.HasKey(key)) m_prefs.DeleteKey(key);
}

std::string PlayerPrefHelper::lastCheckRecPicTime() const {
    // The default is a day long past, so a player without a stored check looks overdue. Its
    // year-first form isn't one ParseGeneralDateTime reads: it would take 1970 for the month and
    // refuse it.
    return ReadText(kLastCheckRecommendPictureTimeKey, "1970/1/1");
}
void PlayerPrefHelper::SetLastCheckRecPicTime(std::string_view value) {
    WriteText(kLastCheckRecommendPictureTimeKey, value, Flush::Yes);
}
std::string PlayerPrefHelper::unPaintPushTime() const { return ReadText(kUnPaintCompleteKey); }
void PlayerPrefHelper::SetUnPaintPushTime(std::string_view value) {
    WriteText(kUnPaintCompleteKey, value, Flush::No);
}
int PlayerPrefHelper::unPaintPushTimes() const { return ReadInt(kUnPaintCompletePushTimeKey, 0); }
void PlayerPrefHelper::SetUnPaintPushTimes(int value) {
    WriteInt(kUnPaintCompletePushTimeKey, value, Flush::Yes);
}

// The ids form a bar list without repeats; a card already in it causes neither a write nor a
// flush.
void PlayerPrefHelper::SetCompletedTimeFreeCardStrs(std::string_view cardId) {
    AppendBarListOnce(kTimeFreeCompletedKey, cardId);
}
std::string PlayerPrefHelper::GetCompletedTimeFreeCardsStrs() const {
    return ReadText(kTimeFreeCompletedKey);
}
std::vector<std::string> PlayerPrefHelper::GetCompletedTimeFreeCardList() const {
    return BuildListFromString<std::string>(ReadText(kTimeFreeCompletedKey), '|');
}
std::optional<engine::LocalDateTime> PlayerPrefHelper::TimeClickNew() const {
    // Nothing means that no click was stored, or that the stored text can't be read; only the
    // second case leaves a warning in the log.
    if (!m_prefs.HasKey(kTimeClickNewKey)) return std::nullopt;
    const std::string text = ReadText(kTimeClickNewKey);
    std::optional<engine::LocalDateTime> parsed = ParseGeneralDateTime(text);
    if (!parsed) engine::Log::Warning("PlayerPrefHelper: unreadable New click time '{}'", text);
    return parsed;
}
void PlayerPrefHelper::SetTimeClickNew(const engine::LocalDateTime& value) {
    WriteText(kTimeClickNewKey, FormatGeneralDateTime(value), Flush::Yes);
}
void PlayerPrefHelper::SetRedDotState(std::string_view category, bool shown) {
    WriteInt(std::string(kRedDotStatePrefix) + std::string(category), shown ? 1 : 0, Flush::No);
}
void PlayerPrefHelper::SetRewardConstellationCardsStrs(std::string_view cardId) {
    // The same kind of bar list as for the time-free cards, under its own key.
    AppendBarListOnce(kConstellationRewardsKey, cardId);
}
std::string PlayerPrefHelper::GetRewardConstellationCardsStrs() const {
    return ReadText(kConstellationRewardsKey);
}
std::vector<std::string> PlayerPrefHelper::GetRewardConstellationCards() const {
    return BuildListFromString<std::string>(ReadText(kConstellationRewardsKey), '|');
}

// ---------------------------------------------------------------------------------------------
// Achievements

void PlayerPrefHelper::SetFruitionProgress(std::string_view fruitionID, int curProgress) {
    // The three-argument form writes one entry of a group in the record, which ReadEntryInt finds
    // again under the same key and id.
    m_record.SetPlayerString(kCurrentFruitionProgressKey, fruitionID, std::to_string(curProgress));
}
int PlayerPrefHelper::GetFruitionProgress(std::string_view fruitionID) {
    return ReadEntryInt(kCurrentFruitionProgressKey, fruitionID);
}

void PlayerPrefHelper::SetFruitionCompletedTime(std::string_view fruitionID) {
    const std::string now = FormatGeneralDateTime(LocalNow());
    // Keeps only the text before the blank, which is the date without the time: "MM/dd/yyyy" in
    // device-local time.
    m_record.SetPlayerString(kFruitionCompletedTimeKey, fruitionID, now.substr(0, now.find(' ')));
}
std::string PlayerPrefHelper::GetFruitionCompletedTime(std::string_view fruitionId) {
    return m_record.GetPlayerEntry(kFruitionCompletedTimeKey, fruitionId);
}

void PlayerPrefHelper::SetFruitionChangeState(std::string_view fruitionId, int state) {
    m_record.SetPlayerString(kFruitionChangeStateKey, fruitionId, std::to_string(state));
}
int PlayerPrefHelper::GetFruitionChangeState(std::string_view fruitionId) {
    return ReadEntryInt(kFruitionChangeStateKey, fruitionId);
}

void PlayerPrefHelper::SetIsFruitionGetReward(std::string_view achID, int value) {
    m_record.SetPlayerString(kIsFruitionGetRewardKey, achID, std::to_string(value));
}
bool PlayerPrefHelper::GetIsFruitionGetReward(std::string_view achID) {
    // Only an entry of 1 counts as a reward taken; a missing entry reads as 0 and so as not taken.
    return ReadEntryInt(kIsFruitionGetRewardKey, achID) == 1;
}

bool PlayerPrefHelper::GetClimbTowerIsGetReward(std::string_view towerId) {
    return ReadEntryInt(kIsClimbTowerGetRewardKey, towerId) == 1;
}
void PlayerPrefHelper::SetClimbTowerIsGetReward(std::string_view towerId, bool value) {
    // The reward flag is an entry in the player record, while the completed flag and the taken
    // bonuses of the same tower are in the preferences. Code that clears or carries over a tower's
    // state has to cover both stores.
    m_record.SetPlayerString(kIsClimbTowerGetRewardKey, towerId, value ? "1" : "0");
}

bool PlayerPrefHelper::GetClimbTowerCompleted(std::string_view towerId) const {
    return ReadFlag(std::string(kClimbTowerCompletedKey) + std::string(towerId));
}
void PlayerPrefHelper::SetClimbTowerCompleted(std::string_view towerId, bool value) {
    WriteInt(std::string(kClimbTowerCompletedKey) + std::string(towerId), value ? 1 : 0, Flush::Yes);
}

std::vector<std::string> PlayerPrefHelper::GetClimbTowerTakenBonuses(std::string_view towerId) const {
    const std::string text = ReadText(std::string(kClimbTowerBonusTakenKey) + std::string(towerId));
    // Splitting an empty text would give one empty bonus id, so it is answered with an empty list
    // here.
    if (text.empty()) return {};
    return SplitAll(text, ',');
}
void PlayerPrefHelper::AddClimbTowerTakenBonus(std::string_view towerId, std::string_view bonusId) {
    const std::string key = std::string(kClimbTowerBonusTakenKey) + std::string(towerId);
    const std::string text = ReadText(key);
    // Taking the same bonus twice leaves one entry and writes nothing. The bonus id must not hold
    // a comma, which would part it in two.
    if (!text.empty() && ContainsElement(text, ',', bonusId)) return;
    WriteText(key, text.empty() ? std::string(bonusId) : text + "," + std::string(bonusId), Flush::Yes);
}

void PlayerPrefHelper::SetFruitionState(std::string_view cardID, int state) {
    // The state and the order are left for a later save, while the rank below is flushed at once.
    WriteInt(std::string(kFruitionStateKey) + std::string(cardID), state, Flush::No);
}
int PlayerPrefHelper::GetFruitionState(std::string_view cardID) const {
    return ReadInt(std::string(kFruitionStateKey) + std::string(cardID), 0);
}
void PlayerPrefHelper::SetFrutionOrder(std::string_view fruitionID, int order) {
    WriteInt(std::string(kFruitionOrderKey) + std::string(fruitionID), order, Flush::No);
}
int PlayerPrefHelper::GetFruitionOrder(std::string_view fruitionId) const {
    return ReadInt(std::string(kFruitionOrderKey) + std::string(fruitionId), 0);
}
void PlayerPrefHelper::SetFruitionRank(std::string_view id, int rank) {
    WriteInt(std::string(kFruitionRankKey) + std::string(id), rank, Flush::Yes);
}
int PlayerPrefHelper::GetFruitionRank(std::string_view id) const {
    return ReadInt(std::string(kFruitionRankKey) + std::string(id), 0);
}

std::vector<std::string> PlayerPrefHelper::currentCompletedGameFruitionIDs() const {
    return BuildListFromString<std::string>(ReadText(kCurrentCompletedGameFruitionIDsKey), '|');
}
void PlayerPrefHelper::SetCurrentCompletedGameFruitionIDs(const std::vector<std::string>& ids) {
    // The vector exists, so the result is always present. An empty list writes an empty text,
    // which reads back as an empty list. Ids must not hold '|', and empty ids are lost on the way
    // back.
    WriteText(kCurrentCompletedGameFruitionIDsKey, *BuildStringFromCollection(&ids, '|'), Flush::Yes);
}
std::vector<std::string> PlayerPrefHelper::currentCompletedThemeFruitionIDs() const {
    return BuildListFromString<std::string>(ReadText(kCurrentCompletedThemeFruitionIDsKey), '|');
}
void PlayerPrefHelper::SetCurrentCompletedThemeFruitionIDs(const std::vector<std::string>& ids) {
    WriteText(kCurrentCompletedThemeFruitionIDsKey, *BuildStringFromCollection(&ids, '|'), Flush::Yes);
}
std::vector<std::string> PlayerPrefHelper::fruitionRewardTextures() const {
    return BuildListFromString<std::string>(ReadText(kFruitionRewardTextureKey), '|');
}
void PlayerPrefHelper::SetFruitionRewardTextures(const std::vector<std::string>& ids) {
    WriteText(kFruitionRewardTextureKey, *BuildStringFromCollection(&ids, '|'), Flush::Yes);
}
std::vector<int> PlayerPrefHelper::needCheckFruitionGroupIDs() const {
    // Pieces that are no integer are left out without a word, unlike in StepTaskToday, where one
    // of them voids the whole list.
    return BuildListFromString<int>(ReadText(kNeedCheckFruitionGroupIDsKey), '|');
}
void PlayerPrefHelper::SetNeedCheckFruitionGroupIDs(const std::vector<int>& ids) {
    WriteText(kNeedCheckFruitionGroupIDsKey, *BuildStringFromCollection(&ids, '|'), Flush::Yes);
}

int PlayerPrefHelper::CheckThemeFruitionData() const { return ReadInt(kCheckThemeFruitionDataKey, 0); }
void PlayerPrefHelper::SetCheckThemeFruitionData(int value) {
    WriteInt(kCheckThemeFruitionDataKey, value, Flush::Yes);
}
int PlayerPrefHelper::IsCheckOldGameData() const { return ReadInt(kIsCheckOldGameDataKey, 0); }
void PlayerPrefHelper::SetIsCheckOldGameData(int value) {
    WriteInt(kIsCheckOldGameDataKey, value, Flush::Yes);
}
int PlayerPrefHelper::IsCheckOldGameFruitionReward() const {
    return ReadInt(kIsCheckOldGameFruitionRewardKey, 0);
}
void PlayerPrefHelper::SetIsCheckOldGameFruitionReward(int value) {
    WriteInt(kIsCheckOldGameFruitionRewardKey, value, Flush::Yes);
}
int PlayerPrefHelper::isFirstEnterAchievementPage() const {
    return ReadInt(kIsFirstEnterAchievementPageKey, 0);
}
void PlayerPrefHelper::SetIsFirstEnterAchievementPage(int value) {
    WriteInt(kIsFirstEnterAchievementPageKey, value, Flush::Yes);
}

// ---------------------------------------------------------------------------------------------
// Activities

int PlayerPrefHelper::PaintedStepToday() const { return GetValueToday(kPaintedStepTodayKey, 0); }
// Stored with today's date, so the count starts again from 0 on the next local day without a
// reset. The flop number and chance below work the same way.
void PlayerPrefHelper::SetPaintedStepToday(int value) { SetValueToday(kPaintedStepTodayKey, value); }
int PlayerPrefHelper::FlopNumberToday() const { return GetValueToday(kFlopNumberTodayKey, 0); }
void PlayerPrefHelper::SetFlopNumberToday(int value) { SetValueToday(kFlopNumberTodayKey, value); }
int PlayerPrefHelper::FlopChanceToday() const { return GetValueToday(kFlopChanceTodayKey, 0); }
void PlayerPrefHelper::SetFlopChanceToday(int value) { SetValueToday(kFlopChanceTodayKey, value); }

std::vector<int> PlayerPrefHelper::StepTaskToday() const {
    const std::string text = ReadText(kStepTaskTodayKey);
    if (text.empty()) return {};
    const std::optional<std::string_view> list = NthPart(text, ':', 1);
    // Yesterday's tasks read as none; the caller can't tell that from a list stored empty today.
    if (!list || *NthPart(text, ':', 0) != TodayText()) return {};
    std::vector<int> tasks;
    if (list->empty()) return tasks;
    bool wellFormed = true;
    ForEachPart(*list, ',', [&](std::string_view part) {
        const std::optional<int> task = ParseStrict<int>(part);
        if (task) tasks.push_back(*task);
        // The first bad piece stops the scan and voids the list: "1,2,3" gives three tasks,
        // "1,x,3" gives none. Tasks belong together, so a partial list is not handed out.
        wellFormed = wellFormed && task;
        return wellFormed;
    });
    // A list with a piece that is no integer was not written by us: it reads as nothing.
    return wellFormed ? tasks : std::vector<int>{};
}

void PlayerPrefHelper::SetStepTaskToday(const std::vector<int>& tasks) {
    // An empty list is stored as the day and ':' alone, which the reader answers with an empty
    // list.
    WriteText(kStepTaskTodayKey, TodayText() + ":" + *BuildStringFromCollection(&tasks, ','), Flush::No);
}

bool PlayerPrefHelper::IsNewStepProgressTips(std::string_view id) const {
    // The day is part of the key, not of the value, so each tip counts as new again on the next
    // local day: the key of the day before is no longer asked for. The stored value only has to be
    // non-empty.
    return ReadText(fmt::format("{}_{}_{}", kStepProgressTipsKey, TodayText(), id)).empty();
}
void PlayerPrefHelper::SaveStepProgressTips(std::string_view id) {
    WriteText(fmt::format("{}_{}_{}", kStepProgressTipsKey, TodayText(), id), "1", Flush::No);
}

std::string PlayerPrefHelper::ActivityRowKey(std::string_view stem, std::string_view gid,
                                             std::optional<std::string_view> idOrLid) {
    // Without the last id the key has two parts, with it three. An empty id is not the same as
    // none: it gives a key that ends in '_'.
    if (!idOrLid) return fmt::format("{}_{}", stem, gid);
    return fmt::format("{}_{}_{}", stem, gid, *idOrLid);
}
int PlayerPrefHelper::ActivityRowInt(std::string_view key) const { return ReadInt(key, 0); }
// Takes a finished key, as ActivityRowKey builds it, and stores the value with an immediate flush.
void PlayerPrefHelper::SetActivityRowInt(std::string_view key, int value) {
    WriteInt(key, value, Flush::Yes);
}
std::string PlayerPrefHelper::ActivityRowText(std::string_view key) const { return ReadText(key); }
void PlayerPrefHelper::SetActivityRowText(std::string_view key, std::string_view value) {
    WriteText(key, value, Flush::Yes);
}
std::string PlayerPrefHelper::DailyFirstShowThemeRecommend() const {
    return ReadText(kDailyFirstShowThemeRecommendKey);
}
void PlayerPrefHelper::SetDailyFirstShowThemeRecommend(std::string_view day) {
    WriteText(kDailyFirstShowThemeRecommendKey, day, Flush::Yes);
}

std::string PlayerPrefHelper::RecentRookiePlan() {
    return m_record.GetPlayerString(kRecentRookiePlanKey, "");
}
void PlayerPrefHelper::SetRecentRookiePlan(std::string_view planId) {
    m_record.SetPlayerString(kRecentRookiePlanKey, planId);
}
// Off until set, whereas the normal activity below is on until set; a fresh player therefore has
// the normal one valid and the rookie one not.
bool PlayerPrefHelper::RookieActivityValid() { return ReadRecordInt(kRookieActivityValidKey, 0) == 1; }
void PlayerPrefHelper::SetRookieActivityValid(bool valid) {
    WriteRecordInt(kRookieActivityValidKey, valid ? 1 : 0);
}
// The default is also used for a text that is no integer, so an unreadable value reads as valid.
bool PlayerPrefHelper::NormalActivityValid() { return ReadRecordInt(kNormalActivityValidKey, 1) == 1; }
void PlayerPrefHelper::SetNormalActivityValid(bool valid) {
    WriteRecordInt(kNormalActivityValidKey, valid ? 1 : 0);
}

std::string PlayerPrefHelper::FlopActivityParams() const { return ReadText(kFlopActivityParamsKey); }
void PlayerPrefHelper::SetFlopActivityParams(std::string_view value) {
    WriteText(kFlopActivityParamsKey, value, Flush::Yes);
}

// ---------------------------------------------------------------------------------------------
// Settings and prompts

bool PlayerPrefHelper::AutoChangePalette() const { return ReadFlag(kAutoChangePaletteKey, 1); }
// Any value other than 1 turns the setting off; without a stored value the getter has it on.
void PlayerPrefHelper::SetAutoChangePalette(int value) { WriteInt(kAutoChangePaletteKey, value, Flush::Yes); }

bool PlayerPrefHelper::AutoScale() const {
    // As long as the player has made no choice, the stored default decides, and a new default
    // takes effect at once. After SetAutoScale, even with 0, the key exists and the default no
    // longer matters.
    if (!m_prefs.HasKey(kAutoScaleKey)) return ReadFlag(kAutoScaleDefaultValueKey);
    return ReadFlag(kAutoScaleKey);
}
void PlayerPrefHelper::SetAutoScale(int value) { WriteInt(kAutoScaleKey, value, Flush::Yes); }
int PlayerPrefHelper::autoScaleDefaultValue() const { return ReadInt(kAutoScaleDefaultValueKey, 0); }
void PlayerPrefHelper::SetAutoScaleDefaultValue(int value) {
    // Changes what AutoScale returns only for players without a value of their own.
    WriteInt(kAutoScaleDefaultValueKey, value, Flush::No);
}
int PlayerPrefHelper::IsFirstEnterGame() const { return ReadInt(kIsFirstEnterGameKey, 0); }
void PlayerPrefHelper::SetIsFirstEnterGame(int value) { WriteInt(kIsFirstEnterGameKey, value, Flush::Yes); }

bool PlayerPrefHelper::isHideCompletedCard() const { return ReadFlag(kIsHideCompletedCardKey); }
void PlayerPrefHelper::SetIsHideCompletedCard(int value) {
    WriteInt(kIsHideCompletedCardKey, value, Flush::Yes);
}
void PlayerPrefHelper::SetCardCompletedDefaultValue() {
    // Writes the 0 only when the key is missing, so a choice the player has already made survives
    // repeated calls.
    if (!m_prefs.HasKey(kIsHideCompletedCardKey)) SetIsHideCompletedCard(0);
}

bool PlayerPrefHelper::ShowDetainment() const { return ReadFlag(kShowDetainmentKey); }
void PlayerPrefHelper::SetShowDetainment(int value) { WriteInt(kShowDetainmentKey, value, Flush::Yes); }
bool PlayerPrefHelper::IsLike() const { return ReadFlag(kIsLikeKey); }
// The argument is ignored and 1 is always stored, so passing 0 does not take the like back.
// SetASK_NOTIFICATION works the same way, but flushes.
void PlayerPrefHelper::SetIsLike(int) { WriteInt(kIsLikeKey, 1, Flush::No); }
bool PlayerPrefHelper::ASK_NOTIFICATION() const { return ReadFlag(kAskNotificationKey); }
void PlayerPrefHelper::SetASK_NOTIFICATION(int) { WriteInt(kAskNotificationKey, 1, Flush::Yes); }
bool PlayerPrefHelper::ASK_APP_REVIEW() const { return ReadFlag(kAskAppReviewKey); }
void PlayerPrefHelper::SetASK_APP_REVIEW(int value) { WriteInt(kAskAppReviewKey, value, Flush::Yes); }
int PlayerPrefHelper::CurrentShowGradeIndex() const { return ReadInt(kCurrentShowGradeIndexKey, 0); }
void PlayerPrefHelper::SetCurrentShowGradeIndex(int value) {
    WriteInt(kCurrentShowGradeIndexKey, value, Flush::Yes);
}

// ---------------------------------------------------------------------------------------------
// Play-time limits

int PlayerPrefHelper::PlayGameTime() const { return ReadInt(kPlayGameTimeKey, 0); }
// The play-time values are not flushed one by one; up to the next save, a killed process loses
// what was added since the last one.
void PlayerPrefHelper::SetPlayGameTime(int value) { WriteInt(kPlayGameTimeKey, value, Flush::No); }
int PlayerPrefHelper::IsTwoHuorHint() const { return ReadInt(kTwoHourHintKey, 0); }
void PlayerPrefHelper::SetIsTwoHuorHint(int value) { WriteInt(kTwoHourHintKey, value, Flush::No); }
int PlayerPrefHelper::IsFourHourHint() const { return ReadInt(kFourHourHintKey, 0); }
void PlayerPrefHelper::SetIsFourHourHint(int value) { WriteInt(kFourHourHintKey, value, Flush::No); }
int PlayerPrefHelper::IsFiveHourHint() const { return ReadInt(kFiveHourHintKey, 0); }
void PlayerPrefHelper::SetIsFiveHourHint(int value) { WriteInt(kFiveHourHintKey, value, Flush::No); }
int PlayerPrefHelper::PreventionTime() const { return ReadInt(kPreventionTimeKey, 0); }
void PlayerPrefHelper::SetPreventionTime(int seconds) { WriteInt(kPreventionTimeKey, seconds, Flush::No); }
std::string PlayerPrefHelper::CurServerDate() const { return ReadText(kCurServerDateKey); }
int PlayerPrefHelper::ForceTimeMode() const { return ReadInt(kForceTimeModeKey, 0); }
// Flushed at once. Player's constructor also passes through here, turning any stored value other
// than 1 into 0.
void PlayerPrefHelper::SetForceTimeMode(int value) { WriteInt(kForceTimeModeKey, value, Flush::Yes); }
void PlayerPrefHelper::SetCurServerDate(std::string_view value) {
    WriteText(kCurServerDateKey, value, Flush::No);
}
