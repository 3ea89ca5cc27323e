#pragma once
// Stand-in for the maker's phone SDK. Game bridges look its classes up by name and make static
// calls on them; the SDK answers later with messages (object name, method name, one text) that
// reach the named object on the main thread at the start of a later frame, in posting order.
// Behind the classes sit the Linux versions of the services: device figures, local notifications
// in a small store, the consent dialog, share and gallery folders, a local cloud configuration,
// per-table report logs and reachability changes. Every call is recorded in <logs>/sdk.jsonl.

#include "engine/core/FrameHooks.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// ---- Messages --------------------------------------------------------------------------------

// An object that takes the SDK's answers: a bridge component on the object the answers are
// addressed to implements it (or an engine entity registered under that name).
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    virtual void OnPlatformMessage(std::string_view method, const std::string& text) = 0;
};

// The object a scripted run's calls answer to: the app's probe, which writes each answer with its
// frame into <logs>/script.jsonl (docs/stand-ins.md, "Scripted calls").
inline constexpr std::string_view kScriptProbeObject = "ScriptProbe";

class MessageBus {
public:
    // Finds the receiver of an object name. Without one, the current world's active object of that
    // name is asked for a component that is a MessageReceiver. Registered receivers come first.
    using Resolver = std::function<MessageReceiver*(std::string_view objectName)>;

    static MessageBus& Instance();

    // Main thread. One receiver per object name; a later registration under the name replaces it.
    // Held by handle: messages to a receiver destroyed without unregistering are logged and dropped.
    template <typename R>
    requires(std::is_base_of_v<engine::Entity, R>&& std::is_base_of_v<MessageReceiver, R>) void Register(
        std::string objectName, R& receiver) {
        RegisterEntity(std::move(objectName), engine::Handle<engine::Entity>(&receiver));
    }
    void Unregister(const engine::Entity& receiver);
    void SetResolver(Resolver resolver);

    // Any thread. Delivered by a later Pump, never inside the call that posts.
    void Post(std::string objectName, std::string method, std::string text);
    // Held back until the wall clock reaches utcMilliseconds.
    void PostAt(std::int64_t utcMilliseconds, std::string objectName, std::string method, std::string text);

    // Start of a frame: delivers what was posted before this call and is due, in posting order.
    // Messages posted while it runs wait for the next frame.
    void Pump();

    // After the game quit: pending and later messages are logged and dropped.
    void Shutdown();
    [[nodiscard]] bool IsShutDown() const;
    [[nodiscard]] std::size_t PendingCount() const;
    void Reset();

private:
    MessageBus() = default;
    void RegisterEntity(std::string objectName, engine::Handle<engine::Entity> receiver);
    MessageReceiver* Resolve(std::string_view objectName) const;
    struct Impl;
    Impl& State() const;
};

// The name the advertising-id answer is addressed to, and the device bridge's object it reaches.
inline constexpr std::string_view kNativeUtilAlias = "NativeUtil";
inline constexpr std::string_view kNativeUtilObject = "ZolvaNativeUtil";

// ---- Class handles and static calls ----------------------------------------------------------

// The host's current activity, passed first by many calls.
struct Activity {
    bool operator==(const Activity&) const = default;
};
[[nodiscard]] inline Activity CurrentActivity() { return {}; }

using SdkValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, Activity>;
using SdkArgs = std::vector<SdkValue>;

inline SdkValue ToSdkValue(bool value) { return value; }
inline SdkValue ToSdkValue(std::int32_t value) { return value; }
inline SdkValue ToSdkValue(std::int64_t value) { return value; }
inline SdkValue ToSdkValue(long long value) { return static_cast<std::int64_t>(value); }
inline SdkValue ToSdkValue(double value) { return value; }
inline SdkValue ToSdkValue(const char* value) { return std::string(value ? value : ""); }
inline SdkValue ToSdkValue(std::string_view value) { return std::string(value); }
inline SdkValue ToSdkValue(const std::string& value) { return value; }
inline SdkValue ToSdkValue(Activity value) { return value; }

class SdkClassHandle {
public:
    SdkClassHandle() = default;

    // A missing class logs notFoundPrefix + the name and gives an empty handle.
    static SdkClassHandle Load(std::string_view className,
                               std::string_view notFoundPrefix = "ZOLVA not found ",
                               engine::LogLevel level = engine::LogLevel::Error);

    [[nodiscard]] bool IsValid() const { return !m_className.empty(); }
    [[nodiscard]] const std::string& ClassName() const { return m_className; }

    // Through an empty handle, or for an unknown method, nothing happens and the answer is empty.
    SdkValue CallStaticWith(std::string_view method, const SdkArgs& args) const;

    template <typename... Args>
    void CallStatic(std::string_view method, Args&&... args) const {
        (void)CallStaticWith(method, SdkArgs{ToSdkValue(std::forward<Args>(args))...});
    }

    // The answer as T, or T's default (false, 0, "") when there is none of that type.
    template <typename T, typename... Args>
    [[nodiscard]] T CallStaticAs(std::string_view method, Args&&... args) const {
        return As<T>(CallStaticWith(method, SdkArgs{ToSdkValue(std::forward<Args>(args))...}));
    }

