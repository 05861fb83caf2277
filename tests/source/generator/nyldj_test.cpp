#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "chart/reader/chart_check.h"
#include "chart/reader/nyl_file.h"
#include "generator/nyldj/chart_assembly.h"
#include "platform/text/format.h"
#include "tests/source/chart/chart_text.h"

namespace {

using AutoDj::TrackGenerator::ChartCue;
using AutoDj::TrackGenerator::ChartCueType;
using AutoDj::TrackGenerator::ChartSection;
using NYLTYPES::LaserPointKind;
using NYLTYPES::NylData;

constexpr int64_t kFixedDate = 1700000000;

/// A source chart in 4/4 at `bpm`, 16 measures long.
std::string SourceChart(const std::string& sections, float bpm = 120.0f, int resolution = 48) {
    return test::Section("FORMAT VERSION", "12") + test::Section("BEAT RESOLUTION", std::to_string(resolution)) +
           test::Section("BEAT INFO", "001,01,00\t4\t4") +
           test::Section("BPM INFO", "001,01,00\t" + std::to_string(bpm) + "\t4") +
           test::Section("END POSITION", "017,01,00") + sections;
}

/// Chips on every beat of lane A, so that every cut meets notes.
std::string EveryBeat(int measures = 16) {
    std::string rows;
    for (int m = 1; m <= measures; ++m) {
        for (int b = 1; b <= 4; ++b)
            rows += FormatString("%s%03d,%02d,00\t0\t0", rows.empty() ? "" : "\n", m, b);
    }
    return test::Section("TRACK3", rows);
}

ChartCue Main(float position, const std::string& source, float sourcePosition, float rate = 1.0f) {
    return {position, ChartCueType::Main, source, 0, sourcePosition, rate, 1};
}

ChartCue Fill(float position, const std::string& source, float sourcePosition) {
    return {position, ChartCueType::Fill, source, 0, sourcePosition, 1.0f, 1};
}

ChartCue End(float position) {
    return {position, ChartCueType::End, "", 0, 0.0f, 0.0f, 0};
}

std::string Generate(NylDj::Dialect dialect, const NylDj::ChartTexts& charts, const NylDj::ChartCues& cues,
                     const NylDj::ChartSections& sections = {}) {
    NylDj::ChartAssembly assembly(dialect, [] { return kFixedDate; });
    assembly.SetSeedAndOptions(7, {});
    assembly.Generate(charts, cues, sections, true);
    return assembly.GetText();
}

NylData Reread(const std::string& text) {
    NylData chart;
    EXPECT_TRUE(CNylFile::Parse(chart, text)) << text;
    EXPECT_EQ(chart.formatVersion, 12);
    return chart;
}

/// The lines of one section of a chart text.
std::vector<std::string> SectionLines(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    size_t at = text.find("#" + name + "\n");
    if (at == std::string::npos)
        return lines;
    at += name.size() + 2;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        if (line == "#END")
            break;
        lines.push_back(line);
    }
    return lines;
}

/// Every laser chain of a parsed chart opens with a first point and closes with a last one.
void ExpectClosedChains(const NylData& chart) {
    for (const int track : {NYLTYPES::kTrackLeftLaser, NYLTYPES::kTrackRightLaser}) {
        bool open = false;
        for (const NYLTYPES::LaserPoint& p : chart.tracks[track].lasers) {
            EXPECT_EQ(p.pointKind == LaserPointKind::First, !open) << track << " at " << p.pos.measure;
            open = p.pointKind != LaserPointKind::Last;
        }
        EXPECT_FALSE(open) << track;
    }
}

/// A left laser that sweeps between 0.0 and 0.6 with a point on every measure, and a right laser that
/// slams at every second measure.
std::string Lasers(int measures = 16) {
    std::string left;
    std::string right;
    for (int m = 1; m <= measures + 1; ++m) {
        const int kind = m == 1 ? 1 : m == measures + 1 ? 2 : 0;
        left += FormatString("%03d,01,00\t%.1f\t%d\t0\t0\t1\t0\t0\t0\n", m, m % 2 ? 0.0 : 0.6, kind);
        right += FormatString("%03d,01,00\t%.1f\t%d\t0\t0\t1\t0\t0\t0\n", m, 1.0, kind);
        if (m % 2 == 0 && m <= measures)
            right += FormatString("%03d,01,00\t%.1f\t0\t0\t0\t1\t0\t0\t0\n", m, 0.7);
    }
    return test::Section("TRACK1", left) + test::Section("TRACK8", right);
}

