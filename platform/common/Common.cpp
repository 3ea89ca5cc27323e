/*
 * Gives the service classes their shared ground: folders, masked ids, ids kept on disk, JSON-line
 * logs and delayed jobs. Log lines from all recorders end in AppendWholeLine, behind one
 * process-wide lock. Each DelayedWorker has a thread and joins a shared list when made. With a
 * virtual clock attached, the workers are gated: a frame hook moves the time, then waits while
 * each worker runs what is due, which keeps the jobs in step with frames. Without that gate they
 * run on their own as the clock allows.
 */
#include "platform/common/Common.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Setting.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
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
const engine::Setting<std::string> kCrashAppId{"crash.appId", "5f3c9a1b2e",
                                               "app id of the crash reports service (10 hexadecimal digits)"};

}  // namespace

std::string AttributionDeveloperKey() { return kAttributionKey.Get(); }
std::string CrashAppId() { return kCrashAppId.Get(); }

fs::path DataFolder() { return engine::Folders::Persistent(); }

fs::path ShippedFile(const fs::path& file) {
    // Compares the whole first path component: "assets/config/a.json" moves under the asset folder
    // as "config/a.json", while "assets2/a.json" and absolute paths come back unchanged. An empty
    // path has no first component to look at, hence the check before it.
    if (file.is_relative() && !file.empty() && *file.begin() == "assets")
        return engine::Folders::Assets() / file.lexically_relative("assets");
    return file;
}

fs::path LogFolder() {
    const std::string configured = kLogFolder.Get();
    if (!configured.empty()) return configured;
    return DataFolder() / "platform-logs";
}

namespace {

// SipHash-2-4: a keyed hash, so a short id cannot be found again by hashing every candidate
// without the installation's key.
std::uint64_t SipHash(const std::array<std::uint64_t, 2>& key, std::string_view text) {
    // These constants, the rotations and the round counts belong to the algorithm. Changing one
    // changes each mask, and new log lines would no longer match old ones.
    std::uint64_t v0 = 0x736f6d6570736575ull ^ key[0];
    std::uint64_t v1 = 0x646f72616e646f6dull ^ key[1];
    std::uint64_t v2 = 0x6c7967656e657261ull ^ key[0];
    std::uint64_t v3 = 0x7465646279746573ull ^ key[1];
    const auto rotl = [](std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
    const auto round = [&] {
        v0 += v1, v1 = rotl(v1, 13), v1 ^= v0, v0 = rotl(v0, 32);
        v2 += v3, v3 = rotl(v3, 16), v3 ^= v2;
        v0 += v3, v3 = rotl(v3, 21), v3 ^= v0;
        v2 += v1, v1 = rotl(v1, 17), v1 ^= v2, v2 = rotl(v2, 32);
    };
    // Takes in one 64-bit word with two rounds, the "2" in the name; the four closing rounds below
    // are the "4".
    const auto compress = [&](std::uint64_t m) {
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    };
    // The length rounded down to full words: 21 bytes give 16, so two words go through the loop
    // and five bytes are left over.
    const std::size_t whole = text.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        // Builds the word lowest byte first, whatever the machine's byte order. The cast to
        // unsigned char stops bytes from 0x80 up from being sign-extended over the others.
        for (int b = 0; b < 8; ++b) m |= std::uint64_t{static_cast<unsigned char>(text[i + b])} << (8 * b);
        compress(m);
    }
    // The last word carries the length modulo 256 in its top byte and the zero to seven leftover
    // bytes below. "abc" gives 0x0300000000636261, and an empty text still gets one word.
    std::uint64_t last = std::uint64_t{text.size() & 0xff} << 56;
    for (std::size_t i = whole; i < text.size(); ++i)
        last |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * (i - whole));
    compress(last);
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) round();
    return v0 ^ v1 ^ v2 ^ v3;
}

// Accepts 32 hex digits with trailing white space, since the key file ends in a newline. The check
// comes first because stoull throws on text it can't read; sixteen digits each then fit 64 bits
// exactly.
std::optional<std::array<std::uint64_t, 2>> ParseKey(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.size() != 32 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return std::nullopt;
    return std::array<std::uint64_t, 2>{std::stoull(text.substr(0, 16), nullptr, 16),
                                        std::stoull(text.substr(16), nullptr, 16)};
}

