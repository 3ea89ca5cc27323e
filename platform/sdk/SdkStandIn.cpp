/*
 * Answers the phone SDK's static calls inside this process, from a table of classes and methods
 * built on first use. A caller gets a handle from Load and runs a method through CallStaticWith,
 * which records the call with personal ids masked and passes the arguments to a lambda from
 * AddClasses. Later answers travel through MessageBus. Once StartSdkStandIn has hooked SdkFrame
 * into the input phase, a frame posts due notifications and network changes, then pumps the bus.
 * The state is one function-local object; notifications and consent are also kept in files, which
 * ResetSdkStandIn leaves alone.
 */
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/Reachability.h"
#include "engine/io/Io.h"
#include "platform/common/Common.h"
#include "platform/sdk/Sdk.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace fs = std::filesystem;

namespace {

using engine::Setting;
// Yes and No answer the dialog at once in ShowConsentDialog; Ask leaves the answer to whoever
// calls AnswerConsent.
enum class ConsentMode { Ask, Yes, No };
const engine::SettingEnum<ConsentMode> kConsent{
    "consent",
    ConsentMode::Ask,
    {{ConsentMode::Ask, {"ask"}}, {ConsentMode::Yes, {"yes", "true"}}, {ConsentMode::No, {"no", "false"}}},
    "answer of the consent dialog; ask: it waits for the page"};
const Setting<bool> kConsentEnforced{"consent.enforcedCountry", true,
                                     "the player is in a consent-enforcing country"};
const Setting<std::string> kCloudConfigFile{"sdk.cloudConfigFile", "assets/config/cloud-config.json",
                                            "the cloud configuration file"};
// Looked up at each Load and not at the call, so a handle loaded earlier goes on working after its
// class is listed here.
const Setting<std::vector<std::string>> kMissingClasses{
    "sdk.missingClasses", {}, "SDK classes that act as if absent"};
const Setting<bool> kWebViewOpens{"platform.openUrls", true,
                                  "the feedback web view really starts the browser"};
const Setting<std::string> kChannel{"app.channel", "linux", "distribution channel"};
const Setting<std::string> kAppId{"app.id", "", "the app's id, handed to the attribution service"};
const Setting<int> kVersionCode{"app.versionCode", 1, "the game's version number"};
const Setting<bool> kNotificationsAllowed{"device.notificationsAllowed", true,
                                          "the player allows notifications"};
const Setting<bool> kHasNotch{"device.hasNotch", false, "the screen has a notch"};
const Setting<bool> kAdvertisingIdAnswers{"device.advertisingIdAnswers", true,
                                          "the advertising id is answered (false: never)"};
const Setting<std::int64_t> kAdvertisingIdDelayMs{"device.advertisingIdDelayMs", 0,
                                                  "time to the advertising id answer (ms)"};
const Setting<std::string> kShareAnswer{
    "platform.shareAnswer", "", "forces the share sheet's answer text (else 1, or 0 when the copy failed)"};

// Receiver name for notification payloads and the cloud refresh message; the share answer goes to
// the object named below.
constexpr std::string_view kCoreBridgeObject = "Nativeutil";
constexpr std::string_view kShareBridgeObject = "LoginUtil";

using Method = std::function<SdkValue(const SdkArgs&)>;

struct MethodEntry {
    Method run;
    // Masks every string argument of the method. Without it, ToJson masks just the strings that
    // LooksLikeDeviceId picks out, so a method that takes ids of another form has to set this.
    bool personalArgs = false;  // arguments hold a personal id: recorded masked
};

// A class may have no methods at all: Load still finds it, and any call on it is logged as an
// unknown method.
struct SdkClassImpl {
    std::unordered_map<std::string, MethodEntry> methods;
};

// Everything here is touched on the main thread only, like the SDK calls themselves.
struct StandInState {
    // Filled once while State() builds the object and not changed afterwards. ResetSdkStandIn
    // keeps it, so handles loaded before a reset still find their class.
    std::unordered_map<std::string, SdkClassImpl> classes;

    // Set at the first attempt to load, whether or not it succeeds. Code that touches the list
    // calls EnsureNotificationsLoaded first; otherwise a save could replace the stored list with
    // an empty one.
    bool notificationsLoaded = false;
    // Working copy of the notification store; each change to it is followed by a save of the whole
    // list.
    std::vector<ScheduledNotification> notifications;

    // Not owned. Whoever registers it must clear it through SetConsentAnswerer(nullptr) before it
    // goes away, because a later dialog calls through this pointer.
    ConsentAnswerer* answerer = nullptr;
    std::optional<std::string> consentReceiver;  // set while a dialog waits for its answer

    // Registration keeps each name once, so a receiver that registers twice still gets one message
    // per change.
    std::vector<std::string> networkReceivers;
    // Empty until the first look at the network. That first value is a baseline and is not
    // announced as a change.
    std::optional<std::string> lastReachability;

    // Starts as an empty object, so before the first load each lookup misses and the caller's
    // default is returned.
    nlohmann::json cloud = nlohmann::json::object();
    std::string publicValues;
    bool doReport = true;

