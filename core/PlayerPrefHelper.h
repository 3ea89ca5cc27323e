/*
 * Turns typed calls into reads and writes of text-keyed entries, through two borrowed storage
 * services and a third interface that answers questions storage cannot. PlayerPrefHelper is the
 * meeting point: callers use a named accessor with a fixed key constant, or a general method that
 * takes the key from them. Small private helpers form the layer beneath, one group for preferences
 * and one for the player record. A few public counter fields sit beside the stored values, and
 * they start at their defaults in each new helper. PlayerPrefSources keeps the picture catalogue
 * out of this class, and an in-memory version lets it run without the rest of the game. All three
 * services must exist before a helper is constructed.
 */
#pragma once
// The game's small saved state: every counter, flag, date, id list and small map that outlives a
// run goes through one typed accessor here, never through a bare key elsewhere. Values live in
// the preference store (route A) or in the player record of the account (route B). Each accessor
// reads and re-parses the stored text on every call; nothing parsed is kept between calls.
// Main thread only.

#include "core/NextPicVO.h"
#include "core/PlayerRecordRoute.h"

#include "engine/core/WallClock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
// A forward declaration is enough because the class only holds and takes a reference. A source
// file that calls the store must include its full header itself.
class PreferenceStore;
}

// What the saved-state accessors need to know about the catalogue, the offline account's lists
// and the remote constants; the owners of those answer through this.
// answered by data/: PlayerPrefSources
class PlayerPrefSources {
public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~PlayerPrefSources() = default;
    // The id is a borrowed view, valid only as long as the caller's text. An implementation that
    // wants to keep it must copy it, and must not assume a terminating zero.
    [[nodiscard]] virtual bool HasCard(std::string_view cardId) const = 0;
    // The catalogue hub rebuilds its picture data after a painted or completed id is removed.
    virtual void InitCardsData() = 0;
    // Returns a reference, so the implementation must own a list that lives on after the call;
    // building a local vector and returning it would leave the caller with a dangling reference.
    // Callers should copy what they need before anything can change the list.
    [[nodiscard]] virtual const std::vector<NextPicVO>& NextPicConfig() const = 0;
    [[nodiscard]] virtual bool IsPainted(std::string_view cardId) const = 0;
    [[nodiscard]] virtual int CompletedCount() const = 0;
    // A separate question from IsPainted and CompletedCount. An implementation has to answer each
    // of them, since nothing in the interface derives one from another.
    [[nodiscard]] virtual bool IsInCompletedHistory(std::string_view cardId) const = 0;
    // The picture's progress-gift steps (fractions), empty for an unknown picture.
    [[nodiscard]] virtual std::vector<float> GetCanRewardProgressList(std::string_view cardId) const = 0;
};

// Stands in for the catalogue and the offline account where core runs alone (tools, tests).
class InMemoryPlayerPrefSources final : public PlayerPrefSources {
public:
    [[nodiscard]] bool HasCard(std::string_view cardId) const override;
    // Only counts the request and leaves the lists as they are, so a test can check how often a
    // rebuild was asked for: two calls on a new object leave initCardsDataCalls at 2.
    void InitCardsData() override { ++initCardsDataCalls; }
    // Hands out the public member itself. Adding to nextPics afterwards may move its elements, so
    // references into the list must not be kept across a change.
    [[nodiscard]] const std::vector<NextPicVO>& NextPicConfig() const override { return nextPics; }
    [[nodiscard]] bool IsPainted(std::string_view cardId) const override;
    // Counts entries, not distinct ids: a list holding "7" twice gives 2. The history list has no
    // part in this number.
    [[nodiscard]] int CompletedCount() const override { return static_cast<int>(completedIds.size()); }
    [[nodiscard]] bool IsInCompletedHistory(std::string_view cardId) const override;
    [[nodiscard]] std::vector<float> GetCanRewardProgressList(std::string_view cardId) const override;

    // The lists are filled directly by the owner of the object, and nothing keeps them in step. An
    // id added to completedIds must also be added to completedHistoryIds if both questions are to
    // answer yes for it.
    std::vector<std::string> cardIds;
    std::vector<NextPicVO> nextPics;
    std::vector<std::string> paintedIds;
    std::vector<std::string> completedIds;
    std::vector<std::string> completedHistoryIds;
    // Pairs of card id and its steps. A vector of pairs accepts the same id twice, so whoever
    // fills it must keep the ids unique.
    std::vector<std::pair<std::string, std::vector<float>>> rewardSteps;
    int initCardsDataCalls = 0;
};

// The three reference members rule out assignment. A copy-constructed helper would share the same
// services but own separate counter fields, which then drift apart, so pass the helper by
// reference.
class PlayerPrefHelper {
public:
    using TextMap = std::vector<std::pair<std::string, std::string>>;  // insertion order kept
    using TickMap = std::vector<std::pair<std::string, std::int64_t>>;
    using NextPicMap = std::vector<std::pair<std::string, int>>;

    // The borrowed services outlive the helper: the app (or a test) owns all of them.
    PlayerPrefHelper(engine::PreferenceStore& prefs, PlayerRecordRoute& record, PlayerPrefSources& sources);

    // The service owner's helper (the core module makes it). Without one (tools, tests), a helper
    // made on first use over the store of the persistent folder with stand-in record and sources,
    // kept until the process reset.
    static PlayerPrefHelper& GetInstance();

    void Init();
    // Does nothing, so a call to it has no effect at any point in the start-up order.
    void InitData() {}

    // ---- Instance fields ----
    int PlayTimes = 0;
    // These two are 64-bit members of the object with a start value of 0. A new helper therefore
    // begins without an earlier time to compare with.
    std::int64_t lastInterstialRealTS = 0;
    std::int64_t curInterstialRealTS = 0;
    bool isFirstTimePlay = false;
    // Starts at 1, unlike the counters around it, which start at 0.
    int RewardVideoTipFoot = 1;
    bool preAddDataChanged = false;
    bool preDelDataChanged = false;
    // CompleteTimes() returns this field as it stands, so whatever assigns the field decides what
    // that method reports.
    int completeTimes = 0;
    int completeTimesNew = 0;
    int usedTipsTime = 0;
    int getPictureCountByVideo = 0;
    int videoCount = 0;
    int completedLargetNumberBlockTimes = 0;
    bool isFirstPlaySinceThisVersion = false;

