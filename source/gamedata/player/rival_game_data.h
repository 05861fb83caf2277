#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/music/score_marks.h"

namespace platform {
class PropertyNode;
}

namespace gamedata {

inline constexpr int kMaxRivals = 3;

}  // namespace gamedata

struct RivalScoreEntry {
    std::uint32_t score = 0;
    std::uint32_t exScore = 0;
    gamedata::ClearType clear = gamedata::ClearType::None;
    gamedata::ScoreGrade grade = gamedata::ScoreGrade::None;
};

struct RivalData {
    /// Zeros for a chart that the rival has not played.
    RivalScoreEntry GetRecord(int musicId, int chart) const;

    std::int16_t no = 0;
    std::string seq;
    std::string name;
    std::map<std::pair<int, int>, RivalScoreEntry> records;  ///< By music and chart.
};

/// The score that a chart's rival folders measure the player against when they name no rival. The service may give
/// a second pair, which counts while its flag is set.
struct RivalReferenceScores {
    std::uint32_t score = 0;
    std::uint32_t exScore = 0;
    std::uint32_t alternateScore = 0;
    std::uint32_t alternateExScore = 0;
    bool useAlternate = false;

    std::uint32_t Score() const { return useAlternate ? alternateScore : score; }
    std::uint32_t ExScore() const { return useAlternate ? alternateExScore : exScore; }
};

/// One line of a chart's comparison.
struct RivalCompareEntry {
    static constexpr std::uint16_t kNoRival = 0xFFFF;
    static constexpr std::uint8_t kNoRank = 0xFF;

    std::string name;
    std::uint16_t rivalNo = kNoRival;
    RivalScoreEntry result;
    std::uint8_t rank = kNoRank;  ///< From 0; equal scores share one.
    bool own = false;
};

using RivalChartRanking = std::array<RivalCompareEntry, 1 + gamedata::kMaxRivals>;

// Order lines 0 to `lastIndex` (at most 3), the best first, and rank them.
void RankRivalsByScore(RivalChartRanking& lines, int lastIndex);
void RankRivalsBySecondScore(RivalChartRanking& lines, int lastIndex);

/// The player's rivals, and how the player compares with them. Main thread only.
class CRivalGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::Rival;

    void Reset() override;
    /// False at a malformed result or a fourth rival; what came before stays.
    bool ReadLoadRivalReply(platform::PropertyNode reply);

    std::span<const RivalData> GetRivals() const { return m_rivals; }
    int GetRivalCount() const { return static_cast<int>(m_rivals.size()); }
    /// Zeros for a chart that has none.
    RivalReferenceScores GetReference(int musicId, int chart) const;
    void SetReference(int musicId, int chart, const RivalReferenceScores& scores);

    /// Ranks the player and the rivals on every available chart.
    void BuildComparison();
    /// By score, as of the last build; unset lines for a chart that was not compared.
    RivalChartRanking GetComparison(int musicId, int chart) const;

private:
    std::vector<RivalData> m_rivals;
    std::map<std::pair<int, int>, RivalReferenceScores> m_references;
    std::map<std::pair<int, int>, RivalChartRanking> m_comparison;
};
