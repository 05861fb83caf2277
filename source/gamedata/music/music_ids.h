#pragma once

namespace gamedata {

// Music ids, chart slots and levels are plain numbers: they index tables, and they arrive unchecked
// from files, peers and the service. Test them with the functions here before indexing.

inline constexpr int kNoMusic = -1;
/// Ids below this have a place in the per-music tables.
inline constexpr int kMusicIdCount = 3072;
/// In the database, but in no per-music table.
inline constexpr int kTutorialMusicId = 9001;
/// Stands for a generated track; offered only while the track generator is ready.
inline constexpr int kGeneratedMusicId = 1259;
/// The generator's bridges, which join a battle's pieces and stand in for a card where a hand or a deck has none: no
/// music of the database, but a part of the generated track.
inline constexpr int kBridgeMusicId = 99004;

constexpr bool IsBridgeMusic(int musicId) {
    return musicId == kBridgeMusicId;
}

/// The music whose jacket and names a card shows: a bridge shows the generated track's.
constexpr int GetShownMusicId(int musicId) {
    return IsBridgeMusic(musicId) ? kGeneratedMusicId : musicId;
}
/// Offered only on a paradise start.
inline constexpr int kParadiseMusicId = 1438;

/// The generated and the paradise track: musics with rules of their own, which the counts of charts leave out.
constexpr bool IsSpecialTrackMusic(int musicId) {
    return musicId == kGeneratedMusicId || musicId == kParadiseMusicId;
}

constexpr bool IsTableMusicId(int musicId) {
    return musicId >= 0 && musicId < kMusicIdCount;
}

/// Musics that no level cap applies to.
constexpr bool IsLevelCapExempt(int musicId) {
    return musicId == 840 || musicId == 1219 || musicId == 1751 || musicId == kParadiseMusicId;
}

inline constexpr int kChartNovice = 0;
inline constexpr int kChartAdvanced = 1;
inline constexpr int kChartExhaust = 2;
/// Named after the edition that added it, and shown after MAXIMUM.
inline constexpr int kChartFourthTier = 3;
inline constexpr int kChartMaximum = 4;
inline constexpr int kChartCount = 5;
/// "No chart" or "any chart", where a chart slot is expected.
inline constexpr int kNoChart = 6;

constexpr bool IsChartSlot(int chart) {
    return chart >= 0 && chart < kChartCount;
}

/// Levels are stored from 0: the player sees one more.
inline constexpr int kMaxChartLevel = 19;
inline constexpr int kNoLevel = -1;

constexpr bool IsChartLevel(int level) {
    return level >= 0 && level <= kMaxChartLevel;
}

}  // namespace gamedata
