#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/display/monitors.h"

/// The monitors' DDC/CI, as the graphics driver passes I2C transfers on to each display's DDC bus. Every active
/// monitor answers Get and Set VCP Feature for brightness, contrast and the red, green and blue gains, each 0 to 100,
/// and keeps what it is set to. Any thread may call.
namespace display {

inline constexpr std::uint8_t kDdcWriteAddress = 0x6E;
inline constexpr std::uint8_t kDdcReadAddress = 0x6F;

/// One transfer to a monitor: the register byte (DDC/CI's source address) and the message after it. False for a
/// display that is not active, another device address or a message whose checksum does not hold.
bool I2CWrite(DisplayId display, std::uint8_t address, std::span<const std::uint8_t> registerBytes,
              std::span<const std::uint8_t> data);
/// The monitor's reply to its last Get VCP Feature request. False when none is waiting.
bool I2CRead(DisplayId display, std::uint8_t address, std::span<std::uint8_t> data);

/// A Set VCP Feature that reached a monitor, for tests.
struct VcpWrite {
    DisplayId display = kNoDisplay;
    std::uint8_t code = 0;
    std::uint16_t value = 0;
    std::int64_t tickMs = 0;  ///< On the host clock.
};
/// The writes since the last call.
std::vector<VcpWrite> TakeVcpWrites();
/// What a monitor holds; 0 for a code it does not have.
std::uint16_t GetVcpValue(DisplayId display, std::uint8_t code);
/// Every monitor goes back to its factory values.
void ResetVcpValues();

}  // namespace display
