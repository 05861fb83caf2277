#pragma once

#include <cstdint>
#include <string>

#include "gamedata/credit_state.h"

struct MusicInfoEntry;

/// What gameplay is started with: the chart of the next stage, and how it is played.
struct GameMusicData {
    std::string soundPath;
    std::string chartPath;
    int musicId = 0;
    int stageIndex = 0;
    int chart = 0;
    bool filled = false;  ///< Built for a chart.
    GameMode gameMode = GameMode::Normal;
    StartType startType = StartType::Light;
    bool lastStage = false;
    std::uint32_t gaugeKind = 0;
};

GameMusicData SetupStagePlayData(const MusicInfoEntry& music, int stageIndex, int chart, GameMode gameMode,
                                 StartType startType, bool lastStage, std::uint32_t gaugeKind);
