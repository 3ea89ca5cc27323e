/*
 * Wraps static methods of three platform classes as calls on one persistent component, most of
 * them going straight through to the device class and returning its answer. Awake loads the class
 * handles and then publishes the instance through an atomic pointer, so Instance can find it from
 * another thread. The advertising id takes a longer path: GetAndroidGAID waits for the stored
 * agreement, AskAdvertisingId sends the request, and the answer comes back through
 * OnPlatformMessage to be raised as getGAIDEvent.
 */
#include "services/bridges/ZolvaNativeUtil.h"

#include "services/bridges/BridgeSupport.h"
#include "services/bridges/ConsentRecord.h"
#include "services/bridges/LoadJavaClassHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/common/Common.h"

#include <array>

namespace {
platform::SdkClassHandle LoadDeviceClass(std::string_view name) {
    return platform::SdkClassHandle::Load(name, "zolva not found ");
}
}  // namespace

// The acquire load pairs with the exchange in Awake: a thread that sees the pointer also sees the
// class handles loaded before it was published. While the slot is empty, the bridge is looked up
// or created by object name.
ZolvaNativeUtil* ZolvaNativeUtil::Instance() {
    if (ZolvaNativeUtil* existing = s_instance.load(std::memory_order_acquire)) return existing;
    return bridges::FindOrCreate<ZolvaNativeUtil>(kObjectName);
}

void ZolvaNativeUtil::Awake() {
    m_AndroidObject = LoadDeviceClass(LoadJavaClassHelper::BaseNativeUtilClass);
    m_AndroidObject.CallStatic("init", platform::CurrentActivity());
    bitmap_util = LoadDeviceClass(LoadJavaClassHelper::BitmapUtilClass);
    m_commons = LoadDeviceClass(LoadJavaClassHelper::CommonsClass);
    ZolvaNativeUtil* expected = nullptr;
    // The exchange succeeds only while the slot is empty, so the first bridge to wake stays
    // registered and is kept across world loads. A later one changes nothing here.
    if (s_instance.compare_exchange_strong(expected, this, std::memory_order_acq_rel))
        GetWorld()->DontDestroyOnLoad(*GetObject());
}

