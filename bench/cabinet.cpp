#include <benchmark/benchmark.h>

#include "io/io_utility.h"
#include "io/led/patterns.h"
#include "qzio/hub/device_hub.h"
#include "tests/support/cabinet_rig.h"

namespace {

/// The main thread's share of a frame of play: the "I/O" section, the beat pattern and the "Led" section.
void CabinetFrame(benchmark::State& state, test::Board board) {
    test::CabinetRig rig(board);
    rig.Attach();
    for (auto _ : state) {
        zel::SleepFor(rig.FramePeriod());
        const zel::Duration start = zel::ThreadCpuTime();
        IO::GetDeviceHub().Update();
        IOUtility::Update();
        IOUtility::UpdateLedPattern(IOUtility::LedPattern::Beat);
        IOUtility::FlushLights();
        state.SetIterationTime(std::chrono::duration<double>(zel::ThreadCpuTime() - start).count());
    }
}

BENCHMARK_CAPTURE(CabinetFrame, Qxr, test::Board::Qxr)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CabinetFrame, Wlk, test::Board::Wlk)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
