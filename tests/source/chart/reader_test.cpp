/*
 * Turns small pieces of chart text into NylData and checks what the reader keeps, changes or
 * drops. Section text goes through Parsed or Parses, with a format version where the same row is
 * read differently from one version to the next. Good and bad rows are mixed on purpose, so the
 * size of a list and the index of a good row show which rows were dropped. The tests share no
 * state, and each builds its own chart. The legacy tests call CNylFile::Parse and ExpandNylDefines
 * directly, because there the return value and the filled chart have to be looked at separately.
 */
#include <gmock/gmock.h>

#include <numbers>
#include <string>

#include "chart/data/sp_controller_names.h"
#include "chart/reader/text_macros.h"
#include "chart/script/nyl_script.h"
#include "tests/source/chart/chart_text.h"

namespace NYLTYPES {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

TEST(ChartReader, AcceptsVersionsFourToTwelve) {
    // The loop runs past both ends of the accepted range, so moving either limit by one fails here
    // with the version printed.
    for (int version = 0; version <= 14; ++version)
        EXPECT_EQ(Parses(ChartText("", version)), version >= 4 && version <= 12) << version;
    EXPECT_FALSE(Parses(""));
    // An accepted version number is not enough by itself, and adding a meter without a tempo is
    // not enough either.
    EXPECT_FALSE(Parses(Section("FORMAT VERSION", "5")));
    EXPECT_FALSE(Parses(Section("FORMAT VERSION", "12") + Section("BEAT INFO", "1,1,0 4 4")));
}

TEST(ChartReader, FindsSectionsByPrefixAndSkipsRowsThatDoNotFit) {
    // The header still counts with a comment behind it and CRLF line ends. Of the rows below it,
    // one is commented out, one has a blank inside its position, one lacks its value and one has a
    // value too large for an int. The row at 2,1,0 stays, since blanks after the commas, a plus
    // sign and trailing words are accepted.
    const NylData chart = Parsed(
        "#TILT MODE INFO  // a comment\r\n\r\n"
        "//1,1,0 9\n1 ,1,0 9\n1,1,0\n1,1,0 99999999999\n2, 1, 0\t+1 trailing\n"
        "#END POSITION\n3,1,0\n"
        " #TILT MODE INFO\n4,1,0 9\n"
        "#LYRIC INFO\n5,1,0 7 one two");
    // The indented header opens no section, otherwise the row at 4,1,0 would be a second entry
    // here.
    ASSERT_THAT(chart.tiltModes, SizeIs(1));
    EXPECT_EQ(chart.tiltModes[0].mode, 1);
    EXPECT_EQ(chart.endPosition.measure, 9u);
    EXPECT_EQ(chart.lyrics.at(0).text, "one");
    // Measure 5 begins after four measures of four beats at 500 ms each, which makes 8000 ms.
    EXPECT_EQ(chart.lyrics.at(0).pos.timeMs, 8000.0f);
}

TEST(ChartReader, AllowsABlankBeforeTheStopMarkOnlyInVersionsSixToNine) {
    // These are the two edges of the range 6 to 9 and their neighbours outside it.
    for (const int version : {5, 6, 9, 10}) {
        const NylData chart = Parsed(Section("BPM INFO", "2,1,0\t120\t4-\n3,1,0\t120\t4\t-"), version);
        // Index 0 is neither of the two rows given above. They land at 1 and 2, so the attached
        // mark is checked at 1 and the mark behind a tab at 2.
        EXPECT_FALSE(chart.bpmInfos[0].stop);
        EXPECT_TRUE(chart.bpmInfos[1].stop);
        EXPECT_EQ(chart.bpmInfos[2].stop, version == 6 || version == 9) << version;
    }
}

// The three numbers of the position count as fields, so a row of seven fields has four values
// behind its position. Later versions ask for longer rows, and versions 11 and 12 refuse ten
// fields although they take nine and eleven.
TEST(ChartReader, CountsALaserRowByItsNumberOfFields) {
    const struct {
        int version;
        std::vector<int> fieldCounts;
    } cases[] = {{5, {7, 8, 9, 10, 11, 12}}, {9, {8, 9, 10, 11, 12}}, {11, {9, 11, 12}}, {12, {9, 11, 12}}};
    for (const auto& c : cases) {
        std::vector<int> counted;
        std::string row = "1,1,0";
        // The row starts with the three position fields and gains one zero before each parse, so
        // the loop variable equals the row's field count at that moment.
        for (int fields = 4; fields <= 12; ++fields) {
            row += "\t0";
            if (!Parsed(Section("TRACK1", row), c.version).tracks[kTrackLeftLaser].lasers.empty())
                counted.push_back(fields);
        }
        EXPECT_EQ(counted, c.fieldCounts) << c.version;
    }
}

TEST(ChartReader, ReadsLaserColumns) {
    // Under version 5 a laser value is a whole number from 0 to 127. Both 63 and 64 have to give
    // exactly 0.5, which a plain division by 127 would not do: 63 / 127 is about 0.496.
    const NylData old = Parsed(Section("TRACK8", "1,1,0 0 1 0 0\n1,2,0 63 0 0 0\n1,3,0 64 0 0 0\n1,4,0 127 2 0 0"), 5);
    std::vector<float> values;
    for (const LaserPoint& point : old.tracks[kTrackRightLaser].lasers)
        values.push_back(point.value);
    EXPECT_THAT(values, ElementsAre(0.0f, 0.5f, 0.5f, 1.0f));
    // The row ends before the column in which the full row below carries its range key, and the
    // key then reads 1 rather than 0.
    EXPECT_EQ(old.tracks[kTrackRightLaser].lasers[0].rangeKey, 1);

    // The point is copied because the parsed chart is a temporary; a reference into it would
    // dangle after this statement. The values 1 to 8 are all different, so two swapped columns
    // cannot go unnoticed.
    const LaserPoint p = Parsed(Section("TRACK9", "1,1,0 0.25 1 2 3 4 5 6 7 8")).tracks[kTrackSpareLaser].lasers.at(0);
    EXPECT_EQ(p.value, 0.25f);
    EXPECT_EQ(p.pointKind, LaserPointKind::First);
    EXPECT_THAT((std::array{p.shape, p.effect, p.rangeKey, p.reserved, p.flag, p.parameter, p.tickStep}),
                ElementsAre(2, 3, 4, 5, 6, 7, 8));
}

// From version 6 on, effects 255 and -1 both become 0. Effect 254 becomes 14 on a note with a
// length, here 24, and stays 254 on a note of length 0. Version 5 keeps the numbers as written and
// leaves the auto tab track empty.
TEST(ChartReader, NormalisesEffectNumbersAndKeepsAutoTabRowsFromVersionSix) {
    const auto effectsOf = [](const TrackLane& track) {
        std::vector<int> effects;
        for (const ButtonInfo& note : track.buttons)
            effects.push_back(note.effect);
        return effects;
    };
    const std::string rows = "1,1,0 0 255\n1,2,0 0 -1\n1,3,0 24 254\n1,4,0 0 254";
    // The same rows go to both tracks, so one expected list proves that they are normalised alike.
    const std::string sections = Section("TRACK2", rows) + Section("TRACK AUTO TAB", rows);
    for (const int version : {6, 12}) {
        const NylData chart = Parsed(sections, version);
        EXPECT_THAT(effectsOf(chart.tracks[kTrackFxL]), ElementsAre(0, 0, 14, 254));
        EXPECT_THAT(effectsOf(chart.tracks[kTrackAutoTab]), ElementsAre(0, 0, 14, 254));
    }
    const NylData base = Parsed(sections, 5);
    EXPECT_THAT(effectsOf(base.tracks[kTrackFxL]), ElementsAre(255, -1, 254, 254));
    EXPECT_THAT(base.tracks[kTrackAutoTab].buttons, IsEmpty());
}

// Two successive valid rows make one effect with two slots. The line without a number is passed
// over and does not break a pair, so the flanger meets the bit crusher. A 0 row fills its slot
// with None, and the last row adds no fourth effect.
TEST(ChartReader, PairsFxRowsIntoTwoSlots) {
    using enum FxEffectKind;
    const std::string section = Section("FXBUTTON EFFECT INFO",
                                        "3,\t1.0,\t2.0,\t3.0,\t4,\t5.0\nno row\n7,\t0.25,\t8\n"
                                        "0\n13,\t1,\t2,\t3\n"
                                        "2,\t1.0,\t16,\t0.5\n2,\t0.3,\t8,\t0.1\n"
                                        "10,\t1");
    const auto effects = Parsed(section).fxEffects;
    ASSERT_THAT(effects, SizeIs(3));
    EXPECT_THAT(effects[0].kind, ElementsAre(Flanger, BitCrusher));
    EXPECT_EQ(effects[0].flanger.depth, 4);
    EXPECT_EQ(effects[0].flanger.stages, 5.0f);
    EXPECT_EQ(effects[0].bitCrusher.step, 8);
    EXPECT_THAT(effects[1].kind, ElementsAre(None, PitchShifterPG));
    // The parameters of a kind that neither slot names stay at zero; nothing is carried over from
    // the flanger of the effect before.
    EXPECT_EQ(effects[1].flanger.depth, 0);
    EXPECT_THAT(effects[2].kind, ElementsAre(TranceGater, TranceGater));
    // Both slots are trance gaters but share one parameter block, so the later row's 8 steps
    // replace the 16 of the earlier one.
    EXPECT_EQ(effects[2].tranceGater.steps, 8);

    // Version 9 pairs rows too, but reads kind 13 as None.
    EXPECT_THAT(Parsed(section, 9).fxEffects.at(1).kind, ElementsAre(None, None));
    const auto single = Parsed(section, 5).fxEffects;
    ASSERT_THAT(single, SizeIs(4));
    // Under version 5 rows are not paired: the bit crusher has an entry of its own with an empty
    // second slot.
    EXPECT_THAT(single[1].kind, ElementsAre(BitCrusher, None));
}

// Covers a repeated section and rows that are too short. The second TAB EFFECT INFO replaces the
// first, so the bit crusher step is 30 and not 1, and its row of kind 4 leaves no entry. The
// assignment without its second value and the reverb row with three values instead of four are
// dropped.
TEST(ChartReader, ReadsLaserEffectsAssignmentsAndReverb) {
    const NylData chart =
        Parsed(Section("TAB EFFECT INFO", "3,\t1,\t1") + Section("TAB EFFECT INFO", "2,\t0.5\n4,\t1.0\n3,\t90,\t30") +
               Section("TAB PARAM ASSIGN INFO", "0,2,\t0.5,\t8\n1,2,\t3") +
               Section("REVERB PARAM INFO", "2,1,0\t1 2\t3 4\n2,1,0\t1 2 3"));
    ASSERT_THAT(chart.tabEffects, SizeIs(2));
    EXPECT_EQ(chart.tabEffects[0].highPass.wet, 0.5f);
    EXPECT_EQ(chart.tabEffects[0].lowPass.wet, 0.0f);
    EXPECT_EQ(chart.tabEffects[1].bitCrusher.step, 30);
    ASSERT_THAT(chart.tabParamAssigns, SizeIs(1));
    EXPECT_EQ(chart.tabParamAssigns[0].valueB, 8.0f);
    ASSERT_THAT(chart.reverbParams, SizeIs(1));
    EXPECT_THAT(chart.reverbParams[0].values, ElementsAre(1, 2, 3, 4));
}

// Each value is typed by how it is written: d90 is in degrees and is stored as radians, x marks
// hexadecimal, i a signed integer, and ON is stored as 1. The option is hexadecimal too, so X1f
// gives 31.
TEST(SpecialControls, ReadNamesAndTypedValues) {
    const NylData chart = Parsed(Section("SPCONTROLER", "1,1,0 AIRL_ScaX X1f 48 d90 xFF00FF80 i-5 ON") +
                                 Section("LOCKED_SPCONTROLER", "1,1,0 0x2D 1 0 0 0 0 0\n1,1,0 Tilt 1 0 0 0 0\n1,1,0 " +
                                                                   std::string(128, 'a') + " 1 0 0 0 0 0"));
    // The locked section adds to the same list, and of its three rows only the first stays. Its
    // control is given by number instead of by name. The second row is one value short, and the
    // third has a name of 128 letters.
    ASSERT_THAT(chart.spControls, SizeIs(2));
    const SpControlInfo& row = chart.spControls[0];
    EXPECT_EQ(row.controlType, SpControlType::LeftLaserScaleX);
    EXPECT_EQ(row.option, 31);
    EXPECT_EQ(row.duration, 48);
    EXPECT_EQ(row.values[0].AsFloat(), std::numbers::pi_v<float> / 2);
    EXPECT_EQ(row.values[1].AsUnsigned(), 0xFF00FF80u);
    EXPECT_EQ(row.values[2].AsInt(), -5);
    EXPECT_EQ(row.values[3].AsInt(), 1);
    EXPECT_EQ(chart.spControls[1].controlType, SpControlType::ManualSpeed);
    EXPECT_THAT(SpControllerNameTable, SizeIs(309));
}

// The same radius row stands before and after the Realize row and gives two different results, so
// the order of the rows matters. Rows 1 and 2 keep their 1.0 because one has a typed option, i16,
// and the other a typed value, f1.0.
TEST(SpecialControls, BendPlainCameraValuesByTheCurveOfTheirOwnChart) {
    const std::string radius = "1,1,0 CAM_Radi 1 0 1.0 0.0 1.0 0\n";
    const NylData chart =
        Parsed(Section("SPCONTROLER", radius + "1,1,0 CAM_Radi i16 0 1.0 0 0 0\n1,1,0 CAM_Radi 2 0 f1.0 0 0 0\n" +
                                          "1,1,0 Realize 3 0 10 20 40 0\n" + radius + "1,1,0 CAM_RotX 3 0 0 0 0 0"));
    const auto valueOf = [&](size_t row, size_t column) { return chart.spControls.at(row).values[column].AsFloat(); };
    EXPECT_FLOAT_EQ(valueOf(0, 0), 110.12f);
    // In the first row a plain 1.0 becomes 110.12 and a plain 0.0 becomes 60.12, while the third
    // value stays as written.
    EXPECT_EQ(valueOf(0, 1), 60.12f);
    EXPECT_EQ(valueOf(0, 2), 1.0f);
    EXPECT_EQ(valueOf(1, 0), 1.0f);
    EXPECT_EQ(valueOf(2, 0), 1.0f);
    EXPECT_EQ(valueOf(3, 0), 40.0f);
    EXPECT_FLOAT_EQ(valueOf(4, 0), 0.7204719f);

    // Parsed afterwards as a chart of its own, the row gives its first result again. The curve set
    // by Realize must therefore not outlive the chart that set it.
    EXPECT_FLOAT_EQ(Parsed(Section("SPCONTROLER", radius)).spControls.at(0).values[0].AsFloat(), 110.12f);
}

// The first two rows are valid, one timed by position and ticks, the other by milliseconds. The
// empty field in the second still counts as a field. The others fail one by one: a trailing tab
// adds a field, the target is no number, the length overflows, 1e99 does not fit a float, and 1500
// has neither commas nor the ms suffix.
TEST(PostEffects, ReadBothKindsOfTimeAndSkipBadRows) {
    const NylData chart = Parsed(Section("POSTEFFECT",
                                         "002,01,00\t3\t48\tRadicalBlur\t1\t2\tPower\t0.5\t1.0\n"
                                         "1500ms\t0\t500ms\tBlur\t0\t0\t\t0\t0\n"
                                         "1,1,0\t0\t48\tRadicalBlur\t1\t2\tx\t0\t0\t\n"
                                         "1,1,0\tabc\t48\tRadicalBlur\t1\t2\tx\t0\t0\n"
                                         "1,1,0\t0\t99999999999\tRadicalBlur\t1\t2\tx\t0\t0\n"
                                         "1,1,0\t0\t48\tRadicalBlur\t1\t2\tx\t1e99\t0\n"
                                         "1500\t0\t48\tRadicalBlur\t1\t2\tx\t0\t0"));
    ASSERT_THAT(chart.postEffects, SizeIs(2));
    const PostEffectInfo& byTick = chart.postEffects[0];
    // Leading zeros are harmless: 002,01,00 is measure 2, which begins 2000 ms into the chart.
    EXPECT_EQ(byTick.pos.timeMs, 2000.0f);
    EXPECT_EQ(byTick.target, 3);
    EXPECT_EQ(byTick.lengthTicks, 48);
    EXPECT_EQ(byTick.type, PostEffectType::RadicalBlur);
    const PostEffectInfo& byClock = chart.postEffects[1];
    EXPECT_EQ(byClock.startMs, 1500);
    EXPECT_EQ(byClock.durationMs, 500);
    EXPECT_FALSE(byClock.lengthTicks);
    // The name Blur stands for the chromatic aberration effect, so type and name must not be
    // assumed to match.
    EXPECT_EQ(byClock.type, PostEffectType::ChromaticAberration);
}

// Scripts are looked up by id and then attached to notes by position. Script 3 is defined twice
// and the later body wins, even with blanks around its marker. Blocks without a valid number or
// without an end are left out, which leaves ids 3 and 7.
TEST(ChartScripts, AttachToTheFirstNoteAtAPosition) {
    const NylData chart = Parsed(
        Section("TRACK3", "5,2,0 0 0\n5,2,0 0 0\n6,1,0 0 0") +
        Section("TRACK1", "1,1,0 0 1 0 0 1 0\n1,2,0 0 0 0 0 1 0\n1,3,0 0 2 0 0 1 0") +
        Section("SCRIPT_DEFINE",
                "@SCRIPTSTART 3\n$offsetX = 1\n@SCRIPTEND\n  @SCRIPTSTART   3 \n$offsetX = 2\n@SCRIPTEND\n"
                "@SCRIPTSTART\n@SCRIPTEND\n@SCRIPTSTART x\n@SCRIPTEND\n@SCRIPTSTART 7\n@SCRIPTEND\n@SCRIPTSTART 8") +
        Section("SCRIPTED_TRACK3", "5,2,0 3 8 7\n5,2,0 3\n6,1,0\t3 7\n6,1,0\t3\n6,1,0 3 x") +
        Section("SCRIPTED_TRACK1", "1,1,0 7\n1,2,0 7"));

    ASSERT_THAT(chart.scripts, SizeIs(2));
    NylScript::ScriptParams params;
    (*chart.scripts.at(3))(params);
    EXPECT_EQ(params.offsetX, 2.0f);

    const auto& notes = chart.tracks[kTrackBtA].buttons;
    // Both rows for 5,2,0 go to the first of the two notes there, one after the other, so 3
    // appears twice. Id 8 is skipped because its block was never closed.
    EXPECT_THAT(notes[0].scriptIds, ElementsAre(3, 7, 3));
    EXPECT_THAT(notes[1].scriptIds, IsEmpty());
    // When a tab follows the position, the first number is not taken as an id, so 3 7 attaches 7
    // and a lone 3 attaches nothing. The row containing x is dropped as a whole.
    EXPECT_THAT(notes[2].scriptIds, ElementsAre(7));
    EXPECT_THAT(chart.tracks[kTrackLeftLaser].lasers[0].scriptIds, ElementsAre(7));
    // The point at 1,2,0 continues the laser, and only the point that starts it takes the id.
    EXPECT_THAT(chart.tracks[kTrackLeftLaser].lasers[1].scriptIds, IsEmpty());
}

// Version 2 is below the accepted range, so Parse returns false in both calls. A caller that asks
// for the fallback must look at the chart and not at the result alone.
TEST(LegacyCharts, FillTheChartOnlyOnRequestAndStillCountAsFailed) {
    const std::string text = "define SPEED 120\ndefine TR #TRACK\n" + Section("FORMAT VERSION", "2") +
                             Section("BEAT INFO", "1,1,0 4 4") + Section("BPM", "SPEED") +
                             Section("END POSISION", "3,1,0") + Section("END POSITION", "7,1,0") +
                             "TR3\n2,1,0 0 0\n#END\n";
    NylData chart;
    EXPECT_FALSE(CNylFile::Parse(chart, text));
    EXPECT_THAT(chart.bpmInfos, IsEmpty());

    EXPECT_FALSE(CNylFile::Parse(chart, text, CNylFile::kLegacyFallback));
    EXPECT_EQ(chart.bpmInfos.at(0).bpm, 120.0f);
    // The section spelled POSISION is the one that counts here: measure 3 begins at 4000 ms,
    // whereas measure 7 would begin at 12000 ms.
    EXPECT_EQ(chart.endPosition.timeMs, 4000.0f);
    EXPECT_EQ(chart.tracks[kTrackBtA].buttons.at(0).pos.timeMs, 2000.0f);
    // The text has no effect sections, so these five and twelve entries are supplied by the
    // fallback itself.
    EXPECT_THAT(chart.tabEffects, SizeIs(5));
    EXPECT_THAT(chart.fxEffects, SizeIs(12));
}

// Macros are replaced one after another in the order of their names, not of their lines. A comes
// before AB, so AB turns into 1B before its own macro is tried. A macro applies only to lines
// below it, its last definition wins, and its own result is not searched again for the same name.
// An indented define, one without a value and one with 100 letters define nothing.
TEST(LegacyCharts, ExpandMacrosInNameOrderAndAlwaysFinish) {
    const struct {
        std::string text, expanded;
    } cases[] = {
        {"define AB 2\ndefine A 1\nAB A\n", "1B 1\n"}, {"A\ndefine A 1\ndefine A 2\nA", "A\n2"},
        {" define A 1\nA\n", " define A 1\nA\n"},      {"define A AA\nA-A\n", "AA-AA\n"},
        {"define A 1\ndefine B\nB\n", "B\n"},          {"define A " + std::string(100, 'x') + "\nA\n", "A\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandNylDefines(c.text), c.expanded) << c.text;

    // Each letter from A to Y turns into 99 of the next, so a full expansion would need 99 to the
    // power of 25 letters. The expansion has to give up, keeping the line before and dropping the
    // one that grows.
    std::string avalanche;
    for (char name = 'A'; name < 'Z'; ++name)
        avalanche += std::string("define ") + name + " " + std::string(99, name + 1) + "\n";
    EXPECT_EQ(ExpandNylDefines("ok\n" + avalanche + "A\n"), "ok\n");
}

}  // namespace
}  // namespace NYLTYPES
