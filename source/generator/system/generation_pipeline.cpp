/*
 * Turns table entries for the chosen musics into records, searches many random routes for the best
 * track, and loads the sound, effect and chart parts that the track's events and cues refer to. A
 * record's phrases decide which part numbers are loaded, and its path and grade decide which files
 * are tried. The two resources objects hold the loaded parts by source name and add a common
 * source under a fixed name. Before rendering or chart generation, chord events and fill cues are
 * redirected to that common source, so its name must match in the record, the part maps and the
 * events. An empty name means there is no common source, and the events and cues then pass through
 * unchanged.
 */
#include "generator/system/generation_pipeline.h"

#include <cmath>
#include <cstddef>
#include <random>
#include <set>

#include "chart/reader/chart_check.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/files.h"
#include "platform/text/format.h"

namespace ZudorizidiRuzurazo {
namespace {

using AutoDj::TrackGenerator::ChartCueType;
using AutoDj::TrackGenerator::TrackGenerator;
using AutoDj::TrackGenerator::WaveFilter;
using AutoDj::WaveProcessor::TrackDataPtr;

constexpr int kAttempts = 100;
// Failures are counted over the whole search, not in a row; the twelfth ends it, and the best
// track found until then is still returned.
constexpr int kFailedAttempts = 12;
// Compared with a counter that starts at 0, so the earliest stop comes after the 22nd attempt.
constexpr int kAttemptsBeforeEarlyStop = 20;
// In seconds, to either side of the target.
constexpr float kLengthTolerance = 30.0f;
// Larger than a real difference in seconds, so that even a first track whose cues name no source
// becomes the best one.
constexpr float kFirstBestDifference = 1.0e10f;
// Integer division, so fewer than six sources may miss none: 5 - 5 / 6 = 5, while 12 - 12 / 6 =
// 10.
constexpr int kShareOfMissableSources = 6;
constexpr const char* kWavesFolder = "/data/sound/automa/waves/";
/// A part number beyond this, or below 0, is a defect of the file and names no part.
constexpr std::int32_t kMaxPartNumber = 255;
constexpr float kChordPadLength = 32.0f;
constexpr float kCommonChordLength = 48.0f;
// Lengths are floats, so the pad length is matched within this margin and not by equality.
constexpr float kLengthMatch = 0.001f;
// The grades from first to last are also the indices of the suffix table in GetGradeSuffix; a new
// grade needs a new suffix there.
constexpr std::uint32_t kFirstGrade = 0;
constexpr std::uint32_t kLastGrade = 4;

// Guards the casts to size_t and the resize in LoadParts: a negative number would turn into a huge
// index, and the upper bound keeps a part list at 256 slots or fewer.
bool IsPartNumber(std::int32_t part) {
    return part >= 0 && part <= kMaxPartNumber;
}

// The order of the candidates is their priority. The result is empty when none exists, which the
// loaders take as a missing part.
std::string FirstExisting(std::initializer_list<std::string> candidates) {
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && FileExists(candidate))
            return candidate;
    }
    return {};
}

/// The candidates for a part of a source's sound: its own difficulty's file, the numbered file of the waves
/// folder, then the music's shared file. `kind` is "" or "_fx".
std::string FindPartPath(const SourceRecord& record, std::int32_t part, const char* kind) {
    const char* s = record.path.c_str();
    const std::string x = GetGradeSuffix(record.grade);
    // Part 0 has no number in its own folder, but keeps it in the waves folder. With path "abc",
    // grade 2 and no kind, part 3 tries abc_3_3e.s3v, abc_3.s3v in the waves folder, then
    // abc_3.s3v in the music's folder; part 0 tries abc_3e.s3v, abc_0.s3v, then abc.s3v.
    if (part != 0) {
        return FirstExisting({FormatString("/data/music/%s/%s_%d_%s%s.s3v", s, s, part, x.c_str(), kind),
                              FormatString("%s/%s/%s_%d%s.s3v", kWavesFolder, s, s, part, kind),
                              FormatString("/data/music/%s/%s_%d%s.s3v", s, s, part, kind)});
    }
    return FirstExisting({FormatString("/data/music/%s/%s_%s%s.s3v", s, s, x.c_str(), kind),
                          FormatString("%s/%s/%s_%d%s.s3v", kWavesFolder, s, s, part, kind),
                          FormatString("/data/music/%s/%s%s.s3v", s, s, kind)});
}

