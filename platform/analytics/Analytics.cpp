/*
 * Records analytics calls as JSON lines, and plays a remote configuration service out of a local
 * JSON file. Both classes keep their state in an Impl behind a mutex, and a DelayedWorker runs
 * their continuations later on its own thread. Settings and log paths are read on the calling
 * thread and copied into the posted job, so a later change does not reach a job already waiting.
 * Remote values pass through stages: Fetch parks a new set, Activate makes it current, and
 * GetString looks there before the defaults. Shutdown stops the worker for good; Reset puts a new
 * one in its place.
 */
#include "platform/analytics/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"
#include "engine/core/WallClock.h"

#include <mutex>
#include <optional>

namespace platform {

namespace {

// The recorder holds just the file name. Its Path() asks for the log folder on each call, so a
// changed folder setting is followed although this object is built once.
const JsonLinesRecorder& AnalyticsRecorder() {
    static const JsonLinesRecorder recorder("analytics.jsonl");
    return recorder;
}

const JsonLinesRecorder& RemoteRecorder() {
    static const JsonLinesRecorder recorder("remote-config.jsonl");
    return recorder;
}

using engine::Setting;
const engine::SettingEnum<DependencyStatus> kDependencies{
    "analytics.dependencies",
    DependencyStatus::Available,
    {{DependencyStatus::Available, {"available"}},
     {DependencyStatus::UnavailableMissing, {"missing"}},
     {DependencyStatus::UnavailableDisabled, {"disabled"}},
     {DependencyStatus::UnavailableInvalid, {"invalid"}},
     {DependencyStatus::UnavailableUpdateRequired, {"updateRequired"}},
     {DependencyStatus::UnavailableOther, {"other"}}},
    "the analytics dependency check's answer"};
const Setting<std::int64_t> kAnalyticsLatencyMs{"analytics.latencyMs", 50,
                                                "time to the dependency answer (ms)"};

// How the worker ends a fetch. Pending and Canceled are not failures: Pending completes with the
// status still pending, and Canceled leaves the fetch information as it was.
enum class FetchMode { Success, Failure, Throttled, Pending, Canceled };
const engine::SettingEnum<FetchMode> kFetchMode{"remoteConfig.fetch",
                                                FetchMode::Success,
                                                {{FetchMode::Success, {"success"}},
                                                 {FetchMode::Failure, {"failure"}},
                                                 {FetchMode::Throttled, {"throttled"}},
                                                 {FetchMode::Pending, {"pending"}},
                                                 {FetchMode::Canceled, {"canceled"}}},
                                                "how a remote configuration fetch ends"};
const Setting<std::string> kRemoteFile{"remoteConfig.file", "assets/config/remote-config.json",
                                       "the \"server's\" remote configuration values, a JSON object"};
const Setting<std::int64_t> kThrottleSeconds{"remoteConfig.throttleSeconds", 3600,
                                             "a throttled fetch ends this long after it was asked for"};
const Setting<std::int64_t> kRemoteLatencyMs{"remoteConfig.latencyMs", 100, "time to the fetch answer (ms)"};

// Turns a typed default into the text GetString hands out. Numbers go through the JSON writer, so
// the integer 3 becomes "3" and the double 3.0 becomes "3.0".
std::string ToText(const RemoteValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else
                return nlohmann::json(v).dump();
        },
        value);
}

// The same for values read from the file. A string is taken bare, because dump() would put quotes
// round it; null becomes "", and an object or array becomes compact JSON text.
std::string ToText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached just for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator lacks a case.
    return "UnavailableOther";
}

// ---- Analytics ----

struct Analytics::Impl {
    mutable std::mutex mutex;
    bool collection = true;
    // Taken on the frame loop by the set-up calls: the readiness replay logs from a worker.
    std::filesystem::path log;

    // Returns a copy, so the caller writes without holding the lock. Until a set-up call has
    // stored a path, and again after Reset, the path is worked out on the spot. It locks the mutex
    // itself, so don't call it with the mutex held.
    std::filesystem::path Log() {
        std::lock_guard lock(mutex);
        return log.empty() ? AnalyticsRecorder().Path() : log;
    }
    // The path is worked out before locking, which keeps the settings lookup outside the mutex.
    void TakeLogPath() {
        const auto path = AnalyticsRecorder().Path();
        std::lock_guard lock(mutex);
        log = path;
    }
    std::unique_ptr<DelayedWorker> worker = std::make_unique<DelayedWorker>("analytics");
};

Analytics& Analytics::Instance() {
    static Analytics instance;
    return instance;
}

Analytics::Analytics() : m_impl(std::make_unique<Impl>()) {}
Analytics::~Analytics() { Shutdown(); }