    // Non-null means started: StartSdkStandIn tests it to avoid a second hook, and StopSdkStandIn
    // uses it to remove the one it added.
    engine::FrameHooks* hooks = nullptr;
    engine::FrameHooks::Id hookId = 0;
};

// Declared ahead of its body because the helpers below use it, while the body needs AddClasses,
// which in turn needs those helpers.
StandInState& State();

const JsonLinesRecorder& Recorder() {
    static const JsonLinesRecorder recorder("sdk.jsonl");
    return recorder;
}

void Record(nlohmann::json line) { Recorder().Record(std::move(line)); }

// The three argument readers below never fail: a missing argument or one of another type reads as
// the neutral value, here an empty text. The SDK methods rely on this and check no argument counts
// themselves.
std::string Str(const SdkArgs& args, std::size_t index) {
    if (index < args.size()) {
        if (auto* text = std::get_if<std::string>(&args[index])) return *text;
    }
    return "";
}

// Takes both integer widths, since callers may pass either; a double or a text reads as 0.
std::int64_t Int(const SdkArgs& args, std::size_t index) {
    if (index < args.size()) {
        if (auto* i = std::get_if<std::int64_t>(&args[index])) return *i;
        if (auto* i = std::get_if<std::int32_t>(&args[index])) return *i;
    }
    return 0;
}

// Only a real bool counts: an integer 1 reads as false.
bool Bool(const SdkArgs& args, std::size_t index) {
    if (index < args.size()) {
        if (auto* b = std::get_if<bool>(&args[index])) return *b;
    }
    return false;
}

// Turns one argument into its recorded form. Empty values become null and an activity becomes a
// fixed word. Numbers and bools pass unmasked even when personal is set, as the flag acts on
// strings alone.
nlohmann::json ToJson(const SdkValue& value, bool personal) {
    return std::visit(
        [&](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, Activity>)
                return "<activity>";
            else if constexpr (std::is_same_v<T, std::string>)
                return personal || LooksLikeDeviceId(v) ? MaskId(v) : v;
            else
                return v;
        },
        value);
}

// ---- Notifications ----

// About 3000 years either side of 1970: far inside int64 even after adding one interval.
constexpr std::int64_t kMaxNotificationMilliseconds = 100'000'000'000'000;
// A longer list makes ReadNotificationStore fail as a whole; it is not cut to this length.
constexpr std::size_t kMaxStoredNotifications = 10'000;

