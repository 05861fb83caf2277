#include "host/cabinet/oxio.h"

#include "host/cabinet/faults.h"
#include "host/cabinet/machine.h"

#include <ranges>
#include <span>
#include <utility>

using cabinet::Fault;
using cabinet::HasFault;
using cabinet::LockedMachine;

namespace {

constexpr int kBoardPort = 0;
constexpr int kReaderPort = 1;
constexpr int kReaderNode = 1;
/// The cabinet has one coin mechanism; the board's second slot is not wired.
constexpr int kWiredCoinSlot = 0;
constexpr int kCoinSlotCount = 2;
constexpr std::chrono::milliseconds kWatchdogUnit{10};

constexpr int kOpenPending = 0;
constexpr int kOpenFailed = 3;
constexpr int kActivationFailed = 5;
constexpr int kBoardInitFailed = 2;
constexpr int kReaderInitFailed = 3;
constexpr int kControlFailed = 5;
constexpr int kNoCardAnswered = 8;

/// Something that takes the device a moment: it is still busy when first asked.
class Delay {
public:
    bool IsOver() { return std::exchange(m_asked, true); }

private:
    bool m_asked = false;
};

struct Connection {
    Delay opening;
    Delay activating;
    bool open = false;
    bool polling = false;
};

struct Board {
    Connection connection;
    Delay initialising;
    cabinet::PanelSampler sampler{kOxIoZn4pSampleStepMs, kOxIoZn4pMaxEntries};
    OxIoZn4pControlStatus status{};
    bool hasNewStatus = false;
    int coinsSeen = 0;
    int coinStock = 0;
    bool counterUnlocked = false;
};

struct Reader {
    Connection connection;
    Delay initialising;
    bool fieldOn = false;
    std::optional<cabinet::Card> answer;
};

Board g_board;
Reader g_reader;

Connection* FindConnection(int port) {
    if (port == kBoardPort)
        return &g_board.connection;
    return port == kReaderPort ? &g_reader.connection : nullptr;
}

Connection* FindOpenConnection(int port) {
    Connection* connection = FindConnection(port);
    return connection && connection->open ? connection : nullptr;
}

bool HasPortFault(int port, Fault ofBoard, Fault ofReader) {
    return HasFault(port == kBoardPort ? ofBoard : ofReader);
}

bool IsReader(int node) {
    return node == kReaderNode && g_reader.connection.open;
}

bool IsCoinSlot(int slot) {
    return g_board.connection.open && slot >= 0 && slot < kCoinSlotCount;
}

OxIoZn4pEntry MakeEntry(const cabinet::PanelSample& sample) {
    OxIoZn4pEntry entry{};
    if (sample.IsDown(cabinet::Button::Test))
        entry.door |= OxIoZn4pEntry::kTest;
    if (sample.IsDown(cabinet::Button::Service))
        entry.door |= OxIoZn4pEntry::kService;
    if (sample.coinSwitch)
        entry.door |= OxIoZn4pEntry::kCoin;
    for (std::size_t i = 0; i < OxIoZn4pEntry::kButtons.size(); ++i) {
        if (sample.buttons[i])
            entry.panel |= OxIoZn4pEntry::kButtons[i];
    }
    if (sample.jack == cabinet::Jack::Headphones)
        entry.panel |= OxIoZn4pEntry::kJackFirst;
    if (sample.jack == cabinet::Jack::Recorder)
        entry.panel |= OxIoZn4pEntry::kJackSecond;
    entry.knobLeft = sample.knobs[0] >> OxIoZn4pEntry::kKnobShift;
    entry.knobRight = sample.knobs[1] >> OxIoZn4pEntry::kKnobShift;
    return entry;
}

void ExchangeWithBoard() {
    const LockedMachine machine;
    const int newCoins = machine->coinsAccepted - std::exchange(g_board.coinsSeen, machine->coinsAccepted);
    g_board.coinStock += newCoins;
    if (g_board.counterUnlocked)
        machine->outputs.coinMeter += newCoins;

    if (HasFault(Fault::BoardLate))
        return;
    const std::span<const cabinet::PanelSample> samples = g_board.sampler.TakeDueSamples(*machine);
    if (samples.empty())
        return;
    g_board.status = {};
    for (const cabinet::PanelSample& sample : samples | std::views::reverse)
        g_board.status.entries[g_board.status.count++] = MakeEntry(sample);
    g_board.hasNewStatus = true;
}

bool SetCoinBlocker(int slot, bool open) {
    if (slot == kWiredCoinSlot && IsCoinSlot(slot))
        LockedMachine()->outputs.coinBlockerOpen = open;
    return IsCoinSlot(slot);
}

bool SetCoinCounter(int slot, bool unlocked) {
    if (slot == kWiredCoinSlot && IsCoinSlot(slot))
        g_board.counterUnlocked = unlocked;
    return IsCoinSlot(slot);
}

bool SetField(int node, bool on) {
    if (IsReader(node) && !HasFault(Fault::ReaderPower))
        g_reader.fieldOn = on;
    return IsReader(node);
}

}  // namespace