// The status is read and recorded at once, then handed over after the latency. With "missing" set
// and the default 50 ms, the line appears now and the continuation gets UnavailableMissing about
// 50 ms later, even if the setting changes in between.
void Analytics::CheckDependencies(std::function<void(DependencyStatus)> continuation) {
    const DependencyStatus status = kDependencies.Get();
    m_impl->TakeLogPath();
    JsonLinesRecorder::RecordTo(m_impl->Log(),
                                {{"call", "CheckDependencies"}, {"status", DependencyStatusName(status)}});
    m_impl->worker->Post(kAnalyticsLatencyMs.Get(), [status, continuation = std::move(continuation)] {
        // Calling an empty std::function throws, and on the worker's thread nothing would catch
        // it.
        if (continuation) continuation(status);
    });
}

void Analytics::SetCollectionEnabled(bool enabled) {
    m_impl->TakeLogPath();
    // Recorded before the lock below is taken: Log() locks the same mutex, which is not recursive.
    JsonLinesRecorder::RecordTo(m_impl->Log(), {{"call", "SetCollectionEnabled"}, {"enabled", enabled}});
    std::lock_guard lock(m_impl->mutex);
    m_impl->collection = enabled;
}

bool Analytics::IsCollectionEnabled() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->collection;
}

void Analytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void Analytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!IsCollectionEnabled()) {
        // A dropped event still leaves its name in the log, so a test can tell "dropped" from "not
        // sent".
        JsonLinesRecorder::RecordTo(m_impl->Log(), {{"event", name}, {"collected", false}});
        return;
    }
    // Made an object up front, so an event without parameters is recorded with {} and not null.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& parameter : parameters) {
        // Masked by name or by shape: the number 42 under "user_id" is written as a hash, under
        // "level" as 42. When two parameters share a name, the later one wins.
        std::visit([&](const auto& v) { values[parameter.name] = MaskIfIdentifier(parameter.name, v); },
                   parameter.value);
    }
    JsonLinesRecorder::RecordTo(m_impl->Log(), {{"event", name}, {"parameters", values}});
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!IsCollectionEnabled()) {
        JsonLinesRecorder::RecordTo(m_impl->Log(), {{"userProperty", name}, {"collected", false}});
        return;
    }
    // The property's name takes the place of a parameter name in the masking rule, so "user_id" is
    // hashed here too.
    JsonLinesRecorder::RecordTo(
        m_impl->Log(), {{"userProperty", name}, {"value", MaskIfIdentifier(name, std::string(value))}});
}

// Waiting jobs are dropped, and a running one is waited for unless this is called from that job.
// Later posts are dropped with a warning until Reset.
void Analytics::Shutdown() { m_impl->worker->Stop(); }

void Analytics::Reset() {
    // Done before locking: a running continuation may call back into this object and need the
    // mutex, and waiting for it with the mutex held would deadlock.
    Shutdown();
    std::lock_guard lock(m_impl->mutex);
    m_impl->collection = true;
    m_impl->log.clear();
    // A stopped worker does not start again, so it has to be replaced.
    m_impl->worker = std::make_unique<DelayedWorker>("analytics");
}

// ---- Remote configuration ----

struct RemoteConfig::Impl {
    mutable std::mutex mutex;
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> defaults;
    std::map<std::string, std::string, std::less<>> active;
    // Optional, so that "nothing fetched" differs from "fetched an empty object": after a file
    // holding {}, Activate returns true and leaves no active values.
    std::optional<std::map<std::string, std::string, std::less<>>> fetched;  // waiting for Activate
    FetchInfo info;
    std::filesystem::path log;  // taken by SetDefaults and Fetch: Activate runs on a worker
    // Declared last, so it is destroyed first, while the members its jobs use still exist.
    std::unique_ptr<DelayedWorker> worker = std::make_unique<DelayedWorker>("remote-config");
};

RemoteConfig& RemoteConfig::Instance() {
    static RemoteConfig instance;
    return instance;
}

RemoteConfig::RemoteConfig() : m_impl(std::make_unique<Impl>()) {}
// Jobs hold a plain pointer to the Impl, so the worker has to be stopped before the Impl goes.
RemoteConfig::~RemoteConfig() { Shutdown(); }

void RemoteConfig::SetDefaults(const std::map<std::string, RemoteValue>& defaults) {
    nlohmann::json recorded = nlohmann::json::object();
    const auto log = RemoteRecorder().Path();
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->log = log;
        // Each call replaces the whole set; a key missing from the new one loses its default.
        // Active values are not touched.
        m_impl->defaults.clear();
        for (const auto& [key, value] : defaults) {
            m_impl->defaults[key] = ToText(value);
            recorded[key] = ToText(value);
        }
    }
    JsonLinesRecorder::RecordTo(log, {{"call", "SetDefaults"}, {"defaults", recorded}});
}

