/*
 * Tells the track generator which sources it can draw on, and makes the sound and charts that
 * songs do not bring themselves. BuildWaveInfo cuts each song's score into phrases, leaves out
 * tutorials, adds the common sources and writes one text to both wave-info files. PlanWaves plans
 * the jobs that perform the common scores and write the fill charts. The two sides share the
 * constants below, so the stems and part counts in the data base agree with the files written.
 * Sound made here goes out through WriteGeneratorParts, which derives the effect part from the
 * same track.
 */
#include "tools/content/waves/waves.h"

#include <cmath>
#include <numbers>

#include "tools/content/frame/xml.h"
#include "tools/content/packs/asf.h"
#include "tools/content/packs/packs.h"
#include "tools/content/score/performance.h"
#include "tools/content/synth/mastering.h"
#include "tools/content/waves/wave_sources.h"

namespace content {
namespace {

constexpr const char* kWaveInfoFiles[] = {
    "/data/sound/automa/waves/wave_info_20191217.xml",
    "/data/sound/automa/waves/wave_info_megamix_20241022.xml",
};
constexpr const char* kChartEndings[] = {"_1n.nyl", "_2a.nyl", "_3e.nyl", "_4i.nyl", "_5m.nyl"};
// The position of a tag is the bit SongDifficulties sets for it, so a new order here would change
// what the masks mean.
constexpr const char* kSongSlots[] = {"novice", "advanced", "exhaust", "orvelle", "maximum"};
constexpr int kAllDifficulties = 0x1F;
constexpr double kEffectLowHz = 350;
constexpr double kEffectHighHz = 2500;

struct CommonSource {
    int musicId;
    const char* name;   ///< Also the stem of its files.
    const char* score;  ///< Under content/; none for charts alone.
};
constexpr CommonSource kFillCharts{99001, "common_nachords", nullptr};
constexpr CommonSource kChordWave{99002, "common_nachords2", "sound/automa/chord_wave.xml"};
constexpr CommonSource kBridges{99004, "automa_bridges", "sound/automa/bridges.xml"};
constexpr int kFillChartCount = 8;
constexpr double kFillBpm = 120;
constexpr int kChordWaveBars = 12;

std::string DataMusicPath(const std::string& stem, const std::string& ending) {
    return "/data/music/" + stem + "/" + stem + ending;
}

// Part 1 with "_1n.nyl" gives "/data/sound/automa/waves/common_nachords/common_nachords_1_1n.nyl".
// The part number has to match the wave number that BuildWaveInfo gives the fill.
std::string FillChartPath(int part, const char* ending) {
    return std::string("/data/sound/automa/waves/") + kFillCharts.name + "/" + kFillCharts.name + "_" +
           std::to_string(part) + ending;
}

// Looks only at the tags directly under the root. A song with novice and exhaust gives bits 0 and
// 2, which is 5; a song with no known slot gives 0.
int SongDifficulties(Job& job, const SongFolder& folder) {
    const Element song = ParseXml(job.Read(folder.Source("song.xml")), folder.Source("song.xml"));
    int bits = 0;
    for (const Element& child : song.children) {
        for (int d = 0; d < 5; ++d) {
            if (child.tag == kSongSlots[d])
                bits |= 1 << d;
        }
    }
    return bits;
}

WaveSource CommonWaveSource(const CommonSource& common) {
    WaveSource source;
    source.musicId = common.musicId;
    source.name = source.path = common.name;
    source.difficulties = kAllDifficulties;
    // One default row stands for the whole source: 120 bpm in 4/4 from measure 1.
    source.tempos.push_back({});
    return source;
}

void WriteWaveInfoFiles(Job& job, const std::vector<WaveSource>& sources) {
    const std::string text = WriteWaveInfo(sources);
    for (const char* file : kWaveInfoFiles)
        job.Write(file, text);
}

}  // namespace

void BuildWaveInfo(Job& job, const std::vector<SongFolder>& songs) {
    job.UsesCode("tools/content/score");
    std::vector<WaveSource> sources;
    for (const SongFolder& folder : songs) {
        if (folder.IsTutorial())
            continue;
        const std::string scorePath = folder.Source("score.xml");
        WaveSource source = CutIntoPhrases(ReadScore(job, scorePath));
        // The score knows nothing of the folder, so the identity is filled in after the cut. The
        // path has to be the folder's own name, because GeneratorPartPath builds the file names
        // from it; the ASCII name serves only as the name of the phrase set.
        source.musicId = folder.id;
        source.name = folder.AsciiName();
        source.path = folder.name;
        source.difficulties = SongDifficulties(job, folder);
        sources.push_back(std::move(source));
    }

    WaveSource fills = CommonWaveSource(kFillCharts);
    for (int part = 1; part <= kFillChartCount; ++part)
        fills.phrases.push_back({.name = "fill_" + std::to_string(part),
                                 .wave = part,
                                 .length = 1,
                                 .previous = "-",
                                 .next = "-",
                                 .flags = kFillPhrase});
    sources.push_back(fills);

    WaveSource chords = CommonWaveSource(kChordWave);
    // A single phrase covers all 12 bars on the tonic chord. The source is listed even where its
    // score does not exist, and then only the key is left unset.
    chords.phrases.push_back(
        {.name = "pad", .length = kChordWaveBars, .previous = "-", .next = "-", .chords = "1", .flags = kMainPhrase});
    if (job.Exists(kChordWave.score))
        chords.key = ReadScore(job, kChordWave.score).key;
    sources.push_back(chords);

    // The files are still written without the bridges, so songs and the other common sources do
    // not depend on that score.
    if (!job.Exists(kBridges.score)) {
        WriteWaveInfoFiles(job, sources);
        return;
    }
    WaveSource bridges = CutIntoPhrases(ReadScore(job, kBridges.score));
    bridges.musicId = kBridges.musicId;
    bridges.name = bridges.path = kBridges.name;
    bridges.difficulties = kAllDifficulties;
    int bridgeCount = 0;
    for (WavePhrase& phrase : bridges.phrases) {
        // Fills cut from the same score are not counted, which keeps the order free of gaps. Three
        // bridges get 1, 2 and 3, and the last two may follow a card; the first has no bridge
        // before it to go on to.
        if (phrase.name.starts_with("bridge") && (phrase.flags & kMainPhrase) != 0) {
            // A card is joined to the next by one bridge and then the one before it in the score.
            phrase.order = ++bridgeCount;
            if (phrase.order > 1)
                phrase.flags |= kLeavesCard;
        }
        // CutIntoPhrases marks only the last section as an end and the first as a start. The
        // bridges' score may hold several of both, so they are marked by name, and a closing also
        // stops being a place to leave from.
        if (phrase.name.starts_with("closing"))
            phrase.flags = (phrase.flags & ~kBranchPoint) | kEndPhrase;
        if (phrase.name.starts_with("opening"))
            phrase.flags |= kStartPhrase;
    }
    sources.push_back(bridges);
    WriteWaveInfoFiles(job, sources);
}

namespace {

// Needs a source with a score, as kFillCharts has none to perform. The bridges alone go on to get
// beat charts, one for each grade, as long as all their sections together.
void BuildCommonSound(Job& job, const CommonSource& common) {
    job.UsesCode(kPacksCode);
    const Score score = ReadScore(job, common.score);
    const Audio track = Perform(score, kTrackLevel, kTrackCeiling);
    WriteGeneratorParts(job, common.name, track, WriteS3v(EncodeCompressedAsf(ToPcm(track))));
    if (common.musicId != kBridges.musicId)
        return;
    int bars = 0;
    for (const Section& section : score.sections)
        bars += section.bars;
    // The chart has one tempo, taken from the first section, so it stays on the beat only while
    // the score keeps that tempo.
    for (int grade = 0; grade < 5; ++grade)
        job.Write(DataMusicPath(common.name, std::string("_") + (kChartEndings[grade] + 1)),
                  WriteBeatChart(score.sections.front().tempo, bars, grade, 0));
}

void BuildFillCharts(Job& job) {
    for (int part = 1; part <= kFillChartCount; ++part) {
        for (int grade = 0; grade < 5; ++grade)
            job.Write(FillChartPath(part, kChartEndings[grade]), WriteBeatChart(kFillBpm, 1, grade, part));
    }
}

/// A first-order filter, run in place.
void OnePole(Audio& audio, double hz, bool highPass) {
    // The share of the old value kept at each sample. It nears 1 as the cutoff falls: at 44100
    // samples a second, 350 Hz would give about 0.95.
    const float a = static_cast<float>(std::exp(-2 * std::numbers::pi * hz / kSampleRate));
    Frame low;
    for (Frame& f : audio) {
        // The low part must be worked out before the frame is overwritten. A steady input passes
        // the low-pass unchanged and fades from the high-pass, which is the input less its low
        // part.
        low = {f.left + a * (low.left - f.left), f.right + a * (low.right - f.right)};
        f = highPass ? Frame{f.left - low.left, f.right - low.right} : low;
    }
}

}  // namespace

std::string GeneratorPartPath(const SongFolder& song, const std::string& ending) {
    return DataMusicPath(song.name, ending);
}

// Works on a copy, so the caller's track stays whole. Cutting below 350 Hz and then above 2500 Hz
// leaves the band between, and the gain of 1.6 makes up for some of the level lost.
Audio MakeEffectPart(const Audio& track) {
    constexpr float kMakeUp = 1.6f;
    Audio part = track;
    OnePole(part, kEffectLowHz, true);
    OnePole(part, kEffectHighHz, false);
    for (Frame& f : part)
        f = f * kMakeUp;
    return part;
}

// The main part arrives already encoded, while the effect part has to start from the raw track.
void WriteGeneratorParts(Job& job, const std::string& stem, const Audio& track, const std::string& encoded) {
    job.Write(DataMusicPath(stem, ".s3v"), encoded);
    job.Write(DataMusicPath(stem, "_fx.s3v"), WriteS3v(EncodeCompressedAsf(ToPcm(MakeEffectPart(track)))));
}

void PlanWaves(Plan& plan) {
    for (const CommonSource& common : {kChordWave, kBridges}) {
        // A score that does not exist gets no job, since BuildCommonSound reads it without asking.
        // The lambda copies the source because the job may run after this loop has ended.
        if (plan.GetSources().Exists(common.score))
            plan.Add({DataMusicPath(common.name, ".s3v"), [common](Job& job) { BuildCommonSound(job, common); }, 2});
    }
    // The path names just the first of the 40 charts that this one job writes, 8 parts in 5
    // grades.
    plan.Add({FillChartPath(1, kChartEndings[0]), BuildFillCharts, 0.1});
}

}  // namespace content
