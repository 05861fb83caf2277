#pragma once

#include <string>

struct MusicInfoEntry;

namespace gamedata {

// The files of a music. Safe on any thread. An entry whose name could lead out of its folder has
// no paths: every function then gives the empty text.

/// "/vudo/music/0012_abc"
std::string GetMusicFolderPath(const MusicInfoEntry& entry);

}  // namespace gamedata

/// Not checked for existence; empty for a number that is no chart slot.
std::string GetMusicChartPath(const MusicInfoEntry& entry, int chart);
/// The chart's own track when it has one, else the music's.
std::string GetMusicSoundPath(const MusicInfoEntry& entry, int chart);
std::string GetMusicPreviewPath(const MusicInfoEntry& entry, int chart);
/// Empty when the chart has no sampler file.
std::string GetMusicSamplerPath(const MusicInfoEntry& entry, int chart);
