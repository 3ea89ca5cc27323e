// Steady-state cost of the frame loop: component updates and task resumes, with a count of heap
// allocations per frame (the goal is none).

#include "bench/support/Allocations.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// The least work a component can do per frame, so a tick over many of them times mostly the
// dispatch. The task and repeating-call benchmarks use a single one as their host.
class Counter final : public engine::Component {
public:
    long long updates = 0;

protected:
    void Update() override { ++updates; }
};

// Never finishes: each resume adds one and suspends again until the next frame. The total is held
// by reference, so it must outlive every resume.
engine::Task<> Forever(long long& resumes) {
    for (;;) {
        co_await engine::NextFrame();
        ++resumes;
    }
}

constexpr int kCount = 10000;

void BM_ComponentUpdates(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kCount; ++i) world.CreateObject("c").AddComponent<Counter>();
    // Two untimed ticks let first-frame work happen before the allocation count is sampled, so the
    // figure reflects settled frames.
    world.Tick();
    world.Tick();
    const auto before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) world.Tick();
    const double frames = static_cast<double>(state.iterations());
    // Rate plus invert turns the total into time per update: 100 frames make 1,000,000 updates,
    // and over 0.01 s that is 1e-8 s, printed as 10n.
    state.counters["ns_per_update"] =
        benchmark::Counter(frames * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) / frames;
}
BENCHMARK(BM_ComponentUpdates)->Unit(benchmark::kMicrosecond);

void BM_TaskResumes(benchmark::State& state) {
    engine::World world;
    auto& host = world.CreateObject("host").AddComponent<Counter>();
    long long resumes = 0;
    // Every task adds to the same total, and one host runs them all, so its own Update costs one
    // call beside 10,000 resumes.
    for (int i = 0; i < kCount; ++i) (void)host.StartTask(Forever(resumes));
    world.Tick();
    world.Tick();
    const auto before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) world.Tick();
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_resume"] =
        benchmark::Counter(frames * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) / frames;
    // Makes the total observable, so the compiler cannot discard the increments being timed.
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_TaskResumes)->Unit(benchmark::kMicrosecond);

// Repeating timed calls with a capture too large for std::function's inline storage, one per
// frame each.
void BM_RepeatingCalls(benchmark::State& state) {
    engine::World world;
    auto& host = world.CreateObject("host").AddComponent<Counter>();
    long long calls = 0;
    // One pointer and four doubles, 40 bytes on a 64-bit target.
    struct Payload {
        long long* target;
        double weights[4];
    };
    for (int i = 0; i < kCount; ++i) {
        Payload payload{&calls, {1, 2, 3, 4}};
        // The lambda copies payload because the local dies at the end of each loop pass; the
        // copied pointer still reaches calls. weights[0] is 1, so each call adds exactly one.
        host.InvokeRepeating("tick", 0, 0,
                             [payload] { *payload.target += static_cast<long long>(payload.weights[0]); });
    }
    world.Tick();
    world.Tick();
    const auto before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) world.Tick();
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_call"] =
        benchmark::Counter(frames * kCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(static_cast<long long>(bench::AllocationCount()) - before) / frames;
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_RepeatingCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
