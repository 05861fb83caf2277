#include "host/cabinet/wex.h"

#include "host/cabinet/faults.h"
#include "host/cabinet/machine.h"

#include <algorithm>
#include <string>
#include <vector>

using cabinet::Fault;
using cabinet::HasFault;
using cabinet::LockedMachine;

class WEX_SCI {
public:
    explicit WEX_SCI(Fault linkFault) : m_linkFault(linkFault) {}

    Fault GetLinkFault() const { return m_linkFault; }

private:
    Fault m_linkFault;
};

class WEX_WRITE_FIRM {
public:
    int polls = 0;
};

namespace {

constexpr int kWiredCoinSlot = 0;
constexpr int kFirmwareWritten = 3;
constexpr int kFirmwareGivenUp = -1;

/// In order of creation, so a manager is exchanged with before its nodes.
std::vector<WEX_OBJECT*>& GetLiveObjects() {
    static auto& objects = *std::make_unique<std::vector<WEX_OBJECT*>>().release();
    return objects;
}

template <class Object, class... Args>
WexHandle<Object> MakeHandle(Args&&... args) {
    return WexHandle<Object>(std::make_unique<Object>(std::forward<Args>(args)...).release());
}

class NodeManager final : public WEX_NODE_MGR {
public:
    explicit NodeManager(const WEX_SCI& link) : m_linkFault(link.GetLinkFault()) {}

    void Start() override { m_started = true; }

private:
    void Exchange() override {
        if (m_started)
            Advance(HasFault(m_linkFault));
    }

    Fault m_linkFault;
    bool m_started = false;
};

/// Starts up once its manager has, and from then on refreshes its status on every exchange.
template <class Api>
class Node : public Api {
public:
    Node(const WEX_NODE_MGR& manager, Fault missingFault) : m_manager(manager), m_missingFault(missingFault) {}

    void GetDeviceStatus(typename Api::DeviceStatus& status) const final { status = m_status; }

protected:
    typename Api::DeviceStatus m_status{};

private:
    virtual void Refresh(cabinet::Machine& machine) = 0;

    void Exchange() final {
        if (!m_manager.IsReady())
            return;
        this->Advance(HasFault(m_missingFault));
        if (!this->IsReady())
            return;
        ++m_status.sequence;
        Refresh(*LockedMachine());
    }

    const WEX_NODE_MGR& m_manager;
    Fault m_missingFault;
};

class BoardNode final : public Node<WEX_NDB2_ZN4Q_WLK> {
public:
    explicit BoardNode(const WEX_NODE_MGR& manager) : Node(manager, Fault::BoardMissing) {}

    void SetWatchDogTimer(std::uint8_t units) override {
        LockedMachine()->outputs.watchdog = std::chrono::milliseconds(units * kWatchdogUnitMs);
    }

    void ControlCoinBlocker(int slot, bool open) override {
        if (slot == kWiredCoinSlot)
            LockedMachine()->outputs.coinBlockerOpen = open;
    }

    void AddCounter(int slot, int count) override {
        if (slot == kWiredCoinSlot)
            LockedMachine()->outputs.coinMeter += count;
    }

    void IoReset(std::uint32_t) override { ++LockedMachine()->outputs.ioResets; }

    void SetIccrLed(std::uint32_t color) override { LockedMachine()->outputs.readerLed = color; }

    void SetPlayerButtonLamp(int lamp, bool on) override {
        if (lamp >= 0 && lamp < cabinet::kPanelButtonCount)
            LockedMachine()->outputs.buttonLamps[lamp] = on;
    }

    void SetTapeLedData(int tape, std::span<const std::uint8_t> colors) override {
        if (tape < 0 || tape >= cabinet::kTapeCount)
            return;
        const LockedMachine machine;
        machine->outputs.tapes[tape].assign(colors.begin(), colors.end());
        ++machine->outputs.tapeWrites[tape];
    }

private:
    void Refresh(cabinet::Machine& machine) override {
        m_status.coinCounter = static_cast<std::uint8_t>(machine.coinsAccepted);
        if (HasFault(Fault::BoardLate))
            return;
        for (const cabinet::PanelSample& sample : m_sampler.TakeDueSamples(machine))
            AddSample(sample);
    }

    void AddSample(const cabinet::PanelSample& sample) {
        InputSample input{sample.knobs[0], sample.knobs[1], 0, 0};
        for (int i = 0; i < cabinet::kPanelButtonCount; ++i)
            input.buttons |= sample.buttons[i] << i;
        std::shift_right(m_status.samples.begin(), m_status.samples.end(), 1);
        m_status.samples.front() = input;
        ++m_status.sampleCounter;

        m_status.test = sample.IsDown(cabinet::Button::Test);
        m_status.service = sample.IsDown(cabinet::Button::Service);
        m_status.coinSwitch = sample.coinSwitch;
        m_status.jackFirst = sample.jack == cabinet::Jack::Headphones;
        m_status.jackSecond = sample.jack == cabinet::Jack::Recorder;
    }