// The key is remembered together with the folder it belongs to, so a changed data folder leads to
// another lookup. An empty folder means nothing is cached.
struct MaskKeyCache {
    std::mutex mutex;
    fs::path folder;
    std::array<std::uint64_t, 2> key{};
};

MaskKeyCache& KeyCache() {
    static MaskKeyCache cache;
    return cache;
}

const engine::Setting<std::string> kMaskKey{
    "platform.maskKey", "", "this installation's masking key (32 hex digits); empty: made once and kept"};

// Random per installation, kept in the data folder so lines about one id match across runs.
std::array<std::uint64_t, 2> MaskKey() {
    const fs::path folder = DataFolder();
    MaskKeyCache& cache = KeyCache();
    // Held through reading, making and writing, so two threads asking first can't each make a key.
    std::lock_guard lock(cache.mutex);
    if (!cache.folder.empty() && cache.folder == folder) return cache.key;
    const fs::path path = folder / kMaskKeyFileName;
    std::optional<std::array<std::uint64_t, 2>> key;
    std::optional<std::string> stored;
    if (auto text = engine::io::ReadText(path)) stored = *text;
    // A configured key wins, and the file holds it too: the native account library reads it there.
    const std::optional<std::array<std::uint64_t, 2>> configured = ParseKey(kMaskKey.Get());
    // A stored key counts just when none is configured. If the file is damaged, ParseKey gives
    // nothing and a new key is made below.
    if (stored && !configured) key = ParseKey(*stored);
    // The file already holds the configured key, so it isn't written again. The parsed numbers are
    // compared, so upper or lower case makes no difference.
    if (!key && configured && stored && ParseKey(*stored) == configured) key = configured;
    if (!key) {
        if (!kMaskKey.Get().empty() && !configured)
            engine::Log::EngineWarning("platform: {} is not 32 hex digits; not used", kMaskKey.Key());
        key = configured ? *configured
                         : std::array<std::uint64_t, 2>{engine::Random::Entropy(), engine::Random::Entropy()};
        // Padded to sixteen digits each, since ParseKey wants exactly 32: the halves 1 and 2 are
        // written as fifteen zeros and a 1, then fifteen zeros and a 2. If writing fails, the key
        // still serves this run from the cache.
        if (auto written = WriteFileAtomic(path, fmt::format("{:016x}{:016x}\n", (*key)[0], (*key)[1]));
            !written)
            engine::Log::EngineWarning("platform: masking key not kept: {}", written.GetError().Message());
        std::error_code ignored;
        // Owner access alone: whoever has the key can hash candidate ids and compare them with the
        // log.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ignored);
    }
    cache.folder = folder;
    cache.key = *key;
    return *key;
}

[[maybe_unused]] const bool kMaskKeyResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] {
        MaskKeyCache& cache = KeyCache();
        std::lock_guard lock(cache.mutex);
        // Clearing the folder is enough, as MaskKey doesn't use the cached key without it.
        cache.folder.clear();
    });

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // Goes through unsigned char because tolower is undefined for negative values.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

}  // namespace

// Called for its side effect: the key is loaded or made, and its file written, before anything
// needs masking.
void EnsureMaskKey() { static_cast<void>(MaskKey()); }

std::string MaskId(std::string_view id) {
    // An empty id stays empty, so a log shows that it was missing and not that some id was there.
    if (id.empty()) return "";
    // A fixed form, "#" and sixteen hex digits. The same id gives the same text as long as the key
    // stays the same.
    return fmt::format("#{:016x}", SipHash(MaskKey(), id));
}

bool IsIdentifierName(std::string_view name) {
    const std::string lowered = Lowered(name);
    // "id", "card_id", "cardId"; not "paid" or "valid".
    const bool camelId = name.size() > 2 && name.ends_with("Id");
    if (lowered == "id" || lowered.ends_with("_id") || lowered.ends_with("-id") || camelId) return true;
    // Found anywhere in the lowered name, so the match is broad: "token_count" counts as an
    // identifier too.
    for (const char* part : {"userid", "playerid", "accountid", "deviceid", "uuid", "gaid", "adid", "idfa",
                             "idfv", "advertising", "android", "token", "email", "phone"}) {
        if (lowered.find(part) != std::string::npos) return true;
    }
    return false;
}

