/*
 * Builds addresses by putting a path constant behind a host, and keeps no state of its own. Game
 * calls get their host from GetServerURL and resource files get their folder from GetBaseURI; both
 * switch on the environment, so one choice moves a whole group of addresses together. The login,
 * time, report and load builders above them name their host outright. Join adds no slash, so hosts
 * and folder constants have to bring their own.
 */
#include "data/HttpUrlConfig.h"

#include "core/DebugDataStore.h"
#include "core/GameConfig.h"
#include "core/ServerAddress.h"

#include "engine/core/Setting.h"

namespace {

const engine::Setting<std::string> kAlphaGameServer{
    "server.alpha", "https://alpha.gameserver.example.com:8081/",
    "internal game-server address (Alpha), ending in /; plain http only to loopback"};
const engine::Setting<std::string> kBetaGameServer{
    "server.beta", "https://beta.gameserver.example.com/",
    "test game-server address (Beta), ending in /; plain http only to loopback"};
const engine::Setting<std::string> kResourceHost{
    "server.resources", "https://resources.example.com/downloadFile/",
    "resource-server download folder, ending in /; plain http only to loopback"};

// The key goes along with the value, so SecureServerAddress knows which setting an address came
// from.
std::string Secure(const engine::Setting<std::string>& setting) {
    return SecureServerAddress(setting.Key(), setting.Get());
}

// Plain concatenation: a host without its final slash would run into the path, as in
// "comgamedata/like".
std::string Join(std::string_view first, std::string_view second) {
    std::string joined(first);
    joined += second;
    return joined;
}

}  // namespace

std::string HttpUrlConfig::AlphaGSUrl() { return Secure(kAlphaGameServer); }
std::string HttpUrlConfig::BetaGSUrl() { return Secure(kBetaGameServer); }
// Unlike its two neighbours, this address comes from GameConfig and does not pass through Secure
// here.
std::string HttpUrlConfig::ProGSUrl() { return GameConfig::ProductionGameServer(); }
std::string HttpUrlConfig::CdnHost() { return Secure(kResourceHost); }
std::string HttpUrlConfig::SdkLoginTestHost() { return Join(BetaGSUrl(), "login"); }
std::string HttpUrlConfig::SdkLoginProtHost() { return Join(ProGSUrl(), "login"); }
std::string HttpUrlConfig::ServerTimeHost() { return Join(ProGSUrl(), "timezone"); }
std::string HttpUrlConfig::ServerGameDataReport() { return Join(ProGSUrl(), "datareport"); }
std::string HttpUrlConfig::HelpServerLoadData() { return Join(ProGSUrl(), "gamedata/load"); }
std::string HttpUrlConfig::ServerGetStatusFromServer() { return Join(ProGSUrl(), "gamedata/getdata"); }

// Production is the default branch, so any value other than Alpha or Beta also gets the production
// server.
std::string HttpUrlConfig::GetServerURL() {
    switch (GameConfig::Environment) {
        case ServerEnvironment::Alpha:
            return AlphaGSUrl();
        case ServerEnvironment::Beta:
            return BetaGSUrl();
        default:
            return ProGSUrl();
    }
}

std::string HttpUrlConfig::GetGameDataURL() { return Join(GetServerURL(), ServerGameGetData); }
std::string HttpUrlConfig::GetGameAllDataURL() { return Join(GetServerURL(), ServerGameGetAllData); }
std::string HttpUrlConfig::GetGameDataCustomURL() { return Join(GetServerURL(), ServerGameGetCustomData); }
std::string HttpUrlConfig::GetFruitionInforUrl() { return Join(GetServerURL(), AchievementOrderData); }
std::string HttpUrlConfig::GetFruitionOrderUrl() { return Join(GetServerURL(), AchievementOrderData); }
std::string HttpUrlConfig::GetLikeInfoUrl() { return Join(GetServerURL(), PicLike); }
std::string HttpUrlConfig::GetFirstFinishPicUrl() { return Join(GetServerURL(), FirstFinishPic); }
std::string HttpUrlConfig::FirstEnterPicUrl() { return Join(GetServerURL(), FirstEnterPic); }
std::string HttpUrlConfig::GetEmailUrl() { return Join(GetServerURL(), Email); }
std::string HttpUrlConfig::ReceiveMaillsUrl() { return Join(GetServerURL(), ReceiveMaills); }
std::string HttpUrlConfig::GetDeeplinkUrl() { return Join(GetServerURL(), Deeplink); }
std::string HttpUrlConfig::GetMailsInforUrl() { return Join(GetServerURL(), Mails); }

// With TestPictureVersion set, a Beta run reads its resources from "alpha/" while GetServerURL
// still answers with the Beta server.
std::string HttpUrlConfig::GetBaseURI() {
    switch (GameConfig::Environment) {
        case ServerEnvironment::Alpha:
            return Join(CdnHost(), Alpha);
        case ServerEnvironment::Beta:
            return Join(CdnHost(), DebugDataStore::TestPictureVersion ? Alpha : Beta);
        default:
            return Join(CdnHost(), Production);
    }
}

std::string HttpUrlConfig::GetThemeResourceURL() { return Join(GetBaseURI(), ThemeHostSubFolder); }
std::string HttpUrlConfig::GetActivityResourceURL() { return Join(GetBaseURI(), ActivityPath); }
std::string HttpUrlConfig::GetThmCheatSwitchURL() { return Join(GetBaseURI(), ThmCheatSwitchHostSubFolder); }
std::string HttpUrlConfig::GetCDNHost() { return CdnHost(); }

// There are only two login addresses: an Alpha run logs in at the Beta server, although its game
// calls go to the Alpha one.
std::string HttpUrlConfig::GetSdkLoginURL() {
    return GameConfig::Environment == ServerEnvironment::Production ? SdkLoginProtHost() : SdkLoginTestHost();
}

// PlatformFolder has no slash at its end, so one is added before the name: "production/" and
// "Android" give "production/Android/" plus resourceName. With a slash in the constant, the check
// keeps it from being doubled.
std::string HttpUrlConfig::GetURIOfResource(std::string_view resourceName) {
    std::string joined = Join(GetBaseURI(), PlatformFolder);
    if (!joined.ends_with('/')) joined += '/';
    joined += resourceName;
    return joined;
}
