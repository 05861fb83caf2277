#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "generator/track/track_generator_ver3.h"
#include "generator/track/track_generator_ver4.h"
#include "platform/json.h"
#include "tests/source/generator/made_sources.h"
#include "tests/support/sandbox.h"

namespace AutoDj::TrackGenerator {
namespace {

using test::MakeBranchingSong;
using test::MakeSong;

std::vector<SourceMusic> ThreeSongs() {
    return {MakeBranchingSong("a"), MakeBranchingSong("b", 128.0f), MakeBranchingSong("c", 96.0f)};
}

std::shared_ptr<TrackGenerator> Create(std::uint32_t version, std::string params = "") {
    return CreateTrackGenerator({version, std::move(params)});
}

TEST(TrackGeneratorFactory, BuildsTheGeneratorOfEachVersion) {
    for (const std::uint32_t version : {0u, 3u, 1000u})
        EXPECT_EQ(Create(version), nullptr) << version;
    for (const std::uint32_t version : {1u, 1001u})
        EXPECT_NE(dynamic_cast<TrackGeneratorVer3*>(Create(version).get()), nullptr) << version;
    for (const std::uint32_t version : {2u, 1002u})
        EXPECT_NE(dynamic_cast<TrackGeneratorVer4*>(Create(version).get()), nullptr) << version;
}

TEST(RouteSearch, GoesFromAStartToAnEndAndLeavesASongOnlyAtBranchPoints) {
    const test::LogCapture log;
    for (int run = 0; run < 20; ++run) {
        auto generator = std::make_shared<TrackGeneratorVer4>("", 0);
        ASSERT_TRUE(generator->Generate(ThreeSongs()));
        const Route& route = generator->GetRoute();
        ASSERT_GE(route.size(), 2u);
        EXPECT_TRUE(route.front().main.GetPhrase().Has(PhraseAttribute::Start));
        EXPECT_TRUE(route.back().main.GetPhrase().Has(PhraseAttribute::End));
        for (std::size_t i = 1; i < route.size(); ++i) {
            if (route[i].main.sourceIndex == route[i - 1].main.sourceIndex)
                EXPECT_EQ(route[i].main, generator->GetPool().GetNextPhrase(route[i - 1].main));
            else
                EXPECT_TRUE(route[i - 1].main.GetPhrase().Has(PhraseAttribute::BranchPoint));
        }
        const std::vector<ChartCue>& cues = generator->GetChartCues();
        ASSERT_FALSE(cues.empty());
        EXPECT_EQ(cues.back().type, ChartCueType::End);
        EXPECT_FLOAT_EQ(generator->GetEndBeat(), cues.back().position);
    }
    EXPECT_EQ(log.Count("RESULT: remain "), 20);
}

TEST(RouteSearch, EndsOnDataWithCyclicLinks) {
    using enum PhraseAttribute;
    const SourceMusic loop =
        MakeSong("loop", 120.0f,
                 {
                     {.name = "p", .attributes = {Start, Main}, .previous = "q", .next = "q"},
                     {.name = "q", .start = 16, .attributes = {Main}, .previous = "p", .next = "p"},
                 });
    TrackGeneratorVer4 generator("", 0);
    EXPECT_FALSE(generator.Generate({loop}));
    TrackGeneratorVer4 chains("", 0);
    EXPECT_FALSE(chains.ListPhraseChains({loop}).empty());
}

TEST(RouteSearch, WithoutAStartPhraseFindsNothing) {
    TrackGeneratorVer4 generator("", 0);
    EXPECT_FALSE(generator.Generate({MakeSong("x", 120.0f, {{.name = "m", .attributes = {PhraseAttribute::End}}})}));
    EXPECT_TRUE(generator.GetWaveEvents().empty());
    ASSERT_EQ(generator.GetChartCues().size(), 1u);
    EXPECT_FLOAT_EQ(generator.GetChartCues()[0].position, 4.0f);
    EXPECT_FLOAT_EQ(generator.GetStartBpm(), 120.0f);
    EXPECT_FLOAT_EQ(generator.GetEndSeconds(), 0.0f);
    EXPECT_FALSE(TrackGeneratorVer4("", 0).Generate({}));
}

TEST(HandmadeRoute, CreateParamsGiveTheSameTrackWhateverTheSourceOrder) {
    auto first = Create(1002);
    ASSERT_TRUE(first->Generate(ThreeSongs()));
    const std::string params = first->GetCreateParams();
    const JsonValue parsed = JsonValue::Parse(params);
    EXPECT_EQ(parsed.Get("handmade").Get("version").AsInt(), 1);
    EXPECT_EQ(parsed.Get("seed").GetType(), JsonType::Int);

    std::vector<SourceMusic> reordered = ThreeSongs();
    std::reverse(reordered.begin(), reordered.end());
    auto again = Create(1002, params);
    ASSERT_TRUE(again->Generate(reordered));
    EXPECT_EQ(again->GetWaveEvents(), first->GetWaveEvents());
    EXPECT_EQ(again->GetChartCues(), first->GetChartCues());
    EXPECT_EQ(again->GetChartSections(), first->GetChartSections());
    // The route came from the text, so a save with the create params keeps it.
    EXPECT_EQ(again->GetCreateParams(), params);

    auto loaded = std::make_shared<TrackGeneratorVer4>("", 1);
    loaded->ListPhraseChains(reordered);
    EXPECT_TRUE(loaded->LoadCreateParams(params));
    EXPECT_EQ(loaded->GetChartCues(), first->GetChartCues());
}

TEST(HandmadeRoute, RefusesARouteThatDoesNotResolve) {
    const char* texts[] = {
        R"({"handmade":{"music":["","a"],"phrases":[{"main":{"m":-1,"p":"a0"},"flags":0}],"version":1}})",
        R"({"handmade":{"music":["","a"],"phrases":[{"flags":0}],"version":1}})",
        R"({"handmade":{"music":["","a"],"phrases":[3],"version":1}})",
        R"({"handmade":{"music":["","a"],"phrases":[{"main":null}],"version":1}})",
        R"({"handmade":{"music":["","a"],"phrases":[{"main":{"m":1,"p":"zz"}}],"version":1}})",
    };
    for (const char* text : texts) {
        TrackGeneratorVer4 generator(text, 1);
        EXPECT_FALSE(generator.Generate({MakeBranchingSong("a")})) << text;
        EXPECT_FALSE(generator.LoadCreateParams(text)) << text;
    }
    TrackGeneratorVer4 good(R"({"handmade":{"music":["","a"],"phrases":[{"main":{"m":1,"p":"a0"}}],"version":1}})", 1);
    EXPECT_TRUE(good.Generate({MakeBranchingSong("a")}));
    EXPECT_EQ(good.ReadHandmadeRoute(R"({"music":["","a"],"phrases":[{"main":{"m":1,"p":"a0"}}],"version":1})").size(),
              1u);
    EXPECT_TRUE(
        good.ReadHandmadeRoute(R"({"music":["","a"],"phrases":[{"main":{"m":1,"p":"a0"}}],"version":1.5})").empty());
    EXPECT_TRUE(
        good.ReadHandmadeRoute(R"({"music":["","a"],"phrases":[{"main":{"m":1,"p":"a0"}}],"version":"1"})").empty());
}

TEST(HandmadeRoute, WritesOnlyThePhrasesAStepHas) {
    TrackGeneratorVer4 generator("", 1);
    generator.ListPhraseChains({MakeBranchingSong("x"), MakeBranchingSong("y"), MakeBranchingSong("z")});
    const PhraseRef ref{&generator.GetPool(), 3, 9};
    const std::string text = generator.WriteHandmadeRoute(1, {{.main = ref}});
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(JsonValue::Parse(text),
              JsonValue::Parse(R"({"music": ["", "", "", "z"], "phrases": [{"flags": 0, "main": {"m": 3, "p": "z0"}}],
                                   "version": 1})"));
    EXPECT_EQ(generator.WriteHandmadeRoute(2, {{.main = ref}}), "");
}

TEST(TrackGeneratorVer4, ReadsItsOptions) {
    const struct {
        const char* params;
        float startBpm;
    } cases[] = {{"", 180.0f},
                 {R"({"fixedBpm": 150.0})", 150.0f},
                 {R"({"fixedBpm": 150})", 150.0f},
                 {R"({"fixedBpm": 0})", 180.0f},
                 {R"({"fixedBpm": -3.5})", 180.0f},
                 {R"({"fixedBpm": "fast"})", 180.0f},
                 // Tempos that no chart holds, as a damaged saved mix may give them.
                 {R"({"fixedBpm": 1e-30})", 180.0f},
                 {R"({"fixedBpm": 0.5})", 180.0f},
                 {R"({"fixedBpm": 1e30})", 180.0f},
                 // The ends of the range that a chart may hold.
                 {R"({"fixedBpm": 1})", 1.0f},
                 {R"({"fixedBpm": 10000.0})", 10000.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(TrackGeneratorVer4(c.params, 0).GetStartBpm(), c.startBpm) << c.params;

    TrackGeneratorVer4 seeded(R"({"seed": 4660, "exclusiveMainPhrase": true})", 0);
    ASSERT_TRUE(seeded.Generate(ThreeSongs()));
    EXPECT_EQ(seeded.GetSeed(), 0x1234u);
    const JsonValue params = JsonValue::Parse(seeded.GetCreateParams());
    EXPECT_EQ(params.Get("seed").AsInt(), 4660);
    EXPECT_TRUE(params.Get("exclusiveMainPhrase").AsBool());
    EXPECT_FALSE(params.Get("handmade").IsDefined());
    for (const RouteStep& step : seeded.GetRoute())
        EXPECT_TRUE(step.sub.IsNull() && step.fill.IsNull());
}

/// The route of phrase indices given, each a chain of one.
void AppendPhrases(TrackGenerator& generator, const PhrasePool& pool, std::initializer_list<std::int32_t> phrases) {
    std::vector<PhraseChain> chains;
    for (const std::int32_t index : phrases)
        chains.push_back({&pool, pool.phraseRefs[static_cast<std::size_t>(index - 1)].sourceIndex,
                          PhraseChainCategory::Main, index, 1});
    generator.AppendChains(chains);
}

/// The tempo in force at a beat of the track.
float TempoAt(const TempoPoints& points, float beat) {
    float bpm = 0.0f;
    for (const TempoPoint& point : points)
        if (point.beat <= beat)
            bpm = point.bpm;
    return bpm;
}

using EventRow = std::tuple<std::string, std::int32_t, float, float, float, WaveFilter, float>;

/// Each wave event as (source, part, track beat, source beat, length, filter, speed).
std::vector<EventRow> EventRows(const TrackGenerator& generator) {
    std::vector<EventRow> rows;
    for (const WaveEvent& e : generator.GetWaveEvents())
        rows.emplace_back(e.waveName, e.partIndex, e.position, e.sourcePosition, e.length, e.filter, e.speed.first);
    return rows;
}

using CueRow = std::tuple<float, ChartCueType, std::string, float, float, int>;

/// Each chart cue as (track beat, type, source, source beat, rate, first).
std::vector<CueRow> CueRows(const TrackGenerator& generator) {
    std::vector<CueRow> rows;
    for (const ChartCue& c : generator.GetChartCues())
        rows.emplace_back(c.position, c.type, c.sourceName, c.sourcePosition, c.rate, c.first);
    return rows;
}

TEST(TrackAssembly, RampsTheTempoTowardsTheNextSource) {
    using enum PhraseAttribute;
    const SourceMusic a =
        MakeSong("a", 120.0f,
                 {{.name = "a0", .attributes = {Main}},
                  {.name = "a1", .start = 16, .attributes = {Main}, .attributes2 = {PhraseAttribute2::TempoRamp}}});
    const SourceMusic b = MakeSong("b", 140.0f, {{.name = "b0", .attributes = {Main}}});
    TrackGeneratorVer4 generator(R"({"exclusiveMainPhrase": true})", 0);
    generator.ListPhraseChains({a, b});
    AppendPhrases(generator, generator.GetPool(), {1, 2, 3});

    const TempoPoints& points = generator.GetPositionProvider()->GetPoints();
    std::vector<float> ramp;
    for (const TempoPoint& point : points)
        if (point.beat >= 20.0f && point.beat < 36.0f)
            ramp.push_back(point.bpm);
    ASSERT_EQ(ramp.size(), 60u);
    // A double cosine ease over the phrase's first 12 beats, a point every quarter beat: halfway it is at 130.
    const auto eased = [](int k) {
        const double x = std::min(k * 0.25 * std::numbers::pi / 12.0, std::numbers::pi);
        const double y = (1.0 - std::cos(x)) * std::numbers::pi / 2.0;
        const double w = (1.0 - std::cos(y)) / 2.0;
        return (1.0 - w) * 120.0 + w * 140.0;
    };
    for (int k = 0; k < 60; ++k)
        EXPECT_NEAR(ramp[k], eased(k), 1e-3) << k;
    EXPECT_FLOAT_EQ(ramp.front(), 120.0f);
    EXPECT_NEAR(ramp[24], 130.0f, 1e-3);
    EXPECT_LT(ramp[47], 140.0f);
    EXPECT_TRUE(std::all_of(ramp.end() - 12, ramp.end(), [](float bpm) { return bpm == 140.0f; }));
    EXPECT_TRUE(std::is_sorted(ramp.begin(), ramp.end()));

    // The ramp's chart follows the track's tempo, a cue at every ramp point; the next source starts at its own rate.
    const std::vector<CueRow> cues = CueRows(generator);
    ASSERT_EQ(cues.size(), 63u);
    EXPECT_EQ(cues.front(), CueRow(0.0f, ChartCueType::Main, "a", 0.0f, 1.0f, 1));
    for (int k = 0; k < 60; ++k) {
        const auto& [position, type, source, sourcePosition, rate, first] = cues[static_cast<std::size_t>(k) + 1];
        EXPECT_EQ(std::tuple(position, type, source, sourcePosition, first),
                  std::tuple(20.0f + 0.25f * k, ChartCueType::Main, "a", 16.0f + 0.25f * k, k == 0 ? 1 : 0))
            << k;
        EXPECT_NEAR(rate, eased(k) / 120.0, 1e-5) << k;
    }
    EXPECT_EQ(cues[61], CueRow(36.0f, ChartCueType::Main, "b", 0.0f, 1.0f, 1));
    EXPECT_EQ(cues[62], CueRow(52.0f, ChartCueType::End, "", 0.0f, 0.0f, 0));
}

// A ramp towards a tempo outside its phrase's band eases to that tempo folded into the band, and a pickup of the next
// phrase that starts inside the ramp reads its source at the octave between the two.
TEST(TrackAssembly, ARampEasesToTheFoldedTempo) {
    using enum PhraseAttribute;
    const SourceMusic a =
        MakeSong("a", 120.0f,
                 {{.name = "a0", .attributes = {Main}},
                  {.name = "a1", .start = 16, .attributes = {Main}, .attributes2 = {PhraseAttribute2::TempoRamp}}});
    const SourceMusic b =
        MakeSong("b", 300.0f, {{.name = "b0", .start = 16, .attributes = {Main}, .preMargin = -2.0f}});
    TrackGeneratorVer4 generator(R"({"exclusiveMainPhrase": true})", 0);
    generator.ListPhraseChains({a, b});
    AppendPhrases(generator, generator.GetPool(), {1, 2, 3});
    const TempoPoints& points = generator.GetPositionProvider()->GetPoints();
    EXPECT_FLOAT_EQ(TempoAt(points, 20.0f), 120.0f);
    EXPECT_FLOAT_EQ(TempoAt(points, 35.0f), 150.0f);
    EXPECT_FLOAT_EQ(TempoAt(points, 36.0f), 300.0f);
    // Two beats of pickup at twice the speed: four beats of b from beat 12, cut at the ramp's last four points.
    std::vector<EventRow> pickup;
    for (const EventRow& row : EventRows(generator))
        if (std::get<0>(row) == "b" && std::get<2>(row) < 36.0f)
            pickup.push_back(row);
    using enum WaveFilter;
    EXPECT_THAT(pickup, testing::ElementsAre(EventRow("b", 0, 34.0f, 12.0f, 0.5f, Body, 1.0f),
                                             EventRow("b", 0, 34.25f, 12.5f, 0.5f, Body, 1.0f),
                                             EventRow("b", 0, 34.5f, 13.0f, 0.5f, Body, 1.0f),
                                             EventRow("b", 0, 34.75f, 13.5f, 2.5f, Body, 1.0f)));
}

// A ramp needs a phrase after it: on the last step it plays at its own tempo.
TEST(TrackAssembly, ARampOnTheLastStepKeepsItsOwnTempo) {
    using enum PhraseAttribute;
    const SourceMusic a = MakeSong(
        "a", 120.0f, {{.name = "a1", .start = 16, .attributes = {Main}, .attributes2 = {PhraseAttribute2::TempoRamp}}});
    const SourceMusic b = MakeSong("b", 140.0f, {{.name = "b0", .attributes = {Main}}});
    TrackGeneratorVer4 generator(R"({"exclusiveMainPhrase": true})", 0);
    generator.ListPhraseChains({a, b});
    AppendPhrases(generator, generator.GetPool(), {2, 1});
    const TempoPoints& points = generator.GetPositionProvider()->GetPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[1].beat, 20.0f);
    EXPECT_FLOAT_EQ(points[1].bpm, 120.0f);
}

// A phrase that keeps the tempo plays at the track's tempo folded into its own band, which takes the ends as inside.
TEST(TrackAssembly, KeepingTheTempoFoldsItIntoThePhrasesBand) {
    using enum PhraseAttribute;
    const SourceMusic k =
        MakeSong("k", 100.0f, {{.name = "k0", .attributes = {Main}, .attributes2 = {PhraseAttribute2::KeepTempo}}});
    const struct {
        float trackBpm;
        float kept;
    } cases[] = {{100.0f, 100.0f}, {150.0f, 150.0f}, {70.0f, 70.0f}, {40.0f, 80.0f}, {320.0f, 80.0f}};
    for (const auto& c : cases) {
        const SourceMusic a = MakeSong("a", c.trackBpm, {{.name = "a0", .attributes = {Main}}});
        TrackGeneratorVer4 generator(R"({"exclusiveMainPhrase": true})", 0);
        generator.ListPhraseChains({a, k});
        AppendPhrases(generator, generator.GetPool(), {1, 2});
        EXPECT_FLOAT_EQ(TempoAt(generator.GetPositionProvider()->GetPoints(), 28.0f), c.kept) << c.trackBpm;
        const std::vector<CueRow> cues = CueRows(generator);
        ASSERT_EQ(cues.size(), 3u) << c.trackBpm;
        EXPECT_EQ(cues[1], CueRow(20.0f, ChartCueType::Main, "k", 0.0f, c.kept / 100.0f, 1)) << c.trackBpm;
    }
}

// Kept at an octave below the track, the phrase's tail and the next phrase's pickup read their sources twice as fast,
// and every piece is cut where the track changes tempo; the chart of such a phrase has a cue at each change.
TEST(TrackAssembly, PiecesOverAPhraseKeepingTheTempoReadAtItsOctave) {
    using enum PhraseAttribute;
    const SourceMusic a = MakeSong("a", 200.0f, {{.name = "a0", .attributes = {Main}}});
    SourceMusic k =
        MakeSong("k", 100.0f, {{.name = "k0", .attributes = {Main}, .attributes2 = {PhraseAttribute2::KeepTempo}}});
    k.tempos.push_back({4.75f, 110.0f, 4, 4});  // beat 15
    const SourceMusic b =
        MakeSong("b", 100.0f, {{.name = "b0", .start = 16, .attributes = {Main}, .preMargin = -2.0f}});
    TrackGeneratorVer4 generator(R"({"exclusiveMainPhrase": true})", 0);
    generator.ListPhraseChains({a, k, b});
    AppendPhrases(generator, generator.GetPool(), {1, 2, 3});
    using enum WaveFilter;
    EXPECT_THAT(EventRows(generator), testing::UnorderedElementsAre(EventRow("a", 0, 4.0f, 0.0f, 16.0f, Body, 1.0f),
                                                                    EventRow("k", 0, 20.0f, 0.0f, 14.0f, Body, 1.0f),
                                                                    EventRow("k", 0, 34.0f, 14.0f, 2.0f, LowCut, 2.0f),
                                                                    EventRow("k", 0, 35.0f, 16.0f, 2.0f, LowCut, 2.0f),
                                                                    EventRow("b", 0, 34.0f, 12.0f, 2.0f, Body, 2.0f),
                                                                    EventRow("b", 0, 35.0f, 14.0f, 2.0f, Body, 2.2f),
                                                                    EventRow("b", 0, 36.0f, 16.0f, 16.0f, Body, 1.0f)));
    using Cue = ChartCueType;
    EXPECT_THAT(CueRows(generator), testing::ElementsAre(CueRow(0.0f, Cue::Main, "a", 0.0f, 1.0f, 1),
                                                         CueRow(20.0f, Cue::Main, "k", 0.0f, 1.0f, 1),
                                                         CueRow(35.0f, Cue::Main, "k", 15.0f, 1.1f, 0),
                                                         CueRow(36.0f, Cue::Main, "b", 16.0f, 1.0f, 1),
                                                         CueRow(52.0f, Cue::End, "", 0.0f, 0.0f, 0)));
}

TEST(TrackAssembly, AFourBeatRampGoesStraightToItsTarget) {
    using enum PhraseAttribute;
    const SourceMusic a = MakeSong(
        "a", 120.0f,
        {{.name = "a0", .attributes = {Main}},
         {.name = "a1", .start = 16, .length = 4, .attributes = {Main}, .attributes2 = {PhraseAttribute2::TempoRamp}}});
    const SourceMusic b = MakeSong("b", 140.0f, {{.name = "b0", .attributes = {Main}}});
    TrackGeneratorVer4 generator(R"({"exclusiveMainPhrase": true})", 0);
    generator.ListPhraseChains({a, b});
    AppendPhrases(generator, generator.GetPool(), {1, 2, 3});
    for (const TempoPoint& point : generator.GetPositionProvider()->GetPoints())
        EXPECT_TRUE(std::isfinite(point.bpm) && std::isfinite(point.seconds));
    EXPECT_FLOAT_EQ(generator.GetPositionProvider()->GetPoints().back().bpm, 140.0f);
}

TEST(TrackAssembly, ASourceWithoutATempoIsLaidOutWithFiniteNumbers) {
    using enum PhraseAttribute;
    SourceMusic silent =
        MakeSong("z", 0.0f,
                 {{.name = "z0", .attributes = {Main}, .attributes2 = {PhraseAttribute2::KeepTempo}},
                  {.name = "z1", .start = 16, .attributes = {Main}, .attributes2 = {PhraseAttribute2::TempoRamp}}});
    silent.tempos.clear();
    const SourceMusic a = MakeSong("a", 120.0f, {{.name = "a0", .attributes = {Main}}});
    TrackGeneratorVer4 generator(R"({"exclusiveMainPhrase": true})", 0);
    generator.ListPhraseChains({a, silent});
    AppendPhrases(generator, generator.GetPool(), {1, 2, 3, 1});
    for (const TempoPoint& point : generator.GetPositionProvider()->GetPoints())
        EXPECT_TRUE(std::isfinite(point.bpm) && point.bpm > 0.0f && std::isfinite(point.seconds));
    for (const WaveEvent& event : generator.GetWaveEvents())
        EXPECT_TRUE(std::isfinite(event.speed.first) && std::isfinite(event.sourcePosition));
    for (const ChartCue& cue : generator.GetChartCues())
        EXPECT_TRUE(std::isfinite(cue.rate));
    // The ramp of the source without tempo records holds 120 in 4/4: the whole track at half a second a beat.
    EXPECT_FLOAT_EQ(generator.GetEndSeconds(), 68.0f * 0.5f);
    EXPECT_FLOAT_EQ(generator.GetQuarterLength({&generator.GetPool(), 2, 2}), 0.0f);
}

TEST(TrackAssembly, AFixedTempoStretchesEverySource) {
    const SourceMusic a = MakeSong("a", 120.0f, {{.name = "a0", .attributes = {PhraseAttribute::Main}}});
    TrackGeneratorVer4 generator(R"({"fixedBpm": 150.0})", 0);
    generator.ListPhraseChains({a});
    AppendPhrases(generator, generator.GetPool(), {1, 1});
    EXPECT_FLOAT_EQ(generator.GetStartBpm(), 150.0f);
    const std::vector<ChartCue>& cues = generator.GetChartCues();
    ASSERT_GE(cues.size(), 2u);
    EXPECT_FLOAT_EQ(cues[0].rate, 1.25f);
    EXPECT_FLOAT_EQ(cues[1].rate, 1.25f);
    for (const WaveEvent& event : generator.GetWaveEvents())
        EXPECT_FLOAT_EQ(event.speed.first, 1.25f);
    // Two steps of 16 beats after the 4-beat lead, at 150 beats a minute.
    EXPECT_FLOAT_EQ(generator.GetEndSeconds(), 36.0f * 0.4f);

    // A ramp between two sources, both stretched to the fixed tempo, has nothing to ramp.
    const SourceMusic ramped =
        MakeSong("r", 120.0f,
                 {{.name = "r0", .attributes = {PhraseAttribute::Main}, .attributes2 = {PhraseAttribute2::TempoRamp}}});
    const SourceMusic b = MakeSong("b", 140.0f, {{.name = "b0", .attributes = {PhraseAttribute::Main}}});
    TrackGeneratorVer4 flat(R"({"fixedBpm": 150.0, "exclusiveMainPhrase": true})", 0);
    flat.ListPhraseChains({a, ramped, b});
    AppendPhrases(flat, flat.GetPool(), {1, 2, 3});
    for (const TempoPoint& point : flat.GetPositionProvider()->GetPoints())
        EXPECT_FLOAT_EQ(point.bpm, 150.0f) << point.beat;
}

// A tempo change inside a phrase keeps its beat within the phrase, and a fixed tempo shortens what it lasts.
TEST(TrackAssembly, ATempoChangeInAPhraseKeepsItsBeatAndScaledTime) {
    using enum PhraseAttribute;
    const SourceMusic a = MakeSong("a", 120.0f, {{.name = "a0", .attributes = {Main}}});
    SourceMusic b = MakeSong("b", 120.0f, {{.name = "b0", .start = 16, .attributes = {Main}}});
    b.tempos.push_back({7.0f, 180.0f, 4, 4});  // beat 24, 12 s into the source
    TrackGeneratorVer4 generator(R"({"fixedBpm": 150.0})", 0);
    generator.ListPhraseChains({a, b});
    AppendPhrases(generator, generator.GetPool(), {1, 2});
    // b0 follows the lead and a0 at beat 20 (8 s at 150); its change 8 beats in, 4 s at 120 played at 150.
    const TempoPoints& points = generator.GetPositionProvider()->GetPoints();
    const auto change = std::ranges::find(points, 225.0f, &TempoPoint::bpm);
    ASSERT_NE(change, points.end());
    EXPECT_FLOAT_EQ(change->beat, 28.0f);
    EXPECT_FLOAT_EQ(change->seconds, 8.0f + 4.0f / 1.25f);
}

/// a0, then b1 with the last four beats of b's fill over a0's end and b0 as a lead-in under a0.
struct FillRoute {
    SourceMusic a = MakeSong("a", 120.0f, {{.name = "a0", .attributes = {PhraseAttribute::Main}, .postMargin = 2.0f}});
    SourceMusic b = MakeSong(
        "b", 120.0f,
        {{.name = "b0",
          .attributes = {PhraseAttribute::Main},
          .next = "b1",
          .wave = 1,
          .preMargin = 1.0f,
          .postMargin = -5.0f},
         {.name = "b1", .start = 16, .attributes = {PhraseAttribute::Main}, .previous = "b0", .preMargin = -1.0f},
         {.name = "bf",
          .start = 32,
          .length = 8,
          .attributes = {PhraseAttribute::Fill},
          .wave = 2,
          .postMargin = 2.0f}});

    std::shared_ptr<TrackGeneratorVer4> Lay() const {
        auto generator = std::make_shared<TrackGeneratorVer4>("", 0);
        generator->ListPhraseChains({a, b});
        AppendPhrases(*generator, generator->GetPool(), {1, 3});
        return generator;
    }
};

// A fill ends the main body four beats early, or earlier for the next phrase's pickup, and plays the fill phrase's
// last four beats there; the lead-in plays filtered under the step, from its margin to the fill, beside a sourceless
// piece.
TEST(TrackAssembly, AFillEndsTheMainBodyFourBeatsEarly) {
    const auto generator = FillRoute().Lay();
    const RouteStep& first = generator->GetRoute()[0];
    ASSERT_FALSE(first.sub.IsNull());
    EXPECT_EQ(first.sub.GetPhrase().name, "b0");
    ASSERT_FALSE(first.fill.IsNull());
    EXPECT_EQ(first.fill.GetPhrase().name, "bf");

    using enum WaveFilter;
    EXPECT_THAT(
        EventRows(*generator),
        testing::UnorderedElementsAre(
            EventRow("a", 0, 4.0f, 0.0f, 12.0f, Body, 1.0f), EventRow("a", 0, 16.0f, 12.0f, 6.0f, LowCut, 1.0f),
            EventRow("b", 1, 5.0f, 1.0f, 10.0f, LowCut, 1.0f),
            EventRow("", 0, 4.0f, 0.0f, 16.0f, NoSource, 120.0f / 180.0f),
            EventRow("b", 2, 16.0f, 36.0f, 3.0f, Body, 1.0f), EventRow("b", 2, 19.0f, 39.0f, 3.0f, LowCut, 1.0f),
            EventRow("b", 0, 19.0f, 15.0f, 1.0f, Body, 1.0f), EventRow("b", 0, 20.0f, 16.0f, 16.0f, Body, 1.0f)));

    // The chart follows: a from where the track starts, b's fill over a's last four beats read at the fill charts'
    // own 180 beats a minute, then b1 from its first beat, and the end.
    using Cue = ChartCueType;
    EXPECT_THAT(CueRows(*generator), testing::ElementsAre(CueRow(0.0f, Cue::Main, "a", 0.0f, 1.0f, 1),
                                                          CueRow(16.0f, Cue::Fill, "b", 36.0f, 120.0f / 180.0f, 1),
                                                          CueRow(20.0f, Cue::Main, "b", 16.0f, 1.0f, 1),
                                                          CueRow(36.0f, Cue::End, "", 0.0f, 0.0f, 0)));
    EXPECT_EQ(generator->GetChartCues()[1].partIndex, 2u);

    // a is main, then secondary once the fill starts; b is secondary under the step, the fill, then main.
    using State = ChartSectionState;
    EXPECT_THAT(
        generator->GetChartSections(),
        testing::UnorderedElementsAre(ChartSection{0.0f, "a", State::Silent}, ChartSection{0.0f, "b", State::Silent},
                                      ChartSection{4.0f, "a", State::Main}, ChartSection{4.0f, "b", State::Secondary},
                                      ChartSection{16.0f, "a", State::Secondary}, ChartSection{16.0f, "b", State::Fill},
                                      ChartSection{20.0f, "b", State::Main}, ChartSection{20.0f, "a", State::Silent},
                                      ChartSection{36.0f, "b", State::Silent}));

    // With a shorter negative margin the fill, not the margin, ends the lead-in; a fill whose own margin ends before
    // the next pickup begins has no tail.
    FillRoute shorter;
    shorter.b.phrases["b0"].postMargin = -3.0f;
    shorter.b.phrases["bf"].postMargin = -2.0f;
    EXPECT_THAT(EventRows(*shorter.Lay()),
                testing::UnorderedElementsAre(
                    EventRow("a", 0, 4.0f, 0.0f, 12.0f, Body, 1.0f), EventRow("a", 0, 16.0f, 12.0f, 6.0f, LowCut, 1.0f),
                    EventRow("b", 1, 5.0f, 1.0f, 11.0f, LowCut, 1.0f),
                    EventRow("", 0, 4.0f, 0.0f, 16.0f, NoSource, 120.0f / 180.0f),
                    EventRow("b", 2, 16.0f, 36.0f, 3.0f, Body, 1.0f), EventRow("b", 0, 19.0f, 15.0f, 1.0f, Body, 1.0f),
                    EventRow("b", 0, 20.0f, 16.0f, 16.0f, Body, 1.0f)));
}

// A pickup as long as the whole phrase before it, which keeps the tempo an octave below the track, starts where that
// phrase starts and reads at the octave from there; the phrase it covers keeps only its tail.
TEST(TrackAssembly, APickupOverAWholePhraseReadsAtItsOctaveFromItsStart) {
    using enum PhraseAttribute;
    const SourceMusic a = MakeSong("a", 200.0f, {{.name = "a0", .attributes = {Main}}});
    const SourceMusic k =
        MakeSong("k", 100.0f, {{.name = "k0", .attributes = {Main}, .attributes2 = {PhraseAttribute2::KeepTempo}}});
    const SourceMusic b =
        MakeSong("b", 100.0f, {{.name = "b0", .start = 32, .attributes = {Main}, .preMargin = -16.0f}});
    TrackGeneratorVer4 generator(R"({"exclusiveMainPhrase": true})", 0);
    generator.ListPhraseChains({a, k, b});
    AppendPhrases(generator, generator.GetPool(), {1, 2, 3});
    using enum WaveFilter;
    EXPECT_THAT(EventRows(generator), testing::UnorderedElementsAre(EventRow("a", 0, 4.0f, 0.0f, 16.0f, Body, 1.0f),
                                                                    EventRow("k", 0, 20.0f, 0.0f, 32.0f, LowCut, 2.0f),
                                                                    EventRow("b", 0, 20.0f, 0.0f, 32.0f, Body, 2.0f),
                                                                    EventRow("b", 0, 36.0f, 32.0f, 16.0f, Body, 1.0f)));
}

// A tempo change in the main phrase cuts every piece of the step where the track changes tempo, each read at the
// ratio of the track's tempo to its source's there; the fill's chart has a cue at the change. (A phrase that changes
// tempo takes no lead-in.)
TEST(TrackAssembly, ATempoChangeCutsEveryPieceOfAStep) {
    FillRoute route;
    route.a.tempos.push_back({4.5f, 150.0f, 4, 4});  // beat 14
    const auto generator = route.Lay();
    EXPECT_TRUE(generator->GetRoute()[0].sub.IsNull());

    // The track runs at 120, at 150 from beat 18 and at 120 again from b1 at beat 20.
    using enum WaveFilter;
    EXPECT_THAT(
        EventRows(*generator),
        testing::UnorderedElementsAre(
            // a's tail reads a at 150 from beat 14 on, so b1's 120 plays it slower
            EventRow("a", 0, 4.0f, 0.0f, 12.0f, Body, 1.0f), EventRow("a", 0, 16.0f, 12.0f, 2.0f, LowCut, 1.0f),
            EventRow("a", 0, 18.0f, 14.0f, 2.0f, LowCut, 1.0f), EventRow("a", 0, 20.0f, 16.0f, 2.0f, LowCut, 0.8f),
            EventRow("b", 2, 16.0f, 36.0f, 2.0f, Body, 1.0f), EventRow("b", 2, 18.0f, 38.0f, 1.0f, Body, 1.25f),
            EventRow("b", 2, 19.0f, 39.0f, 1.0f, LowCut, 1.25f), EventRow("b", 2, 20.0f, 40.0f, 2.0f, LowCut, 1.0f),
            EventRow("b", 0, 19.0f, 15.0f, 1.0f, Body, 1.25f), EventRow("b", 0, 20.0f, 16.0f, 16.0f, Body, 1.0f)));
    using Cue = ChartCueType;
    EXPECT_THAT(CueRows(*generator), testing::ElementsAre(CueRow(0.0f, Cue::Main, "a", 0.0f, 1.0f, 1),
                                                          CueRow(16.0f, Cue::Fill, "b", 36.0f, 120.0f / 180.0f, 1),
                                                          CueRow(18.0f, Cue::Fill, "b", 38.0f, 150.0f / 180.0f, 0),
                                                          CueRow(20.0f, Cue::Main, "b", 16.0f, 1.0f, 1),
                                                          CueRow(36.0f, Cue::End, "", 0.0f, 0.0f, 0)));
}

// A negative post-margin cuts the chart that many beats before its phrase ends, where another source or the end of
// the track follows; within one source the chart runs on without a new cue. Without the option nothing is cut.
TEST(TrackAssembly, ANegativePostMarginCutsTheChartBeforeAnotherSource) {
    using enum PhraseAttribute;
    const SourceMusic a =
        MakeSong("a", 120.0f,
                 {{.name = "a0", .attributes = {Main}, .next = "a1", .postMargin = -2.0f},
                  {.name = "a1", .start = 16, .attributes = {Main}, .previous = "a0", .postMargin = -1.0f}});
    const SourceMusic b = MakeSong("b", 120.0f, {{.name = "b0", .attributes = {Main}}});
    const SourceMusic c = MakeSong("c", 120.0f, {{.name = "c0", .attributes = {Main}, .postMargin = -3.0f}});
    using Cue = ChartCueType;
    for (const bool cut : {true, false}) {
        TrackGeneratorVer4 generator(
            cut ? R"({"enableCutPostMargin": true, "exclusiveMainPhrase": true})" : R"({"exclusiveMainPhrase": true})",
            0);
        generator.ListPhraseChains({a, b, c});
        AppendPhrases(generator, generator.GetPool(), {1, 2, 3, 4});
        std::vector<std::tuple<float, ChartCueType, std::uint32_t, int>> cues;
        for (const ChartCue& cue : generator.GetChartCues())
            cues.emplace_back(cue.position, cue.type, cue.partIndex, cue.first);
        if (cut)
            EXPECT_THAT(cues,
                        testing::ElementsAre(std::tuple(0.0f, Cue::Main, 0u, 1), std::tuple(35.0f, Cue::Cut, 0u, 0),
                                             std::tuple(36.0f, Cue::Main, 0u, 1), std::tuple(52.0f, Cue::Main, 0u, 1),
                                             std::tuple(65.0f, Cue::Cut, 0u, 0), std::tuple(68.0f, Cue::End, 0u, 0)));
        else
            EXPECT_THAT(cues,
                        testing::ElementsAre(std::tuple(0.0f, Cue::Main, 0u, 1), std::tuple(36.0f, Cue::Main, 0u, 1),
                                             std::tuple(52.0f, Cue::Main, 0u, 1), std::tuple(68.0f, Cue::End, 0u, 0)));
    }
}

// A pickup (a negative pre-margin) plays before its phrase and fades in, a tail (the post-margin) after it, cut
// where the next phrase's own margin begins, and fades out; a positive pre-margin starts the body that much later.
TEST(TrackAssembly, MarginsLayPiecesBeforeAndAfterTheBody) {
    using enum PhraseAttribute;
    using enum PhraseAttribute2;
    const SourceMusic a = MakeSong("a", 120.0f,
                                   {{.name = "a0",
                                     .start = 8,
                                     .attributes = {Main},
                                     .preMargin = -2.0f,
                                     .postMargin = 3.0f,
                                     .attributes2 = {PickupFadeIn, TailFadeOut}}});
    const SourceMusic b = MakeSong(
        "b", 120.0f, {{.name = "b0", .start = 40, .attributes = {Main}, .preMargin = 1.0f, .postMargin = 3.0f}});
    TrackGeneratorVer4 generator("", 0);
    generator.ListPhraseChains({a, b});
    AppendPhrases(generator, generator.GetPool(), {1, 2});
    std::vector<std::tuple<std::string, float, float, float, WaveFilter, float, float>> events;
    for (const WaveEvent& e : generator.GetWaveEvents())
        events.emplace_back(e.waveName, e.position, e.sourcePosition, e.length, e.filter, e.gain.first, e.gain.second);
    using enum WaveFilter;
    EXPECT_THAT(events, testing::UnorderedElementsAre(std::tuple("a", 2.0f, 6.0f, 2.0f, Body, 0.0f, 1.0f),
                                                      std::tuple("a", 4.0f, 8.0f, 17.0f, Body, 1.0f, 1.0f),
                                                      std::tuple("a", 21.0f, 25.0f, 2.0f, LowCut, 1.0f, 0.0f),
                                                      std::tuple("b", 21.0f, 41.0f, 15.0f, Body, 1.0f, 1.0f),
                                                      std::tuple("b", 36.0f, 56.0f, 3.0f, LowCut, 1.0f, 1.0f)));
}

TEST(TrackAssembly, AChainEndsWhereItsLinksRunOut) {
    TrackGeneratorVer4 generator("", 1);
    generator.ListPhraseChains({MakeBranchingSong("a")});
    generator.AppendChains({{&generator.GetPool(), 1, PhraseChainCategory::Start, 1, 9}});
    EXPECT_EQ(generator.GetRoute().size(), 4u);
    for (const RouteStep& step : generator.GetRoute())
        EXPECT_FALSE(step.main.IsNull());
    EXPECT_TRUE(JsonValue::Parse(generator.GetCreateParams()).Get("handmade").IsDefined());
}

TEST(TrackGeneratorVer3, LaysOneStepOnTheFixedGrid) {
    const SourceMusic a = MakeSong("a", 120.0f,
                                   {{.name = "m",
                                     .start = 32,
                                     .length = 16,
                                     .attributes = {PhraseAttribute::Start, PhraseAttribute::End},
                                     .postMargin = 2}});
    TrackGeneratorVer3 generator("", 0);
    ASSERT_TRUE(generator.Generate({a}));
    const auto& events = generator.GetWaveEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].position, 4.0f);
    EXPECT_FLOAT_EQ(events[0].sourcePosition, 32.0f);
    EXPECT_FLOAT_EQ(events[0].length, 16.0f);
    EXPECT_EQ(events[0].filter, WaveFilter::Body);
    EXPECT_FLOAT_EQ(events[1].position, 20.0f);
    EXPECT_FLOAT_EQ(events[1].sourcePosition, 48.0f);
    EXPECT_FLOAT_EQ(events[1].length, 2.0f);
    EXPECT_EQ(events[1].filter, WaveFilter::LowCut);