void RemoteConfig::Fetch(std::int64_t cacheExpirationSeconds,
                         std::function<void(FetchOutcome)> continuation) {
    // Kept as text because it goes into both log lines and picks the branch below. The words
    // compared there must match the ones declared in kFetchMode; one without a branch of its own
    // ends as a failure.
    const std::string mode(kFetchMode.Name(kFetchMode.Get()));
    const std::string file = ShippedFile(kRemoteFile.Get()).string();
    const std::int64_t throttleMs = kThrottleSeconds.Get() * 1000;
    const auto log = RemoteRecorder().Path();
    // The cache time goes into the record alone; each call posts a job, however recent the last
    // fetch.
    JsonLinesRecorder::RecordTo(
        log, {{"call", "Fetch"}, {"cacheExpirationSeconds", cacheExpirationSeconds}, {"mode", mode}});
    Impl* impl = m_impl.get();
    {
        std::lock_guard lock(impl->mutex);
        impl->log = log;
    }
    // The wall clock is the frame loop's to move, so the fetch is stamped with the time it was asked for.
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    impl->worker->Post(kRemoteLatencyMs.Get(), [impl, mode, file, throttleMs, now, log,
                                                continuation = std::move(continuation)] {
        FetchOutcome outcome = FetchOutcome::Completed;
        {
            // Held while the file is read, so Info and GetString wait for a finished result. It is
            // released before the continuation runs, which may therefore call Info or Activate.
            std::lock_guard lock(impl->mutex);
            if (mode == "success") {
                auto loaded = ReadJsonObjectFile(file);
                if (loaded) {
                    std::map<std::string, std::string, std::less<>> values;
                    for (const auto& [key, value] : loaded->items()) values[key] = ToText(value);
                    // Replaces a set that was fetched but not activated. The failing branches
                    // leave such a set in place, so it can still be activated.
                    impl->fetched = std::move(values);
                    impl->info.lastFetchStatus = FetchStatus::Success;
                    impl->info.failureReason = FetchFailureReason::None;
                    impl->info.fetchTimeUtcMilliseconds = now;
                } else {
                    engine::Log::EngineWarning("remote config: {}", loaded.GetError().Message());
                    impl->info.lastFetchStatus = FetchStatus::Failure;
                    impl->info.failureReason = FetchFailureReason::Error;
                    outcome = FetchOutcome::Faulted;
                }
            } else if (mode == "throttled") {
                impl->info.lastFetchStatus = FetchStatus::Failure;
                impl->info.failureReason = FetchFailureReason::Throttled;
                // Counted from the time of asking, not of answering: asked at 1,000,000 with 3600
                // seconds, the throttle ends at 4,600,000.
                impl->info.throttledEndTimeUtcMilliseconds = now + throttleMs;
                outcome = FetchOutcome::Faulted;
            } else if (mode == "pending") {
                // The outcome stays Completed, so a caller has to look at Info() to see that no
                // values arrived.
                impl->info.lastFetchStatus = FetchStatus::Pending;
            } else if (mode == "canceled") {
                outcome = FetchOutcome::Canceled;
            } else {
                impl->info.lastFetchStatus = FetchStatus::Failure;
                impl->info.failureReason = FetchFailureReason::Error;
                outcome = FetchOutcome::Faulted;
            }
        }
        // Written before the continuation runs, so in the log this line comes ahead of an Activate
        // made from it.
        JsonLinesRecorder::RecordTo(log, {{"callback", "FetchComplete"}, {"mode", mode}});
        if (continuation) continuation(outcome);
    });
}

FetchInfo RemoteConfig::Info() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->info;
}

bool RemoteConfig::Activate() {
    std::filesystem::path log;
    std::size_t keys = 0;
    {
        std::lock_guard lock(m_impl->mutex);
        if (!m_impl->fetched) return false;
        // The active set is replaced, not merged: if "a" and "b" were active and the new set has
        // just "a", "b" falls back to its default.
        m_impl->active = std::move(*m_impl->fetched);
        m_impl->fetched.reset();
        log = m_impl->log;
        keys = m_impl->active.size();
    }
    if (!log.empty()) JsonLinesRecorder::RecordTo(log, {{"call", "Activate"}, {"keys", keys}});
    return true;
}

std::string RemoteConfig::GetString(std::string_view key) const {
    std::lock_guard lock(m_impl->mutex);
    // A key that is present wins even when its text is empty, so a null in the file hides the
    // default.
    if (auto found = m_impl->active.find(key); found != m_impl->active.end()) return found->second;
    if (auto found = m_impl->defaults.find(key); found != m_impl->defaults.end()) return found->second;
    return "";
}

void RemoteConfig::Shutdown() { m_impl->worker->Stop(); }

void RemoteConfig::Reset() {
    // Stopped before locking, because a fetch job in progress needs this mutex to finish.
    Shutdown();
    std::lock_guard lock(m_impl->mutex);
    m_impl->defaults.clear();
    m_impl->active.clear();
    m_impl->fetched.reset();
    m_impl->info = FetchInfo{};
    m_impl->log.clear();
    m_impl->worker = std::make_unique<DelayedWorker>("remote-config");
}

namespace {
// Tests start from a fresh SDK: collection on, nothing logged, no configuration fetched.
[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    Analytics::Instance().Reset();
    RemoteConfig::Instance().Reset();
});
}  // namespace

}  // namespace platform