    cabinet::PanelSampler m_sampler{kSampleStepMs, kSampleCount};
};

class ReaderNode final : public Node<WEX_NDB_KRDU> {
public:
    explicit ReaderNode(const WEX_NODE_MGR& manager) : Node(manager, Fault::ReaderMissing) {}

    void BeginGetCardId() override { m_reading = true; }
    void EndGetCardId() override { m_reading = false; }

private:
    static constexpr std::uint8_t kStateIdle = 0;
    static constexpr std::uint8_t kStateSearching = 1;
    static constexpr std::uint8_t kTypeIso15693 = 1;
    static constexpr std::uint8_t kTypeFelica = 2;

    void Refresh(cabinet::Machine& machine) override {
        std::ranges::copy(machine.ScanTenKeys(), m_status.keys.begin());
        m_status.readerState = m_reading ? kStateSearching : kStateIdle;
        m_status.cardType = 0;
        m_status.cardId = {};
        if (m_reading && machine.card && !HasFault(Fault::ReaderRead)) {
            m_status.readerState = kStateCardPresent;
            m_status.cardType = machine.card->IsFelica() ? kTypeFelica : kTypeIso15693;
            m_status.cardId = machine.card->id;
        }
    }

    bool m_reading = false;
};

}  // namespace

WEX_OBJECT::WEX_OBJECT() {
    GetLiveObjects().push_back(this);
}

WEX_OBJECT::~WEX_OBJECT() {
    std::erase(GetLiveObjects(), this);
}

void WEX_OBJECT::Advance(bool fails) {
    m_error |= fails;
    if (!m_error && m_state < kReadyState)
        ++m_state;
}

void wexSci_Destroy(WEX_SCI* link) {
    delete link;
}

void wexNodeMgr_Destroy(WEX_NODE_MGR* manager) {
    delete manager;
}

void wexNodeCtl_Destroy(WEX_NODE_CTL* node) {
    delete node;
}

void wexNdb2Zn4q_DestroyWriteFirmContext(WEX_WRITE_FIRM* context) {
    delete context;
}

WexHandle<WEX_SCI> wexNdb2Zn4q_OpenSciUsbCdc(int device) {
    if (device != 0 || HasFault(Fault::BoardOpen))
        return nullptr;
    return MakeHandle<WEX_SCI>(Fault::BoardLink);
}

WexHandle<WEX_SCI> wexSciComm_OpenB8PNS1(int port, int) {
    const bool exists = std::ranges::count(cabinet::ListSerialPorts(), "COM" + std::to_string(port)) != 0;
    if (!exists || HasFault(Fault::ReaderOpen))
        return nullptr;
    return MakeHandle<WEX_SCI>(Fault::ReaderLink);
}

WexHandle<WEX_NODE_MGR> wexNMgrNdb2_Create(WEX_SCI& link, int) {
    return MakeHandle<NodeManager>(link);
}

WexHandle<WEX_NODE_MGR> wexNMgrNdb_Create(WEX_SCI& link, int) {
    return MakeHandle<NodeManager>(link);
}

WexHandle<WEX_NDB2_ZN4Q_WLK> wexNdb2Zn4qWlk_Create(WEX_NODE_MGR& manager, int) {
    return MakeHandle<BoardNode>(manager);
}

WexHandle<WEX_NDB_KRDU> wexNdbKrdu_Create(WEX_NODE_MGR& manager, int, int) {
    return MakeHandle<ReaderNode>(manager);
}

void wexNodeCtl_UpdateDevicesStatus() {
    for (WEX_OBJECT* object : GetLiveObjects())
        object->Exchange();
}

WexHandle<WEX_WRITE_FIRM> wexNdb2Zn4q_CreateWriteFirmContext(int device, int) {
    if (device != 0 || HasFault(Fault::FirmwareStart))
        return nullptr;
    return MakeHandle<WEX_WRITE_FIRM>();
}

int wexNdb2Zn4q_WriteFirmGetState(WEX_WRITE_FIRM& context) {
    if (context.polls < kFirmwareWritten)
        return context.polls++;
    return HasFault(Fault::FirmwareWrite) ? kFirmwareGivenUp : kFirmwareWritten;
}

bool wexNdb2Zn4q_WriteFirmIsError(int state) {
    return state < 0;
}

bool wexNdb2Zn4q_WriteFirmIsCompleted(int state) {
    return state == kFirmwareWritten || state == kFirmwareGivenUp;
}
