/*
 * Carries out what a player or scenario does to the one simulated machine, and reports back what
 * the game drives. The functions reach the shared state through a LockedMachine, mostly a
 * temporary that ends with its statement, and hand results out by value. Button, knob and key
 * input is passed on with its moment rather than applied as a bare current state.
 */
#include "host/cabinet/cabinet.h"

#include "host/cabinet/faults.h"
#include "host/cabinet/machine.h"

#include <algorithm>
#include <charconv>

namespace cabinet {
namespace {

using namespace std::chrono_literals;

// The order must be that of Button, because FindByName turns a position into the enumerator:
// "FX-L" is at index 5, which is Button::FxL.
constexpr std::array<std::string_view, kButtonCount> kButtonNames = {"START", "BT-A", "BT-B", "BT-C",   "BT-D",
                                                                     "FX-L",  "FX-R", "TEST", "SERVICE"};
constexpr std::array<std::string_view, kKnobCount> kKnobNames = {"VOL-L", "VOL-R"};

constexpr std::uint8_t kIso15693Prefix = 0xE0;
/// How long a falling coin holds the coin switch.
constexpr Duration kCoinPulse = 40ms;
constexpr int kHardDiskRotationRate = 7200;

// The match is exact, including case. Enum must count from 0 without gaps, in the order of the
// names.
template <class Enum, std::size_t N>
std::optional<Enum> FindByName(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto found = std::ranges::find(names, name);
    if (found == names.end())
        return std::nullopt;
    return static_cast<Enum>(found - names.begin());
}

}  // namespace

std::optional<Button> FindButton(std::string_view name) {
    return FindByName<Button>(kButtonNames, name);
}

std::optional<Knob> FindKnob(std::string_view name) {
    return FindByName<Knob>(kKnobNames, name);
}

bool Card::IsFelica() const {
    return id[0] != kIso15693Prefix;
}

std::string Card::ToText() const {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : id)
        text += {kDigits[byte / 16], kDigits[byte % 16]};
    return text;
}

std::optional<Card> Card::FromText(std::string_view text) {
    Card card;
    // The length check comes first because the loop below steps through the text in pairs without
    // looking for its end.
    if (text.size() != 2 * card.id.size())
        return std::nullopt;
    const char* pair = text.data();
    for (std::uint8_t& byte : card.id) {
        // Both characters must be consumed: "4G" stops after the 4 and is refused, as is "0x".
        // Lower-case digits are accepted, though ToText writes capitals.
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2)
            return std::nullopt;
        pair += 2;
    }
    return card;
}

void SetButton(Button button, bool down, Time at) {
    LockedMachine()->buttons[static_cast<std::size_t>(button)].Set(down, at);
}

void TurnKnob(Knob knob, int units, Duration duration, Time at) {
    LockedMachine()->knobs[static_cast<std::size_t>(knob)].Turn(units, duration, at);
}

void SpinKnob(Knob knob, double unitsPerSecond, Time at, int leadUnits) {
    LockedMachine()->knobs[static_cast<std::size_t>(knob)].Spin(unitsPerSecond, leadUnits, at);
}

void SetTenKey(int key, bool down, Time at) {
    // The key is used directly as an index, so this range check must stay ahead of the access.
    if (key >= 0 && key < kTenKeyCount)
        LockedMachine()->tenKeys[key].Set(down, at);
}

bool InsertCoin() {
    const Time now = Now();
    const LockedMachine machine;
    // A refused coin leaves both the count and the switch untouched.
    if (!machine->outputs.coinBlockerOpen)
        return false;
    ++machine->coinsAccepted;
    // Both edges are entered at once, the release 40 ms ahead, so nobody has to come back to let
    // the switch go.
    machine->coinSwitch.Set(true, now);
    machine->coinSwitch.Set(false, now + kCoinPulse);
    return true;
}

void SetCard(std::optional<Card> card) {
    LockedMachine()->card = card;
}

std::optional<Card> GetCard() {
    return LockedMachine()->card;
}

void SetJack(Jack jack) {
    LockedMachine()->jack = jack;
}

Outputs GetOutputs() {
    return LockedMachine()->outputs;
}

std::vector<std::string> ListSerialPorts() {
    return {"COM1", "COM2"};
}

std::optional<int> QueryDriveRotationRate() {
    // A silent drive wins over a rotating one when both faults are set.
    if (HasFault(Fault::DriveSilent))
        return std::nullopt;
    return HasFault(Fault::DriveRotating) ? kHardDiskRotationRate : kSolidStateRotationRate;
}

// Assigning a fresh Machine replaces all its state in one step; the faults are kept apart from it
// and need their own clearing.
void Reset() {
    *LockedMachine() = Machine();
    ClearFaults();
}

}  // namespace cabinet
