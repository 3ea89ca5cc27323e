#pragma once
// The analytics reporter: rows of the eleven report tables (first-launch funnel, painting visits,
// page and popup views, banners, medals, activity steps, resources, tokens, hints and bombs,
// card-flop draws), handed to the maker SDK's report hook and written to the log; and the
// marketing milestones sent to the attribution SDK and the analytics service (retention days,
// completion counts, hint and video use, notification openings). One component for the whole run.
// Main thread only.

#include "services/analytics/ReportRow.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Codes the callers pass; they go into the rows as integers.
enum class BI_FISRT_START {
    FirstStart = 1,
    FirstMainMenu = 2,
    FirstLevel = 3,
    FirstFinish = 4,
    FirstDeepk = 5
};
enum class BI_ENTER_LEVEL { ENTER = 1, EXIT = 2, FINISH = 3, LIKE = 4 };
// The painting and completion pages also pass 4, 5 and 6 for further picture kinds.
enum class BI_PIC_TYPE { Free = 1, NoramlPic = 2, ThmePic = 3, acheRewardPic = 7 };
enum class BI_ENTER_PAGETYPE {
    Work = 0,
    Feature = 1,
    New = 2,
    Premium = 3,
    Animal = 4,
    People = 5,
    Bird = 6,
    Flower = 7,
    Butterfly = 8,
    Place = 9,
    Food = 10,
    Fantasy = 11,
    Mandalas = 12,
    Texture = 13,
    Festival = 14,
    Reward = 15,
    Banner = 100,
    Theme = 101,
    AccActivity = 102,
    NewPage = 103
};
enum class BI_PAGESHOW_ACTION { Show = 1, Press = 2, Press_Small_button = 3 };
enum class BI_PAGESHOW_SCENE {
    MainUI = 1,
    ThmeUI = 2,
    MyWorksUI = 3,
    EachThemeInPageUI = 4,
    MainThemeRecomBit = 5,
    AccActivitySuspension = 6,
    AccActivityDailyPop = 7,
    AccBanner = 8,
    AchievementPage = 9,
    AccActivityDetail = 10,
    RewardVideo = 13,
    AllBanner = 14,
    FlopActivitySuspension = 15,
    FlopActivityPoster = 16,
    FlopActivityDetail = 17,
    TypeViewScrollBottom = 18,
    MainMenuTypeView = 19,
    RookieFlopActivityDetail = 20,
    SettingUI = 21,
    OfferWall = 22,
    GameStore = 25,
    Deeplink = 26
};
enum class BI_POP_ACTION { Show = 0, PressAdBtn = 1, DirectPurchase = 2, Close = 3 };
enum class BI_POP_SCENE { Thme = 1, Complete = 2, StepNotEnough = 3 };
enum class BI_POWERUP_SCENE {
    SingleTips_Ad = 1,
    SingleTips_Fixed = 2,
    DoubleTips_Ad = 3,
    SingleTips_Use = 4,
    Bomb_Ad = 5,
    Bomb_Money = 6,
    Bomb_Use = 7,
    OfferWall_Get = 8
};
enum class BI_Token_Type { ColorToken = 1 };
enum class BI_Token_Scene {
    GroupTheme = 1,
    SingleTheme = 2,
    ActivityCard = 3,
    Token = 4,
    Bomb = 5,
    GameStore = 6,
    ActivityToken = 7
};
enum class BI_Token_Action { Get = 1, Use = 2 };

