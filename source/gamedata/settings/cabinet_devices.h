#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/settings/cabinet_blocks.h"

namespace gamedata {

/// The devices that take cabinet settings. Main thread only.
class ICabinetDevices {
public:
    struct IndexedCameraProperty {
        int index;
        CameraProperty setting;
    };

    virtual ~ICabinetDevices() = default;

    /// Builds the device hub when it does not exist yet.
    virtual void EnsureDeviceHub() = 0;
    /// The picture properties that the camera offers, as they are set now; none without a camera.
    virtual std::vector<IndexedCameraProperty> GetCameraProperties() = 0;
    /// The vendor in the high 16 bits, the product in the low.
    virtual std::uint32_t GetCameraId() = 0;
    virtual void SetCameraProperty(int index, CameraProperty setting) = 0;
    /// Sets the card printer's enable switch and raises its update flag.
    virtual void SetPrinterEnabled(bool enabled) = 0;
    /// The card printer's print-setting flags.
    virtual std::uint8_t GetPrintSettingFlags() = 0;
    /// False while a recorder is in the jack.
    virtual bool AreHeadphonesPluggedIn() = 0;
    /// The jack's own switch, whatever is in it.
    virtual bool IsHeadphoneJackHeld() = 0;
    virtual void SetHeadphoneVolume(int step) = 0;
    /// Asks the card printer for a fresh status; true when the last one lets it take a job.
    virtual bool PollPrinter() = 0;
    /// Knob 0 is the left one.
    virtual void SetKnobCalibration(int knob, std::uint32_t minimum, std::uint32_t maximum) = 0;
};

/// Connects the devices, before anything loads or initialises the settings. With null, settings
/// reach no device and there is no camera.
void SetCabinetDevices(ICabinetDevices* devices);
/// Null while none are connected.
ICabinetDevices* GetCabinetDevices();

}  // namespace gamedata

void EnsureDeviceHub();
/// Takes the camera's own settings, and the framing that suits its model.
void ResetCameraSettings(gamedata::CameraSettings& camera);
void ApplyCameraSettings(const gamedata::CameraSettings& camera);
void ApplyPrinterSettings(const gamedata::PrinterSettings& printer);
void ApplyIoCalibration(const gamedata::IoCalibration& io);