bool LooksLikeDeviceId(std::string_view value) {
    // Groups of 8, 4, 4, 4 and 12 hex digits, 36 characters with the dashes. Either case passes,
    // and what the digits say is not looked at.
    static constexpr std::string_view kShape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    if (value.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool hex = std::isxdigit(static_cast<unsigned char>(value[i])) != 0;
        if (kShape[i] == '-' ? value[i] != '-' : !hex) return false;
    }
    return true;
}

// Text is masked for its name or its shape, a number just for its name. Other kinds pass
// unchanged, and nested objects or arrays are not searched, so callers mask field by field.
nlohmann::json MaskIfIdentifier(std::string_view name, const nlohmann::json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return IsIdentifierName(name) || LooksLikeDeviceId(text) ? nlohmann::json(MaskId(text)) : value;
    }
    // Hashes the number's text, so 42 and "42" get the same mask and their lines can be matched.
    if (value.is_number() && IsIdentifierName(name)) return MaskId(value.dump());
    return value;
}

engine::Status WriteFileAtomic(const fs::path& path, std::string_view text) {
    // A bare file name has no parent, and then there is no folder to make.
    if (path.has_parent_path()) {
        if (engine::Status made = engine::io::CreateFolders(path.parent_path()); !made) return made;
    }
    return engine::io::WriteText(path, text);
}

namespace {
// Keyed by full path, so the same file name under another data folder has an id of its own.
struct KeptIds {
    std::map<fs::path, std::pair<std::string, bool>> ids;  // the id and whether it is on disk
};
KeptIds& TheKeptIds() {
    static KeptIds kept;
    return kept;
}
[[maybe_unused]] const bool kKeptIdsResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { TheKeptIds().ids.clear(); });
}  // namespace

std::string KeptId(const std::string& fileName, const std::function<std::string()>& make,
                   const std::function<bool(std::string_view)>& valid) {
    const fs::path path = DataFolder() / fileName;
    // Both names refer into the map, so assigning to them updates the entry. A new entry starts
    // with an empty id that is not stored.
    auto& [id, stored] = TheKeptIds().ids[path];
    if (id.empty()) {
        if (auto text = engine::io::ReadText(path)) {
            std::string_view read = *text;
            // Drops the newline added on writing, which would otherwise make the id fail its
            // check.
            while (!read.empty() && std::isspace(static_cast<unsigned char>(read.back())))
                read.remove_suffix(1);
            if (valid(read)) {
                id = std::string(read);
                stored = true;
            } else {
                engine::Log::EngineWarning("platform: {} is damaged ({} bytes); a new id replaces it",
                                           fileName, text->size());
            }
        }
        // Runs when the file was missing, unreadable or damaged. The entry is still marked as not
        // stored, so the new id is written just below.
        if (id.empty()) id = make();
    }
    // After a failed write the flag stays false: the caller gets the id anyway, and the next call
    // tries the same id again.
    if (!stored) {
        if (auto written = WriteFileAtomic(path, id + "\n"); !written)
            engine::Log::EngineWarning("platform: {} not kept yet: {}", fileName,
                                       written.GetError().Message());
        else
            stored = true;
    }
    return id;
}

engine::Result<nlohmann::json> ReadJsonObjectFile(const fs::path& path) {
    auto text = engine::io::ReadText(path);
    if (!text) return text.GetError();
    // With exceptions off, bad JSON comes back as a discarded value. The check below turns that,
    // and valid JSON such as [1], into an error.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object())
        return engine::Error("not a JSON object: " + path.string());
    return parsed;
}