    // ---- Text forms ----
    // Device-local "2024-3-7" and "2024-03-07".
    [[nodiscard]] static std::string DayText(const engine::LocalDateTime& date);
    // Zero-padded text sorts in date order: "2024-03-07" comes before "2024-12-01", while the
    // short "2024-3-7" sorts after "2024-12-1". The two forms are equal only when month and day
    // both have two digits, so a stored day must be compared with the form it was written in.
    [[nodiscard]] static std::string PaddedDayText(const engine::LocalDateTime& date);
    [[nodiscard]] static std::string TodayText();
    // Takes no date, so two calls around midnight can give different days. Code that reads and
    // then writes under one day should fetch the text once and reuse it.
    [[nodiscard]] static std::string TodayPaddedText();
    // 100-ns units since 0001-01-01 of a wall time.
    [[nodiscard]] static std::int64_t ToTicks(const engine::LocalDateTime& date);
    // The one culture of the general date-time text, for writing and reading: "MM/dd/yyyy HH:mm:ss".
    [[nodiscard]] static std::string FormatGeneralDateTime(const engine::LocalDateTime& date);
    // Month comes first, so "03/07/2024 09:05:00" is the seventh of March. The text stops at whole
    // seconds, so any finer part of a time is not carried through it. An empty optional means the
    // text was not readable, and the caller must test for it before using the date.
    [[nodiscard]] static std::optional<engine::LocalDateTime> ParseGeneralDateTime(std::string_view text);
    // The step value's shortest round-trip text ("0.5", "1"), so one step always gives one key.
    [[nodiscard]] static std::string FloatText(float value);

    // ---- E1: comma id lists (route B, caller's key) ----
    [[nodiscard]] std::string GetData(std::string_view strID);
    // The result is the caller's own copy. Changing it does not touch the record; a change has to
    // go back through one of the save or remove methods.
    [[nodiscard]] std::vector<std::string> GetListData(std::string_view strID);
    [[nodiscard]] std::vector<std::string> GetAllData(std::string_view strID);
    [[nodiscard]] std::vector<std::string> GetLocalDataList(std::string_view strID);
    // Both arguments are plain text views, so swapping the list key and the id still compiles. The
    // key always comes first in this group.
    [[nodiscard]] bool ExistCertainData(std::string_view strID, std::string_view certainID);
    // The list is joined by commas, so an id must not contain one: "4,2" would read back as the
    // two ids "4" and "2".
    void SaveDataList(std::string_view strID, std::string_view value);
    void SaveDataListNew(std::string_view strID, std::string_view value);
    void RemoveCertainRecord(std::string_view strID, std::string_view certainID);
    void RemoveCertainRecordNew(std::string_view strID, std::string_view certainID);
    [[nodiscard]] std::vector<std::string> GetValidData(std::string_view strID);
    [[nodiscard]] bool IsCardVOValidInfo(std::string_view id) const;
    // In spite of its name it sets nothing on its argument: the input list is const and the
    // outcome is the returned list. Dropping the result loses the work.
    [[nodiscard]] std::vector<std::string> SetCardVOValidInfo(const std::vector<std::string>& ids) const;
    [[nodiscard]] bool NeedRemoveDirtData(std::string_view cardID) const;

    // ---- E2: picture video counts ("RewardVideoDataListID") ----
    void SaveReVideoDataList(std::string_view cardId, std::string_view cardTime);
    // The optional keeps a missing entry apart from an entry with empty text.
    [[nodiscard]] std::optional<std::string> GetReVideoData(std::string_view cardId);
    // A plain number cannot say whether an entry existed. Where that difference matters, ask
    // GetReVideoData instead.
    [[nodiscard]] int GetReVideoTime(std::string_view cardId);

    // ---- E3: named text maps ----
    void SaveDic(std::string_view name, std::string_view key, std::string_view value);
    // Returns the entries as a sequence of pairs in insertion order, so finding a key means
    // walking the sequence. Editing the returned map changes nothing stored until the entry is
    // saved with SaveDic.
    [[nodiscard]] TextMap LoadDic(std::string_view name);
    // The pointer lets a caller pass no map at all, and the optional lets the answer be no text,
    // which is a different result from an empty string. Check the result before writing it.
    [[nodiscard]] static std::optional<std::string> DicToStr(const TextMap* dic);

    // ---- E4: unique lists and tick maps ----
    void SaveUniqueToLocal(std::string_view key, std::string_view cardName);
    // This overload adds a time to the name. The key must then be treated as a tick map, not as a
    // plain list, by everything that uses it.
    void SaveUniqueToLocal(std::string_view key, std::string_view cardName,
                           const engine::LocalDateTime& dateTime);
    // Values are 100-ns ticks and need 64 bits: a date in 2024 is about 638,000,000,000,000,000.
    // That fits in an int64 but is beyond the whole numbers a double holds exactly, so never pass
    // these values through floating point.
    [[nodiscard]] TickMap LoadDicFromLocal(std::string_view key);
    // Takes the same sort of key as LoadDicFromLocal but yields names without times. The key
    // itself does not tell which form is stored, so reader and writer have to agree on it.
    [[nodiscard]] std::vector<std::string> LoadListFromLocal(std::string_view key);

    // ---- E5: bar lists ----
    template <typename T>
    [[nodiscard]] static std::vector<T> BuildListFromString(std::string_view values, char split);
    // Works for int and std::string elements only, the two types named at the end of this header.
    // As with DicToStr, a null list and a missing result are possible cases. A string element that
    // contains the split character would come back as two elements.
    template <typename T>
    [[nodiscard]] static std::optional<std::string> BuildStringFromCollection(const std::vector<T>* values,
                                                                              char split);

    // ---- E6: dated values ----
    [[nodiscard]] int GetValueToday(std::string_view key, int defaultValue) const;
    // Pairs with GetValueToday, where the fallback is chosen by each reader. Readers that pass
    // different defaults can therefore see different values for one key while it has no value for
    // today.
    void SetValueToday(std::string_view key, int value);

    // ---- E7: next-picture cursor ----
    [[nodiscard]] NextPicMap GetNextPicPref();
    void SaveNextPicToPre(std::string_view key, int value);
    // Returns a copy of the picture entry, not a reference into the configuration, so the caller
    // may keep it after the configuration changes. An empty optional must be handled before use.
    [[nodiscard]] std::optional<NextPicVO> GetNextPicVo(std::string_view id) const;
    [[nodiscard]] std::optional<NextPicVO> GetNextPicFromCurrentCategory(std::string_view categoryId,
                                                                         int index);
    // Takes the category as a number, whereas GetNextPicFromCurrentCategory takes it as text. An
    // empty optional means there is no picture to offer.
    [[nodiscard]] std::optional<NextPicVO> GetUseAbleNextPic(int category);

