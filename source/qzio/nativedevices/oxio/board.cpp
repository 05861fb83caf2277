/*
 * Connects the older board's library to the device objects that the rest of the program sees. The
 * base class runs the start through BeginInit and WaitForInit; after Ready, Update runs once per
 * frame. It first lets the device objects send their pending outputs, which arrive in the Set
 * methods below, then polls the port and turns the received entries into switch, coin, jack and
 * game input reports. The record m_common is shared by both directions: outputs store the blocker
 * and counter state in it, inputs the rest.
 */
#include "qzio/nativedevices/oxio/board.h"

#include <algorithm>

#include "host/cabinet/oxio.h"

namespace qzio::native::oxio {
namespace {

constexpr std::uint8_t kSelector = 101;
constexpr std::uint32_t kDeviceMask = 0x4000000;
constexpr int kBaud = 115200;
constexpr int kInitMode = 59;
constexpr int kWatchdogTime = 18000;
// Both details go with InitFailed and tell its causes apart: the initialisation itself, or the
// status polling that follows it.
constexpr std::int32_t kDetailInitFailed = 100;
constexpr std::int32_t kDetailPollingFailed = 200;

constexpr int kCoinSlot = 0;
constexpr std::uint32_t kDrivenCoinSlots = 2;

constexpr std::uint8_t kLampBrightness = 128;
constexpr int kFirstPopLedChannel = 24;

/// Group 2 has its blue on channel 3, not 2: that is how the board is wired.
constexpr struct {
    int red, green, blue;
} kLedChannels[kLedGroupCount] = {{28, 29, 30}, {31, 32, 33}, {0, 1, 3}, {4, 5, 6}, {18, 19, 20}};

void SetLamp(int channel, bool on) {
    ox_io_zn4p_control_led_bright(channel, on ? kLampBrightness : 0);
}

/// The contacts that are closed in any of the entries.
OxIoZn4pEntry MergeContacts(std::span<const OxIoZn4pEntry> entries) {
    // The knob fields stay zero in the result, so use it for contacts alone. Merging with OR keeps
    // a press that shows up in just one of the entries.
    OxIoZn4pEntry merged{};
    for (const OxIoZn4pEntry& entry : entries) {
        merged.door |= entry.door;
        merged.panel |= entry.panel;
    }
    return merged;
}

Sample ToSample(const OxIoZn4pEntry& entry) {
    Sample sample;
    sample.knob = {static_cast<std::uint16_t>(entry.knobLeft << OxIoZn4pEntry::kKnobShift),
                   static_cast<std::uint16_t>(entry.knobRight << OxIoZn4pEntry::kKnobShift)};
    for (std::uint32_t i = 0; i < kButtonCount; ++i) {
        if (entry.panel & OxIoZn4pEntry::kButtons[i])
            sample.buttons |= ButtonBit(Button{i});
    }
    return sample;
}

}  // namespace

OxioZn4p::OxioZn4p(int port, bool watchdogEnabled)
    : OxioNodeManager({.port = port,
                       .selector = kSelector,
                       .deviceMask = kDeviceMask,
                       .baud = kBaud,
                       .flag = 1,
                       .device = kOxIoDeviceZn4p,
                       .bootWaitName = "qzio::native::oxio::OxioZn4p::BootWait"}),
      m_watchdogEnabled(watchdogEnabled),
      m_gameInput(kOxIoZn4pSampleStepMs) {
    // The blocker counts as open until SetCoinBlocker says otherwise, and the first report already
    // carries this.
    m_common.slot[kCoinSlot].blockerOpen = true;
}

bool OxioZn4p::BeginInit() {
    return ox_io_zn4p_init(kInitMode);
}

OxioNodeManager::Progress OxioZn4p::WaitForInit() {
    const int result = ox_io_zn4p_init_is_finished();
    // Pending gives the same state back, so BootWait asks again on its next call.
    if (result == kOxIoZn4pInitPending)
        return {State::WaitingForInit};
    if (result != kOxIoZn4pInitDone)
        return {State::InitFailed, kDetailInitFailed};

    // The settings from here on need a finished initialisation. They are made once, because the
    // state that is returned at the end takes the start out of WaitingForInit.
    if (m_watchdogEnabled)
        ox_io_zn4p_set_watchdog_time(kWatchdogTime);
    else
        ox_io_zn4p_watchdog_off();
    if (!BeginGetStatus())
        return {State::InitFailed, kDetailPollingFailed};
    ox_io_zn4p_set_amp_volume(0, 0);
    return {State::Ready};
}

void OxioZn4p::Update() {
    m_arcadeCommon.FireOutput(*this);
    m_gameInput.FireOutput(*this);
    m_leds.FireOutput(*this);
    m_popLeds.FireOutput(*this);

    ox_io_update(GetPort());
    // Without a new status nothing is reported, and the device objects receive no input in this
    // frame.
    if (!ox_io_zn4p_update_control_status_buffer())
        return;
    OxIoZn4pControlStatus status{};
    ox_io_zn4p_get_control_status_buffer(status);
    // The count comes from the library. The limit keeps the span inside the status buffer, and
    // also inside the sample array of ReadGameInput, which has the same size.
    const Entries entries(status.entries, std::min<std::size_t>(status.count, kOxIoZn4pMaxEntries));

    // This comes before the check for empty entries, because the coin stock is fetched by a call
    // of its own and must be collected even when no entry has arrived.
    ReadArcadeCommon(entries);
    if (entries.empty())
        return;
    const std::uint16_t contacts = MergeContacts(entries).panel;
    m_soundJack.Report(contacts & OxIoZn4pEntry::kJackFirst, contacts & OxIoZn4pEntry::kJackSecond);
    ReadGameInput(entries);
}

void OxioZn4p::ReadArcadeCommon(Entries entries) {
    const std::uint8_t door = MergeContacts(entries).door;
    m_common.test = door & OxIoZn4pEntry::kTest;
    m_common.service = door & OxIoZn4pEntry::kService;

    CoinSlot& slot = m_common.slot[kCoinSlot];
    slot.coinSwitch = door & OxIoZn4pEntry::kCoin;
    slot.auxiliary = door & OxIoZn4pEntry::kAuxiliary;
    int coins = 0;
    // Coins are added only after the library has taken them out of its stock; otherwise the same
    // coins could be counted again in the next frame. The count is a running total: 5 with a stock
    // of 2 becomes 7.
    if (ox_io_zn4p_current_coinstock(kCoinSlot, coins) && ox_io_zn4p_consume_coinstock(kCoinSlot, coins))
        slot.coinCount += coins;
    m_arcadeCommon.FireInput(m_common);
}

void OxioZn4p::ReadGameInput(Entries entries) {
    std::array<Sample, kOxIoZn4pMaxEntries> samples;
    std::ranges::transform(entries, samples.begin(), ToSample);
    // The array has room for the largest status, so only the part that was filled is handed on, in
    // the order of the entries.
    m_gameInput.Report(std::span(samples).first(entries.size()));
}

void OxioZn4p::SetCoinBlocker(std::uint32_t slot, bool open) {
    if (slot >= kDrivenCoinSlots)
        return;
    (open ? ox_io_zn4p_control_coin_blocker_open : ox_io_zn4p_control_coin_blocker_close)(static_cast<int>(slot));
    // Two slots can be driven, but the record is kept for slot 0 alone. The new state reaches
    // readers with the next ReadArcadeCommon.
    if (slot == kCoinSlot)
        m_common.slot[slot].blockerOpen = open;
}

void OxioZn4p::SetCoinCounter(std::uint32_t slot, bool enabled) {
    if (slot >= kDrivenCoinSlots)
        return;
    (enabled ? ox_io_zn4p_unlock_coincounter : ox_io_zn4p_lock_coincounter)(static_cast<int>(slot));
    if (slot == kCoinSlot)
        m_common.slot[slot].counterEnabled = enabled;
}

void OxioZn4p::SetButtonLamp(std::uint32_t index, bool on) {
    if (index < kButtonCount)
        SetLamp(kOxIoZn4pFirstLampChannel + static_cast<int>(index), on);
}

void OxioZn4p::SetLed(std::uint32_t index, Rgb color) {
    if (index >= kLedGroupCount)
        return;
    // Index 2 with the colour (10, 20, 30) sets channel 0 to 10, channel 1 to 20 and channel 3 to
    // 30.
    ox_io_zn4p_control_led_bright(kLedChannels[index].red, color.red);
    ox_io_zn4p_control_led_bright(kLedChannels[index].green, color.green);
    ox_io_zn4p_control_led_bright(kLedChannels[index].blue, color.blue);
}

void OxioZn4p::SetPopLed(std::uint32_t index, bool on) {
    // Index 0 is channel 24, and the others follow without gaps.
    if (index < kPopLedCount)
        SetLamp(kFirstPopLedChannel + static_cast<int>(index), on);
}

}  // namespace qzio::native::oxio