const std::string kLaserAcross = Lasers();

}  // namespace

// Meters of 4/4 from the start, 3/4 from measure 3, and 4/4 again from the second beat of measure 5, where a piece
// starts off the bar line.
TEST(NylDj, ReadsATickAsAPositionInTheMeterThatPlaysThereAndBack) {
    using NylDj::MeterMark;
    const NylDj::ChartAssembly assembly(NylDj::Dialect::Ver1_1, [] { return 0; });
    const auto tpb = static_cast<int32_t>(assembly.TicksPerBeat(4));
    const auto mark = [](uint32_t measure, uint32_t beat, int32_t absTick, uint32_t numerator) {
        return MeterMark{.pos = {.measure = measure, .beat = beat, .absTick = absTick}, .numerator = numerator};
    };
    const NylDj::MeterList meters = {mark(1, 1, 0, 4), mark(3, 1, 8 * tpb, 3), mark(5, 2, 15 * tpb, 4)};
    const struct {
        int32_t tick;
        uint32_t measure, beat, tickInBeat;
    } cases[] = {
        {0, 1, 1, 0},        {7 * tpb + 5, 2, 4, 5},  {12 * tpb + 1, 4, 2, 1},
        {14 * tpb, 5, 1, 0}, {18 * tpb + 7, 6, 1, 7}, {15 * tpb, 5, 2, 0},
    };
    for (const auto& c : cases) {
        const NYLTYPES::EventPos pos = assembly.TickToPosition(meters, c.tick);
        EXPECT_EQ(std::tuple(pos.measure, pos.beat, pos.tick), std::tuple(c.measure, c.beat, c.tickInBeat)) << c.tick;
        EXPECT_EQ(pos.absTick, c.tick);
        EXPECT_EQ(assembly.PositionToTick(meters, pos), c.tick) << c.tick;
    }
}

TEST(NylDjFactory, BuildsVersionsOneAndTwoOnly) {
    for (const uint32_t version : {0u, 3u, 1002u})
        EXPECT_EQ(NylDj::CreateNylDj(version), nullptr) << version;
    for (const uint32_t version : {1u, 2u}) {
        const auto generator = NylDj::CreateNylDj(version);
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->GetText(), "");
        EXPECT_EQ(generator->GetCreateParams(), "");
    }
}

TEST(NylDj, WritesAChartThatTheReaderLoadsWithEveryChainClosed) {
    const NylDj::ChartTexts charts = {
        {"alpha", {SourceChart(kLaserAcross + EveryBeat())}},
        {"beta", {SourceChart(kLaserAcross + EveryBeat(), 120.0f, 64)}},
    };
    const NylDj::ChartCues cues = {Main(0, "alpha", 8), Main(16, "beta", 0), Fill(28, "alpha", 40), End(32)};
    for (const auto dialect : {NylDj::Dialect::Ver1, NylDj::Dialect::Ver1_1}) {
        const std::string text = Generate(dialect, charts, cues);
        const NylData chart = Reread(text);
        ExpectClosedChains(chart);
        for (const auto& lane : chart.tracks) {
            for (const NYLTYPES::ButtonInfo& b : lane.buttons)
                EXPECT_GE(b.length, 0);
        }
        EXPECT_EQ(text.find("#TRACK9"), std::string::npos);
        EXPECT_TRUE(text.ends_with("#END\n\n"));
    }
    EXPECT_EQ(SectionLines(Generate(NylDj::Dialect::Ver1_1, charts, cues), "BEAT RESOLUTION"),
              std::vector<std::string>{"192"});
}

TEST(NylDj, TempoFollowsTheCueRateExceptOnTheFixedGrid) {
    const NylDj::ChartTexts charts = {{"alpha", {SourceChart(EveryBeat())}}};
    const NylDj::ChartCues cues = {Main(0, "alpha", 0, 1.5f), End(16)};
    const auto tempo = SectionLines(Generate(NylDj::Dialect::Ver1_1, charts, cues), "BPM INFO");
    ASSERT_EQ(tempo.size(), 1u);
    EXPECT_TRUE(tempo[0].starts_with("001,01,00\t180.000000\t4")) << tempo[0];
    EXPECT_EQ(SectionLines(Generate(NylDj::Dialect::Ver1, charts, cues), "BPM INFO"),
              std::vector<std::string>{"001,01,00\t180.0000\t4"});
}

