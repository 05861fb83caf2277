/*
 * Divides frame time into whole display refreshes and carries the remainder over to the next call.
 */
#include "platform/refresh_counter.h"

#include <algorithm>

#include "platform/frame_pacer.h"

int RefreshCounter::Count(zel::Duration frame) {
    const zel::Duration period = GetDisplayRefreshRate().Period();
    const zel::Duration spent = m_carry + frame;
    const std::int64_t refreshes = std::max<std::int64_t>(spent / period, 1);
    // With a period of 10 ms, two frames of 15 ms count 1 and then 2, with 5 ms carried between
    // them. A frame of 4 ms counts 1 and carries 0, not -6.
    m_carry = std::max(spent - refreshes * period, zel::Duration{});
    return static_cast<int>(refreshes);
}

int RefreshCounter::CountSinceLastCall() {
    const zel::Duration now = zel::Now();
    const zel::Duration frame = m_lastCall ? now - *m_lastCall : zel::Duration{};
    m_lastCall = now;
    return Count(frame);
}
