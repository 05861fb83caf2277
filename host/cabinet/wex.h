#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The library of the newer I/O board (ZN4Q, variant WLK) and the card reader node of its family.
// A serial link carries a node manager, and that its nodes. One thread at a time.

/// A serial or USB link.
class WEX_SCI;
/// A firmware write in progress.
class WEX_WRITE_FIRM;

/// What node managers and nodes have in common: a state that climbs to a ready threshold.
class WEX_OBJECT {
public:
    WEX_OBJECT(const WEX_OBJECT&) = delete;
    WEX_OBJECT& operator=(const WEX_OBJECT&) = delete;
    virtual ~WEX_OBJECT();

    int GetState() const { return m_state; }
    int GetReadyThreshold() const { return kReadyState; }
    bool HasError() const { return m_error; }
    bool IsReady() const { return !m_error && m_state >= kReadyState; }

protected:
    WEX_OBJECT();

    /// One exchange's worth of starting up.
    void Advance(bool fails);

private:
    friend void wexNodeCtl_UpdateDevicesStatus();

    static constexpr int kReadyState = 2;

    virtual void Exchange() = 0;

    int m_state = 0;
    bool m_error = false;
};

class WEX_NODE_MGR : public WEX_OBJECT {
public:
    /// Starts looking for the nodes that were created on this manager.
    virtual void Start() = 0;
};

class WEX_NODE_CTL : public WEX_OBJECT {};

class WEX_NDB2_ZN4Q_WLK : public WEX_NODE_CTL {
public:
    static constexpr int kSampleStepMs = 2;
    static constexpr int kSampleCount = 17;
    static constexpr int kWatchdogUnitMs = 250;

    struct InputSample {
        std::uint16_t knobLeft;
        std::uint16_t knobRight;
        std::uint8_t buttons;  ///< Bits 0 to 6: START, BT-A to BT-D, FX-L, FX-R.
        std::uint8_t unused5;
    };

    struct DeviceStatus {
        std::uint8_t sequence;
        std::uint8_t unused1[11];
        std::uint8_t sampleCounter;
        std::uint8_t unused13[4];
        std::uint8_t coinCounter;
        std::uint8_t test;
        std::uint8_t service;
        std::uint8_t coinSwitch;
        std::uint8_t auxiliary;
        std::uint8_t jackFirst;
        std::uint8_t jackSecond;
        std::uint8_t unused24[288];
        std::array<InputSample, kSampleCount> samples;  ///< Newest first.
    };

    virtual void GetDeviceStatus(DeviceStatus& status) const = 0;
    /// In units of kWatchdogUnitMs; 0 is off.
    virtual void SetWatchDogTimer(std::uint8_t units) = 0;
    virtual void ControlCoinBlocker(int slot, bool open) = 0;
    virtual void AddCounter(int slot, int count) = 0;
    virtual void IoReset(std::uint32_t mask) = 0;
    /// 0xRRGGBB.
    virtual void SetIccrLed(std::uint32_t color) = 0;
    virtual void SetPlayerButtonLamp(int lamp, bool on) = 0;
    /// Red, green and blue of every LED of the tape.
    virtual void SetTapeLedData(int tape, std::span<const std::uint8_t> colors) = 0;
};

class WEX_NDB_KRDU : public WEX_NODE_CTL {
public:
    static constexpr std::uint8_t kStateCardPresent = 3;

    struct DeviceStatus {
        std::uint8_t sequence;
        std::uint8_t unused1[2];
        std::uint8_t cardType;  ///< 0 none, 1 ISO 15693, 2 FeliCa.
        std::array<std::uint8_t, 8> cardId;
        std::uint8_t unused12;
        std::uint8_t readerState;
        std::uint8_t unused14[6];
        std::array<std::uint8_t, 12> keys;  ///< In scan order: 0, 1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9.
        std::uint8_t unused32[20];
    };

    virtual void GetDeviceStatus(DeviceStatus& status) const = 0;
    virtual void BeginGetCardId() = 0;
    virtual void EndGetCardId() = 0;
};

static_assert(sizeof(WEX_NDB2_ZN4Q_WLK::DeviceStatus) == 414 &&
              offsetof(WEX_NDB2_ZN4Q_WLK::DeviceStatus, sampleCounter) == 12 &&
              offsetof(WEX_NDB2_ZN4Q_WLK::DeviceStatus, coinCounter) == 17 &&
              offsetof(WEX_NDB2_ZN4Q_WLK::DeviceStatus, samples) == 312);
static_assert(sizeof(WEX_NDB_KRDU::DeviceStatus) == 52 && offsetof(WEX_NDB_KRDU::DeviceStatus, cardType) == 3 &&
              offsetof(WEX_NDB_KRDU::DeviceStatus, readerState) == 13 &&
              offsetof(WEX_NDB_KRDU::DeviceStatus, keys) == 20);

void wexSci_Destroy(WEX_SCI* link);
void wexNodeMgr_Destroy(WEX_NODE_MGR* manager);
void wexNodeCtl_Destroy(WEX_NODE_CTL* node);
void wexNdb2Zn4q_DestroyWriteFirmContext(WEX_WRITE_FIRM* context);

struct WexDeleter {
    void operator()(WEX_SCI* link) const { wexSci_Destroy(link); }
    void operator()(WEX_NODE_MGR* manager) const { wexNodeMgr_Destroy(manager); }
    void operator()(WEX_NODE_CTL* node) const { wexNodeCtl_Destroy(node); }
    void operator()(WEX_WRITE_FIRM* context) const { wexNdb2Zn4q_DestroyWriteFirmContext(context); }
};

/// Owns an object of the library; empty when it could not be made. Release nodes before their manager.
template <class Object>
using WexHandle = std::unique_ptr<Object, WexDeleter>;

WexHandle<WEX_SCI> wexNdb2Zn4q_OpenSciUsbCdc(int device);
WexHandle<WEX_SCI> wexSciComm_OpenB8PNS1(int port, int baud);
WexHandle<WEX_NODE_MGR> wexNMgrNdb2_Create(WEX_SCI& link, int options);
WexHandle<WEX_NODE_MGR> wexNMgrNdb_Create(WEX_SCI& link, int options);
WexHandle<WEX_NDB2_ZN4Q_WLK> wexNdb2Zn4qWlk_Create(WEX_NODE_MGR& manager, int node);
WexHandle<WEX_NDB_KRDU> wexNdbKrdu_Create(WEX_NODE_MGR& manager, int node, int options);

/// Exchanges with every node once.
void wexNodeCtl_UpdateDevicesStatus();

WexHandle<WEX_WRITE_FIRM> wexNdb2Zn4q_CreateWriteFirmContext(int device, int node);
int wexNdb2Zn4q_WriteFirmGetState(WEX_WRITE_FIRM& context);
/// A write that was given up is both an error and completed.
bool wexNdb2Zn4q_WriteFirmIsError(int state);
bool wexNdb2Zn4q_WriteFirmIsCompleted(int state);