// Whole numbers in [low, high] only: a double or a value out of range reads as absent, never
// through a conversion that overflows.
std::optional<std::int64_t> BoundedInteger(const nlohmann::json& entry, const char* key, std::int64_t low,
                                           std::int64_t high) {
    const auto found = entry.find(key);
    if (found == entry.end()) return std::nullopt;
    std::int64_t value = 0;
    // Unsigned has to be tested first: nlohmann's is_number_integer is also true for unsigned
    // values, so the other branch would take a number above the int64 maximum and convert it to a
    // wrong one.
    if (found->is_number_unsigned()) {
        const auto raw = found->get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        value = static_cast<std::int64_t>(raw);
    } else if (found->is_number_integer()) {
        value = found->get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// A missing or non-text field reads as empty, so unlike the id and the times, a text field can't
// make a stored entry malformed.
std::string StringField(const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

nlohmann::json ToJson(const ScheduledNotification& n) {
    return {{"id", n.id},
            {"title", n.title},
            {"content", n.content},
            {"showDate", n.showDate},
            {"fireAtUtcMilliseconds", n.fireAtUtcMilliseconds},
            {"intervalMilliseconds", n.intervalMilliseconds},
            {"payload", n.payload}};
}

// Writes the complete list each time. If writing fails, the list in memory stays as it is, and the
// next change tries again with everything in it.
void SaveNotifications() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : State().notifications) list.push_back(ToJson(n));
    const nlohmann::json store = {{"version", 1}, {"notifications", list}};
    if (auto saved = WriteFileAtomic(NotificationStorePath(),
                                     engine::io::DumpJson(store, engine::io::JsonLayout::Indented) + "\n");
        !saved) {
        engine::Log::EngineError("sdk: notifications not saved: {}", saved.GetError().Message());
    }
}

void EnsureNotificationsLoaded() {
    StandInState& state = State();
    if (state.notificationsLoaded) return;
    // Set before the file is read, so a store that is missing or damaged is tried once and not
    // again on every frame through DeliverDueNotifications.
    state.notificationsLoaded = true;
    const fs::path path = NotificationStorePath();
    std::error_code error;
    // No file is the normal first start: the list stays empty and nothing is logged.
    if (!fs::exists(path, error)) return;
    auto stored = ReadNotificationStore(path);
    if (!stored) {
        // Keep the damaged file for a person to look at; the next save starts a fresh store.
        engine::Log::EngineError("sdk: notification store unreadable ({}), set aside",
                                 stored.GetError().Message());
        fs::rename(path, path.string() + ".bad", error);
        return;
    }
    state.notifications = std::move(*stored);
}

// Scheduling an id that is already in the list replaces the old entry, so an id rings under its
// latest time and payload only.
void ScheduleNotification(ScheduledNotification notification) {
    EnsureNotificationsLoaded();
    auto& list = State().notifications;
    // Has to run before the move below, because the comparison reads notification.id through a
    // reference.
    std::erase_if(list, [&](const ScheduledNotification& n) { return n.id == notification.id; });
    list.push_back(std::move(notification));
    SaveNotifications();
}

// An unknown id is ignored and the file isn't rewritten.
void CancelNotification(std::int32_t id) {
    EnsureNotificationsLoaded();
    auto& list = State().notifications;
    if (std::erase_if(list, [&](const ScheduledNotification& n) { return n.id == id; }) > 0)
        SaveNotifications();
}

// Runs every frame, and writes the store only when something was delivered. One-shot entries leave
// the list after delivery; repeating ones stay and move to their next time.
void DeliverDueNotifications() {
    EnsureNotificationsLoaded();
    auto& list = State().notifications;
    // One reading of the clock serves the whole pass, so all entries are judged against the same
    // instant and a repeat moved past it can't come due again within the pass.
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    bool changed = false;
    for (auto it = list.begin(); it != list.end();) {
        if (it->fireAtUtcMilliseconds > now) {
            ++it;
            continue;
        }
        // Posted and recorded while the entry is still in the list; after the erase below, the
        // iterator points at the next entry.
        MessageBus::Instance().Post(std::string(kCoreBridgeObject), "receiveLocalNotification", it->payload);
        Record({{"service", "notifications"}, {"event", "delivered"}, {"id", it->id}});
        changed = true;
        if (it->intervalMilliseconds > 0) {
            // Repeats missed while the game was stopped come as one delivery, like a phone's tray.
            // Times and intervals are bounded when read, so this stays far from overflow.
            const std::int64_t missed = (now - it->fireAtUtcMilliseconds) / it->intervalMilliseconds + 1;
            // Moves to the first time after now while keeping the rhythm. With a time of 1000, an
            // interval of 500 and now at 2300, missed is 1300 / 500 + 1 = 3 and the next time is
            // 2500. Exactly on time, missed is 1, so the new time still lies in the future.
            it->fireAtUtcMilliseconds += missed * it->intervalMilliseconds;
            ++it;
        } else {
            it = list.erase(it);
        }
    }
    if (changed) SaveNotifications();
}

// ---- Consent ----

fs::path ConsentPath() { return DataFolder() / "consent.json"; }

// No file, or one that can't be read, counts as not agreed.
bool StoredConsent() {
    auto stored = ReadJsonObjectFile(ConsentPath());
    if (!stored) return false;
    return stored->value("agreed", false);
}

// A failed write is only logged: AnswerConsent still reports the answer to the game, but
// StoredConsent won't show it.
void StoreConsent(bool agreed) {
    const nlohmann::json value = {{"agreed", agreed},
                                  {"answeredUtcMilliseconds", engine::WallClock::UtcNowMilliseconds()}};
    if (auto saved = WriteFileAtomic(ConsentPath(), engine::io::DumpJson(value) + "\n"); !saved) {
        engine::Log::EngineWarning("sdk: consent not kept: {}", saved.GetError().Message());
    }
}

void ShowConsentDialog(std::string receiver) {
    StandInState& state = State();
    // Stored before any answer is given, since AnswerConsent sends to this receiver and would
    // otherwise find no dialog open. A second dialog takes the place of one still waiting, whose
    // receiver then gets no answer.
    state.consentReceiver = std::move(receiver);
    // A fixed answer wins over the page, so scripted and test runs never wait on the dialog.
    const ConsentMode configured = kConsent.Get();
    if (configured == ConsentMode::Yes) {
        AnswerConsent(true);
    } else if (configured == ConsentMode::No) {
        AnswerConsent(false);
    } else if (state.answerer) {
        state.answerer->AskConsent();
    }
    // "ask" without a page: stays open until one registers and answers.
}

// ---- Files ----

engine::Status CopyInto(const fs::path& folder, const std::string& source) {
    std::error_code error;
    if (source.empty() || !fs::is_regular_file(source, error))
        return engine::Error("no image file at " + source);
    const fs::path name = fs::path(source).filename();
    fs::create_directories(folder, error);
    // An existing folder is no error for create_directories, so this fires on real failures.
    if (error) return engine::Error("cannot create " + folder.string());
    fs::copy_file(source, folder / name, fs::copy_options::overwrite_existing, error);
    if (error) return engine::Error("cannot copy into " + folder.string() + ": " + error.message());
    return {};
}

// The name becomes a file name in the report folder, so path separators are excluded, as are a
// leading dot and more than 64 characters. "daily-1" passes; "a/b" and "../x" don't.
bool IsSafeTableName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

void AppendReportRow(const std::string& table, std::string row) {
    if (!IsSafeTableName(table)) {
        engine::Log::EngineWarning("sdk: report table name refused: {}", table);
        return;
    }
    // One row is one line in the log. A line break inside the text would look like a second row,
    // so it becomes a space.
    std::replace(row.begin(), row.end(), '\n', ' ');
    std::replace(row.begin(), row.end(), '\r', ' ');
    AppendWholeLine(ReportFolder() / (table + ".log"), row + '\n');
}

// ---- Network ----

// In the phone SDK's words.
std::string Reachability() {
    switch (engine::CurrentReachability()) {
        case engine::Reachability::None:
            return "none";
        case engine::Reachability::CarrierData:
            return "mobile";
        case engine::Reachability::LocalNetwork:
            return "wifi";
    }
    // Reached only for a value outside the cases above; it is treated like a local network.
    return "wifi";
}

// Gives 0 for no network, 1 for wifi and 2 for mobile data.
std::int32_t NetworkStatusCode() {
    const std::string type = Reachability();
    if (type == "none") return 0;
    return type == "wifi" ? 1 : 2;
}

void CheckReachability() {
    StandInState& state = State();
    const std::string now = Reachability();
    // False on the first look, when there is no earlier value to compare with.
    const bool changed = state.lastReachability && *state.lastReachability != now;
    // Stored before the early return, so a lost connection is remembered though nobody is told.
    // Going from wifi to none sends nothing; going from none back to wifi then counts as a change
    // and sends "wifi".
    state.lastReachability = now;
    if (!changed || now == "none") return;
    for (const auto& receiver : state.networkReceivers) {
        MessageBus::Instance().Post(receiver, "onNetWorkAviable", now);
    }
}

// ---- Cloud configuration ----

void LoadCloudConfiguration(const std::string& code) {
    const fs::path file = ShippedFile(kCloudConfigFile.Get());
    auto loaded = ReadJsonObjectFile(file);
    if (!loaded) {
        engine::Log::EngineWarning("sdk: cloud configuration not loaded: {}", loaded.GetError().Message());
        // A failed load also drops the values of an earlier one, so reads fall back to the
        // callers' defaults. No refresh message is sent.
        State().cloud = nlohmann::json::object();
        return;
    }
    // The new values go in before the message is posted, so a receiver that reads the
    // configuration in response finds them.
    State().cloud = std::move(*loaded);
    MessageBus::Instance().Post(std::string(kCoreBridgeObject), "refreshCloudConfig", code);
}

// Looks up argument 2, the key, inside the section named by argument 1; argument 0 isn't read. The
// pointer leads into State().cloud and is good only until the next load or reset, so callers use
// it at once and don't keep it. Null means that the section or key is absent, or that the section
// isn't an object.
const nlohmann::json* CloudValue(const SdkArgs& args) {
    const nlohmann::json& cloud = State().cloud;
    auto section = cloud.find(Str(args, 1));
    if (section == cloud.end() || !section->is_object()) return nullptr;
    auto value = section->find(Str(args, 2));
    return value == section->end() ? nullptr : &*value;
}

// ---- Class table ----

SdkValue None() { return std::monostate{}; }

// Works on the passed state and must not call State() itself: it runs inside the initializer of
// State()'s static object, and entering that again is undefined. The lambdas may call State(),
// because they run later, once the object exists.
void AddClasses(StandInState& state) {
    namespace N = SdkClassNames;
    // Adding the same class and method twice keeps the later entry.
    auto add = [&](std::string_view className, std::string method, Method run, bool personal = false) {
        state.classes[std::string(className)].methods[std::move(method)] =
            MethodEntry{std::move(run), personal};
    };
    for (auto name : {N::kCJavaBridge, N::kSystemProperty, N::kAdTestView, N::kApkDownloadManager}) {
        // The lookup alone creates the empty class, which is enough for Load to succeed.
        state.classes[std::string(name)];
    }

    // Promotion utility: start-up, cloud configuration, notifications, web view.
    add(N::kPromotionUtils, "initPromotionSdk", [](const SdkArgs&) { return None(); });
    // A method that does nothing is still listed: its call is recorded and returns an empty value,
    // whereas an unlisted one is logged as a warning.
    add(N::kPromotionUtils, "setEngineInit", [](const SdkArgs&) { return None(); });
    add(N::kPromotionUtils, "unInitPromotionSdk", [](const SdkArgs&) { return None(); });
    add(N::kPromotionUtils, "pullCloudConfigData", [](const SdkArgs& a) {
        LoadCloudConfiguration(Str(a, 0));
        return None();
    });
    add(N::kPromotionUtils, "setNotify", [](const SdkArgs& a) {
        ScheduledNotification n;
        n.id = static_cast<std::int32_t>(Int(a, 2));
        n.title = Str(a, 3);
        n.content = Str(a, 4);
        n.showDate = Str(a, 5);
        // A negative interval becomes 0, which means no repeat. The upper limit is the one
        // ReadNotificationStore applies, so a saved interval can be read back.
        n.intervalMilliseconds = std::clamp<std::int64_t>(Int(a, 6), 0, kMaxNotificationMilliseconds);
        n.payload = Str(a, 7);
        const auto fireAt = ParseNotificationTime(n.showDate);
        // A bad time stops here, before ScheduleNotification, so an earlier notification with the
        // same id stays scheduled.
        if (!fireAt) {
            engine::Log::EngineError("sdk: notification {} has a malformed time \"{}\", not scheduled", n.id,
                                     n.showDate);
            return None();
        }
        n.fireAtUtcMilliseconds = *fireAt;
        ScheduleNotification(std::move(n));
        return None();
    });
    add(N::kPromotionUtils, "cancelNotify", [](const SdkArgs& a) {
        CancelNotification(static_cast<std::int32_t>(Int(a, 1)));
        return None();
    });
    add(N::kPromotionUtils, "startWebView", [](const SdkArgs& a) {
        const std::string url = Str(a, 0);
        if (!engine::Device::IsWebUrl(url)) {
            engine::Log::EngineWarning("sdk: web view refused a non-web address");
            return None();
        }
        // The setting only holds back the browser; the address check above runs and logs either
        // way.
        if (kWebViewOpens.Get()) {
            if (auto opened = engine::Device::LaunchBrowser(url); !opened) {
                engine::Log::EngineWarning("sdk: {}", opened.GetError().Message());
            }
        }
        return None();
    });
    add(N::kPromotionUtils, "getOriginaChannel", [](const SdkArgs&) -> SdkValue { return kChannel.Get(); });
    add(N::kPromotionUtils, "getUniquePsuedoID", [](const SdkArgs&) -> SdkValue { return DeviceId(); });

    // Data report class: lifecycle data events.
    for (const char* event : {"onPause", "onResume", "onGameExit"}) {
        add(N::kDataUtil, event, [](const SdkArgs&) { return None(); });
    }
    // Does nothing with the id; the entry exists so that the call is recorded, with the id masked.
    add(
        N::kDataUtil, "setAttributionDeviceId", [](const SdkArgs&) { return None(); }, true);
    // The public values carry the advertising id among others, so the whole text is masked.
    add(
        N::kDataUtil, "setExtralPublicValues",
        [](const SdkArgs& a) {
            // Kept in full, for getPublicValues returns exactly this text; the masking applies to
            // the record alone.
            State().publicValues = Str(a, 0);
            return None();
        },
        true);
    add(N::kDataUtil, "getPublicValues", [](const SdkArgs&) -> SdkValue { return State().publicValues; });
    add(N::kDataUtil, "setDoReport", [](const SdkArgs& a) {
        State().doReport = Bool(a, 0);
        return None();
    });
    add(N::kDataUtil, "getDoReport", [](const SdkArgs&) -> SdkValue { return State().doReport; });

    // Cloud helper: typed reads of the local cloud configuration, the default when absent.
    add(N::kCloudHelperProxy, "getIntValue", [](const SdkArgs& a) -> SdkValue {
        const auto* v = CloudValue(a);
        // A fractional number, a text or a bool under the key gives the caller's default from
        // argument 3: 2.5 is not cut to 2.
        return v && v->is_number_integer() ? static_cast<std::int32_t>(v->get<std::int64_t>())
                                           : static_cast<std::int32_t>(Int(a, 3));
    });
    add(N::kCloudHelperProxy, "getLongValue", [](const SdkArgs& a) -> SdkValue {
        const auto* v = CloudValue(a);
        return v && v->is_number_integer() ? v->get<std::int64_t>() : Int(a, 3);
    });
    add(N::kCloudHelperProxy, "getBooleanValue", [](const SdkArgs& a) -> SdkValue {
        const auto* v = CloudValue(a);
        return v && v->is_boolean() ? v->get<bool>() : Bool(a, 3);
    });
    add(N::kCloudHelperProxy, "getDoubleValue", [](const SdkArgs& a) -> SdkValue {
        const auto* v = CloudValue(a);
        // Whole numbers are accepted as well, so a configured 3 reads as 3.0.
        if (v && v->is_number()) return v->get<double>();
        // The default counts only if it was passed as a double; an integer default gives 0.0.
        return a.size() > 3 && std::holds_alternative<double>(a[3]) ? std::get<double>(a[3]) : 0.0;
    });
    add(N::kCloudHelperProxy, "getStringValue", [](const SdkArgs& a) -> SdkValue {
        const auto* v = CloudValue(a);
        return v && v->is_string() ? v->get<std::string>() : Str(a, 3);
    });
    add(N::kCloudHelperProxy, "getData", [](const SdkArgs& a) -> SdkValue {
        const nlohmann::json& cloud = State().cloud;
        auto section = cloud.find(Str(a, 1));
        // Returns the whole section as JSON text, or an empty text when there is none. Unlike
        // CloudValue, it doesn't ask that the section be an object.
        return section == cloud.end() ? std::string() : engine::io::DumpJson(*section);
    });

    add(N::kReportUtils, "reportData", [](const SdkArgs& a) {
        AppendReportRow(Str(a, 0), Str(a, 1));
        return None();
    });

    add(N::kAdUtils, "registeredNetWorkChangeReceiver", [](const SdkArgs& a) {
        auto& receivers = State().networkReceivers;
        const std::string name = Str(a, 1);
        if (!name.empty() && std::find(receivers.begin(), receivers.end(), name) == receivers.end()) {
            receivers.push_back(name);
        }
        // Takes the baseline at registration, so a change that happens before the next frame is
        // still noticed. An existing baseline stays, or a change not yet announced to the other
        // receivers would be lost.
        if (!State().lastReachability) State().lastReachability = Reachability();
        return None();
    });

    // Device information.
    add(N::kBaseNativeUtil, "init", [](const SdkArgs&) { return None(); });
    add(N::kBaseNativeUtil, "getAndroidId", [](const SdkArgs&) -> SdkValue { return DeviceId(); });
    add(N::kBaseNativeUtil, "getTotalDiskSpace",
        [](const SdkArgs&) -> SdkValue { return ReadDeviceFigures().totalDiskBytes; });
    add(N::kBaseNativeUtil, "getFreeDiskSpace",
        [](const SdkArgs&) -> SdkValue { return ReadDeviceFigures().freeDiskBytes; });
    add(N::kBaseNativeUtil, "getMaxCpuFreq",
        [](const SdkArgs&) -> SdkValue { return ReadDeviceFigures().maxCpuFrequencyMHz; });
    add(N::kBaseNativeUtil, "getNumberOfCPUCores",
        [](const SdkArgs&) -> SdkValue { return ReadDeviceFigures().cpuCores; });
    add(N::kBaseNativeUtil, "getTotalRamSpace",
        [](const SdkArgs&) -> SdkValue { return ReadDeviceFigures().totalMemoryBytes; });
    add(N::kBaseNativeUtil, "getFreeRamSpace",
        [](const SdkArgs&) -> SdkValue { return ReadDeviceFigures().freeMemoryBytes; });
    add(N::kBaseNativeUtil, "getModel", [](const SdkArgs&) -> SdkValue { return ReadDeviceFigures().model; });
    add(N::kBaseNativeUtil, "getOSVersion",
        [](const SdkArgs&) -> SdkValue { return ReadDeviceFigures().osVersion; });
    add(N::kBaseNativeUtil, "getVersionName",
        [](const SdkArgs&) -> SdkValue { return engine::Device::AppVersion(); });
    add(N::kBaseNativeUtil, "getVersionCode",
        [](const SdkArgs&) -> SdkValue { return static_cast<std::int32_t>(kVersionCode.Get()); });
    add(N::kBaseNativeUtil, "isHasGooglePlayServices",
        [](const SdkArgs&) -> SdkValue { return engine::Device::HasPlayServices(); });
    add(N::kBaseNativeUtil, "isNotificationsEnabled",
        [](const SdkArgs&) -> SdkValue { return kNotificationsAllowed.Get(); });
    add(N::kBaseNativeUtil, "hasNotch", [](const SdkArgs&) -> SdkValue { return kHasNotch.Get(); });
    add(N::kBaseNativeUtil, "getCurrentNetStatue",
        [](const SdkArgs&) -> SdkValue { return NetworkStatusCode(); });
    add(N::kBaseNativeUtil, "doRateUsAtGP", [](const SdkArgs&) { return None(); });
    add(N::kBaseNativeUtil, "getDeviceAdIdFromEngine", [](const SdkArgs& a) {
        // With the setting off, the request gets no answer at all, as opposed to an empty one,
        // which lets the game's own waiting be exercised.
        if (!kAdvertisingIdAnswers.Get()) return None();
        const std::int64_t due = engine::WallClock::UtcNowMilliseconds() + kAdvertisingIdDelayMs.Get();
        // Without a receiver name in argument 1, the answer goes to the default receiver.
        std::string receiver = Str(a, 1).empty() ? std::string(kNativeUtilAlias) : Str(a, 1);
        MessageBus::Instance().PostAt(due, std::move(receiver), "onAndroidGAIDCallBack", AdvertisingId());
        return None();
    });
    add(N::kNativeUtil, "getCurrentNetStatue",
        [](const SdkArgs&) -> SdkValue { return NetworkStatusCode(); });

    add(N::kBitmapUtil, "saveImageToGalleryByFilePath", [](const SdkArgs& a) -> SdkValue {
        auto saved = CopyInto(GalleryFolder(), Str(a, 1));
        if (!saved) engine::Log::EngineWarning("sdk: gallery save failed: {}", saved.GetError().Message());
        // The result tells the game whether the copy was made; the reason for a failure appears
        // only in the log.
        return saved.HasValue();
    });

    add(N::kCommons, "doRateUsAtGP", [](const SdkArgs&) { return None(); });
    add(N::kCommons, "showToast", [](const SdkArgs&) { return None(); });
    add(N::kCommons, "copyToClipboar", [](const SdkArgs&) { return None(); });
    add(N::kCommons, "printKeyHash", [](const SdkArgs&) { return None(); });

    // Consent dialog.
    add(N::kGdprController, "showGDPRDialog", [](const SdkArgs& a) {
        ShowConsentDialog(Str(a, 1));
        return None();
    });
    // This check and the next read the same stored answer, so they can't differ.
    add(N::kGdprController, "checkIfGDPRAgreedAdStayInformed",
        [](const SdkArgs&) -> SdkValue { return StoredConsent(); });
    add(N::kGdprController, "checkIfGDPRAgreedPolicyUpdates",
        [](const SdkArgs&) -> SdkValue { return StoredConsent(); });
    add(N::kGdprController, "checkIsGDPREnforcedCountry",
        [](const SdkArgs&) -> SdkValue { return kConsentEnforced.Get(); });
    add(N::kGdprController, "setGDPRAgreedAdStayInformed", [](const SdkArgs& a) {
        StoreConsent(Bool(a, 1));
        return None();
    });
    add(N::kGdprController, "setDebug", [](const SdkArgs&) { return None(); });

    add(N::kLoginUtils, "loginInit", [](const SdkArgs&) { return None(); });

    add(N::kShareUtils, "shareToSystem", [](const SdkArgs& a) {
        auto copied = CopyInto(ShareFolder(), Str(a, 3));
        if (!copied) engine::Log::EngineWarning("sdk: share failed: {}", copied.GetError().Message());
        std::string answer = copied ? "1" : "0";
        // Once set, the setting replaces the result, even when the copy failed; the copy itself is
        // attempted regardless.
        if (kShareAnswer.IsSet()) answer = kShareAnswer.Get();
        // Every share sheet answers, or the game would refuse the next share.
        MessageBus::Instance().Post(std::string(kShareBridgeObject), "shareCallBack", answer);
        return None();
    });
}

// Built at the first call, whichever function makes it, so code that runs during static
// initialization can use it without depending on the order of other globals.
StandInState& State() {
    static StandInState state = [] {
        StandInState made;
        AddClasses(made);
        return made;
    }();
    return state;
}

bool IsConfiguredMissing(std::string_view className) {
    const std::vector<std::string> missing = kMissingClasses.Get();
    return std::find(missing.begin(), missing.end(), className) != missing.end();
}

}  // namespace

