#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "io/knob_tracker.h"
#include "qzio/hub/switches.h"
#include "scene/developer/test_page.h"

namespace DustmereTest {

/// "Debug Input": one line with every switch, button and key and the two knobs.
class DebugInputTest final : public ITest {
public:
    bool Update() override;
};

/// The line that the page shows: "TSC V-L:n V-R:n BT: SABCDLR NP: keys", a letter for what is down.
std::string DebugInputLine();

/// The board's latest 16-bit reading of a knob.
std::uint16_t KnobReading(IO::Knob knob);
/// The same, centred on 0.
int RawKnobReading(IO::Knob knob);

/// "IO Utility Test": the ways of turning a knob into ticks, side by side.
class NewIOGetTickCountTest final : public ITest {
public:
    bool Update() override;
    void Draw() override;

    /// Ticks of a knob by a divisor, forgetting the remainder after a rest.
    struct KnobTickCounter {
        IOUtility::KnobTickReader reader;
        int divisor = 1;
        int remainder = 0;
        int stillFrames = 0;
        int ticks = 0;

        void Feed(int delta);
    };

private:
    std::array<KnobTickCounter, 2> m_counters;
};

}  // namespace DustmereTest
