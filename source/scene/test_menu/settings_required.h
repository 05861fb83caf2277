#pragma once

#include <array>
#include <cstdint>

// Settings that the operator owes before the cabinet may leave the test mode. Main thread only.

namespace test_menu {

/// Set while the knobs have never been calibrated; the calibration page sets it anew on every save.
bool IsCalibrationRequired();
void SetCalibrationRequired(bool required);

/// The blinking marker that frames the label of a row whose setting is owed.
const char* PleaseSetMarker();

}  // namespace test_menu

/// Tax rate, then price patterns 1 to 3: a set flag asks the operator to visit that page.
std::array<bool, 4>& VirtualCoinAttentionFlags();
bool IsVirtualCoinSettingRequired();

namespace test_menu {

/// The parts that a settings update still has to renew, 0 when none: bit 2 the coin options, 4 the e-money prices.
std::uint32_t GetSettingsUpdateParts();
/// After the update has been made.
void ClearSettingsUpdateParts();

}  // namespace test_menu