std::string AppId() { return kAppId.Get(); }

// ---- Handles ----

SdkClassHandle SdkClassHandle::Load(std::string_view className, std::string_view notFoundPrefix,
                                    engine::LogLevel level) {
    const auto& classes = State().classes;
    // An empty name, an unknown class and one listed as missing all end alike: a log line at the
    // caller's level and an empty handle, on which calls do nothing.
    if (className.empty() || !classes.contains(std::string(className)) || IsConfiguredMissing(className)) {
        engine::Log::Write(level, engine::LogSource::Game,
                           std::string(notFoundPrefix) + std::string(className));
        return {};
    }
    return SdkClassHandle(std::string(className));
}

SdkValue SdkClassHandle::CallStaticWith(std::string_view method, const SdkArgs& args) const {
    // A call on an empty handle isn't recorded; its only trace is the log line from Load.
    if (!IsValid()) return std::monostate{};
    const auto& classes = State().classes;
    auto found = classes.find(m_className);
    if (found == classes.end()) return std::monostate{};
    // Looked up before the arguments are recorded, because the method's entry decides whether they
    // are masked. For an unknown method there is no such entry, and its line is written without
    // arguments.
    auto entry = found->second.methods.find(std::string(method));
    nlohmann::json line = {{"class", m_className}, {"method", method}};
    if (entry == found->second.methods.end()) {
        engine::Log::EngineWarning("sdk: {} has no method {}", m_className, method);
        line["unknown"] = true;
        Record(std::move(line));
        return std::monostate{};
    }
    nlohmann::json recorded = nlohmann::json::array();
    for (const SdkValue& arg : args) recorded.push_back(ToJson(arg, entry->second.personalArgs));
    line["args"] = std::move(recorded);
    // Written before the method runs, so a call that throws is in the record too, and ahead of any
    // line the method records itself.
    Record(std::move(line));
    try {
        return entry->second.run(args);
    } catch (const std::exception& error) {
        engine::Log::EngineError("sdk: {}.{} failed: {}", m_className, method, error.what());
        return std::monostate{};
    }
}

