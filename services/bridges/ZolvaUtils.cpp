/*
 * Starts the SDK and passes calls between it and the game. Initialize creates the component, whose
 * Awake registers it and runs Init once to load the classes, hand over the common values, start
 * the SDK and pull the first cloud configuration. Calls then go out through the class handles,
 * while notification answers come in through OnPlatformMessage and leave as static events. The
 * promotion and data handles are static but filled by Init, so methods that use them need the
 * bridge to have started. The attribution id waits for the stored agreement.
 */
#include "services/bridges/ZolvaUtils.h"

#include "services/bridges/BridgeSupport.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/LoadJavaClassHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "platform/attribution/Attribution.h"
#include "platform/common/Common.h"

#include <array>
#include <utility>

namespace {

const engine::Setting<std::string> kFeedbackUrl{"services.feedbackUrl", "",
                                                "the feedback page the app opens (https only; empty: none)"};

// Searched from the top by CloudLanguageCode. The array size must equal the number of rows: more
// rows do not compile, while fewer would leave empty pairs at the end, and an empty pair matches
// an empty language name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 29> kLanguageCodes{{
    {"English", "en"},
    {"French", "fr"},
    {"Spanish", "es"},
    {"Portuguese", "pt"},
    {"Italian", "it"},
    {"German", "de"},
    {"ChineseSimplified", "zh_cn"},
    {"ChineseTraditional", "zh_tw"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Russian", "ru"},
    {"Arabic", "ar"},
    {"Indonesian", "id"},
    {"Turkish", "tr"},
    {"Norwegian", "nb"},
    {"Finnish", "fi"},
    {"Swedish", "sv"},
    {"Vietnamese", "vi"},
    {"Dutch", "nl"},
    {"Malay", "ms"},
    {"Thai", "th"},
    {"Hindi", "hi"},
    {"Polish", "pl"},
    {"Czech", "cs"},
    {"Slovak", "sk"},
    {"Ukrainian", "uk"},
    {"Croatian", "hr"},
    {"Romanian", "ro"},
    {"Hebrew", "he"},
}};

// Messages the SDK sends that the game only notes.
constexpr std::array<std::string_view, 10> kLogOnlyMessages{
    "networkStatusChange", "refreshCloudConfig", "onFamilyGamesPushUpdate", "onSettingsPushUpdate",
    "onBannerPushUpdate",  "onVideoClosed",      "onLoadSuccess",           "onLoadError",
    "onVideoShow",         "onVideoShowFail"};

platform::SdkClassHandle LoadBridgeClass(std::string_view name) {
    return platform::SdkClassHandle::Load(name, "ZOLVA not found ");
}

}  // namespace

// Repeated calls stop at the instance check, so the lookup by object name runs only while no
// bridge is registered.
void ZolvaUtils::Initialize() {
    engine::Log::Info("Initialize ZOLVAPlaySDK");
    if (Instance()) return;
    (void)bridges::FindOrCreate<ZolvaUtils>(kObjectName);
}

void ZolvaUtils::Awake() {
    // Leaving here keeps a second component from running Init, which would start the SDK again and
    // repeat its start events.
    if (Instance()) return;
    s_instance = engine::Handle<ZolvaUtils>(this);
    Init();
    GetWorld()->DontDestroyOnLoad(*GetObject());
}

void ZolvaUtils::OnDestroy() {
    // The subscription made in Init captures this and may still be waiting for the agreement, so
    // it has to be removed with the object.
    ConsentRecord::AgreementStored.Unsubscribe(static_cast<const engine::Entity*>(this));
    if (Instance() == this) s_instance = {};
}

// Runs the start sequence from top to bottom. The class handles come first because the steps below
// call through them.
void ZolvaUtils::Init() {
    engine::Log::Info("ZolvaUtils.Init()  start");
    s_promotionUtils = LoadBridgeClass(LoadJavaClassHelper::PromotionUtilsClass);
    s_dataUtil = LoadBridgeClass(LoadJavaClassHelper::DataUtilClass);
    m_cloudHelper = LoadBridgeClass(LoadJavaClassHelper::CloudHeplerProxyClass);
    // Values given to SetExtralPublicValues before the bridge existed were only stored; this sends
    // them, ahead of initPromotionSdk.
    s_dataUtil.CallStatic("setExtralPublicValues", extralPublicValues);
    s_promotionUtils.CallStatic("initPromotionSdk", platform::CurrentActivity());
    if (ConsentRecord::HasStoredAgreement()) {
        ReportAttributionDeviceId();
    } else {
        engine::Log::Info("attribution device id held until the player agrees");
        // The subscription stays until OnDestroy. If the event is raised again,
        // m_attributionIdSent stops a second report.
        ConsentRecord::AgreementStored.Subscribe(static_cast<const engine::Entity*>(this),
                                                 [this] { ReportAttributionDeviceId(); });
    }
    s_promotionUtils.CallStatic("setEngineInit", true);
    // Start counts as a resume: the data class gets onResume here, and later ones come from
    // OnApplicationPause.
    DataEvent("onResume");
    engine::Log::Info("ZolvaUtils.Init()  finish");
    engine::Log::Info("exampleCode()  start");
    // "en" is a code and not a name from the table, so CloudLanguageCode passes it through
    // unchanged. The first pull is therefore English whatever the game's language; another needs
    // its own PullCloudConfigData call.
    PullCloudConfigData("en");
    engine::Log::Info("exampleCode()  finish");
}