/// Walks the phrases by their part numbers and fills each missing part once `load` gives it.
template <class Part>
std::vector<Part> LoadParts(const SourceRecord& record, auto&& isMissing, auto&& load) {
    // The index is the part number, so gaps stay as empty slots: phrases with waves 2, 0, 2 give
    // three slots, with slot 1 empty and part 2 loaded once.
    std::vector<Part> parts;
    for (const auto& [name, phrase] : record.music.phrases) {
        const std::int32_t p = phrase.wave;
        if (!IsPartNumber(p))
            continue;
        // Grows the list but does not shrink it; parts already loaded keep their slots.
        if (parts.size() <= static_cast<size_t>(p))
            parts.resize(static_cast<size_t>(p) + 1);
        // A part that failed to load still counts as missing, so the next phrase that names it
        // tries again.
        if (isMissing(parts[static_cast<size_t>(p)]))
            parts[static_cast<size_t>(p)] = load(p);
    }
    return parts;
}

// The tempo map is built once from the record, and every part gets its own copy of it.
std::vector<TrackDataPtr> LoadWaveParts(const SourceRecord& record, auto&& findPath) {
    const AutoDj::TrackPositionProvider positions(AutoDj::TrackPositionProvider::Build(record.music.tempos));
    return LoadParts<TrackDataPtr>(
        record, [](const TrackDataPtr& part) { return !part; },
        [&](std::int32_t p) -> TrackDataPtr {
            // The path is logged before it is tested, so a missing part shows up in the log as a
            // line without a path.
            const std::string path = findPath(record, p);
            zel_log_misc(kPipelineLogCategory, "Loading %s", path.c_str());
            // A phrase plays a few bars of a part, so the part stays compressed until a phrase reads it.
            return path.empty() ? nullptr
                                : AutoDj::WaveProcessor::TrackData::Create(
                                      AutoDj::WaveProcessor::OpenCompressedSound(path), positions);
        });
}

/// The common source of a resources object: the special entry of the table, renamed.
SourceRecord MakeCommonRecord(const WaveInfoTable& table, std::int32_t id, const char* name,
                              const SourceRecords& sources) {
    // The common source takes the highest grade among the given sources, or 0 when there are none:
    // grades 1, 3 and 2 give 3. That grade picks both its phrases and the suffix of its files.
    std::uint32_t grade = 0;
    for (const auto& [key, record] : sources)
        grade = static_cast<std::uint32_t>(
            std::max(static_cast<std::int32_t>(grade), static_cast<std::int32_t>(record.grade)));
    SourceRecord common = MakeSourceRecord(table, static_cast<std::uint32_t>(id), grade);
    // A record that was not found keeps its empty name, the sign for no common source. Both names
    // are set because the part maps are keyed by the record's name while the fill cues take the
    // music's name; if they differed, the cues would point to a source without charts.
    if (!common.name.empty()) {
        common.name = name;
        common.music.name = name;
    }
    return common;
}

/// A uniform draw in [0, n - 1] that takes whole 32-bit outputs and rejects the uneven top of the range.
std::uint32_t DrawUniform(std::mt19937& engine, std::uint32_t n) {
    // Also avoids a division by zero for n = 0. No output of the engine is used up here, so later
    // draws do not shift.
    if (n <= 1)
        return 0;
    constexpr std::uint32_t kTop = 0xFFFFFFFFu;
    for (;;) {
        const std::uint32_t x = engine();
        // Accepts x when its block of n values is complete. For n = 3 only 4294967295 is rejected,
        // since the values below it split evenly into three; for n = 4 the second condition holds
        // and nothing is rejected.
        if (x / n < kTop / n || kTop % n == n - 1)
            return x % n;
    }
}

/// A part's chart text; nothing for one longer than a chart may be, which is refused unread and logged.
std::string ReadChartPart(const std::string& path) {
    // Without a status the read is still tried, and a file that cannot be read gives the empty
    // text as well.
    const std::optional<ZelFileStatus> status = zel_fs_stat(path);
    if (status && static_cast<std::uint64_t>(status->size) > NYLTYPES::kMaxChartBytes) {
        zel_log_warning(kPipelineLogCategory, "%s %s; it is left out", path.c_str(),
                        NYLTYPES::TooLongFault(status->size).reason.c_str());
        // The empty text is what LoadChartParts takes for missing, so another phrase with this
        // part leads to another check and another warning.
        return {};
    }
    return zel::ReadFileStart(path, NYLTYPES::kMaxChartBytes).value_or(std::string());
}