// ---- Life ----

void SdkFrame() {
    if (MessageBus::Instance().IsShutDown()) return;
    DeliverDueNotifications();
    CheckReachability();
    MessageBus::Instance().Pump();
}

// A second start is ignored, even with other hooks, until a stop or reset. The hooks must stay
// alive until StopSdkStandIn, which removes the callback through the kept pointer.
void StartSdkStandIn(engine::FrameHooks& hooks) {
    StandInState& state = State();
    if (state.hooks) return;
    EnsureNotificationsLoaded();
    state.hooks = &hooks;
    state.hookId = hooks.Add(engine::FramePhase::Input, [] { SdkFrame(); });
}

void StartSdkStandIn() { StartSdkStandIn(engine::World::Current().Hooks()); }

// Removes the hook first, so no further frame is run from it, then shuts the bus down. The rest of
// the state stays in memory; clearing that is left to ResetSdkStandIn. Without an earlier start,
// only the bus is affected.
void StopSdkStandIn() {
    StandInState& state = State();
    if (state.hooks) state.hooks->Remove(state.hookId);
    state.hooks = nullptr;
    state.hookId = 0;
    MessageBus::Instance().Shutdown();
}

void ResetSdkStandIn() {
    StandInState& state = State();
    // Cleared together with the list, so the next use reads the store again and the scheduled
    // notifications come back from the file.
    state.notificationsLoaded = false;
    state.notifications.clear();
    state.answerer = nullptr;
    state.consentReceiver.reset();
    state.networkReceivers.clear();
    state.lastReachability.reset();
    state.cloud = nlohmann::json::object();
    state.publicValues.clear();
    state.doReport = true;
    state.hooks = nullptr;
    state.hookId = 0;
    MessageBus::Instance().Reset();
}