    // ---- Generic by caller key ----
    [[nodiscard]] int GetState(std::string_view key) const;
    // The caller chooses the key, so it must not equal one of the key constants below. Otherwise
    // two unrelated values could meet in one entry.
    void SaveState(std::string_view key, int state);
    [[nodiscard]] bool IsExistAnimation(std::string_view key, std::string_view value) const;
    void SaveAnimation(std::string_view key, std::string_view value);
    [[nodiscard]] std::string GetAnimationValue(std::string_view key) const;

    // ======== Login, start-up and version ========
    static constexpr std::string_view kPlayTimeKey = "PLAY_TIME";
    void SavePlayTimes();
    // Differs from the field isFirstTimePlay only in its first letter. The field is a public bool
    // that any holder of the helper can change, and reading it does not run this method.
    [[nodiscard]] bool IsFirstTimePlay();

    // The stored key has a small l in its second word. It has to stay exactly so, because a
    // corrected spelling would name a new entry and existing players would look as if they had
    // never logged in.
    static constexpr std::string_view kAlreadyLoginKey = "ALREADY_lOGIN";
    [[nodiscard]] int ALREADY_lOGIN();
    void SetALREADY_lOGIN(int value);
    [[nodiscard]] bool IsNewUser();

    static constexpr std::string_view kFirstLoginDTKey = "FirstLoginDTKey";
    // Returns a date and not an optional, so the caller cannot tell from the type whether a first
    // login was really recorded.
    [[nodiscard]] engine::LocalDateTime FirstLoginDT();
    void SetFirstLoginDT(const engine::LocalDateTime& value);
    [[nodiscard]] bool IsNewPlayer();
    [[nodiscard]] bool isProtectedPlayer();

    static constexpr std::string_view kLastLoginTimeKey = "lastLoginTime_";
    [[nodiscard]] std::string lastLoginServerTimeS();
    // The time is milliseconds written as text. Code that calculates with it must parse it into 64
    // bits, since a 32-bit integer holds only about 24.8 days of milliseconds.
    void SetLastLoginServerTimeS(std::string_view milliseconds);

    static constexpr std::string_view kAccumulateLoginDaysKey = "AccumulateLoginDays";
    [[nodiscard]] int AccumulateLoginDays();
    void SetAccumulateLoginDays(int value);

    static constexpr std::string_view kDateInfoKey = "DateInfo";
    [[nodiscard]] std::string CurDateInfo() const;
    void SetCurDateInfo(std::string_view value);

    static constexpr std::string_view kGameVersionKey = "GameVersion";
    [[nodiscard]] int CurVersion() const;
    void SetCurVersion(int value);

    static constexpr std::string_view kLoginTimeOutKey = "LoginTimeOut";
    [[nodiscard]] int LoginTimeOut() const;
    // The unit is seconds; a value in milliseconds would make the timeout a thousand times too
    // long.
    void SetLoginTimeOut(int seconds);

    static constexpr std::string_view kAlreadyGuideKey = "ALREADY_GUIDE";
    [[nodiscard]] int ALREADY_GUIDE() const;
    void SetALREADY_GUIDE(int value);

    // Player id, token and the third value below have separate keys and separate setters. Changing
    // the account therefore takes three writes, and a reader in between sees a mixture of old and
    // new.
    static constexpr std::string_view kPlayerIDKey = "PlayerID";
    [[nodiscard]] std::string PlayerID() const;
    void SetPlayerID(std::string_view value);
    static constexpr std::string_view kPlayerTokenKey = "PlayerToken";
    [[nodiscard]] std::string PlayerToken() const;
    void SetPlayerToken(std::string_view value);
    static constexpr std::string_view kPlayerSecenIDKey = "PlayerSecenID";
    [[nodiscard]] std::string PlayerSecenID() const;
    void SetPlayerSecenID(std::string_view value);

    // Formatted "{0}_{1}" with the build version code: "FirstPlaySinceThisVersion_201".
    static constexpr std::string_view kFirstPlaySinceThisVersionKey = "FirstPlaySinceThisVersion";
    // Because the version code is part of the key, an update needs no reset: going from 201 to 202
    // makes the helper look under "FirstPlaySinceThisVersion_202", where the old version's mark
    // does not count.
    void InitPlayerState();

    static constexpr std::string_view kInformTypeKey = "informType_";
    [[nodiscard]] int informType() const;
    // Takes no argument, so the value to store is settled inside the method and a caller cannot
    // choose it.
    void SetInformType();

    static constexpr std::string_view kCheckedABCacheKey = "CheckedABCache";
    static constexpr std::string_view kClearedCacheKey = "ClearedCache";
    [[nodiscard]] bool NeedClearABCache();
    // Marks the clearing as done and has no counterpart that takes the mark back. Call it after
    // the cache has really been cleared, or a failed clearing would still be recorded as done.
    void SetClearedCache();

    // A different entry from "FirstLoginDTKey": this one holds server milliseconds as text, the
    // other a local date. The two come from different clocks and should not be compared directly.
    static constexpr std::string_view kFirstLoginTimeKey = "FirstLoginTime_";
    [[nodiscard]] std::string FirstLoginServerTime() const;
    void SetFirstLoginServerTime(std::string_view milliseconds);

    static constexpr std::string_view kPlayerReportStateKey = "This_Player_Report_State";
    [[nodiscard]] int PlayerReportState() const;
    void SetPlayerReportState(int value);

    static constexpr std::string_view kIsPingDLFirtOpenAppKey = "IsPingDLFirtOpenApp";
    [[nodiscard]] int IsPingDLFirtOpenApp() const;
    void SetIsPingDLFirtOpenApp(int value);

    // ======== Hints and bombs ========
    static constexpr std::string_view kTipCountKey = "TipCount";
    [[nodiscard]] int CurTipCount();
    void SetCurTipCount(int value);
    // UseHint returns nothing, so it cannot report that there was no hint to take. Ask here first
    // and call UseHint only after a yes.
    [[nodiscard]] bool HintAvailable();
    void RewardHint();
    void UseHint();

    static constexpr std::string_view kCurBombCountKey = "CurBombCount";
    [[nodiscard]] int curBombCount();
    void SetCurBombCount(int value);

    static constexpr std::string_view kTipUsedNumberKey = "tipUsedNumber_";
    [[nodiscard]] int tipUsedNumber();
    void SetTipUsedNumber(int value);
    static constexpr std::string_view kShareNumberKey = "shareNumber_";
    [[nodiscard]] int shareNumber();
    void SetShareNumber(int value);

    static constexpr std::string_view kAdCountRewardBombTodayKey = "AdCountRewardBombToday";
    [[nodiscard]] int AdCountRewardBombToday() const;
    void SetAdCountRewardBombToday(int value);