    template <typename T>
    [[nodiscard]] static T As(const SdkValue& value) {
        if constexpr (std::is_same_v<T, bool>) {
            if (auto* b = std::get_if<bool>(&value)) return *b;
        } else if constexpr (std::is_integral_v<T>) {
            if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<T>(*i);
            if (auto* i = std::get_if<std::int32_t>(&value)) return static_cast<T>(*i);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (auto* d = std::get_if<double>(&value)) return static_cast<T>(*d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (auto* s = std::get_if<std::string>(&value)) return *s;
        }
        return T{};
    }

private:
    explicit SdkClassHandle(std::string className) : m_className(std::move(className)) {}
    std::string m_className;
};

// The SDK's class names the bridges look up.
namespace SdkClassNames {
inline constexpr std::string_view kBitmapUtil = "com.zolva.base.util.BitmapUtil";
inline constexpr std::string_view kCommons = "com.zolva.base.util.Commons";
inline constexpr std::string_view kReportUtils = "com.zolva.internalpush.ZolvaReportUtils";
inline constexpr std::string_view kCJavaBridge = "com.zolva.CJavaBridge";
inline constexpr std::string_view kAdUtils = "com.zolva.ad.AdUtils";
inline constexpr std::string_view kBaseNativeUtil = "com.zolva.base.util.ZolvaNativeUtil";
inline constexpr std::string_view kNativeUtil = "com.zolva.internalpush.ZolvaNativeUtil";
inline constexpr std::string_view kPromotionUtils = "com.zolva.internalpush.ZolvaPromotionUtils";
inline constexpr std::string_view kDataUtil = "com.zolva.data.report.ZolvaDataUtil";
inline constexpr std::string_view kCloudHelperProxy = "com.zolva.internalpush.CloudHeplerProxy";
inline constexpr std::string_view kSystemProperty = "com.zolva.base.util.SystemProperty";
inline constexpr std::string_view kAdTestView = "com.zolva.ZolvaAdTestView";
inline constexpr std::string_view kApkDownloadManager = "com.zolva.base.util.ApkDownload.ApkDownloadManager";
inline constexpr std::string_view kGdprController = "com.zolva.policy.gdpr.GDPRController";
inline constexpr std::string_view kLoginUtils = "com.zolva.Login.ZolvaLoginUtils";
inline constexpr std::string_view kShareUtils = "com.zolva.share.ZolvaShareUtils";
}  // namespace SdkClassNames

// ---- Life of the stand-in --------------------------------------------------------------------

// Loads the notification store and joins the frame loop: at the start of every frame (Input phase)
// due notifications and reachability changes are posted, then the message bus is pumped.
void StartSdkStandIn(engine::FrameHooks& hooks);
// The same on the current world's hooks. Stop before the world goes away.
void StartSdkStandIn();
// The per-frame work without a hook (the runner and tests call it directly).
void SdkFrame();
// At quit: leaves the frame loop; answers that still arrive are logged and dropped.
void StopSdkStandIn();
// Tests: forgets every state kept in memory (files in the data folder stay).
void ResetSdkStandIn();

// ---- Consent ---------------------------------------------------------------------------------

// A game page that asks the player. Without one, the "consent" setting answers (yes | no | ask).
class ConsentAnswerer {
public:
    virtual ~ConsentAnswerer() = default;
    virtual void AskConsent() = 0;  // answer later through AnswerConsent
};
void SetConsentAnswerer(ConsentAnswerer* answerer);
// Answers the open dialog: onGDPRAgree("true"/"false") reaches the receiver the dialog named.
void AnswerConsent(bool agreed);
[[nodiscard]] bool IsConsentPending();

// ---- Local notifications ---------------------------------------------------------------------

struct ScheduledNotification {
    std::int32_t id = 0;
    std::string title;
    std::string content;
    std::string showDate;  // "yyyy-MM-dd/HH:mm:ss", device-local
    std::int64_t fireAtUtcMilliseconds = 0;
    std::int64_t intervalMilliseconds = 0;  // 0: once
    std::string payload;
};

[[nodiscard]] std::filesystem::path NotificationStorePath();
// Reads a store file (the listing tool uses it on any path); a malformed file is an error.
[[nodiscard]] engine::Result<std::vector<ScheduledNotification>> ReadNotificationStore(
    const std::filesystem::path& path);
[[nodiscard]] std::vector<ScheduledNotification> ScheduledNotifications();
// "yyyy-MM-dd/HH:mm:ss" in local time to a UTC instant; nullopt when malformed.
[[nodiscard]] std::optional<std::int64_t> ParseNotificationTime(std::string_view text);
// The person taps a scheduled notification: its payload goes to the game as if opened from it.
bool TapNotification(std::int32_t id);

// ---- Device figures --------------------------------------------------------------------------

struct DeviceFigures {
    std::int64_t totalMemoryBytes = 0;
    std::int64_t freeMemoryBytes = 0;
    std::int64_t maxCpuFrequencyMHz = 0;
    std::int64_t cpuCores = 0;
    std::int64_t totalDiskBytes = 0;  // of the data folder's file system
    std::int64_t freeDiskBytes = 0;
    std::string model;
    std::string osVersion;
};
// Read from the system, each figure replaced by its "device.*" setting when set.
[[nodiscard]] DeviceFigures ReadDeviceFigures();
// A stable id kept in the data folder (setting "device.id" replaces it).
[[nodiscard]] std::string DeviceId();
[[nodiscard]] std::string AdvertisingId();
// The app's package id (setting "app.id"), which the game hands to the attribution service.
[[nodiscard]] std::string AppId();

// ---- Folders ---------------------------------------------------------------------------------

[[nodiscard]] std::filesystem::path PicturesFolder();
[[nodiscard]] std::filesystem::path ShareFolder();
[[nodiscard]] std::filesystem::path GalleryFolder();
[[nodiscard]] std::filesystem::path ReportFolder();

}  // namespace platform
