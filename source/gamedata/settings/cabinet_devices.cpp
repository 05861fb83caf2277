/*
 * Passes cabinet settings on to the connected devices through one shared pointer, and reads the
 * camera's own settings back as defaults. While the pointer is null, the apply functions do
 * nothing and the camera reset still chooses a framing.
 */
#include "gamedata/settings/cabinet_devices.h"

namespace {

gamedata::ICabinetDevices* g_devices = nullptr;

struct CameraFraming {
    std::uint32_t cameraId, scalePercent, offsetX, offsetY;
};

/// The last row also serves any camera that is not listed.
constexpr std::array<CameraFraming, 2> kCameraFramings = {{{0x05A39230, 50, 320, 220}, {0x288C0002, 100, 0, 0}}};

const CameraFraming& FindFraming(std::uint32_t cameraId) {
    for (const CameraFraming& framing : kCameraFramings) {
        if (framing.cameraId == cameraId)
            return framing;
    }
    return kCameraFramings.back();
}

}  // namespace

namespace gamedata {

void SetCabinetDevices(ICabinetDevices* devices) {
    // Only the pointer is kept and nothing here deletes it, so the object must outlive its use or
    // be replaced with null first.
    g_devices = devices;
}

ICabinetDevices* GetCabinetDevices() {
    return g_devices;
}

}  // namespace gamedata

void EnsureDeviceHub() {
    if (g_devices)
        g_devices->EnsureDeviceHub();
}

void ResetCameraSettings(gamedata::CameraSettings& camera) {
    // Stays 0 without devices; no row lists 0, so the last one gives 100 percent and no offset.
    std::uint32_t cameraId = 0;
    if (g_devices) {
        g_devices->EnsureDeviceHub();
        for (const auto& [index, setting] : g_devices->GetCameraProperties()) {
            // An index outside 0 to 9 would write past the array. Properties that the camera
            // doesn't report keep their earlier values.
            if (index >= 0 && index < gamedata::CameraSettings::kPropertyCount)
                camera.properties[index] = setting;
        }
        cameraId = g_devices->GetCameraId();
    }
    const CameraFraming& framing = FindFraming(cameraId);
    camera.scalePercent = framing.scalePercent;
    camera.offsetX = framing.offsetX;
    camera.offsetY = framing.offsetY;
}

void ApplyCameraSettings(const gamedata::CameraSettings& camera) {
    if (!g_devices)
        return;
    // A camera takes a value only while the property is manual, so that comes first.
    for (int index = 0; index < gamedata::CameraSettings::kPropertyCount; ++index) {
        g_devices->SetCameraProperty(index, {camera.properties[index].value, false});
        // Sets the stored mode again, as the call before left the property manual.
        g_devices->SetCameraProperty(index, camera.properties[index]);
    }
}

void ApplyPrinterSettings(const gamedata::PrinterSettings& printer) {
    if (g_devices)
        g_devices->SetPrinterEnabled(printer.usePrinter);
}

void ApplyIoCalibration(const gamedata::IoCalibration& io) {
    if (!g_devices)
        return;
    // Of the four stored inputs, only the first two are knobs.
    for (int knob = 0; knob < gamedata::IoCalibration::kKnobCount; ++knob)
        g_devices->SetKnobCalibration(knob, io.minimum[knob], io.maximum[knob]);
}
