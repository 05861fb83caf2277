#pragma once

#include <optional>

#include "host/zel/time.h"

/// Counts the refreshes of the display that frames stand for: one a frame at least, and every refresh that a late frame
/// missed as well, so that a count of frames keeps its time when the frames fall out of step with the display.
class RefreshCounter {
public:
    /// The refreshes that a frame of this length stands for, at the rate that the game runs at.
    int Count(zel::Duration frame);
    /// The same for the time since the last call, for an owner called once a frame that keeps no time of its own. The
    /// first call counts one.
    int CountSinceLastCall();

private:
    /// What the frames have taken beyond the refreshes counted; never below 0, so that quick frames save up nothing.
    zel::Duration m_carry{};
    std::optional<zel::Duration> m_lastCall;
};
