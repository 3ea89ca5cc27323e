/*
 * Wraps the SDK's login class: requests go out with a platform number, and answers return later as
 * messages to this object. Those messages are first offered to the share bridge, then checked
 * against a fixed list and written to the debug log; no event is raised from them. Initialize
 * stores the info text that Awake hands to the SDK.
 */
#include "services/bridges/ZolvaLoginUtils.h"

#include "services/bridges/BridgeSupport.h"
#include "services/share/ZolvaShareUtils.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <array>

void ZolvaLoginUtils::Initialize(std::string infoJson) {
    // Stored before the component is made, because Awake reads it for loginInit. With an instance
    // already present the text is replaced, but loginInit does not run again.
    infoJsonStr = std::move(infoJson);
    if (Instance()) return;
    engine::Log::Info("Initialize ZOLVAPlayLogin");
    (void)bridges::FindOrCreate<ZolvaLoginUtils>(kObjectName);
}

void ZolvaLoginUtils::Awake() {
    // A duplicate component returns before loading the class, so its own m_login stays empty and
    // loginInit is not repeated.
    if (Instance()) return;
    s_instance = engine::Handle<ZolvaLoginUtils>(this);
    engine::Log::Info("ZolvaLoginUtils.Init()");
    m_login = platform::SdkClassHandle::Load(platform::SdkClassNames::kLoginUtils, "ZOLVA not found ");
    m_login.CallStatic("loginInit", platform::CurrentActivity(), kObjectName, infoJsonStr);
    GetWorld()->DontDestroyOnLoad(*GetObject());
}

void ZolvaLoginUtils::OnDestroy() {
    if (Instance() == this) s_instance = {};
}

bool ZolvaLoginUtils::HasLogin(int platformType) const {
    // Braces give the SDK call an exact 32-bit argument and refuse a narrowing conversion at
    // compile time.
    return m_login.CallStaticAs<bool>("isLogin", std::int32_t{platformType});
}
void ZolvaLoginUtils::Login(int platformType) {
    m_login.CallStatic("loginIn", platform::CurrentActivity(), std::int32_t{platformType});
}
void ZolvaLoginUtils::Logout(int platformType) { m_login.CallStatic("loginOut", std::int32_t{platformType}); }
std::string ZolvaLoginUtils::GetToken(int platformType) const {
    return m_login.CallStaticAs<std::string>("getToken", std::int32_t{platformType});
}
void ZolvaLoginUtils::RefreshAccessToken(int platformType) {
    m_login.CallStatic("refreshAccessToken", std::int32_t{platformType});
}
void ZolvaLoginUtils::GetUserInfo(int platformType) {
    m_login.CallStatic("reqMeInfo", std::int32_t{platformType});
}
void ZolvaLoginUtils::GetMyFriends(int platformType) {
    m_login.CallStatic("reqMeFriends", std::int32_t{platformType});
}

void ZolvaLoginUtils::OnPlatformMessage(std::string_view method, const std::string& text) {
    // The share bridge shares this object, and the bus hands every message to this receiver.
    if (ZolvaShareUtils* share = ZolvaShareUtils::Instance(); share && share->TakeMessage(method, text))
        return;
    // The names must match the SDK's messages letter for letter, odd spellings included:
    // "loginSuccuessCallBack" is found, whereas "loginSuccessCallBack" would be logged as unknown
    // and dropped.
    static constexpr std::array<std::string_view, 6> kAnswers{
        "loginSuccuessCallBack",   "loginFailCallBack",           "getUserInfoSuccuessCallBack",
        "getUserInfoFailCallBack", "getMyFriendsSuccessCallBack", "getMyFriendsFailCallBack"};
    if (std::find(kAnswers.begin(), kAnswers.end(), method) == kAnswers.end()) {
        engine::Log::Warning("{}: no message {}, dropped", kObjectName, method);
        return;
    }
    engine::Log::Debug("{}{}", method, text);
}

// The class handle is a member here and goes with the component, so just the instance handle and
// the info text need clearing.
void ZolvaLoginUtils::ResetStatics() {
    s_instance = {};
    infoJsonStr.clear();
}

namespace {
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &ZolvaLoginUtils::ResetStatics);
}  // namespace
