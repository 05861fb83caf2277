/*
 * Times the judging of a generated chart during play and the preparation of such a chart before
 * it. MakeDenseChart lays out equal bars, and PlayBar turns one of them into the matching button
 * and knob input. PlayFrames feeds these inputs to a rig shortly before they are due and samples
 * each played frame, while PrepareChart only converts and loads.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/core/playback/lane_converter.h"
#include "tests/support/made_chart.h"
#include "tests/support/play_rig.h"

namespace {

using Game::kLaneFxL;
using Game::kSideLeft;

constexpr int kNotesPerBar = 50;
constexpr float kBarSeconds = 2.0f;

/// Every two seconds 48 chips, a hold, and a laser with a slam.
test::MadeChart MakeDenseChart(std::int64_t notes) {
    test::MadeChart chart;
    // The first bar starts at 2 seconds, which leaves a lead-in. 3000 notes give 60 bars and an
    // end time of 122 seconds; a remainder below 50 notes is dropped.
    for (int bar = 1; bar <= notes / kNotesPerBar; ++bar) {
        const float start = kBarSeconds * static_cast<float>(bar);
        chart.AddChips(kNotesPerBar - 2, start, kBarSeconds / (kNotesPerBar - 2));
        chart.AddHold(start, start + 1.5f, kLaneFxL + bar % 2, 1);
        // Two points at the same time make the slam, here from 1 down to 0.5.
        chart.AddLaser({{start, 0.0f}, {start + 1.0f, 1.0f}, {start + 1.0f, 0.5f}, {start + 1.5f, 0.0f}},
                       kSideLeft + bar % 2);
        chart.measures.push_back({start, bar});
        chart.beats.push_back({start, bar});
        chart.endTime = start + kBarSeconds;
    }
    return chart;
}

// Counts bars from 0, so holds[0] belongs to the bar made as number 1. It relies on MakeDenseChart
// adding 48 chips, one hold and one laser per bar in order, and on the laser sharing the hold's
// start and end. The knob turns back from the slam onwards.
void PlayBar(test::PlayRig& rig, const test::MadeChart& chart, std::size_t bar) {
    for (std::size_t i = 0; i < kNotesPerBar - 2; ++i) {
        const Game::ButtonNoteInfo& chip = chart.chips[bar * (kNotesPerBar - 2) + i];
        rig.Tap(chip.lane, chip.time);
    }
    const Game::LongButtonNoteInfo& hold = chart.holds[bar];
    rig.Hold(hold.lane, hold.startTime, hold.endTime);
    rig.Turn(chart.lasers[bar].side, 1, hold.startTime, hold.startTime + 1.0f);
    rig.Turn(chart.lasers[bar].side, -1, hold.startTime + 1.0f, hold.endTime);
}

/// The core's processor time per frame over a whole chart that is played on the simulated cabinet.
void PlayFrames(benchmark::State& state, test::Board board) {
    const test::MadeChart chart = MakeDenseChart(state.range(0));
    std::vector<double> micros;
    for (auto _ : state) {
        test::PlayRig rig(board);
        rig.context->GetHiSpeedParams()->multiplier = 4.0f;
        rig.Start(chart);
        rig.results.reserve(rig.scorer->GetJudgePointCount());
        for (std::size_t bar = 0; !rig.player->IsFinished();) {
            // Input is queued once the game time is less than a second from the bar's start, at
            // most one bar per frame.
            if (bar < chart.holds.size() && rig.gameTimer->GetTime() > chart.holds[bar].startTime - 1.0f)
                PlayBar(rig, chart, bar++);
            rig.RunFrames();
            // Only PlayFrame is inside the measured span; queueing input and RunFrames stay out of
            // it.
            const zel::Duration start = zel::ThreadCpuTime();
            rig.PlayFrame();
            micros.push_back(std::chrono::duration<double, std::micro>(zel::ThreadCpuTime() - start).count());
        }
        state.counters["score"] = rig.scorer->GetLatest().score;
    }
    std::ranges::sort(micros);
    // Both indexes need at least one sample: of 7300 sorted samples they pick numbers 3650 and
    // 7227.
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

/// S-RANDOM, the objects and their loading, all of which happen within one frame.
void PrepareChart(benchmark::State& state) {
    const test::MadeChart chart = MakeDenseChart(state.range(0));
    test::PlayRig rig;
    for (auto _ : state) {
        Game::LaneConverter lanes;
        lanes.SetupPerNote(&chart, 1, false);
        rig.Load(chart, &lanes);
    }
}

BENCHMARK_CAPTURE(PlayFrames, Qxr, test::Board::Qxr)->Arg(3000)->Arg(30000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(PlayFrames, Wlk, test::Board::Wlk)->Arg(3000)->Arg(30000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(PrepareChart)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
