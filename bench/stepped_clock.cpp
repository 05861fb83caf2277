#include <benchmark/benchmark.h>

#include <atomic>

#include "host/zel/thread.h"

namespace {

using namespace std::chrono_literals;

constexpr zel::Duration kFrame = 8333us;
constexpr zel::Duration kBoardPoll = 2ms;
constexpr zel::Duration kSoundBlock = 2ms;
constexpr int kFramesPerSecond = 120;
/// The turns that a second takes: the frames, the board's polls, and the driver's and the mixer's blocks.
constexpr int kTurnsPerSecond = kFramesPerSecond + 3 * 500;

/// A second of the newer cabinet's threads on the stepped clock, which do no work of their own: what remains is
/// the cost of handing the turn from one thread to the next.
void HandOverTurns(benchmark::State& state) {
    for (auto _ : state) {
        const zel::SteppedClock clock;
        zel::Event stop;
        zel::Semaphore blocks;
        std::atomic<bool> running = true;
        const zel::Thread board("board", [&] {
            while (!stop.Wait(kBoardPoll)) {
            }
        });
        const zel::Thread driver("driver", [&] {
            while (!stop.Wait(kSoundBlock))
                blocks.Post();
            blocks.Post();
        });
        const zel::Thread mixer("mixer", [&] {
            while (blocks.Wait(), running) {
            }
        });
        for (int frame = 0; frame < kFramesPerSecond; ++frame)
            zel::SleepFor(kFrame);
        running = false;
        stop.Set();
    }
    state.counters["turns"] = benchmark::Counter(kTurnsPerSecond, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(HandOverTurns)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