    static constexpr std::string_view kDoubleTipsOneDayKey = "DoubleTipsOneDay";
    [[nodiscard]] int DoubleTipsToday() const;
    void SetDoubleTipsToday(int value);

    static constexpr std::string_view kUsedTipsTimeKey = "USED_TIPS_TIME";
    // Returns a number that may be ignored, so a caller can raise the counter for its effect
    // alone. The result is there for code that reports or compares the count.
    int AddUsedTipsTimes();
    [[nodiscard]] int TipsCount() const;

    // ======== Ads and analytics ========
    static constexpr std::string_view kInterstitialPlayTimesKey = "INTERSTITAL_PLAY_TIMES";
    [[nodiscard]] int InterstitialPlayTimes() const;
    void SetInterstitialPlayTimes(int value);
    static constexpr std::string_view kRewardVideoPlayTimesKey = "REWARD_VIDEO_PLAY_TIMES";
    [[nodiscard]] int RewardVideoPlayTimes() const;
    void SetRewardVideoPlayTimes(int value);

    static constexpr std::string_view kRewardVideoDataListIDKey = "RewardVideoDataListID";

    static constexpr std::string_view kGetPictureCountByVideoKey = "GetPictureCountByVideo";
    // Although it begins with Get, it is not const and its result may be dropped, the same shape
    // as the Add methods around it. Use the const getPictureCount to look at the number, and do
    // not call this one merely to display it.
    int GetPictureCountByVideo();
    [[nodiscard]] int getPictureCount() const;
    static constexpr std::string_view kWatchVideoVoluntaryCountKey = "WatchVideoVoluntaryCount";
    int AddWatchVideoVoluntaryCount();
    [[nodiscard]] int VideoCount() const;

    static constexpr std::string_view kWatchVideoNumberTodayKey = "WatchVideoNumberToday";
    [[nodiscard]] int watchVideoNumToday() const;
    void SetWatchVideoNumToday(int value);
    static constexpr std::string_view kWatchVideoDaysKey = "WatchVideoDays";
    [[nodiscard]] int watchVideoDays() const;
    void SetWatchVideoDays(int value);
    static constexpr std::string_view kUserValueCountKeyAKey = "userValueCountKeyA";
    [[nodiscard]] float userValueCountA() const;
    void SetUserValueCountA(float value);

    // Formatted "{0}_sroller_bottom" with the list type's name.
    static constexpr std::string_view kScrollerBottomFormat = "{0}_sroller_bottom";
    // The list type goes in front of the key: a type named "New" gives "New_sroller_bottom". The
    // time counts from a start, so it is only comparable with readings from that same start. As a
    // float it also gets coarser as it grows: past 131,072 seconds, about 36 hours, neighbouring
    // values are 1/64 second apart.
    void SetTimeScollBottom(std::string_view type, float secondsSinceStart);
    [[nodiscard]] float GetTimeScollBottom(std::string_view type) const;
    // Concerns the one list type passed in, as the two methods above do. Resetting several lists
    // takes one call for each.
    void Reset(std::string_view type);

    // ======== Completion counters ========
    static constexpr std::string_view kCompleteTimeKey = "COMPLETE_TIME";
    int AddCompleteTimes();
    // Reads the field and not the store. A new helper answers 0 here until the field has been
    // filled, whatever number is saved.
    [[nodiscard]] int CompleteTimes() const { return completeTimes; }
    // The older key "COMPLETE_TIME" is the beginning of this one and of several others below.
    // Entries must be matched by the whole key; removing by prefix would wipe the other counters
    // as well.
    static constexpr std::string_view kCompleteTimeNewKey = "COMPLETE_TIME_NEW";
    int AddCompleteTimesNew();
    [[nodiscard]] int CompledtedCount() const;
    static constexpr std::string_view kCompleteTimeCategoryFormat = "COMPLETE_TIME_NEW_AF_{0}";
    // The category becomes part of the key: "Animal" gives "COMPLETE_TIME_NEW_AF_Animal". A
    // category that is renamed therefore starts a new count, and the reader below must be given
    // exactly the same text.
    int AddCompletedTimesCategory(std::string_view category);
    [[nodiscard]] int CurCompletedCountCategory(std::string_view category) const;
    static constexpr std::string_view kLargeNumberBlockKey = "COMPLETE_TIME_Block_MORE_THAN_600";
    int AddCompletedTimesLargeNumberBlock();
    // A separate entry from the key without "_New". A number saved under the one does not appear
    // under the other.
    static constexpr std::string_view kLargeNumberBlockNewKey = "COMPLETE_TIME_Block_MORE_THAN_600_New";
    [[nodiscard]] int completedLargeNumberNew() const;
    void SetCompletedLargeNumberNew(int value);

    static constexpr std::string_view kCompletedNumberTodayKey = "completedNumerToday";
    [[nodiscard]] int CompletedNumberToday() const;
    void SetCompletedNumberToday(int value);
    static constexpr std::string_view kCompleteCardNumberInNewVersionKey = "completeCardNumberInNewVersion";
    [[nodiscard]] int completeCardNumberInNewVersion() const;
    void SetCompleteCardNumberInNewVersion(int value);

    // The completion count and the recommendation count of the day have separate keys, so raising
    // one leaves the other alone. Both save methods take no number: the caller reports an event,
    // not a total.
    static constexpr std::string_view kCurDayCompleteTimesIDKey = "CurDayCompleteTimesID";
    void SaveCurDayCompleteTimes();
    [[nodiscard]] int GetCurDayCompleteTimes() const;
    static constexpr std::string_view kCurDayRecommendTimesIDKey = "CurDayRecommendTimesID";
    void SaveCurDayRecommendTimes();
    [[nodiscard]] int GetCurRecommendTimes() const;

    static constexpr std::string_view kCompletedTodayKey = "CompletedToday";
    void SaveCompletedToday(std::string_view cardName);
    [[nodiscard]] std::vector<std::string> LoadCompletedToday() const;

    // ======== Single pictures ========
    static constexpr std::string_view kCardProgressKey = "CARD_PROGRESS";
    void SetCardProgress(std::string_view cardID, float progress);
    [[nodiscard]] float GetCardProgress(std::string_view cardID) const;

    // The text and not the constant's name is what sits on the device. The constant may be renamed
    // freely, but changing "IS_EMTER_" would orphan the saved entries.
    static constexpr std::string_view kIsEnterKey = "IS_EMTER_";
    void SetIsEnter(std::string_view cardID, int value);
    [[nodiscard]] int GetIsEnter(std::string_view cardID) const;
    void ResetIsEnter(std::string_view cardID);

