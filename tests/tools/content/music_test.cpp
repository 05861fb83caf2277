/*
 * Builds a tiny song project from XML and checks the files that come out: the decoded track, the
 * parsed chart, or the errors when one detail is wrong. TrialSong writes a working project before
 * each test; a test then replaces one of its files, calls Build, and reads the results through
 * Built and the chart reader. Expected times are worked out by hand from tempo and meter, so
 * score, track and chart are all held to the same clock. The last tests leave the build out and
 * examine score reading, phrase cutting and the synthesiser directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <tuple>

#include "chart/model/fumen_data.h"
#include "chart/reader/nyl_file.h"
#include "chart/script/nyl_script.h"
#include "host/audio/decoder.h"
#include "tests/tools/content/project.h"
#include "tools/content/frame/text.h"
#include "tools/content/score/score.h"
#include "tools/content/synth/voice.h"
#include "tools/content/waves/wave_sources.h"

namespace content {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tables of faults compare a file's name with this array by address, so they must use these
// constants and not a literal with the same text.
constexpr char kScore[] = "music/0005_trial/score.xml";
constexpr char kSong[] = "music/0005_trial/song.xml";
// The common start of the song's built files; tests append ".s3v" for the track, "_fx.s3v" for its
// companion and "_3e.nyl" for the chart.
constexpr char kStem[] = "/vudo/music/0005_trial/0005_trial";

/// A song of bare drum strokes, in changing tempo and meter.
class TrialSong : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, although they are declared after
    // it, so the texts and the project are ready to use.
    TrialSong() {
        // The drum dies away within milliseconds, which lets a test find the start of each stroke
        // in the finished sound. The tone is there for the tests on pitch.
        project.Put("sound/instruments.xml", R"(<instruments>
            <instrument name="drum" level="-20"><sine hz="1500" env="0 0.004"/></instrument>
            <instrument name="tone" level="-20" centre="65"><sine env="0.01 0 1 0.01"/></instrument></instruments>)");
        // A part's "play" names a place in the band, and this line maps it to an instrument: kick
        // plays the drum, lead plays the tone.
        project.Put("music/parts.xml", R"(<parts><band kick="drum" lead="tone"/></parts>)");
        project.Put("music/charting.xml", "<charting/>");
        project.Put("music/contests.xml", "<contests/>");
        project.Put(kScore, m_score);
        project.Put(kSong, m_song);
    }

    const std::string m_score = R"(<score tempo="133" key="C major">
        <part name="three" play="kick">x..x..x.</part>
        <part name="seven" play="kick">x.x.x..</part>
        <section name="a" bars="2" parts="three" break="0.5"/>
        <section name="b" bars="2" tempo="187" meter="7/8" parts="seven"/>
        <section name="end" bars="1" parts=""/></score>)";
    const std::string m_song = R"(<song title="T" reading="ﾃ" artist="A" artist-reading="ｱ" illustrator="I" charter="C"
        edition="1" date="20240101" genre="1" background="1"><exhaust level="12"/>
        <section name="a">beat</section><section name="b">beat</section><section name="end">rest+1</section></song>)";
    test::Project project;
};

TEST_F(TrialSong, EveryDecodedDrumHitLiesWithinAMillisecondOfItsNote) {
    ASSERT_THAT(project.Build().errors, ElementsAre());
    const std::string track = *project.Built(kStem + std::string(".s3v"));
    const auto sound = audio::DecodeAsf(std::as_bytes(std::span(track)));
    NYLTYPES::NylData data;
    // The chart is parsed only if the track could be decoded; both are needed below.
    ASSERT_TRUE(sound && CNylFile::Parse(data, *project.Built(kStem + std::string("_3e.nyl"))));

    std::vector<double> hits;
    // A third of the loudest sample separates the strokes from the quiet remains of decay and
    // compression, whatever the final level of the track.
    const int threshold = std::ranges::max(sound->samples) / 3;
    // Samples are interleaved, so this steps through the first channel only, and the index must be
    // divided by the channel count to give a time.
    for (size_t i = 0; i < sound->samples.size(); i += sound->channels) {
        const double time = static_cast<double>(i) / sound->channels / sound->sampleRate;
        // A stroke crosses the threshold many times. The 0.1 s pause counts it once and still lies
        // well below the shortest distance between two strokes, 60/187 = 0.32 s.
        if (std::abs(sound->samples[i]) > threshold && (hits.empty() || time > hits.back() + 0.1))
            hits.push_back(time);
    }
    std::vector<double> notes;
    const auto chart = Game::MakeFumenData(data);
    for (const auto& note : chart->GetButtonNotes()) {
        // Notes struck together share one time and one sound, so they are counted once. This needs
        // the list to be in order of time.
        if (notes.empty() || note.time > notes.back())
            notes.push_back(note.time);
    }
    ASSERT_EQ(hits.size(), 12u);
    EXPECT_THAT(notes, ::testing::Pointwise(::testing::DoubleNear(0.001), hits));
    // The last stroke is step 5 of the second 7/8 bar: 8 beats at 133, then 3.5 + 2 = 5.5 beats at
    // 187, or about 5.37 s.
    EXPECT_NEAR(hits.back(), 8 * 60.0 / 133 + 5.5 * 60 / 187, 0.001);
}

TEST_F(TrialSong, ChangingAChartLeavesTheTrackAlone) {
    // The first build makes everything. The second must list only what the new level touches, and
    // because the whole list is compared, a rebuilt track or chart would fail the test.
    project.Build();
    project.Put(kSong, ReplaceAll(m_song, "level=\"12\"", "level=\"9\""));
    EXPECT_THAT(project.Build().built, ElementsAre("/vudo/others/music_db.xml"));
}

TEST_F(TrialSong, AFaultIsNamedWithItsLine) {
    const struct {
        const char *file, *from, *to, *error;
    } cases[] = {
        {kScore, "x..x..x.", "x..x..?.", "score.xml:2: \"?\" makes no sense in bar 1"},
        {kScore, "x.x.x..", "x.x.x", "score.xml:3: its steps do not divide"},
        {kScore, "parts=\"seven\"", "parts=\"eight\"", "score.xml:5: there is no part called eight"},
        {kScore, "\"kick\">x..", "\"tuba\">x..", "score.xml:2: nobody in the band plays tuba"},
        {kSong, "rest+1", "rest+3", "song.xml:3: its figures must fill the 1 bars"},
        {kSong, "level=\"12\"", "level=\"21\"", "song.xml:2: levels run from 1 to 20"},
        {kSong, "level=\"12\"", "level=\"12\" resolution=\"100\"", "song.xml:2: a resolution is 48, 96"},
        {kSong, "level=\"12\"", "level=\"12\" format=\"10\"", "song.xml:2: a chart's format is 9 or 12"},
        {kSong, "level=\"12\"", "level=\"12\" format=\"9\" resolution=\"96\"", "song.xml:2: a chart of format 9"},
    };
    for (const auto& c : cases) {
        const std::string& good = c.file == kScore ? m_score : m_song;
        // One change to a working file must lead to exactly one error; a second one caused by the
        // first would fail the match.
        project.Put(c.file, ReplaceAll(good, c.from, c.to));
        EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr(c.error)));
        // The next case may break the other file, and its build would report this fault as well if
        // the good text were not put back.
        project.Put(c.file, good);
    }
}

TEST_F(TrialSong, AFinerResolutionOrTheOldFormatKeepsEveryNoteAtItsTime) {
    // Builds the song with extra attributes on its chart and reads it back. The lambda returns a
    // value, so it has to use EXPECT: the ASSERT macros return nothing and would not compile here.
    const auto read = [&](const std::string& attributes) {
        project.Put(kSong, ReplaceAll(m_song, "level=\"12\"", "level=\"12\" " + attributes));
        EXPECT_THAT(project.Build().errors, ElementsAre());
        NYLTYPES::NylData data;
        EXPECT_TRUE(CNylFile::Parse(data, *project.Built(kStem + std::string("_3e.nyl"))));
        const auto chart = Game::MakeFumenData(data);
        // End time and note count go in front of the note and beat times, so that one comparison
        // of two lists covers them all.
        std::vector<float> times{chart->GetEndTime(), static_cast<float>(chart->GetNoteCount())};
        for (const auto& note : chart->GetButtonNotes())
            times.push_back(note.time);
        for (const auto& beat : chart->GetBeatLines())
            times.push_back(beat.time);
        return std::tuple(data.formatVersion, data.beatResolution, times);
    };
    // The chart without extra attributes gives the times that the variants are compared with, and
    // shows the defaults: format 12 and resolution 48.
    const auto [format, resolution, times] = read("");
    EXPECT_EQ(std::pair(format, resolution), std::pair(12, 48u));
    const struct {
        const char* attributes;
        int format;
        uint32_t resolution;
    } cases[] = {{"resolution=\"192\"", 12, 192}, {"format=\"9\"", 9, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto [otherFormat, otherResolution, otherTimes] = read(c.attributes);
        EXPECT_EQ(std::pair(otherFormat, otherResolution), std::pair(c.format, c.resolution));
        // A tenth of a millisecond allows for rounding to another grid but not for a note that
        // moves by a step. Pointwise also requires lists of equal length.
        EXPECT_THAT(otherTimes, ::testing::Pointwise(::testing::FloatNear(1e-4f), times));
    }
}

TEST_F(TrialSong, EveryChartCarriesTheBackgroundRowsOfItsScenes) {
    const std::string scene = R"(<scene section="b">
        <SpecialN from="0.5" to="1">SIDEBG i1 i2 0</SpecialN><SpecialN from="0">LIVE2D LIVE2D_IN i1 i0</SpecialN>
        <post from="0" to="0.5">ColorConversion 1 0 Percent 0 100</post>
        <SpecialN from="0" voice="1">SE2 i3 i34 0.5</SpecialN></scene></song>)";
    project.Put(kSong, ReplaceAll(m_song, "</song>", scene));
    ASSERT_THAT(project.Build().errors, ElementsAre());
    NYLTYPES::NylData data;
    ASSERT_TRUE(CNylFile::Parse(data, *project.Built(kStem + std::string("_3e.nyl"))));
    const auto chart = Game::MakeFumenData(data);
    const Game::FumenControlEvents& events = chart->GetControlEvents();

    // Section b begins after 8 beats at 133, about 3.61 s, and lasts 7 beats at 187, so its half
    // is 3.5 beats or about 1.12 s. "from" and "to" are shares of that length: from 0.5 starts at
    // 3.61 + 1.12 = 4.73 s.
    constexpr double kSectionStart = 8 * 60.0 / 133, kHalfSection = 3.5 * 60 / 187;
    ASSERT_EQ(events.sideBgEvents.size(), 1u);
    EXPECT_NEAR(events.sideBgEvents[0].start, kSectionStart + kHalfSection, 0.001);
    EXPECT_NEAR(events.sideBgEvents[0].duration, kHalfSection, 0.001);
    // The row's arguments arrive in order, with the letter before each number removed: i1 is the
    // tunnel and i2 the transition.
    EXPECT_EQ(events.sideBgEvents[0].tunnelIndex, 1u);
    EXPECT_EQ(events.sideBgEvents[0].transition, 2u);
    ASSERT_EQ(events.crewMotions.size(), 1u);
    EXPECT_EQ(events.crewMotions[0].crewIndex, 1u);
    EXPECT_EQ(events.crewMotions[0].action->reaction, Game::CrewReaction::In);
    ASSERT_EQ(events.postEffects.size(), 1u);
    const Game::PostEffectEvent& effect = events.postEffects[0];
    EXPECT_EQ(effect.type, NYLTYPES::PostEffectType::ColorConversion);
    EXPECT_EQ(std::tie(effect.id, effect.param, effect.text), std::tuple(1, 0, std::string("Percent")));
    EXPECT_NEAR(effect.start, kSectionStart, 0.001);
    EXPECT_NEAR(effect.end, kSectionStart + kHalfSection, 0.001);
    EXPECT_EQ(std::pair(effect.value1, effect.value2), std::pair(0.0f, 100.0f));
    ASSERT_EQ(events.soundEffects.size(), 1u);
    // The same applies to i3 and i34, while the voice attribute outside the row sets the flag
    // checked next.
    EXPECT_EQ(std::tuple(events.soundEffects[0].soundIndex, events.soundEffects[0].bank), std::tuple(3u, 34));
    EXPECT_TRUE(events.soundEffects[0].isNavigatorVoice);

    // An unknown section is reported where the scene opens, and a span that ends before it begins
    // at the row that holds it.
    for (const auto& [from, to, error] : {std::tuple("section=\"b\"", "section=\"c\"", "song.xml:3: "),
                                          std::tuple("from=\"0.5\" to=\"1\"", "from=\"0.5\" to=\"0.2\"",
                                                     "song.xml:4: from and to are shares of the section")}) {
        project.Put(kSong, ReplaceAll(ReplaceAll(m_song, "</song>", scene), from, to));
        EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr(error)));
    }
}

TEST_F(TrialSong, TiltModesRotationsAndCurvesFromWhereTheyStandReachTheChart) {
    const std::string song = ReplaceAll(
        ReplaceAll(m_song, "<section name=\"b\">beat</section>", "<section name=\"b\">sweep+whirl:8</section>"),
        "</song>", R"(<scene section="b"><tilt-mode from="0.5">keep</tilt-mode><tilt-mode from="0">bigger</tilt-mode>
        <CAM_RotX from="0" to="0.5" start="current">d0 d52 0 0</CAM_RotX></scene></song>)");
    project.Put(kSong, song);
    ASSERT_THAT(project.Build().errors, ElementsAre());
    NYLTYPES::NylData data;
    ASSERT_TRUE(CNylFile::Parse(data, *project.Built(kStem + std::string("_3e.nyl"))));

    // The leading 0 is the mode in force before the scene sets one; then "bigger" gives 1 and
    // "keep" gives 2.
    std::vector<int32_t> modes;
    for (const NYLTYPES::TiltInfo& tilt : data.tiltModes)
        modes.push_back(tilt.mode);
    EXPECT_THAT(modes, ElementsAre(0, 1, 2)) << "by their ticks, though the scene lists the later one first";
    std::vector<std::pair<int32_t, int32_t>> spins;
    // These two tracks hold the lasers. Points without a rotation have shape 0 and are left out,
    // so just the one whirl remains, with its length of 8 as the parameter.
    for (const auto& track : {data.tracks[0], data.tracks[7]}) {
        for (const NYLTYPES::LaserPoint& point : track.lasers) {
            if (point.shape != 0)
                spins.emplace_back(point.shape, point.parameter);
        }
    }
    EXPECT_THAT(spins, ElementsAre(std::pair(4, 8)));
    const auto camera =
        std::ranges::find(data.spControls, NYLTYPES::SpControlType::CameraRotX, &NYLTYPES::SpControlInfo::controlType);
    // The iterator is dereferenced next, so a missing camera row has to end the test here.
    ASSERT_NE(camera, data.spControls.end());
    EXPECT_EQ(camera->option, 0);

    // Each change is made to the song that has just built cleanly, so the one error must come from
    // it. They also fix what a tilt mode accepts: it has a beginning but neither an end nor a
    // voice.
    for (const auto& [from, to, error] :
         {std::tuple(">bigger<", ">sideways<", "a tilt mode is follow, bigger or keep"),
          std::tuple("sweep+whirl:8", "sweep+whirl:0", "a rotation's length is a whole number from 1"),
          std::tuple("start=\"current\"", "start=\"last\"", "from its first value or from the current one"),
          std::tuple("from=\"0\">bigger", "from=\"0\" to=\"1\">bigger", "<tilt-mode> has no attribute to"),
          std::tuple("from=\"0.5\">keep", "from=\"0.5\" voice=\"1\">keep", "<tilt-mode> has no attribute voice"),
          std::tuple("start=\"current\"", "start=\"current\" voice=\"1\"", "has no curve to start from"),
          std::tuple("start=\"current\"", "voice=\"yes\"", "voice is 1 for the navigator's voice or 0")}) {
        project.Put(kSong, ReplaceAll(song, from, to));
        EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr(error)));
    }
}

TEST_F(TrialSong, AnEffectsSecondSlotAndItsKnobFollowTheFirst) {
    // The first number of a row chooses the kind of effect: 3 gives a flanger and 12 a high-pass.
    // Both effects start with the same row and knob, so they differ only in the second slot.
    project.Put("music/charting.xml",
                R"(<charting><effect name="flanger" knob="2 0.25 5.0">3 75.0 2.0 0.5 90 2.0</effect>
        <effect name="duo" knob="2 0.25 5.0" second="12 90.0 1200.0 1200.0 1.4" second-knob="2 200.0 3000.0">3 75.0
        2.0 0.5 90 2.0</effect></charting>)");
    project.Put(kSong,
                ReplaceAll(m_song, "<section name=\"b\">beat</section>", "<section name=\"b\">sweep+duo</section>"));
    ASSERT_THAT(project.Build().errors, ElementsAre());
    NYLTYPES::NylData data;
    ASSERT_TRUE(CNylFile::Parse(data, *project.Built(kStem + std::string("_3e.nyl"))));

    using NYLTYPES::FxEffectKind;
    // The song uses only duo, yet the chart lists both effects in the order of the charting file.
    ASSERT_EQ(data.fxEffects.size(), 2u);
    EXPECT_THAT(data.fxEffects[0].kind, ElementsAre(FxEffectKind::Flanger, FxEffectKind::None));
    EXPECT_THAT(data.fxEffects[1].kind, ElementsAre(FxEffectKind::Flanger, FxEffectKind::HighPass));
    EXPECT_EQ(data.fxEffects[1].highPass.minFreq, 1200.0f);
    std::vector<std::tuple<int32_t, int32_t, float, float>> knobs;
    for (const NYLTYPES::TabParamAssign& knob : data.tabParamAssigns)
        knobs.emplace_back(knob.index, knob.param, knob.valueA, knob.valueB);
    // Each effect takes two entries, one for each slot, even if it has no second knob: flanger's
    // unused one is all zeros. Leaving it out would move the entries of every effect after it.
    EXPECT_THAT(knobs, ElementsAre(std::tuple(0, 2, 0.25f, 5.0f), std::tuple(0, 0, 0.0f, 0.0f),
                                   std::tuple(1, 2, 0.25f, 5.0f), std::tuple(1, 2, 200.0f, 3000.0f)));

    // A misspelt attribute must be refused by name; if it were ignored, the effect would lose its
    // second slot without a word.
    project.Put("music/charting.xml",
                R"(<charting><effect name="duo" secnd="12 90.0 1200.0 1200.0 1.4">3 75.0 2.0 0.5 90
        2.0</effect></charting>)");
    EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr("secnd")));
}

TEST_F(TrialSong, AnFxHoldOnTheOwnEffectPlaysTheSongsOwnEffectTrack) {
    project.Put("music/charting.xml", R"(<charting><effect name="gate">2 98.0 8 1.0</effect></charting>)");
    const std::string own = ReplaceAll(m_score, "key=\"C major\"", "key=\"C major\" own-effect=\"backwards\"");
    project.Put(kScore, own);
    project.Put(kSong,
                ReplaceAll(m_song, "<section name=\"b\">beat</section>", "<section name=\"b\">fx+own</section>"));
    ASSERT_THAT(project.Build().errors, ElementsAre());
    NYLTYPES::NylData data;
    ASSERT_TRUE(CNylFile::Parse(data, *project.Built(kStem + std::string("_3e.nyl"))));
    std::vector<int32_t> effects;
    for (const NYLTYPES::TrackIndex lane : {NYLTYPES::kTrackFxL, NYLTYPES::kTrackFxR}) {
        for (const NYLTYPES::ButtonInfo& button : data.tracks[lane].buttons) {
            // Only buttons with a length are holds, and only these carry the effect in question.
            if (button.length > 0)
                effects.push_back(button.effect);
        }
    }
    // The first id after the one shared effect, which the track effects give to the song's own effect.
    ASSERT_FALSE(effects.empty());
    EXPECT_TRUE(std::ranges::all_of(effects, [](int32_t effect) { return effect == 3; })) << effects.front();
    const std::optional<std::string> track = project.Built(kStem + std::string(".s3v"));
    const std::optional<std::string> companion = project.Built(kStem + std::string("_fx.s3v"));
    ASSERT_TRUE(track && companion);
    // The companion must sound different but run just as long. Sizes are compared in whole
    // thousands of bytes, which leaves room for small differences in the file.
    EXPECT_NE(*track, *companion);
    EXPECT_EQ(track->size() / 1000, companion->size() / 1000);

    project.Put(kScore, ReplaceAll(own, "backwards", "sideways"));
    EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr("sideways")));
    // The good score comes back first, so that the error about the figure is the only one. Here
    // "own" follows a beat, which has no hold to carry an effect.
    project.Put(kScore, m_score);
    project.Put(kSong,
                ReplaceAll(m_song, "<section name=\"b\">beat</section>", "<section name=\"b\">beat+own</section>"));
    EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr("only an fx hold")));
}

TEST_F(TrialSong, AHighPassSweepsOnlyLasersThatDoNotSlamWithin) {
    project.Put("music/charting.xml", R"(<charting><filter name="low">1 90.0 400.0 18000.0 0.7</filter>
        <filter name="high">2 90.0 40.0 5000.0 0.7</filter></charting>)");
    // The first number of a filter's row tells low-pass (1) from high-pass (2). Saw appears with
    // both: it builds with the low-pass, so it is the pairing that is refused and not the figure.
    const struct {
        const char* figure;
        bool builds;
    } cases[] = {{"sweep+high", true}, {"twin+high", true},   {"saw+low", true},         {"saw+high", false},
                 {"slam+high", false}, {"cross+high", false}, {"cross+spin+high", false}};
    for (const auto& c : cases) {
        project.Put(kSong, ReplaceAll(m_song, "<section name=\"b\">beat</section>",
                                      "<section name=\"b\">" + std::string(c.figure) + "</section>"));
        if (c.builds)
            EXPECT_THAT(project.Build().errors, ElementsAre()) << c.figure;
        else
            EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr("a high-pass cannot follow the slams")))
                << c.figure;
    }

    // A missing row and one of blanks count as the same fault. The song still holds the last
    // figure of the table above, but the empty row is the only error reported.
    for (const char* empty : {R"(<filter name="high"/>)", R"(<effect name="gate">  </effect>)"}) {
        project.Put("music/charting.xml", "<charting>" + std::string(empty) + "</charting>");
        EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr("needs its row of values"))) << empty;
    }
}

TEST_F(TrialSong, AScriptMovesTheNotesThatStartWithinItsSpan) {
    // The less-than sign is escaped because the script is XML text; the script sees the plain
    // sign.
    const std::string scene = R"(<scene section="b"><script from="0" to="0.5">
        $offsetX = 0.5 when $targetStep - $currentStep &lt; 10
        $offsetX = 1</script></scene></song>)";
    project.Put(kSong, ReplaceAll(m_song, "</song>", scene));
    ASSERT_THAT(project.Build().errors, ElementsAre());
    NYLTYPES::NylData data;
    ASSERT_TRUE(CNylFile::Parse(data, *project.Built(kStem + std::string("_3e.nyl"))));
    ASSERT_EQ(data.scripts.size(), 1u);
    // Script ids begin at 1. With 30 - 25 = 5 steps to go the condition holds and the first line
    // decides; the unconditional line after it does not replace 0.5 with 1.
    NylScript::ScriptParams params{.targetStep = 30, .currentStep = 25};
    (*data.scripts.at(1))(params);
    EXPECT_EQ(params.offsetX, 0.5f);

    // Section b is bars 3 and 4: only the notes of bar 3 carry the script.
    int moved = 0;
    for (const NYLTYPES::TrackLane& track : data.tracks) {
        for (const NYLTYPES::ButtonInfo& note : track.buttons) {
            // Checks both directions at once: a note in bar 3 must carry the script, and a note in
            // another bar must not.
            EXPECT_EQ(note.scriptIds.empty(), note.pos.measure != 3) << note.pos.measure;
            moved += !note.scriptIds.empty();
        }
    }
    // Without a single scripted note the test would show nothing about notes being moved.
    EXPECT_GT(moved, 0);

    const std::string empty = R"(<scene section="b"><script from="0"> </script></scene></song>)";
    for (const auto& [song, error] : {std::pair(ReplaceAll(scene, "<script from", "<script on=\"knobs\" from"),
                                                "a script is on buttons, fx or lasers"),
                                      std::pair(empty, "a script needs a line")}) {
        project.Put(kSong, ReplaceAll(m_song, "</song>", song));
        EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr(error)));
    }
}

TEST_F(TrialSong, DegreesFollowTheKeyOrTheChord) {
    // Degrees in "tune" count from the key, those in "figure" from the bar's chord. A comma lowers
    // by an octave, an apostrophe raises by one, and x plays the whole chord. So "#7," is B flat
    // raised to B, 71, and then lowered to 59.
    project.Put(kScore, R"(<score tempo="120" key="C minor">
        <part name="tune" play="lead">1 3 #7, 5'</part><part name="figure" play="lead" on="chord">1 3 1' x</part>
        <section name="a" bars="1" parts="tune"/><section name="b" bars="1" chords="5M" parts="figure"/></score>)");
    const Sources sources(project.Folder());
    Job job(sources);
    std::vector<int> pitches;
    for (const Note& note : ReadScore(job, kScore).notes)
        pitches.push_back(note.pitch);
    // C, E flat, B and G; then G, B, G and a chord of G major around the centre.
    EXPECT_THAT(pitches, ElementsAre(60, 63, 59, 79, 67, 71, 79, 67, 59, 62));
}

TEST_F(TrialSong, PhrasesNameTheirChordsAboveTheSongsTonic) {
    // The sections change key so that chords written in their own key have to be renamed: 1 in B
    // minor is B, the second degree above the song's A.
    project.Put(kScore, R"(<score tempo="120" key="A minor">
        <section name="a" bars="4" chords="1 4/5M 6 7" parts=""/>
        <section name="b" bars="2" key="B minor" chords="1 4" parts=""/>
        <section name="c" bars="1" meter="3/4" key="D major" chords="1/5" parts=""/></score>)");
    const Sources sources(project.Folder());
    Job job(sources);
    const WaveSource source = CutIntoPhrases(ReadScore(job, kScore));
    EXPECT_EQ(source.key, "A minor");
    std::vector<std::tuple<std::string, std::string, int>> phrases;
    for (const WavePhrase& phrase : source.phrases)
        phrases.emplace_back(phrase.name, phrase.chords, phrase.transpose);
    // A bar of two chords splits every bar of its phrase in two; a meter that two do not divide takes one a beat.
    // Minor and major are named where they differ from the degree's own in the major scale.
    EXPECT_THAT(phrases, ElementsAre(std::tuple("a", "1m 1m 4m 5 6bM 6bM 7bM 7bM", 0), std::tuple("a_fill", "7bM", 0),
                                     std::tuple("b", "2 5m", 2), std::tuple("c", "4 4 1", 5)));
}

TEST(Synthesiser, AHighSawIsInTuneAndDoesNotFoldBack) {
    // Note 105 is three octaves above A at 440 Hz, so 3520 Hz. Full sustain keeps the level
    // constant for the second that is measured.
    const Audio note = RenderNote({.oscillators = {{.wave = Wave::Saw, .sustain = 1, .release = 0}}}, 105, 1);
    // Measures one frequency by multiplying the sound with a turning phasor and summing. Over
    // exactly one second a whole number of hertz completes whole cycles, so other partials at
    // whole frequencies cancel out; the factor 2/N turns the sum into an amplitude.
    const auto amplitudeAt = [&](double hertz) {
        std::complex<double> sum;
        for (int i = 0; i < kSampleRate; ++i)
            sum += std::polar(1.0, 2 * std::numbers::pi * hertz * i / kSampleRate) * double{note[i].left};
        return 2 * std::abs(sum) / kSampleRate;
    };
    // The fundamental of a sawtooth with peak 1 has the amplitude 2/pi, about 0.64.
    EXPECT_NEAR(amplitudeAt(3520), 2 / std::numbers::pi, 0.01);
    // A partial above half the sample rate would reappear at the rate minus its own frequency. The
    // seventh, 24640 Hz, has an amplitude of 2/(7*pi), about 0.09, in a plain sawtooth, some nine
    // hundred times the limit set here.
    for (int harmonic = 7; harmonic <= 12; ++harmonic)
        EXPECT_LT(amplitudeAt(kSampleRate - 3520 * harmonic), 1e-4) << harmonic;
}

}  // namespace
}  // namespace content
