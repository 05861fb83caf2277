/*
 * Shows input values for two developer pages. One page puts the held switches, buttons and keys
 * and both knob readings into a single line at each update. The other divides its work: Update
 * feeds each knob's movement into a counter that carries remainders from frame to frame, and Draw
 * lists those ticks beside the values that the input layer gives for the same knob. The counters
 * are indexed by the knob's enum value and count frames by calls, so Update has to run once a
 * frame.
 */
#include "scene/developer/input_pages.h"

#include <cstdint>

#include "io/input.h"
#include "io/pads.h"
#include "qz2d/font/font_manager.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

using IOUtility::Knob;
using IOUtility::KnobResolution;
using IOUtility::Switch;

constexpr int kStillFramesToForget = 120;
constexpr int kTenKeyDoubleZero = 10;
constexpr int kTenKeyVoid = 11;
constexpr int kKnobCentre = 512;
// Labels start at 300 and numbers end at 280, so the gap stays the same however long a number is.
constexpr int kLabelX = 300;
constexpr int kValueX = 280;

struct ButtonLetter {
    Switch id;
    char letter;
};
constexpr ButtonLetter kButtons[] = {{Switch::Start, 'S'}, {Switch::BtA, 'A'}, {Switch::BtB, 'B'}, {Switch::BtC, 'C'},
                                     {Switch::BtD, 'D'},   {Switch::FxL, 'L'}, {Switch::FxR, 'R'}};
constexpr ButtonLetter kOperatorSwitches[] = {{Switch::Test, 'T'}, {Switch::Service, 'S'}, {Switch::Coin, 'C'}};

// In the order of the three labels of a block, as Draw pairs them by index.
constexpr KnobResolution kResolutions[] = {KnobResolution::Fine, KnobResolution::Medium, KnobResolution::Coarse};

// One block of seven rows, with `y` as the first. At a step of 32 the left block covers 132 to 324
// and the right one 388 to 580, which leaves one free row after each; a block that grows by more
// runs into the next.
struct KnobRows {
    Knob knob;
    int y;
    const char* tickLabels[3];
    const char* valueLabel;
    const char* diffLabel;
    const char* counterLabel;
};
constexpr int kRowStep = 32;
constexpr KnobRows kKnobRows[] = {
    {Knob::Left,
     132,
     {"L New TickCount 30", "L New TickCount 45", "L New TickCount 60"},
     "L ZN4PVal",
     "L ZN4PDiff",
     "L IOTickN 1 "},
    {Knob::Right,
     388,
     {"R New TickCount 30", "R New TickCount 45", "R New TickCount 60"},
     "R ZN4PVal     ",
     "R ZN4PDiff    ",
     "R IOTickN 1 "},
};
// Indexed by the value of Knob, like kPadLabels, so Left has to be 0 and Right 1.
constexpr const char* kRawLabels[] = {"L ZN4PVal Raw", "R ZN4PVal Raw "};
constexpr int kPadRowsY = 644;
constexpr const char* kPadLabels[2][3] = {{"L GetTickCount 30", "L GetTickCount 45", "L GetTickCount 60"},
                                          {"R GetTickCount 30", "R GetTickCount 45", "R GetTickCount 60"}};

// The alignment is a setting of the font manager that lasts beyond a print, so it is set before
// each one. It is left at right-aligned.
void PrintRow(int y, const char* label, int value) {
    FontManager::SetAlign(TextAlign::kLeft);
    FontManager::PrintColor(kLabelX, y, developer::kWhite, "%s", label);
    FontManager::SetAlign(TextAlign::kRight);
    FontManager::PrintColor(kValueX, y, developer::kWhite, "%d", value);
}

}  // namespace

// A knob without an entry in the history reads as 0.
std::uint16_t KnobReading(Knob knob) {
    const auto& knobs = IO::GetDeviceHub().GetGameInput().GetRawHistory().knob;
    const auto index = static_cast<std::size_t>(knob);
    return index < knobs.size() ? knobs[index].current : 0;
}

