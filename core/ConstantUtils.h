/*
 * Gives the game one place for fixed names, ids and layout figures and for values that change at
 * run time. The fixed ones are compile-time constants. The changing ones live in a single
 * ConstantUtilsState object, and ConstantUtils exposes each of its fields through a static
 * reference of the same name, so writing ConstantUtils::newPlayer = 5 changes that object
 * directly. A process reset assigns a fresh state over the old one, which restores the defaults
 * while the references stay bound.
 */
#pragma once
// Cross-cutting key names, text ids, layout figures and tuning defaults. The tuning values are
// only defaults: the remote configuration overwrites several of them after start.

#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"

#include <string>
#include <string_view>

struct ScreenResolution {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const ScreenResolution&) const = default;
};

// The values the game may change at run time, gathered so one reset restores them all.
struct ConstantUtilsState {
    // The initialisers in this struct are the source of the defaults, both at start and after a
    // reset. A new run-time value needs a field here and a matching reference in ConstantUtils; a
    // separate static variable would keep its value through the reset.
    bool HideDoubleTip = false;
    int singleTipTime = 6;
    int pauseSingleTipTime = 60;
    float singleTipAniStopTime = 6.0f;
    int doubleTipTime = 10;
    int doubleTipUIShowTime = -1;
    int pauseDoubleTipTime = 60;
    int doubleTipsLimit = 10;
    int isShowFeatured = 1;
    // An int, not a bool, and its default of -1 is nonzero, so a plain truth test would take it as
    // true. Compare it with a definite value; the same holds for isRewardAchievementAds.
    int isShowAdsPicUnlockAll = -1;
    int newPlayer = 24;
    int newPlayerProtectNum = 3;
    // Equal to newPlayer by default but stored separately, so overwriting one leaves the other at
    // 24.
    int newPlayerProtectTimeHours = 24;
    bool isOpenOfferwall = false;
    int eyeProtectionType = 0;
    int syeProVideoNum = 0;
    int eye_tips_type2_open = 5;
    std::string new_page_recommend = "000";
    std::string new_page_category;
    bool isShowNewPageFireBase = false;
    bool isShowNewPage = false;
    bool isPaintProgressPopupTypeAuto = false;
    int isRewardAchievementAds = -1;
    bool isPlayIntialAdWhenCloseRewardPage = false;
    int maxAdRewardBombCount = 3;
    int starThreshold = 4;
    std::string showGradeRule;
    bool isOpenBomb = false;
    bool isOpereteHideCompletedCard = false;
    bool isClimbTowerTimeOver = false;

    // Layout and animation figures belong to the state too, so they can be written and return to
    // these values with a reset, unlike the constexpr resolutions and colours.
    float newThmScaleForipad = 1.3f;
    float thmSetcellHeight = 588.0f;
    float tabTweenTime = 0.2f;
    int flowLightTime = 1;
    float zoomToInitialSizeTime = 1.0f;
    float newPageYOffset = 0.0f;

    // The card ids start empty and a reset empties them again, so a reader has to cope with no
    // card being set.
    std::string CurrentClickCardId;
    std::string curcompletedCardId;
    std::string deleteCardId;
    int curRewardProgressOrder = 0;
    // A page-entry value of the analytics reports (a category id, or 0 for My Work, 100 and up for others).
    int enterType = 0;
    std::string lastTypeView;
};

class ConstantUtils {
    // Must be declared before the references below, because the initialiser of a static member can
    // only name members already declared. Those references are bound to fields inside this object,
    // so a reset has to assign to it as a whole and not put another object in its place.
    static inline ConstantUtilsState s_state;

public:
    // Saved-state and record key names.
    static constexpr std::string_view SocialID = "SocialID";
    // The text on the right is the key that gets stored, and it does not always match the
    // constant's name: bombCount is "CurBombCount" and highFpsKey is "powerSavingState". Renaming
    // a constant leaves saved data alone, but changing its text means that values saved under the
    // old key are no longer found.
    static constexpr std::string_view SocialUserName = "SocialUserName";
    static constexpr std::string_view SocialPrvUserName = "SocialPrvUserName";
    static constexpr std::string_view IsAgreeGDPR = "IsAgreeGDPR";
    static constexpr std::string_view PaintedPictureID = "PaintedPictureID";
    static constexpr std::string_view PaintedNewPictureID = "PaintedNewPictureID";
    static constexpr std::string_view CompletedPictureID = "CompletedPictureID";
    static constexpr std::string_view CompletedHistory = "CompletedHistory";
    static constexpr std::string_view CompletedToday = "CompletedToday";
    static constexpr std::string_view completedFruitionCards = "Completed_Cards_Fruition";
    static constexpr std::string_view TImeFreeCompleted = "TimeFreeCompleted";
    static constexpr std::string_view RewardVideoDataListID = "RewardVideoDataListID";
    static constexpr std::string_view CurDayCompleteTimesID = "CurDayCompleteTimesID";
    static constexpr std::string_view CurDayRecommendTimesID = "CurDayRecommendTimesID";
    static constexpr std::string_view NextPicID = "NextPicID";
    static constexpr std::string_view AccActivityReward_Old = "AccumulationActivityReward";
    // A different key from AccActivityReward_Old, whose text is "AccumulationActivityReward", so a
    // value saved under one is not seen through the other.
    static constexpr std::string_view AccActivityReward = "AccActivityReward";
    static constexpr std::string_view FlopActivityReward = "FlopActivityReward";
    static constexpr std::string_view ThirdReward = "ThirdReward";
    static constexpr std::string_view bombCount = "CurBombCount";
    static constexpr std::string_view highFpsKey = "powerSavingState";
    static constexpr std::string_view new_player_Interstitial_ad = "new_player_Interstitial_ad_count";
    static constexpr std::string_view new_player_Interstitial_ad_time = "new_player_Interstitial_ad_time";
    static constexpr std::string_view languageIDNew = "languageBytes133";

