/*
 * Turns small chart texts, or chart data filled in by hand, into the game's model and compares its
 * lists of lines, tempos, notes, knob sections and control events. Many expected times follow from
 * the common header, 4/4 at 120 BPM: a measure lasts 2 s and a beat 0.5 s, so 1,3,0 is 1 s and
 * 5,1,0 is 8 s. A length of 96 ticks is two beats, or 1 s.
 */
#include <gmock/gmock.h>

#include <cfloat>
#include <vector>

#include "chart/model/fumen_data.h"
#include "tests/source/chart/chart_text.h"

namespace Game {
namespace {

using namespace test;
using NYLTYPES::NylData;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::FloatEq;
using testing::IsEmpty;
using testing::Pointwise;
using testing::SizeIs;

std::shared_ptr<IFumenData> ModelOf(const std::string& sections, int version = 12) {
    return MakeFumenData(Parsed(sections, version));
}

std::shared_ptr<IFumenData> ModelOfControls(const std::string& rows) {
    return ModelOf(Section("SPCONTROLER", rows));
}

template <typename Record, typename Field>
std::vector<Field> Column(const std::vector<Record>& records, Field Record::*field) {
    std::vector<Field> column;
    for (const Record& record : records)
        column.push_back(record.*field);
    return column;
}

auto AreTimes(const std::vector<float>& times) {
    return Pointwise(FloatEq(), times);
}

TEST(ChartModel, DrawsALineForEveryMeasureAndBeat) {
    const auto model = ModelOf(Section("END POSITION", "3,1,0"));
    EXPECT_EQ(model->GetEndTime(), 4.0f);
    EXPECT_THAT(model->GetMeasureLines(), ElementsAre(FieldsAre(0, 0), FieldsAre(2, 1), FieldsAre(4, 2)));
    // Beat lines go on to the end of the measure in which the chart ends: measure 3 starts at 4 s,
    // yet its four beats are drawn, up to 5.5 s.
    ASSERT_THAT(model->GetBeatLines(), SizeIs(12));
    for (int i = 0; i < 12; ++i)
        EXPECT_THAT(model->GetBeatLines()[i], FieldsAre(FloatEq(i * 0.5f), i));

    const auto waltz = ModelOf(Section("END POSITION", "2,3,0") + Section("BEAT INFO", "2,1,0 3 8"));
    EXPECT_THAT(Column(waltz->GetBeatLines(), &BeatLineInfo::time), AreTimes({0, 0.5, 1, 1.5, 2, 2.25, 2.5}));
}

TEST(ChartModel, StopsDrawingLinesWhereTimeStandsStill) {
    const struct {
        void (*damage)(NylData&);
        size_t measureLines;
    } cases[] = {
        {[](NylData& c) { c.bpmInfos.clear(); }, 1},
        {[](NylData& c) { c.bpmInfos[0].bpm = -120; }, 1},
        {[](NylData& c) { c.beatInfos[0].numerator = 0; }, 1},
        {[](NylData& c) { c.beatInfos[0].numerator = INT32_MAX; }, 1},
        {[](NylData& c) { c.beatInfos[0].denominator = 0; }, 0},
        {[](NylData& c) { c.beatResolution = 0; }, 1},
    };
    for (const auto& c : cases) {
        NylData chart = Parsed();
        c.damage(chart);
        const auto model = MakeFumenData(chart);
        EXPECT_EQ(model->GetMeasureLines().size(), c.measureLines) << &c - cases;
        // A numerator of INT32_MAX would ask for over two billion beat lines in one measure, so
        // the bound catches a runaway loop.
        EXPECT_LT(model->GetBeatLines().size(), 1'000'000u);
    }
}

TEST(ChartModel, MainBpmIsTheTempoThatLastsLongest) {
    const auto mainBpm = [](std::vector<std::pair<float, float>> tempos, float end) {
        NylData chart;
        for (const auto& [seconds, bpm] : tempos)
            chart.bpmInfos.push_back({.pos = {.timeMs = seconds * 1000}, .bpm = bpm});
        chart.endPosition.timeMs = end * 1000;
        return MakeFumenData(chart)->GetMainBpm();
    };
    // Without a tempo the answer is 120. In the next line both tempos last 10 s and 180 wins, and
    // in the last one 150 lasts 30 + 20 s against 10 s for 200.
    EXPECT_EQ(mainBpm({}, 10), 120);
    EXPECT_EQ(mainBpm({{0, 120}, {10, 180}}, 20), 180);
    EXPECT_EQ(mainBpm({{0, 150}, {30, 200}, {40, 150}}, 60), 150);
}

TEST(ChartModel, ManualSpeedHoldsFromItsRowOn) {
    const auto model = ModelOf(Section("BPM INFO", "3,1,0 240 4-") +
                               Section("SPCONTROLER", "2,1,0 ManualSpeed 0 0 2 0 0 0\n3,1,0 ManualSpeed 0 0 3 0 0 0"));
    // The speed row at 2 s adds an entry that repeats the tempo, while the one at 4 s shares its
    // entry with the tempo change. The flag comes from the minus in 4-.
    EXPECT_THAT(model->GetBpmInfos(),
                ElementsAre(BpmInfo{0, 120, false, 1}, BpmInfo{2, 120, false, 2}, BpmInfo{4, 240, true, 3}));

    NylData early = Parsed(Section("SPCONTROLER", "1,1,0 ManualSpeed 0 0 2 0 0 0"));
    // A row before the start adds no entry of its own: its speed goes to the entry at 0.
    early.spControls[0].pos.timeMs = -500;
    EXPECT_THAT(MakeFumenData(early)->GetBpmInfos(), ElementsAre(BpmInfo{0, 120, false, 2}));
}

TEST(ChartModel, HidesAndAddsBars) {
    const auto model = ModelOfControls(
        "1,1,0 BAROFF 0 0 OFF 0 0 0\n2,1,0 BAROFF 0 0 ON 0 0 0\n3,1,0 BAROFF 0 0 OFF 0 0 0\n"
        "2,3,0 BAR 0 0 0 0 0 0\n5,1,0 BAROFF 0 0 1 0 0 0\n12,1,0 BAROFF 0 0 1 0 0 0");
    // The first OFF has nothing to close. ON at 2 s runs to the OFF at 4 s. A 1 also means on: the
    // range from 8 s is never closed, so it ends at FLT_MAX, and the row at 22 s adds nothing to
    // it.
    EXPECT_THAT(model->GetHiddenBarRanges(), ElementsAre(TimeRange{2, 4}, TimeRange{8, FLT_MAX}));
    EXPECT_THAT(model->GetBarLines(), ElementsAre(FieldsAre(FloatEq(3), -1)));
}

TEST(ChartModel, NumbersNotesInPlayOrder) {
    const auto model =
        ModelOf(Section("TRACK2", "2,1,0 0 7\n3,1,0 48 2") + Section("TRACK3", "2,1,0 0 7\n3,1,0 96 2") +
                Section("TRACK6", "1,1,0 0 0") + Section("TRACK8", "1,1,0 1 1 0 0 1 0\n1,2,0 0 2 0 0 1 0") +
                Section("TRACK1", "1,1,0 0 1 0 0 1 0\n1,2,0 1 2 0 0 1 0") +
                Section("SCRIPT_DEFINE", "@SCRIPTSTART 1\n@SCRIPTEND") + Section("SCRIPTED_TRACK2", "2,1,0 1"));
    // Ids follow time and then lane, not the order of the sections, so of the two chips at 2 s the
    // BT lane comes before FX. Chips count from 0, holds from 1000000 and lasers from 2000000. The
    // 7 survives only on the FX chip, which also gets the script placed at its position.
    EXPECT_THAT(model->GetButtonNotes(),
                ElementsAre(FieldsAre(0, 0, kLaneBtD, 0, 0, IsEmpty()), FieldsAre(1, 2, kLaneBtA, 0, 2, IsEmpty()),
                            FieldsAre(2, 2, kLaneFxL, 7, 2, SizeIs(1))));
    // The ticks of the shorter hold are 0.125 s apart, a quarter of a beat, and leave out its
    // start at 4 s and its end at 4.5 s.
    EXPECT_THAT(
        model->GetLongButtonNotes(),
        ElementsAre(FieldsAre(1000000, 4, FloatEq(5), kLaneBtA, 0, SizeIs(5), IsEmpty()),
                    FieldsAre(1000001, 4, FloatEq(4.5), kLaneFxL, 2, AreTimes({4.125, 4.25, 4.375}), IsEmpty())));
    EXPECT_THAT(Column(model->GetTumamiNotes(), &TumamiInfo::id), ElementsAre(2000000, 2000001));
    EXPECT_THAT(Column(model->GetTumamiNotes(), &TumamiInfo::side), ElementsAre(kSideLeft, kSideRight));
    EXPECT_EQ(model->GetObjectCount(), 5);

    // At version 9 a hold of 1 s has a single tick, at its start.
    EXPECT_THAT(ModelOf(Section("TRACK3", "2,1,0 96 0"), 9)->GetLongButtonNotes().at(0).tickTimes, ElementsAre(2));
}

TEST(ChartModel, OrdersAlmostSimultaneousChipsByLane) {
    NylData chart;
    const auto noTicks = std::make_shared<NYLTYPES::PositionList>();
    chart.tracks[NYLTYPES::kTrackBtC].buttons = {{.pos = {.timeMs = 0}}};
    chart.tracks[NYLTYPES::kTrackBtB].buttons = {{.pos = {.timeMs = 1e-5f}}};
    // The list of ticks exists but is empty, so the judge time has to come from the note itself:
    // 1000 ms, or 1 s.
    chart.tracks[NYLTYPES::kTrackBtA].buttons = {{.pos = {.timeMs = 1000}, .judgeTicks = noTicks}};
    const auto model = MakeFumenData(chart);
    EXPECT_THAT(Column(model->GetButtonNotes(), &ButtonNoteInfo::lane), ElementsAre(kLaneBtB, kLaneBtC, kLaneBtA));
    EXPECT_EQ(model->GetButtonNotes()[2].judgeTime, 1.0f);
}

TEST(KnobSections, SnapSmallMovesButNotCurves) {
    // At version 12 a move from .5 to .51 snaps back to .5, but it stays when it comes within 2
    // ticks or when the first row has the extra columns of a curve. Version 11 counts positions
    // out of 127: 2 snaps to 0 and 3 becomes 3 / 127.
    const struct {
        int version;
        std::string rows;
        std::vector<float> positions;
    } cases[] = {
        {12, "1,1,0 .5 1 0 0 1 0\n1,2,0 .51 0 0 0 1 0\n1,3,0 .53 2 0 0 1 0", {0.5, 0.5, 0.53}},
        {12, "1,1,0 .5 1 0 0 1 0\n1,1,2 .51 2 0 0 1 0", {0.5, 0.51}},
        {12, "1,1,0 .5 1 0 0 1 0 1 0\n1,2,0 .51 0 0 0 1 0\n1,3,0 .52 2 0 0 1 0", {0.5, 0.51, 0.51}},
        {11, "1,1,0 0 1 0 0 1 0\n1,1,2 2 0 0 0 1 0\n1,1,4 3 2 0 0 1 0", {0, 0, 3 / 127.0f}},
    };
    for (const auto& c : cases) {
        const auto model = ModelOf(Section("TRACK1", c.rows), c.version);
        EXPECT_THAT(Column(model->GetTumamiNotes().at(0).points, &TumamiPoint::position), AreTimes(c.positions))
            << c.rows;
    }
}

TEST(KnobSections, CollectShapesEffectsAndWidth) {
    // The first row opens no section, so its point is dropped. The row at 1,4,0 has the opening
    // kind again but stays in the section, which ends with the second row at 2,1,0.
    const auto model = ModelOf(Section("TRACK1",
                                       "1,1,0 0 0 0 0 1 0\n"
                                       "1,3,0 0 1 2 0 2 0\n1,4,0 1 1 3 0 2 0\n2,1,0 0 0 7 3 1 0\n2,1,0 1 2 8 5 1 0\n"
                                       "3,1,0 0 1 0 0 1 0") +
                               Section("SPCONTROLER", "1,3,0 AIRR_ScaX 0 0 0 2 0 0\n1,4,0 AIRR_ScaX 0 0 0 3 0 0"));
    ASSERT_THAT(model->GetTumamiNotes(), SizeIs(2));
    const TumamiInfo& wide = model->GetTumamiNotes()[0];
    EXPECT_THAT(Column(wide.points, &TumamiPoint::shape), ElementsAre(3, 2, 7, 0));
    EXPECT_THAT(wide.effectChanges, ElementsAre(TumamiEffectChange{1, 0}, TumamiEffectChange{2, 5}));
    EXPECT_EQ(wide.widthScale, 2);
    EXPECT_THAT(model->GetTumamiNotes()[1].points, SizeIs(1));
    EXPECT_EQ(model->GetTumamiNotes()[1].widthScale, 1);
}

TEST(ControlEvents, ChainTiltRowsIntoCurves) {
    const auto model = ModelOfControls(
        "1,1,0 Tilt 0 96 9 9 3 0\n1,1,0 Tilt 0 96 0.005 1 1 0\n"
        "1,3,0 Tilt 0 96 1 9 0 0\n2,1,0 Tilt 0 96 2 9 1 0\n3,1,0 Tilt 0 384 3 4 3 0\n"
        "5,1,0 Tilt 0 96 5 9 2 0\n9,1,0 Tilt 0 96 6 9 2 0");
    // Of the two rows at 0 s the second counts, and its 0.005 becomes 0. The rows at 1, 2 and 4 s
    // chain through their start values 1, 2 and 3, and the last of them adds its own end, 4 at 8
    // s. An end value of 9 appears in no curve.
    EXPECT_THAT(
        model->GetTiltCurves(),
        ElementsAre(TiltCurve{{0, 0}, {1, 1}}, TiltCurve{{1, 1}, {2, 2}, {4, 3}, {8, 4}}, TiltCurve{{8, 5}, {16, 6}}));
}

TEST(ControlEvents, ChainPreEffectLineRowsIntoRanges) {
    const std::string command = " SpecialN 0 96 DISABLE_PRE_EFFECT_LINE ";
    const auto model = ModelOfControls("1,1,0" + command + "1 0 0\n1,3,0" + command + "2 0 0\n2,3,0" + command +
                                       "3 0 0\n5,1,0" + command + "0 0 0");
    // A 1 covers just its own row, 0 to 1 s. The 2 opens a range that the 3 closes at its own end,
    // 3 + 1 = 4 s, and the 0 opens one that nothing closes.
    EXPECT_THAT(model->GetControlEvents().preEffectLineOffRanges,
                ElementsAre(TimeRange{0, 1}, TimeRange{1, 4}, TimeRange{8, FLT_MAX}));
}

TEST(ControlEvents, CarryTheValuesOfTheirRows) {
    // A letter before a value tells its type: f for a float, i for an integer, x for a hexadecimal
    // number.
    const auto model = ModelOfControls(
        "1,3,0 CAM_RotX 18 96 f1 f2 0 0\n9,1,0 CAM_Radi 1 0 0 0 0 0\n"
        "1,3,0 BIL_RotZ 1 96 3 4 0 0\n1,3,0 LaneY 2 96 512 1024 0 0\n1,3,0 Morphing2 3 96 8 -4 0 0\n"
        "1,3,0 SpecialN 0 192 SIDEBG i2 i1 0\n"
        "1,3,0 SpecialN 1 0 SE i7 i9 0.5\n1,3,0 SpecialN 1 0 SE2 i7 i9 0.5\n"
        "1,3,0 SpecialN 0 0 LANECOL x80FF0000 0 0\n1,3,0 SpecialN 0 0 LANECLEARCOL x1 0 0\n"
        "1,3,0 SpecialN 0 0 APC MONITOR3 APC_LEFT 0\n1,3,0 SpecialN 0 0 QORVAN i12 ON 0\n"
        "1,3,0 SpecialN 0 0 FRAME i8 0 0\n1,3,0 SpecialN 0 0 FRAME i11 0 0\n1,3,0 SpecialN 0 0 FRAME i12 0 0\n"
        "1,3,0 SpecialN 0 0 EXMC_LABEL x20003 i4 0\n1,3,0 SpecialN 2 96 EXMC_PARAM xFFFF0001 0.25 0.75\n"
        "1,3,0 SpecialN 0 0 RENDER_PRESET i1 0 0");
    const FumenControlEvents& events = model->GetControlEvents();
    EXPECT_THAT(model->GetCameraEvents(), ElementsAre(FieldsAre(CameraTarget::Rotation, 2, 1, 2, 1, 2)));
    EXPECT_THAT(events.bilRotZEvents, ElementsAre(FieldsAre(1, 1, 2, 3, 4)));
    // LaneY is divided by 1024 and Morphing2 by 8, so 512 gives 0.5 and -4 gives -0.5.
    EXPECT_THAT(events.laneYEvents, ElementsAre(FieldsAre(2, 1, 2, 0.5, 1)));
    EXPECT_THAT(events.morphing2Events, ElementsAre(FieldsAre(3, 1, 2, 1, -0.5)));
    EXPECT_THAT(events.sideBgEvents, ElementsAre(FieldsAre(1, 2, 2, 1)));
    EXPECT_THAT(events.soundEffects, ElementsAre(FieldsAre(1, 7, 3, 1, false), FieldsAre(1, 7, 9, 0.5, true)));
    EXPECT_THAT(events.laneColors, ElementsAre(FieldsAre(1, LaneColorTarget::Lanes, 0x80FF0000),
                                               FieldsAre(1, LaneColorTarget::ClearColor, 1)));
    EXPECT_THAT(events.apcEvents, ElementsAre(FieldsAre(1, 2, 3)));
    EXPECT_THAT(events.qorvanEvents, ElementsAre(FieldsAre(1, 12, true)));
    EXPECT_THAT(Column(events.frameEvents, &FrameEventInfo::code), ElementsAre(10, 9, 0));
    // x20003 packs two 16-bit numbers, 2 and 3. In EXMC_PARAM the upper one is signed: xFFFF0001
    // gives -1 and 1.
    EXPECT_THAT(events.exmcLabels, ElementsAre(FieldsAre(1, 2, 3, 4)));
    EXPECT_THAT(events.exmcParams, ElementsAre(FieldsAre(-1, 1, 2, 1, 2, 0.25, 0.75)));
    EXPECT_THAT(events.renderPresets, ElementsAre(FieldsAre(1, 1)));
}

TEST(ControlEvents, PostEffectsEndByTicksOrByTheClock) {
    // The 288 ticks from 1 s cross the tempo change: 2 beats of 0.5 s up to 2 s, then 4 beats of
    // 0.25 s, so they end at 3 s. The 192 ticks from 3000ms are 4 beats at 240 BPM, or 1 s, while
    // 500ms does not depend on the tempo.
    const auto model =
        ModelOf(Section("BPM INFO", "2,1,0 240 4") + Section("POSTEFFECT",
                                                             "1,3,0\t0\t288\tSetFrameLabel\t1\t2\tin\t0.5\t1\n"
                                                             "1000ms\t0\t500ms\tSimpleNoise\t0\t0\tx\t0\t0\n"
                                                             "3000ms\t0\t192\tSimpleNoise\t0\t0\tx\t0\t0"));
    const auto& effects = model->GetControlEvents().postEffects;
    EXPECT_THAT(effects.at(0), FieldsAre(1, NYLTYPES::PostEffectType::SetFrameLabel, 2, "in", 1, FloatEq(3), 0.5, 1));
    EXPECT_THAT(Column(effects, &PostEffectEvent::start), AreTimes({1, 1, 3}));
    EXPECT_THAT(Column(effects, &PostEffectEvent::end), AreTimes({3, 1.5, 4}));
}

std::vector<LayerEffectEvent> LayerEffectsOf(const std::string& values) {
    return ModelOfControls("1,3,0 SpecialN 0 0 " + values + " 0")->GetControlEvents().layerEffects;
}

TEST(LayerEffects, GoToTheirLayerWithTheirSteps) {
    using Op = LayerStep::Op;
    // EX2_ and EX3_ pick the layer, BASE_ picks layer 0, and a bare OUT7 goes to layer 1. OFF
    // stops the layer and ON rewinds and starts it, but NON, which also ends in ON, is a label. In
    // the SOUL_PHASE_A case the symbol is swapped before the clip is shown.
    const struct {
        std::string values;
        uint32_t layer;
        LayerAction action;
    } cases[] = {
        {"EXBG EX3_OFF RECURSIVE", 3, {{Op::Stop}}},
        {"EXBG EX2_ON RECURSIVE", 2, {{Op::RewindRoot, "", "", true}, {Op::Start}}},
        {"EXBG OUT7 RECURSIVE", 1, {{Op::RootLabel, "", "out7", true}}},
        {"EXBG EX2_NON RECURSIVE", 2, {{Op::RootLabel, "", "non", true}}},
        {"EXBG EX3_OUT2 RECURSIVE", 3, {{Op::RootLabel, "", "out2", true}}},
        {"EXBG BASE_IN2 NONRECURSIVE", 0, {{Op::RootLabel, "", "in2", false}}},
        {"EXBG XRG2_MONITOR_IN 0", 0, {{Op::ClipLabel, "bg_xrg_usr", "in"}}},
        {"EXBG SOUL_PHASE_A 0", 1, {{Op::SwapSymbol, "wave_usr", "wave_in_green"}, {Op::ShowClip, "wave_usr"}}},
        {"EXBG i100 0", 1, {{Op::RootLabel, "", "", true}}},
        {"EXBGTEX i123 i1", 1, {{Op::SetTexture, "text_usr", "text_123"}}},
        {"EXBGTEX i7 i5", 1, {{Op::SetTexture, "text_usr", "tex07"}}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(LayerEffectsOf(c.values), ElementsAre(FieldsAre(1, c.layer, c.action))) << c.values;

    // One row can give two events for different layers, and here the label on layer 2 is not
    // recursive although the row says RECURSIVE.
    EXPECT_THAT(LayerEffectsOf("EXBG i50 RECURSIVE"),
                ElementsAre(FieldsAre(1, 1, LayerAction{{Op::ClipLabel, "chara_usr", "blue"}}),
                            FieldsAre(1, 2, LayerAction{{Op::RootLabel, "", "blue", false}})));
}

TEST(CrewMotions, DescribeWhatTheDisplayDoes) {
    const struct {
        std::string motion;
        std::optional<CrewAction> action;
    } cases[] = {
        {"LIVE2D_OFF", CrewAction{.visible = false}},
        {"LIVE2D_VERYGOOD", CrewAction{.reaction = CrewReaction::VeryGood}},
        {"i9", CrewAction{.motions = {"In"}}},
        {"i17", CrewAction{.stopBlinking = true,
                           .motions = {"In", "Idle"},
                           .loop = true,
                           .placement = CrewPlacement{1.0f, 540, 960}}},
        {"LIVE2D_CHANGE_PRIORITY", CrewAction{.drawPriority = 3}},
        {"i62", CrewAction{.scaleX = -1.0f, .motions = {"Change1b"}}},
        {"i70", std::nullopt},
    };
    for (const auto& c : cases) {
        // The i2 goes into the event itself, and the i3 is what LIVE2D_CHANGE_PRIORITY takes as
        // its draw priority. A number without an action, such as 70, still gives an event.
        const auto model = ModelOfControls("1,3,0 SpecialN 0 0 LIVE2D " + c.motion + " i2 i3");
        EXPECT_THAT(model->GetControlEvents().crewMotions, ElementsAre(FieldsAre(1, 2, c.action))) << c.motion;
    }
    for (int motion = 0; motion <= 68; ++motion)
        EXPECT_TRUE(GetCrewAction(motion, 0)) << motion;
}

}  // namespace
}  // namespace Game
