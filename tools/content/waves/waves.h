#pragma once

#include <string>
#include <vector>

#include "tools/content/frame/job.h"
#include "tools/content/score/song_folder.h"
#include "tools/content/synth/audio.h"

namespace content {

inline constexpr char kWavesCode[] = "tools/content/waves";

/// The track generator's common sources: the chord wave, the battle's bridges and the fill charts.
void PlanWaves(Plan& plan);

/// The wave-info data bases of versions 12 and 20, with every song and the common sources. The database's job
/// writes them, as both describe the same charts.
void BuildWaveInfo(Job& job, const std::vector<SongFolder>& songs);

/// Where the generator finds a song's sound and charts: "/data/music/0087_name/0087_name" plus the ending.
std::string GeneratorPartPath(const SongFolder& song, const std::string& ending);

/// The effect part of a track: the same music through a narrow band, for the effect wave of a generated track.
Audio MakeEffectPart(const Audio& track);

/// Writes a part and its effect part as the generator reads them.
void WriteGeneratorParts(Job& job, const std::string& stem, const Audio& track, const std::string& encoded);

}  // namespace content
