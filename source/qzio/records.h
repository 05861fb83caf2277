#pragma once

#include <array>
#include <cstdint>
#include <span>

// What the boards report and are told, whichever generation they are.
namespace qzio {

/// In the order of the bits of Sample::buttons and of the button lamps.
enum class Button : std::uint32_t { Start, BtA, BtB, BtC, BtD, FxL, FxR };

inline constexpr std::uint32_t kButtonCount = 7;
inline constexpr std::uint32_t kKnobCount = 2;
inline constexpr std::uint32_t kCoinSlotCount = 4;
inline constexpr std::uint32_t kJackCount = 4;
inline constexpr std::uint32_t kLedGroupCount = 5;
inline constexpr std::uint32_t kPopLedCount = 3;

/// Keys 0 to 9 of the ten-key are the digits.
inline constexpr int kTenKeyCount = 12;
inline constexpr int kTenKeyDoubleZero = 10;
inline constexpr int kTenKeyVoid = 11;
/// Only the sub-monitor's on-screen pad has it: it clears what was typed.
inline constexpr int kTenKeyDelete = 12;

constexpr std::uint32_t ButtonBit(Button button) {
    return 1U << static_cast<std::uint32_t>(button);
}

/// The control panel at one millisecond.
struct Sample {
    /// On the clock of native::GetTimeMs64; strictly rising over the samples of one source.
    std::uint64_t time = 0;
    /// Left and right; a whole turn is 65536.
    std::array<std::uint16_t, kKnobCount> knob{};
    std::uint32_t buttons = 0;

    bool IsPressed(Button button) const { return (buttons & ButtonBit(button)) != 0; }
};

/// The samples since the previous poll, oldest first.
using GameInputRecord = std::span<const Sample>;

struct CoinSlot {
    /// Coins accepted since the driver started.
    std::uint32_t coinCount = 0;
    bool coinSwitch = false;
    bool blockerOpen = false;
    bool auxiliary = false;
    /// While set, each coin also advances the mechanical counter.
    bool counterEnabled = false;
};

struct ArcadeCommonRecord {
    bool test = false;
    bool service = false;
    /// No board has these.
    std::array<bool, 3> furtherSwitches{};
    /// The boards fill slot 0 only.
    std::array<CoinSlot, kCoinSlotCount> slot{};
};

struct NumPadRecord {
    std::array<bool, kTenKeyCount> key{};
};

enum class JackState : std::uint32_t { None = 0, First = 1, Second = 2 };

struct SoundJackRecord {
    std::array<JackState, kJackCount> jack{};
};

enum class CardKind : std::uint32_t { None = 0, Iso15693 = 1, Felica = 2 };

struct CardId {
    CardKind kind = CardKind::None;
    std::array<std::uint8_t, 8> id{};

    bool IsCard() const { return kind != CardKind::None; }
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

/// The newer cabinet's LEDs form one frame, cut into tapes.
inline constexpr std::uint32_t kTapeCount = 10;
inline constexpr std::size_t kTapeLedCount = 428;
using TapeFrame = std::array<Rgb, kTapeLedCount>;

struct TapeRange {
    std::size_t start;
    std::size_t count;
};

/// An unknown tape is empty and lies at the end of the frame.
constexpr TapeRange GetTapeRange(std::uint32_t tape) {
    constexpr TapeRange kTapes[kTapeCount] = {{0, 74},   {74, 12},  {86, 12},  {98, 56},  {154, 56},
                                              {210, 94}, {304, 12}, {316, 12}, {328, 14}, {342, 86}};
    return tape < kTapeCount ? kTapes[tape] : TapeRange{kTapeLedCount, 0};
}

constexpr std::span<Rgb> GetSegmentSpan(TapeFrame& frame, std::uint32_t tape) {
    return std::span(frame).subspan(GetTapeRange(tape).start, GetTapeRange(tape).count);
}

}  // namespace qzio