    // Here the id comes before the fixed part, as in "42_completedState", whereas most prefixes in
    // this section put it behind. Collecting these entries therefore means matching the end of the
    // key.
    static constexpr std::string_view kCompletedStateFormat = "{0}_completedState";
    [[nodiscard]] bool GetCardCompletedState(std::string_view cardId) const;
    void SetCardCompletedState(std::string_view cardId, int flag);

    static constexpr std::string_view kIsCardRewardInProgressKey = "IsCardRewardInProgress_";
    // One flag for each picture and progress step. The step enters the key through its text, so
    // pass the value from the picture's step list: a progress that differs in its last bit makes a
    // different text and finds no flag.
    [[nodiscard]] bool GetIsCardRewardInProgress(std::string_view cardId, float progress) const;
    void SetIsCardRewardInProgress(std::string_view cardId, float progress, int isReward);
    void ResetIsCardRewardInProgress(std::string_view card);
    static constexpr std::string_view kIsCardProgressPopupKey = "IsCardProgressPopup_";
    [[nodiscard]] bool GetIsCardProgressPopup(std::string_view cardId, float progress) const;
    void SetIsCardProgressPopup(std::string_view cardId, float progress, int isPopup);
    // Takes only the picture, because it covers the picture's steps together. The popup flags and
    // the reward flags are separate families, so starting a picture afresh needs both resets.
    void ResetIsCardProgressPopup(std::string_view card);

    // A vector picture's fill record is stored under the picture's number in decimal: its uid read
    // as a 32-bit integer and written back, the name the colouring gives the picture's files, so
    // "0042" and "42" are one record and no uid can name a key of another kind. A uid that is not
    // such a number has no record: it reads empty and is neither written nor deleted.
    [[nodiscard]] static std::string VectorFillRecordKey(std::string_view uid);
    // Empty text has two causes: no record under that number, or a uid that is not a 32-bit
    // integer. "2147483648", one above the largest value, falls in the second group and gives the
    // same empty answer as "abc".
    [[nodiscard]] std::string VectorFillRecord(std::string_view uid) const;
    void SetVectorFillRecord(std::string_view uid, std::string_view record);
    // Deletes by number and not by spelling, so a call with "0042" also removes what was saved for
    // "42".
    void DeleteVectorFillRecord(std::string_view uid);

    static constexpr std::string_view kNextPicIDKey = "NextPicID";

    static constexpr std::string_view kLastCheckRecommendPictureTimeKey = "lastCheckRecommendPictureTime";
    [[nodiscard]] std::string lastCheckRecPicTime() const;
    void SetLastCheckRecPicTime(std::string_view value);
    static constexpr std::string_view kUnPaintCompleteKey = "UNPAINTCOMPLETE";
    [[nodiscard]] std::string unPaintPushTime() const;
    void SetUnPaintPushTime(std::string_view value);
    static constexpr std::string_view kUnPaintCompletePushTimeKey = "UNPAINTCOMPLETEPUSH_TIME";
    // One letter separates this from unPaintPushTime: that one returns a time as text, this one a
    // number. They have different keys, so updating one does not update the other.
    [[nodiscard]] int unPaintPushTimes() const;
    void SetUnPaintPushTimes(int value);

    static constexpr std::string_view kTimeFreeCompletedKey = "TimeFreeCompleted";
    // Takes a single id in spite of the plural name. Of the two readers below, the first returns
    // the joined text and the second the separate ids; use the second to look for an id, since "1"
    // also occurs inside the text of "12".
    void SetCompletedTimeFreeCardStrs(std::string_view cardId);
    [[nodiscard]] std::string GetCompletedTimeFreeCardsStrs() const;
    [[nodiscard]] std::vector<std::string> GetCompletedTimeFreeCardList() const;
    // When the player last opened the New category, in the general date-time text; nullopt when
    // nothing is stored, or a text that does not read (logged).
    static constexpr std::string_view kTimeClickNewKey = "Time_Click_New_";
    [[nodiscard]] std::optional<engine::LocalDateTime> TimeClickNew() const;
    void SetTimeClickNew(const engine::LocalDateTime& value);
    // A category's red dot, by its display name: 1 set, 0 cleared. Written only.
    static constexpr std::string_view kRedDotStatePrefix = "redDotState_";
    // The key is built from the display name, so a category shown under another name, for example
    // after a change of language, has an entry of its own.
    void SetRedDotState(std::string_view category, bool shown);
    static constexpr std::string_view kConstellationRewardsKey = "ConstellationRewards";
    void SetRewardConstellationCardsStrs(std::string_view cardId);
    [[nodiscard]] std::string GetRewardConstellationCardsStrs() const;
    [[nodiscard]] std::vector<std::string> GetRewardConstellationCards() const;

    // ======== Achievements ========
    static constexpr std::string_view kCurrentFruitionProgressKey = "CURRENT_FRUITION_PROGRESS";
    void SetFruitionProgress(std::string_view fruitionID, int curProgress);
    // A value is found by the achievement id within what is stored under one shared key. An id
    // must therefore be passed in the same spelling here as in the setter.
    [[nodiscard]] int GetFruitionProgress(std::string_view fruitionID);
    static constexpr std::string_view kFruitionCompletedTimeKey = "FRUITION_COMPLETED_TIME";
    void SetFruitionCompletedTime(std::string_view fruitionID);
    [[nodiscard]] std::string GetFruitionCompletedTime(std::string_view fruitionId);
    static constexpr std::string_view kFruitionChangeStateKey = "fruition_change_state";
    void SetFruitionChangeState(std::string_view fruitionId, int state);
    [[nodiscard]] int GetFruitionChangeState(std::string_view fruitionId);
    static constexpr std::string_view kIsFruitionGetRewardKey = "IsFruitionGetReward";
    void SetIsFruitionGetReward(std::string_view achID, int value);
    [[nodiscard]] bool GetIsFruitionGetReward(std::string_view achID);
    static constexpr std::string_view kIsClimbTowerGetRewardKey = "IsClimbTowerGetReward";
    // A tower's rewards were handed out: its entry "<tower id>,1" in the record's list.
    [[nodiscard]] bool GetClimbTowerIsGetReward(std::string_view towerId);
    void SetClimbTowerIsGetReward(std::string_view towerId, bool value);
    // 1 under "ClimbTowerCompletedKey_<tower id>" once that tower's last level is passed.
    static constexpr std::string_view kClimbTowerCompletedKey = "ClimbTowerCompletedKey_";
    // Unlike the reward mark above, which is an entry in one shared list, this is a key for each
    // tower: tower 3 uses "ClimbTowerCompletedKey_3".
    [[nodiscard]] bool GetClimbTowerCompleted(std::string_view towerId) const;
    void SetClimbTowerCompleted(std::string_view towerId, bool value);
    // The bonus ids of a tower whose reward the player took, joined by ',' under
    // "ClimbTowerBonusTaken_<tower id>".
    static constexpr std::string_view kClimbTowerBonusTakenKey = "ClimbTowerBonusTaken_";
    [[nodiscard]] std::vector<std::string> GetClimbTowerTakenBonuses(std::string_view towerId) const;
    // Adds one bonus to the tower's list, so with "2,5" stored, taking bonus 7 leads to "2,5,7". A
    // bonus id must not contain a comma, or it would read back as two.
    void AddClimbTowerTakenBonus(std::string_view towerId, std::string_view bonusId);
    static constexpr std::string_view kCompletedCardsFruitionKey = "Completed_Cards_Fruition";

