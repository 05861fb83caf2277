#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gamedata {

// What the rules and scenes ask about the cabinet and where it stands. The region is in platform/region.h.

enum class TestLocationKind : std::uint32_t { None = 0, First = 1, Second = 2 };

}  // namespace gamedata

/// Whether the cabinet's location id is that of the setting "TEST_LOCATION_1" or "TEST_LOCATION_2".
gamedata::TestLocationKind GetTestLocationKind();
/// Whether the cabinet can be reached from outside its shop.
bool HasNetworkProperty();
bool IsMatchingEventEnabled();
/// An operation mode other than the normal one, or free play.
bool IsNonStandardOperation();
/// Whether the platform was started from a local bootstrap.
bool IsLocalStrapBoot();

/// The version word of the installed data; "-" when it has none.
const std::string& GetRomVersionText();
/// Which of the marker files "ac1" to "ac3" lies beside the game; 0 for none.
int GetAcMarkerNumber();

/// Also asks the printer for a fresh status.
bool IsCardPrinterAvailable();
/// What the operator should do about a status code, in the region's language; empty for 0 and unknown codes.
const char* GetPrinterStatusMessage(int code);

/// A news text with each "[val NAME]" replaced by its value, or by nothing for an unknown name. At most 1023 bytes.
std::string ExpandValuePlaceholders(std::string_view text);
