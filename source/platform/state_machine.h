#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "platform/refresh_counter.h"

/// A step inside a state: an enumerator of a scoped enum of the owner's, named after what the step waits for. A state
/// begins with the enum's value 0.
template <class Step>
concept StateStep = std::is_enum_v<Step> && !std::is_convertible_v<Step, std::underlying_type_t<Step>>;

namespace platform {

/// The half of the state machine that does not depend on the owner's type: steps, frames and time.
class StateFuncCounters {
public:
    /// Asks for a step of the current state. It becomes current in the next update.
    void ChangeStep(StateStep auto step) {
        m_pendingStep = static_cast<int>(step);
        m_hasPendingStep = true;
    }

    template <StateStep Step>
    Step GetStep() const {
        return static_cast<Step>(m_step);
    }

    /// All four read 0 in the frame in which the state or step becomes current.
    std::uint32_t GetFramesInState() const { return m_inState.frames; }
    std::uint32_t GetFramesInStep() const { return m_inStep.frames; }
    std::uint32_t GetMsInState() const { return m_inState.ms; }
    std::uint32_t GetMsInStep() const { return m_inStep.ms; }

    bool IsFirstFrameOfState() const { return m_inState.frames == 0; }
    bool IsFirstFrameOfStep() const { return m_inStep.frames == 0; }

    /// The time between the running update and the one before it.
    std::uint32_t GetDeltaMs() const { return m_deltaMs; }

    /// Counts the display's refreshes that the frames stand for as well, a late frame as every refresh that it missed,
    /// for an owner whose limits are times, which a cabinet whose frames come slowly must not stretch. Start keeps it.
    void CountRefreshes() { m_refreshes.emplace(); }
    /// Both read 0 in the frame in which the state or step becomes current, and count a frame as one refresh unless
    /// the machine counts refreshes.
    std::uint32_t GetRefreshesInState() const { return m_inState.refreshes; }
    std::uint32_t GetRefreshesInStep() const { return m_inStep.refreshes; }
    /// What the time between the running update and the one before it stands for: one refresh at least.
    int GetRefreshesOfFrame() const { return m_refreshesOfFrame; }
    /// True in the one frame that takes the step's refreshes to `refresh` (above 0) or past it: for what a step does
    /// once, at a moment of its own.
    bool IsStepAtRefresh(std::uint32_t refresh) const {
        return m_inStep.refreshes >= refresh &&
               m_inStep.refreshes < refresh + static_cast<std::uint32_t>(m_refreshesOfFrame);
    }

    /// A disabled machine takes requests over but runs no state and counts nothing.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

protected:
    void RestartStep() {
        m_pendingStep = 0;
        m_hasPendingStep = true;
    }
    void Restart();
    void BeginUpdate(bool stateChanged, bool advance);
    void CountTime();
    void CountFrame();

private:
    struct Span {
        std::uint32_t frames = 0;
        std::uint32_t ms = 0;
        std::uint32_t refreshes = 0;
    };

    Span m_inState;
    Span m_inStep;
    int m_step = 0;
    int m_pendingStep = 0;
    bool m_hasPendingStep = false;
    bool m_enabled = true;
    std::uint32_t m_lastTickMs = 0;
    std::uint32_t m_deltaMs = 0;
    std::optional<RefreshCounter> m_refreshes;
    int m_refreshesOfFrame = 1;
};

}  // namespace platform

/// The state machine of scenes, windows and components: each update runs one member function of the owner. A
/// requested state or step becomes current in the next update. States are told apart by their address, so every
/// state, an empty one too, is a function of its own.
///
///     m_runner.Start(this, &Window::StateFuncIdle);
///     if (m_runner.Is(&Window::StateFuncIdle))
///         m_runner.ChangeState(&Window::StateFuncOpen);
template <class Owner>
class StateFuncRunner : public platform::StateFuncCounters {
public:
    using State = void (Owner::*)();

    /// Makes `first` current at once and clears everything else. May be called again.
    void Start(Owner* owner, State first) {
        m_owner = owner;
        m_current = first;
        m_previous = m_pending = m_followUp = nullptr;
        Restart();
    }

    /// Gives the states their owner and keeps the current one: for an owner whose runner starts in a base class's
    /// constructor, before the owner itself is whole.
    void SetOwner(Owner* owner) { m_owner = owner; }

    /// Once per frame. Without `advance` the state runs, but no frame and no time is counted.
    void Update(bool advance = true) {
        const bool stateChanged = m_pending != nullptr;
        if (stateChanged) {
            m_previous = m_current;
            m_current = m_pending;
            m_pending = nullptr;
        }
        BeginUpdate(stateChanged, advance);
        if (!m_owner || !m_current || !IsEnabled())
            return;
        if (advance)
            CountTime();
        (m_owner->*m_current)();
        if (advance)
            CountFrame();
    }

    /// Asks for a state, which begins with its first step.
    void ChangeState(State next) {
        m_pending = next;
        RestartStep();
    }
    /// Asks for a state and the step that it begins with.
    void ChangeState(State next, StateStep auto step) {
        m_pending = next;
        ChangeStep(step);
    }

    /// Asks for a state and leaves the step and its counters running.
    void ChangeStateKeepingStep(State next) { m_pending = next; }

    bool Is(State state) const { return m_current == state; }
    State GetState() const { return m_current; }
    State GetPreviousState() const { return m_previous; }
    /// Null when no change is requested.
    State GetPendingState() const { return m_pending; }

    /// Where a state that several others lead into, such as a save, goes when it is done.
    void SetFollowUpState(State state) { m_followUp = state; }
    State GetFollowUpState() const { return m_followUp; }

private:
    Owner* m_owner = nullptr;
    State m_current = nullptr;
    State m_previous = nullptr;
    State m_pending = nullptr;
    State m_followUp = nullptr;
};
