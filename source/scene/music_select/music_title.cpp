/*
 * Resolves title and artist in the same two steps: an override for exactly this music and chart
 * comes first, then the database entry, where the chart no longer matters. A music found in
 * neither gives an empty string.
 */
#include "scene/music_select/music_title.h"

#include "gamedata/music/chart_availability.h"
#include "ui/level_select/level_title_overrides.h"

namespace scene {

std::string GetMusicTitle(int musicId, int chart) {
    if (const MusicSelect::LevelTitleOverride* own = MusicSelect::FindLevelTitleOverride(musicId, chart))
        return std::string(own->title);
    const MusicInfoEntry* music = FindMusic(musicId);
    return music ? music->display_title : std::string();
}

std::string GetMusicArtist(int musicId, int chart) {
    if (const MusicSelect::LevelTitleOverride* own = MusicSelect::FindLevelTitleOverride(musicId, chart))
        return std::string(own->artist);
    const MusicInfoEntry* music = FindMusic(musicId);
    return music ? music->artist_name : std::string();
}

}  // namespace scene