// The source turns from 120 to 150 BPM at its measure 5, and to 180 BPM and from 4/4 to 3/4 at its measure 9, with a
// chip on every beat. Taken from its measure 3, the changes come at the track's measures 3 and 7; taken from its
// measure 6, in the faster stretch, the meter changes at the track's measure 4.
TEST(NylDj, ASourceChartsTempoAndMeterChangesComeWhereTheTrackPlaysThem) {
    std::string chips;
    for (int m = 1; m <= 16; ++m) {
        for (int b = 1; b <= (m < 9 ? 4 : 3); ++b)
            chips += FormatString("%s%03d,%02d,00\t0\t0", chips.empty() ? "" : "\n", m, b);
    }
    const std::string source =
        test::Section("FORMAT VERSION", "12") + test::Section("BEAT RESOLUTION", "48") +
        test::Section("BEAT INFO", "001,01,00\t4\t4\n009,01,00\t3\t4") +
        test::Section("BPM INFO", "001,01,00\t120.0\t4\n005,01,00\t150.0\t4\n009,01,00\t180.0\t4") +
        test::Section("END POSITION", "017,01,00") + test::Section("TRACK3", chips);
    using Rows = std::vector<std::string>;
    const struct {
        float from, end;
        Rows meters, tempos;
        std::string endPosition;
        int meterMeasure, lastMeasure, lastBeat;
    } cases[] = {
        {8,
         36,
         {"001,01,00\t4\t4", "007,01,00\t3\t4"},
         {"001,01,00\t120.000000", "003,01,00\t150.000000", "007,01,00\t180.000000"},
         " 11,1,00",
         7,
         10,
         3},
        {20,
         16,
         {"001,01,00\t4\t4", "004,01,00\t3\t4"},
         {"001,01,00\t150.000000", "004,01,00\t180.000000"},
         "  5,2,00",
         4,
         5,
         1},
    };
    for (const auto& c : cases) {
        const std::string text =
            Generate(NylDj::Dialect::Ver1_1, {{"alpha", {source}}}, {Main(0, "alpha", c.from), End(c.end)});
        const auto starts = [&](const std::string& section, size_t length) {
            Rows rows;
            for (const std::string& line : SectionLines(text, section))
                rows.push_back(line.substr(0, length));
            return rows;
        };
        EXPECT_EQ(starts("BEAT INFO", 13), c.meters) << c.from;
        EXPECT_EQ(starts("BPM INFO", 20), c.tempos) << c.from;
        EXPECT_EQ(SectionLines(text, "END POSITION"), Rows{c.endPosition}) << c.from;
        Rows beats;
        for (int m = 1; m <= c.lastMeasure; ++m) {
            const int last = m == c.lastMeasure ? c.lastBeat : m < c.meterMeasure ? 4 : 3;
            for (int b = 1; b <= last; ++b)
                beats.push_back(FormatString("%03d,%02d,00", m, b));
        }
        EXPECT_EQ(starts("TRACK3", 9), beats) << c.from;
    }
}

TEST(NylDj, CutsALaserAtTheGroupEndIntoASlamAwayFromIt) {
    // A left laser at 0.3 when the group ends slams to the far edge, or to 0.75 when it is wide: also when the group
    // takes the chain up after its first point, which the group's own start point then opens.
    const struct {
        int range;
        float sourceStart;
        float end;
        float expected;
    } cases[] = {{1, 0, 16, 1.0f}, {2, 0, 16, 0.75f}, {1, 4, 32, 1.0f}, {2, 4, 32, 0.75f}};
    for (const auto& c : cases) {
        const std::string laser = test::Section(
            "TRACK1", FormatString("001,01,00\t0.3\t1\t0\t0\t%d\t0\t0\t0\n003,01,00\t0.3\t0\t0\t0\t%d\t0\t0\t0\n"
                                   "007,01,00\t0.3\t0\t0\t0\t%d\t0\t0\t0\n013,01,00\t0.3\t2\t0\t0\t%d\t0\t0\t0",
                                   c.range, c.range, c.range, c.range));
        const NylData chart = Reread(Generate(NylDj::Dialect::Ver1_1, {{"alpha", {SourceChart(laser)}}},
                                              {Main(0, "alpha", c.sourceStart), End(c.end)}));
        const auto& points = chart.tracks[NYLTYPES::kTrackLeftLaser].lasers;
        ASSERT_GE(points.size(), 2u);
        EXPECT_FLOAT_EQ(points[points.size() - 2].value, 0.3f) << c.range << " from " << c.sourceStart;
        EXPECT_FLOAT_EQ(points.back().value, c.expected) << c.range << " from " << c.sourceStart;
        EXPECT_EQ(points.back().pos, points[points.size() - 2].pos);
        ExpectClosedChains(chart);
    }
}