// ---- Consent ----

void SetConsentAnswerer(ConsentAnswerer* answerer) {
    StandInState& state = State();
    state.answerer = answerer;
    // A dialog opened before the page registered is put to it now; otherwise it would wait
    // forever. Passing null only unregisters and leaves the dialog open.
    if (answerer && state.consentReceiver) answerer->AskConsent();
}

void AnswerConsent(bool agreed) {
    StandInState& state = State();
    // Stored before the message is posted, so a receiver that checks the consent in response sees
    // the new answer.
    StoreConsent(agreed);
    Record({{"service", "consent"}, {"event", "answered"}, {"agreed", agreed}});
    // An answer without a dialog is still stored and recorded; there is just no receiver to tell.
    if (!state.consentReceiver) {
        engine::Log::EngineInfo("sdk: consent answered with no dialog open");
        return;
    }
    MessageBus::Instance().Post(*state.consentReceiver, "onGDPRAgree", agreed ? "true" : "false");
    // Closes the dialog only after its receiver name has been used. A further answer then counts
    // as one with no dialog open.
    state.consentReceiver.reset();
}

bool IsConsentPending() { return State().consentReceiver.has_value(); }

// ---- Notifications ----

fs::path NotificationStorePath() { return DataFolder() / "notifications.json"; }

