#include "platform/common/Common.h"

#include "engine/core/Log.h"
#include "engine/core/Setting.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace platform {
namespace fs = std::filesystem;
namespace {

const engine::Setting<std::string> kLogFolder{
    "platform.logFolder", "", "where the stand-ins write their JSON lines (else <data>/platform-logs)"};
// Keys the game hands to the attribution and crash services when it starts them. They are declared
// here, where every stand-in links, so a settings file may name them in any program.
const engine::Setting<std::string> kAttributionKey{"attribution.developerKey", "",
                                                   "developer key of the attribution service"};
const engine::Setting<std::string> kCrashAppId{"crash.appId", "", "app id of the crash reports service"};

}  // namespace

fs::path DataFolder() { return engine::Folders::Persistent(); }

fs::path LogFolder() {
    const std::string configured = kLogFolder.Get();
    if (!configured.empty()) return configured;
    return DataFolder() / "platform-logs";
}

std::string MaskId(std::string_view id) {
    if (id.empty()) return "";
    // FNV-1a: stable across runs and builds, so two log lines about one id can still be matched.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : id) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return fmt::format("#{:016x}", hash);
}

engine::Status WriteFileAtomic(const fs::path& path, std::string_view text) {
    if (path.has_parent_path()) {
        if (engine::Status made = engine::io::CreateFolders(path.parent_path()); !made) return made;
    }
    return engine::io::WriteText(path, text);
}

engine::Result<nlohmann::json> ReadJsonObjectFile(const fs::path& path) {
    auto text = engine::io::ReadText(path);
    if (!text) return text.GetError();
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object())
        return engine::Error("not a JSON object: " + path.string());
    return parsed;
}

namespace {
std::mutex& RecorderMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

fs::path JsonLinesRecorder::Path() const { return LogFolder() / m_fileName; }

void JsonLinesRecorder::Record(nlohmann::json line) const { RecordTo(Path(), std::move(line)); }

void JsonLinesRecorder::RecordTo(const fs::path& path, nlohmann::json line) {
    if (!line.is_object()) line = nlohmann::json{{"value", std::move(line)}};
    // The system clock, not the game's: lines are written from the stand-ins' threads too.
    if (!line.contains("time")) {
        line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    }
    // Invalid UTF-8 in a caller's text must not turn a record into an exception.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(RecorderMutex());
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::EngineWarning("platform: cannot append to {}", path.string());
        return;
    }
    // One write per line keeps lines whole even when another process appends too.
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n != static_cast<ssize_t>(text.size()))
        engine::Log::EngineWarning("platform: short write to {}", path.string());
    ::close(fd);
}

std::vector<nlohmann::json> ReadJsonLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

std::int64_t SteadyClock::NowMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t ManualClock::NowMilliseconds() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void ManualClock::Advance(std::int64_t milliseconds) {
    std::lock_guard lock(m_mutex);
    m_now += milliseconds;
}

void FrameClock::Attach(engine::World& world) {
    Detach();
    m_world = &world;
    m_hookId = world.Hooks().Add(engine::FramePhase::Input, [this] {
        m_now.store(static_cast<std::int64_t>(m_world->Time().realtimeSinceStartup * 1000.0),
                    std::memory_order_release);
    });
}

void FrameClock::Detach() {
    if (m_world) m_world->Hooks().Remove(m_hookId);
    m_world = nullptr;
}

StandInClock& DefaultClock() {
    static SteadyClock clock;
    return clock;
}

DelayedWorker::DelayedWorker(std::string name) : m_name(std::move(name)), m_clock(&DefaultClock()) {
    m_thread = std::thread([this] { Run(); });
}

DelayedWorker::~DelayedWorker() { Stop(); }

void DelayedWorker::SetClock(const StandInClock* clock) {
    std::lock_guard lock(m_mutex);
    m_clock = clock ? clock : &DefaultClock();
    m_wake.notify_all();
}

void DelayedWorker::Post(std::int64_t delayMilliseconds, std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        engine::Log::EngineWarning("{}: stopped, job dropped", m_name);
        return;
    }
    const std::int64_t due = m_clock->NowMilliseconds() + std::max<std::int64_t>(0, delayMilliseconds);
    m_jobs.push_back(Job{due, m_nextOrder++, std::move(job)});
    m_wake.notify_all();
}

std::size_t DelayedWorker::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void DelayedWorker::Stop() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping && !m_thread.joinable()) return;
        m_stopping = true;
        m_jobs.clear();
        m_wake.notify_all();
    }
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
        m_thread.join();
    else if (m_thread.joinable())
        m_thread.detach();
}

void DelayedWorker::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_jobs.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto next = std::min_element(m_jobs.begin(), m_jobs.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        const std::int64_t wait = next->due - m_clock->NowMilliseconds();
        if (wait > 0) {
            // A manual clock moves without notifying anyone, so never sleep long on it.
            m_wake.wait_for(lock, std::chrono::milliseconds(std::min<std::int64_t>(wait, 5)));
            continue;
        }
        std::function<void()> job = std::move(next->run);
        m_jobs.erase(next);
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace platform
