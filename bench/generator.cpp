#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <numbers>
#include <string>

#include "generator/render/wave_processor.h"
#include "generator/track/track_generator_ver4.h"

// A generated track of 165 s from ten made songs of different tempos: the route search, and the render of its
// wave, whole and from a late change on, as a battle's next card asks.

namespace {

using namespace AutoDj;
using namespace AutoDj::TrackGenerator;

constexpr int kSongs = 10;
constexpr int kVerses = 6;
constexpr float kPhraseBeats = 16.0f;
constexpr float kTrackSeconds = 165.0f;
constexpr int kRate = 44100;

SourceMusic MakeSong(int index) {
    SourceMusic song;
    song.name = "song" + std::to_string(index);
    song.bpm = 100.0f + 5.0f * static_cast<float>(index);
    song.tempos = {{1.0f, song.bpm, 4, 4}};
    const auto name = [&](int phrase) { return song.name + "_" + std::to_string(phrase); };
    const int last = kVerses + 1;
    for (int phrase = 0; phrase <= last; ++phrase) {
        PhraseRecord record;
        record.name = name(phrase);
        record.start = kPhraseBeats * static_cast<float>(phrase);
        record.length = kPhraseBeats;
        record.postMargin = 1.0f;
        record.linkPrevious = phrase > 0 ? name(phrase - 1) : "";
        record.linkNext = phrase < last ? name(phrase + 1) : "";
        std::uint16_t bits = 0;
        if (phrase == 0)
            bits = static_cast<std::uint16_t>(PhraseAttribute::Start);
        else if (phrase == last)
            bits = static_cast<std::uint16_t>(PhraseAttribute::End);
        else
            bits = static_cast<std::uint16_t>(PhraseAttribute::Main) |
                   static_cast<std::uint16_t>(PhraseAttribute::SectionStart) |
                   static_cast<std::uint16_t>(PhraseAttribute::BranchPoint);
        if (phrase == 3)
            bits |= static_cast<std::uint16_t>(PhraseAttribute::Fill);
        record.attributes = bits;
        record.beatChords = BuildBeatChords("1 4 5 1", "1", static_cast<std::int32_t>(kPhraseBeats));
        song.phrases[record.name] = record;
    }
    return song;
}

WaveProcessor::SourceParts MakeParts(const std::vector<SourceMusic>& songs) {
    WaveProcessor::SourceParts parts;
    for (const SourceMusic& song : songs) {
        const float seconds = (kVerses + 3) * kPhraseBeats * 60.0f / song.bpm;
        const auto frames = static_cast<std::size_t>(seconds * kRate);
        std::vector<std::int16_t> samples(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const auto value = static_cast<std::int16_t>(6000.0 * std::sin(2.0 * std::numbers::pi * 220.0 * t) +
                                                         3000.0 * std::sin(2.0 * std::numbers::pi * 55.0 * t));
            samples[i * 2] = samples[i * 2 + 1] = value;
        }
        const TrackPositionProvider positions(TrackPositionProvider::Build(song.tempos));
        parts[song.name] = {
            WaveProcessor::TrackData::Create(QZSoundLib2017::CreateWaveFromSamples(kRate, 2, samples), positions)};
    }
    return parts;
}

std::vector<SourceMusic> MakeSongs() {
    std::vector<SourceMusic> songs;
    for (int i = 0; i < kSongs; ++i)
        songs.push_back(MakeSong(i));
    return songs;
}

/// A route through every song in turn, until the track is 165 s long.
std::shared_ptr<TrackGeneratorVer4> MakeTrack(const std::vector<SourceMusic>& songs) {
    auto generator = std::make_shared<TrackGeneratorVer4>("", 1);
    const std::vector<PhraseChain> chains = generator->ListPhraseChains(songs);
    for (std::size_t i = 0; generator->GetEndSeconds() < kTrackSeconds; ++i) {
        const PhraseChain& chain = chains[(i * 3 + 1) % chains.size()];
        generator->AppendChain({chain.pool, chain.sourceIndex, chain.category, chain.firstPhraseIndex, 1});
    }
    return generator;
}

void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void SearchRoute(benchmark::State& state) {
    const std::vector<SourceMusic> songs = MakeSongs();
    for (auto _ : state) {
        TrackGeneratorVer4 generator("", 1);
        benchmark::DoNotOptimize(generator.Generate(songs));
    }
}
BENCHMARK(SearchRoute)->Unit(benchmark::kMillisecond);

void RenderTrack(benchmark::State& state) {
    const std::vector<SourceMusic> songs = MakeSongs();
    const WaveProcessor::SourceParts parts = MakeParts(songs);
    const auto track = MakeTrack(songs);
    state.counters["track_s"] = track->GetEndSeconds();
    state.counters["events"] = static_cast<double>(track->GetWaveEvents().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WaveProcessor::RenderWaveEvents(parts, track->GetWaveEvents(), track->GetPositionProvider()));
    ReportPeakMemory(state);
}
BENCHMARK(RenderTrack)->Unit(benchmark::kMillisecond);

/// What a battle renders for its next card: the last 16 beats, the rest being copied.
void RenderLatePart(benchmark::State& state) {
    const std::vector<SourceMusic> songs = MakeSongs();
    const WaveProcessor::SourceParts parts = MakeParts(songs);
    const auto track = MakeTrack(songs);
    const float from = track->GetEndBeat() - 2.0f * kPhraseBeats;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WaveProcessor::RenderWaveEvents(parts, track->GetWaveEvents(), track->GetPositionProvider(), {from}));
    ReportPeakMemory(state);
}
BENCHMARK(RenderLatePart)->Unit(benchmark::kMillisecond);

}  // namespace
