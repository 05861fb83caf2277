/*
 * Drives the cabinet's input and lights in three calls: Update refreshes knob ticks, reader light,
 * headphone volume and press counters, FlushLights sends what the scenes requested, and Reset puts
 * the shared state back to its defaults.
 */
#include "io/io_utility.h"

#include "io/card.h"
#include "io/device_settings.h"
#include "io/knob_tracker.h"
#include "io/lamps.h"
#include "io/led/patterns.h"
#include "io/led/reader_led.h"
#include "io/led/tape.h"
#include "io/led/zones.h"
#include "io/pads.h"
#include "io/volumes.h"
#include "qzio/hub/device_hub.h"

namespace IOUtility {

void Update() {
    GetKnobTracker().Update();
    GetCardReaderLedUpdater().Update();
    UpdateHeadphoneVolume();
    CountSwitchPresses();
}

void FlushLights() {
    const IO::CDeviceHub& hub = IO::GetDeviceHub();
    UpdateButtonLamps(GetButtonLamps(), hub.GetGameInput());
    Led::WLK::FlushChannels(GetWLKLedControl(), hub.GetLedWLK());
    FlushLedZones(GetLedColorQueue(), hub.GetLedQXR());
    FlushPopLeds(GetPopLedRequests(), hub.GetPopLedQXR());
}

void Reset() {
    GetKnobTracker() = {};
    io::ResetPads();
    ForgetHeldCard();
    GetButtonLamps() = {};
    GetLedColorQueue() = {};
    GetPopLedRequests() = {};
    GetWLKLedControl() = {};
    GetCardReaderLedUpdater() = {};
    ResetLedPattern();
    // An empty query counts as no failed print, and setting it drops whatever the old one
    // captured.
    SetFailedPrintQuery({});
    GetOutputVolumes() = {};
    GetHeadphoneVolumeRamp() = {};
}

}  // namespace IOUtility
