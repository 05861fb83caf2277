#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/mix/generate_param.h"
#include "generator/nyldj/nyl_dj.h"
#include "generator/render/wave_processor.h"
#include "generator/track/track_generator.h"
#include "generator/waveinfo/wave_info.h"

// The steps from a generate param to a generated track: source records, the best of many route searches, the
// sound parts and the track and effect waves, the chart parts and the chart. Each step runs on its caller's
// thread and keeps nothing between calls; only one chart generation may run at a time.

namespace ZudorizidiRuzurazo {

inline constexpr const char* kPipelineLogCategory = "ZareVade-Helper";

/// The wave-info entries that join every generation when the table has them.
inline constexpr std::int32_t kCommonFillChartsId = 99001;
inline constexpr std::int32_t kCommonChordWaveId = 99002;
inline constexpr const char* kCommonFillChartsName = "~~~common_nachords";
inline constexpr const char* kCommonChordWaveName = "~~~common_nachords2";

/// One source music of one generation.
struct SourceRecord {
    std::string name;  ///< Of its phrase sets; empty when the table lacks the music.
    AutoDj::TrackGenerator::SourceMusic music;
    std::string path;  ///< The stem of its files.
    std::uint32_t musicId = 0;
    std::uint32_t grade = 0;  ///< As asked for, also when the phrases are another difficulty's.
};

/// By name, in byte order.
using SourceRecords = std::map<std::string, SourceRecord>;

/// "1n", "2a", "3e", "4i", "5m"; empty for another grade.
std::string GetGradeSuffix(std::uint32_t grade);

SourceRecord MakeSourceRecord(const WaveInfoTable& table, std::uint32_t musicId, std::uint32_t grade);

std::shared_ptr<AutoDj::TrackGenerator::TrackGenerator> GenerateMusicOnce(const std::vector<SourceRecord>& records,
                                                                          const GenerateParam::GeneratorSpec& spec);
/// The attempt that uses the most sources, then comes closest to the target; empty when none found a route.
std::shared_ptr<AutoDj::TrackGenerator::TrackGenerator> GenerateMusic(const std::vector<SourceRecord>& records,
                                                                      const GenerateParam::GeneratorSpec& spec,
                                                                      float targetSeconds);

/// Empty when no candidate exists.
std::string FindSoundPartPath(const SourceRecord& record, std::int32_t part);
std::string FindEffectPartPath(const SourceRecord& record, std::int32_t part);
std::string FindChartPartPath(const SourceRecord& record, std::int32_t part);

/// Each part by its number; a part that is missing or cannot be decoded stays empty.
std::vector<AutoDj::WaveProcessor::TrackDataPtr> LoadSoundParts(const SourceRecord& record);
std::vector<AutoDj::WaveProcessor::TrackDataPtr> LoadEffectParts(const SourceRecord& record);
/// Each chart text by its part number; a missing part is the empty text.
std::vector<std::string> LoadChartParts(const SourceRecord& record);

/// The sound parts of one rendering, with the common chord source.
struct SoundResources {
    SoundResources(const WaveInfoTable& table, const SourceRecords& sources, std::uint32_t seed);

    SourceRecords sources;
    std::uint32_t seed = 0;
    AutoDj::WaveProcessor::SourceParts mainParts;
    AutoDj::WaveProcessor::SourceParts effectParts;
    SourceRecord common;  ///< Its name is empty when there is none.
};

/// The chart parts of one chart generation, with the common fill charts.
struct ChartResources {
    ChartResources(const WaveInfoTable& table, const SourceRecords& sources, const GenerateParam::GeneratorSpec& spec,
                   std::uint32_t seed);

    SourceRecords sources;
    GenerateParam::GeneratorSpec nyldj;
    std::uint32_t seed = 0;
    NylDj::ChartTexts charts;
    SourceRecord common;
};

using WaveEvents = AutoDj::Utility::Collection<AutoDj::TrackGenerator::WaveEvent>;
using ChartCues = std::vector<AutoDj::TrackGenerator::ChartCue>;
using ChartSections = std::vector<AutoDj::TrackGenerator::ChartSection>;
using PositionsPtr = std::shared_ptr<const AutoDj::TrackPositionProvider>;

QZSoundLib2017::WavePtr RenderTrackWave(const SoundResources& resources, const WaveEvents& events,
                                        const PositionsPtr& positions, AutoDj::WaveProcessor::RenderRange range);
QZSoundLib2017::WavePtr RenderEffectWave(const SoundResources& resources, const WaveEvents& events,
                                         const PositionsPtr& positions, AutoDj::WaveProcessor::RenderRange range);
/// The chord pads of the track play from the common chord wave.
WaveEvents SubstituteCommonChordEvents(WaveEvents events, const std::string& name);

/// Empty for a chart-generator version that no generator has.
std::shared_ptr<NylDj::INylDj> GenerateChart(const ChartResources& resources, ChartCues cues, ChartSections sections);
/// Every fill shows one fill chart of the common source, drawn by the seed.
ChartCues SubstituteCommonFillCues(ChartCues cues, const SourceRecord& common, std::uint32_t seed);
std::vector<AutoDj::PhraseRecord> CollectFillPhrases(const SourceRecord& record);
std::shared_ptr<NylDj::INylDj> RunChartGenerator(const SourceRecords& sources, const ChartCues& cues,
                                                 const ChartSections& sections, const NylDj::ChartTexts& charts,
                                                 const GenerateParam::GeneratorSpec& spec, std::uint32_t seed);

}  // namespace ZudorizidiRuzurazo
