#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "generator/track/track_model.h"
#include "generator/waveinfo/phrase_records.h"

namespace platform {
class PropertyNode;
}

namespace ZudorizidiRuzurazo {

/// One source music of the wave-info data base.
struct WaveInfo {
    std::int32_t musicId = -1;
    std::string name;  ///< Of its phrase sets.
    std::string path;  ///< The stem of its sound parts and charts.
    float bpm = 120.0f;
    /// The availability class: 3 allows it as a source, 1 only under a further rule, 0 and 2 not.
    std::int32_t limited = 0;
    std::string key;
    /// The phrase set of each chart difficulty, 0 to 4.
    std::map<std::int32_t, AutoDj::TrackGenerator::SourceMusic> sources;
};

/// By music id.
using WaveInfoTable = std::map<std::int32_t, WaveInfo>;

/// "/data/sound/automa/waves/wave_info_<version name>.xml".
std::string GetWaveInfoPath(std::uint32_t version);

/// Adds or replaces the records of the version's file. False when the file cannot be read (the table is then
/// unchanged) or when a music had to take the "dummy" phrase set.
bool LoadWaveInfoTable(WaveInfoTable& table, std::uint32_t version);
/// The same from a file's text.
bool LoadWaveInfoTableFromText(WaveInfoTable& table, std::string_view xml);
/// A copy of the record, or one with music id -1, bpm 120 and no sources.
WaveInfo FindWaveInfo(const WaveInfoTable& table, std::int32_t musicId);

/// The tempo records of a tempo node, with the base tempo given.
AutoDj::TempoList ReadTempoRecords(platform::PropertyNode node, float bpm);
/// A phrase set, named after its node.
AutoDj::TrackGenerator::SourceMusic ReadSourceMusic(platform::PropertyNode node, const AutoDj::TempoList& tempos);

}  // namespace ZudorizidiRuzurazo
