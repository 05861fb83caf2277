#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The library of the older I/O board (ZN4P) and its card reader unit (KRDU). A connection is known
// by its serial port number, a reader unit by its node number. Main thread only.

inline constexpr int kOxIoOpened = 2;
inline constexpr int kOxIoActivating = 4;  ///< This and below: not active yet.
inline constexpr int kOxIoActive = 6;
inline constexpr int kOxIoZn4pInitPending = 0;
inline constexpr int kOxIoZn4pInitDone = 1;
inline constexpr int kOxIoKrduInitPending = 2;  ///< This and below: not finished yet.
inline constexpr int kOxIoKrduReady = 4;
inline constexpr int kOxIoKrduControlDone = 6;
inline constexpr int kOxIoKrduCardAnswered = 9;

inline constexpr int kOxIoDeviceKrdu = 1;
inline constexpr int kOxIoDeviceZn4p = 26;

inline constexpr int kOxIoZn4pSampleStepMs = 4;
inline constexpr int kOxIoZn4pMaxEntries = 16;
/// The lamps of START, BT-A to BT-D, FX-L and FX-R are on this and the next six channels.
inline constexpr int kOxIoZn4pFirstLampChannel = 8;

/// One sample of the older board.
struct [[gnu::packed]] OxIoZn4pEntry {
    static constexpr std::uint8_t kAuxiliary = 1 << 0;
    static constexpr std::uint8_t kCoin = 1 << 1;
    static constexpr std::uint8_t kService = 1 << 2;
    static constexpr std::uint8_t kTest = 1 << 3;

    /// In `panel`: START, BT-A to BT-D, FX-L and FX-R, and the headphone jack's two contacts.
    static constexpr std::array<std::uint16_t, 7> kButtons = {1 << 5, 1 << 4, 1 << 3, 1 << 2, 1 << 1, 1 << 0, 1 << 15};
    static constexpr std::uint16_t kJackSecond = 1 << 6;
    static constexpr std::uint16_t kJackFirst = 1 << 7;

    /// The knobs are read with 12 of 16 bits.
    static constexpr int kKnobShift = 4;

    std::uint8_t unused0;
    std::uint8_t door;
    std::uint8_t unused2[7];
    std::uint16_t panel;
    std::uint8_t unused11[5];
    std::uint16_t knobLeft;
    std::uint16_t knobRight;
    std::uint8_t unused20[4];
};

struct [[gnu::packed]] OxIoZn4pControlStatus {
    std::uint8_t count;
    OxIoZn4pEntry entries[kOxIoZn4pMaxEntries];  ///< Newest first.
    std::uint8_t unused385[20];
};

struct OxIoKrduStatus {
    /// The bit in `keys` of each key in scan order (0, 1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9).
    static constexpr std::array<int, 12> kScanBits = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3};

    std::uint8_t unused0[18];
    std::uint16_t keys;
};

struct OxIoKrduUid {
    std::array<std::uint8_t, 8> id;
    std::uint8_t isFelica;
    std::uint8_t unused9[7];
};

static_assert(sizeof(OxIoZn4pEntry) == 24 && offsetof(OxIoZn4pEntry, panel) == 9 &&
              offsetof(OxIoZn4pEntry, knobLeft) == 16);
static_assert(sizeof(OxIoZn4pControlStatus) == 405 && offsetof(OxIoZn4pControlStatus, entries) == 1);
static_assert(offsetof(OxIoKrduStatus, keys) == 18 && sizeof(OxIoKrduUid) == 16);

/// Call until `result` is above 0; anything but kOxIoOpened is then a failure.
bool ox_io_begin(std::uint8_t selector, std::string_view version, int& result, std::uint32_t deviceMask, int port,
                 int baud, std::uint8_t flag);
/// Call until `result` is above kOxIoActivating; anything but kOxIoActive is then a failure.
bool ox_io_is_active2(int node, int& result, int port);
bool ox_io_is_active_device(int device, int port);
bool ox_io_begin_get_status(std::uint32_t deviceMask, int port);
/// Exchanges with the devices on the port once.
bool ox_io_update(int port);
bool ox_io_end_get_status(int port);
bool ox_io_end(int port);

bool ox_io_zn4p_init(int mode);
int ox_io_zn4p_init_is_finished();
/// In hundredths of a second.
bool ox_io_zn4p_set_watchdog_time(int time);
bool ox_io_zn4p_watchdog_off();
bool ox_io_zn4p_set_amp_volume(int left, int right);
/// True when an exchange has brought new inputs since the previous call.
bool ox_io_zn4p_update_control_status_buffer();
bool ox_io_zn4p_get_control_status_buffer(OxIoZn4pControlStatus& status);
bool ox_io_zn4p_current_coinstock(int slot, int& count);
bool ox_io_zn4p_consume_coinstock(int slot, int count);
bool ox_io_zn4p_control_coin_blocker_open(int slot);
bool ox_io_zn4p_control_coin_blocker_close(int slot);
bool ox_io_zn4p_unlock_coincounter(int slot);
bool ox_io_zn4p_lock_coincounter(int slot);
bool ox_io_zn4p_control_led_bright(int channel, std::uint8_t brightness);

// The reader unit finishes its requests by itself, without ox_io_update.
bool ox_io_krdu_cardunit_init(int node);
bool ox_io_krdu_cardunit_init_isfinished(int node, int& result);
bool ox_io_krdu_get_status(OxIoKrduStatus& status, int node);
bool ox_io_krdu_device_control_iccard_power_supply_off(int node);
bool ox_io_krdu_device_control_iccard_power_supply_on(int node);
bool ox_io_krdu_device_control_isfinished(int node, int& result);
bool ox_io_krdu_req_uid(int node);
bool ox_io_krdu_req_uid_isfinished(int node, int& result);
bool ox_io_krdu_get_uid_felica(int node, OxIoKrduUid& uid);