// Reached directly from Init or later through the agreement event. The log line carries the masked
// id, while the data class receives the full one.
void ZolvaUtils::ReportAttributionDeviceId() {
    if (m_attributionIdSent) return;
    m_attributionIdSent = true;
    const std::string id = platform::Attribution::Instance().DeviceId();
    engine::Log::Info("attribution device id {}", platform::MaskId(id));
    DataEvent("setAttributionDeviceId", {id});
}

// "ChineseSimplified" gives "zh_cn", while "german" and "de" match no name and come back as they
// are. A caller may thus pass a ready code, but a misspelt name also goes to the SDK unchanged.
std::string ZolvaUtils::CloudLanguageCode(std::string_view language) {
    for (const auto& [name, code] : kLanguageCodes)
        if (name == language) return std::string(code);
    return std::string(language);
}

void ZolvaUtils::PullCloudConfigData(std::string_view language) {
    const std::string code = CloudLanguageCode(language);
    engine::Log::Info("PullCloudConfigData===:{}", code);
    s_promotionUtils.CallStatic("pullCloudConfigData", code);
}

// The attachment path is accepted but not passed on. To withdraw the notification, give the same
// id to cancelledNotification.
void ZolvaUtils::scheduleLocalNotification(int notificationId, const std::string& title,
                                           const std::string& content,
                                           const std::string& /*attachmentFilePath*/,
                                           const std::string& showDate, std::int64_t intervalTime,
                                           const std::string& notifyInfo) {
    engine::Log::Info("ZOLVAScheduleLocalNotification 1");
    s_promotionUtils.CallStatic("setNotify", platform::CurrentActivity(), false, std::int32_t{notificationId},
                                title, content, showDate, intervalTime, notifyInfo);
    engine::Log::Info("ZOLVAScheduleLocalNotification 2");
}

void ZolvaUtils::cancelledNotification(int notificationId) {
    s_promotionUtils.CallStatic("cancelNotify", platform::CurrentActivity(), std::int32_t{notificationId});
}

void ZolvaUtils::ReportData(std::string_view, std::string_view) {}
void ZolvaUtils::ReportEvent(int) {}
void ZolvaUtils::SetDataLogEnable(bool) {}

void ZolvaUtils::LoadFeedback() {
    // Read once, so the address that is checked is the one that is opened.
    const std::string url = kFeedbackUrl.Get();
    if (url.empty()) {
        engine::Log::Warning("LoadFeedback: no feedback page configured");
        return;
    }
    if (!url.starts_with("https://")) {
        engine::Log::Warning("LoadFeedback: refused a feedback page that is not https");
        return;
    }
    s_promotionUtils.CallStatic("startWebView", url);
}

std::string ZolvaUtils::GetPublicValues() const {
    return s_dataUtil.CallStaticAs<std::string>("getPublicValues");
}

void ZolvaUtils::SetExtralPublicValues(std::string values) {
    extralPublicValues = std::move(values);
    // Without a bridge the data class handle is not loaded yet, so the text just waits in the
    // static member until Init sends it.
    if (Instance()) s_dataUtil.CallStatic("setExtralPublicValues", extralPublicValues);
}

std::string ZolvaUtils::getOriginaChannel() const {
    return s_promotionUtils.CallStaticAs<std::string>("getOriginaChannel", platform::CurrentActivity());
}

void ZolvaUtils::SetDoReportEnabled(bool enabled) { s_dataUtil.CallStatic("setDoReport", enabled); }
bool ZolvaUtils::GetDoReportEnabled() const { return s_dataUtil.CallStaticAs<bool>("getDoReport"); }

int ZolvaUtils::getNetworkStatus() {
    // This class is loaded on first use and not in Init, which is why the method is not const. As
    // long as the handle is not valid, a further call tries the load again.
    if (!m_internalNative.IsValid()) m_internalNative = LoadBridgeClass(LoadJavaClassHelper::NativeUtilClass);
    return m_internalNative.CallStaticAs<int>("getCurrentNetStatue");
}