    static constexpr std::string_view kFruitionStateKey = "FruitionState";
    void SetFruitionState(std::string_view cardID, int state);
    [[nodiscard]] int GetFruitionState(std::string_view cardID) const;
    static constexpr std::string_view kFruitionOrderKey = "Fruition_Order";
    void SetFrutionOrder(std::string_view fruitionID, int order);
    [[nodiscard]] int GetFruitionOrder(std::string_view fruitionId) const;
    static constexpr std::string_view kFruitionRankKey = "FruitionRank_";
    void SetFruitionRank(std::string_view id, int rank);
    [[nodiscard]] int GetFruitionRank(std::string_view id) const;

    static constexpr std::string_view kCurrentCompletedGameFruitionIDsKey = "CurrentCompletedGameFruitionIDs";
    [[nodiscard]] std::vector<std::string> currentCompletedGameFruitionIDs() const;
    // Receives the whole list and not an addition. To add an id, read the current list, append and
    // pass everything back; passing only the new id would lose the others. The same holds for the
    // three list setters below.
    void SetCurrentCompletedGameFruitionIDs(const std::vector<std::string>& ids);
    static constexpr std::string_view kCurrentCompletedThemeFruitionIDsKey =
        "CurrentCompletedThemeFruitionIDs";
    [[nodiscard]] std::vector<std::string> currentCompletedThemeFruitionIDs() const;
    void SetCurrentCompletedThemeFruitionIDs(const std::vector<std::string>& ids);
    static constexpr std::string_view kFruitionRewardTextureKey = "FruitionRewardTexture";
    [[nodiscard]] std::vector<std::string> fruitionRewardTextures() const;
    void SetFruitionRewardTextures(const std::vector<std::string>& ids);
    static constexpr std::string_view kNeedCheckFruitionGroupIDsKey = "needCheckFruitionGroupIDs";
    [[nodiscard]] std::vector<int> needCheckFruitionGroupIDs() const;
    void SetNeedCheckFruitionGroupIDs(const std::vector<int>& ids);

    // The "_1" belongs to the stored key. Changing it makes the check count as not yet done for
    // every existing player.
    static constexpr std::string_view kCheckThemeFruitionDataKey = "CheckThemeFruitionData_1";
    [[nodiscard]] int CheckThemeFruitionData() const;
    void SetCheckThemeFruitionData(int value);
    static constexpr std::string_view kIsCheckOldGameDataKey = "IsCheckOldGameData";
    [[nodiscard]] int IsCheckOldGameData() const;
    void SetIsCheckOldGameData(int value);
    static constexpr std::string_view kIsCheckOldGameFruitionRewardKey = "IsCheckOldGameFruitionReward";
    [[nodiscard]] int IsCheckOldGameFruitionReward() const;
    void SetIsCheckOldGameFruitionReward(int value);
    static constexpr std::string_view kIsFirstEnterAchievementPageKey = "isFirstEnterAchievementPage";
    [[nodiscard]] int isFirstEnterAchievementPage() const;
    void SetIsFirstEnterAchievementPage(int value);

    // ======== Activities ========
    static constexpr std::string_view kPaintedStepTodayKey = "PaintedStepToday";
    [[nodiscard]] int PaintedStepToday() const;
    void SetPaintedStepToday(int value);
    static constexpr std::string_view kFlopNumberTodayKey = "FlopNumberToday";
    [[nodiscard]] int FlopNumberToday() const;
    void SetFlopNumberToday(int value);
    static constexpr std::string_view kFlopChanceTodayKey = "FlopChanceToday";
    [[nodiscard]] int FlopChanceToday() const;
    void SetFlopChanceToday(int value);
    static constexpr std::string_view kStepTaskTodayKey = "StepTaskToday";
    [[nodiscard]] std::vector<int> StepTaskToday() const;
    void SetStepTaskToday(const std::vector<int>& tasks);

    // Formatted "{0}_{1}_{2}" with the day text and the id.
    static constexpr std::string_view kStepProgressTipsKey = "StepProgressTips";
    // The day is part of the key, so the same id asks for a different entry tomorrow and its tip
    // counts as new again without any reset.
    [[nodiscard]] bool IsNewStepProgressTips(std::string_view id) const;
    void SaveStepProgressTips(std::string_view id);

    static constexpr std::string_view kFlopActivityParamsKey = "FlopActivityParams";
    [[nodiscard]] std::string FlopActivityParams() const;
    void SetFlopActivityParams(std::string_view value);

