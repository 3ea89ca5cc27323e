/*
 * Parses a plain-text script of touches, keys, waits and named commands, then plays it into Input
 * and the World. ParseInputScript turns the whole text into a list of steps or fails at the first
 * bad line, so a script with a mistake never starts. ScriptedInputSource holds the list and a
 * cursor, and each Poll plays steps until one of them has to wait. Commands come from a table
 * shared by the process and from RegisterCommand. They have to be registered before Load, because
 * Load checks the script's words against the names known at that moment.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Runs of blanks count as one separator, so no empty word is ever returned. Carriage return is a
// blank too, which lets files with CRLF line ends parse: "up 0\r" gives "up" and "0".
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number: "12x" stops early and fails the end test, while "+5", an empty
// word and a value beyond 64 bits are refused by from_chars itself.
bool ParseInt(const std::string& text, std::int64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Bounds that keep frame and time sums far from overflow: a day of frames at 1000 per second,
// a year of seconds, and finger ids that fit any int.
constexpr std::int64_t kMaxWaitFrames = 86'400'000;
constexpr double kMaxWaitSeconds = 365.0 * 86400.0;
constexpr std::int64_t kMaxFingerId = 1'000'000;

// The range check is what makes the later casts of finger ids to int lossless. Negative ids are
// accepted down to the same bound.
bool ParseFinger(const std::string& text, std::int64_t& out) {
    return ParseInt(text, out) && out >= -kMaxFingerId && out <= kMaxFingerId;
}

bool ParseFloat(const std::string& text, double& out) {
    // from_chars for double is in GCC 12's library, but strtod keeps locale-free parsing simple too.
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The empty test is needed because strtod consumes nothing from "", which leaves end at the
    // start, and that is also the end of the text. isfinite turns away "inf", "nan" and overflow
    // such as "1e999".
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// A screenshot name stays inside the output folder: relative, with no "..".
bool IsContainedFileName(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    // Compares whole path parts, so "a..b.png" passes and "shots/../x.png" does not. Subfolders
    // are allowed, but a name ending in a slash has no file name and fails below.
    for (const auto& part : path)
        if (part == "..") return false;
    return path.has_filename();
}

Error LineError(int line, std::string_view message) {
    return Error{fmt::format("input script line {}: {}", line, message)};
}

}  // namespace

// Steps are checked here as far as possible, so that playback has no syntax errors to handle. The
// commands span lists the extra verbs to accept; their arguments are passed on unchecked, since
// only the handler knows what they mean.
Result<std::vector<InputScriptStep>> ParseInputScript(std::string_view text,
                                                      std::span<const std::string> commands) {
    std::vector<InputScriptStep> steps;
    int lineNumber = 0;
    std::size_t position = 0;
    // Position may equal the size once: for empty text, or after a final newline. That pass sees
    // an empty line and ends the loop.
    while (position <= text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // what a text editor shows.
        ++lineNumber;
        // A comment starts at the first '#' wherever it stands, even inside a word, so no argument
        // can contain that character.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }

        // A fresh step for each line, so fields that a verb does not set keep their defaults
        // instead of values from the line before.
        InputScriptStep step;
        step.line = lineNumber;
        const std::string& verb = words[0];
        const std::size_t argc = words.size() - 1;
        std::int64_t finger = 0;
        double x = 0.0, y = 0.0;

        if (verb == "down" || verb == "move") {
            // The count is tested first, and the || chain stops there, so words[1] to words[3] are
            // read only when they exist.
            if (argc != 3 || !ParseFinger(words[1], finger) || !ParseFloat(words[2], x) ||
                !ParseFloat(words[3], y))
                return LineError(lineNumber, fmt::format("expected '{} id x y'", verb));
            step.kind = verb == "down" ? InputScriptStep::Kind::Down : InputScriptStep::Kind::Move;
            step.finger = static_cast<int>(finger);
            step.position = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "up" || verb == "cancel") {
            if (argc != 1 || !ParseFinger(words[1], finger))
                return LineError(lineNumber, fmt::format("expected '{} id'", verb));
            step.kind = verb == "up" ? InputScriptStep::Kind::Up : InputScriptStep::Kind::Cancel;
            step.finger = static_cast<int>(finger);
        } else if (verb == "key") {
            if (argc != 1) return LineError(lineNumber, "expected 'key name'");
            step.kind = InputScriptStep::Kind::Key;
            step.key = KeyCodeFromName(words[1]);
            // None doubles as the "no such name" answer, so a script cannot ask for that key.
            if (step.key == KeyCode::None)
                return LineError(lineNumber, fmt::format("unknown key '{}'", words[1]));
        } else if (verb == "wait") {
            if (argc == 1 && words[1] == "idle") {
                // The two branches below parse straight into the step inside their conditions. If
                // the range test then fails, the half-filled step is dropped along with the error
                // return. The upper limits keep the sums made in RunSteps from overflowing.
                step.kind = InputScriptStep::Kind::WaitIdle;
            } else if (argc == 2 && words[1] == "frames" && ParseInt(words[2], step.frames) &&
                       step.frames >= 0 && step.frames <= kMaxWaitFrames) {
                step.kind = InputScriptStep::Kind::WaitFrames;
            } else if (argc == 2 && words[1] == "seconds" && ParseFloat(words[2], step.seconds) &&
                       step.seconds >= 0 && step.seconds <= kMaxWaitSeconds) {
                step.kind = InputScriptStep::Kind::WaitSeconds;
            } else {
                return LineError(lineNumber,
                                 "expected 'wait frames N' (N up to 86400000), 'wait seconds S' (up to a "
                                 "year) or 'wait idle'");
            }
        } else if (verb == "wheel") {
            double notches = 0.0;
            if (argc != 3 || !ParseFloat(words[1], x) || !ParseFloat(words[2], y) ||
                !ParseFloat(words[3], notches))
                return LineError(lineNumber, "expected 'wheel x y steps'");
            step.kind = InputScriptStep::Kind::Wheel;
            step.position = {static_cast<float>(x), static_cast<float>(y)};
            step.notches = notches;
        } else if (verb == "screenshot") {
            if (argc != 1 || !IsContainedFileName(words[1]))
                return LineError(lineNumber, "expected 'screenshot name.png' (a relative name without '..')");
            step.kind = InputScriptStep::Kind::Screenshot;
            step.text = words[1];
        } else if (argc == 0 &&
                   (verb == "pause" || verb == "resume" || verb == "lowmemory" || verb == "quit")) {
            // These verbs count as built in only without arguments. A line such as "quit now"
            // falls through to the registered commands and is an unknown step if none has that
            // name.
            step.kind = verb == "pause"    ? InputScriptStep::Kind::Pause
                        : verb == "resume" ? InputScriptStep::Kind::Resume
                        : verb == "quit"   ? InputScriptStep::Kind::Quit
                                           : InputScriptStep::Kind::LowMemory;
        } else if (std::find(commands.begin(), commands.end(), verb) != commands.end()) {
            // Tried last, so a registered command cannot replace a built-in verb like "key". The
            // line "spawn 3 4" with a command "spawn" gives text "spawn" and args "3", "4".
            step.kind = InputScriptStep::Kind::Command;
            step.text = verb;
            step.args.assign(words.begin() + 1, words.end());
        } else {
            return LineError(lineNumber, fmt::format("unknown step '{}'", verb));
        }
        steps.push_back(std::move(step));
        if (end == text.size()) break;
    }
    return steps;
}

namespace {

using ScriptCommands = std::map<std::string, std::function<void(std::span<const std::string>)>, std::less<>>;

// A local static is built on first use, so commands can be registered from the static initializers
// of other source files, whatever order those run in.
ScriptCommands& SharedScriptCommands() {
    static ScriptCommands commands;
    return commands;
}

// The constant exists for its initializer, which enrols the table in the process reset. The reset
// empties the map but keeps the object, so references to it stay valid.
const bool kSharedCommandsReset =
    RegisterProcessReset(ResetStage::Values, [] { SharedScriptCommands().clear(); });

}  // namespace

// A second registration under the same name replaces the first handler.
void RegisterSharedScriptCommand(std::string name,
                                 std::function<void(std::span<const std::string>)> handler) {
    SharedScriptCommands()[std::move(name)] = std::move(handler);
}

ScriptedInputSource::ScriptedInputSource(World& world) : m_world(world), m_commands(SharedScriptCommands()) {}

void ScriptedInputSource::RegisterCommand(std::string name,
                                          std::function<void(std::span<const std::string>)> handler) {
    m_commands[std::move(name)] = std::move(handler);
}

// The new script takes over only after it parsed completely. On an error the previous steps, the
// cursor and any wait in progress stay as they were.
Status ScriptedInputSource::Load(std::string_view text) {
    std::vector<std::string> names;
    for (const auto& [name, handler] : m_commands) names.push_back(name);
    auto parsed = ParseInputScript(text, names);
    if (!parsed) return parsed.GetError();
    m_steps = std::move(*parsed);
    m_next = 0;
    m_waiting = false;
    return {};
}

// Reads the bytes unchanged, as SplitWords already copes with carriage returns. A file that cannot
// be opened leaves the loaded script alone.
Status ScriptedInputSource::LoadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Error{fmt::format("cannot open input script {}", path.string())};
    std::ostringstream text;
    text << file.rdbuf();
    return Load(text.str());
}

// With no idle checks registered this is true, so "wait idle" then passes at once. Checking stops
// at the first one that reports busy.
bool ScriptedInputSource::IsIdle() const {
    return std::all_of(m_idle.begin(), m_idle.end(),
                       [](const std::function<bool()>& idle) { return idle(); });
}

// Re-evaluates the pending wait against the current time and stores the answer. Once the wait is
// over the flag stays false until RunSteps meets another wait step.
bool ScriptedInputSource::Waiting() {
    if (!m_waiting) return false;
    const FrameTime& time = m_world.Time();
    switch (m_waitKind) {
        case InputScriptStep::Kind::WaitFrames:
            m_waiting = time.frameCount < m_resumeFrame;
            break;
        case InputScriptStep::Kind::WaitSeconds:
            // The small allowance absorbs rounding in summed frame times: ten frames of 0.1 add up
            // to 0.9999999999999999, which must still end a one-second wait on that frame.
            m_waiting = time.unscaledTime + 1e-9 < m_resumeTime;
            break;
        case InputScriptStep::Kind::WaitIdle:
            m_waiting = !IsIdle();
            break;
        default:
            m_waiting = false;
            break;
    }
    return m_waiting;
}

// EndFrame stands outside RunSteps, which returns early during a wait. This way the wheel gesture
// is told of every poll, including those in which no step runs.
void ScriptedInputSource::Poll(Input& input) {
    RunSteps(input);
    m_wheel.EndFrame(input);
}

// Plays as many steps as it can in one call. A "down", "move" and "up" with no wait between them
// are therefore all queued in the same poll.
void ScriptedInputSource::RunSteps(Input& input) {
    if (Waiting()) return;
    while (m_next < m_steps.size()) {
        // The cursor moves on before the step runs, so returning from a wait case resumes at the
        // step after it.
        const InputScriptStep& step = m_steps[m_next++];
        const FrameTime& time = m_world.Time();
        switch (step.kind) {
            case InputScriptStep::Kind::Down:
                input.QueueTouchDown(step.finger, step.position);
                break;
            case InputScriptStep::Kind::Move:
                input.QueueTouchMove(step.finger, step.position);
                break;
            case InputScriptStep::Kind::Up:
                input.QueueTouchUp(step.finger);
                break;
            case InputScriptStep::Kind::Cancel:
                input.QueueTouchCancel(step.finger);
                break;
            case InputScriptStep::Kind::Key:
                // Press and release go out together; the script has no way to hold a key down.
                input.QueueKey(step.key, true);
                input.QueueKey(step.key, false);
                break;
            case InputScriptStep::Kind::WaitFrames:
                if (step.frames == 0) break;
                m_waiting = true;
                m_waitKind = step.kind;
                // With "wait frames 3" at frame 10 the script goes on in the poll where frameCount
                // reaches 13. Zero frames was handled above and does not interrupt the run.
                m_resumeFrame = time.frameCount + step.frames;
                return;
            case InputScriptStep::Kind::WaitSeconds:
                m_waiting = true;
                m_waitKind = step.kind;
                m_resumeTime = time.unscaledTime + step.seconds;
                // Zero seconds still waits one frame, as a timed wait does everywhere else.
                if (step.seconds <= 0.0) {
                    // Turns the step into a frame wait: at frame 10 it ends at frame 11. The
                    // resume time set above is then not looked at.
                    m_waitKind = InputScriptStep::Kind::WaitFrames;
                    m_resumeFrame = time.frameCount + 1;
                }
                return;
            case InputScriptStep::Kind::WaitIdle:
                // Already idle means no wait at all, and the next step runs in this same poll.
                if (IsIdle()) break;
                m_waiting = true;
                m_waitKind = step.kind;
                return;
            case InputScriptStep::Kind::Wheel:
                // The script's number becomes the vertical part of the wheel delta; sideways
                // scrolling cannot be scripted.
                m_wheel.Step(input, step.position, {0.0f, static_cast<float>(step.notches)});
                break;
            case InputScriptStep::Kind::Screenshot:
                // The parser accepted only relative names, which matters for the join below: an
                // absolute right-hand path would replace the output folder instead of extending
                // it.
                if (m_screenshot)
                    m_screenshot(m_outputFolder / step.text);
                else
                    Log::EngineWarning("input script line {}: no screenshot handler, {} not taken", step.line,
                                       step.text);
                break;
            case InputScriptStep::Kind::Pause:
                m_world.SendApplicationPause(true);
                break;
            case InputScriptStep::Kind::Resume:
                m_world.SendApplicationPause(false);
                break;
            case InputScriptStep::Kind::LowMemory:
                m_world.SendLowMemory();
                break;
            case InputScriptStep::Kind::Quit:
                m_world.Quit();
                break;
            case InputScriptStep::Kind::Command:
                // Looked up by name at play time, so the handler registered last is the one that
                // runs. A name no longer in the table is passed over.
                if (auto it = m_commands.find(step.text); it != m_commands.end()) it->second(step.args);
                break;
        }
    }
}

}  // namespace engine
