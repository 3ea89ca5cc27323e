#pragma once
// Sessions of the game killed at random moments, side by side. Each lane is one new player's data
// folder, its session started again after every kill until a run plays it through; lanes run until
// at least the kills wanted have landed. A check runs after every run of a folder, killed or not,
// with a state of the test's own kept for that folder; a last check after its run played through.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct KillPlan {
    int lanes = 4;
    int killsWanted = 100;
    // Kills land between these times after a run's start.
    int earliestKillMs = 300;
    int latestKillMs = 20000;
    unsigned seed = 20261229;
};

struct LaneTally {
    int kills = 0;
    int runs = 0;
    // What the checks counted in the lane's last folder, by name.
    std::map<std::string, std::size_t> counts;
    std::vector<std::string> problems;

    [[nodiscard]] std::size_t Count(const std::string& name) const {
        const auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
};

template <typename FolderState>
struct KillSession {
    // Starts the game on the data folder; its process id, or 0 or less when it did not start.
    std::function<pid_t(const std::filesystem::path& data)> start;
    // After every run of the folder.
    std::function<void(const std::filesystem::path& data, FolderState& state, LaneTally& tally)> afterRun;
    // After the folder's last run, which played the session through.
    std::function<void(const std::filesystem::path& data, FolderState& state, LaneTally& tally)> afterLane;
};

namespace detail {

template <typename FolderState>
LaneTally RunLane(const KillPlan& plan, const KillSession<FolderState>& session,
                  const std::filesystem::path& root, int laneNumber, std::atomic<int>& killsLeft) {
    LaneTally tally;
    std::mt19937 random(plan.seed + static_cast<unsigned>(laneNumber));
    for (int lane = 0; killsLeft.load() > 0; ++lane) {
        const std::filesystem::path data =
            root / ("lane" + std::to_string(laneNumber) + "-" + std::to_string(lane));
        std::filesystem::create_directories(data);
        FolderState state{};
        for (bool endedItself = false; !endedItself;) {
            const pid_t child = session.start(data);
            if (child <= 0) {
                tally.problems.push_back("the game did not start");
                return tally;
            }
            ++tally.runs;
            int status = 0;
            bool reaped = false;
            if (killsLeft.load() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    std::uniform_int_distribution<int>(plan.earliestKillMs, plan.latestKillMs)(random)));
                if (::waitpid(child, &status, WNOHANG) == child) {
                    reaped = true;
                } else if (killsLeft.fetch_sub(1) > 0) {
                    ::kill(child, SIGKILL);
                    ++tally.kills;
                } else {
                    killsLeft.fetch_add(1);  // another lane took the last kill: this run plays through
                }
            }
            if (!reaped) ::waitpid(child, &status, 0);
            endedItself = WIFEXITED(status);
            if (endedItself && WEXITSTATUS(status) != 0)
                tally.problems.push_back("a run ended with exit code " + std::to_string(WEXITSTATUS(status)));
            session.afterRun(data, state, tally);
        }
        if (session.afterLane) session.afterLane(data, state, tally);
    }
    return tally;
}

}  // namespace detail

// Every lane's tally summed: kills, runs, the counts of each lane's last folder and every problem.
template <typename FolderState>
LaneTally RunKillLanes(const KillPlan& plan, const KillSession<FolderState>& session,
                       const std::filesystem::path& root) {
    std::atomic<int> killsLeft{plan.killsWanted};
    std::vector<LaneTally> tallies(static_cast<std::size_t>(plan.lanes));
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < plan.lanes; ++lane)
        lanes.emplace_back([&, lane] {
            tallies[static_cast<std::size_t>(lane)] = detail::RunLane(plan, session, root, lane, killsLeft);
        });
    for (std::thread& lane : lanes) lane.join();
    LaneTally total;
    for (const LaneTally& tally : tallies) {
        total.kills += tally.kills;
        total.runs += tally.runs;
        for (const auto& [name, count] : tally.counts) total.counts[name] += count;
        total.problems.insert(total.problems.end(), tally.problems.begin(), tally.problems.end());
    }
    return total;
}

}  // namespace test_support
