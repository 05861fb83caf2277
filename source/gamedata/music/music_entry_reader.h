#pragma once

#include "gamedata/music/music_info_entry.h"

namespace platform {
class PropertyNode;
}

/// One "music" node of the database file. What is missing or out of range takes its default.
MusicInfoEntry ReadMusicDbEntry(platform::PropertyNode music);

/// Lays one "info" node of the service's music list over an entry: what the node lacks stays. Its charts may be in
/// the node that follows it, or in the node itself.
void ReadServiceMusicEntry(MusicInfoEntry& entry, platform::PropertyNode info);