TEST(NylDj, EndsAHoldABeatEarlyWhereAnotherSourceStartsWithNotes) {
    const std::string hold = test::Section("TRACK4", "003,01,00\t384\t0");
    const NylData chart =
        Reread(Generate(NylDj::Dialect::Ver1_1, {{"alpha", {SourceChart(hold)}}, {"beta", {SourceChart(EveryBeat())}}},
                        {Main(0, "alpha", 0), Main(12, "beta", 0), End(16)}));
    const auto& holds = chart.tracks[NYLTYPES::kTrackBtB].buttons;
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].length, 3 * 48);  // from measure 3 to one beat before measure 4
}

TEST(NylDj, NumbersEffectSlotsByTheSlotsWrittenBeforeAndPadsEachChartToTwelve) {
    std::string fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen += "7,\t50.0,\t4\n0\n\n";
    const std::string first = SourceChart(test::Section("FXBUTTON EFFECT INFO", fifteen));
    const std::string three = "7,\t50.0,\t4\n0\n\n7,\t50.0,\t8\n0\n\n7,\t50.0,\t16\n0\n\n";
    const std::string second = SourceChart(test::Section("FXBUTTON EFFECT INFO", three) +
                                           test::Section("TRACK2", "001,01,00\t96\t5\n002,01,00\t96\t14"));
    const std::string text =
        Generate(NylDj::Dialect::Ver1_1, {{"alpha", {first}}, {"beta", {second}}}, {Main(0, "beta", 0), End(16)});
    const NylData chart = Reread(text);
    EXPECT_EQ(chart.fxEffects.size(), 15u + 12u);
    const auto& fx = chart.tracks[NYLTYPES::kTrackFxL].buttons;
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0].effect, 20);
    EXPECT_EQ(fx[1].effect, 27 + 2);
}

TEST(NylDj, GivesASourceWithoutCameraRowsTheDefaultCamera) {
    const std::string text =
        Generate(NylDj::Dialect::Ver1_1, {{"alpha", {SourceChart(EveryBeat())}}}, {Main(0, "alpha", 0), End(32)});
    const auto rows = SectionLines(text, "SPCONTROLER");
    EXPECT_NE(std::ranges::find(rows, "001,01,00\t3\t2\t384\tf60.12\tf60.12\tf0.00\tf0.00"), rows.end());
    EXPECT_NE(std::ranges::find(rows, "003,01,00\t3\t2\t1152\tf60.12\tf60.12\tf0.00\tf0.00"), rows.end());
    const NylData chart = Reread(text);
    EXPECT_TRUE(std::ranges::any_of(chart.spControls, [](const NYLTYPES::SpControlInfo& row) {
        return row.controlType == NYLTYPES::SpControlType::CameraRadius && row.values[0].AsFloat() == 60.12f;
    }));
}

/// The monitor rows of a track of these sources, each a chart with a chip on every beat, which plays the first for
/// 64 beats.
std::vector<std::string> MonitorMoves(const std::vector<std::string>& sources, const NylDj::ChartSections& sections) {
    NylDj::ChartTexts charts;
    for (const std::string& source : sources)
        charts[source] = {SourceChart(EveryBeat())};
    NylDj::ChartAssembly assembly(NylDj::Dialect::Ver1_1, [] { return kFixedDate; });
    assembly.Generate(charts, {Main(0, sources[0], 0), End(64)}, sections, false);
    std::vector<std::string> moves;
    for (const std::string& line : SectionLines(assembly.GetText(), "SPCONTROLER")) {
        if (line.find("\tAPC\t") != std::string::npos)
            moves.push_back(line);
    }
    return moves;
}

std::string MonitorRow(const char* position, int monitor, const char* name) {
    return FormatString("%s\tSpecialN\t0\t0\tAPC\tMONITOR%d\t%s\t0", position, monitor, name);
}