namespace {
// One lock for all recorders, since different recorder objects may name the same file.
std::mutex& RecorderMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

fs::path JsonLinesRecorder::Path() const { return LogFolder() / m_fileName; }

void JsonLinesRecorder::Record(nlohmann::json line) const { RecordTo(Path(), std::move(line)); }

void JsonLinesRecorder::RecordTo(const fs::path& path, nlohmann::json line) {
    // Wrapped so that the time can be added: 5 becomes {"value":5}.
    if (!line.is_object()) line = nlohmann::json{{"value", std::move(line)}};
    // The engine's wall clock (safe from any thread): the game's own time in reproducible runs.
    if (!line.contains("time")) line["time"] = engine::WallClock::UtcNowMilliseconds();
    // Invalid UTF-8 in a caller's text must not turn a record into an exception.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    AppendWholeLine(path, text);
}

void AppendWholeLine(const fs::path& path, std::string_view line) {
    std::lock_guard lock(RecorderMutex());
    std::error_code error;
    // The error isn't looked at here: without the folder, opening the file fails and that is
    // reported.
    fs::create_directories(path.parent_path(), error);
    // O_APPEND puts each write at the file's current end, also when others append. O_CLOEXEC keeps
    // the descriptor out of programs started meanwhile.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::EngineWarning("platform: cannot append to {}", path.string());
        return;
    }
    // One write per line keeps lines whole even when another process appends too; a line cut short
    // (a full disk) is taken back, so the file never holds half a line before the next one.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const ssize_t n = ::write(fd, line.data(), line.size());
    if (n != static_cast<ssize_t>(line.size())) {
        // If the file had 1000 bytes and 50 of 120 were written, it is cut back to 1000. With
        // nothing written, or the old length unknown, it is left alone.
        if (n > 0 && before >= 0 && ::ftruncate(fd, before) != 0) {
            engine::Log::EngineWarning("platform: cannot take back a cut line in {}", path.string());
        }
        engine::Log::EngineWarning("platform: line not kept in {}: short write", path.string());
    }
    ::close(fd);
}

// A missing file gives an empty list. Lines that don't parse, blank ones among them, are skipped,
// so the result may be shorter than the file.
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

// Counts from the steady clock's own starting point, so differences have a meaning but a reading
// is not a date.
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
    // Removes an earlier hook first, so attaching again doesn't leave two of them writing the
    // time.
    Detach();
    m_world = &world;
    m_hookId = world.Hooks().Add(engine::FramePhase::Input, [this] {
        // Rounded: thirty frames of a thirtieth of a second are 1000 ms, not 999.
        m_now.store(std::llround(m_world->Time().realtimeSinceStartup * 1000.0), std::memory_order_release);
    });
}

// Does nothing when not attached. The last reading stays in m_now.
void FrameClock::Detach() {
    if (m_world) m_world->Hooks().Remove(m_hookId);
    m_world = nullptr;
}

namespace {

// The workers alive and how the frame loop drives them. Workers are made and dropped on the main
// thread; the list is locked because their threads start while it is read.
struct StandInClockLink {
    std::mutex mutex;
    std::vector<DelayedWorker*> workers;
    // Kept here as well as in each worker, so a worker made later starts in the right state.
    bool gated = false;
    engine::World* world = nullptr;
    engine::FrameHooks::Id hook = 0;
};

StandInClockLink& Link() {
    static StandInClockLink link;
    return link;
}

const SteadyClock& Steady() {
    static const SteadyClock clock;
    return clock;
}

// Never destroyed: its destructor would reach into a world long gone at process exit.
FrameClock& WorldFrameClock() {
    static FrameClock* clock = new FrameClock();
    return *clock;
}

// Null stands for the steady clock. Atomic, because worker threads read it while the main thread
// attaches or detaches.
std::atomic<const StandInClock*> g_defaultClock{nullptr};

// Hands out a copy, so callers talk to the workers without holding the list's lock. A job that
// makes a worker needs that lock.
std::vector<DelayedWorker*> Workers() {
    StandInClockLink& link = Link();
    std::lock_guard lock(link.mutex);
    return link.workers;
}

// The same into a list the caller keeps: the frame loop asks every frame.
void CopyWorkers(std::vector<DelayedWorker*>& into) {
    StandInClockLink& link = Link();
    std::lock_guard lock(link.mutex);
    into.assign(link.workers.begin(), link.workers.end());
}

}  // namespace