bool ox_io_begin(std::uint8_t, std::string_view, int& result, std::uint32_t, int port, int, std::uint8_t) {
    Connection* connection = FindConnection(port);
    if (!connection || HasPortFault(port, Fault::BoardOpen, Fault::ReaderOpen)) {
        result = kOpenFailed;
        return false;
    }
    connection->open = connection->opening.IsOver();
    result = connection->open ? kOxIoOpened : kOpenPending;
    return true;
}

bool ox_io_is_active2(int, int& result, int port) {
    Connection* connection = FindOpenConnection(port);
    if (!connection || HasPortFault(port, Fault::BoardLink, Fault::ReaderLink))
        result = kActivationFailed;
    else
        result = connection->activating.IsOver() ? kOxIoActive : kOxIoActivating;
    return result == kOxIoActive;
}

bool ox_io_is_active_device(int device, int port) {
    return FindOpenConnection(port) && device == (port == kBoardPort ? kOxIoDeviceZn4p : kOxIoDeviceKrdu) &&
           !HasPortFault(port, Fault::BoardMissing, Fault::ReaderMissing);
}

bool ox_io_begin_get_status(std::uint32_t, int port) {
    Connection* connection = FindOpenConnection(port);
    if (!connection || (port == kBoardPort && HasFault(Fault::BoardPolling)))
        return false;
    connection->polling = true;
    return true;
}

bool ox_io_update(int port) {
    const Connection* connection = FindOpenConnection(port);
    if (!connection || !connection->polling)
        return false;
    if (port == kBoardPort)
        ExchangeWithBoard();
    return true;
}

bool ox_io_end_get_status(int port) {
    Connection* connection = FindOpenConnection(port);
    return connection && std::exchange(connection->polling, false);
}

bool ox_io_end(int port) {
    const bool wasOpen = FindOpenConnection(port) != nullptr;
    if (port == kBoardPort)
        g_board = {};
    else if (port == kReaderPort)
        g_reader = {};
    return wasOpen;
}

bool ox_io_zn4p_init(int) {
    // Coins that fell while the board was off are not in its stock.
    g_board.coinsSeen = LockedMachine()->coinsAccepted;
    return g_board.connection.open && !HasFault(Fault::BoardInit);
}

int ox_io_zn4p_init_is_finished() {
    if (!g_board.initialising.IsOver())
        return kOxIoZn4pInitPending;
    return HasFault(Fault::BoardInitResult) ? kBoardInitFailed : kOxIoZn4pInitDone;
}

bool ox_io_zn4p_set_watchdog_time(int time) {
    if (g_board.connection.open)
        LockedMachine()->outputs.watchdog = time * kWatchdogUnit;
    return g_board.connection.open;
}

bool ox_io_zn4p_watchdog_off() {
    return ox_io_zn4p_set_watchdog_time(0);
}