// Two sources start together and take the two sides, "alpha" the left; then beta falls silent and alpha goes solo;
// then alpha falls silent and beta comes to the top; a fill of alpha shares the screen again, and as it turns
// secondary its monitor grows smaller, once as it turns and again as its level settles at the last step.
TEST(NylDj, MovesEachSourcesMonitorByWhichSourcesPlay) {
    using enum AutoDj::TrackGenerator::ChartSectionState;
    const auto row = MonitorRow;
    EXPECT_EQ(MonitorMoves({"alpha", "beta"}, {{0, "alpha", Main},
                                               {0, "beta", Main},
                                               {16, "beta", Silent},
                                               {32, "alpha", Silent},
                                               {32, "beta", Main},
                                               {48, "alpha", Fill},
                                               {56, "alpha", Secondary},
                                               {60, "beta", Main}}),
              (std::vector<std::string>{
                  row("001,1,00", 1, "APC_OUT_LEFT"),
                  row("001,1,00", 2, "APC_OUT_RIGHT"),
                  row("005,1,00", 1, "APC_LEFT_SOLO"),
                  row("005,1,00", 2, "APC_RIGHT_OUT"),
                  row("009,1,00", 1, "APC_SOLO_UP_OUT"),
                  row("009,1,00", 2, "APC_TOP_DISIDE"),
                  row("013,1,00", 1, "APC_OUT_RIGHT"),
                  row("013,1,00", 2, "APC_SOLO_LEFT"),
                  row("015,1,00", 1, "APC_RIGHT_NORMAL_SMALL"),
                  row("016,1,00", 1, "APC_RIGHT_NORMAL_SMALL"),
              }));

    // "bravo" before "delta" starts on the right. When bravo falls silent and a third source comes, delta keeps its
    // side and grows, and the newcomer takes the side left free.
    EXPECT_EQ(
        MonitorMoves(
            {"bravo", "delta", "echo"},
            {{0, "bravo", Main}, {0, "delta", Main}, {16, "bravo", Silent}, {16, "delta", Main}, {16, "echo", Main}}),
        (std::vector<std::string>{
            row("001,1,00", 1, "APC_OUT_RIGHT"),
            row("001,1,00", 2, "APC_OUT_LEFT"),
            row("005,1,00", 1, "APC_RIGHT_OUT"),
            row("005,1,00", 2, "APC_LEFT_NORMAL_BIG"),
            row("005,1,00", 3, "APC_OUT_RIGHT"),
        }));
}

// The source's camera radius ramps from 0 to 100 over its first four measures and holds 100 from its measure 9; the
// track takes it from its measure 3, halfway up the ramp. The source has no rotation, which takes its default.
TEST(NylDj, CutsACameraRampUnderWayWhereTheTrackTakesItsSource) {
    const std::string camera = test::Section(
        "SPCONTROLER",
        "001,01,00\tCAM_Radi\t2\t768\tf0.0\tf100.0\t0\t0\n009,01,00\tCAM_Radi\t2\t0\tf100.0\tf100.0\t0\t0");
    const std::string text = Generate(NylDj::Dialect::Ver1_1, {{"alpha", {SourceChart(EveryBeat() + camera)}}},
                                      {Main(0, "alpha", 8), End(32)});
    std::vector<std::string> curves;
    for (const std::string& line : SectionLines(text, "SPCONTROLER")) {
        if (line.find("\tf") != std::string::npos)
            curves.push_back(line);
    }
    EXPECT_EQ(curves, (std::vector<std::string>{
                          "001,01,00\t3\t2\t1152\tf50.00\tf100.00\tf0.00\tf0.00",
                          "007,01,00\t3\t2\t0\tf100.00\tf100.00\tf0.00\tf0.00",
                          "001,01,00\t4\t2\t384\tf0.72\tf0.72\tf0.00\tf0.00",
                          "003,01,00\t4\t2\t1152\tf0.72\tf0.72\tf0.00\tf0.00",
                      }));
}