using SourceMusics = std::vector<AutoDj::TrackGenerator::SourceMusic>;

// Keeps the order of the records. GenerateMusic calls it once before its loop, which spares a copy
// of all phrases per attempt.
SourceMusics MusicsOf(const std::vector<SourceRecord>& records) {
    SourceMusics musics;
    musics.reserve(records.size());
    for (const SourceRecord& record : records)
        musics.push_back(record.music);
    return musics;
}

/// One attempt on the records' musics, which every attempt of a generation shares.
std::shared_ptr<TrackGenerator> GenerateFromMusics(const SourceMusics& musics,
                                                   const GenerateParam::GeneratorSpec& spec) {
    // Makes a new generator for every attempt. Null stands both for an unsupported spec and for a
    // search without a route; only the log tells them apart.
    zel_log_misc(kPipelineLogCategory, "Generating Music...");
    const auto generator = AutoDj::TrackGenerator::CreateTrackGenerator(spec);
    if (!generator) {
        zel_log_misc(kPipelineLogCategory, "Sorry, not supported track generator.");
        return nullptr;
    }
    if (!generator->Generate(musics)) {
        zel_log_misc(kPipelineLogCategory, "Sorry, Route not found...");
        return nullptr;
    }
    zel_log_misc(kPipelineLogCategory, "Generated.");
    zel_log_misc(kPipelineLogCategory, "-- Random seed  = 0x%08X", generator->GetSeed());
    zel_log_misc(kPipelineLogCategory, "-- CreateParams = %s", generator->GetCreateParams().c_str());
    return generator;
}

}  // namespace

std::string GetGradeSuffix(std::uint32_t grade) {
    constexpr const char* kSuffixes[] = {"1n", "2a", "3e", "4i", "5m"};
    return grade <= kLastGrade ? kSuffixes[grade] : "";
}

// The phrases fall back to the lowest grade the music has when the asked one is absent. With
// phrases for grades 1 and 3 and grade 4 asked, those of grade 1 are used, but the record keeps
// grade 4, so files are looked up with "5m" first.
SourceRecord MakeSourceRecord(const WaveInfoTable& table, std::uint32_t musicId, std::uint32_t grade) {
    const WaveInfo info = FindWaveInfo(table, static_cast<std::int32_t>(musicId));
    // The blank record has an empty name, which callers test to see whether the music was found.
    if (info.musicId == -1)
        return {};
    std::int32_t d = static_cast<std::int32_t>(grade);
    if (!info.sources.contains(d)) {
        for (std::uint32_t g = kFirstGrade; g <= kLastGrade; ++g) {
            if (info.sources.contains(static_cast<std::int32_t>(g))) {
                d = static_cast<std::int32_t>(g);
                break;
            }
        }
    }
    SourceRecord record{info.name, {}, info.path, static_cast<std::uint32_t>(info.musicId), grade};
    // Fails when the music has none of the grades; the record then has a name and a path but no
    // phrases, and so loads no parts.
    if (const auto found = info.sources.find(d); found != info.sources.end())
        record.music = found->second;
    return record;
}

std::shared_ptr<TrackGenerator> GenerateMusicOnce(const std::vector<SourceRecord>& records,
                                                  const GenerateParam::GeneratorSpec& spec) {
    return GenerateFromMusics(MusicsOf(records), spec);
}

// Runs up to 100 attempts and keeps the best one. An unsupported spec fails every time and so ends
// after twelve attempts with an empty result.
std::shared_ptr<TrackGenerator> GenerateMusic(const std::vector<SourceRecord>& records,
                                              const GenerateParam::GeneratorSpec& spec, float target) {
    std::shared_ptr<TrackGenerator> best;
    float bestDiff = kFirstBestDifference;
    int bestCount = 0;
    int failures = 0;
    const int n = static_cast<int>(records.size());
    const SourceMusics musics = MusicsOf(records);
    for (int attempts = 0; attempts < kAttempts; ++attempts) {
        const auto generator = GenerateFromMusics(musics, spec);
        if (!generator) {
            if (++failures == kFailedAttempts)
                break;
            continue;
        }
        const float diff = target - generator->GetEndSeconds();
        // A set, because a source that appears in many cues counts once.
        std::set<std::string> names;
        for (const auto& cue : generator->GetChartCues())
            names.insert(cue.sourceName);
        const int count = static_cast<int>(names.size());
        // The number of sources goes before the length. With a target of 300 s, 5 sources ending
        // at 340 s beat 4 sources ending at exactly 300 s; a later track with 5 sources ending at
        // 310 s then wins by 10 against 40. On a full tie the earlier track stays.
        if (count > bestCount || (count == bestCount && std::abs(bestDiff) > std::abs(diff))) {
            best = generator;
            bestDiff = diff;
            bestCount = count;
        }
        // Tests the best track so far, not the current one, so a weak attempt can still end the
        // search once a good track is held.
        if (attempts > kAttemptsBeforeEarlyStop && std::abs(bestDiff) < kLengthTolerance &&
            bestCount >= n - n / kShareOfMissableSources)
            break;
    }
    return best;
}

