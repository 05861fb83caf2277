/*
 * Times the reading of a chart from text and the building of the game's model from it. The text is
 * made once, outside the timed loop, from a note count that is the benchmark's argument, and that
 * same count then checks the result.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "chart/model/fumen_data.h"
#include "chart/reader/nyl_file.h"
#include "platform/text/format.h"

namespace {

/// Sixteenth notes at 180 BPM: mostly chips, with holds, lasers, camera moves and tempo changes in proportion.
std::string MakeChartText(int notes) {
    std::array<std::string, NYLTYPES::kTrackCount> tracks;
    std::string tempos;
    std::string controls;
    for (int i = 0; i < notes; ++i) {
        // Sixteen notes fill a measure and four a beat, 12 ticks apart: note 21 lands at
        // "002,02,12", on the fourth of six lanes, and as a multiple of 7 it is a hold.
        const std::string pos = FormatString("%03d,%02d,%02d\t", i / 16 + 1, i / 4 % 4 + 1, i % 4 * 12);
        tracks[NYLTYPES::kTrackFxL + i % 6] += pos + (i % 7 == 0 ? "60\t2\n" : "0\t0\n");
        if (i % 4 == 0) {
            // Over a measure the four points have kinds 1, 0, 0, 2 and swing between 0 and 0.75;
            // the next measure uses the other laser.
            const int corner = i / 4 % 4;
            const int kind = corner == 0 ? 1 : corner == 3 ? 2 : 0;
            tracks[i / 16 % 2 ? NYLTYPES::kTrackRightLaser : NYLTYPES::kTrackLeftLaser] +=
                pos + FormatString("%f\t%d\t0\t0\t1\t0\t0\t0\n", corner % 2 * 0.75, kind);
        }
        if (i % 32 == 0)
            controls += pos + "CAM_RotX\t2\t96\t0.00\t0.50\t0.00\t0.00\n";
        if (i % 128 == 0)
            tempos += pos + "180.00\t4\n";
    }

    // The end lies past the last note: 3000 notes reach measure 188, and the end is at 190.
    std::string text = "#FORMAT VERSION\n12\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM INFO\n" + tempos + "#END\n" +
                       FormatString("#END POSITION\n%03d,01,00\n#END\n", notes / 16 + 3) + "#SPCONTROLER\n" + controls +
                       "#END\n";
    for (int track = 0; track < NYLTYPES::kTrackCount; ++track)
        text += FormatString("#TRACK%d\n", track + 1) + tracks[track] + "#END\n";
    return text;
}

void ParseAndBuildModel(benchmark::State& state) {
    const std::string text = MakeChartText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NYLTYPES::NylData chart;
        // Only chips and holds are expected in the count, one for each i, not the laser points,
        // camera moves or tempos.
        if (!CNylFile::Parse(chart, text) || Game::MakeFumenData(chart)->GetObjectCount() != state.range(0)) {
            state.SkipWithError("the chart was not read whole");
            break;
        }
    }
}

BENCHMARK(ParseAndBuildModel)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