const StandInClock& DefaultClock() {
    // Looked up on each call, so a reference kept by a caller would miss a later attach or detach.
    const StandInClock* attached = g_defaultClock.load(std::memory_order_acquire);
    return attached ? *attached : Steady();
}

void AttachStandInClock(engine::World& world, std::int64_t startUtcMilliseconds) {
    // Takes down an earlier attachment, so there is one hook and one world at a time.
    DetachStandInClock();
    StandInClockLink& link = Link();
    const bool reproducible = world.GetClockMode() == engine::ClockMode::Virtual;
    // Clock first, then the jobs it made due, all before any other Input hook of the frame.
    WorldFrameClock().Attach(world);
    g_defaultClock.store(&WorldFrameClock(), std::memory_order_release);
    // Set already here, so code that asks for the time before the first frame gets the start time
    // and not the real one.
    if (reproducible) engine::WallClock::SetFixedUtcMilliseconds(startUtcMilliseconds);
    link.world = &world;
    link.hook = world.Hooks().Add(engine::FramePhase::Input, [reproducible, startUtcMilliseconds] {
        if (!reproducible) return;
        // The wall clock moves before the jobs run, so their log lines carry this frame's time: a
        // start of 1,000,000 and a frame clock of 33 give 1,000,033.
        engine::WallClock::SetFixedUtcMilliseconds(startUtcMilliseconds +
                                                   WorldFrameClock().NowMilliseconds());
        RunDueStandInJobs();
    });
    {
        // Set before the existing workers are told, so one made in between picks up the new state
        // from its constructor.
        std::lock_guard lock(link.mutex);
        link.gated = reproducible;
    }
    for (DelayedWorker* worker : Workers()) worker->SetGated(reproducible);
}

void DetachStandInClock() {
    StandInClockLink& link = Link();
    if (!link.world) return;
    link.world->Hooks().Remove(link.hook);
    WorldFrameClock().Detach();
    g_defaultClock.store(nullptr, std::memory_order_release);
    // Remembered before it is cleared, because the wall clock was fixed just in the gated case and
    // has to be released at the end.
    const bool wasGated = link.gated;
    {
        std::lock_guard lock(link.mutex);
        link.gated = false;
    }
    for (DelayedWorker* worker : Workers()) worker->SetGated(false);
    if (wasGated) engine::WallClock::SetFixedUtcMilliseconds(std::nullopt);
    link.world = nullptr;
    link.hook = 0;
}

void RunDueStandInJobs() {
    // A job may post to another worker for now: go round until a whole pass ran nothing.
    thread_local std::vector<DelayedWorker*> workers;
    // If A's job posts to B, which stands earlier in the list, pass one runs A, pass two B, and
    // pass three finds nothing. The limit of 64 keeps a job that reposts itself without delay from
    // hanging the frame.
    for (int pass = 0; pass < 64; ++pass) {
        std::size_t ran = 0;
        CopyWorkers(workers);
        for (DelayedWorker* worker : workers) ran += worker->RunDue();
        if (ran == 0) return;
    }
    engine::Log::EngineWarning("platform: stand-in jobs keep posting jobs for now; the rest waits a frame");
}

DelayedWorker::DelayedWorker(std::string name) : m_name(std::move(name)) {
    StandInClockLink& link = Link();
    {
        std::lock_guard lock(link.mutex);
        link.workers.push_back(this);
        // Read under the same lock as the registration, so a change of gate can't slip between the
        // two.
        m_gated = link.gated;
    }
    // Started last, because Run uses the other members at once.
    m_thread = std::thread([this] { Run(); });
}

DelayedWorker::~DelayedWorker() {
    {
        StandInClockLink& link = Link();
        std::lock_guard lock(link.mutex);
        // Leaves the list before stopping, so later copies of it no longer hold this worker.
        std::erase(link.workers, this);
    }
    Stop();
}

void DelayedWorker::SetClock(const StandInClock* clock) {
    std::lock_guard lock(m_mutex);
    // Choose the clock before posting: due times already stored are not converted to the new one.
    // The wake-up makes a sleeping thread work out its wait again.
    m_clock = clock;
    m_wake.notify_all();
}

