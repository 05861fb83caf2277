#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace CoinConsumeComponents {

enum class VorlixColour : std::uint32_t { Gray = 0, Green = 1, Red = 2, Yellow = 3 };
inline constexpr int kVorlixColourCount = 4;

/// The numbered messages of the e-money window; the item generators show them too.
namespace VorlixMessage {
inline constexpr int kNone = 0;
inline constexpr int kCheckingIn = 1;
inline constexpr int kCheckedIn = 2;
inline constexpr int kNotUsable = 3;
inline constexpr int kMaintenance = 4;
inline constexpr int kChecking = 5;
inline constexpr int kUsed = 6;
inline constexpr int kCheckFailed = 7;
inline constexpr int kBalanceTooLow = 8;
inline constexpr int kCheckFailedMaintenance = 9;
inline constexpr int kOverNotchGame = 10;
inline constexpr int kOverNotchNoMore = 11;
inline constexpr int kCancelled = 12;
inline constexpr int kEnterPin = 13;
inline constexpr int kPleaseWait = 14;
inline constexpr int kPinConfirmed = 15;
inline constexpr int kWrongPin = 16;
inline constexpr int kPinFailed = 17;
inline constexpr int kOverNotchPrint = 18;
inline constexpr int kOverNotchGenerate = 19;
inline constexpr int kCount = 20;
}  // namespace VorlixMessage

/// The answers of the over-the-notch question, as its first value gives them.
enum class VorlixChoice : int { None = 0, Yes = 1, No = 2 };

struct VorlixText {
    std::optional<VorlixColour> colour;  ///< None keeps the window's.
    std::string text;
};

/// The unit of an e-money amount as the cabinet's region reads it.
const char* GetVorlixUnit();

/// The text of a message with its two values; none for a number outside the table.
std::optional<VorlixText> MakeVorlixText(int message, int a, int b);

}  // namespace CoinConsumeComponents