    // Counters of one activity row: a stem and the row's gid and id (or lid) joined by '_', or the
    // stem and the gid alone; an absent lid leaves an empty last part. Integers read 0 when
    // absent. Every write is saved at once: a grant is decided on these counts, and a count that
    // outlived its grant in a crash would hand the grant out again.
    static constexpr std::string_view kAccCompletedTodayStem = "AccActivity_CompletedToday";
    static constexpr std::string_view kRookieAccCompletedLevelStem = "RookieAccActivity_Completed_Level";
    static constexpr std::string_view kRookieAccDoneLevelStem = "RookieAccActivity_Done_Level";
    static constexpr std::string_view kFlopPaintedStepTodayStem = "FlopActivity_PaintedStepToday";
    static constexpr std::string_view kFlopChanceTodayStem = "FlopActivity_FlopChanceToday";
    static constexpr std::string_view kFlopNumberTodayStem = "FlopActivity_FlopNumberToday";
    static constexpr std::string_view kFlopStepTaskTodayStem = "FlopActivity_StepTaskToday";
    // Followed by the tip id, then the row's fields.
    static constexpr std::string_view kFlopStepProgressTipsStem = "FlopActivity_StepProgressTips_";
    static constexpr std::string_view kRookieFlopCompletedActStem = "RookieFlopActivity_Completed_Act";
    static constexpr std::string_view kRookieFlopFlopNumberActStem = "RookieFlopActivity_FlopNumber_Act";
    static constexpr std::string_view kRookieFlopFlopNumberLevelStem = "RookieFlopActivity_FlopNumber_Level";
    static constexpr std::string_view kRookieFlopDoneLevelStem = "RookieFlopActivity_Done_Level";
    // Followed directly by the gid: whether a rerun was dropped (1) or kept (2) for good.
    static constexpr std::string_view kIgnoreAccActivityStem = "Ignore_AccActivity_";
    // Already ends in '_' and takes the gid directly, giving "Ignore_FlopActivity_12" for gid 12.
    // ActivityRowKey puts its own '_' after a stem, so using it here would double the underscore
    // and miss the entry.
    static constexpr std::string_view kIgnoreFlopActivityStem = "Ignore_FlopActivity_";
    // For the stem "FlopActivity_FlopChanceToday", gid 12 and id 3, the key is
    // "FlopActivity_FlopChanceToday_12_3". An empty last part gives
    // "FlopActivity_FlopChanceToday_12_", which is not the same entry as the key that ends at 12.
    [[nodiscard]] static std::string ActivityRowKey(std::string_view stem, std::string_view gid,
                                                    std::optional<std::string_view> idOrLid);
    [[nodiscard]] int ActivityRowInt(std::string_view key) const;
    // Expects a finished key, not a stem. A bare stem would compile, but all rows of that kind
    // would then share one counter.
    void SetActivityRowInt(std::string_view key, int value);
    [[nodiscard]] std::string ActivityRowText(std::string_view key) const;
    void SetActivityRowText(std::string_view key, std::string_view value);

    // The day the theme recommendation last showed (preference "DailyFirstShow_ThemeRecommend").
    static constexpr std::string_view kDailyFirstShowThemeRecommendKey = "DailyFirstShow_ThemeRecommend";
    [[nodiscard]] std::string DailyFirstShowThemeRecommend() const;
    // The caller supplies the day text and later compares it, so it must use the same form, padded
    // or not, both times. Otherwise the recommendation would appear to be due again on the same
    // day.
    void SetDailyFirstShowThemeRecommend(std::string_view day);

    // The rookie chain's values in the player record: the plan last made current, and the two
    // flags, which read true only for a text that is the integer 1 ("NormalActivityValid" is
    // true when absent).
    static constexpr std::string_view kRecentRookiePlanKey = "RecentRookiePlan";
    static constexpr std::string_view kRookieActivityValidKey = "RookieActivityValid";
    static constexpr std::string_view kNormalActivityValidKey = "NormalActivityValid";
    [[nodiscard]] std::string RecentRookiePlan();
    void SetRecentRookiePlan(std::string_view planId);
    // Only the integer 1 means yes, so a stored "true" or "2" reads as false.
    [[nodiscard]] bool RookieActivityValid();
    void SetRookieActivityValid(bool valid);
    // Absence means yes here and no for RookieActivityValid. An account with an empty record thus
    // has normal activities on and rookie ones off, and a stored "0" is needed to turn the normal
    // ones off.
    [[nodiscard]] bool NormalActivityValid();
    void SetNormalActivityValid(bool valid);

    // E3 maps of the rookie plans; the end-time key ends with one blank.
    static constexpr std::string_view kRookieActivityStateKey = "RookieActivityState";
    static constexpr std::string_view kRookieActivityStartTimeKey = "RookieActivityStartTime";
    // Do not trim this key, neither here nor in code that handles it: without the last blank it
    // names a different map.
    static constexpr std::string_view kRookieActivityEndTimeKey = "RookieActivityEndTime ";
    // E4 lists and tick maps.
    static constexpr std::string_view kClimbTowerGotCardListKey = "ClimbTowerGotCardListKey_";
    // This key and its neighbours have no accessors of their own. They are passed as the key to
    // SaveUniqueToLocal and to the matching E4 loader.
    static constexpr std::string_view kAccActivityRewardKey = "AccActivityReward";
    static constexpr std::string_view kAccumulationActivityRewardKey = "AccumulationActivityReward";
    static constexpr std::string_view kFlopActivityRewardKey = "FlopActivityReward";
    static constexpr std::string_view kThirdRewardKey = "ThirdReward";
    // The token balance's decimal text in the player record; an empty text reads as "0".
    static constexpr std::string_view kVTLTokenKey = "VTLToken";
    [[nodiscard]] std::string VTLToken();
    // Replaces the balance and does not add to it. A caller that grants tokens has to read the
    // text, calculate and write the new total.
    void SetVTLToken(std::string_view value);
    static constexpr std::string_view kVTLAssetsKey = "VTLAssets";
    static constexpr std::string_view kVTLAssetsPropertyKey = "VTLAssetsProperty";

    // ======== Settings and prompts ========
    static constexpr std::string_view kAutoChangePaletteKey = "AUTO_CHANGE_PALATTE";
    [[nodiscard]] bool AutoChangePalette() const;
    void SetAutoChangePalette(int value);
    static constexpr std::string_view kAutoScaleKey = "AUTO_SCALE";
    [[nodiscard]] bool AutoScale() const;
    void SetAutoScale(int value);
    static constexpr std::string_view kAutoScaleDefaultValueKey = "autoScaleDefaultValue";
    [[nodiscard]] int autoScaleDefaultValue() const;
    void SetAutoScaleDefaultValue(int value);
    // The stored text carries "_AutoScale", which the names of the constant and the accessors
    // leave out. Search saved data for the full text.
    static constexpr std::string_view kIsFirstEnterGameKey = "IsFirstEnterGame_AutoScale";
    [[nodiscard]] int IsFirstEnterGame() const;
    void SetIsFirstEnterGame(int value);
    static constexpr std::string_view kIsHideCompletedCardKey = "isHideCompletedCard_";
    [[nodiscard]] bool isHideCompletedCard() const;
    void SetIsHideCompletedCard(int value);
    void SetCardCompletedDefaultValue();
    static constexpr std::string_view kShowDetainmentKey = "ShowDetainment";
    [[nodiscard]] bool ShowDetainment() const;
    void SetShowDetainment(int value);
    static constexpr std::string_view kIsLikeKey = "IsLike";
    [[nodiscard]] bool IsLike() const;
    // The parameter is named as ignored, so do not count on passing 0 to clear the mark.
    // SetASK_NOTIFICATION has the same form, while SetASK_APP_REVIEW takes a real value.
    void SetIsLike(int ignored);
    static constexpr std::string_view kAskNotificationKey = "ASK_NOTIFICATION_KEY";
    [[nodiscard]] bool ASK_NOTIFICATION() const;
    void SetASK_NOTIFICATION(int ignored);
    static constexpr std::string_view kAskAppReviewKey = "ASK_APP_REVIEW";
    [[nodiscard]] bool ASK_APP_REVIEW() const;
    void SetASK_APP_REVIEW(int value);
    static constexpr std::string_view kCurrentShowGradeIndexKey = "CurrentShowGradeIndex_";
    [[nodiscard]] int CurrentShowGradeIndex() const;
    void SetCurrentShowGradeIndex(int value);