bool ox_io_zn4p_set_amp_volume(int, int) {
    // The desktop's own volume control stands in for the amplifier.
    return g_board.connection.open;
}

bool ox_io_zn4p_update_control_status_buffer() {
    return std::exchange(g_board.hasNewStatus, false);
}

bool ox_io_zn4p_get_control_status_buffer(OxIoZn4pControlStatus& status) {
    status = g_board.status;
    return g_board.connection.open;
}

bool ox_io_zn4p_current_coinstock(int slot, int& count) {
    count = slot == kWiredCoinSlot ? g_board.coinStock : 0;
    return IsCoinSlot(slot);
}

bool ox_io_zn4p_consume_coinstock(int slot, int count) {
    int stock = 0;
    if (!ox_io_zn4p_current_coinstock(slot, stock) || count < 0 || count > stock || HasFault(Fault::CoinStock))
        return false;
    g_board.coinStock -= count;
    return true;
}

bool ox_io_zn4p_control_coin_blocker_open(int slot) {
    return SetCoinBlocker(slot, true);
}

bool ox_io_zn4p_control_coin_blocker_close(int slot) {
    return SetCoinBlocker(slot, false);
}

bool ox_io_zn4p_unlock_coincounter(int slot) {
    return SetCoinCounter(slot, true);
}

bool ox_io_zn4p_lock_coincounter(int slot) {
    return SetCoinCounter(slot, false);
}

bool ox_io_zn4p_control_led_bright(int channel, std::uint8_t brightness) {
    if (!g_board.connection.open || channel < 0 || channel >= cabinet::kLedChannelCount)
        return false;
    const LockedMachine machine;
    machine->outputs.ledChannels[channel] = brightness;
    const int lamp = channel - kOxIoZn4pFirstLampChannel;
    if (lamp >= 0 && lamp < cabinet::kPanelButtonCount)
        machine->outputs.buttonLamps[lamp] = brightness != 0;
    return true;
}

bool ox_io_krdu_cardunit_init(int node) {
    return IsReader(node) && !HasFault(Fault::ReaderInit);
}

bool ox_io_krdu_cardunit_init_isfinished(int node, int& result) {
    if (!IsReader(node) || !g_reader.initialising.IsOver())
        return false;
    result = HasFault(Fault::ReaderInitResult) ? kReaderInitFailed : kOxIoKrduReady;
    return true;
}

bool ox_io_krdu_get_status(OxIoKrduStatus& status, int node) {
    status = {};
    if (!IsReader(node))
        return false;
    const auto scan = LockedMachine()->ScanTenKeys();
    for (std::size_t i = 0; i < scan.size(); ++i)
        status.keys |= scan[i] << OxIoKrduStatus::kScanBits[i];
    return true;
}

bool ox_io_krdu_device_control_iccard_power_supply_off(int node) {
    return SetField(node, false);
}

bool ox_io_krdu_device_control_iccard_power_supply_on(int node) {
    return SetField(node, true);
}

bool ox_io_krdu_device_control_isfinished(int node, int& result) {
    result = HasFault(Fault::ReaderPower) ? kControlFailed : kOxIoKrduControlDone;
    return IsReader(node);
}

bool ox_io_krdu_req_uid(int node) {
    if (!IsReader(node))
        return false;
    const LockedMachine machine;
    g_reader.answer = g_reader.fieldOn ? machine->card : std::nullopt;
    // The pad is not reported during a read, and what is typed meanwhile is not kept for later.
    machine->ScanTenKeys();
    return true;
}

bool ox_io_krdu_req_uid_isfinished(int node, int& result) {
    result = g_reader.answer ? kOxIoKrduCardAnswered : kNoCardAnswered;
    return IsReader(node);
}

bool ox_io_krdu_get_uid_felica(int node, OxIoKrduUid& uid) {
    if (!IsReader(node) || !g_reader.answer || HasFault(Fault::ReaderRead))
        return false;
    uid.id = g_reader.answer->id;
    uid.isFelica = g_reader.answer->IsFelica();
    return true;
}
