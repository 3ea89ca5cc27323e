// What the game's process pays, measured on the game program itself in a child process:
//   start: from the process's start to its main menu ("splash: UIMainMenu shown", the frame the
//   menu first draws)  vs  a bare program that opens the same headless screen and draws one frame
//   ("ratio"; the game's CPU time to that point is reported beside it)
//   memory: ten pictures opened from the library and left again by the script
//   docs/paint/ten-pictures.script; the resident set grows by at most 90 MB while a 2048 x 2048
//   picture is open (its textures' GPU copies included: the software renderer keeps them in the
//   process), and after the tenth is left it is within 10 % of what it was after the first
//   ("left_ratio", goal 1.1).

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Outcome {
    double seconds = -1;  // to the marker line; -1 when it never came
    double cpuSeconds = 0;
};

// Runs the program with its arguments and its output on a pipe; stops it at the first line that
// holds the marker (empty: runs it to its end).
Outcome RunUntil(const std::vector<std::string>& arguments, const std::string& marker) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    Outcome outcome;
    std::FILE* output = fdopen(fds[0], "r");
    char line[4096];
    while (output && std::fgets(line, sizeof line, output)) {
        if (!marker.empty() && std::string_view(line).find(marker) != std::string_view::npos) {
            outcome.seconds = Now() - start;
            kill(child, SIGKILL);
            break;
        }
    }
    if (marker.empty()) outcome.seconds = Now() - start;
    if (output) std::fclose(output);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    outcome.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (marker.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) outcome.seconds = -1;
    return outcome;
}

std::filesystem::path FreshFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_StartToMainMenuAgainstBareWindow(benchmark::State& state) {
    double game = 0, gameCpu = 0, bare = 0, bareCpu = 0;
    for (auto _ : state) {
        const std::filesystem::path data = FreshFolder("processbench-start");
        const Outcome bareRun = RunUntil({BARE_WINDOW_PROGRAM}, "frame drawn");
        const Outcome gameRun = RunUntil(
            {GAME_PROGRAM, "--headless", "--virtual-clock", "--frames", "2000", "--set", "consent=yes",
             "--set", "net.reachability=none", "--set", "start.tutorial=false", "--data-dir", data.string()},
            "splash: UIMainMenu shown");
        std::filesystem::remove_all(data);
        if (bareRun.seconds < 0 || gameRun.seconds < 0) {
            state.SkipWithError("a program did not get there");
            return;
        }
        state.SetIterationTime(gameRun.seconds);
        game += gameRun.seconds, gameCpu += gameRun.cpuSeconds;
        bare += bareRun.seconds, bareCpu += bareRun.cpuSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game / n * 1e3;
    state.counters["game_cpu_ms"] = gameCpu / n * 1e3;
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["bare_cpu_ms"] = bareCpu / n * 1e3;
    state.counters["ratio"] = game / bare;
}
BENCHMARK(BM_StartToMainMenuAgainstBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_TenPicturesOpenedAndLeftInTheGame(benchmark::State& state) {
    double largestOpen = 0, firstLeft = 0, lastLeft = 0, library = 0;
    for (auto _ : state) {
        const std::filesystem::path folder = FreshFolder("processbench-memory");
        const Outcome run =
            // A quiet start: the theme poster and the activity panel would take the script's taps.
            RunUntil({GAME_PROGRAM, "--headless", "--virtual-clock", "--set", "consent=yes", "--set",
                      "start.tutorial=false", "--set", "library.themePosterAtStart=false", "--set",
                      "activities.panelAtStart=false", "--data-dir", (folder / "data").string(), "--output",
                      folder.string(), "--script", TEN_PICTURES_SCRIPT},
                     "");
        std::ifstream lines(folder / "data" / "platform-logs" / "memory.jsonl");
        std::vector<std::pair<std::string, double>> notes;
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json note = nlohmann::json::parse(line, nullptr, false);
            if (note.is_object()) notes.emplace_back(note.value("label", ""), note.value("residentMB", 0.0));
        }
        std::filesystem::remove_all(folder);
        if (run.seconds < 0 || notes.size() != 21) {
            state.SkipWithError("the script run did not note 21 points");
            return;
        }
        // library, then open1, left1, ... open10, left10.
        library = notes[0].second;
        double before = library;
        largestOpen = 0;
        for (size_t i = 1; i + 1 < notes.size(); i += 2) {
            largestOpen = std::max(largestOpen, notes[i].second - before);
            before = notes[i + 1].second;
        }
        firstLeft = notes[2].second;
        lastLeft = notes[20].second;
        state.SetIterationTime(run.seconds);
    }
    state.counters["library_MB"] = library;
    state.counters["largest_open_growth_MB"] = largestOpen;
    state.counters["goal_MB"] = 90;
    state.counters["after_first_MB"] = firstLeft;
    state.counters["after_tenth_MB"] = lastLeft;
    state.counters["left_ratio"] = lastLeft / firstLeft;
    state.counters["left_goal_ratio"] = 1.1;
}
BENCHMARK(BM_TenPicturesOpenedAndLeftInTheGame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