    // ======== Play-time limits ========
    static constexpr std::string_view kPlayGameTimeKey = "PlayGameTime";
    [[nodiscard]] int PlayGameTime() const;
    void SetPlayGameTime(int value);
    static constexpr std::string_view kTwoHourHintKey = "TwoHourHint";
    // Returns an int in spite of its Is prefix. The two, four and five hour marks have separate
    // keys, so starting over means resetting each through its own setter.
    [[nodiscard]] int IsTwoHuorHint() const;
    void SetIsTwoHuorHint(int value);
    static constexpr std::string_view kFourHourHintKey = "FourHourHint";
    [[nodiscard]] int IsFourHourHint() const;
    void SetIsFourHourHint(int value);
    static constexpr std::string_view kFiveHourHintKey = "FiveHourHint";
    [[nodiscard]] int IsFiveHourHint() const;
    void SetIsFiveHourHint(int value);
    static constexpr std::string_view kPreventionTimeKey = "PreventionTime";
    [[nodiscard]] int PreventionTime() const;
    // The unit is seconds.
    void SetPreventionTime(int seconds);
    static constexpr std::string_view kCurServerDateKey = "CurServerDate";
    [[nodiscard]] std::string CurServerDate() const;
    void SetCurServerDate(std::string_view value);

    // ======== Player clock ========
    // 1 makes every clock reading follow the device clock; any other value counts as 0.
    static constexpr std::string_view kForceTimeModeKey = "ForceTimeMode";
    // Compare the mode with 1 and do not test for non-zero, because a value such as 2 is to be
    // treated as 0.
    [[nodiscard]] int ForceTimeMode() const;
    void SetForceTimeMode(int value);

private:
    // Says at each preference write whether the store is saved at once. The write helpers have no
    // default for it, so every setter has to decide; after a run of writes with No, a later flush
    // is what makes them last. An enum instead of a bool keeps the choice readable and stops a
    // stray number from being passed.
    enum class Flush { No, Yes };

    // An absent key and a stored value equal to the default look the same to the caller. Choose a
    // default that is also right for a player who has never saved the value.
    [[nodiscard]] int ReadInt(std::string_view key, int defaultValue = 0) const;
    // The default is an int because flags are stored as numbers. Pass 1 for a setting that should
    // be on until the player turns it off.
    [[nodiscard]] bool ReadFlag(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] std::string ReadText(std::string_view key, std::string_view defaultValue = {}) const;
    void WriteInt(std::string_view key, int value, Flush flush);
    void WriteFloat(std::string_view key, float value, Flush flush);
    void WriteText(std::string_view key, std::string_view value, Flush flush);
    // Has the same parameters as WriteInt and WriteClamped, so exchanging one for another compiles
    // but changes which values are accepted. Check the rule of the setter before switching.
    void WriteGuarded(std::string_view key, int value, Flush flush);
    void WriteClamped(std::string_view key, int value, Flush flush);
    void FlushStore();

    // The record counterpart of ReadInt. Here the default has no preset and must be stated at each
    // call, and the write helpers below take no Flush because that choice concerns the preference
    // store alone.
    [[nodiscard]] int ReadRecordInt(std::string_view key, int defaultValue);
    void WriteRecordInt(std::string_view key, int value);
    void WriteRecordGuarded(std::string_view key, int value);
    // Looks up one id inside a list stored under a shared key, where an entry has a form such as
    // "<tower id>,1". The id must match a whole entry, not a part of one.
    [[nodiscard]] int ReadEntryInt(std::string_view key, std::string_view id);

    // The field comes in by reference so that it and the stored counter can move together. Key and
    // field must belong to each other: passing completeTimes with the key of the new counter would
    // leave the field showing the wrong count.
    int AddPresenceCounter(std::string_view key, int& field);
    int AddDefaultCounter(std::string_view key);
    // Reader and writer must be given the same separator for a key. It cannot be '-', since both
    // day forms contain it: "2024-3-7-5" falls into four parts, and the count could not be told
    // from the day.
    [[nodiscard]] int GetDatedCount(std::string_view key, char separator) const;
    void SetDatedCount(std::string_view key, char separator, int value);
    int AddPaddedDayCount(std::string_view key);
    [[nodiscard]] int GetPaddedDayCount(std::string_view key) const;
    // Keeps an id from being listed twice, so repeating the same event does no harm. The check
    // must compare whole entries: in "7|12" the text "1" occurs, but the id 1 is not listed.
    void AppendBarListOnce(std::string_view key, std::string_view id);
    // Takes no progress value, so the steps have to come from a list such as
    // GetCanRewardProgressList. That list is empty for an unknown picture and then yields no step
    // keys.
    void ResetRewardStepKeys(std::string_view prefix, std::string_view card);
    // Only produces the text for the cursor map; storing it is a separate step for the caller.
    [[nodiscard]] std::string NextPicMapText(const NextPicMap& map) const;

    // The three references are bound once in the constructor and can never be pointed at another
    // object. Using a different store or account record therefore needs a new helper, or a change
    // inside the object referred to.
    engine::PreferenceStore& m_prefs;
    PlayerRecordRoute& m_record;
    PlayerPrefSources& m_sources;
};

// This and the next specialization must be declared before first use, or the compiler would try
// the general template. That template has no body in this header, so a call with another element
// type, such as float, compiles and then fails at link time.
template <>
std::vector<int> PlayerPrefHelper::BuildListFromString<int>(std::string_view values, char split);
template <>
std::vector<std::string> PlayerPrefHelper::BuildListFromString<std::string>(std::string_view values,
                                                                            char split);
// Tells including files not to instantiate this version themselves. One source file must hold the
// matching explicit instantiation, and supporting a further element type needs both that and a
// line here.
extern template std::optional<std::string> PlayerPrefHelper::BuildStringFromCollection<int>(
    const std::vector<int>*, char);
extern template std::optional<std::string> PlayerPrefHelper::BuildStringFromCollection<std::string>(
    const std::vector<std::string>*, char);
