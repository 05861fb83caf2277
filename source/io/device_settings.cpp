/*
 * Joins the cabinet settings to the device hub in both directions. ConnectSettingsToDevices hands
 * gamedata an adapter, whose calls fetch the camera or printer anew each time, so neither is kept
 * between calls. Either may be missing: such a call then does nothing or gives an empty list, 0 or
 * false. CountSwitchPresses and IsPrintingAllowed go the other way and look the settings up, doing
 * nothing or refusing while there are none.
 */
#include "io/device_settings.h"

#include <limits>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "io/input.h"
#include "io/volumes.h"
#include "qzio/hub/device_hub.h"

namespace IOUtility {
namespace {

/// In the order of the operator's counters.
constexpr Switch kCountedSwitches[] = {Switch::Start, Switch::BtA, Switch::BtB, Switch::BtC,
                                       Switch::BtD,   Switch::FxL, Switch::FxR};

class HubDevices final : public gamedata::ICabinetDevices {
public:
    void EnsureDeviceHub() override { IO::GetDeviceHub(); }

    std::vector<IndexedCameraProperty> GetCameraProperties() override {
        std::vector<IndexedCameraProperty> properties;
        if (const IO::ICamera* camera = IO::GetDeviceHub().GetCamera()) {
            for (const auto& [index, value, automatic] : camera->ListProperties())
                properties.push_back({index, {value, automatic}});
        }
        return properties;
    }

    std::uint32_t GetCameraId() override { return IO::GetDeviceHub().GetCameraUsbId(); }

    void SetCameraProperty(int index, CameraProperty setting) override {
        if (IO::ICamera* camera = IO::GetDeviceHub().GetCamera())
            camera->SetProperty({index, setting.value, setting.automatic});
    }

    void SetPrinterEnabled(bool enabled) override {
        if (IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter())
            printer->ApplyPrintingEnabled(enabled);
    }

    std::uint8_t GetPrintSettingFlags() override {
        const IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter();
        return printer ? printer->GetPrintSettingFlags() : 0;
    }

    // The Recorder switch overrules the Headphones switch here; IsHeadphoneJackHeld reports the
    // Headphones switch alone.
    bool AreHeadphonesPluggedIn() override { return IsHeld(Switch::Headphones) && !IsHeld(Switch::Recorder); }
    bool IsHeadphoneJackHeld() override { return IsHeld(Switch::Headphones); }

    // The qualified name matters: a bare SetHeadphoneVolume would find this member and call itself
    // without end.
    void SetHeadphoneVolume(int step) override { IOUtility::SetHeadphoneVolume(step); }

    bool PollPrinter() override {
        IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter();
        return printer && printer->RequestStatus();
    }

    void SetKnobCalibration(int knob, std::uint32_t minimum, std::uint32_t maximum) override {
        IO::GetDeviceHub().GetInputSwitchDevice().GetCalibration(knob) = {minimum, maximum};
    }
};

}  // namespace

void ConnectSettingsToDevices() {
    // Static, so the pointer handed over stays valid after this function returns.
    static HubDevices devices;
    gamedata::SetCabinetDevices(&devices);
}

void CountSwitchPresses() {
    auto* settings = gamedata::FindGameData<CCabinetSettingGameData>();
    if (!settings)
        return;
    // The index ties each switch to its stored counter, so reordering kCountedSwitches would add
    // presses to another button's count.
    for (std::size_t i = 0; i < std::size(kCountedSwitches); ++i) {
        std::uint32_t& presses = settings->switchCounters.presses[i];
        // A full counter stays at its maximum; one more increment would wrap it to 0.
        if (IsTriggered(kCountedSwitches[i]) && presses < std::numeric_limits<std::uint32_t>::max())
            ++presses;
    }
}

bool IsPrintingAllowed() {
    const auto* settings = gamedata::FindGameData<CCabinetSettingGameData>();
    return settings && GetEffectivePrinterUse(settings->printer);
}

}  // namespace IOUtility
