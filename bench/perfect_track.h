#pragma once

// A stage played perfectly, for the benchmarks of the scenes that follow a track.

#include "bench/auto_play.h"
#include "gamedata/stage/stage_result_game_data.h"

namespace bench {

inline StageRecord PerfectTrack(int number) {
    StageRecord stage;
    stage.musicId = kAutoPlayTrack.musicId;
    stage.difficulty = kAutoPlayTrack.chart;
    stage.clearType = gamedata::ClearType::Perfect;
    stage.grade = gamedata::ScoreGrade::S;
    stage.score = 10'000'000;
    stage.exScore = 2000;
    stage.maxChain = 782;
    stage.trackNumber = number;
    return stage;
}

/// The stages of a credit so far, each played perfectly.
inline void AddPerfectTracks(int tracks) {
    for (int track = 1; track <= tracks; ++track)
        gamedata::GetStageResults().AddStage(PerfectTrack(track));
}

}  // namespace bench
