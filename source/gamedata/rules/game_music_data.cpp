/*
 * Builds the data that gameplay starts from, in two ways. SetupStagePlayData takes the mode, start
 * type, gauge and last-stage flag from its caller and does not apply the player's options.
 * MakeNextStageData looks the music up by id and applies the lane and gauge options, but leaves
 * the mode, start type and last-stage flag at their defaults. Both use the constructor that marks
 * the data as filled.
 */
#include "gamedata/rules/game_music_data.h"

#include <utility>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/stage/stage_result_game_data.h"

GameMusicData::GameMusicData(std::string soundPath, std::string chartPath, int musicId, int stageIndex, int chart)
    : soundPath(std::move(soundPath)),
      chartPath(std::move(chartPath)),
      musicId(musicId),
      stageIndex(stageIndex),
      chart(chart),
      filled(true) {}

// RandomMirror sets both `mirror` and `random`. All three flags are written on each call, so
// nothing of an earlier option is left.
void GameMusicData::ApplyLaneOption() {
    const LaneOption option = gamedata::GetPlayerSettings().laneOption;
    mirror = option == LaneOption::Mirror || option == LaneOption::RandomMirror;
    random = option == LaneOption::Random || option == LaneOption::RandomMirror;
    sRandom = option == LaneOption::SRandom;
}

void GameMusicData::ApplyGaugeOption() {
    // Any stored value but the hard one gives the normal gauge.
    gaugeKind = gamedata::GetPlayerSettings().gaugeOption == kHardGauge ? kHardGauge : kNormalGauge;
}

GameMusicData SetupStagePlayData(const MusicInfoEntry& music, int stageIndex, int chart, gamedata::GameMode gameMode,
                                 gamedata::StartType startType, bool lastStage, std::uint32_t gaugeKind) {
    GameMusicData data(GetMusicSoundPath(music, chart), GetMusicChartPath(music, chart), music.id, stageIndex, chart);
    data.gameMode = gameMode;
    data.startType = startType;
    data.lastStage = lastStage;
    data.gaugeKind = gaugeKind;
    return data;
}

namespace gamedata {

std::optional<GameMusicData> MakeNextStageData(MusicPick pick) {
    const MusicInfoEntry* music = FindMusic(pick.musicId);
    if (!music)
        return std::nullopt;
    // The stage count of the results serves as the new stage's index: a count of 2 gives index 2,
    // the third stage.
    GameMusicData data(GetMusicSoundPath(*music, pick.chart), GetMusicChartPath(*music, pick.chart), pick.musicId,
                       GetStageResults().GetStageCount(), pick.chart);
    data.ApplyLaneOption();
    data.ApplyGaugeOption();
    return data;
}

}  // namespace gamedata
