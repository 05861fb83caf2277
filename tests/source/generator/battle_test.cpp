/*
 * Renders tracks from a small made-up music library and checks what a battle's cards do to them.
 * The fixture writes the wave info, sine waves and charts of two songs into a sandbox, and a
 * Context deals cards from them. Throwing a card extends the route and renders the track, from the
 * first change on where an earlier render can be used again. A Conductor does the same work in
 * jobs, so a test waits until it is ready before it reads a track. Tracks made in different ways
 * are then compared by chart text, samples or wave pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "generator/battle/battle_conductor.h"
#include "generator/battle/battle_context.h"
#include "host/zel/thread.h"
#include "platform/text/format.h"
#include "sound/wave/spliced_wave.h"
#include "tests/source/chart/chart_text.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

namespace ZudorizidiRuzurazo::Battle {
namespace {

// As long as the 20 measures of SourceChart: 80 beats of half a second at 120 BPM.
constexpr int kSongMs = 40000;

std::string Phrase(const std::string& name, int measure, const std::string& attributes, const std::string& previous,
                   const std::string& next) {
    return FormatString(
        "<phrase><meta><name>%s</name><wave>0</wave><start>%d</start><length>4</length></meta>"
        "<link><previous>%s</previous><next>%s</next></link><chord><bass>1 4 5 1</bass></chord>"
        "<attributes><value>%s</value></attributes></phrase>",
        name.c_str(), measure, previous.c_str(), next.c_str(), attributes.c_str());
}

/// A song of a start, a main phrase that may branch, a second main phrase and an end, four measures each.
std::string Song(int id, const std::string& name) {
    // Names the song's directory and files as SetUp writes them, and the element that Tempos
    // makes; the three must agree for the song to be found.
    const std::string stem = "stem_" + name;
    return FormatString(
        "<music><name>%s</name><meta><music_id>%d</music_id><bpm>120</bpm><path>%s</path>"
        "<limited>3</limited></meta></music>",
        name.c_str(), id, stem.c_str());
}

std::string Phrases(const std::string& name) {
    const auto p = [&](int i) { return name + std::to_string(i); };
    // The phrases follow on without a gap, from measures 1, 5, 9 and 13, four measures or 16 beats
    // each. A dash stands for no neighbour, so the song begins at the first and ends at the
    // fourth.
    return "<" + name + "><notediff>1</notediff>" + Phrase(p(0), 1, "1024", "-", p(1)) +
           Phrase(p(1), 5, "385", p(0), p(2)) + Phrase(p(2), 9, "257", p(1), p(3)) +
           Phrase(p(3), 13, "2176", p(2), "-") + "</" + name + ">";
}

std::string Tempos(const std::string& name) {
    return "<original_stem_" + name +
           "><notediff>0</notediff><tempo><measure_timing>1</measure_timing><bpm>120</bpm><num>4</num>"
           "<denominator>4</denominator></tempo></original_stem_" +
           name + ">";
}

/// A chart at 120 BPM with chips on every beat of 20 measures.
std::string SourceChart() {
    std::string rows;
    for (int m = 1; m <= 20; ++m)
        for (int b = 1; b <= 4; ++b)
            rows += FormatString("%s%03d,%02d,00\t0\t0", rows.empty() ? "" : "\n", m, b);
    return test::Section("FORMAT VERSION", "12") + test::Section("BEAT RESOLUTION", "48") +
           test::Section("BEAT INFO", "001,01,00\t4\t4") + test::Section("BPM INFO", "001,01,00\t120.0\t4") +
           test::Section("END POSITION", "021,01,00") + test::Section("TRACK3", rows);
}

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string xml = "<wave_info><mdb>" + Song(101, "alpha") + Song(102, "beta") + "</mdb><tempos>" +
                                Tempos("alpha") + Tempos("beta") + "</tempos><phrases>" + Phrases("alpha") +
                                Phrases("beta") + "</phrases></wave_info>";
        m_sandbox.Put("/data/sound/automa/waves/wave_info_20191217.xml", xml);
        // A pitch of its own for each song, and twice that for its effect wave, lets a comparison
        // of samples notice a wrong song or wave.
        const float tones[] = {330.0f, 440.0f};
        int i = 0;
        for (const std::string name : {"alpha", "beta"}) {
            const std::string stem = "/data/music/stem_" + name + "/stem_" + name;
            m_sandbox.Put(stem + "_1n.s3v", test::MakeS3vFile({test::SineSamples(tones[i], 0.2f, kSongMs)}));
            m_sandbox.Put(stem + "_1n_fx.s3v", test::MakeS3vFile({test::SineSamples(tones[i] * 2, 0.1f, kSongMs)}));
            m_sandbox.Put(stem + "_1n.nyl", SourceChart());
            ++i;
        }
        m_param.musics = {{101, 0}, {102, 0}};
        m_param.gene = {1002, ""};
        m_param.nyldj = {2, ""};
        m_param.dbVer = 12;
    }

    const Card& FirstCard(const Context& context, CardKind kind, std::uint32_t musicId) const {
        for (const Card& card : context.GetCards())
            if (card.kind == kind && card.musicId == musicId)
                return card;
        // A missing card is reported without stopping, as the method must return something; the
        // test then fails but runs on with the first card. The reference points into the context's
        // cards, so the tests that keep a card copy it.
        ADD_FAILURE() << "no card";
        return context.GetCards().front();
    }

    std::shared_ptr<Context> LoadedContext() const {
        auto context = CreateContext(m_param);
        // Order matters: the sources are loaded and the route is reset before a first card is
        // thrown. Each call makes a context of its own, so two of them can render the same route
        // independently.
        context->LoadResources();
        context->ResetRoute();
        return context;
    }

    test::Sandbox m_sandbox;
    GenerateParam m_param;
};

/// The chart text without its comments, which carry the date on which it was made.
std::string WithoutComments(const std::string& text) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("//", 0) != 0)
            kept += line + "\n";
    return kept;
}

TEST_F(BattleTest, DealsACardForEveryChain) {
    const auto context = CreateContext(m_param);
    const Cards& cards = context->GetCards();
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(FilterCardsByKind(cards, CardKind::Start).size(), 2u);
    EXPECT_FALSE(FilterCardsByKind(cards, CardKind::Ending).empty());
    for (const Card& card : cards) {
        EXPECT_TRUE(card.musicId == 101 || card.musicId == 102);
        EXPECT_EQ(card.grade, 0u);
    }
    EXPECT_EQ(context->GetSourceName(cards.front().chain), "alpha0");
    EXPECT_EQ(context->GetMusicInfo().GetMusicId(), 1259u);
    // Default parameters name no music, which gives an empty hand rather than a failure.
    EXPECT_TRUE(CreateContext(GenerateParam{})->GetCards().empty());
}

TEST_F(BattleTest, ACardChangesTheTrackOnlyFromWhereItStarts) {
    const test::LogCapture log;
    const auto context = LoadedContext();
    context->ThrowNextCard(FirstCard(*context, CardKind::Start, 101));
    const auto first = context->GetTrackData();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetWave(), nullptr);
    ASSERT_NE(first->GetEffectWave(), nullptr);
    EXPECT_TRUE(test::Parses(*first->GetChartText()));

    context->ThrowNextCard(FirstCard(*context, CardKind::Main, 102));
    const auto second = context->GetTrackData();
    EXPECT_TRUE(log.Contains("Regen Partial: StartsFrom"));
    ASSERT_NE(second->GetWave(), first->GetWave());
    // The first chain ends at beat 16 of its source, laid from beat 0 of the track: four seconds of stereo.
    const std::size_t unchanged = 4 * 44100 * 2;
    const std::vector<std::int16_t> before = QZSoundLib2017::CopySamples(*first->GetWave());
    const std::vector<std::int16_t> after = QZSoundLib2017::CopySamples(*second->GetWave());
    ASSERT_GT(before.size(), unchanged * 3);
    ASSERT_GT(after.size(), unchanged * 3);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + unchanged, after.begin()));
    // The comparison starts at 12 seconds, beat 24, well past beat 16 where the second card takes
    // over. The shorter track's end bounds it, as std::equal reads the second range without
    // checking its length.
    const std::size_t end = std::min(before.size(), after.size());
    EXPECT_FALSE(std::equal(before.begin() + unchanged * 3, before.begin() + end, after.begin() + unchanged * 3));
    // What lies before the change is the first track's, not a copy.
    const auto* pieces = dynamic_cast<const QZSoundLib2017::SplicedWave*>(second->GetWave().get());
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->GetHeldSampleCount(), after.size());
    EXPECT_NE(first->GetChartText()->find("#TRACK3"), std::string::npos);
    EXPECT_TRUE(test::Parses(*second->GetChartText()));
    NYLTYPES::NylData chart;
    ASSERT_TRUE(CNylFile::Parse(chart, *second->GetChartText()));
    EXPECT_EQ(chart.formatVersion, 12);

    // The route's create params go with the track, and they carry the route.
    EXPECT_NE(second->GetGenerateParam().gene.params.find("handmade"), std::string::npos);
}

TEST_F(BattleTest, TheSameEventsKeepTheSameWaves) {
    const auto context = LoadedContext();
    const Card card = FirstCard(*context, CardKind::Start, 101);
    context->ThrowNextCard(card);
    const auto first = context->GetTrackData();
    // Captures from here on, so a partial render in the first throw would not count.
    const test::LogCapture log;
    context->ResetRoute();
    context->ThrowNextCard(card);
    const auto again = context->GetTrackData();
    // Compares the pointers: the waves are reused, not rendered again to equal samples.
    EXPECT_EQ(again->GetWave(), first->GetWave());
    EXPECT_EQ(again->GetEffectWave(), first->GetEffectWave());
    EXPECT_FALSE(log.Contains("Regen Partial"));
}

TEST_F(BattleTest, OnlyANonEndingCardGetsAFillBeforeTheEnd) {
    const auto context = LoadedContext();
    // The fill plays the last four beats of the main phrase's own chart, also when that phrase starts later.
    for (const Card& card : {FirstCard(*context, CardKind::Start, 101), FirstCard(*context, CardKind::Main, 102)}) {
        context->ThrowNextCard(card);
        const auto& cues = context->GetTrackData()->GetChartCues();
        ASSERT_GE(cues.size(), 3u);
        // The list closes with the end cue; the fill and the main cue it belongs to come before
        // it. With a main cue at beat 0 and the end at 16, the fill lies at 12 and starts 12 beats
        // into the main cue's source.
        const auto& fill = cues[cues.size() - 2];
        const auto& main = cues[cues.size() - 3];
        EXPECT_EQ(fill.type, AutoDj::TrackGenerator::ChartCueType::Fill);
        EXPECT_FLOAT_EQ(fill.position, cues.back().position - 4.0f);
        EXPECT_EQ(fill.sourceName, main.sourceName);
        EXPECT_EQ(fill.partIndex, main.partIndex);
        EXPECT_FLOAT_EQ(fill.sourcePosition, main.sourcePosition + fill.position - main.position);
        EXPECT_EQ(fill.first, 1);
    }

    const auto ending = LoadedContext();
    ending->ThrowNextCard(FirstCard(*ending, CardKind::Ending, 102));
    const auto& endingCues = ending->GetTrackData()->GetChartCues();
    EXPECT_TRUE(std::none_of(endingCues.begin(), endingCues.end(),
                             [](const auto& cue) { return cue.type == AutoDj::TrackGenerator::ChartCueType::Fill; }));
}

TEST_F(BattleTest, AReservedRouteIsTheTrackOfThrowingItsCards) {
    const auto reserving = LoadedContext();
    const Card start = FirstCard(*reserving, CardKind::Start, 101);
    const Card main = FirstCard(*reserving, CardKind::Main, 102);
    reserving->ThrowNextCard(start);
    // Two routes to choose between, each a continuation of the current one. An index outside 0 to
    // 1 is refused and leaves them in place; applying one of them uses up both.
    reserving->ReserveCardRoutes({{main}, {start}});
    EXPECT_EQ(reserving->GetReservedCount(), 2u);
    EXPECT_FALSE(reserving->ApplyReservedCard(-1));
    EXPECT_FALSE(reserving->ApplyReservedCard(2));
    ASSERT_TRUE(reserving->ApplyReservedCard(0));
    EXPECT_EQ(reserving->GetReservedCount(), 0u);

    const auto throwing = LoadedContext();
    throwing->ThrowNextCard(start);
    throwing->ThrowNextCard(main);
    EXPECT_EQ(WithoutComments(*reserving->GetTrackData()->GetChartText()),
              WithoutComments(*throwing->GetTrackData()->GetChartText()));

    // The route was put back exactly: the next card extends the applied route, not a list appended twice.
    reserving->ThrowNextCard(start);
    throwing->ThrowNextCard(start);
    EXPECT_EQ(WithoutComments(*reserving->GetTrackData()->GetChartText()),
              WithoutComments(*throwing->GetTrackData()->GetChartText()));

    // A route of a card and the two that join it to the next, as a battle prepares a choice, is the track of throwing
    // the three one after another, to its last measure.
    const Card other = FirstCard(*reserving, CardKind::Main, 101);
    reserving->ReserveCardRoutes({{start}, {main, other, main}});
    ASSERT_TRUE(reserving->ApplyReservedCard(1));
    for (const Card& card : {main, other, main})
        throwing->ThrowNextCard(card);
    EXPECT_EQ(WithoutComments(*reserving->GetTrackData()->GetChartText()),
              WithoutComments(*throwing->GetTrackData()->GetChartText()));
    EXPECT_EQ(reserving->GetTrackData()->GetChartCues().back().position,
              throwing->GetTrackData()->GetChartCues().back().position);
}

TEST_F(BattleTest, TheCardAfterAChoiceIsRenderedOnFromTheChosenTrack) {
    const auto choosing = LoadedContext();
    const Card start = FirstCard(*choosing, CardKind::Start, 101);
    const Card main = FirstCard(*choosing, CardKind::Main, 102);
    choosing->ThrowNextCard(start);
    // The chosen route comes first, so that the last one rendered is another.
    choosing->ReserveCardRoutes({{main}, {start}});
    ASSERT_TRUE(choosing->ApplyReservedCard(0));
    const auto chosen = choosing->GetTrackData();
    // Starts after the reserved routes are rendered, so their own partial renders are not counted.
    const test::LogCapture log;
    choosing->ThrowNextCard(start);
    const auto next = choosing->GetTrackData();
    // Only from the end of the chosen main chain, where the last one reserved differed from beat 16 on.
    EXPECT_EQ(log.Count("Regen Partial: StartsFrom 48.0"), 2);
    EXPECT_FALSE(log.Contains("StartsFrom 16.0"));

    // The same to the sample as the track rendered from the first change on.
    const auto whole = LoadedContext();
    whole->ThrowNextCard(start);
    // Here the main card and the next are rendered in one go, which gives a track to compare with
    // that was not continued from a chosen one.
    whole->ReserveCardRoutes({{main, start}});
    ASSERT_TRUE(whole->ApplyReservedCard(0));
    const auto expected = whole->GetTrackData();
    EXPECT_EQ(QZSoundLib2017::CopySamples(*next->GetWave()), QZSoundLib2017::CopySamples(*expected->GetWave()));
    EXPECT_EQ(QZSoundLib2017::CopySamples(*next->GetEffectWave()),
              QZSoundLib2017::CopySamples(*expected->GetEffectWave()));
    const std::vector<std::int16_t> head = QZSoundLib2017::CopySamples(*chosen->GetWave());
    const std::vector<std::int16_t> after = QZSoundLib2017::CopySamples(*next->GetWave());
    // Beat 48 at 120 BPM, in stereo.
    const std::size_t chosenMain = 24 * 44100 * 2;
    ASSERT_GT(after.size(), chosenMain);
    EXPECT_TRUE(std::equal(head.begin(), head.begin() + chosenMain, after.begin()));
}

// Tells the conductor that nothing has been played, so it has no reason to let go of any part of a
// track.
std::uint64_t NoPlayPosition() {
    return 0;
}

// Throwing, applying and releasing on a conductor are jobs that finish later. Their result and
// their log lines can be relied on once this returns, and it waits without a time limit.
void WaitUntilReady(Conductor& conductor) {
    while (!conductor.IsReady())
        zel_thread_sleep(10);
}

TEST_F(BattleTest, TheConductorHandsOverWhatItsJobsFinish) {
    const test::LogCapture log;
    const auto conductor = CreateConductor(m_param, &NoPlayPosition);
    EXPECT_EQ(conductor->GetTrackData(), nullptr);
    conductor->ResetRoute();
    const Card start = conductor->GetCards().front();
    conductor->ThrowNextCard(start, true);
    WaitUntilReady(*conductor);
    const auto track = conductor->GetTrackData();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(conductor->GetTrackData(), track);
    EXPECT_TRUE(log.Contains("LoadResources Complete"));
    EXPECT_TRUE(log.Contains("ThrowNextCard Thrown: alpha0"));
    EXPECT_TRUE(log.Contains("ThrowNextCard Ready"));

    // Nothing is reserved, so index 0 fails. The failure shows in the log, and the track handed
    // over before stays.
    conductor->ApplyReservedCard(0);
    WaitUntilReady(*conductor);
    EXPECT_TRUE(log.Contains("Failed ApplyReservedCard"));
    EXPECT_EQ(conductor->GetTrackData(), track);
    conductor->Tick();
    EXPECT_FALSE(log.Contains("Tick: Executing swap RFX..."));

    // A second conductor with the same parameters must make the same chart, apart from the date in
    // the comments.
    const auto other = CreateConductor(m_param, &NoPlayPosition);
    other->ResetRoute();
    other->ThrowNextCard(other->GetCards().front(), true);
    WaitUntilReady(*other);
    EXPECT_EQ(WithoutComments(*other->GetTrackData()->GetChartText()), WithoutComments(*track->GetChartText()));
}

TEST_F(BattleTest, TheConductorRendersTheEffectsOfANewTrack) {
    const test::LogCapture log;
    const auto conductor = CreateConductor(m_param, &NoPlayPosition);
    conductor->ResetRoute();
    // With false as the second argument the job goes on to render the effects.
    conductor->ThrowNextCard(conductor->GetCards().front(), false);
    WaitUntilReady(*conductor);
    EXPECT_NE(conductor->GetTrackData(), nullptr);
    EXPECT_TRUE(log.Contains("ThrowNextCard Generating Effects"));
    EXPECT_FALSE(log.Contains("Failed Effects"));
}

TEST_F(BattleTest, AfterTheEndingsEffectsTheTrackHandedOverLetsGoOfItsEffectWave) {
    const auto conductor = CreateConductor(m_param, &NoPlayPosition);
    conductor->ResetRoute();
    const Cards& cards = conductor->GetCards();
    conductor->ThrowNextCard(FilterCardsByKind(cards, CardKind::Start).front(), false);
    WaitUntilReady(*conductor);
    const auto opened = conductor->GetTrackData();
    ASSERT_NE(opened, nullptr);
    // A later card renders on from it.
    EXPECT_NE(opened->GetEffectWave(), nullptr);

    // After an ending nothing is left to render on from the track, so it drops its effect wave but
    // keeps its main wave and chart.
    conductor->ThrowNextCard(FilterCardsByKind(cards, CardKind::Ending).front(), false);
    WaitUntilReady(*conductor);
    const auto ended = conductor->GetTrackData();
    ASSERT_NE(ended, nullptr);
    EXPECT_NE(ended, opened);
    EXPECT_NE(ended->GetWave(), nullptr);
    EXPECT_EQ(ended->GetEffectWave(), nullptr);
    EXPECT_FALSE(ended->GetChartText()->empty());
}

// A global, because the conductor is given a plain function that cannot carry a test's state;
// atomic, because it may be read on another thread than the one that sets it.
std::atomic<std::uint64_t> g_playPosition{0};

// Reads the position that a test has set, and changes nothing itself.
std::uint64_t SetPlayPosition() {
    return g_playPosition.load();
}

TEST_F(BattleTest, TheConductorLetsGoOfThePiecesThatThePlayHasLeftBehind) {
    const auto conductor = CreateConductor(m_param, &SetPlayPosition);
    // Gets the same cards but no play position, so it keeps the whole track to compare with.
    const auto whole = LoadedContext();
    conductor->ResetRoute();
    const Card cards[] = {FirstCard(*whole, CardKind::Start, 101), FirstCard(*whole, CardKind::Main, 102),
                          FirstCard(*whole, CardKind::Main, 101), FirstCard(*whole, CardKind::Main, 102)};
    // Weak, so that watching the first wave does not itself keep it alive.
    std::weak_ptr<QZSoundLib2017::WaveBuffer> opening;
    std::shared_ptr<const TrackData> track;
    g_playPosition = 0;
    for (const Card& card : cards) {
        // The last card comes as the music plays the end of the track before it.
        if (track && &card == &cards[std::size(cards) - 1])
            g_playPosition = track->GetWave()->GetFrameCount();
        conductor->ThrowNextCard(card, false);
        WaitUntilReady(*conductor);
        // Replaces the previous track, which would otherwise hold on to the older pieces.
        track = conductor->GetTrackData();
        ASSERT_NE(track, nullptr);
        if (&card == &cards[0])
            opening = track->GetWave();
        whole->ThrowNextCard(card);
    }

    // The opening piece lies wholly behind what the music may yet read, and nothing holds it any more.
    EXPECT_TRUE(opening.expired());
    const auto expected = whole->GetTrackData();
    for (const auto& [got, wanted] : {std::pair(track->GetWave(), expected->GetWave()),
                                      std::pair(track->GetEffectWave(), expected->GetEffectWave())}) {
        ASSERT_NE(got, nullptr);
        const std::size_t silent = QZSoundLib2017::CountSilentHead(*got);
        EXPECT_GT(silent, 0u);
        // The position counts frames and the silent head counts samples, two to a frame. What is
        // forgotten must end before the position, as the music may still be reading there.
        EXPECT_LT(silent, 2 * g_playPosition);
        // From there on the same music as a track that forgot nothing.
        const std::vector<std::int16_t> samples = QZSoundLib2017::CopySamples(*got);
        const std::vector<std::int16_t> all = QZSoundLib2017::CopySamples(*wanted);
        ASSERT_EQ(samples.size(), all.size());
        EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + silent, [](std::int16_t s) { return s == 0; }));
        EXPECT_TRUE(std::equal(samples.begin() + silent, samples.end(), all.begin() + silent));
    }
    // The position outlives the test, so it goes back to 0 for whichever test reads it next.
    g_playPosition = 0;
}

TEST_F(BattleTest, ReleasedTracksLeaveTheCardsAndTheMusicInfo) {
    const test::LogCapture log;
    const auto conductor = CreateConductor(m_param, &NoPlayPosition);
    conductor->ResetRoute();
    const Card start = conductor->GetCards().front();
    conductor->ThrowNextCard(start, false);
    WaitUntilReady(*conductor);
    // Watches the track without holding it; a shared pointer here would keep it alive through the
    // release.
    const std::weak_ptr<const TrackData> held = conductor->GetTrackData();
    ASSERT_FALSE(held.expired());

    conductor->ReleaseTracks();
    WaitUntilReady(*conductor);
    EXPECT_TRUE(log.Contains("ReleaseTracks Ready"));
    EXPECT_EQ(conductor->GetTrackData(), nullptr);
    EXPECT_TRUE(held.expired());
    EXPECT_FALSE(conductor->GetCards().empty());
    ASSERT_NE(conductor->GetMusicInfo(), nullptr);
    EXPECT_EQ(conductor->GetMusicInfo()->GetMusicId(), 1259u);

    // Without its sources the context still answers a card, with a track that has no waves.
    const auto context = LoadedContext();
    context->ThrowNextCard(start);
    context->ReleaseTracks();
    EXPECT_EQ(context->GetTrackData(), nullptr);
    context->ResetRoute();
    context->ThrowNextCard(start);
    // A caller that goes on after a release gets a track and must expect null waves in it.
    ASSERT_NE(context->GetTrackData(), nullptr);
    EXPECT_EQ(context->GetTrackData()->GetWave(), nullptr);
    EXPECT_EQ(context->GetTrackData()->GetEffectWave(), nullptr);
}

}  // namespace
}  // namespace ZudorizidiRuzurazo::Battle