    const auto& cues = generator.GetChartCues();
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_FLOAT_EQ(cues[0].sourcePosition, 28.0f);
    EXPECT_EQ(cues[1].type, ChartCueType::End);
    EXPECT_FLOAT_EQ(generator.GetEndBeat(), 20.0f);
    EXPECT_FLOAT_EQ(generator.GetEndSeconds(), 20.0f * 0.33333334f);
    EXPECT_FLOAT_EQ(generator.GetStartBpm(), 180.0f);
    EXPECT_EQ(JsonValue::Parse(generator.GetCreateParams()).Get("minorVer").AsString(), "20190729");
}

TEST(TrackGeneratorVer3, NamesItsMinorVersion) {
    const struct {
        const char* params;
        const char* written;
    } cases[] = {{R"({"minorVer":"20180222"})", "20180222"},
                 {R"({"minorVer":"20190729"})", "20190729"},
                 {R"({"minorVer":"x"})", "20190729"},
                 {R"({"minorVer":1})", "20190729"}};
    for (const auto& c : cases) {
        TrackGeneratorVer3 generator(c.params, 0);
        ASSERT_TRUE(generator.Generate(ThreeSongs())) << c.params;
        EXPECT_EQ(JsonValue::Parse(generator.GetCreateParams()).Get("minorVer").AsString(), c.written) << c.params;
    }
}

TEST(ChartSections, EverySourceStartsSilent) {
    const std::vector<ChartSection> sections = DeriveChartSections({
        {0, "a", SectionMarkerKind::MainStart},
        {16, "a", SectionMarkerKind::MainEnd},
        {12, "b", SectionMarkerKind::FillStart},
        {16, "b", SectionMarkerKind::FillEnd},
    });
    const std::vector<ChartSection> expected = {
        {0.0f, "a", ChartSectionState::Silent},  {0.0f, "b", ChartSectionState::Silent},
        {0.0f, "a", ChartSectionState::Main},    {12.0f, "b", ChartSectionState::Fill},
        {16.0f, "a", ChartSectionState::Silent}, {16.0f, "b", ChartSectionState::Silent},
    };
    EXPECT_EQ(sections, expected);

    // A fill cuts the main short: main, then secondary, then silent at the step's end.
    const std::vector<ChartSection> cut = DeriveChartSections({
        {4, "a", SectionMarkerKind::MainStart},
        {16, "a", SectionMarkerKind::MainEnd},
        {16, "a", SectionMarkerKind::SecondaryStart},
        {20, "a", SectionMarkerKind::SecondaryEnd},
    });
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_EQ(cut[2], (ChartSection{16.0f, "a", ChartSectionState::Secondary}));
    EXPECT_EQ(cut[3], (ChartSection{20.0f, "a", ChartSectionState::Silent}));
}

}  // namespace
}  // namespace AutoDj::TrackGenerator