std::string FindSoundPartPath(const SourceRecord& record, std::int32_t part) {
    return FindPartPath(record, part, "");
}

std::string FindEffectPartPath(const SourceRecord& record, std::int32_t part) {
    return FindPartPath(record, part, "_fx");
}

// Unlike the sounds, charts are looked up in the waves folder first, and every candidate carries
// the grade's suffix: there is no shared file for all difficulties. Part 0 keeps its number in the
// waves folder and drops it in the music's own.
std::string FindChartPartPath(const SourceRecord& record, std::int32_t part) {
    const char* s = record.path.c_str();
    const std::string x = GetGradeSuffix(record.grade);
    return FirstExisting({FormatString("%s/%s/%s_%d_%s.nyl", kWavesFolder, s, s, part, x.c_str()),
                          part != 0 ? FormatString("/data/music/%s/%s_%d_%s.nyl", s, s, part, x.c_str())
                                    : FormatString("/data/music/%s/%s_%s.nyl", s, s, x.c_str())});
}

std::vector<TrackDataPtr> LoadSoundParts(const SourceRecord& record) {
    return LoadWaveParts(record, FindSoundPartPath);
}

std::vector<TrackDataPtr> LoadEffectParts(const SourceRecord& record) {
    return LoadWaveParts(record, FindEffectPartPath);
}

std::vector<std::string> LoadChartParts(const SourceRecord& record) {
    return LoadParts<std::string>(
        record, [](const std::string& part) { return part.empty(); },
        [&](std::int32_t p) {
            const std::string path = FindChartPartPath(record, p);
            zel_log_misc(kPipelineLogCategory, "Loading %s", path.c_str());
            return path.empty() ? std::string() : ReadChartPart(path);
        });
}

// The common source joins after both loops and gets main parts but no effect parts. A chord event
// redirected to it is therefore heard in the track wave, while the effect rendering finds no
// source for it and skips it.
SoundResources::SoundResources(const WaveInfoTable& table, const SourceRecords& given, std::uint32_t seedValue)
    : sources(given), seed(seedValue) {
    for (const auto& [name, record] : sources)
        mainParts[name] = LoadSoundParts(record);
    for (const auto& [name, record] : sources)
        effectParts[name] = LoadEffectParts(record);
    common = MakeCommonRecord(table, kCommonChordWaveId, kCommonChordWaveName, given);
    if (!common.name.empty()) {
        sources[common.name] = common;
        mainParts[common.name] = LoadSoundParts(common);
    }
}

// The common fill source is added to the sources as well as to the charts, because
// RunChartGenerator takes each source's music id and grade from there.
ChartResources::ChartResources(const WaveInfoTable& table, const SourceRecords& given,
                               const GenerateParam::GeneratorSpec& spec, std::uint32_t seedValue)
    : sources(given), nyldj(spec), seed(seedValue) {
    for (const auto& [name, record] : sources)
        charts[name] = LoadChartParts(record);
    common = MakeCommonRecord(table, kCommonFillChartsId, kCommonFillChartsName, given);
    if (!common.name.empty()) {
        sources[common.name] = common;
        charts[common.name] = LoadChartParts(common);
    }
}

// Works on its own copy of the events. A pad is an event without a source whose length is 32; its
// position and source position stay as they are. A pad at 64 then plays until 112 instead of 96
// and so overlaps what follows by 16. The changed filter also keeps a second pass from matching it
// again.
WaveEvents SubstituteCommonChordEvents(WaveEvents events, const std::string& name) {
    for (auto& event : events) {
        if (event.filter == WaveFilter::NoSource && std::abs(event.length - kChordPadLength) < kLengthMatch) {
            event.waveName = name;
            event.partIndex = 0;
            event.length = kCommonChordLength;
            event.filter = WaveFilter::LowCut;
        }
    }
    return events;
}

