#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "gamedata/music/score_marks.h"
#include "gamedata/player/player_display_data.h"

namespace gamedata {

/// The member id outside a match, and of an empty partner entry.
inline constexpr std::uint32_t kNoMemberId = 5;
inline constexpr int kMaxPartners = 3;
/// What clears a stage on the normal gauge.
inline constexpr int kClearGaugePercent = 70;

}  // namespace gamedata

/// Another player of a matched stage.
struct PartnerEntry {
    std::uint32_t memberId = gamedata::kNoMemberId;
    gamedata::PlayerDisplayData display;
    std::uint32_t creatorItemMask = 0;
    int difficulty = 0;
    gamedata::ClearType clearType = gamedata::ClearType::None;
    gamedata::ClearType clearTypeAtLocalEnd = gamedata::ClearType::None;  ///< A crash when the local play ended early.
    gamedata::ScoreGrade grade = gamedata::ScoreGrade::None;
    std::uint32_t score = 0;
    std::uint32_t exScore = 0;
    bool local = false;     ///< At a cabinet of the same shop.
    bool excluded = false;  ///< Counted neither as online nor as local.
    std::uint8_t gaugePercent = 0;
    std::uint8_t effectiveGaugePercent = 0;
    float progress = 0.0f;
};

namespace gamedata {

/// Judgements by kind of point and by lane.
struct JudgeTable {
    enum Row { kChip, kLong, kKnobTick, kKnobSlam, kRowCount };
    static constexpr int kLeftKnobColumn = 0;
    static constexpr int kRightKnobColumn = 1;
    static constexpr int kFirstButtonColumn = 3;
    static constexpr int kColumnCount = 9;

    std::array<std::array<std::uint16_t, kColumnCount>, kRowCount> counts{};
};

/// The referee's tagged kind of a judged point, as plain numbers.
struct JudgedPointKind {
    int tag = 0;
    int kind = 0;

    auto operator<=>(const JudgedPointKind&) const = default;
};

struct SourceChart {
    int musicId = 0;
    int difficulty = 0;
};

}  // namespace gamedata

/// How one stage went. The play world fills it; the results and the save request read it.
struct StageRecord {
    /// Early NEAR, two steps of early CRITICAL, dead centre, two steps of late CRITICAL, late NEAR.
    static constexpr int kTimingCount = 7;

    /// The first `partnerCount` entries.
    std::span<const PartnerEntry> GetPartners() const;

    std::uint32_t memberId = gamedata::kNoMemberId;
    gamedata::PlayerDisplayData display;  ///< Holds the stage's game mode, gauge type and options.
    std::uint32_t creatorItemMask = 0;
    int trackNumber = 0;
    int stageType = 0;
    int musicId = 0;
    int difficulty = 0;
    int level = 0;

    gamedata::ClearType clearType = gamedata::ClearType::None;
    gamedata::ScoreGrade grade = gamedata::ScoreGrade::None;
    std::uint32_t score = 0;
    std::uint32_t exScore = 0;
    std::uint32_t exScoreRate = 0;  ///< The EX score on the scale of the score.
    float gauge = 0.0f;             ///< The normal gauge, 0 to 1: the backup when another was played.
    float effectiveGauge = 0.0f;    ///< That other gauge; 0 without one.
    std::uint32_t maxChain = 0;
    std::uint32_t sCriticalCount = 0;
    std::uint32_t criticalCount = 0;  ///< With the S-CRITICALs.
    std::uint32_t nearCount = 0;
    std::uint32_t errorCount = 0;
    gamedata::JudgeTable criticalTable;
    gamedata::JudgeTable nearTable;
    gamedata::JudgeTable errorTable;
    std::array<std::uint16_t, kTimingCount> timingCounts{};
    /// By kind of point, then by judge type.
    std::map<gamedata::JudgedPointKind, std::map<int, std::uint32_t>> judgeCounts;
    float buttonRate = 0.0f;  ///< 0 to 10.
    float longRate = 0.0f;
    float knobRate = 0.0f;
    float progress = 0.0f;  ///< The share of the chart that was played.
    /// The lane spins that hit slams set off, a triple spin as 3 and a swing as a half, rounded up.
    std::int64_t knobPoints = 0;

    int zudaRozudEntry = 0;   ///< 0 for none.
    bool endsCredit = false;  ///< An extra track: nothing follows it.
    bool countsDouble = false;
    bool generatedTrack = false;  ///< The marker of AnyStageMarked.
    bool sCriticalMode = false;   ///< Only then are the EX score and the S-CRITICALs saved.

    std::uint32_t premiumRetryCount = 0;
    std::uint32_t premiumOption = 0;  ///< The challenge type.
    float premiumProgress = 0.0f;

    // How well picture and sound kept time.
    std::uint16_t driftFrames = 0;
    std::uint16_t longestDriftRun = 0;
    std::uint16_t driftEpisodes = 0;
    std::uint16_t longestDriftTime = 0;  ///< Game time, in tenths.
    std::uint16_t musicResyncCount = 0;
    double largestMusicDriftMs = 0.0;
    double largestMusicDistanceMs = 0.0;

    // A generated track, as it was when played: the generator forgets it after the result.
    std::vector<gamedata::SourceChart> sourceCharts;
    std::int64_t seed = 0;
    std::uint32_t lowestTempo = 0;  ///< In hundredths.
    std::uint32_t highestTempo = 0;
    int mixId = 0;
    bool mixLike = false;

    std::array<PartnerEntry, gamedata::kMaxPartners> partners;
    int partnerCount = 0;
    bool saved = false;  ///< The service has it.
    /// It is in the player's statistics, however often it is sent.
    mutable bool counted = false;
};

/// Whether a failed stage lets the credit go on all the same.
bool IsStageSaved(const StageRecord& stage);
std::uint32_t CountOnlineMembers(const StageRecord& stage);
std::uint32_t CountLocalMembers(const StageRecord& stage);
/// The level that a chart of the stage's music shows, 1 to 20, or 0 for none. A generated track shows the level of
/// the mix that was played, kept with the stage: its music entry holds no level of its own.
int GetShownStageLevel(const StageRecord& stage, int chart);
