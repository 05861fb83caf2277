/*
 * Turns a target score into counts of judgements and deals them at random to a chart's judge
 * points as time passes. The constructor builds the notes, queues them by the time they can first
 * be judged, and has PlanBudgets fill one budget for chips and one for holds. Update then walks
 * the queue, and DrawJudgement takes one entry for each point that is due and passes it to the
 * scorer and the gauge.
 */
#include "game/core/playback/bot_player.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

#include "chart/model/fumen_data.h"
#include "game/core/playback/object_builder.h"
#include "game/core/scoring/groove_gauge.h"
#include "game/core/scoring/note_scorer.h"

namespace Game {
namespace {

/// A judge point is worth two halves, and a NEAR one of them.
constexpr std::int64_t kHalvesPerPoint = 2;

// Planning and dealing both ask here, so a point draws from the same budget that it was counted
// in.
bool IsHoldPoint(const JudgePoint& point) {
    return point.windows.Contains(JudgeType::CriticalHold);
}

// Needs a note with at least one judge point.
float GetFirstJudgeableTime(const std::shared_ptr<INote>& note) {
    return note->GetJudgePoints().front().GetEarliestTime();
}

std::int32_t CountLeft(const std::array<std::int32_t, kJudgeTypeCount>& budget) {
    return std::accumulate(budget.begin(), budget.end(), 0);
}

}  // namespace

GameFumenBotPlayer::GameFumenBotPlayer(platform::RandomEngine& random, const IFumenData* chart,
                                       std::int32_t targetScore, float sCriticalShare, float buildStart)
    : m_random(random) {
    // The budgets stay at zero and the queue empty, so Update never gets as far as the scorer or
    // the gauge.
    if (!chart)
        return;
    NoteList notes = GameObjectBuilder().Build(*chart, nullptr, buildStart).notes;
    std::ranges::stable_sort(notes, {}, GetFirstJudgeableTime);
    // push_front reverses the order, so the walk from the back leaves the earliest note in front.
    for (auto note = notes.rbegin(); note != notes.rend(); ++note)
        m_pending.push_front({*note});
    m_endTime = chart->GetEndTime();

    PlanBudgets(random, notes, std::clamp(targetScore, 0, gamedata::kPerfectScore),
                sCriticalShare > 0.0f ? std::min(sCriticalShare, 100.0f) : 0.0f);
    m_gauge = std::make_shared<GrooveGauge>(GaugeKindLevel{}, std::nullopt, notes, true);
    m_scorer = std::make_shared<NoteScorer>(notes, true);
}

void GameFumenBotPlayer::PlanBudgets(platform::RandomEngine& random, const NoteList& notes, std::int32_t targetScore,
                                     float sCriticalShare) {
    std::int32_t chips = 0;
    std::int32_t holds = 0;
    for (const auto& note : notes) {
        for (const JudgePoint& point : note->GetJudgePoints())
            ++(IsHoldPoint(point) ? holds : chips);
    }

    // Chips and holds earn their shares of the target; an odd half goes to the chips, since a hold has no NEAR.
    const std::int64_t allHalves = kHalvesPerPoint * (chips + holds);
    // The product is formed in 64 bits, since a score times the number of halves can exceed 32.
    const std::int64_t halves = (std::int64_t{targetScore} + 1) * allHalves / gamedata::kPerfectScore;
    std::int64_t chipHalves = 0;
    if (chips != 0) {
        // With 10 chips, 10 holds and 25 halves, the chips first get 12; the 13 left are odd, so
        // one more goes over. That makes 6 CRITICAL, 1 NEAR and 3 misses, and 12 halves for 6
        // holds.
        chipHalves = halves * kHalvesPerPoint * chips / allHalves;
        chipHalves += (halves - chipHalves) % kHalvesPerPoint;
    }

    auto critical = static_cast<std::int32_t>(chipHalves / kHalvesPerPoint);
    auto near = static_cast<std::int32_t>(chipHalves % kHalvesPerPoint);
    std::int32_t missed = chips - critical - near;

    // A CRITICAL and a miss are worth as much as two NEARs, which look more like a person's play.
    const std::int32_t pairs = std::min(critical, missed);
    // Neither the number of chips nor their worth changes: exchanging 2 pairs turns 6, 1 and 3
    // into 4, 5 and 1, still 13 halves.
    const std::int32_t exchanged = random.Between(pairs / 2, pairs);
    critical -= exchanged;
    missed -= exchanged;
    near += 2 * exchanged;

    const auto sCritical = static_cast<std::int32_t>(static_cast<float>(critical) * sCriticalShare * 0.01f);
    m_chipBudget[IndexOf(JudgeType::SCriticalLate)] = sCritical;
    m_chipBudget[IndexOf(JudgeType::CriticalLate)] = critical - sCritical;
    m_chipBudget[IndexOf(JudgeType::NearLate)] = near;
    m_chipBudget[IndexOf(JudgeType::Miss)] = missed;

    const auto held = static_cast<std::int32_t>((halves - chipHalves) / kHalvesPerPoint);
    m_holdBudget[IndexOf(JudgeType::CriticalHold)] = held;
    m_holdBudget[IndexOf(JudgeType::Miss)] = holds - held;
}

void GameFumenBotPlayer::Update(float time) {
    m_time = time;
    // A forward_list can only erase behind a known node, so `before` trails `entry` by one.
    auto before = m_pending.before_begin();
    // The queue is sorted by this time, so the first note that is not yet open ends the walk. A
    // note with points left stays queued and goes on from `nextPoint`.
    for (auto entry = m_pending.begin(); entry != m_pending.end() && time > GetFirstJudgeableTime(entry->note);) {
        const std::vector<JudgePoint>& points = entry->note->GetJudgePoints();
        for (; entry->nextPoint < points.size() && time > points[entry->nextPoint].time; ++entry->nextPoint)
            DrawJudgement(points[entry->nextPoint]);

        if (entry->nextPoint == points.size())
            entry = m_pending.erase_after(before);
        else
            before = entry++;
    }
}

void GameFumenBotPlayer::DrawJudgement(const JudgePoint& point) {
    Budget& budget = IsHoldPoint(point) ? m_holdBudget : m_chipBudget;
    // A lot is drawn among all that is left, so a type comes up in proportion to its remaining
    // count. With 2 CRITICAL and 1 miss, lots 0 and 1 are CRITICAL and lot 2 is the miss. The walk
    // stops at Miss at the latest, so the other budgeted types must come before it in JudgeType.
    std::int32_t lot = m_random.Between(0, CountLeft(budget) - 1);
    std::size_t drawn = 0;
    for (; drawn != IndexOf(JudgeType::Miss) && lot >= budget[drawn]; ++drawn)
        lot -= budget[drawn];
    --budget[drawn];

    const auto type = static_cast<JudgeType>(drawn);
    m_scorer->AddJudgement(point, type, point.time);
    m_gauge->ApplyJudgement(point, {.type = type, .time = point.time}, point.time);
}

bool GameFumenBotPlayer::IsFinished() const {
    return CountLeft(m_chipBudget) + CountLeft(m_holdBudget) <= 0 || m_time > m_endTime;
}

float GameFumenBotPlayer::GetProgress() const {
    return std::min(GetChartFraction(m_time, m_endTime), 1.0f);
}

}  // namespace Game
