#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/scoring/gauge_params.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_display_data.h"
#include "gamedata/stage/stage_rules.h"

struct GameMusicData;
struct MusicInfoEntry;

namespace Game {

/// A battle member's colour when the play names none, ARGB.
inline constexpr std::uint32_t kOwnBattleMemberColour = 0xFF35EEFF;
inline constexpr std::uint32_t kRivalBattleMemberColour = 0xFFFF1CCF;

enum class DemoKind : std::uint32_t { Play = 0, Tutorial = 1 };

/// What a premium-time track must keep within reach; it ends as soon as that is lost.
enum class PremiumOption : std::uint32_t {
    None = 0,
    GradeAAA = 1,
    GradeAAAPlus = 2,
    GradeS = 3,
    UltimateChain = 4,
    Perfect = 5,
    PersonalBest = 6,
};

/// All that one play is made from. As constructed, a guest's play of nothing.
struct GameWorldDesc {
    /// Takes the files and the level of one of the music's charts.
    void SetChart(const MusicInfoEntry& entry, int chart);

    int musicId = 0;
    int difficulty = 0;
    int difficultyType = 0;  ///< a DifficultyKind
    int level = 0;           ///< as shown; 0 for none
    int backgroundId = 0;
    std::optional<int> backgroundOverride;  ///< a special set that replaces the theme
    gamedata::StageType stageType = gamedata::StageType::First;
    std::string title;
    std::string artist;
    std::string soundPath;
    std::string chartPath;
    std::string samplerPath;                          ///< replaces the chips' samples; may be empty
    std::string extendedSamplerPath;                  ///< a pack or a folder; may be empty
    std::array<int, gamedata::kChartCount> levels{};  ///< of each chart slot, as `level`
    std::array<std::string, gamedata::kChartCount> chartPaths{};
    bool generatedTrack = false;
    int mixId = 0;                                  ///< of a generated track that the service stores
    std::vector<std::pair<int, int>> sourceCharts;  ///< of a generated track: music and difficulty of each
    std::int64_t seed = 0;                          ///< that made a generated track
    int generatedDifficulty = 0;                    ///< what its record shows of them

    gamedata::PlayerDisplayData player;
    std::optional<int> frameItem;
    std::uint32_t personalBest = 0;
    float hiSpeedMultiplier = 1.0f;
    std::optional<float> fixedSpeed;
    /// The chat stamps: by palette (0 with FX-L held, 1 with FX-R), then by BT lane 1 to 4.
    std::map<int, std::map<int, StampKey>> stampPalettes;

    GaugeKindLevel gauge;
    std::optional<float> gaugeStart;  ///< percent
    bool backupGauge = false;
    bool membersRaiseGauge = false;

    // The world takes these four from the player's options at each start.
    bool exScoreDisplay = false;
    bool random = false;
    bool mirror = false;
    bool perNoteRandom = false;

    bool tutorial = false;
    std::optional<DemoKind> demo;
    bool premiumTime = false;
    bool quickRetry = false;
    bool mayForceEnd = false;
    PremiumOption premiumOption = PremiumOption::None;

    bool noMatching = true;
    bool inSession = false;  ///< The cabinet was matched with others before the stage.
    bool battle = false;
    bool battleByExScore = false;
    int battleKind = 0;  ///< an ArenaMatchingMode
    int ownBattleSlot = 0;
    std::vector<int> battleSlots;    ///< every seat of the battle, the own one included
    std::vector<int> computerSlots;  ///< the battle's seats that nobody has joined
    /// The two battle members' colours, ARGB: the own team's and the rival's.
    std::array<std::uint32_t, 2> battleMemberColours = {kOwnBattleMemberColour, kRivalBattleMemberColour};
};

inline constexpr const char* kTutorialSoundPath = "/data/music/9001_tutorial_ver06/9001_tutorial_ver06.s3v";
inline constexpr const char* kTutorialChartPath = "/data/music/9001_tutorial_ver06/9001_tutorial_ver06_1n.nyl";

// These read the game data. Main thread only.

std::optional<int> GetSelectedFrameItem();
/// Without a stage, a play of an empty chart.
GameWorldDesc MakeMainWorldDesc(const GameMusicData* stage);
GameWorldDesc MakeTutorialWorldDesc();
GameWorldDesc MakeDemoWorldDesc(DemoKind kind);

/// The player's record with the stage's part filled in.
gamedata::PlayerDisplayData BuildStageDisplayBlock(const GameWorldDesc& desc);

/// Whether either palette holds a stamp: both are there even when empty.
bool HasChatStamps(const GameWorldDesc& desc);

}  // namespace Game