    // Catalogue words and list markers.
    static constexpr std::string_view newTypeString = "New";
    static constexpr std::string_view featureTypeStr = "Featured";
    static constexpr std::string_view activityTypeStr = "Activity";
    static constexpr std::string_view constellationTypeStr = "Constellation";
    static constexpr std::string_view MMFeatureThemeTag = "MMFeatureThemeTag";
    static constexpr std::string_view TimeLimitFree = "TimeLimitFree";

    static constexpr std::string_view GuidePictureID = "000butterfly1";
    static constexpr std::string_view ColorPushImg = "colorPushImg.png";

    // Text ids of the language table.
    static constexpr int restartPictureStr = 1;
    // The numbers select entries of the language table, so they have to agree with it and cannot
    // be renumbered to close the gaps. updateVersion (4) and updateVersionStr (7) are two separate
    // texts despite their similar names.
    static constexpr int deletePictureStr = 2;
    static constexpr int exitGameStr = 3;
    static constexpr int updateVersion = 4;
    static constexpr int confirmStr = 5;
    static constexpr int cancelStr = 6;
    static constexpr int updateVersionStr = 7;
    static constexpr int newTypeStr = 18;
    static constexpr int tipStr = 22;
    static constexpr int stepStr = 97;
    static constexpr int language_AccDetailProgress = 114;
    static constexpr int language_AccDetailCardItem = 115;
    static constexpr int language_AccNotOpen = 116;
    static constexpr int language_AccDetailGot = 117;
    static constexpr int language_AccTipsGot = 120;
    static constexpr int language_AccTipsProgress = 121;
    static constexpr int language_AccDetailTomorrow_Button = 125;
    static constexpr int language_AccTipsGoSee = 144;
    static constexpr int language_AccDetailTomorrow_Tips = 210;
    static constexpr int language_AccDetailTomorrow_Timer = 211;
    // The text itself, not an id, so it is the same in every language.
    static constexpr std::string_view tipADStr = "AD";

    // Global configuration ids.
    static constexpr int versionId_android = 8;
    // The id of a configuration entry, not a version or a flag; the setting is in that entry's
    // var. GlobalConfigVo keeps its id as a string, so 9 has to become "9" before the two can be
    // compared.
    static constexpr int mustUpdate_android = 9;
    static constexpr int versionId_ios = 5;
    static constexpr int mustUpdate_ios = 6;

    static constexpr std::string_view Android_GAME_ID = "1017";
    static constexpr std::string_view Android_GAME_DATA_ID = "1012";

    // Analytics event names.
    static constexpr std::string_view FB_OpenApp = "FB_OpenApp";
    static constexpr std::string_view FB_LoginTimeOut = "FB_LoginTimeOut";
    static constexpr std::string_view FB_LoginNormal = "FB_LoginNormal";

    // This and the next pattern describe the two forms that ParseCatalogue reads, such as
    // "05-01-24" and "05-01-24:13". The parser has its own fixed lengths and separators and does
    // not use these constants, so a change of format has to be made in both places.
    static constexpr std::string_view DATE_FORMAT_MM_dd_yy = "MM-dd-yy";
    static constexpr std::string_view DATAE_FROMAT_MM_dd_yy_HH = "MM-dd-yy:HH";
    static constexpr std::string_view DATAE_FROMAT_MM_dd_yy_HH_MM_SS = "MM-dd-yy:HH:MM:SS";

    // Web pages on the maker's site; the site address is the build setting "build.siteAddress".
    [[nodiscard]] static std::string termsURL();
    [[nodiscard]] static std::string privacyURL();
    [[nodiscard]] static std::string adChoiceURL();

