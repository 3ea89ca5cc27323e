#pragma once
// The rules that date and order the library's picture lists: when a picture counts as new, as a
// picture of today or as not yet started; the order of the New list; and the once-a-day choice of
// older unpainted pictures that are re-dated as the day's recommended ("DAILY") pictures and moved
// up the New list. All static; main thread only.

#include "core/CardVO.h"
#include "core/ConfigRecords.h"
#include "core/DateTimeUtils.h"

#include "engine/core/ProcessState.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The sort key of one picture. The dates are read once, when the key is made, so a sort compares
// numbers only.
class CardConfigData {
public:
    CardConfigData(std::int32_t index, std::string id, std::string releaseDate, std::string recDate);
    // With the two dates already read (DateInstant): long lists read each distinct text once.
    CardConfigData(std::int32_t index, std::string id, std::string releaseDate, std::string recDate,
                   std::int64_t releaseInstant, std::int64_t recInstant);

    std::int32_t cardConfigIndex = 0;
    std::string strID;
    std::string releaseDate;
    std::string recDate;

    // +1 when this record goes before the other, -1 when after, 0 for equal keys: newest release
    // first; among equal releases the re-dated pictures first, earliest recommend date first; then
    // the lower catalogue position. A total order on the keys, so any sort is well defined.
    [[nodiscard]] int CompareTo(const CardConfigData* other) const;
    // The order as a strict weak ordering for the standard algorithms.
    [[nodiscard]] static bool Before(const CardConfigData& a, const CardConfigData& b) {
        return a.CompareTo(&b) > 0;
    }

private:
    std::int64_t m_release = 0;
    std::int64_t m_rec = 0;
    bool m_hasRec = false;
};

// The candidates of the daily re-sort: purchase type -> category group -> ids, oldest first.
using SortCardsDict = std::map<std::int32_t, std::map<std::string, std::vector<std::string>>>;

class PictureGeneralManager {
public:
    static constexpr int NewStateDays = 2;

    // Pictures of the last ordered New list released today, and their category groups (one per
    // picture, repeats kept, empty groups left out).
    static inline int newPicNum = 0;
    static inline std::vector<std::string> newPicCategoryList;

    // The instant (UTC milliseconds) of a catalogue date text ("MM-dd-yy" or "MM-dd-yy:HH",
    // device-local); the earliest date for a text that does not read.
    [[nodiscard]] static std::int64_t DateInstant(std::string_view date);
    // "Now" of the eligibility tests: the player clock.
    [[nodiscard]] static double Now();

    [[nodiscard]] static bool IsNew(std::string_view date);
    [[nodiscard]] static bool IsTodayCard(std::string_view date);
    // A general date text (an unreadable one has started long ago) that lies after now.
    [[nodiscard]] static bool IsStartToday(std::string_view date);

    // Orders the New list in place, sets the pictures' flags and the today counts; returns it.
    static std::vector<std::string>& OrderNewList(std::vector<std::string>& ids);
    // Sorts without touching any flag.
    static std::vector<std::string>& OrderList(std::vector<std::string>& ids);
    static std::vector<std::int32_t>& OrderList(std::vector<std::int32_t>& positions);

    // The daily re-sort of the catalogue's live New list: at most once a device-local day on which
    // it picked anything; then the catalogue is saved and the day stored.
    static void ResortNewPictureList();
    // The re-sort's picks on the live New list, whatever the day: the ids re-dated, in pick order.
    static std::vector<std::string> PickDailyPictures();
    // Candidates of the re-sort; `newList` is set to the live New list (empty when there is none).
    [[nodiscard]] static SortCardsDict GetSortCradsDataDict(std::vector<std::string>*& newList);

    // "yyyy-MM-dd" of a device-local date: the stored form of the last re-sort day, the same
    // whatever the device's language or region.
    [[nodiscard]] static std::string StoredDayText(const engine::LocalDateTime& day);

private:
    static inline const bool s_reset = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        newPicNum = 0;
        newPicCategoryList.clear();
    });
};

// The data hub's global configuration entry of that id; null when the table has none.
[[nodiscard]] const GlobalConfigVo* GlobalConfigEntry(std::string_view id);
