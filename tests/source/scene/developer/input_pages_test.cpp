/*
 * Turns a simulated cabinet knob and checks that the raw reading follows the exact units and that
 * the debug line shows the current positions.
 */
#include "scene/developer/input_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "host/cabinet/cabinet.h"
#include "tests/support/io_rig.h"

namespace {

using namespace std::chrono_literals;

TEST(InputPages, TheKnobRowsFollowTheBoardsReadingUnitByUnit) {
    IoRig rig;
    rig.RunFrames(5);
    // The turn is measured against this reading, so the knob need not start at zero.
    const int before = DustmereTest::RawKnobReading(IO::Knob::Left);
    // Three steps of the board, less than one of the 10-bit position.
    constexpr int kUnits = 48;
    cabinet::TurnKnob(cabinet::Knob::Left, kUnits, 10ms);
    // Gives the 10 ms turn time to reach the input readings before they are compared.
    rig.RunFrames(60);
    EXPECT_EQ(DustmereTest::RawKnobReading(IO::Knob::Left) - before, kUnits);
    const std::string line = DustmereTest::DebugInputLine();
    EXPECT_EQ(line, "--- V-L:" + std::to_string(DustmereTest::KnobReading(IO::Knob::Left)) +
                        " V-R:" + std::to_string(DustmereTest::KnobReading(IO::Knob::Right)) + " BT:         NP: ");
}

}  // namespace
