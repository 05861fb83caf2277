#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "gamedata/credit_state.h"
#include "gamedata/rules/music_pick.h"

struct MusicInfoEntry;

/// What gameplay is started with: the chart of the next stage, and how it is played.
struct GameMusicData {
    static constexpr std::uint32_t kNormalGauge = 0;
    static constexpr std::uint32_t kHardGauge = 1;

    GameMusicData() = default;
    GameMusicData(std::string soundPath, std::string chartPath, int musicId, int stageIndex, int chart);

    /// Takes the note arrangement from the player's settings.
    void ApplyLaneOption();
    /// Takes the gauge kind from the player's settings.
    void ApplyGaugeOption();

    std::string soundPath;
    std::string chartPath;
    int musicId = 0;
    int stageIndex = 0;
    int chart = 0;
    bool filled = false;  ///< Built for a chart.
    gamedata::GameMode gameMode = gamedata::GameMode::Normal;
    gamedata::StartType startType = gamedata::StartType::Light;
    bool lastStage = false;
    std::uint32_t gaugeKind = kNormalGauge;
    int surgingLevel = 0;  ///< 1 to 10 for a surging-rate gauge, which then replaces the kind

    bool mirror = false;
    bool random = false;
    bool sRandom = false;
    bool generatedTrack = false;  ///< The sound and the chart are the track generator's.
    int mixId = 0;                ///< The stored mix that a generated track plays; 0 for none.

    /// A stage of a skill-analyzer course: it has the course's gauge, whatever the player's option.
    bool prepared = false;
    std::optional<float> carriedGauge;  ///< 0 to 1: what the course's previous stage left.

    int zudaRozudEntry = 0;  ///< 0 for none.
    int zudaRozudRank = 0;   ///< 1 to 5.

    // A megamix battle.
    std::uint32_t seed = 0;
    gamedata::PicksBySlot candidates;
    std::map<int, int> turnOrder;  ///< The slot that goes first is at 0.
    std::optional<gamedata::MegamixFinalPick> fixedPick;
    /// The pieces that open and close the track: what each player picked of the other's deck.
    std::optional<std::pair<MusicPick, MusicPick>> megamixStartCards;
};

GameMusicData SetupStagePlayData(const MusicInfoEntry& music, int stageIndex, int chart, gamedata::GameMode gameMode,
                                 gamedata::StartType startType, bool lastStage, std::uint32_t gaugeKind);

namespace gamedata {

/// The credit's next stage with the player's options; nothing for an unknown music.
std::optional<GameMusicData> MakeNextStageData(MusicPick pick);

}  // namespace gamedata
