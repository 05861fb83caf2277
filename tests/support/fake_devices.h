/*
 * Implements the cabinet's device interface in memory. Setters note their values in public fields
 * for a test to check, and most getters answer from fields that the test can fill beforehand.
 * GetPrintSettingFlags and PollPrinter give fixed answers.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "gamedata/settings/cabinet_devices.h"

namespace test {

/// Devices that note what they are set to.
class FakeDevices final : public gamedata::ICabinetDevices {
public:
    void EnsureDeviceHub() override {}
    std::vector<IndexedCameraProperty> GetCameraProperties() override { return cameraProperties; }
    std::uint32_t GetCameraId() override { return cameraId; }
    // The index is noted for every call but the value only for index 7, where each call adds an
    // entry, so that repeated settings can be counted.
    void SetCameraProperty(int index, CameraProperty setting) override {
        cameraPropertiesSet.push_back(index);
        if (index == 7)
            whiteBalance.emplace_back(setting.value, setting.automatic);
    }
    void SetPrinterEnabled(bool enabled) override { printerEnabled = enabled; }
    std::uint8_t GetPrintSettingFlags() override { return 0; }
    // A recorder holds the jack without counting as headphones. To play one, set both flags: this
    // then gives false and IsHeadphoneJackHeld true, whereas recorderPluggedIn alone leaves both
    // false.
    bool AreHeadphonesPluggedIn() override { return headphonesPluggedIn && !recorderPluggedIn; }
    bool IsHeadphoneJackHeld() override { return headphonesPluggedIn; }
    void SetHeadphoneVolume(int step) override { headphoneStep = step; }
    bool PollPrinter() override { return true; }
    void SetKnobCalibration(int knob, std::uint32_t minimum, std::uint32_t maximum) override {
        // For a knob other than 0 or 1, at() throws instead of writing past the array.
        knobs.at(knob) = {minimum, maximum};
    }

    /// As the camera reports them, with an index past the settings' properties.
    std::vector<IndexedCameraProperty> cameraProperties = {{7, {4600, true}}, {10, {1, true}}};
    std::uint32_t cameraId = 0x05A39230;
    /// The index of each property set, in order.
    std::vector<int> cameraPropertiesSet;
    std::vector<std::pair<int, bool>> whiteBalance;
    bool printerEnabled = false;
    bool headphonesPluggedIn = false;
    bool recorderPluggedIn = false;
    int headphoneStep = 0;
    std::array<std::pair<std::uint32_t, std::uint32_t>, 2> knobs{};
};

}  // namespace test
