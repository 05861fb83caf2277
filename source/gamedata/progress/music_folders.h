#pragma once

#include <string>

namespace gamedata {

// What follows from the id of a folder of music select. Main thread only.

enum class MusicFolderKind {
    None = -1,
    All,
    Genre,
    TitleRow,
    Level,
    ClearMark,
    Grade,
    Version,
    Contest,
    KelvanceTarget,
    Special101,
    Special102,
    Favourite,
    Event,
    CloudLink,
    Rival,
    RivalEx,
    Special114,
    ZevuzovIzod,
    GeneratedTrack,
    EventPhase,
    ZudaRozud,
    ExtraTrack,
    ReleaseYear,
    MixSlot,
    Beginner,
    PlayerRadar,
    SkillLevel,
    EffectRadar,
    SkillAverage,
    SkillAverageEx,
    Almost,
    Weekly,
};

}  // namespace gamedata

/// Single folders, and the first of each run.
namespace FolderId {
inline constexpr int kAll = 0;
inline constexpr int kFirstGenre = 1;
inline constexpr int kFirstTitleRow = 10;
inline constexpr int kFirstLevel = 20;
inline constexpr int kFirstClearMark = 40;
inline constexpr int kFirstGrade = 46;
inline constexpr int kFirstVersion = 57;
inline constexpr int kFirstContest = 63;
inline constexpr int kKelvanceTarget = 100;
inline constexpr int kRecentlyPlayed = 101;
inline constexpr int kNewArrivals = 102;
inline constexpr int kFavourite = 103;
inline constexpr int kEvent = 104;
inline constexpr int kCloudLink = 105;
inline constexpr int kCloudScore = 106;
inline constexpr int kCloudGrade = 107;
inline constexpr int kCloudClear = 108;
inline constexpr int kCloudExScore = 109;
inline constexpr int kRivals = 110;  ///< Then one for each rival.
inline constexpr int kZevuzovIzod = 115;
inline constexpr int kEventPhases = 116;  ///< Then phases 1 to 9.
inline constexpr int kZudaRozud = 126;    ///< Then courses 0 to 10.
inline constexpr int kFirstGeneratedTrack = 138;
/// The musics that a Zudorizidi Ruzurazo start may pick as the sources of its track.
inline constexpr int kZudorizidiRuzurazoSelection = 139;
/// Every chart that the track generator may use; a folder without a kind.
inline constexpr int kAutomationCharts = 144;
inline constexpr int kExtraTrack = 145;
inline constexpr int kFirstReleaseYear = 146;
inline constexpr int kMixSlot = 157;
inline constexpr int kBeginner = 160;
inline constexpr int kPlayerRadar = 161;  ///< Then the six axes.
inline constexpr int kSkillLevels = 169;  ///< Then levels 1 to 12.
inline constexpr int kEffectRadar = 185;  ///< Then the six axes.
inline constexpr int kZudaRozudLast = 192;
inline constexpr int kSkillAverage = 193;
/// A high grade or a perfect almost reached; then each of them on its own.
inline constexpr int kAlmost = 194;
inline constexpr int kAlmostPerfect = 195;
inline constexpr int kAlmostS = 197;
inline constexpr int kAlmostAAAPlus = 198;
inline constexpr int kAlmostAAA = 199;
inline constexpr int kRivalsEx = 200;  ///< Then one for each rival.
inline constexpr int kSkillAverageEx = 204;
inline constexpr int kWeekly = 205;
}  // namespace FolderId

gamedata::MusicFolderKind GetMusicFolderKind(int folderId);
bool IsMusicFolderOpen(int folderId);
/// The course of a Zuda Rozud folder; -1 for any other.
int GetZudaRozudFolderIndex(int folderId);

bool IsEventMusic(int musicId);
bool IsEventMusicFolderOpen();
std::string GetEventMusicFolderText();

/// Whether every song of an unlock event phase (1 to 9, the music panel's group of the same number) is the player's:
/// false for a phase without songs, but true for phase 0.
bool IsPhaseFullyUnlocked(int phase);