class TrackingManager final : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "TrackingManager";
    static constexpr std::string_view FirstLoginTSKey = "firstLoginTS";
    static constexpr std::string_view hasPlayKey = "hasPlayed";
    static constexpr std::int64_t Day1Seconds = 86400;
    static constexpr std::int64_t Day2Seconds = 172800;
    static constexpr std::int64_t Day3Seconds = 259200;
    static constexpr std::int64_t Day4Seconds = 345600;
    static constexpr std::int64_t Day5Seconds = 432000;
    static constexpr std::int64_t Day6Seconds = 518400;
    static constexpr std::int64_t Day7Seconds = 604800;
    static constexpr std::int64_t Day8Seconds = 691200;
    // The video-days milestone's own day record (device-local date), apart from the login's.
    static constexpr std::string_view kWatchVideoDayKey = "WatchVideoDaysDate";
    // Attribution events held while the privacy question is open, at most.
    static constexpr std::size_t kMaxHeldAttributionEvents = 64;

    // Null before the reporter is created and after it is destroyed.
    [[nodiscard]] static TrackingManager* Instance() { return instance.Get(); }
    // Makes the reporter once on its own persistent object (a second call finds the first).
    static TrackingManager* Create();

    [[nodiscard]] bool IsFirstLaunch() const { return isFirstLaunch; }

    // ---- Report rows ----
    void ReportFirstStart(int firstType, std::optional<std::string_view> level);
    void ReportEnterLevel(BI_ENTER_LEVEL entertype, int totalNum, int paintedNum,
                          std::optional<std::string_view> level, int picType);
    void ReportPagesShow(BI_PAGESHOW_ACTION entertype, std::optional<std::string_view> theme_id,
                         BI_PAGESHOW_SCENE scene, std::optional<std::string_view> source);
    void ReportPagesShowScrollBottom();
    void ReportBanner(int entertype, std::optional<std::string_view> scence);
    void ReportNumberPop(BI_POP_ACTION entertype, std::optional<std::string_view> level, BI_POP_SCENE scene);
    void ReportAchievementMedal(int fruitionId, int type, int max, int action);
    void ReportPageOperation(std::optional<std::string_view> id, int progress, int step, int action);
    void ReportResource(int hint, int count);
    void ReportToken(BI_Token_Type type, BI_Token_Scene scene, BI_Token_Action action,
                     std::optional<std::string_view> sceneVar, int token_change, int token_count);
    void ReportPowerup(int hintGet, int hintUse, BI_POWERUP_SCENE scene);
    void ReportLottery(std::optional<std::string_view> cardId, int chanceNumber, int activityId, int action);
    void GuideEnter() {}
    void GuideComplete() {}

    // ---- Attribution and milestones ----
    // Starts the attribution SDK once the player's agreement is stored; until then its events are
    // held, and a refusal drops them.
    void InitAttribution();
    void TryReportAFActiveEvent();
    void PushTrackingManager(std::string_view pushIndex);
    void TrackADRevenueA();
    void TrackWatchVideoDays();
    void TrackEventWatchVideoVoluntary();
    void TrackEventUsedTips();
    void TrackCompleteEvent();
    void TrackCompletedTodayEvent();
    void TrackCompletedPicturesEvent();
    void TrackingCompletedEventsNew(std::string_view curCategory);
    void TrackCompleteEventWhenBlockNumberLarge();
    // A picture's first completion: the milestones above in their order; the large-picture one
    // only from 600 regions.
    void TrackFirstCompletion(std::string_view categoryIds, int regionCount);

    // ---- Days since the first login (the player clock) ----
    // FIXME: core's CommonUtil::GetCurrentDays and GetCurrentHalfDays (on the player clock) do the same;
    // these go once TrackingSources' server clock is the player clock, and GetTypeByCategoryID once
    // the catalogue queries land.
    [[nodiscard]] static int GetCurrentDays();
    [[nodiscard]] static int GetCurrentHalfDays();
    [[nodiscard]] static std::optional<std::string> GetTypeByCategoryID(int id);

    void OnApplicationQuit() override;

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandOver(const ReportRow& row, std::string_view maskedKey = {}) const;
    [[nodiscard]] static ReportRow Row(std::string_view table);

    void StartAttribution();
    void RefuseAttribution();
    void SendAttribution(std::string name, std::map<std::string, std::string> values);
    // The event with its one parameter "timestamp".
    void SendTimestamped(std::string name);
    static void SendAnalytics(std::string_view name);

    static inline engine::Handle<TrackingManager> instance;

    bool isFirstLaunch = false;
    std::int64_t enterCacheTS = 0;
    std::int64_t firstFirstStartCacheTS = 0;

    enum class AttributionState { Waiting, Started, Refused };
    AttributionState m_attribution = AttributionState::Waiting;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> m_heldAttribution;
};
