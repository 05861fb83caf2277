#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/display/monitors.h"
#include "qz2d/layers/primitives.h"
#include "scene/developer/test_page.h"

namespace DustmereTest {

/// Sends a monitor one value of the VESA control set. False when the transfer failed.
bool SetVcpFeature(display::DisplayId display, std::uint8_t code, std::uint16_t value);

/// The control values of one monitor that answered, and the values to be written, at most one every 30 ms.
class VcpController {
public:
    struct Value {
        std::uint8_t code = 0;
        std::uint32_t value = 0;
        std::uint32_t maximum = 0;
        bool found = false;
    };

    /// Reads every value that the page shows; a code that gets no good reply is left out.
    explicit VcpController(display::DisplayId display);
    /// Writes what is still pending, 60 ms apart.
    ~VcpController();
    VcpController(const VcpController&) = delete;
    VcpController& operator=(const VcpController&) = delete;

    /// Once a frame: writes one pending value that differs, round robin, unless the last write is too recent.
    void Update();
    /// The pending value, else the current one.
    Value Get(std::uint8_t code) const;
    void SetPending(std::uint8_t code, std::uint32_t value) { m_pending[code] = value; }

private:
    struct Entry {
        std::uint8_t code;
        std::uint32_t current;
        std::uint32_t maximum;
    };

    display::DisplayId m_display;
    std::vector<Entry> m_entries;
    std::uint32_t m_roundRobin = 0;
    std::map<std::uint8_t, std::uint32_t> m_pending;
    std::int64_t m_lastWriteMs = 0;
};

/// The bytes of a Set VCP Feature after the source address, with their checksum.
std::array<std::uint8_t, 6> MakeSetVcpMessage(std::uint8_t code, std::uint16_t value);

/// "NVAPI I2C DDC/CI MCCS Test": brightness, contrast and the colour gains of every monitor, changed with the knobs
/// and buttons and written back to the monitors, beside colour ramps on both screens.
class NvapiI2CDdcCiMccsTest final : public ITest {
public:
    ~NvapiI2CDdcCiMccsTest() override;
    /// From any thread: the texture of the sub screen's font set, which the page draws its values into as well, made
    /// ahead with the glyphs of its labels and values and room for their layouts: its first frame would otherwise make
    /// them all.
    static void PrepareTexts();

    void Init() override;
    bool Update() override;
    void Draw() override;

private:
    struct MonitorItem {
        VcpController* controller;
        std::uint8_t code;
        std::string label;
        std::uint32_t openingValue;
    };

    std::vector<std::unique_ptr<VcpController>> m_controllers;
    std::array<QZ2D::CBoxFillPrim, 2> m_ramps;
    std::vector<MonitorItem> m_items;
    int m_cursor = 0;
};

}  // namespace DustmereTest
