#pragma once

// Percentiles of frame times, and the timing of frames that software OpenGL rasterises.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "host/zel/time.h"

namespace bench {

inline void ReportPercentiles(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty())
        return;
    std::ranges::sort(samples);
    const auto at = [&](double share) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(share * samples.size()))] * 1e3;
    };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = samples.back() * 1e3;
}

/// The real time of rasterised frames on the stepped clock, so that no frame waits for the display: under 16.7 ms at
/// the 99th percentile holds 60 frames a second. The processor time of all threads a frame, which varies less with
/// the machine's load, and the load itself are reported beside.
class RasterisedFrames {
public:
    /// Runs the frame and gives its real time in seconds.
    template <class Frame>
    double Time(const Frame& frame) {
        const auto start = std::chrono::steady_clock::now();
        const zel::Duration processorStart = zel::ProcessCpuTime();
        frame();
        const zel::Duration processorTime = zel::ProcessCpuTime() - processorStart;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_processorTime += processorTime;
        ++m_frames;
        if (seconds > m_longestSeconds) {
            m_longestSeconds = seconds;
            m_longestProcessorTime = processorTime;
        }
        return seconds;
    }

    /// After the percentiles.
    void Report(benchmark::State& state) const {
        if (m_frames == 0)
            return;
        state.counters["fps_at_p99"] = 1e3 / state.counters["p99_ms"];
        state.counters["cpu_ms"] =
            std::chrono::duration<double, std::milli>(m_processorTime).count() / static_cast<double>(m_frames);
        // Beside `max_ms`: far less than it when the longest frame waited for the processor rather than worked.
        state.counters["max_cpu_ms"] = std::chrono::duration<double, std::milli>(m_longestProcessorTime).count();
        double load = 0;
        if (getloadavg(&load, 1) == 1)
            state.counters["load"] = load;
    }

private:
    zel::Duration m_processorTime{};
    int m_frames = 0;
    double m_longestSeconds = 0;
    zel::Duration m_longestProcessorTime{};
};

}  // namespace bench
