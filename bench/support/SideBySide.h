#pragma once
// An engine path and its plain baseline timed in turn inside each benchmark iteration, so both
// see the same machine state; the engine's wall time is the iteration's time.

#include "bench/support/Clocks.h"
#include "bench/support/Measures.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

class SideBySide {
public:
    void StartEngine() {
        m_wall0 = WallSeconds();
        m_cpu0 = ThreadCpuSeconds();
    }
    void StartBaseline() {
        m_wall1 = WallSeconds();
        m_cpu1 = ThreadCpuSeconds();
    }
    // Ends the iteration and hands its engine time to the benchmark.
    void EndIteration(benchmark::State& state) {
        const double wall2 = WallSeconds(), cpu2 = ThreadCpuSeconds();
        m_engineWall += m_wall1 - m_wall0;
        m_engineCpu += m_cpu1 - m_cpu0;
        m_rawWall += wall2 - m_wall1;
        m_rawCpu += cpu2 - m_cpu1;
        m_engineSamples.push_back(m_wall1 - m_wall0);
        m_rawSamples.push_back(wall2 - m_wall1);
        state.SetIterationTime(m_wall1 - m_wall0);
    }
    // engine_ms, engine_cpu_ms, raw_ms, raw_cpu_ms per iteration, their ratio and its goal.
    void Report(benchmark::State& state, double goalRatio) const {
        const double n = static_cast<double>(state.iterations());
        state.counters["engine_ms"] = m_engineWall / n * 1e3;
        state.counters["engine_cpu_ms"] = m_engineCpu / n * 1e3;
        state.counters["raw_ms"] = m_rawWall / n * 1e3;
        state.counters["raw_cpu_ms"] = m_rawCpu / n * 1e3;
        state.counters["ratio"] = m_engineWall / m_rawWall;
        state.counters["goal_ratio"] = goalRatio;
    }
    // As Report, with the wall times and their ratio taken over the medians of the iterations (a
    // shared machine: one descheduled iteration should not decide the ratio).
    void ReportMedians(benchmark::State& state, double goalRatio) const {
        Report(state, goalRatio);
        const double engine = Median(m_engineSamples), raw = Median(m_rawSamples);
        state.counters["engine_ms"] = engine * 1e3;
        state.counters["raw_ms"] = raw * 1e3;
        state.counters["ratio"] = engine / raw;
    }

private:
    double m_wall0 = 0, m_cpu0 = 0, m_wall1 = 0, m_cpu1 = 0;
    double m_engineWall = 0, m_engineCpu = 0, m_rawWall = 0, m_rawCpu = 0;
    std::vector<double> m_engineSamples, m_rawSamples;
};

}  // namespace bench
