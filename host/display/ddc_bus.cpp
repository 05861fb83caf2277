#include "host/display/ddc_bus.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "host/zel/time.h"

namespace display {

namespace {

constexpr std::uint8_t kSourceAddress = 0x51;
constexpr std::uint8_t kHostAddress = 0x50;
constexpr std::uint8_t kSetOpcode = 0x03;
constexpr std::uint8_t kGetOpcode = 0x01;
constexpr std::uint8_t kReplyOpcode = 0x02;
constexpr std::uint8_t kLengthFlag = 0x80;
constexpr std::uint8_t kUnsupported = 0x01;
constexpr std::size_t kSetLength = 6;
constexpr std::size_t kGetLength = 4;
constexpr std::size_t kReplyLength = 11;
constexpr std::uint16_t kMaximum = 100;

/// The codes that a monitor has, at their factory values.
const std::map<std::uint8_t, std::uint16_t> kFactoryValues = {
    {0x10, 80}, {0x12, 50}, {0x16, 50}, {0x18, 50}, {0x1A, 50}};

struct MonitorState {
    std::map<std::uint8_t, std::uint16_t> values = kFactoryValues;
    std::optional<std::uint8_t> requested;
};

struct Bus {
    std::mutex mutex;
    std::map<DisplayId, MonitorState> monitors;
    std::vector<VcpWrite> writes;
};

Bus& GetBus() {
    static Bus bus;
    return bus;
}

bool IsActive(DisplayId display) {
    const std::vector<Monitor> monitors = GetMonitors();
    return std::ranges::any_of(
        monitors, [&](const Monitor& monitor) { return monitor.active && monitor.mode.displayId == display; });
}

std::uint8_t Checksum(std::uint8_t seed, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes)
        seed ^= byte;
    return seed;
}

}  // namespace

bool I2CWrite(DisplayId display, std::uint8_t address, std::span<const std::uint8_t> registerBytes,
              std::span<const std::uint8_t> data) {
    if (address != kDdcWriteAddress || registerBytes.size() != 1 || registerBytes[0] != kSourceAddress ||
        data.size() < 2 || !IsActive(display))
        return false;
    // The checksum covers the destination and the source as well.
    if (Checksum(kDdcWriteAddress ^ kSourceAddress, data.first(data.size() - 1)) != data.back())
        return false;
    const std::size_t length = data[0] & ~kLengthFlag;
    Bus& bus = GetBus();
    const std::scoped_lock lock(bus.mutex);
    MonitorState& monitor = bus.monitors[display];
    if (data[1] == kSetOpcode && data.size() == kSetLength && length == kSetLength - 2) {
        const std::uint8_t code = data[2];
        const auto value = static_cast<std::uint16_t>(data[3] << 8 | data[4]);
        if (auto entry = monitor.values.find(code); entry != monitor.values.end())
            entry->second = std::min(value, kMaximum);
        bus.writes.push_back({display, code, value, zel_time_tick_msec()});
        return true;
    }
    if (data[1] == kGetOpcode && data.size() == kGetLength && length == kGetLength - 2) {
        monitor.requested = data[2];
        return true;
    }
    return false;
}

bool I2CRead(DisplayId display, std::uint8_t address, std::span<std::uint8_t> data) {
    if (address != kDdcReadAddress || data.size() != kReplyLength || !IsActive(display))
        return false;
    Bus& bus = GetBus();
    const std::scoped_lock lock(bus.mutex);
    MonitorState& monitor = bus.monitors[display];
    if (!monitor.requested)
        return false;
    const std::uint8_t code = *std::exchange(monitor.requested, std::nullopt);
    const auto entry = monitor.values.find(code);
    const std::uint16_t value = entry != monitor.values.end() ? entry->second : 0;
    const std::uint16_t maximum = entry != monitor.values.end() ? kMaximum : 0;
    const std::uint8_t reply[kReplyLength] = {kDdcWriteAddress,
                                              kLengthFlag | 8,
                                              kReplyOpcode,
                                              entry != monitor.values.end() ? std::uint8_t{0} : kUnsupported,
                                              code,
                                              0,
                                              static_cast<std::uint8_t>(maximum >> 8),
                                              static_cast<std::uint8_t>(maximum),
                                              static_cast<std::uint8_t>(value >> 8),
                                              static_cast<std::uint8_t>(value),
                                              0};
    std::ranges::copy(reply, data.begin());
    data[kReplyLength - 1] = Checksum(kHostAddress, std::span<const std::uint8_t>(reply, kReplyLength - 1));
    return true;
}

std::vector<VcpWrite> TakeVcpWrites() {
    Bus& bus = GetBus();
    const std::scoped_lock lock(bus.mutex);
    return std::exchange(bus.writes, {});
}

std::uint16_t GetVcpValue(DisplayId display, std::uint8_t code) {
    Bus& bus = GetBus();
    const std::scoped_lock lock(bus.mutex);
    const auto& values = bus.monitors[display].values;
    const auto entry = values.find(code);
    return entry != values.end() ? entry->second : 0;
}

void ResetVcpValues() {
    Bus& bus = GetBus();
    const std::scoped_lock lock(bus.mutex);
    bus.monitors.clear();
    bus.writes.clear();
}

}  // namespace display
