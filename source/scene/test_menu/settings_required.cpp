/*
 * Tells which settings are still owed, from values kept in memory. Two of them are read from the
 * cabinet record on first use and then held until a call here replaces them, while the virtual
 * coin flags start clear and are changed through the reference handed out.
 */
#include "scene/test_menu/settings_required.h"

#include <algorithm>
#include <optional>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "platform/region.h"
#include "platform/text/sjis.h"

namespace {

std::optional<bool> g_calibrationRequired;
std::optional<std::uint32_t> g_updateParts;

}  // namespace

namespace test_menu {

bool IsCalibrationRequired() {
    // A stored maximum of 0 counts as never calibrated. Later changes to the record show only
    // through SetCalibrationRequired.
    if (!g_calibrationRequired)
        g_calibrationRequired = gamedata::GameData<CCabinetSettingGameData>().io.maximum[0] == 0;
    return *g_calibrationRequired;
}

void SetCalibrationRequired(bool required) {
    g_calibrationRequired = required;
}

const char* PleaseSetMarker() {
    return platform::IsJapanRegion() ? ">>>                           <<<<<< - 設定してください"_sjis
                                     : ">>>                           <<<<<< - PLEASE SET";
}

}  // namespace test_menu

std::array<bool, 4>& VirtualCoinAttentionFlags() {
    static std::array<bool, 4> flags{};
    return flags;
}

bool IsVirtualCoinSettingRequired() {
    return std::ranges::any_of(VirtualCoinAttentionFlags(), [](bool flag) { return flag; });
}

namespace test_menu {

std::uint32_t GetSettingsUpdateParts() {
    if (!g_updateParts) {
        const SettingsUpdateRequest& request = gamedata::GameData<CCabinetSettingGameData>().updateRequest;
        // Without a pending request a leftover mask counts as 0.
        g_updateParts = request.pending ? request.mask : 0;
    }
    return *g_updateParts;
}

void ClearSettingsUpdateParts() {
    // Storing 0 instead of emptying the optional keeps the next call from reading the record
    // again.
    g_updateParts = 0;
}

}  // namespace test_menu
