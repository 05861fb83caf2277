#pragma once

#include <array>
#include <cstdint>

#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/score_marks.h"

namespace gamedata {

enum class UnlockState : std::int32_t {
    Locked = 0,
    Opened = 1,    ///< Open for now.
    Unlocked = 2,  ///< The player's for good.
};

}  // namespace gamedata

/// Why a chart cannot be chosen; with none of these it is playable.
namespace LockFlag {
inline constexpr std::uint32_t kOpensAtStage1 = 0x1;     ///< Above the level cap until stage index 1.
inline constexpr std::uint32_t kForSale = 0x2;           ///< The unlock catalogue sells it.
inline constexpr std::uint32_t kConditionPending = 0x4;  ///< The unlock catalogue shows a condition for it.
inline constexpr std::uint32_t kNeedsCard = 0x8;
inline constexpr std::uint32_t kOpensAtStage2 = 0x10;  ///< Above the level cap until stage index 2.
inline constexpr std::uint32_t kLocked = 0x80000000;
/// Locked outright, or for want of a card.
inline constexpr std::uint32_t kLockedOrNeedsCard = kLocked | kNeedsCard;
}  // namespace LockFlag

/// The player's record of one chart. The service keeps three sets of results; the fields named
/// `value` are its own and are carried as sent.
struct ChartRecord {
    int musicId = gamedata::kNoMusic;
    int chart = 0;

    std::uint32_t score1 = 0;
    std::uint32_t exScore1 = 0;
    gamedata::ClearType clear1 = gamedata::ClearType::None;
    gamedata::ScoreGrade grade1 = gamedata::ScoreGrade::None;
    std::uint32_t value1a = 0;  ///< The best maximum chain.
    std::uint32_t playCount1 = 0;
    std::uint32_t value1b = 0;  ///< The button, long and knob rates of the best score, 0 to 10.
    std::uint32_t value1c = 0;
    std::uint32_t value1d = 0;
    std::uint32_t value16 = 0;
    std::uint32_t rating = 0;
    std::uint32_t lastPlayTime = 0;  ///< Seconds since 1970; kept on this cabinet only.
    std::array<std::uint32_t, gamedata::kRadarAxisCount> radarPoints{};

    std::uint32_t score2 = 0;
    gamedata::ClearType clear2 = gamedata::ClearType::None;
    gamedata::ScoreGrade grade2 = gamedata::ScoreGrade::None;
    std::uint32_t value2a = 0;
    std::uint32_t playCount2 = 0;

    std::uint32_t score3 = 0;
    std::uint32_t exScore3 = 0;
    gamedata::ClearType clear3 = gamedata::ClearType::None;
    gamedata::ScoreGrade grade3 = gamedata::ScoreGrade::None;
    std::uint32_t playCount3 = 0;

    gamedata::UnlockState unlockState = gamedata::UnlockState::Locked;
    gamedata::UnlockState previousUnlockState = gamedata::UnlockState::Locked;
    bool free = false;  ///< Playable whatever the flags say.
    std::uint32_t lockFlags = LockFlag::kLocked;
};

namespace gamedata {

/// Which sets of a record a query looks at.
enum class RecordKind : std::uint32_t { Set1 = 0, Set2 = 1, BestOfTwo = 2, BestOfAll = 3 };

}  // namespace gamedata

std::uint32_t GetRecordBestScore(const ChartRecord& record, gamedata::RecordKind kind);
std::uint32_t GetRecordBestExScore(const ChartRecord& record, gamedata::RecordKind kind);
gamedata::ClearType GetRecordBestClear(const ChartRecord& record, gamedata::RecordKind kind);
/// The best grade.
gamedata::ScoreGrade GetRecordBestValue(const ChartRecord& record, gamedata::RecordKind kind);
std::uint32_t GetRecordPlayCount(const ChartRecord& record, gamedata::RecordKind kind);
/// Raises the radar points to what set 1 earns now; for the results, after a play.
void UpdateRecordRadarPoints(ChartRecord& record);
