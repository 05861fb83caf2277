/*
 * Checks the path from a wave info table to a generated chart: looking up source records, finding
 * and loading their part files, searching for a route, and swapping fill cues and chord pads for
 * the common sources. Small helpers build the records in memory, while the tests that read files
 * first open a test::Sandbox and put the files there, so the sandbox has to exist before a finder
 * or loader runs. Some tests also count log lines, because how often a part was loaded or a route
 * was tried shows only there; rewording those messages breaks them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "chart/reader/chart_check.h"
#include "generator/system/generation_pipeline.h"
#include "tests/source/generator/made_sources.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

namespace {

using AutoDj::TrackGenerator::ChartCue;
using AutoDj::TrackGenerator::ChartCueType;
using AutoDj::TrackGenerator::WaveEvent;
using AutoDj::TrackGenerator::WaveFilter;
using namespace ZudorizidiRuzurazo;

// The wave is the part number that the loaders look for in file names, and attributes of 0 make a
// plain phrase.
AutoDj::PhraseRecord Phrase(const std::string& name, std::int32_t wave, float start, std::uint16_t attributes) {
    AutoDj::PhraseRecord phrase;
    phrase.name = name;
    phrase.wave = wave;
    phrase.start = start;
    phrase.attributes = attributes;
    return phrase;
}

// Part n starts at 4 * (n - 1), so part 3 starts at 8. The fill tests rely on that to tell from a
// cue's part where it must start.
SourceRecord CommonFills() {
    SourceRecord common;
    common.name = common.music.name = kCommonFillChartsName;
    constexpr auto kFill = static_cast<std::uint16_t>(AutoDj::PhraseAttribute::Fill);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "fill" + std::to_string(i);
        common.music.phrases[name] = Phrase(name, i + 1, 4.0f * i, kFill);
    }
    // Not a fill: its part 9 falls outside the fills' 1 to 5, so a draw that took it by mistake
    // would fail the range check.
    common.music.phrases["main"] = Phrase("main", 9, 64.0f, 0);
    return common;
}

/// A source whose phrases play the given part numbers.
SourceRecord Playing(std::initializer_list<std::int32_t> parts, std::uint32_t grade = 0) {
    SourceRecord record;
    record.name = record.music.name = "alpha";
    record.path = "0101_alpha";
    record.grade = grade;
    record.music.tempos = {{1.0f, 120.0f, 4, 4}};
    for (const std::int32_t part : parts) {
        // The name comes from the phrase count, so a part given twice makes two phrases, p0 and
        // p1, instead of one overwriting the other.
        const std::string name = "p" + std::to_string(record.music.phrases.size());
        record.music.phrases[name] = Phrase(name, part, 0.0f, 0);
    }
    return record;
}

// Each grade's only phrase plays the part numbered like the grade. A record made from this
// therefore shows which difficulty its phrases came from, and which part file it needs.
WaveInfo Music(std::int32_t id, const std::string& path, std::initializer_list<std::int32_t> grades) {
    WaveInfo info;
    info.musicId = id;
    info.name = path;
    info.path = path;
    for (const std::int32_t grade : grades) {
        info.sources[grade].name = path;
        info.sources[grade].phrases["g"] = Phrase("g", grade, 0.0f, 0);
    }
    return info;
}

// A short tone in a real s3v file, for tests where the sound must load and not just be found.
std::string Sound() {
    return test::MakeS3vFile({test::SineSamples(440.0f, 0.2f, 50)});
}

/// How many distinct sources a track's cues play.
int SourceCount(const AutoDj::TrackGenerator::TrackGenerator& track) {
    // An empty name, such as an End cue can carry, counts as one more source. That does no harm
    // where counts are only compared with each other.
    std::set<std::string> names;
    for (const ChartCue& cue : track.GetChartCues())
        names.insert(cue.sourceName);
    return static_cast<int>(names.size());
}

}  // namespace

TEST(GenerationPipeline, NamesGradesByTheirFileSuffix) {
    // The digit is one above the grade, so grade 2 gives 3e. Grades past 4 give an empty suffix
    // instead of failing.
    const std::pair<std::uint32_t, const char*> cases[] = {{0, "1n"}, {1, "2a"}, {2, "3e"}, {3, "4i"},
                                                           {4, "5m"}, {5, ""},   {6, ""}};
    for (const auto& [grade, suffix] : cases)
        EXPECT_EQ(GetGradeSuffix(grade), suffix) << grade;
}

TEST(GenerationPipeline, FallsBackToThePresentDifficultyButKeepsTheGrade) {
    WaveInfoTable table;
    WaveInfo info;
    info.musicId = 101;
    info.name = "alpha";
    info.path = "0101_alpha";
    // Only difficulty 3 exists, while the record is asked for at grade 1.
    info.sources[3].name = "alpha";
    info.sources[3].phrases["a"] = Phrase("a", 0, 0.0f, 0);
    table[101] = info;
    const SourceRecord record = MakeSourceRecord(table, 101, 1);
    EXPECT_EQ(record.name, "alpha");
    // The grade stays the asked one even though the phrases come from another difficulty, because
    // the part finders build the file suffix from it.
    EXPECT_EQ(record.grade, 1u);
    EXPECT_EQ(record.musicId, 101u);
    EXPECT_EQ(record.path, "0101_alpha");
    EXPECT_EQ(record.music.phrases.size(), 1u);
    // An unknown id gives an empty record, not an error; its empty name tells it apart.
    const SourceRecord missing = MakeSourceRecord(table, 202, 1);
    EXPECT_TRUE(missing.name.empty());
    EXPECT_EQ(missing.musicId, 0u);
    EXPECT_EQ(missing.grade, 0u);

    // The phrases are the asked difficulty's when present, else the lowest present one's.
    table[102] = Music(102, "beta", {2, 4});
    table[103] = Music(103, "gamma", {4});
    table[104] = Music(104, "delta", {0, 3});
    // Id, asked grade, and the difficulty whose phrases are expected. The fallback is the lowest,
    // not the nearest: 104 has 0 and 3, and grade 2 falls to 0 although 3 is closer.
    const std::tuple<std::uint32_t, std::uint32_t, std::int32_t> cases[] = {{102, 4, 4}, {102, 2, 2}, {102, 0, 2},
                                                                            {102, 3, 2}, {103, 1, 4}, {104, 2, 0}};
    for (const auto& [id, grade, used] : cases) {
        const SourceRecord found = MakeSourceRecord(table, id, grade);
        EXPECT_EQ(found.grade, grade) << id;
        ASSERT_TRUE(found.music.phrases.contains("g")) << id << " " << grade;
        EXPECT_EQ(found.music.phrases.at("g").wave, used) << id << " " << grade;
    }
}

TEST(GenerationPipeline, FindsEachPartInItsOwnDifficultyThenTheWavesFolderThenTheSharedFile) {
    // Each row's candidates in the order they are taken; the test puts them in from the last.
    struct Row {
        // A function pointer, so that one loop can check the three finders alike.
        std::string (*find)(const SourceRecord&, std::int32_t);
        std::int32_t part;
        std::vector<std::string> candidates;
    };
    const std::string music = "/data/music/0101_alpha/0101_alpha";
    // The waves folder ends with a slash, and its paths keep the second one.
    const std::string waves = "/data/sound/automa/waves//0101_alpha/0101_alpha";
    // Part 0 has no number in the music folder but is written as _0 in the waves folder. Sound and
    // effects try the music folder's graded file first and its ungraded one last; charts try the
    // waves folder first and have no ungraded file.
    const Row rows[] = {
        {FindSoundPartPath, 0, {music + "_3e.s3v", waves + "_0.s3v", music + ".s3v"}},
        {FindSoundPartPath, 3, {music + "_3_3e.s3v", waves + "_3.s3v", music + "_3.s3v"}},
        {FindEffectPartPath, 0, {music + "_3e_fx.s3v", waves + "_0_fx.s3v", music + "_fx.s3v"}},
        {FindEffectPartPath, 2, {music + "_2_3e_fx.s3v", waves + "_2_fx.s3v", music + "_2_fx.s3v"}},
        {FindChartPartPath, 0, {waves + "_0_3e.nyl", music + "_3e.nyl"}},
        {FindChartPartPath, 4, {waves + "_4_3e.nyl", music + "_4_3e.nyl"}},
    };
    const SourceRecord record = Playing({}, 2);
    for (const Row& row : rows) {
        // A new sandbox for each row, so that files of an earlier row cannot answer for this one.
        const test::Sandbox sandbox;
        EXPECT_EQ(row.find(record, row.part), "") << row.candidates[0];
        // From the last choice to the first, each new file must win over those already there. Put
        // in the other way round, the first file would keep winning and the later ones would go
        // unchecked.
        for (auto candidate = row.candidates.rbegin(); candidate != row.candidates.rend(); ++candidate) {
            sandbox.Put(*candidate, "x");
            EXPECT_EQ(row.find(record, row.part), *candidate);
        }
    }
}

TEST(GenerationPipeline, LoadsEachPartThatAPhrasePlaysOnceAndSkipsNumbersOutOfRange) {
    const test::Sandbox sandbox;
    const std::string music = "/data/music/0101_alpha/0101_alpha";
    sandbox.Put(music + "_1n.nyl", "chart 0");
    for (const int part : {2, 255})
        sandbox.Put(music + "_" + std::to_string(part) + "_1n.nyl", "chart " + std::to_string(part));
    // This file exists, so leaving out part 256 is due to its number and not to a missing file.
    sandbox.Put(music + "_256_1n.nyl", "chart 256");
    const test::LogCapture log;
    const std::vector<std::string> charts = LoadChartParts(Playing({2, 0, -1, 2, 256, 255, 5}));
    // The list reaches up to the highest part in range, 255, so it has 256 entries. Parts without
    // a chart hold an empty string, whether no phrase plays them (1) or their file is missing (5).
    ASSERT_EQ(charts.size(), 256u);
    EXPECT_EQ(charts[0], "chart 0");
    EXPECT_EQ(charts[2], "chart 2");
    EXPECT_EQ(charts[255], "chart 255");
    EXPECT_EQ(charts[1], "");
    EXPECT_EQ(charts[5], "");
    // Parts 0, 2, 5 and 255: part 2 is read once for its two phrases.
    EXPECT_EQ(log.Count("Loading "), 4);

    // A part longer than a chart may be is refused by its size, unread, as the chart readers refuse it.
    for (const std::uintmax_t size : {std::uintmax_t{NYLTYPES::kMaxChartBytes} + 1, test::kLargerThanMemory}) {
        // Growing the file on disk gives it the size without writing the content. The second size
        // could not be read into memory, so the test passes only if the size is checked before
        // reading.
        std::filesystem::resize_file(sandbox.HostPath(music + "_2_1n.nyl"), size);
        EXPECT_EQ(LoadChartParts(Playing({2}))[2], "") << size;
        EXPECT_EQ(log.Count(music + "_2_1n.nyl is " + std::to_string(size) +
                            " bytes long, more than the 2097152 a "
                            "chart may have; it is left out"),
                  1);
    }
    // The limit itself is still allowed; only one byte more is refused.
    std::filesystem::resize_file(sandbox.HostPath(music + "_2_1n.nyl"), NYLTYPES::kMaxChartBytes);
    EXPECT_EQ(LoadChartParts(Playing({2}))[2].size(), NYLTYPES::kMaxChartBytes);
}

TEST(GenerationPipeline, LoadsTheSoundAndTheEffectPartsFromTheirOwnFiles) {
    const test::Sandbox sandbox;
    const std::string music = "/data/music/0101_alpha/0101_alpha";
    // Part 0 has only a sound file and part 1 only an effect file, so a loader that looked for the
    // other kind would fill the wrong entry.
    sandbox.Put(music + "_1n.s3v", Sound());
    sandbox.Put(music + "_1_1n_fx.s3v", Sound());
    const SourceRecord record = Playing({0, 1});
    const auto sound = LoadSoundParts(record);
    const auto effects = LoadEffectParts(record);
    // The highest part played sets the length, so both lists have two entries and a missing file
    // leaves a null pointer in its place.
    ASSERT_EQ(sound.size(), 2u);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_NE(sound[0], nullptr);
    EXPECT_EQ(sound[1], nullptr);
    EXPECT_EQ(effects[0], nullptr);
    EXPECT_NE(effects[1], nullptr);
}

TEST(GenerationPipeline, TheResourcesAddTheCommonSourceAtTheHighestGradeOfTheSources) {
    const test::Sandbox sandbox;
    WaveInfoTable table;
    table[kCommonFillChartsId] = Music(kCommonFillChartsId, "common_fill", {1, 3});
    table[kCommonChordWaveId] = Music(kCommonChordWaveId, "common_chord", {0, 3});
    sandbox.Put("/data/music/common_fill/common_fill_3_4i.nyl", "fills");
    sandbox.Put("/data/music/common_chord/common_chord_3_4i.s3v", Sound());
    SourceRecords sources;
    sources["alpha"] = Playing({0}, 3);
    sources["beta"] = Playing({0}, 1);
    // Only the name changes: the path is still alpha's. Beta finds no files because its grade 1
    // asks for 2a, and only 4i files are there.
    sources["beta"].name = sources["beta"].music.name = "beta";
    sandbox.Put("/data/music/0101_alpha/0101_alpha_4i.nyl", "alpha chart");
    sandbox.Put("/data/music/0101_alpha/0101_alpha_4i.s3v", Sound());
    sandbox.Put("/data/music/0101_alpha/0101_alpha_4i_fx.s3v", Sound());

    const ChartResources charts(table, sources, {}, 7);
    EXPECT_EQ(charts.common.name, kCommonFillChartsName);
    EXPECT_EQ(charts.common.music.name, kCommonFillChartsName);
    EXPECT_EQ(charts.common.grade, 3u);
    EXPECT_EQ(charts.sources.size(), 3u);
    ASSERT_EQ(charts.charts.size(), 3u);
    EXPECT_EQ(charts.charts.at("alpha"), std::vector<std::string>{"alpha chart"});
    EXPECT_EQ(charts.charts.at("beta"), std::vector<std::string>{""});
    // At grade 3 the common source's phrase plays part 3, so its chart comes fourth, after three
    // empty ones.
    EXPECT_EQ(charts.charts.at(kCommonFillChartsName), (std::vector<std::string>{"", "", "", "fills"}));

    const SoundResources sound(table, sources, 7);
    EXPECT_EQ(sound.common.name, kCommonChordWaveName);
    EXPECT_EQ(sound.sources.size(), 3u);
    ASSERT_EQ(sound.mainParts.size(), 3u);
    EXPECT_NE(sound.mainParts.at("alpha")[0], nullptr);
    EXPECT_EQ(sound.mainParts.at("beta")[0], nullptr);
    EXPECT_NE(sound.mainParts.at(kCommonChordWaveName)[3], nullptr);
    // The common chord source plays no effects.
    EXPECT_EQ(sound.effectParts.size(), 2u);
    EXPECT_NE(sound.effectParts.at("alpha")[0], nullptr);

    // Without the special entries, the sources stay as given.
    const ChartResources alone({}, sources, {}, 7);
    EXPECT_TRUE(alone.common.name.empty());
    EXPECT_EQ(alone.charts.size(), 2u);
    // Sources of the first grade only take the common source at that grade.
    sources.erase("alpha");
    // With alpha gone, beta's grade 1 is the highest left.
    EXPECT_EQ(ChartResources(table, sources, {}, 7).common.grade, 1u);
    sources["beta"].grade = 0;
    // The common fills have no difficulty 0, but the record still carries the grade it was asked
    // for.
    EXPECT_EQ(ChartResources(table, sources, {}, 7).common.grade, 0u);
}

TEST(GenerationPipeline, KeepsTheAttemptThatPlaysTheMostSourcesThenComesClosestToTheTarget) {
    const std::vector<SourceRecord> records = [] {
        std::vector<SourceRecord> made;
        for (const char* name : {"a", "b", "c"}) {
            SourceRecord record;
            record.name = name;
            record.music = test::MakeBranchingSong(name);
            made.push_back(record);
        }
        return made;
    }();
    const GenerateParam::GeneratorSpec spec{1002, ""};
    // The search stops early once, past 20 attempts, every source plays and the best is within half a minute.
    const std::pair<float, size_t> cases[] = {{1.0f, 100}, {60.0f, 22}, {10000.0f, 100}};
    for (const auto& [target, attemptCount] : cases) {
        const test::LogCapture log;
        const auto best = GenerateMusic(records, spec, target);
        ASSERT_NE(best, nullptr);
        // Every attempt again, from the route it logged.
        std::vector<std::pair<int, float>> attempts;
        for (const std::string& line : log.Lines()) {
            const auto at = line.find("-- CreateParams = ");
            if (at == std::string::npos)
                continue;
            // The text after the 18 characters of the marker is the route, and giving it to a new
            // generator of the same version replays that attempt.
            const auto again = AutoDj::TrackGenerator::CreateTrackGenerator({1002, line.substr(at + 18)});
            std::vector<AutoDj::TrackGenerator::SourceMusic> musics;
            for (const SourceRecord& record : records)
                musics.push_back(record.music);
            ASSERT_TRUE(again->Generate(musics));
            attempts.emplace_back(SourceCount(*again), std::abs(target - again->GetEndSeconds()));
        }
        EXPECT_EQ(attempts.size(), attemptCount) << target;
        // Taking the maximum of an empty range is undefined, so stop here if no route was logged.
        ASSERT_FALSE(attempts.empty());
        // Orders by source count, then by smaller distance to the target: (3, 5.0) beats (3, 9.0),
        // and both beat (2, 0.1).
        const auto most = std::ranges::max(attempts, [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && a.second > b.second);
        });
        // Compares count and distance, not the tracks themselves, since two attempts may tie on
        // both.
        EXPECT_EQ(SourceCount(*best), most.first) << target;
        EXPECT_FLOAT_EQ(std::abs(target - best->GetEndSeconds()), most.second) << target;
    }

    // Of six sources, one may be missed: with only four that can join a route, the search still stops early.
    std::vector<SourceRecord> six = records;
    for (const char* name : {"d", "e", "f"}) {
        SourceRecord record;
        record.name = name;
        record.music = test::MakeBranchingSong(name);
        six.push_back(record);
    }
    // The references make the loop clear the records in the vector; a list of plain records would
    // hold copies.
    for (SourceRecord& record : {std::ref(six[4]), std::ref(six[5])})
        record.music.phrases.clear();
    {
        // A capture of its own, so that the count covers this search alone.
        const test::LogCapture log;
        ASSERT_NE(GenerateMusic(six, spec, 60.0f), nullptr);
        EXPECT_LT(log.Count("-- CreateParams = "), 100);
    }
    // With only three that can, it tries all 100 times.
    six[3].music.phrases.clear();
    {
        const test::LogCapture log;
        ASSERT_NE(GenerateMusic(six, spec, 60.0f), nullptr);
        EXPECT_EQ(log.Count("-- CreateParams = "), 100);
    }

    // A music without a route gives up after 12 failed attempts.
    SourceRecord endless;
    endless.music = test::MakeSong("x", 120.0f, {{.name = "m", .attributes = {AutoDj::PhraseAttribute::End}}});
    const test::LogCapture log;
    EXPECT_EQ(GenerateMusic({endless}, spec, 60.0f), nullptr);
    EXPECT_EQ(log.Count("Route not found"), 12);
}

TEST(GenerationPipeline, GivesEachFillOneDrawnFillChartOfTheCommonSource) {
    const std::vector<ChartCue> cues = {
        {0.0f, ChartCueType::Main, "alpha", 0, 0.0f, 1.0f, 1},   {12.0f, ChartCueType::Fill, "alpha", 0, 8.0f, 1.0f, 1},
        {14.0f, ChartCueType::Fill, "alpha", 0, 10.0f, 1.0f, 0}, {16.0f, ChartCueType::Main, "beta", 0, 0.0f, 1.0f, 1},
        {28.0f, ChartCueType::Fill, "beta", 0, 12.0f, 1.0f, 1},  {32.0f, ChartCueType::End, "", 0, 0.0f, 0.0f, 0},
    };
    const SourceRecord common = CommonFills();
    // The same seed must give the same cues again, so the draw may not depend on anything kept
    // between calls.
    const auto once = SubstituteCommonFillCues(cues, common, 1234);
    EXPECT_EQ(once, SubstituteCommonFillCues(cues, common, 1234));
    for (size_t i : {0u, 3u, 5u})
        EXPECT_EQ(once[i], cues[i]) << i;
    for (size_t i : {1u, 2u, 4u}) {
        EXPECT_EQ(once[i].sourceName, kCommonFillChartsName) << i;
        EXPECT_GE(once[i].partIndex, 1u);
        EXPECT_LE(once[i].partIndex, 5u);
        // The position is the start of the drawn phrase, also for the continuation at index 2,
        // which does not add its own offset.
        EXPECT_EQ(once[i].sourcePosition, 4.0f * static_cast<float>(once[i].partIndex - 1)) << i;
    }
    // A fill's later cue keeps the chart drawn for its first.
    EXPECT_EQ(once[2].partIndex, once[1].partIndex);

    SourceRecord noFills = common;
    // With no fill phrase to draw from, the cues come back unchanged.
    noFills.music.phrases = {{"main", Phrase("main", 9, 64.0f, 0)}};
    EXPECT_EQ(SubstituteCommonFillCues(cues, noFills, 1234), cues);
}

// The draw is the same on every cabinet, so that a seed gives the same chart wherever the track is generated.
TEST(GenerationPipeline, DrawsTheFillChartsOfASeedInTheSameOrderEverywhere) {
    // Part 3 and position 7 are not what the expected draws give throughout, so cues left as they
    // were would show in the results.
    std::vector<ChartCue> fills(10, {0.0f, ChartCueType::Fill, "alpha", 3, 7.0f, 1.0f, 1});
    // A continuation before any first cue takes part 0 from its start, and draws nothing.
    fills[0].first = 0;
    SourceRecord common = CommonFills();
    // Takes the common source by reference, so phrases removed between calls change the next draw.
    const auto drawn = [&](std::uint32_t seed) {
        const ChartCues placed = SubstituteCommonFillCues(fills, common, seed);
        EXPECT_EQ(placed[0].sourcePosition, 0.0f);
        std::string parts;
        for (const ChartCue& cue : placed)
            parts += std::to_string(cue.partIndex);
        return parts;
    };
    // The leading 0 is the continuation, followed by nine draws, one digit each as parts stay
    // below 10. Changing the random numbers, how they pick a fill, or the order of the fills
    // changes these strings, and with them the chart that a seed gives.
    EXPECT_EQ(drawn(1234), "0122125311");
    EXPECT_EQ(drawn(99), "0252124341");
    // Leaves fill0 and fill1, parts 1 and 2, so the same seed now picks between two charts.
    std::erase_if(common.music.phrases, [](const auto& phrase) { return phrase.second.wave > 2; });
    EXPECT_EQ(drawn(1234), "0221211122");
    common.music.phrases.erase("fill1");
    // One fill is left, so each draw gives part 1.
    EXPECT_EQ(drawn(1234), "0111111111");
}

TEST(GenerationPipeline, PlaysChordPadsOfThirtyTwoBeatsFromTheCommonChordWave) {
    const auto pad = [](float length) {
        WaveEvent event;
        event.length = length;
        event.filter = WaveFilter::NoSource;
        event.partIndex = 3;
        return event;
    };
    // The first pad lies just above 32 beats and the second just below, which shows that a small
    // excess is accepted while a slightly short pad is not.
    const auto events = SubstituteCommonChordEvents({pad(32.0005f), pad(31.99f)}, kCommonChordWaveName);
    EXPECT_EQ(events[0].waveName, kCommonChordWaveName);
    // The replaced pad takes a length of 48, not its own 32, and its part 3 becomes part 0.
    EXPECT_EQ(events[0].length, 48.0f);
    EXPECT_EQ(events[0].filter, WaveFilter::LowCut);
    EXPECT_EQ(events[0].partIndex, 0u);
    EXPECT_EQ(events[1], pad(31.99f));
}

TEST(GenerationPipeline, MakesNoChartForAnUnknownChartGenerator) {
    GenerateParam::GeneratorSpec spec;
    spec.version = 3;
    EXPECT_EQ(RunChartGenerator({}, {}, {}, {}, spec, 0), nullptr);
    spec.version = 2;
    // Version 2 gives a result even with no cues or sources, so the null above comes from the
    // version and not from the empty input.
    EXPECT_NE(RunChartGenerator({}, {}, {}, {}, spec, 0), nullptr);
}