int RawKnobReading(Knob knob) {
    constexpr int kRawCentre = 32767;
    // Widened to int before the subtraction, so readings below the centre come out negative: 0
    // gives -32767 and 65535 gives 32768.
    return static_cast<int>(KnobReading(knob)) - kRawCentre;
}

std::string DebugInputLine() {
    std::string line;
    for (const auto& [id, letter] : kOperatorSwitches)
        line += IO::GetSwitchState(id).IsHeld() ? letter : '-';
    line += " V-L:" + std::to_string(KnobReading(Knob::Left));
    line += " V-R:" + std::to_string(KnobReading(Knob::Right));
    line += " BT: ";
    // A button that is up leaves a space, so each letter keeps its column.
    for (const auto& [id, letter] : kButtons)
        line += IOUtility::IsHeld(id) ? letter : ' ';
    line += " NP: ";
    for (int key = 0; key <= kTenKeyVoid; ++key) {
        if (!IOUtility::IsTenKeyDown(key))
            continue;
        // Keys are added only while down, so this part varies in length: keys 3 and 10 together
        // give "3Z".
        line += key == kTenKeyDoubleZero ? 'Z' : key == kTenKeyVoid ? 'V' : static_cast<char>('0' + key);
    }
    return line;
}

bool DebugInputTest::Update() {
    developer::DrawPageText(0, 0, DebugInputLine().c_str());
    return developer::IsBackCombination();
}

// Turns movement into whole ticks and keeps the rest. With a divisor of 4, two deltas of 3 give 0
// ticks with 3 left, then 6 / 4 = 1 tick with 2 left. Division truncates towards zero, so turning
// the other way gives the same numbers with a minus sign. The divisor must not be 0.
void NewIOGetTickCountTest::KnobTickCounter::Feed(int delta) {
    stillFrames = delta == 0 ? stillFrames + 1 : 0;
    // A remainder survives 119 still frames in a row and is dropped on the 120th. A slow turn thus
    // still adds up, while an old rest does not count towards a later turn.
    const int carry = delta == 0 && stillFrames >= kStillFramesToForget ? 0 : remainder;
    ticks = (carry + delta) / divisor;
    remainder = (carry + delta) % divisor;
}

bool NewIOGetTickCountTest::Update() {
    // Each counter reads its knob with a reader of its own, as the page's opening found it.
    const bool reported = IO::GetDeviceHub().GetGameInput().HasNewSamples();
    for (const KnobRows& rows : kKnobRows) {
        KnobTickCounter& counter = m_counters[static_cast<std::size_t>(rows.knob)];
        counter.Feed(counter.reader.Read(IOUtility::GetAnalogKnobValue(rows.knob), reported));
    }
    return developer::IsBackCombination();
}

void NewIOGetTickCountTest::Draw() {
    for (const KnobRows& rows : kKnobRows) {
        const auto index = static_cast<std::size_t>(rows.knob);
        int y = rows.y;
        for (int i = 0; i < 3; ++i, y += kRowStep)
            PrintRow(y, rows.tickLabels[i], IOUtility::GetKnobDelta(rows.knob, kResolutions[i]));
        // The loop has left `y` on the fourth row, so this row prints without a step and the ones
        // below step first.
        PrintRow(y, kRawLabels[index], RawKnobReading(rows.knob));
        PrintRow(y += kRowStep, rows.valueLabel,
                 static_cast<int>(IOUtility::GetAnalogKnobValue(rows.knob)) - kKnobCentre);
        // Keeps the low 16 bits and reads them as signed, so 0xFFFF prints as -1.
        PrintRow(y += kRowStep, rows.diffLabel,
                 static_cast<std::int16_t>(IOUtility::GetAnalogKnobDelta(rows.knob) & 0xFFFF));
        PrintRow(y += kRowStep, rows.counterLabel, m_counters[index].ticks);
    }
    int y = kPadRowsY;
    for (const Knob knob : {Knob::Left, Knob::Right}) {
        for (int i = 0; i < 3; ++i, y += kRowStep)
            PrintRow(y, kPadLabels[static_cast<std::size_t>(knob)][i],
                     IOUtility::GetKnobTicksForTest(knob, kResolutions[i]));
    }
}

}  // namespace DustmereTest
