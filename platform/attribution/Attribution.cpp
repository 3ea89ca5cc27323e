/*
 * Writes attribution set-up, start and events as JSON lines, and supplies the installation's id.
 * The mutex guards the two keys and the started flag, which Start sets and each event line
 * reports. Keys and identifying event values are masked before they reach the log. The id comes
 * from a setting or from KeptId, so Reset here does not forget it.
 */
#include "platform/attribution/Attribution.h"
#include "engine/io/Io.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Setting.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "platform/common/Common.h"

#include <algorithm>
#include <random>

namespace platform {

namespace {
const engine::Setting<std::string> kAttributionId{
    "attribution.id", "",
    "the attribution service's device id; empty: made once and kept in the data folder"};

// "<milliseconds>-<random number>", as made below.
bool IsAttributionId(std::string_view id) {
    // Splits at the first dash: "1700000000000-42" passes, "-42" has an empty part, and "1-2-3"
    // fails because "2-3" is not all digits. Twenty digits are enough for the largest 64-bit
    // number.
    const std::size_t dash = id.find('-');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 20 &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string_view::npos && digits(id.substr(0, dash)) && digits(id.substr(dash + 1));
}

const JsonLinesRecorder& Recorder() {
    static const JsonLinesRecorder recorder("attribution.jsonl");
    return recorder;
}
}  // namespace

Attribution& Attribution::Instance() {
    static Attribution instance;
    return instance;
}

void Attribution::SetDeveloperKey(std::string_view key) {
    Recorder().Record({{"call", "SetDeveloperKey"}, {"key", MaskId(key)}});
    std::lock_guard lock(m_mutex);
    m_developerKey = key;
}

void Attribution::SetAppId(std::string_view appId) {
    Recorder().Record({{"call", "SetAppId"}, {"appId", appId}});
    std::lock_guard lock(m_mutex);
    m_appId = appId;
}

void Attribution::Start(std::string_view developerKey) {
    std::lock_guard lock(m_mutex);
    // Neither case stops the start. The key passed in is recorded, while the one set earlier stays
    // stored.
    if (developerKey.empty())
        engine::Log::EngineWarning("attribution: started without a developer key");
    else if (!m_developerKey.empty() && developerKey != m_developerKey) {
        engine::Log::EngineWarning("attribution: started with another key than the one set");
    }
    m_started = true;
    Recorder().Record({{"call", "Start"}, {"key", MaskId(developerKey)}, {"appId", m_appId}});
}

bool Attribution::IsStarted() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

void Attribution::TrackRichEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    nlohmann::json recorded = nlohmann::json::object();
    for (const auto& [key, value] : values) recorded[key] = MaskIfIdentifier(key, value);
    // IsStarted() takes the mutex, so this must not run with it held.
    Recorder().Record({{"event", name}, {"values", recorded}, {"started", IsStarted()}});
}

std::string Attribution::DeviceId() const {
    // A configured id is returned as it is, without the format check and without being written to
    // the data folder.
    if (std::string configured = kAttributionId.Get(); !configured.empty()) return configured;
    return KeptId(
        "attribution-id",
        [] {
            const std::uint64_t random = engine::Random::Entropy();
            // The time and 64 random bits together make a repeat very unlikely, even for two
            // installations set up in the same millisecond.
            return std::to_string(engine::WallClock::UtcNowMilliseconds()) + "-" + std::to_string(random);
        },
        IsAttributionId);
}

void Attribution::Reset() {
    std::lock_guard lock(m_mutex);
    m_developerKey.clear();
    m_appId.clear();
    m_started = false;
}

namespace {
// Tests start from an SDK that was never started.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { Attribution::Instance().Reset(); });
}  // namespace

}  // namespace platform
