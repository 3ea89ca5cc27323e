// Loopback download of a large file through the frame-driven client, beside the curl command line
// fetching the same file from the same server in the same run: pumping once per frame must not
// cost throughput (goal: within 10% of the command line, see the "ratio" counter).

#include "engine/net/HttpClient.h"
#include "tools/testserver/TestServer.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

// POSIX leaves this declaration to the program. It is passed to posix_spawnp so that curl runs
// with this process's environment.
extern char** environ;

namespace {

// Keep this a multiple of the 1 MiB block used to write the file: the writer emits whole blocks,
// while the throughput figures count exactly this many bytes.
constexpr std::uint64_t kFileBytes = 256ull * 1024 * 1024;

// The served file, its server and the download folder, set up once for the benchmarks here. If
// setup stops early, server stays null, and each benchmark checks that before using the url.
struct Shared {
    std::filesystem::path folder;
    std::unique_ptr<tools::TestServer> server;
    std::string url;

    Shared() {
        std::string pattern = (std::filesystem::temp_directory_path() / "net-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        if (!::mkdtemp(pattern.data())) return;
        folder = pattern;
        std::filesystem::create_directory(folder / "www");
        std::ofstream out(folder / "www" / "large.bin", std::ios::binary);
        std::vector<char> block(1024 * 1024);
        for (std::uint64_t offset = 0; offset < kFileBytes; offset += block.size()) {
            // Each byte is generated from its position in the whole file, so the fourth block
            // starts at 3 * 1048576 = 3145728 rather than at 0 again.
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<char>(tools::GeneratedByte(offset + i));
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        // Flushes the last buffered bytes to disk before the server can hand out the file.
        out.close();
        auto started = tools::TestServer::Start({.root = folder / "www"});
        if (!started) return;
        server = std::move(started).Value();
        url = server->Url("/large.bin");
    }
    ~Shared() {
        // Members are destroyed after this body, so without the reset the server would still exist
        // while its root folder is being deleted. The error_code overload reports file errors
        // without throwing from the destructor.
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Both downloaders write to this one path, outside the served www folder, so two downloads
    // must not run at once.
    [[nodiscard]] std::filesystem::path Target() const { return folder / "download.bin"; }
};

Shared& Fixture() {
    static Shared shared;
    return shared;
}

// The game's frame loop without vsync: every phase, back to back.
bool DownloadWithClient(engine::FrameHooks& hooks, engine::HttpClient& client, const Shared& shared) {
    engine::HttpRequest request;
    request.url = shared.url;
    request.download = engine::DownloadHandler::File;
    request.filePath = shared.Target();
    engine::HttpHandle handle = client.Send(request);
    // Completion is checked once per frame: all phases run in enum order even if the transfer ends
    // in an early one.
    while (!handle.IsDone())
        for (int phase = 0; phase < static_cast<int>(engine::FramePhase::Count); ++phase)
            hooks.Run(static_cast<engine::FramePhase>(phase));
    return handle.Response().IsSuccess();
}

bool DownloadWithCurlCommand(const Shared& shared) {
    const std::string target = shared.Target().string();
    // The pointers borrow from target and shared.url, which must live until the spawn, and the
    // list must end in null. With --fail an HTTP error gives a non-zero exit code instead of
    // saving the error page as a success.
    const char* argv[] = {"curl",         "--silent",         "--fail", "--output",
                          target.c_str(), shared.url.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
    int status = 0;
    // Blocks until curl ends, so a timing around this function includes process start as well as
    // the transfer. Death by a signal counts as failure.
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double SecondsOf(const std::function<bool()>& run, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    // run() stands first so that it still executes after an earlier failure; the other order would
    // skip the transfer. Once false, ok stays false.
    ok = run() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HttpClientDownloadToFile(benchmark::State& state) {
    Shared& shared = Fixture();
    if (!shared.server) return state.SkipWithError("no test server");
    engine::FrameHooks hooks;
    // Created outside the loop, so the same client serves all iterations. Declared after hooks, it
    // is destroyed before them.
    engine::HttpClient client(hooks);
    for (auto _ : state)
        if (!DownloadWithClient(hooks, client, shared)) return state.SkipWithError("download failed");
    // Six iterations count as 6 * 268435456 = 1610612736 bytes, from which the library derives
    // bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
// Wall-clock time is needed because a transfer is largely waiting, which CPU time would miss. The
// fixed count replaces the library's own search for an iteration count.
BENCHMARK(BM_HttpClientDownloadToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

void BM_CurlCommandLineDownloadToFile(benchmark::State& state) {
    Shared& shared = Fixture();
    if (!shared.server) return state.SkipWithError("no test server");
    for (auto _ : state)
        if (!DownloadWithCurlCommand(shared)) return state.SkipWithError("curl failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_CurlCommandLineDownloadToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

// Alternates the two in each iteration so drift in machine load hits both alike;
// "ratio" is the client's time over the command line's (1.0 = as fast, goal <= 1.1).
void BM_HttpClientVersusCurlCommandLine(benchmark::State& state) {
    Shared& shared = Fixture();
    if (!shared.server) return state.SkipWithError("no test server");
    engine::FrameHooks hooks;
    engine::HttpClient client(hooks);
    double clientSeconds = 0;
    double curlSeconds = 0;
    bool ok = true;
    for (auto _ : state) {
        clientSeconds += SecondsOf([&] { return DownloadWithClient(hooks, client, shared); }, ok);
        curlSeconds += SecondsOf([&] { return DownloadWithCurlCommand(shared); }, ok);
    }
    // One failed transfer voids the whole run, since its time would distort the sums behind the
    // ratio.
    if (!ok) return state.SkipWithError("a download failed");
    // Total times are divided, not per-iteration ratios averaged: 6.6 s against 6.0 s gives 1.1.
    state.counters["ratio"] = clientSeconds / curlSeconds;
    // Megabytes here are decimal: six downloads, about 1610.6 MB, in 3 s show as roughly 537.
    state.counters["client_MBps"] =
        static_cast<double>(state.iterations() * kFileBytes) / clientSeconds / 1e6;
    state.counters["curl_MBps"] = static_cast<double>(state.iterations() * kFileBytes) / curlSeconds / 1e6;
}
BENCHMARK(BM_HttpClientVersusCurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

}  // namespace