    // Layout and look.
    static constexpr ScreenResolution standardResolution{1242, 2208};
    // A squarer shape than standardResolution: 2048 / 2732 is about 0.75, while 1242 / 2208 is
    // 0.5625.
    static constexpr ScreenResolution tabletStandardResolution{2048, 2732};
    // Channels are written on the 0 to 255 scale and divided down to 0 to 1, so 227 becomes about
    // 0.89. The divisor has to be a float, since 227 / 255 in integers would be 0.
    static constexpr engine::Color paintBgColor{227 / 255.0f, 239 / 255.0f, 252 / 255.0f, 255 / 255.0f};
    static constexpr engine::Color dragCamBgDefaultColor{230 / 255.0f, 238 / 255.0f, 252 / 255.0f,
                                                         255 / 255.0f};
    // Built with alpha 1 and then divided by 255 as a whole: the alpha really is 1/255.
    static constexpr engine::Color dragCamBgCompleteColor{139 / 255.0f, 111 / 255.0f, 168 / 255.0f,
                                                          1 / 255.0f};
    static constexpr float paletteShowMatrialMinDiameter = 5.0f;
    static inline float& newThmScaleForipad = s_state.newThmScaleForipad;
    static inline float& thmSetcellHeight = s_state.thmSetcellHeight;
    static inline float& tabTweenTime = s_state.tabTweenTime;
    static inline int& flowLightTime = s_state.flowLightTime;
    static inline float& zoomToInitialSizeTime = s_state.zoomToInitialSizeTime;
    static inline float& newPageYOffset = s_state.newPageYOffset;

    // Tuning defaults; the remote configuration overwrites several of them.
    static inline bool& HideDoubleTip = s_state.HideDoubleTip;
    static inline int& singleTipTime = s_state.singleTipTime;
    static inline int& pauseSingleTipTime = s_state.pauseSingleTipTime;
    static inline float& singleTipAniStopTime = s_state.singleTipAniStopTime;
    static inline int& doubleTipTime = s_state.doubleTipTime;
    static inline int& doubleTipUIShowTime = s_state.doubleTipUIShowTime;
    static inline int& pauseDoubleTipTime = s_state.pauseDoubleTipTime;
    static inline int& doubleTipsLimit = s_state.doubleTipsLimit;
    static inline int& isShowFeatured = s_state.isShowFeatured;
    static inline int& isShowAdsPicUnlockAll = s_state.isShowAdsPicUnlockAll;
    static inline int& newPlayer = s_state.newPlayer;
    static inline int& newPlayerProtectNum = s_state.newPlayerProtectNum;
    static inline int& newPlayerProtectTimeHours = s_state.newPlayerProtectTimeHours;
    static inline bool& isOpenOfferwall = s_state.isOpenOfferwall;
    static inline int& eyeProtectionType = s_state.eyeProtectionType;
    static inline int& syeProVideoNum = s_state.syeProVideoNum;
    static inline int& eye_tips_type2_open = s_state.eye_tips_type2_open;
    // Refers to the one shared string, so an assignment is seen by all readers. A string_view or
    // character pointer taken from it may dangle after the next assignment or reset; copy the
    // string to keep it.
    static inline std::string& new_page_recommend = s_state.new_page_recommend;
    static inline std::string& new_page_category = s_state.new_page_category;
    static inline bool& isShowNewPageFireBase = s_state.isShowNewPageFireBase;
    static inline bool& isShowNewPage = s_state.isShowNewPage;
    static inline bool& isPaintProgressPopupTypeAuto = s_state.isPaintProgressPopupTypeAuto;
    static inline int& isRewardAchievementAds = s_state.isRewardAchievementAds;
    static inline bool& isPlayIntialAdWhenCloseRewardPage = s_state.isPlayIntialAdWhenCloseRewardPage;
    static inline int& maxAdRewardBombCount = s_state.maxAdRewardBombCount;
    static inline int& starThreshold = s_state.starThreshold;
    static inline std::string& showGradeRule = s_state.showGradeRule;
    static inline bool& isOpenBomb = s_state.isOpenBomb;
    static inline bool& isOpereteHideCompletedCard = s_state.isOpereteHideCompletedCard;
    static inline bool& isClimbTowerTimeOver = s_state.isClimbTowerTimeOver;

    // Run-time state shared by the pages.
    static inline std::string& CurrentClickCardId = s_state.CurrentClickCardId;
    static inline std::string& curcompletedCardId = s_state.curcompletedCardId;
    static inline std::string& deleteCardId = s_state.deleteCardId;
    static inline int& curRewardProgressOrder = s_state.curRewardProgressOrder;
    static inline int& enterType = s_state.enterType;
    static inline std::string& lastTypeView = s_state.lastTypeView;

    // Returns the Android id whatever the platform, as a new string that the caller owns.
    [[nodiscard]] static std::string GetGameID() { return std::string(Android_GAME_ID); }

private:
    // Every run-time value back to its default with the process reset.
    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Values, [] { s_state = ConstantUtilsState{}; });
};
