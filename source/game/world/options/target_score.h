#pragma once

#include <cstdint>
#include <optional>

#include "game/view/field/field_views.h"
#include "gamedata/stage/grades.h"

namespace Game {

enum class TargetScoreSetting { None = 0, Personal = 1, GradeS = 2, GradeAAAPlus = 3, GradeAAA = 4 };
TargetScoreSetting GetTargetScoreSetting();

/// Tells the HUD how far the best score still within reach lies from the player's target, or from the rivals.
class TargetScoreUpdater final : public IChartListener {
public:
    TargetScoreUpdater(FumenEventSink events, std::uint32_t personalTarget)
        : m_events(std::move(events)), m_personalTarget(static_cast<std::int32_t>(personalTarget)) {}

    void Update() override;
    void Process(const std::vector<FumenEvent>& events) override;

    std::optional<std::int32_t> GetTargetScore() const;

private:
    FumenEventSink m_events;
    std::int32_t m_personalTarget;
    TargetScoreSetting m_setting = TargetScoreSetting::None;
    bool m_active = false;
    bool m_hidden = false;
    std::int32_t m_reachable = gamedata::kPerfectScore;
    std::optional<std::int32_t> m_rank;
    std::optional<std::int32_t> m_gap;
};

}  // namespace Game
