#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "qzio/records.h"

/// A device that the hub updates once per frame.
class CIODeviceBase {
public:
    virtual ~CIODeviceBase() = default;

    virtual bool Open();
    /// Also disables the device.
    virtual void Close();
    virtual void Update() = 0;

    bool IsActive() const { return m_active; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_active = false;
    bool m_enabled = false;
};

/// The operator's switches as bits, and the knob calibration. The main flow enables it for the scenes that take
/// the player's input.
class CInputSwitchDevice final : public CIODeviceBase {
public:
    static constexpr std::uint32_t kTest = 0x4000;
    static constexpr std::uint32_t kService = 0x8000;
    static constexpr std::uint32_t kCoin = 0x1000000;

    /// The lowest and highest reading that the operator's calibration saw.
    struct KnobCalibration {
        std::uint32_t minimum = 0;
        std::uint32_t maximum = 0;
    };

    void Update() override;

    std::uint32_t GetTriggeredBits() const { return m_triggered; }
    std::uint32_t GetHeldBits() const { return m_held; }
    KnobCalibration& GetCalibration(std::size_t knob) { return m_calibration.at(knob); }

private:
    std::uint32_t m_triggered = 0;
    std::uint32_t m_held = 0;
    std::array<KnobCalibration, qzio::kKnobCount> m_calibration;
};

// What the hub, the settings and the boot need of the devices that are registered with the hub from above.
namespace IO {

class ICardPrinter : public CIODeviceBase {
public:
    /// True when a printer is present and ready.
    virtual bool Boot() = 0;
    virtual bool IsError() const = 0;
    /// Asks for the status to be read at once; true when the last status lets the printer take a job.
    virtual bool RequestStatus() = 0;
    /// The operator's switch for printing.
    virtual void ApplyPrintingEnabled(bool enabled) = 0;
    virtual std::uint8_t GetPrintSettingFlags() const = 0;
    /// 0 for none.
    virtual int GetErrorCode() const = 0;
    virtual int GetLastErrorCode() const = 0;
    /// The cards that the media will still give.
    virtual int GetRemainingCount() const = 0;
};

class ICamera {
public:
    struct Property {
        int index;
        std::int32_t value;
        bool automatic;
    };

    virtual ~ICamera() = default;

    /// True once the capture runs.
    virtual bool Boot() = 0;
    /// Starts the capture again unless it runs.
    virtual bool Open() = 0;
    virtual bool IsReady() const = 0;
    /// The picture properties that the camera has, as they are set now.
    virtual std::vector<Property> ListProperties() const = 0;
    virtual void SetProperty(const Property& property) = 0;
};

/// The sub-monitor's ten-key. Keys are 0 to 11.
class IScreenTenKey {
public:
    virtual ~IScreenTenKey() = default;

    /// Touched in this frame.
    virtual bool IsTriggered(int key) const = 0;
    /// Touched in this frame or still under a finger.
    virtual bool IsDown(int key) const = 0;
};

}  // namespace IO