// The source hides the bar lines from its measure 3 to its measure 10 and marks bars at its measures 2, 7 and 14; the
// track takes it from its measure 5 for 8 measures. The lines are hidden from the track's measure 2, the first after
// the one where the piece starts, to its measure 6, and only the bar of measure 7 is in the piece, at measure 3.
TEST(NylDj, HidesAndMarksTheBarsWhereTheSourceDoes) {
    std::string rows = "003,01,00\tBAROFF\t0\t0\t1\t0\t0\t0\n010,01,00\tBAROFF\t0\t0\t0\t0\t0\t0";
    for (const char* measure : {"002", "007", "014"})
        rows += FormatString("\n%s,01,00\tBAR\t0\t0\t0\t0\t0\t0", measure);
    const std::string text =
        Generate(NylDj::Dialect::Ver1_1, {{"alpha", {SourceChart(EveryBeat() + test::Section("SPCONTROLER", rows))}}},
                 {Main(0, "alpha", 16), End(32)});
    std::vector<std::string> markers;
    for (const std::string& line : SectionLines(text, "SPCONTROLER")) {
        if (line.find("\t25\t") != std::string::npos || line.find("\t26\t") != std::string::npos)
            markers.push_back(line);
    }
    EXPECT_EQ(markers,
              (std::vector<std::string>{"002,00,00\t25\t0\t0\tf1\tf0\tf0\tf0", "006,00,00\t25\t0\t0\tf0\tf0\tf0\tf0",
                                        "003,01,00\t26\t0\t0\tf0\tf0\tf0\tf0"}));
}

// Alpha's camera radius holds 10 and then 20, and beta's holds 40 from the track's measure 5. Alpha's last row two
// measures before beta's piece runs straight into 40 there; one three measures before holds its value until a measure
// before the piece, then ramps to 40 over that measure.
TEST(NylDj, JoinsTheCameraOfOnePieceToTheNext) {
    // Two rows that hold a radius each: from measure 1, and from the given measure.
    const auto radius = [](int first, const char* measure, int second) {
        return test::Section("SPCONTROLER", FormatString("001,01,00\tCAM_Radi\t2\t0\tf%d.0\tf%d.0\t0\t0\n"
                                                         "%s,01,00\tCAM_Radi\t2\t0\tf%d.0\tf%d.0\t0\t0",
                                                         first, first, measure, second, second));
    };
    const auto row = [](const char* measure, int duration, int from, int to) {
        return FormatString("%s,01,00\t3\t2\t%d\tf%d.00\tf%d.00\tf0.00\tf0.00", measure, duration, from, to);
    };
    const struct {
        const char* second;
        std::vector<std::string> rows;
    } cases[] = {
        {"003", {row("001", 384, 10, 20), row("003", 384, 20, 40), row("005", 384, 40, 40), row("007", 0, 40, 40)}},
        {"002",
         {row("001", 192, 10, 20), row("002", 384, 20, 20), row("004", 192, 20, 40), row("005", 384, 40, 40),
          row("007", 0, 40, 40)}},
    };
    for (const auto& c : cases) {
        const NylDj::ChartTexts charts = {{"alpha", {SourceChart(EveryBeat() + radius(10, c.second, 20))}},
                                          {"beta", {SourceChart(EveryBeat() + radius(40, "003", 40))}}};
        const std::string text =
            Generate(NylDj::Dialect::Ver1_1, charts, {Main(0, "alpha", 0), Main(16, "beta", 0), End(32)});
        std::vector<std::string> rows;
        for (const std::string& line : SectionLines(text, "SPCONTROLER")) {
            if (line.find("\t3\t2\t") != std::string::npos)
                rows.push_back(line);
        }
        EXPECT_EQ(rows, c.rows) << c.second;
    }
}

TEST(NylDj, MirrorsEverySecondFill) {
    // "b" is even, so the first fill is mirrored and the next is not: lane A's chip moves to lane D and back.
    const std::string chip = SourceChart(test::Section("TRACK3", "001,02,00\t0\t0\n002,02,00\t0\t0"));
    const NylData chart = Reread(Generate(NylDj::Dialect::Ver1_1, {{"b", {chip}}},
                                          {Main(0, "b", 0), Fill(4, "b", 0), Fill(8, "b", 0), End(12)}));
    EXPECT_EQ(chart.tracks[NYLTYPES::kTrackBtA].buttons.size(), 2u);
    ASSERT_EQ(chart.tracks[NYLTYPES::kTrackBtD].buttons.size(), 1u);
    EXPECT_EQ(chart.tracks[NYLTYPES::kTrackBtD].buttons[0].pos.measure, 2u);
}

