#include "qzio/nativedevices/oxio/reader.h"

#include <algorithm>

#include "host/cabinet/oxio.h"
#include "host/zel/log.h"

namespace qzio::native::oxio {
namespace {

constexpr std::uint32_t kDeviceMask = 2;
constexpr int kBaud = 57600;
constexpr int kNode = 1;
/// The pad is a bare matrix: with three keys down it cannot tell which.
constexpr int kMaxKeysDown = 2;

/// A switch that went wrong is reported and then taken as done: the next read tries again.
bool IsPowerSwitched() {
    int result = 0;
    if (!ox_io_krdu_device_control_isfinished(kNode, result))
        return false;
    if (result != kOxIoKrduControlDone)
        zel_assert_failed(kAssertPath, __LINE__, "qzio::native::oxio::OxioKrdu::CardReaderImpl::ProcessCommand");
    return true;
}

}  // namespace

OxioKrdu::OxioKrdu(int port, std::uint8_t selector)
    : OxioNodeManager({.port = port,
                       .selector = selector,
                       .deviceMask = kDeviceMask,
                       .baud = kBaud,
                       .flag = 0,
                       .device = kOxIoDeviceKrdu,
                       .bootWaitName = "qzio::native::oxio::OxioKrdu::BootWait"}) {}

bool OxioKrdu::BeginInit() {
    return ox_io_krdu_cardunit_init(kNode);
}

OxioNodeManager::Progress OxioKrdu::WaitForInit() {
    int result = 0;
    if (!ox_io_krdu_cardunit_init_isfinished(kNode, result) || result <= kOxIoKrduInitPending)
        return {State::WaitingForInit};
    if (result != kOxIoKrduReady)
        return {State::InitFailed, result};
    BeginGetStatus();
    return {State::Ready};
}

void OxioKrdu::Update() {
    ProcessCommand();
    if (m_busy) {
        ReadNumPad(0);
        return;
    }
    OxIoKrduStatus status{};
    ox_io_krdu_get_status(status, kNode);
    ReadNumPad(status.keys);
    ox_io_update(GetPort());
}

void OxioKrdu::Request(bool read) {
    m_readRequested = read;
    m_card = {};
}

void OxioKrdu::ProcessCommand() {
    m_cardReader.FireCommand(*this);
    if (m_readState == ReadState::Idle && m_readRequested)
        m_readState = ReadState::Begin;
    m_readState = StepRead();
    m_busy = m_readState != ReadState::Idle;
}

OxioKrdu::ReadState OxioKrdu::StepRead() {
    switch (m_readState) {
        case ReadState::PowerOff:
            ox_io_krdu_device_control_iccard_power_supply_off(kNode);
            return ReadState::WaitPowerOff;
        case ReadState::WaitPowerOff: return IsPowerSwitched() ? ReadState::Idle : m_readState;
        case ReadState::Idle: break;
        case ReadState::Begin: return ReadState::PowerOn;
        case ReadState::PowerOn: ox_io_krdu_device_control_iccard_power_supply_on(kNode); return ReadState::WaitPowerOn;
        case ReadState::WaitPowerOn: return IsPowerSwitched() ? ReadState::RequestId : m_readState;
        case ReadState::RequestId: ox_io_krdu_req_uid(kNode); return ReadState::WaitId;
        case ReadState::WaitId: return WaitForId();
    }
    return m_readState;
}

OxioKrdu::ReadState OxioKrdu::WaitForId() {
    int result = 0;
    if (!ox_io_krdu_req_uid_isfinished(kNode, result))
        return ReadState::WaitId;
    if (result != kOxIoKrduCardAnswered)
        return m_readRequested ? ReadState::RequestId : ReadState::PowerOff;

    OxIoKrduUid uid{};
    if (ox_io_krdu_get_uid_felica(kNode, uid) && m_readRequested)
        m_card = {uid.isFelica ? CardKind::Felica : CardKind::Iso15693, uid.id};
    m_readRequested = false;
    return ReadState::PowerOff;
}

void OxioKrdu::ReadNumPad(std::uint16_t keys) {
    NumPadImpl::Scan scan;
    std::ranges::transform(OxIoKrduStatus::kScanBits, scan.begin(), [keys](int bit) { return (keys >> bit & 1) != 0; });
    if (std::ranges::count(scan, true) <= kMaxKeysDown)
        m_scan = scan;
    m_numPad.Report(m_scan);
}

}  // namespace qzio::native::oxio
