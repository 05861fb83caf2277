#pragma once

#include "host/zel/time.h"

/// Counts the refreshes of the display that frames stand for: one a frame at least, and every refresh that a late frame
/// missed as well, so that a count of frames keeps its time when the frames fall out of step with the display.
class RefreshCounter {
public:
    /// The refreshes that a frame of this length stands for, at the rate that the game runs at.
    int Count(zel::Duration frame);

private:
    /// What the frames have taken beyond the refreshes counted; never below 0, so that quick frames save up nothing.
    zel::Duration m_carry{};
};
