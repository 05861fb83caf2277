/*
 * Runs a battle as a queue of slots, each of which plays the first pick left in its own list,
 * followed by an optional fixed pick. SetStageCandidates fills the queue, and ShuffleStageOrder
 * may then reorder it. After that, AddStageResult ranks the current stage, stores it, uses up its
 * pick and, if stages are still due, queues an extra one. Standings build on one another:
 * RankStage starts from the results of the stage before, so the last finished stage holds the
 * running totals.
 */
#include "gamedata/battle/arena_progress.h"

#include <algorithm>

#include "gamedata/battle/placing.h"
#include "platform/math/random.h"

namespace {

constexpr int kArenaTopPoints = 2;
constexpr int kSingleTopPoints = 1;

std::uint32_t MatchFlagsOf(ArenaMatchingMode mode) {
    using enum ArenaMatchingMode;
    constexpr std::uint32_t kContestFlag = 1;
    // Tested first, so an EX score mode has both flags, 1 | 2 = 3, whatever the test below would
    // say.
    if (gamedata::IsExScoreMatchMode(mode))
        return kContestFlag | ArenaProgress::kExScoreFlag;
    return mode == ArenaFree || mode == MegamixEnjoy ? 0 : kContestFlag;
}

}  // namespace

// Two players still get three stages, and four players get four. Each slot starts with an empty
// list, which SetStageCandidates fills later.
ArenaProgress::ArenaProgress(ArenaMatchingMode mode, std::span<const int> slots, std::uint32_t seed)
    : m_mode(mode),
      m_matchFlags(MatchFlagsOf(mode)),
      m_seed(seed),
      m_stageCount(std::max(static_cast<int>(slots.size()), kMinStageCount)) {
    for (const int slot : slots)
        m_candidates.try_emplace(slot);
}

void ArenaProgress::SetStageCandidates(const gamedata::PicksBySlot& candidates, std::optional<MusicPick> fixedPick) {
    m_stageQueue.clear();
    // Walks the participants rather than the given picks, so picks for a slot that takes no part
    // are ignored. The map's order makes the queue run from the lowest slot up.
    for (auto& [slot, picks] : m_candidates) {
        if (const auto given = candidates.find(slot); given != candidates.end())
            picks.insert(picks.end(), given->second.begin(), given->second.end());
        m_stageQueue.push_back(slot);
    }
    m_fixedPick = fixedPick;
    m_finishedStages.clear();
}

// Must follow SetStageCandidates, which puts the queue back in slot order. A fresh engine ties the
// result to m_seed and the queue, not to random numbers drawn elsewhere.
void ArenaProgress::ShuffleStageOrder() {
    // Front to back, unlike RandomEngine::Shuffle: the other cabinets draw in this order.
    platform::RandomEngine engine(m_seed);
    for (int i = 1; i < std::ssize(m_stageQueue); ++i)
        std::swap(m_stageQueue[i], m_stageQueue[engine.Between(0, i)]);
}

std::optional<MusicPick> ArenaProgress::GetCurrentStageMusic() const {
    if (IsOver())
        return std::nullopt;
    if (m_stageQueue.empty())
        return m_fixedPick;
    // The queue is filled with keys of m_candidates, so at() finds the slot.
    const std::deque<MusicPick>& picks = m_candidates.at(m_stageQueue.front());
    return picks.empty() ? std::nullopt : std::optional(picks.front());
}

std::optional<int> ArenaProgress::GetCurrentStageKey() const {
    return IsOver() || m_stageQueue.empty() ? std::nullopt : std::optional(m_stageQueue.front());
}

void ArenaProgress::SetCurrentStageChart(int chart) {
    if (const std::optional<int> key = GetCurrentStageKey(); key && !m_candidates.at(*key).empty())
        m_candidates.at(*key).front().chart = chart;
}

std::optional<GameMusicData> ArenaProgress::GetCurrentStageMusicData() const {
    const std::optional<MusicPick> pick = GetCurrentStageMusic();
    return pick ? gamedata::MakeNextStageData(*pick) : std::nullopt;
}

