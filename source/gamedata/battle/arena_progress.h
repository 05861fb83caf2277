#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "gamedata/battle/matching_mode.h"
#include "gamedata/rules/game_music_data.h"

namespace gamedata {

struct BattleMatching;

/// What a player made of one stage.
struct StageScores {
    int score = 0;
    int exScore = 0;
};

}  // namespace gamedata

/// A player's standing after a stage.
struct StageResult {
    int slot = 0;
    int score = 0;
    int totalScore = 0;
    int exScore = 0;
    int totalExScore = 0;
    int place = 1;
    int previousPlace = 1;
    int points = 0;
    int totalPoints = 0;
};

struct FinishedStage {
    MusicPick pick;
    int chooser = 0;                   ///< A slot, or ArenaProgress::kFixedPickKey.
    std::vector<StageResult> results;  ///< In place order.
};

namespace gamedata {

enum class ArenaRankingMode : std::uint32_t { Score = 0, Points = 1 };

}  // namespace gamedata

/// An arena or single battle: whose pick is played when, and the standings after each stage. Every cabinet keeps its
/// own, and they agree because they start from the same players, picks and seed. Main thread only.
class ArenaProgress {
public:
    /// The chooser of the final track, which is nobody's pick.
    static constexpr int kFixedPickKey = 5;
    static constexpr int kMinStageCount = 3;
    /// The match flag under which the EX score decides.
    static constexpr std::uint32_t kExScoreFlag = 2;

    ArenaProgress() = default;
    ArenaProgress(ArenaMatchingMode mode, std::span<const int> slots, std::uint32_t seed);

    /// Adds to the participants' picks, gives each of them a stage in slot order, and forgets the finished stages.
    void SetStageCandidates(const gamedata::PicksBySlot& candidates, std::optional<MusicPick> fixedPick);
    void ShuffleStageOrder();
    void SetRankingMode(gamedata::ArenaRankingMode mode) { m_rankingMode = mode; }

    /// Nothing when no stage is left.
    std::optional<MusicPick> GetCurrentStageMusic() const;
    /// Nothing for the final track, and once the set is over.
    std::optional<int> GetCurrentStageKey() const;
    void SetCurrentStageChart(int chart);
    /// Nothing when no stage is left, or its music is unknown.
    std::optional<GameMusicData> GetCurrentStageMusicData() const;

    /// Ends the current stage. A player without an entry scores 0.
    void AddStageResult(const std::map<int, gamedata::StageScores>& scoresBySlot);
    std::span<const FinishedStage> GetFinishedStages() const { return m_finishedStages; }
    std::span<const StageResult> GetLastStageResults() const;

    ArenaMatchingMode GetMatchingMode() const { return m_mode; }
    gamedata::ArenaRankingMode GetRankingMode() const { return m_rankingMode; }
    std::uint32_t GetMatchFlags() const { return m_matchFlags; }
    bool IsDecidedByExScore() const { return (m_matchFlags & kExScoreFlag) != 0; }
    std::uint32_t GetSeed() const { return m_seed; }
    int GetStageCount() const { return m_stageCount; }
    bool IsOver() const { return std::ssize(m_finishedStages) >= m_stageCount; }

    // What the finished stages are worth to a player; ArenaPlayerData applies it. In battle_fluctuation.cpp.
    int CalcRankPointFluctuation(const gamedata::BattleMatching& matching, int ownSlot) const;
    int CalcUltimateRateFluctuation(const gamedata::BattleMatching& matching, int ownSlot) const;
    int CalcSingleRankPointFluctuation(const gamedata::BattleMatching& matching, int ownSlot) const;
    int CalcSingleUltimateRateFluctuation(const gamedata::BattleMatching& matching, int ownSlot) const;

private:
    std::vector<StageResult> RankStage(const std::map<int, gamedata::StageScores>& scoresBySlot) const;
    void ConsumeCurrentPick();
    void QueueExtraStage();

    ArenaMatchingMode m_mode = ArenaMatchingMode::ArenaLocal;
    gamedata::ArenaRankingMode m_rankingMode = gamedata::ArenaRankingMode::Score;
    std::uint32_t m_matchFlags = 0;
    std::uint32_t m_seed = 0;
    int m_stageCount = kMinStageCount;
    std::map<int, std::deque<MusicPick>> m_candidates;
    std::deque<int> m_stageQueue;  ///< The choosers of the stages to come.
    std::optional<MusicPick> m_fixedPick;
    std::vector<FinishedStage> m_finishedStages;
};
