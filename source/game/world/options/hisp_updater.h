#pragma once

#include <memory>
#include <optional>

#include "game/core/context_records.h"
#include "game/core/input/knob_filter.h"
#include "game/view/field/field_views.h"

namespace Game {

inline constexpr float kDefaultTempo = 120.0f;

struct HiSpeedSetup {
    float scrollTempo = kDefaultTempo;
    float baseTempo = kDefaultTempo;  ///< The speed value is this times the multiplier.
    float multiplier = 1.0f;
    std::optional<float> fixedSpeed{};  ///< Wins over the multiplier.
};

/// Counts the presses that follow a first one quickly.
class DoubleClickHandler {
public:
    void Update(bool pressed, float seconds);
    int GetClicks() const { return m_clicks; }

private:
    int m_clicks = 0;
    float m_remaining = 0.0f;
};

/// Owns the scroll speed, which the knobs change while START is held. Its last multiplier is the next play's first.
class HispUpdater final : public IChartListener {
public:
    HispUpdater(std::shared_ptr<HiSpeedParams> record, const HiSpeedSetup& setup);
    ~HispUpdater() override;

    void Update() override;
    void Process(const std::vector<FumenEvent>& events) override;

private:
    void SetSpeed(float speed);
    void UpdateMode();
    void UpdateFixedSpeed();
    void TurnMultiplier(float delta);
    void TurnSpeed(float delta);
    void Publish(float multiplier, float speed);

    std::shared_ptr<HiSpeedParams> m_record;
    HiSpeedAdjustMode m_rememberedMode = HiSpeedAdjustMode::Multiplier;
    ConsiderationBoundaryTumami m_leftKnob;
    ConsiderationBoundaryTumami m_rightKnob;
    DoubleClickHandler m_startClicks;
    float m_scrollTempo;
    float m_baseTempo;
    // These two keep the part of a turn that has not made a whole step yet.
    float m_multiplier = 1.0f;
    float m_speed = 100.0f;
};

}  // namespace Game