void ArenaProgress::AddStageResult(const std::map<int, gamedata::StageScores>& scoresBySlot) {
    const std::optional<MusicPick> pick = GetCurrentStageMusic();
    if (!pick)
        return;
    // RankStage runs before the new stage is stored, so it still finds the previous one at the
    // back. The pick and its chooser are also read beforehand, because storing the last stage
    // makes IsOver true and both getters would then give nothing.
    m_finishedStages.push_back({*pick, GetCurrentStageKey().value_or(kFixedPickKey), RankStage(scoresBySlot)});
    ConsumeCurrentPick();
    if (m_stageQueue.empty() && !m_fixedPick && !IsOver())
        QueueExtraStage();
}

std::span<const StageResult> ArenaProgress::GetLastStageResults() const {
    return m_finishedStages.empty() ? std::span<const StageResult>() : m_finishedStages.back().results;
}

std::vector<StageResult> ArenaProgress::RankStage(const std::map<int, gamedata::StageScores>& scoresBySlot) const {
    std::vector<StageResult> results;
    // The first stage takes its players from the scores. Later ones keep the players already
    // ranked, so a slot that first appears then is left out.
    if (m_finishedStages.empty()) {
        for (const auto& [slot, scores] : scoresBySlot)
            results.push_back({.slot = slot});
    } else {
        results = m_finishedStages.back().results;
    }

    for (StageResult& result : results) {
        const auto given = scoresBySlot.find(result.slot);
        const gamedata::StageScores scores = given == scoresBySlot.end() ? gamedata::StageScores{} : given->second;
        result.score = scores.score;
        result.exScore = scores.exScore;
        result.totalScore = gamedata::AddWrapping(result.totalScore, scores.score);
        result.totalExScore = gamedata::AddWrapping(result.totalExScore, scores.exScore);
        result.previousPlace = result.place;
    }

    const auto stageKey = IsDecidedByExScore() ? &StageResult::exScore : &StageResult::score;
    const int topPoints = IsSingleMatchMode(m_mode) ? kSingleTopPoints : kArenaTopPoints;
    // Needs the new scores of all players, hence a second loop. Arena scores of 900, 800, 800 and
    // 700 have 0, 1, 1 and 3 players ahead and earn 2, 1, 1 and 0 points; a tie at the top of a
    // single match gives both players 1.
    for (StageResult& result : results) {
        const auto ahead = std::ranges::count_if(
            results, [&](int key) { return key > result.*stageKey; }, stageKey);
        result.points = std::max(topPoints - static_cast<int>(ahead), 0);
        result.totalPoints += result.points;
    }

    // Points are gathered in either ranking mode, but places follow them in Points mode alone.
    const auto scoreKey = IsDecidedByExScore() ? &StageResult::totalExScore : &StageResult::totalScore;
    gamedata::AssignPlaces(results,
                           m_rankingMode == gamedata::ArenaRankingMode::Points ? &StageResult::totalPoints : scoreKey);
    return results;
}

void ArenaProgress::ConsumeCurrentPick() {
    if (m_stageQueue.empty()) {
        m_fixedPick.reset();
        return;
    }
    // Relies on AddStageResult having found a current pick, since popping an empty deque is
    // undefined.
    m_candidates.at(m_stageQueue.front()).pop_front();
    m_stageQueue.pop_front();
}

// The lowest-placed player who has a pick left chooses.
void ArenaProgress::QueueExtraStage() {
    // Results are in place order, so the walk starts from the back. Picks already played have been
    // popped, so what remains in a list is still unplayed.
    const std::span<const StageResult> results = GetLastStageResults();
    for (auto result = results.rbegin(); result != results.rend(); ++result) {
        if (const auto picks = m_candidates.find(result->slot); picks != m_candidates.end() && !picks->second.empty()) {
            m_stageQueue.push_back(result->slot);
            return;
        }
    }
}
