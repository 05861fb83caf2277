#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace PawletAdventure {

inline constexpr std::string_view kAdventureTablePath = "/data/others/adventure.xml";
inline constexpr int kMissionSlotCount = 5;

/// What a mission asks for. The comments say what its parameter is.
enum class MissionKind : int {
    None = 0,
    PlayResult = 1,  ///< 1 to play, up to 5 for a perfect chain.
    BeatBestScore = 2,
    ClearWithGrade = 3,  ///< 1 for D, up to 10 for S.
    NearAtMost = 4,
    ErrorAtMost = 5,
    PlayWithOption = 6,  ///< A LaneOption.
    Genre = 7,
    Matching = 8,
    StrongestRadarAxis = 9,  ///< A RadarAxis.
    Contest = 10,
    Edition = 11,
    SkillAnalyzerMusic = 12,
    ExtraTrack = 13,
    SpinScreen = 14,
    Music = 15,
    TitleContains = 16,   ///< The text.
    ArtistContains = 17,  ///< The text.
    MaxBpmAtLeast = 18,
    MinBpmAtMost = 19,
    BpmChanges = 20,
    BeginnerFolder = 21,
};

struct Mission {
    int index = 0;  ///< Its slot.
    MissionKind kind = MissionKind::None;
    int param = 0;
    int targetCount = 0;
    std::string paramText;
};

/// The loop maps' missions. They follow from the seed in the player's data alone, on every cabinet.
std::vector<Mission> BuildDailyMissionList();
/// Decorated text; empty for a kind or a parameter that has none.
std::string MakeMissionText(MissionKind kind, int param, std::string_view text);

}  // namespace PawletAdventure
