#include <gtest/gtest.h>

#include "generator/system/generation_pipeline.h"

namespace {

using AutoDj::TrackGenerator::ChartCue;
using AutoDj::TrackGenerator::ChartCueType;
using AutoDj::TrackGenerator::WaveEvent;
using AutoDj::TrackGenerator::WaveFilter;
using namespace ZudorizidiRuzurazo;

AutoDj::PhraseRecord Phrase(const std::string& name, std::int32_t wave, float start, std::uint16_t attributes) {
    AutoDj::PhraseRecord phrase;
    phrase.name = name;
    phrase.wave = wave;
    phrase.start = start;
    phrase.attributes = attributes;
    return phrase;
}

SourceRecord CommonFills() {
    SourceRecord common;
    common.name = common.music.name = kCommonFillChartsName;
    constexpr auto kFill = static_cast<std::uint16_t>(AutoDj::PhraseAttribute::Fill);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "fill" + std::to_string(i);
        common.music.phrases[name] = Phrase(name, i + 1, 4.0f * i, kFill);
    }
    common.music.phrases["main"] = Phrase("main", 9, 64.0f, 0);
    return common;
}

}  // namespace

TEST(GenerationPipeline, NamesGradesByTheirFileSuffix) {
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
    info.sources[3].name = "alpha";
    info.sources[3].phrases["a"] = Phrase("a", 0, 0.0f, 0);
    table[101] = info;
    const SourceRecord record = MakeSourceRecord(table, 101, 1);
    EXPECT_EQ(record.name, "alpha");
    EXPECT_EQ(record.grade, 1u);
    EXPECT_EQ(record.music.phrases.size(), 1u);
    EXPECT_TRUE(MakeSourceRecord(table, 202, 1).name.empty());
}

TEST(GenerationPipeline, GivesEachFillOneDrawnFillChartOfTheCommonSource) {
    const std::vector<ChartCue> cues = {
        {0.0f, ChartCueType::Main, "alpha", 0, 0.0f, 1.0f, 1},   {12.0f, ChartCueType::Fill, "alpha", 0, 8.0f, 1.0f, 1},
        {14.0f, ChartCueType::Fill, "alpha", 0, 10.0f, 1.0f, 0}, {16.0f, ChartCueType::Main, "beta", 0, 0.0f, 1.0f, 1},
        {28.0f, ChartCueType::Fill, "beta", 0, 12.0f, 1.0f, 1},  {32.0f, ChartCueType::End, "", 0, 0.0f, 0.0f, 0},
    };
    const SourceRecord common = CommonFills();
    const auto once = SubstituteCommonFillCues(cues, common, 1234);
    EXPECT_EQ(once, SubstituteCommonFillCues(cues, common, 1234));
    for (size_t i : {0u, 3u, 5u})
        EXPECT_EQ(once[i], cues[i]) << i;
    for (size_t i : {1u, 2u, 4u}) {
        EXPECT_EQ(once[i].sourceName, kCommonFillChartsName) << i;
        EXPECT_GE(once[i].partIndex, 1u);
        EXPECT_LE(once[i].partIndex, 5u);
        EXPECT_EQ(once[i].sourcePosition, 4.0f * static_cast<float>(once[i].partIndex - 1)) << i;
    }
    // A fill's later cue keeps the chart drawn for its first.
    EXPECT_EQ(once[2].partIndex, once[1].partIndex);

    SourceRecord noFills = common;
    noFills.music.phrases = {{"main", Phrase("main", 9, 64.0f, 0)}};
    EXPECT_EQ(SubstituteCommonFillCues(cues, noFills, 1234), cues);
}

TEST(GenerationPipeline, PlaysChordPadsOfThirtyTwoBeatsFromTheCommonChordWave) {
    const auto pad = [](float length) {
        WaveEvent event;
        event.length = length;
        event.filter = WaveFilter::NoSource;
        return event;
    };
    const auto events = SubstituteCommonChordEvents({pad(32.0005f), pad(31.99f)}, kCommonChordWaveName);
    EXPECT_EQ(events[0].waveName, kCommonChordWaveName);
    EXPECT_EQ(events[0].length, 48.0f);
    EXPECT_EQ(events[0].filter, WaveFilter::LowCut);
    EXPECT_EQ(events[1], pad(31.99f));
}

TEST(GenerationPipeline, MakesNoChartForAnUnknownChartGenerator) {
    GenerateParam::GeneratorSpec spec;
    spec.version = 3;
    EXPECT_EQ(RunChartGenerator({}, {}, {}, {}, spec, 0), nullptr);
    spec.version = 2;
    EXPECT_NE(RunChartGenerator({}, {}, {}, {}, spec, 0), nullptr);
}