void DelayedWorker::SetGated(bool gated) {
    std::lock_guard lock(m_mutex);
    m_gated = gated;
    m_wake.notify_all();
}

void DelayedWorker::Post(std::int64_t delayMilliseconds, std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        engine::Log::EngineWarning("{}: stopped, job dropped", m_name);
        return;
    }
    // A negative delay counts as zero. At clock 1000, a delay of 50 is due at 1050 and one of -5
    // at 1000.
    const std::int64_t due = Clock().NowMilliseconds() + std::max<std::int64_t>(0, delayMilliseconds);
    m_jobs.push_back(Job{due, m_nextOrder++, std::move(job)});
    m_wake.notify_all();
}

std::size_t DelayedWorker::PendingCount() const {
    std::lock_guard lock(m_mutex);
    // A job that is running has already left the list and isn't counted.
    return m_jobs.size();
}

// The caller must hold m_mutex, as the name says; it isn't locked here.
bool DelayedWorker::HasDueJobLocked() const {
    const std::int64_t now = Clock().NowMilliseconds();
    return std::any_of(m_jobs.begin(), m_jobs.end(), [now](const Job& job) { return job.due <= now; });
}

// Opens the gate, lets the worker's own thread run what is due, and blocks until that is done. The
// count takes in jobs that those jobs posted for now.
std::size_t DelayedWorker::RunDue() {
    std::unique_lock lock(m_mutex);
    // From its own thread this would wait for itself.
    if (m_stopping || IsOnWorkerThread()) return 0;
    const std::uint64_t before = m_finished;
    m_releasing = true;
    m_wake.notify_all();
    // Both conditions are needed: a running job has left the list, so without m_busy the wait
    // could end while it still runs. With nothing due it doesn't wait at all.
    m_settled.wait(lock, [this] { return m_stopping || (!m_busy && !HasDueJobLocked()); });
    // Closes the gate again, so jobs falling due later wait for the next call.
    m_releasing = false;
    return static_cast<std::size_t>(m_finished - before);
}

void DelayedWorker::Stop() {
    {
        std::lock_guard lock(m_mutex);
        // A repeated call finds the thread gone and returns.
        if (m_stopping && !m_thread.joinable()) return;
        m_stopping = true;
        m_jobs.clear();
        m_wake.notify_all();
        // Releases a RunDue that is waiting for jobs just cleared.
        m_settled.notify_all();
    }
    // Joined after the lock is released, since Run needs the mutex to leave its loop. When a job
    // stops its own worker, the thread is detached, as a thread can't join itself.
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
        m_thread.join();
    else if (m_thread.joinable())
        m_thread.detach();
}

void DelayedWorker::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_jobs.empty() || (m_gated && !m_releasing)) {
            // Gives up the mutex while sleeping. The loop then checks everything afresh, so a
            // wake-up without a cause does no harm.
            m_wake.wait(lock);
            continue;
        }
        // Earliest due first; equal times go by posting order, so two jobs due at 100 run in the
        // order they were posted.
        auto next = std::min_element(m_jobs.begin(), m_jobs.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        const std::int64_t wait = next->due - Clock().NowMilliseconds();
        if (wait > 0) {
            // Gated, the clock stands still until the next frame: nothing more to do now.
            if (m_gated) {
                m_wake.wait(lock);
                continue;
            }
            // A manual clock moves without notifying anyone, so never sleep long on it.
            m_wake.wait_for(lock, std::chrono::milliseconds(std::min<std::int64_t>(wait, 5)));
            continue;
        }
        // Taken out and erased before unlocking, because a Post during the job may move the
        // vector's elements and leave the iterator dangling.
        std::function<void()> job = std::move(next->run);
        m_jobs.erase(next);
        m_busy = true;
        // The job runs unlocked, so it can post more work or call Stop without blocking on this
        // mutex.
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        // RunDue takes the difference of two readings of this counter as its result, so it goes up
        // before the waiter is woken.
        ++m_finished;
        m_settled.notify_all();
    }
    m_settled.notify_all();
}

}  // namespace platform
