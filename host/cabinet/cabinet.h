#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/zel/time.h"

/// The one simulated cabinet under both board libraries, as a player or a scenario operates it.
/// Every function may be called from any thread.
namespace cabinet {

/// A moment on the host's monotonic clock. Inputs may be given for the future, in any order; one
/// given for a moment that the board has already sampled shows in the next sample.
using Time = zel::Duration;
using zel::Duration;
using zel::Now;

/// The first seven are the panel's buttons, in the order of their bits and lamps.
enum class Button { Start, BtA, BtB, BtC, BtD, FxL, FxR, Test, Service };
enum class Knob { Left, Right };
enum class Jack { Empty, Headphones, Recorder };

inline constexpr int kPanelButtonCount = 7;
inline constexpr int kButtonCount = 9;
inline constexpr int kKnobCount = 2;
inline constexpr int kUnitsPerTurn = 65536;
/// The reader's pad: the ten digits, then "00" and the blank key.
inline constexpr int kTenKeyCount = 12;
inline constexpr int kLedChannelCount = 34;
inline constexpr int kTapeCount = 10;

/// Looks up "START", "BT-A".."BT-D", "FX-L", "FX-R", "TEST" or "SERVICE".
std::optional<Button> FindButton(std::string_view name);
/// Looks up "VOL-L" or "VOL-R".
std::optional<Knob> FindKnob(std::string_view name);

/// A member card. Ids that begin with E0 are ISO 15693 cards, all others FeliCa cards.
struct Card {
    std::array<std::uint8_t, 8> id{};

    bool IsFelica() const;
    std::string ToText() const;
    /// Reads exactly 16 hexadecimal digits.
    static std::optional<Card> FromText(std::string_view text);

    bool operator==(const Card&) const = default;
};

/// A press shorter than the board's sampling step still shows in one sample.
void SetButton(Button button, bool down, Time at = Now());
/// Turns evenly by `units` (positive is clockwise) during `duration`; overlapping turns add up.
void TurnKnob(Knob knob, int units, Duration duration, Time at = Now());
/// Keeps the knob turning from `at` on, in place of every spin asked for that time or later, after turning it by
/// `leadUnits` at once. Speed 0 stops it.
void SpinKnob(Knob knob, double unitsPerSecond, Time at = Now(), int leadUnits = 0);
/// Keys outside 0..11 are ignored.
void SetTenKey(int key, bool down, Time at = Now());
/// False when the blocker is closed and the coin falls through.
bool InsertCoin();
/// Lays a card on the reader or, with nothing, lifts it.
void SetCard(std::optional<Card> card);
std::optional<Card> GetCard();
void SetJack(Jack jack);

/// What the game shows and drives, whichever board it came through.
struct Outputs {
    std::array<bool, kPanelButtonCount> buttonLamps{};
    /// The older board's brightness channels.
    std::array<std::uint8_t, kLedChannelCount> ledChannels{};
    /// The newer board's tapes, three bytes (red, green, blue) per LED; empty until first sent.
    std::array<std::vector<std::uint8_t>, kTapeCount> tapes;
    /// How often each tape was sent.
    std::array<int, kTapeCount> tapeWrites{};
    /// 0xRRGGBB.
    std::uint32_t readerLed = 0;
    bool coinBlockerOpen = true;
    /// The reading of the mechanical coin counter.
    int coinMeter = 0;
    /// Zero while the hardware watchdog is off.
    std::chrono::milliseconds watchdog{};
    int ioResets = 0;
};

Outputs GetOutputs();

/// The names of the cabinet computer's serial ports.
std::vector<std::string> ListSerialPorts();

/// The rotation rate that the system drive reports for itself; nothing when it does not answer.
std::optional<int> QueryDriveRotationRate();
inline constexpr int kSolidStateRotationRate = 1;

/// Back to a cabinet that nobody has touched. No board may be open.
void Reset();

}  // namespace cabinet
