#pragma once
// Stand-in for the attribution SDK: nothing is sent anywhere; set-up, start and every rich event
// are recorded in <logs>/attribution.jsonl, which is what tests and a person look at.
// The developer key and the app id are settings ("attribution.developerKey", "app.id").

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class Attribution {
public:
    static Attribution& Instance();

    void SetDeveloperKey(std::string_view key);
    void SetAppId(std::string_view appId);
    void Start(std::string_view developerKey);
    [[nodiscard]] bool IsStarted() const;

    // Events before Start are recorded too, marked as not started (the SDK would hold them).
    void TrackRichEvent(std::string_view name, const std::map<std::string, std::string>& values);

    // The SDK's own id of this installation, kept in the data folder.
    [[nodiscard]] std::string DeviceId() const;

    void Reset();

private:
    mutable std::mutex m_mutex;
    std::string m_developerKey;
    std::string m_appId;
    bool m_started = false;
};

}  // namespace platform
