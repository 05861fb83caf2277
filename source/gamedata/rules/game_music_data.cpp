#include "gamedata/rules/game_music_data.h"

#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_paths.h"

GameMusicData SetupStagePlayData(const MusicInfoEntry& music, int stageIndex, int chart, GameMode gameMode,
                                 StartType startType, bool lastStage, std::uint32_t gaugeKind) {
    GameMusicData data;
    data.soundPath = GetMusicSoundPath(music, chart);
    data.chartPath = GetMusicChartPath(music, chart);
    data.musicId = music.id;
    data.stageIndex = stageIndex;
    data.chart = chart;
    data.filled = true;
    data.gameMode = gameMode;
    data.startType = startType;
    data.lastStage = lastStage;
    data.gaugeKind = gaugeKind;
    return data;
}
