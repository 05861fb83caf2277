/*
 * Turns knob movement, touch screen input and tempo events into the scroll speed kept in a shared
 * record. Each Update first takes over a speed set on the sub monitor, then samples the knobs,
 * settles the adjust mode and the fixed speed, and last applies the movement in that mode. The
 * multiplier times the base tempo gives the speed, so a change to one has to carry the other along
 * before both are published.
 */
#include "game/world/options/hisp_updater.h"

#include <algorithm>
#include <cmath>

#include "framework/frame_time.h"
#include "game/core/events/chart_events.h"
#include "game/world/options/play_keys.h"
#include "gamedata/rules/play_options.h"
#include "platform/math/numbers.h"
#include "qzio/records.h"

namespace Game {
namespace {

constexpr float kMinSpeed = 100.0f;
constexpr float kMaxSpeed = 1000.0f;
constexpr float kMultiplierStep = 0.1f;
constexpr float kSpeedPerTurn = 10.0f;
constexpr float kLeastMovement = 0.005f;
constexpr float kDoubleClickSeconds = 0.25f;
constexpr double kLargestStoredMultiplier = 21.47483647;
constexpr int kFixedSpeedKey = 6;

float ClampSpeed(float speed) {
    return std::clamp(speed, kMinSpeed, kMaxSpeed);
}

float FloorToStep(float multiplier) {
    return std::floor(multiplier * 10.0f) * kMultiplierStep;
}

}  // namespace

// The window opens at the first press and later ones do not extend it. It runs down only in these
// calls, so they must come every frame, pressed or not.
void DoubleClickHandler::Update(bool pressed, float seconds) {
    if (pressed) {
        if (m_remaining <= 0)
            m_remaining = kDoubleClickSeconds;
        ++m_clicks;
    }
    if (m_remaining <= 0)
        m_clicks = 0;
    else
        m_remaining -= seconds;
}

// A base tempo of zero or less gives way to the default, because SetSpeed divides by it.
HispUpdater::HispUpdater(std::shared_ptr<HiSpeedParams> record, const HiSpeedSetup& setup)
    : m_record(std::move(record)),
      m_leftKnob(kSideLeft),
      m_rightKnob(kSideRight),
      m_scrollTempo(setup.scrollTempo),
      m_baseTempo(setup.baseTempo > 0 ? setup.baseTempo : kDefaultTempo) {
    m_record->fixedSpeed = setup.fixedSpeed;
    const float speed = setup.fixedSpeed ? std::floor(*setup.fixedSpeed) : setup.multiplier * m_baseTempo;
    SetSpeed(speed);
    // Dividing again could take the stored multiplier just below its step.
    if (!setup.fixedSpeed && speed == m_speed)
        Publish(m_multiplier = setup.multiplier, speed);
    // The touch screen takes over from here on, so it starts at the play's own speed rather than at its last one.
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->GetSettingPage().SetLaneSpeed(static_cast<int>(m_speed));
}

HispUpdater::~HispUpdater() {
    // Drops the part of a step, so 2.37 is stored as 2.3. The cap matters at low base tempos:
    // speed 1000 at tempo 40 is a multiplier of 25.
    SetPlayOptionHiSpeedRate(std::min<double>(FloorToStep(m_multiplier), kLargestStoredMultiplier));
}

void HispUpdater::Update() {
    framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    if (subMonitor) {
        // Compared as whole numbers, since a fraction kept in m_speed would otherwise look like a
        // touch.
        if (const int shown = subMonitor->GetSettingPage().GetLaneSpeed(); shown != static_cast<int>(m_speed))
            SetSpeed(static_cast<float>(shown));
    }
    m_leftKnob.Sample();
    m_rightKnob.Sample();
    UpdateMode();
    UpdateFixedSpeed();

    const float delta = m_leftKnob.GetMovement() + m_rightKnob.GetMovement();
    if (std::abs(delta) < kLeastMovement)
        return;
    if (m_record->adjustMode == HiSpeedAdjustMode::Multiplier)
        TurnMultiplier(delta);
    else if (m_record->adjustMode == HiSpeedAdjustMode::Speed)
        TurnSpeed(delta);
    // Without this the next Update would take the page's older value for a touch and undo the
    // turn.
    if (subMonitor)
        subMonitor->GetSettingPage().SetLaneSpeed(static_cast<int>(m_speed));
}

void HispUpdater::Process(const std::vector<FumenEvent>& events) {
    for (const FumenEvent& event : events) {
        if (const auto* change = event.As<Event::TempoChange>()) {
            // The base tempo stays as it is, so a tempo change alters the scrolling but not the
            // speed value.
            m_scrollTempo = change->tempo;
            m_record->scrollSpeed = m_scrollTempo * m_record->multiplier * change->speedFactor;
        }
    }
}

void HispUpdater::SetSpeed(float speed) {
    m_speed = ClampSpeed(speed);
    m_multiplier = m_speed / m_baseTempo;
    Publish(m_multiplier, m_speed);
}

void HispUpdater::UpdateMode() {
    using enum HiSpeedAdjustMode;
    const std::uint32_t heldFrames = GetButtonHoldCount(GetPanelHistory(), qzio::Button::Start);
    m_startClicks.Update(heldFrames == 1, framework::GetMeasuredFrameSeconds());
    HiSpeedAdjustMode& mode = m_record->adjustMode;
    // A quick second press goes to Speed only if the last hold was in Multiplier; a quick third
    // one therefore returns to Multiplier.
    if (heldFrames == 1)
        mode = m_startClicks.GetClicks() >= 2 && m_rememberedMode == Multiplier ? Speed : Multiplier;
    else if (heldFrames == 0 && mode != None)
        m_rememberedMode = std::exchange(mode, None);
}

void HispUpdater::UpdateFixedSpeed() {
    if (IsPlayKeyTriggered(kFixedSpeedKey))
        SetPlayOptionHiSpeed(GetPlayOptionHiSpeed() != 0 ? 0 : static_cast<int>(m_speed));
    // Zero stands for no fixed speed.
    const int stored = GetPlayOptionHiSpeed();
    m_record->fixedSpeed = stored != 0 ? std::optional(static_cast<float>(stored)) : std::nullopt;
}

void HispUpdater::TurnMultiplier(float delta) {
    if (FloatNearlyEqual(m_speed, delta > 0 ? kMaxSpeed : kMinSpeed))
        return;
    // Small turns add up here while only whole steps are published: at tempo 120, 2.0 plus 0.06
    // stays at 240, and another 0.06 gives 2.1 and 252.
    m_multiplier += delta;
    float stepped = FloorToStep(m_multiplier);
    m_speed = m_baseTempo * stepped;
    if (m_speed != ClampSpeed(m_speed)) {
        // Past the limit in the turning direction the speed is clamped. Otherwise flooring caused
        // it: at tempo 120, turning up from speed 100 by 0.02 floors to 0.8, or 96, so one step
        // more gives 0.9 and 108.
        if ((m_speed < kMinSpeed) == (delta < 0))
            return SetSpeed(m_speed);
        m_multiplier = stepped += std::copysign(kMultiplierStep, delta);
        m_speed = m_baseTempo * stepped;
    }
    Publish(stepped, m_speed);
}

void HispUpdater::TurnSpeed(float delta) {
    m_speed = ClampSpeed(m_speed + delta * kSpeedPerTurn);
    m_multiplier = std::floor(m_speed) / m_baseTempo;
    Publish(m_multiplier, std::floor(m_speed));
}

void HispUpdater::Publish(float multiplier, float speed) {
    m_record->multiplier = multiplier;
    m_record->speed = speed;
    m_record->scrollSpeed = m_scrollTempo * multiplier;
}

}  // namespace Game