TEST(NylDj, WritesTheSameBytesForTheSameInputsAndPutsVersionOneCuesOnWholeMeasures) {
    const NylDj::ChartTexts charts = {
        {"alpha", {SourceChart(kLaserAcross + EveryBeat())}},
        {"beta", {SourceChart(kLaserAcross + EveryBeat(), 150.0f)}},
    };
    const NylDj::ChartCues cues = {Main(0, "alpha", 8), Main(10, "beta", 6.5f), Fill(18, "alpha", 40), End(22)};
    EXPECT_EQ(Generate(NylDj::Dialect::Ver1_1, charts, cues), Generate(NylDj::Dialect::Ver1_1, charts, cues));
    // Track beats 10 and 18 fall in measures 3 and 5; the half beat of the source position is dropped.
    const auto meters = SectionLines(Generate(NylDj::Dialect::Ver1, charts, cues), "BEAT INFO");
    ASSERT_EQ(meters.size(), 4u);
    EXPECT_TRUE(meters[1].starts_with("003,01,00\t4\t4")) << meters[1];
    EXPECT_TRUE(meters[2].starts_with("005,01,00\t4\t4")) << meters[2];
}

TEST(NylDj, ACueWithoutASourceChartRestsAtTheTempoOfTheFirstChartThatPlays) {
    // The cue copies nothing, but keeps its beats, so that the next source's notes still fall on its music. A chart
    // with notes but no meter or tempo cannot be timed, and is as lost.
    const NylDj::ChartTexts charts = {
        {"alpha", {SourceChart(EveryBeat(), 150.0f)}}, {"empty", {""}}, {"untimed", {EveryBeat()}}};
    const struct {
        const char* source;
        uint32_t part;
    } lost[] = {{"absent", 0}, {"empty", 0}, {"alpha", 1}, {"untimed", 0}};
    for (const auto& c : lost) {
        ChartCue cue = Main(0, c.source, 0);
        cue.partIndex = c.part;
        const std::string text = Generate(NylDj::Dialect::Ver1_1, charts, {cue, Main(16, "alpha", 0), End(32)});
        EXPECT_FALSE(NYLTYPES::FindChartFault(text).has_value()) << text;
        const auto tempo = SectionLines(text, "BPM INFO");
        ASSERT_FALSE(tempo.empty());
        EXPECT_TRUE(tempo[0].starts_with("001,01,00\t150.000000\t4")) << tempo[0];
        const NylData chart = Reread(text);
        const auto& chips = chart.tracks[NYLTYPES::kTrackBtA].buttons;
        ASSERT_FALSE(chips.empty()) << c.source;
        EXPECT_EQ(chips.front().pos.measure, 5u) << c.source;
    }
    // Later in the track a lost cue keeps its own beats as well: measures 3 and 4 stay empty.
    const NylData later = Reread(Generate(NylDj::Dialect::Ver1_1, charts,
                                          {Main(0, "alpha", 0), Main(8, "absent", 0), Main(16, "alpha", 0), End(32)}));
    std::vector<uint32_t> measures;
    for (const NYLTYPES::ButtonInfo& chip : later.tracks[NYLTYPES::kTrackBtA].buttons)
        if (measures.empty() || measures.back() != chip.pos.measure)
            measures.push_back(chip.pos.measure);
    EXPECT_EQ(measures, (std::vector<uint32_t>{1, 2, 5, 6, 7, 8}));
}

TEST(NylDj, VersionOneKeepsACueWithoutASourceChartOnItsGrid) {
    const NylDj::ChartTexts charts = {{"alpha", {SourceChart(EveryBeat(), 150.0f)}}};
    const std::string text = Generate(NylDj::Dialect::Ver1, charts,
                                      {Main(0, "absent", 0), Main(6, "alpha", 0), Main(10, "alpha", 8), End(18)});
    EXPECT_FALSE(NYLTYPES::FindChartFault(text).has_value()) << text;
    // Track beats 6, 10 and 18 fall in measures 2, 3 and 5, in 4/4 throughout.
    const auto meters = SectionLines(text, "BEAT INFO");
    ASSERT_EQ(meters.size(), 4u) << text;
    EXPECT_TRUE(meters[0].starts_with("001,01,00\t4\t4")) << meters[0];
    EXPECT_TRUE(meters[1].starts_with("002,01,00\t4\t4")) << meters[1];
    EXPECT_TRUE(meters[2].starts_with("003,01,00\t4\t4")) << meters[2];
    EXPECT_TRUE(meters[3].starts_with("005,01,00\t4\t4")) << meters[3];
    EXPECT_EQ(Reread(text).tracks[NYLTYPES::kTrackBtA].buttons.front().pos.measure, 2u);
}
