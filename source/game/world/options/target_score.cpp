/*
 * Collects the highest score still possible, the player's own rank and the gap from chart events,
 * and reports them on update. Nothing is pushed until Process has seen a relevant event or a
 * changed setting; from then on a report goes out at each update.
 */
#include "game/world/options/target_score.h"

#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "gamedata/player/player_params.h"

namespace Game {

TargetScoreSetting GetTargetScoreSetting() {
    const auto setting = TargetScoreSetting{gamedata::GetPlayerParam(gamedata::Param::TargetScore)};
    // The parameter is a raw number, so anything outside 0 to 4 is treated as None.
    const bool known = setting >= TargetScoreSetting::None && setting <= TargetScoreSetting::GradeAAA;
    return known ? setting : TargetScoreSetting::None;
}

std::optional<std::int32_t> TargetScoreUpdater::GetTargetScore() const {
    switch (GetTargetScoreSetting()) {
        case TargetScoreSetting::Personal: return m_personalTarget;
        case TargetScoreSetting::GradeS: return GetGradeScoreLine(gamedata::ScoreGrade::S);
        case TargetScoreSetting::GradeAAAPlus: return GetGradeScoreLine(gamedata::ScoreGrade::AAAPlus);
        case TargetScoreSetting::GradeAAA: return GetGradeScoreLine(gamedata::ScoreGrade::AAA);
        default: return std::nullopt;
    }
}

void TargetScoreUpdater::Process(const std::vector<FumenEvent>& events) {
    const TargetScoreSetting setting = GetTargetScoreSetting();
    // The exchange stores the new setting and yields the old one, so a changed setting starts the
    // reports even without an event.
    m_active |= std::exchange(m_setting, setting) != setting;
    for (const FumenEvent& event : events) {
        if (const auto* score = event.As<Event::ScoreChanged>()) {
            m_reachable = score->maxPossibleScore;
        } else if (const auto* ranking = event.As<Event::Ranking>(); ranking && ranking->isOwn) {
            m_rank = ranking->rank;
            m_gap = ranking->gap;
        } else if (event.As<Event::ChartReset>()) {
            m_reachable = gamedata::kPerfectScore;
            m_rank = m_gap = std::nullopt;
        } else if (const auto* comparison = event.As<Event::ComparisonHidden>()) {
            m_hidden = comparison->hidden;
        } else {
            // Rankings of other players end up here too, and do not start the reports.
            continue;
        }
        m_active = true;
    }
}

void TargetScoreUpdater::Update() {
    if (!m_active)
        return;
    Event::TargetScore report;
    if (!m_hidden) {
        // With 9,950,000 still possible and a target of 9,800,000 the difference is 150,000; it
        // turns negative once the target is out of reach.
        report.difference = m_setting == TargetScoreSetting::None ? m_gap : m_reachable - GetTargetScore().value_or(0);
        report.ranking = m_rank;
    }
    m_events->PushEvent(report);
}

}  // namespace Game
