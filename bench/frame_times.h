#pragma once

// Percentiles of frame times, and the timing of frames that software OpenGL rasterises.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/run_queue.h"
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
/// the machine's load, and the load itself are reported beside, and how long threads waited for a processor.
class RasterisedFrames {
public:
    /// Runs the frame and gives its real time in seconds.
    template <class Frame>
    double Time(const Frame& frame) {
        m_waitsBefore.Read();
        const auto start = std::chrono::steady_clock::now();
        const zel::Duration processorStart = zel::ProcessCpuTime();
        frame();
        const zel::Duration processorTime = zel::ProcessCpuTime() - processorStart;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_waitsAfter.Read();
        const double queuedMs = m_waitsAfter.MostMsSince(m_waitsBefore);
        m_processorTime += processorTime;
        ++m_frames;
        m_queuedFrames += queuedMs > kLongWaitMs ? 1 : 0;
        if (seconds > m_longestSeconds) {
            m_longestSeconds = seconds;
            m_longestProcessorTime = processorTime;
            m_longestQueuedMs = queuedMs;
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
        // The most that one thread waited, ready to run, in the longest frame, and the frames in which one waited
        // longer than a quarter of a frame at 60 Hz.
        state.counters["max_queued_ms"] = m_longestQueuedMs;
        state.counters["queued_frames"] = m_queuedFrames;
        double load = 0;
        if (getloadavg(&load, 1) == 1)
            state.counters["load"] = load;
    }

private:
    static constexpr double kLongWaitMs = 4;

    RunQueueWaits m_waitsBefore;
    RunQueueWaits m_waitsAfter;
    zel::Duration m_processorTime{};
    int m_frames = 0;
    double m_longestSeconds = 0;
    zel::Duration m_longestProcessorTime{};
    double m_longestQueuedMs = 0;
    int m_queuedFrames = 0;
};

}  // namespace bench