// All or nothing: one malformed entry fails the whole store, and EnsureNotificationsLoaded then
// sets the file aside. The version number in the file isn't looked at.
engine::Result<std::vector<ScheduledNotification>> ReadNotificationStore(const fs::path& path) {
    auto stored = ReadJsonObjectFile(path);
    if (!stored) return stored.GetError();
    auto list = stored->find("notifications");
    if (list == stored->end() || !list->is_array())
        return engine::Error("no notification list in " + path.string());
    if (list->size() > kMaxStoredNotifications)
        return engine::Error("too many notifications in " + path.string());
    std::vector<ScheduledNotification> result;
    for (const auto& entry : *list) {
        if (!entry.is_object()) return engine::Error("malformed notification entry");
        ScheduledNotification n;
        const auto id = BoundedInteger(entry, "id", std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max());
        const auto fireAt = BoundedInteger(entry, "fireAtUtcMilliseconds", -kMaxNotificationMilliseconds,
                                           kMaxNotificationMilliseconds);
        // An absent interval means no repeat, but one that is present and wrong, such as 1.5 or
        // -1, is an error. BoundedInteger alone couldn't tell the two apart.
        const auto interval =
            entry.contains("intervalMilliseconds")
                ? BoundedInteger(entry, "intervalMilliseconds", 0, kMaxNotificationMilliseconds)
                : std::optional<std::int64_t>(0);
        if (!id || !fireAt || !interval)
            return engine::Error(
                "malformed notification entry: id, time or interval missing or out of range");
        n.id = static_cast<std::int32_t>(*id);
        n.fireAtUtcMilliseconds = *fireAt;
        n.intervalMilliseconds = *interval;
        n.title = StringField(entry, "title");
        n.content = StringField(entry, "content");
        n.showDate = StringField(entry, "showDate");
        n.payload = StringField(entry, "payload");
        result.push_back(std::move(n));
    }
    return result;
}

