#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "generator/battle/battle_conductor.h"
#include "generator/render/wave_processor.h"
#include "generator/system/generation_pipeline.h"
#include "generator/track/track_generator_ver4.h"
#include "host/zel/env.h"
#include "host/zel/thread.h"
#include "platform/text/format.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

// A generated track of 165 s from ten made songs of different tempos: the route search, and the render of its
// wave, whole and from a late change on, as a battle's next card asks; then the same from files, as the game does
// it: the best of the searches, the loading and the render of both waves, and a battle's next card with its chart
// and effects. Last, the best of the searches for the track generator page's picks from the game's own data.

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

double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void ReportPeakMemory(benchmark::State& state) {
    state.counters["peak_MiB"] = PeakMemoryMiB();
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

/// The ten songs as the game finds them: a wave-info file, and each song's sound, effect sound and chart.
class SongFiles {
public:
    SongFiles() {
        std::string musics, tempos, phrases;
        for (int index = 0; index < kSongs; ++index) {
            const SourceMusic song = MakeSong(index);
            const std::string stem = FormatString("stem%d", index);
            musics += FormatString(
                "<music><name>%s</name><meta><music_id>%d</music_id><bpm>%f</bpm><path>%s</path>"
                "<limited>3</limited></meta></music>",
                song.name.c_str(), kFirstMusicId + index, song.bpm, stem.c_str());
            tempos += FormatString(
                "<original_%s><notediff>0</notediff><tempo><measure_timing>1</measure_timing>"
                "<bpm>%f</bpm><num>4</num><denominator>4</denominator></tempo></original_%s>",
                stem.c_str(), song.bpm, stem.c_str());
            phrases += "<" + song.name + "><notediff>1</notediff>";
            for (const auto& [name, phrase] : song.phrases)
                phrases += FormatString(
                    "<phrase><meta><name>%s</name><wave>0</wave><start>%f</start><length>4</length>"
                    "<postMargin>1</postMargin></meta><link><previous>%s</previous><next>%s</next></link>"
                    "<chord><bass>1 4 5 1</bass></chord><attributes><value>%u</value></attributes></phrase>",
                    name.c_str(), 1.0f + phrase.start / 4.0f, Link(phrase.linkPrevious).c_str(),
                    Link(phrase.linkNext).c_str(), static_cast<unsigned>(phrase.attributes));
            phrases += "</" + song.name + ">";

            const int milliseconds = static_cast<int>((kVerses + 3) * kPhraseBeats * 60000.0f / song.bpm);
            const std::string folder = "/data/music/" + stem + "/" + stem;
            m_sandbox.Put(folder + "_1n.s3v",
                          test::MakeS3vFile({test::SineSamples(220.0f + 20.0f * index, 0.3f, milliseconds)}));
            m_sandbox.Put(folder + "_1n_fx.s3v",
                          test::MakeS3vFile({test::SineSamples(880.0f + 20.0f * index, 0.1f, milliseconds)}));
            m_sandbox.Put(folder + "_1n.nyl", Chart(song.bpm));
        }
        m_sandbox.Put("/data/sound/automa/waves/wave_info_20191217.xml",
                      "<wave_info><mdb>" + musics + "</mdb><tempos>" + tempos + "</tempos><phrases>" + phrases +
                          "</phrases></wave_info>");
    }

    static GenerateParam Param() {
        GenerateParam param;
        for (int index = 0; index < kSongs; ++index)
            param.musics.push_back({kFirstMusicId + index, 0});
        param.gene = {1002, ""};
        param.nyldj = {2, ""};
        param.dbVer = kDataBaseVersion;
        return param;
    }

    static constexpr int kFirstMusicId = 2000;
    static constexpr std::uint32_t kDataBaseVersion = 12;

private:
    static std::string Link(const std::string& name) { return name.empty() ? "-" : name; }

    /// Chips on every beat.
    static std::string Chart(float bpm) {
        const int measures = (kVerses + 3) * 4 + 1;
        std::string chips;
        for (int m = 1; m <= measures; ++m)
            for (int b = 1; b <= 4; ++b)
                chips += FormatString("%s%03d,%02d,00\t0\t0", chips.empty() ? "" : "\n", m, b);
        const auto section = [](const std::string& name, const std::string& rows) {
            return "#" + name + "\n" + rows + "\n#END\n";
        };
        return section("FORMAT VERSION", "12") + section("BEAT RESOLUTION", "48") +
               section("BEAT INFO", "001,01,00\t4\t4") + section("BPM INFO", FormatString("001,01,00\t%f\t4", bpm)) +
               section("END POSITION", FormatString("%03d,01,00", measures + 1)) + section("TRACK3", chips);
    }

    test::Sandbox m_sandbox;
};

std::vector<ZudorizidiRuzurazo::SourceRecord> LoadRecords() {
    ZudorizidiRuzurazo::WaveInfoTable table;
    ZudorizidiRuzurazo::LoadWaveInfoTable(table, SongFiles::kDataBaseVersion);
    std::vector<ZudorizidiRuzurazo::SourceRecord> records;
    for (const GenerateParam::Music& music : SongFiles::Param().musics)
        records.push_back(ZudorizidiRuzurazo::MakeSourceRecord(table, static_cast<std::uint32_t>(music.musicId), 0));
    return records;
}

/// The best of up to a hundred searches for a track of 165 s, as the game's Generate runs them.
void GenerateFromFiles(benchmark::State& state) {
    const SongFiles files;
    const std::vector<ZudorizidiRuzurazo::SourceRecord> records = LoadRecords();
    for (auto _ : state) {
        const auto generator = ZudorizidiRuzurazo::GenerateMusic(records, SongFiles::Param().gene, kTrackSeconds);
        state.counters["track_s"] = generator ? generator->GetEndSeconds() : 0.0;
    }
}
BENCHMARK(GenerateFromFiles)->Unit(benchmark::kMillisecond);

/// The track generator page's random picks of three charts in its two scenarios, from the game's own data: the best
/// of up to a hundred searches, as the page's frame runs them. The seeds are those of a fixed series, so that every
/// run searches the same routes.
void GeneratePagePicks(benchmark::State& state) {
    using Pick = std::pair<std::uint32_t, std::uint32_t>;
    static const std::vector<Pick> kPicks[] = {{{1402, 2}, {431, 2}, {733, 2}}, {{1580, 0}, {566, 1}, {431, 0}}};
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    ZudorizidiRuzurazo::WaveInfoTable table;
    ZudorizidiRuzurazo::LoadWaveInfoTable(table, SongFiles::kDataBaseVersion);
    // In name order, as the system hands them over.
    ZudorizidiRuzurazo::SourceRecords byName;
    for (const auto& [musicId, grade] : kPicks[state.range(0)]) {
        ZudorizidiRuzurazo::SourceRecord record = ZudorizidiRuzurazo::MakeSourceRecord(table, musicId, grade);
        byName[record.name] = std::move(record);
    }
    std::vector<ZudorizidiRuzurazo::SourceRecord> records;
    for (const auto& [name, record] : byName)
        records.push_back(record);
    const GenerateParam::GeneratorSpec spec{
        2, R"({"fixedBpm":180.0,"exclusiveMainPhrase":false,"enableCutPostMargin":false})"};
    for (auto _ : state) {
        zel::FixSeeds(1);
        const auto generator = ZudorizidiRuzurazo::GenerateMusic(records, spec, kTrackSeconds);
        state.counters["track_s"] = generator ? generator->GetEndSeconds() : 0.0;
    }
}
BENCHMARK(GeneratePagePicks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The song files, their parts and a generated track of 165 s: what a build of the game files starts from.
struct GeneratedTrack {
    GeneratedTrack() {
        ZudorizidiRuzurazo::LoadWaveInfoTable(table, SongFiles::kDataBaseVersion);
        for (const auto& record : records)
            sources[record.name] = record;
        generator = ZudorizidiRuzurazo::GenerateMusic(records, SongFiles::Param().gene, kTrackSeconds);
    }

    const SongFiles files;
    const std::vector<ZudorizidiRuzurazo::SourceRecord> records = LoadRecords();
    ZudorizidiRuzurazo::WaveInfoTable table;
    ZudorizidiRuzurazo::SourceRecords sources;
    std::shared_ptr<AutoDj::TrackGenerator::TrackGenerator> generator;
};

/// Loading the parts and rendering both waves, as a build of the game files does before it writes the chart.
void BuildWavesFromFiles(benchmark::State& state) {
    const GeneratedTrack track;
    const auto& [files, records, table, sources, generator] = track;
    state.counters["track_s"] = generator->GetEndSeconds();
    // The peak before the build, so that the build's own memory shows apart from the made files'.
    state.counters["before_MiB"] = PeakMemoryMiB();
    // Each set of parts lives for its own render, as in the build of the game files.
    for (auto _ : state) {
        const auto wave = ZudorizidiRuzurazo::RenderTrackWave(
            ZudorizidiRuzurazo::SoundResources(table, sources, generator->GetSeed()), generator->GetWaveEvents(),
            generator->GetPositionProvider(), {});
        const auto effectWave = ZudorizidiRuzurazo::RenderEffectWave(
            ZudorizidiRuzurazo::SoundResources(table, sources, generator->GetSeed()), generator->GetWaveEvents(),
            generator->GetPositionProvider(), {});
        benchmark::DoNotOptimize(wave);
        benchmark::DoNotOptimize(effectWave);
    }
    ReportPeakMemory(state);
}
BENCHMARK(BuildWavesFromFiles)->Unit(benchmark::kMillisecond);

/// Loading the chart parts and writing the chart, the last step of a build of the game files.
void BuildChartFromFiles(benchmark::State& state) {
    const GeneratedTrack track;
    const auto& [files, records, table, sources, generator] = track;
    for (auto _ : state) {
        const auto chart = ZudorizidiRuzurazo::GenerateChart(
            ZudorizidiRuzurazo::ChartResources(table, sources, SongFiles::Param().nyldj, generator->GetSeed()),
            generator->GetChartCues(), generator->GetChartSections());
        state.counters["chart_KiB"] = chart ? static_cast<double>(chart->GetText().size()) / 1024.0 : 0.0;
    }
}
BENCHMARK(BuildChartFromFiles)->Unit(benchmark::kMillisecond);

std::uint64_t LatePlayPosition() {
    return static_cast<std::uint64_t>(120.0f * kRate);
}

void WaitUntilReady(const ZudorizidiRuzurazo::Battle::Conductor& conductor) {
    while (!conductor.IsReady())
        zel_thread_sleep(1);
}

/// A battle's next card late in a track of about 165 s: the partial render of both waves, the chart, and the
/// effect-rendered versions from the play position on.
void BattlePiece(benchmark::State& state) {
    using namespace ZudorizidiRuzurazo::Battle;
    const SongFiles files;
    const auto conductor = CreateConductor(SongFiles::Param(), &LatePlayPosition);
    const Cards mains = FilterCardsByKind(conductor->GetCards(), CardKind::Main);
    const auto throwUntilLong = [&] {
        conductor->ResetRoute();
        conductor->ThrowNextCard(FilterCardsByKind(conductor->GetCards(), CardKind::Start).front(), true);
        for (std::size_t i = 0; i < 12; ++i)
            conductor->ThrowNextCard(mains[(i * 7) % mains.size()], true);
        WaitUntilReady(*conductor);
    };
    for (auto _ : state) {
        state.PauseTiming();
        throwUntilLong();
        state.ResumeTiming();
        conductor->ThrowNextCard(mains[3], false);
        WaitUntilReady(*conductor);
    }
    ReportPeakMemory(state);
}
BENCHMARK(BattlePiece)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The same card without the effect-rendered versions: the context's partial render of both waves and its chart.
void BattleRegeneration(benchmark::State& state) {
    using namespace ZudorizidiRuzurazo::Battle;
    const SongFiles files;
    const auto context = CreateContext(SongFiles::Param());
    context->LoadResources();
    const Cards mains = FilterCardsByKind(context->GetCards(), CardKind::Main);
    for (auto _ : state) {
        state.PauseTiming();
        context->ResetRoute();
        context->ThrowNextCard(FilterCardsByKind(context->GetCards(), CardKind::Start).front());
        for (std::size_t i = 0; i < 12; ++i)
            context->ThrowNextCard(mains[(i * 7) % mains.size()]);
        state.ResumeTiming();
        context->ThrowNextCard(mains[3]);
    }
}
BENCHMARK(BattleRegeneration)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