// The typed getters differ only in the result type. The default travels to the SDK with the query,
// so the choice between a configured value and the default is made there and not on this side.
int ZolvaUtils::getIntValue(int funcType, std::string_view section, std::string_view key,
                            int defValue) const {
    return m_cloudHelper.CallStaticAs<int>("getIntValue", std::int32_t{funcType}, section, key,
                                           std::int32_t{defValue});
}
std::int64_t ZolvaUtils::getLongValue(int funcType, std::string_view section, std::string_view key,
                                      std::int64_t defValue) const {
    return m_cloudHelper.CallStaticAs<std::int64_t>("getLongValue", std::int32_t{funcType}, section, key,
                                                    defValue);
}
bool ZolvaUtils::getBooleanValue(int funcType, std::string_view section, std::string_view key,
                                 bool defValue) const {
    return m_cloudHelper.CallStaticAs<bool>("getBooleanValue", std::int32_t{funcType}, section, key,
                                            defValue);
}
double ZolvaUtils::getDoubleValue(int funcType, std::string_view section, std::string_view key,
                                  double defValue) const {
    return m_cloudHelper.CallStaticAs<double>("getDoubleValue", std::int32_t{funcType}, section, key,
                                              defValue);
}
std::string ZolvaUtils::getStringValue(int funcType, std::string_view section, std::string_view key,
                                       std::string_view defValue) const {
    return m_cloudHelper.CallStaticAs<std::string>("getStringValue", std::int32_t{funcType}, section, key,
                                                   defValue);
}
// Asks for a whole section as text; unlike the getters above it has no key and no default.
std::string ZolvaUtils::getJsonData(int funcType, std::string_view section) const {
    return m_cloudHelper.CallStaticAs<std::string>("getData", std::int32_t{funcType}, section);
}

void ZolvaUtils::unInitPromotionSdk() { s_promotionUtils.CallStatic("unInitPromotionSdk"); }

// The event name is the name of the static method to call, so a new event needs a method of that
// name in the data class. The result is discarded. Only the name is logged, which keeps arguments
// such as the attribution id out of this line.
void ZolvaUtils::DataEvent(std::string_view eventName, const platform::SdkArgs& args) {
    engine::Log::Info("data______ {}", eventName);
    (void)s_dataUtil.CallStaticWith(eventName, args);
}

void ZolvaUtils::OnApplicationPause(bool paused) {
    engine::Log::Info("data______ OnApplicationPause{}", paused ? "True" : "False");
    DataEvent(paused ? "onPause" : "onResume");
}

void ZolvaUtils::OnApplicationQuit() {
    engine::Log::Info("data______ OnApplicationQuit");
    // The exit event goes out before the SDK is shut down in the next step.
    DataEvent("onGameExit");
    unInitPromotionSdk();
}

void ZolvaUtils::OnPlatformMessage(std::string_view method, const std::string& text) {
    // Checked before the routes, so a name in this list is logged and goes no further, even if a
    // route for it were added below.
    for (std::string_view logOnly : kLogOnlyMessages) {
        if (logOnly == method) {
            engine::Log::Info("{} :{}", method, text);
            return;
        }
    }
    // The events raised by these handlers are static, so the game can subscribe before the bridge
    // exists.
    static constexpr std::array<bridges::MessageRoute<ZolvaUtils>, 3> kRoutes{{
        {"receiveLocalNotification", &ZolvaUtils::receiveLocalNotification},
        {"receiveRemoteNotification", &ZolvaUtils::receiveRemoteNotification},
        {"userAgreeReceiveNotification", &ZolvaUtils::userAgreeReceiveNotification},
    }};
    bridges::Dispatch<ZolvaUtils>(*this, kObjectName, kRoutes, method, text);
}

void ZolvaUtils::receiveLocalNotification(const std::string& value) {
    engine::Log::Info("receiveLocalNotification :{}", value);
    onReceiveLocalNotificationEvent.Raise(value);
}

void ZolvaUtils::receiveRemoteNotification(const std::string& value) {
    engine::Log::Info("receiveRemoteNotification :{}", value);
    onReceiveRemoteNotificationEvent.Raise(value);
}

// The answer is passed on as the text the SDK sent; what counts as agreement is left to the
// subscriber.
void ZolvaUtils::userAgreeReceiveNotification(const std::string& isAgree) {
    engine::Log::Info("userAgreeReceiveNotification :{}", isAgree);
    onUserAgreeReceiveNotificationEvent.Raise(isAgree);
}

// Drops the static handles, the stored common values and the subscribers, so the next Initialize
// begins with a new Awake and Init. The cloud and network handles are members and go with the
// object.
void ZolvaUtils::ResetStatics() {
    s_instance = {};
    s_promotionUtils = {};
    s_dataUtil = {};
    extralPublicValues.clear();
    onUserAgreeReceiveNotificationEvent.Clear();
    onReceiveLocalNotificationEvent.Clear();
    onReceiveRemoteNotificationEvent.Clear();
}

namespace {
// Registers the reset at static initialization; the constant exists for that side effect alone.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &ZolvaUtils::ResetStatics);
}  // namespace
