#pragma once

#include "host/zel/time.h"

namespace display {

/// The refresh rate of the cabinet's primary display.
int MainDisplayHertz();

/// Holds presents with vertical sync to the main display's rate.
class VerticalBlank {
public:
    /// Sleeps until the next blank of the modelled display.
    static void Wait();

    /// After a swap that should have waited for the desktop's blank. It does not while the window
    /// is covered or the driver overrides the interval; this keeps the game from racing then.
    void LimitSwapRate();

private:
    zel::Duration m_earliest{};
};

}  // namespace display
