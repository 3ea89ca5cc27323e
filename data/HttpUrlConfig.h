#pragma once
// Server addresses by environment. Every host is a setting ("server.*"), so a run can point the
// game at the stand-in server on loopback; every builder reads GameConfig::Environment when called.

#include <string>
#include <string_view>

class HttpUrlConfig {
public:
    // Paths appended to the game-server address.
    static constexpr std::string_view ServerGameGetData = "gamedata/getResource";
    static constexpr std::string_view ServerGameGetAllData = "gamedata/getAllResource";
    static constexpr std::string_view ServerGameGetCustomData = "gamedata/getResourceCustom";
    static constexpr std::string_view PicLike = "gamedata/like";
    static constexpr std::string_view AchievementOrderData = "gamedata/achievement";
    static constexpr std::string_view FirstFinishPic = "gamedata/firstFinish";
    static constexpr std::string_view FirstEnterPic = "gamedata/firstEntry";
    static constexpr std::string_view Email = "checkorder/getMaills";
    static constexpr std::string_view ReceiveMaills = "checkorder/receiveMaills";
    static constexpr std::string_view Deeplink = "deeplink/conversion";
    static constexpr std::string_view Mails = "getMaills";
    // Resource folders by environment and folders below the resource base.
    static constexpr std::string_view Alpha = "alpha/";
    static constexpr std::string_view Beta = "beta/";
    static constexpr std::string_view Production = "production/";
    static constexpr std::string_view ThemeHostSubFolder = "Other/";
    static constexpr std::string_view ThmCheatSwitchHostSubFolder = "DataConfig/";
    static constexpr std::string_view ActivityPath = "Other/Activity_fthu/";
    // The asset-package platform folder below the resource base.
    static constexpr std::string_view PlatformFolder = "Android";

    // The address settings, each ending in "/" (the resource host in "downloadFile/"). Plain HTTP
    // is kept only for loopback; any other host is reached over HTTPS.
    [[nodiscard]] static std::string AlphaGSUrl();
    [[nodiscard]] static std::string BetaGSUrl();
    [[nodiscard]] static std::string ProGSUrl();
    [[nodiscard]] static std::string CdnHost();
    // The fixed addresses: the test server's and the production server's login, and the
    // production server's time, data report, load and get-data addresses in every environment.
    [[nodiscard]] static std::string SdkLoginTestHost();
    [[nodiscard]] static std::string SdkLoginProtHost();
    [[nodiscard]] static std::string ServerTimeHost();
    [[nodiscard]] static std::string ServerGameDataReport();
    [[nodiscard]] static std::string HelpServerLoadData();
    [[nodiscard]] static std::string ServerGetStatusFromServer();

    [[nodiscard]] static std::string GetServerURL();
    [[nodiscard]] static std::string GetGameDataURL();
    [[nodiscard]] static std::string GetGameAllDataURL();
    [[nodiscard]] static std::string GetGameDataCustomURL();
    [[nodiscard]] static std::string GetFruitionInforUrl();
    [[nodiscard]] static std::string GetFruitionOrderUrl();
    [[nodiscard]] static std::string GetLikeInfoUrl();
    [[nodiscard]] static std::string GetFirstFinishPicUrl();
    [[nodiscard]] static std::string FirstEnterPicUrl();
    [[nodiscard]] static std::string GetEmailUrl();
    [[nodiscard]] static std::string ReceiveMaillsUrl();
    [[nodiscard]] static std::string GetDeeplinkUrl();
    [[nodiscard]] static std::string GetMailsInforUrl();

    [[nodiscard]] static std::string GetBaseURI();
    [[nodiscard]] static std::string GetThemeResourceURL();
    [[nodiscard]] static std::string GetActivityResourceURL();
    [[nodiscard]] static std::string GetThmCheatSwitchURL();
    [[nodiscard]] static std::string GetCDNHost();
    [[nodiscard]] static std::string GetSdkLoginURL();
    // (base + platform folder) joined with resourceName by one "/".
    [[nodiscard]] static std::string GetURIOfResource(std::string_view resourceName);
};
