/*
 * Builds a chart's effect table by hand, dumps the generator made from it at format versions 6 and
 * 5, and compares the text. A second test runs music load jobs on a missing track and counts the
 * logged errors.
 */
#include "assets/track/chart_effects.h"

#include <gmock/gmock.h>

#include "assets/track/music_load_job.h"
#include "chart/reader/nyl_file.h"
#include "tests/support/sandbox.h"

using NYLTYPES::FxEffectKind;
using testing::HasSubstr;

TEST(ChartEffects, OlderChartsHaveOnePassOfTheFirstKindsAndNoKnobParameters) {
    NYLTYPES::NylData chart;
    chart.fxEffects = {{.kind = {FxEffectKind::BitCrusher, FxEffectKind::SideChain},
                        .sideChain = {90, 1, 2, 3, 4},
                        .bitCrusher = {50, 8}},
                       {.kind = {FxEffectKind::LowPass, FxEffectKind{14}}, .lowPass = {1, 2, 3, 4}}};
    chart.tabParamAssigns = {{0, 2, 1, 30}, {0, 0, 0, 0}, {1, 1, 0, 100}};

    chart.formatVersion = 6;
    auto generator = CreateChartEffectGenerator(chart);
    EXPECT_THAT(generator->DumpEffects(),
                HasSubstr("\n0:2BITCRASHER,50,8:9SIDECHAIN,90,1,2,3,4\n1:12LPF,1,2,3,4:0NONE,-1\n2:15ORIGINALEFFECT0"));
    EXPECT_EQ(generator->FindAssigns(0)->front().max, 30);
    EXPECT_FALSE(generator->FindAssigns(1));

    // Only the version changes between the two runs, so the differences come from it: at 5 the
    // side chain, the low pass and the knob assigns are gone, while the bit crusher's 50,8 stays.
    chart.formatVersion = 5;
    generator = CreateChartEffectGenerator(chart);
    EXPECT_THAT(generator->DumpEffects(), HasSubstr("\n0:2BITCRASHER,50,8:0NONE,0\n1:0NONE,-1:0NONE,0\n"));
    EXPECT_FALSE(generator->FindAssigns(0));
}

TEST(MusicLoadJob, ReportsATrackThatCannotBeLoaded) {
    const test::Sandbox sandbox;
    const test::LogCapture log;
    EXPECT_FALSE((MusicLoadJob{"/data/none.s3v", nullptr})());
    EXPECT_FALSE((MusicLoadJob{"/data/none.s3v", std::make_shared<CNylFile>()})());
    EXPECT_EQ(log.Count("Failed to load the music: /data/none.s3v"), 2);
}
