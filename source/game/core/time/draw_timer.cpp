/*
 * Runs the drawing clock off the events of the game clock and turns its time into a scroll
 * position. Each update moves the clock on by one display period and compares it with the game
 * time at the middle of the frame. A difference of up to one period is left alone, and a larger
 * one is corrected in whole periods and counted as drift. Starts and shifts set the clock straight
 * to the target instead. The resulting position goes to a shared range object, which adds the lane
 * edges for the current hi-speed.
 */
#include "game/core/time/draw_timer.h"

#include <chrono>
#include <utility>

#include "framework/frame_time.h"
#include "game/core/context_records.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/scroll.h"
#include "game/core/time/seconds.h"

namespace Game {
namespace {

// In scroll positions, at a hi-speed multiplier of 1.
constexpr float kLaneLength = 3640.0f;
constexpr float kLengthBehindLine = 240.0f;

/// The display has no period until it is set up.
zel::Duration GetFramePeriod() {
    constexpr zel::Duration kPeriodAt60Hz = zel::Duration(std::chrono::seconds(1)) / 60;
    const zel::Duration period = framework::GetDisplayFramePeriod();
    return period > zel::Duration::zero() ? period : kPeriodAt60Hz;
}

class DrawRangeEx final : public IDrawRange {
public:
    explicit DrawRangeEx(std::shared_ptr<const HiSpeedParams> hiSpeed) : m_hiSpeed(std::move(hiSpeed)) {}

    // The multiplier is read on each call, so a change to the shared parameters shows in the next
    // range without any notice to the timer. Doubling it halves the distance to both edges.
    DrawRange GetRange() const override {
        const float behind = kLengthBehindLine / m_hiSpeed->multiplier;
        return {m_position - behind, m_position, m_position + kLaneLength / m_hiSpeed->multiplier - behind};
    }

    void SetPosition(float position) { m_position = position; }

private:
    float m_position = 0.0f;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
};

class DrawTimer final : public IDrawTimer {
public:
    DrawTimer(const std::shared_ptr<IGameTimer>& gameTimer, std::shared_ptr<const HiSpeedParams> hiSpeed,
              std::shared_ptr<const GameOffsetParams> offsets)
        : m_gameTimer(gameTimer),
          m_offsets(std::move(offsets)),
          m_range(std::make_shared<DrawRangeEx>(std::move(hiSpeed))) {
        // The callbacks hold a bare `this`, so the destructor must remove every one of them, and
        // the timer cannot be copied. The event list there has to match the events registered
        // here.
        gameTimer->AddCallback(this, GameTimerEvent::Start, [this](float) { m_resyncPending = true; });
        // A start that is stopped again before any update must not make the halted clock jump.
        gameTimer->AddCallback(this, GameTimerEvent::Stop, [this](float) { m_resyncPending = false; });
        gameTimer->AddCallback(this, GameTimerEvent::Reset, [this](float) { OnGameTimerReset(); });
        gameTimer->AddCallback(this, GameTimerEvent::Shift, [this](float) { OnGameTimerShift(); });
        gameTimer->AddCallback(this, GameTimerEvent::Update, [this](float time) { OnGameTimerUpdate(time); });
    }
    DrawTimer(const DrawTimer&) = delete;
    DrawTimer& operator=(const DrawTimer&) = delete;

    ~DrawTimer() override {
        using enum GameTimerEvent;
        if (const auto gameTimer = m_gameTimer.lock()) {
            for (const GameTimerEvent event : {Start, Stop, Reset, Shift, Update})
                gameTimer->RemoveCallbacks(this, event);
        }
    }

    std::shared_ptr<IGameTimer> GetGameTimer() const override { return m_gameTimer.lock(); }
    std::shared_ptr<IDrawRange> GetDrawRange() const override { return m_range; }
    // The offset is added only on reading. Kept out of m_time, it shifts what is drawn but never
    // counts as lag.
    float GetTime() const override { return ToSeconds(m_time) + m_offsets->visualOffset; }
    const DrawSyncStatistics& GetSyncStatistics() const override { return m_statistics; }

    void SetDrawTimingCalculator(std::shared_ptr<const DrawTimingCalculator> calculator) override {
        m_calculator = std::move(calculator);
        if (IsRunning())
            UpdatePosition();
    }

private:
    bool IsRunning() const {
        const auto gameTimer = GetGameTimer();
        return gameTimer && !gameTimer->IsStopped();
    }

    /// The middle of the frame that begins at `gameTime`.
    zel::Duration GetTarget(float gameTime) const { return ToDuration(gameTime) + m_period / 2; }

    void OnGameTimerReset() {
        m_time = {};
        m_range->SetPosition(0.0f);
    }

    void OnGameTimerShift() {
        // The game clock's time already includes the shift that is still pending, so the lane
        // moves at once, even while the clock is stopped.
        m_time = GetTarget(GetGameTimer()->GetTime());
        UpdatePosition();
    }

    void OnGameTimerUpdate(float gameTime) {
        const zel::Duration target = GetTarget(gameTime);
        // The first update after a start takes over the target as it is, so the gap is not counted
        // as drift.
        if (std::exchange(m_resyncPending, false)) {
            m_time = target;
            return;
        }
        if (!IsRunning())
            return;

        m_time += m_period;
        const zel::Duration lag = target - m_time;
        if (std::chrono::abs(lag) > m_period) {
            CountDriftFrame(gameTime);
            // A clock that is ahead holds still rather than running backwards.
            m_time += lag > m_period ? (lag - zel::Duration(1)) / m_period * m_period : -m_period;
        } else {
            EndDriftRun();
        }
        UpdatePosition();
    }

    void CountDriftFrame(float gameTime) {
        if (m_runFrames++ == 0) {
            ++m_statistics.driftEpisodes;
            m_runStart = gameTime;
        }
        ++m_statistics.driftFrames;
    }

    void EndDriftRun() {
        // A run enters the record only when it ends, and of two equally long ones the later wins.
        // Without the test for 0, frames in step would overwrite the start time while no run has
        // been recorded yet.
        if (m_runFrames != 0 && m_runFrames >= m_statistics.longestRunFrames) {
            m_statistics.longestRunFrames = m_runFrames;
            m_statistics.longestRunStart = m_runStart;
        }
        m_runFrames = 0;
    }

    void UpdatePosition() { m_range->SetPosition(m_calculator ? m_calculator->ScrollPosition(GetTime()) : 0.0f); }

    // Read once, so a later change of the display rate does not reach an existing timer.
    const zel::Duration m_period = GetFramePeriod();
    std::weak_ptr<IGameTimer> m_gameTimer;
    std::shared_ptr<const GameOffsetParams> m_offsets;
    std::shared_ptr<DrawRangeEx> m_range;
    std::shared_ptr<const DrawTimingCalculator> m_calculator;
    bool m_resyncPending = false;
    zel::Duration m_time{};

    std::uint32_t m_runFrames = 0;
    float m_runStart = 0.0f;
    DrawSyncStatistics m_statistics;
};

}  // namespace

std::shared_ptr<IDrawTimer> MakeDrawTimer(const std::shared_ptr<IGameTimer>& gameTimer,
                                          std::shared_ptr<const HiSpeedParams> hiSpeed,
                                          std::shared_ptr<const GameOffsetParams> offsets) {
    // The constructor and the methods use all three without checking them again.
    if (!gameTimer || !hiSpeed || !offsets)
        return nullptr;
    return std::make_shared<DrawTimer>(gameTimer, std::move(hiSpeed), std::move(offsets));
}

}  // namespace Game