// Returns a copy, so changes to it don't affect what is scheduled.
std::vector<ScheduledNotification> ScheduledNotifications() {
    EnsureNotificationsLoaded();
    return State().notifications;
}

// Reads a local time of exactly 19 characters and turns it into UTC milliseconds. Any other
// length, a wrong separator or a field out of range gives no value; nothing is trimmed or
// corrected.
std::optional<std::int64_t> ParseNotificationTime(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    static constexpr std::string_view kPattern = "dddd-dd-dd/dd:dd:dd";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        // A 'd' in the pattern asks for a digit, and any other character must match itself. The
        // length check above keeps the index inside the pattern.
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    // Depends on the pattern check, after which these positions hold digits only. "30" gives 3 *
    // 10 + 0 = 30, and four digits at most can't overflow an int.
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    engine::LocalDateTime local;
    local.year = number(0, 4);
    local.month = number(5, 2);
    local.day = number(8, 2);
    local.hour = number(11, 2);
    local.minute = number(14, 2);
    local.second = number(17, 2);
    static constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table, so 00 and 13 never reach it. Hour, minute
    // and second need no lower limit, as digits alone can't form a negative number.
    if (local.month < 1 || local.month > 12 || local.day < 1 || local.day > kDaysInMonth[local.month - 1] ||
        local.hour > 23 || local.minute > 59 || local.second > 59) {
        return std::nullopt;
    }
    return engine::WallClock::FromLocal(local);
}

// Acts as if the player had tapped the notification: its payload is posted like a delivery,
// whether or not it is due. The entry stays scheduled and still fires at its time. Returns false
// for an unknown id.
bool TapNotification(std::int32_t id) {
    EnsureNotificationsLoaded();
    for (const auto& n : State().notifications) {
        if (n.id != id) continue;
        MessageBus::Instance().Post(std::string(kCoreBridgeObject), "receiveLocalNotification", n.payload);
        Record({{"service", "notifications"}, {"event", "tapped"}, {"id", id}});
        return true;
    }
    return false;
}

// The stand-in's state goes back with the process reset, like the game's own statics.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, &ResetSdkStandIn);

}  // namespace platform
