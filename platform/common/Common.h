#pragma once
// What every phone-service stand-in shares: where it keeps its files, the JSON-lines recorder its
// calls are written to, masking of personal ids, durable small-file writes, a clock tests can drive
// and the stand-ins' own background thread.

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
class World;
}

namespace platform {

// The attribution service's developer key, a setting ("attribution.developerKey").
[[nodiscard]] std::string AttributionDeveloperKey();
[[nodiscard]] std::string CrashAppId();

// The persistent data folder (engine::Folders::Persistent).
// A path under "assets/" names a shipped file: found in the game's assets folder from any working
// folder. Any other path is taken as it is.
[[nodiscard]] std::filesystem::path ShippedFile(const std::filesystem::path& file);
[[nodiscard]] std::filesystem::path DataFolder();
// Where the stand-ins write their JSON lines (setting "platform.logFolder"; default <data>/platform-logs).
[[nodiscard]] std::filesystem::path LogFolder();

// A personal id as it may appear in a log: a hash keyed with this installation's random key
// (kMaskKeyFileName in the data folder), stable across runs, never the id itself.
[[nodiscard]] std::string MaskId(std::string_view id);
inline constexpr std::string_view kMaskKeyFileName = "mask-key";
// Makes the key (and its file) now, so the native account library, which reads the file, seals
// with the same key.
void EnsureMaskKey();
// A name that says its value identifies a person or a device ("user_id", "gaid", "deviceId").
[[nodiscard]] bool IsIdentifierName(std::string_view name);
// A value shaped like a device or advertising id (a UUID).
[[nodiscard]] bool LooksLikeDeviceId(std::string_view value);
// The value as a recorded file may hold it: masked when its name or its shape says it is an id.
[[nodiscard]] nlohmann::json MaskIfIdentifier(std::string_view name, const nlohmann::json& value);

// The engine's durable whole-file write, creating the folder first.
engine::Status WriteFileAtomic(const std::filesystem::path& path, std::string_view text);
// An id made once by make and kept in the data folder's file fileName, so it survives restarts like
// a phone's id does. A stored text that valid refuses (a damaged file) is replaced, with a log
// line. While the file cannot be written (a full disk) the id made answers for the rest of the run
// and is written again at the next ask, so one run never has two identities. Main thread.
[[nodiscard]] std::string KeptId(const std::string& fileName, const std::function<std::string()>& make,
                                 const std::function<bool(std::string_view)>& valid);
// A JSON file that must hold an object; a missing or malformed file is an error (the caller logs it).
[[nodiscard]] engine::Result<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& path);

// Appends one JSON object per line to a file in the log folder; safe from any thread.
class JsonLinesRecorder {
public:
    explicit JsonLinesRecorder(std::string fileName) : m_fileName(std::move(fileName)) {}
    // Adds "time" (engine::WallClock, UTC milliseconds) when the line has none. Never fails
    // towards the caller.
    // Main thread: the log folder is a setting, and settings belong to the frame loop.
    void Record(nlohmann::json line) const;
    // Any thread, with the path the caller took on the main thread.
    static void RecordTo(const std::filesystem::path& path, nlohmann::json line);
    [[nodiscard]] std::filesystem::path Path() const;

private:
    std::string m_fileName;
};

// Appends line (ending in '\n') whole or not at all; safe from any thread.
void AppendWholeLine(const std::filesystem::path& path, std::string_view line);

// Reads every line of a recorder file (tests and the listing tools use it).
[[nodiscard]] std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path);

// Milliseconds on a monotonic clock. The stand-ins' timings (load latency, play time) use it, so a
// test can replace it with a ManualClock and decide when a video has finished.
class StandInClock {
public:
    virtual ~StandInClock() = default;
    [[nodiscard]] virtual std::int64_t NowMilliseconds() const = 0;
};

class SteadyClock final : public StandInClock {
public:
    [[nodiscard]] std::int64_t NowMilliseconds() const override;
};

class ManualClock final : public StandInClock {
public:
    [[nodiscard]] std::int64_t NowMilliseconds() const override;
    void Advance(std::int64_t milliseconds);

private:
    mutable std::mutex m_mutex;
    std::int64_t m_now = 0;
};

// Follows the world's real-time clock (virtual in headless runs), read at the start of each frame,
// so a video "plays" for frames of the game's own time. Detach before the world goes away.
class FrameClock final : public StandInClock {
public:
    FrameClock() = default;
    ~FrameClock() override { Detach(); }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    void Attach(engine::World& world);
    void Detach();
    [[nodiscard]] std::int64_t NowMilliseconds() const override {
        return m_now.load(std::memory_order_acquire);
    }

private:
    engine::World* m_world = nullptr;
    std::uint64_t m_hookId = 0;
    std::atomic<std::int64_t> m_now{0};
};

// A steady clock until AttachStandInClock, then the world's clock.
[[nodiscard]] const StandInClock& DefaultClock();

// Ties the stand-ins to the world's clock, from the first Input hook of each frame (attach before
// anything else hooks in). Workers without a clock of their own (SetClock) time their jobs on it:
// on a real clock that is wall time, as before. On a virtual clock the engine's wall clock
// (engine::WallClock) follows it too, starting at startUtcMilliseconds, and every frame begins by
// letting each worker run the jobs that are due and waiting until they have (still on the
// worker's own thread), so the same frames see the same answers at any machine speed.
void AttachStandInClock(engine::World& world, std::int64_t startUtcMilliseconds);
// At quit, after the stand-ins were shut down. The wall clock follows the system again.
void DetachStandInClock();
// The frame loop's part without a world (tests): lets every worker run what is due on its clock
// and waits for it. Jobs those jobs post for now run too.
void RunDueStandInJobs();

// One thread of a stand-in running jobs when their time comes, in due order (posting order for
// equal times). Stop drops what is pending and joins; jobs posted after it are dropped.
class DelayedWorker {
public:
    explicit DelayedWorker(std::string name);
    ~DelayedWorker();
    DelayedWorker(const DelayedWorker&) = delete;
    DelayedWorker& operator=(const DelayedWorker&) = delete;

    // nullptr: DefaultClock().
    void SetClock(const StandInClock* clock);
    void Post(std::int64_t delayMilliseconds, std::function<void()> job);
    void Stop();
    [[nodiscard]] bool IsOnWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    // Pending jobs (not counting one that runs now).
    [[nodiscard]] std::size_t PendingCount() const;

    // Gated: jobs run only inside RunDue, which returns once nothing due is left (reproducible runs).
    void SetGated(bool gated);
    // Returns how many jobs ran. Not from a job of this worker.
    std::size_t RunDue();

private:
    struct Job {
        std::int64_t due = 0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };
    void Run();
    [[nodiscard]] const StandInClock& Clock() const { return m_clock ? *m_clock : DefaultClock(); }
    [[nodiscard]] bool HasDueJobLocked() const;

    std::string m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::vector<Job> m_jobs;
    const StandInClock* m_clock = nullptr;
    std::uint64_t m_nextOrder = 0;
    bool m_stopping = false;
    bool m_gated = false;
    bool m_releasing = false;  // inside RunDue
    bool m_busy = false;       // a job is running
    std::uint64_t m_finished = 0;
    std::thread m_thread;
};

}  // namespace platform