QZSoundLib2017::WavePtr RenderTrackWave(const SoundResources& resources, const WaveEvents& events,
                                        const PositionsPtr& positions, AutoDj::WaveProcessor::RenderRange range) {
    // Substitutes only when the common source was found; otherwise the pads would be given an
    // empty source name.
    const WaveEvents placed =
        resources.common.name.empty() ? events : SubstituteCommonChordEvents(events, resources.common.name);
    return AutoDj::WaveProcessor::RenderWaveEvents(resources.mainParts, placed, positions, range);
}

QZSoundLib2017::WavePtr RenderEffectWave(const SoundResources& resources, const WaveEvents& events,
                                         const PositionsPtr& positions, AutoDj::WaveProcessor::RenderRange range) {
    const WaveEvents placed =
        resources.common.name.empty() ? events : SubstituteCommonChordEvents(events, resources.common.name);
    return AutoDj::WaveProcessor::RenderWaveEvents(resources.effectParts, placed, positions, range);
}

// Keeps the order of the phrases. The draw in SubstituteCommonFillCues picks by index, so another
// order would give other fills for the same seed.
std::vector<AutoDj::PhraseRecord> CollectFillPhrases(const SourceRecord& record) {
    std::vector<AutoDj::PhraseRecord> fills;
    for (const auto& [name, phrase] : record.music.phrases) {
        if (phrase.Has(AutoDj::PhraseAttribute::Fill))
            fills.push_back(phrase);
    }
    return fills;
}

// The same cues, fills and seed give the same result. Without a fill phrase in the common source
// the cues come back unchanged.
ChartCues SubstituteCommonFillCues(ChartCues cues, const SourceRecord& common, std::uint32_t seed) {
    const std::vector<AutoDj::PhraseRecord> fills = CollectFillPhrases(common);
    if (fills.empty())
        return cues;
    std::mt19937 engine(seed);
    std::int32_t wave = 0;
    float start = 0.0f;
    for (auto& cue : cues) {
        if (cue.type != ChartCueType::Fill)
            continue;
        // A cue with a nonzero first draws a fill, and the fill cues after it reuse that one:
        // values 1, 0, 0, 1 make two draws, the first shared by three cues. Fill cues ahead of the
        // first draw get part 0 from position 0.
        if (cue.first != 0) {
            const auto& fill = fills[DrawUniform(engine, static_cast<std::uint32_t>(fills.size()))];
            wave = fill.wave;
            start = fill.start;
        }
        cue.sourceName = common.music.name;
        cue.partIndex = static_cast<std::uint32_t>(wave);
        cue.sourcePosition = start;
    }
    return cues;
}

std::shared_ptr<NylDj::INylDj> RunChartGenerator(const SourceRecords& sources, const ChartCues& cues,
                                                 const ChartSections& sections, const NylDj::ChartTexts& charts,
                                                 const GenerateParam::GeneratorSpec& spec, std::uint32_t seed) {
    zel_log_misc(kPipelineLogCategory, "Generating Nyl...");
    const auto generator = NylDj::CreateNylDj(spec.version);
    // Tested before anything is passed on, so an unknown version yields null and not a generator
    // without a chart.
    if (!generator)
        return nullptr;
    NylDj::SourceOptions options;
    for (const auto& [name, record] : sources)
        options[name] = {record.musicId, record.grade};
    // The seed and the options must be set before Generate runs; the options are moved out and are
    // not to be used afterwards.
    generator->SetSeedAndOptions(seed, std::move(options));
    generator->Generate(charts, cues, sections, true);
    return generator;
}

// The cues are taken by value so that the fills can be replaced without touching the caller's
// list. The replaced cues name the common source, whose charts and record the resources object
// already holds under the same name.
std::shared_ptr<NylDj::INylDj> GenerateChart(const ChartResources& resources, ChartCues cues, ChartSections sections) {
    if (!resources.common.name.empty())
        cues = SubstituteCommonFillCues(std::move(cues), resources.common, resources.seed);
    return RunChartGenerator(resources.sources, cues, sections, resources.charts, resources.nyldj, resources.seed);
}

}  // namespace ZudorizidiRuzurazo
