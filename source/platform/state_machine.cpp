/*
 * Keeps the counters that the runner drives in a fixed order: BeginUpdate, CountTime, the state
 * function, CountFrame.
 */
#include "platform/state_machine.h"

#include <initializer_list>

#include "platform/clock.h"

namespace platform {

void StateFuncCounters::Restart() {
    // The reset also enables the machine again and drops the refresh counter, which is then made
    // anew without its old carry.
    const bool countsRefreshes = m_refreshes.has_value();
    *this = {};
    if (countsRefreshes)
        CountRefreshes();
    m_lastTickMs = GetTickMs();
}

void StateFuncCounters::BeginUpdate(bool stateChanged, bool advance) {
    const std::uint32_t now = GetTickMs();
    // The unsigned difference stays right when the tick count wraps. Without `advance` the last
    // tick stays, so the next delta covers that time too.
    m_deltaMs = now - m_lastTickMs;
    if (advance)
        m_lastTickMs = now;

    if (stateChanged)
        m_inState = {};
    if (m_hasPendingStep) {
        m_step = m_pendingStep;
        m_hasPendingStep = false;
        m_inStep = {};
    }
}

void StateFuncCounters::CountTime() {
    if (m_refreshes)
        m_refreshesOfFrame = m_refreshes->Count(std::chrono::milliseconds(m_deltaMs));
    for (Span* span : {&m_inState, &m_inStep}) {
        // CountFrame runs after the state, so a new span still has 0 frames here and is not
        // charged with time from before it began.
        if (span->frames > 0) {
            span->ms += m_deltaMs;
            span->refreshes += static_cast<std::uint32_t>(m_refreshesOfFrame);
        }
    }
}

void StateFuncCounters::CountFrame() {
    ++m_inState.frames;
    ++m_inStep.frames;
}

}  // namespace platform
