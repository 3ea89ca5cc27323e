#pragma once
// The link to the analytics and remote-configuration service. Made at the player's answer to the
// privacy question; collection follows that answer. Events, user properties and data-request
// errors raised before the service is ready wait and go once it is; after a refusal nothing is
// collected and nothing waits. The remote values are fetched once per run and applied on the main
// thread, each on its own: a value that does not convert is logged and skipped.

#include "core/GameErrorCode.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "platform/analytics/Analytics.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The value's name, as the error event sends it.
[[nodiscard]] std::string_view GameErrorCodeName(GameErrorCode code);

class AnalyticsServiceManager final : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "AnalyticsServiceManager";
    // Events with parameters waiting for readiness, at most.
    static constexpr std::size_t kMaxHeldEvents = 256;

    [[nodiscard]] static AnalyticsServiceManager* Instance() { return s_instance.Get(); }
    // The player's answer. The first call makes the component on its persistent object; a later
    // one only changes the answer (and the collection switch once the service is ready).
    static void Initialize(bool isAgree);
    [[nodiscard]] static bool isAgreeGDPR();
    [[nodiscard]] static bool isServiceInit();

    // The built-in defaults of the remote keys, as handed to the service.
    [[nodiscard]] static std::map<std::string, platform::RemoteValue> DefaultsConfig();
    void SetDefaultsConfig();
    // Writes every remote value to its target, each converted on its own.
    void GetRemoteConfig();
    void InitRemoteConfig() { GetRemoteConfig(); }
    // The remote values were applied this run.
    [[nodiscard]] bool IsConfigApplied() const { return m_configApplied; }

    // The event, at once when the service is ready, else when it becomes ready.
    void LogEvent(std::string_view eventName);
    static void LogEventStatic(std::string_view eventName);
    void LogEventAna(std::string_view eventName) { LogEventStatic(eventName); }
    void ReportEvent(std::string_view name, std::vector<platform::AnalyticsParameter> parameters);
    // Before readiness the first message per code is kept.
    static void ReportGameErrorEvent(GameErrorCode code, std::string_view message);
    // The ad rules call it at every rewarded-video reward.
    void ReportRewardVideoShownEvent();

    // 10, 20, 30 and 50 completed pictures set "completed_user"; other counts do nothing.
    static void SetCompletedUserPropertyTimes(int count);
    static void SetCompletedUserProperty(std::string_view userType);
    // Keeps the value for readiness (once per property and value).
    static void SetUserProperty(std::string_view key, std::string_view userType);

    // The replays at readiness.
    void ReportUserProperty();
    void ReportLogEvent();

    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What the service's continuations hand to the frame loop; they run on its threads and may
    // outlive the component.
    struct Inbox {
        std::atomic<int> dependencyStatus{-1};
        std::atomic<bool> isConfigFetched{false};
    };

    void InitAnalyticsService();
    void OnDependencies(platform::DependencyStatus status);
    void FetchDataAsync();
    static void FetchComplete(platform::FetchOutcome outcome);

    static inline engine::Handle<AnalyticsServiceManager> s_instance;
    std::shared_ptr<Inbox> m_inbox = std::make_shared<Inbox>();
    bool m_dependenciesHandled = false;
    bool m_configApplied = false;
    double time = 0.0;
};
