/*
 * Passes coin queries and switches on to the hub's arcade board; all but the total count address
 * one fixed slot.
 */
#include "io/coins.h"

#include "qzio/api/arcade_common.h"
#include "qzio/hub/device_hub.h"

namespace IOUtility {
namespace {

constexpr std::uint32_t kCoinSlot = 0;

}  // namespace

std::uint32_t GetCoinCount() {
    return IO::GetDeviceHub().GetArcadeCommon().GetCoinCount();
}

bool IsCoinInserted() {
    const auto& coins = IO::GetDeviceHub().GetArcadeCommon().GetCoinState(kCoinSlot);
    // Compared as unequal, so several coins in one frame still give a single true.
    return coins.count != coins.previousCount;
}

void SetCoinBlocker(bool open) {
    IO::GetDeviceHub().GetArcadeCommon().SetCoinBlocker(kCoinSlot, open);
}

void SetCoinCounterEnabled(bool enabled) {
    IO::GetDeviceHub().GetArcadeCommon().SetCoinCounter(kCoinSlot, enabled);
}

}  // namespace IOUtility
