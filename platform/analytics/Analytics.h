#pragma once
// Stand-in for the analytics and remote-configuration service. Events and user properties are
// recorded in <logs>/analytics.jsonl; remote values come from a local JSON file and fetches are
// recorded in <logs>/remote-config.jsonl. The dependency check and the fetch complete on the
// stand-in's own thread, as the phone service's continuations do.
//
// Settings, read when a call is made: analytics.dependencies ("available", or "missing",
// "disabled", "invalid", "updateRequired", "other"), analytics.latencyMs (50),
// remoteConfig.file ("assets/config/remote-config.json"), remoteConfig.fetch ("success" |
// "failure" | "throttled" | "pending" | "canceled"), remoteConfig.throttleSeconds (3600),
// remoteConfig.latencyMs (100).

#include "platform/common/Common.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableUpdateRequired,
    UnavailableOther
};
[[nodiscard]] std::string_view DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;
};

class Analytics {
public:
    static Analytics& Instance();
    Analytics();
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The continuation runs on the stand-in's thread.
    void CheckDependencies(std::function<void(DependencyStatus)> continuation);
    // Off: events and properties are dropped (recorded without their values).
    void SetCollectionEnabled(bool enabled);
    [[nodiscard]] bool IsCollectionEnabled() const;

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    void SetUserProperty(std::string_view name, std::string_view value);

    void Shutdown();
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };
// How the fetch task ended, as a task library would report it.
enum class FetchOutcome { Completed, Canceled, Faulted };

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FetchFailureReason failureReason = FetchFailureReason::None;
    std::int64_t throttledEndTimeUtcMilliseconds = 0;
    std::int64_t fetchTimeUtcMilliseconds = 0;  // of the last successful fetch; 0 before one
};

using RemoteValue = std::variant<std::string, std::int64_t, double, bool>;

class RemoteConfig {
public:
    static RemoteConfig& Instance();
    RemoteConfig();
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void SetDefaults(const std::map<std::string, RemoteValue>& defaults);
    // The continuation runs on the stand-in's thread, after Info() shows the outcome.
    void Fetch(std::int64_t cacheExpirationSeconds, std::function<void(FetchOutcome)> continuation);
    [[nodiscard]] FetchInfo Info() const;
    // Makes the last fetched values the active ones; false when there was nothing new.
    bool Activate();
    // The active value, else the default, else "". Numbers come back as text too.
    [[nodiscard]] std::string GetString(std::string_view key) const;

    void Shutdown();
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