void ZolvaNativeUtil::OnDestroy() {
    // The held request captures this, so it must be gone before the object is. Subscribe and
    // Unsubscribe have to name the same Entity pointer, hence the identical cast in both places.
    ConsentRecord::AgreementStored.Unsubscribe(static_cast<const engine::Entity*>(this));
    ZolvaNativeUtil* self = this;
    // Empties the slot only if it still holds this object, so destroying a second bridge leaves
    // the registered one in place. The local copy is needed because a failed exchange writes the
    // current value into its first argument.
    s_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

std::string ZolvaNativeUtil::GetDeviceId() const {
    return m_AndroidObject.CallStaticAs<std::string>("getAndroidId");
}
std::int64_t ZolvaNativeUtil::GetTotalDiskSpace() const {
    return m_AndroidObject.CallStaticAs<std::int64_t>("getTotalDiskSpace");
}
std::int64_t ZolvaNativeUtil::GetFreeDiskSpace() const {
    return m_AndroidObject.CallStaticAs<std::int64_t>("getFreeDiskSpace");
}
std::int64_t ZolvaNativeUtil::getMaxCpuFreq() const {
    return m_AndroidObject.CallStaticAs<std::int64_t>("getMaxCpuFreq");
}
std::int64_t ZolvaNativeUtil::getNumberOfCPUCores() const {
    return m_AndroidObject.CallStaticAs<std::int64_t>("getNumberOfCPUCores");
}
// Total RAM, where GetAvailableMemory asks for the free part.
std::int64_t ZolvaNativeUtil::getPhysicalMemory() const {
    return m_AndroidObject.CallStaticAs<std::int64_t>("getTotalRamSpace");
}
std::string ZolvaNativeUtil::GetAppVersionName() const {
    return m_AndroidObject.CallStaticAs<std::string>("getVersionName");
}
// Asks the same platform method as GetOSVersion, so the two give the same text.
std::string ZolvaNativeUtil::getAndroidVersion() const {
    return m_AndroidObject.CallStaticAs<std::string>("getOSVersion");
}
bool ZolvaNativeUtil::isHasGooglePlayServices(bool displayDialog) const {
    return m_AndroidObject.CallStaticAs<bool>("isHasGooglePlayServices", platform::CurrentActivity(),
                                              displayDialog);
}

void ZolvaNativeUtil::GetAndroidGAID() {
    if (ConsentRecord::HasStoredAgreement()) {
        AskAdvertisingId();
        return;
    }
    // One subscription is enough for any number of calls made before the agreement: three early
    // calls lead to a single request once it is stored.
    if (m_advertisingIdHeld) return;
    m_advertisingIdHeld = true;
    engine::Log::Info("advertising id held until the player agrees");
    ConsentRecord::AgreementStored.Subscribe(static_cast<const engine::Entity*>(this), [this] {
        m_advertisingIdHeld = false;
        ConsentRecord::AgreementStored.Unsubscribe(static_cast<const engine::Entity*>(this));
        AskAdvertisingId();
    });
}

void ZolvaNativeUtil::AskAdvertisingId() {
    // Set before the call, so an answer that arrives while the call is still running is accepted
    // by onAndroidGAIDCallBack.
    m_advertisingIdAsked = true;
    // Addressed to this bridge's own object, so the answer reaches the one that asked.
    m_AndroidObject.CallStatic("getDeviceAdIdFromEngine", platform::CurrentActivity(), kObjectName);
}

bool ZolvaNativeUtil::isAllowedNotification() const {
    return m_AndroidObject.CallStaticAs<bool>("isNotificationsEnabled", platform::CurrentActivity());
}
// The answer is the text of getModel, the device model, and not the name of a platform.
std::string ZolvaNativeUtil::GetDevicePlatform() const {
    return m_AndroidObject.CallStaticAs<std::string>("getModel");
}
std::string ZolvaNativeUtil::GetOSVersion() const {
    return m_AndroidObject.CallStaticAs<std::string>("getOSVersion");
}
int ZolvaNativeUtil::GetCurrentNetStatue() const {
    return m_AndroidObject.CallStaticAs<int>("getCurrentNetStatue");
}
std::int64_t ZolvaNativeUtil::GetAvailableMemory() const {
    return m_AndroidObject.CallStaticAs<std::int64_t>("getFreeRamSpace");
}
int ZolvaNativeUtil::GetAppVersionCode() const { return m_AndroidObject.CallStaticAs<int>("getVersionCode"); }
void ZolvaNativeUtil::shakeDeviceWithTime(std::int64_t time) {
    m_AndroidObject.CallStatic("startVibrator", platform::CurrentActivity(), time);
}
// Type and strength are ignored; the time alone reaches the vibrator.
void ZolvaNativeUtil::HapticFeedbackShake(int, int, std::int64_t time) { shakeDeviceWithTime(time); }
void ZolvaNativeUtil::pullupAppReview() { doRateUsAtGP(); }
void ZolvaNativeUtil::doRateUsAtGP() { m_AndroidObject.CallStatic("doRateUsAtGP"); }
// Decided by the notch check alone.
bool ZolvaNativeUtil::IsFullScreenDevice() const {
    return m_AndroidObject.CallStaticAs<bool>("hasNotch", platform::CurrentActivity());
}
bool ZolvaNativeUtil::SaveToGalleryByPathOnAndroid(const std::string& path) {
    return bitmap_util.CallStaticAs<bool>("saveImageToGalleryByFilePath", platform::CurrentActivity(), path);
}
void ZolvaNativeUtil::CopyToClipboard(const std::string& content) {
    m_commons.CallStatic("copyToClipboar", platform::CurrentActivity(), content);
}
void ZolvaNativeUtil::showToast(const std::string& msg) {
    m_commons.CallStatic("showToast", platform::CurrentActivity(), msg);
}

void ZolvaNativeUtil::OnPlatformMessage(std::string_view method, const std::string& text) {
    // A new answer needs a row here and a larger array size. The method name must match the
    // sender's spelling exactly, as it is the key of the route.
    static constexpr std::array<bridges::MessageRoute<ZolvaNativeUtil>, 1> kRoutes{{
        {"onAndroidGAIDCallBack", &ZolvaNativeUtil::onAndroidGAIDCallBack},
    }};
    bridges::Dispatch<ZolvaNativeUtil>(*this, kObjectName, kRoutes, method, text);
}

void ZolvaNativeUtil::onAndroidGAIDCallBack(const std::string& gaid) {
    if (!m_advertisingIdAsked) {
        engine::Log::Warning("onAndroidGAIDCallBack without a request, dropped");
        return;
    }
    // Cleared before the event is raised, so a subscriber that asks for the id again from its
    // handler keeps its new request marked as open. The log gets the masked id, the subscribers
    // the full one.
    m_advertisingIdAsked = false;
    engine::Log::Info("onAndroidGAIDCallBack {}", platform::MaskId(gaid));
    getGAIDEvent.Raise(gaid);
}

// Clears what outlives the component, the instance slot and the event's subscribers. The request
// flags are members and go with the object.
void ZolvaNativeUtil::ResetStatics() {
    s_instance.store(nullptr, std::memory_order_release);
    getGAIDEvent.Clear();
}

namespace {
// The initializer runs for its side effect, registering ResetStatics at static initialization; the
// bool itself is not read.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &ZolvaNativeUtil::ResetStatics);
}  // namespace
