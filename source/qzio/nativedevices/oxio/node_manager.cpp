/*
 * Takes one serial connection through opening, activation, the device check and initialisation,
 * with one library step per BootWait call. An unfinished stage returns its own state and is
 * therefore tried again on the next call. End closes the connection, after which BootWait must not
 * be called.
 */
#include "qzio/nativedevices/oxio/node_manager.h"

#include "host/cabinet/oxio.h"
#include "host/zel/log.h"

namespace qzio::native::oxio {
namespace {

constexpr const char* kLibraryVersion = "1.50.0";
constexpr int kFirstNode = 1;

}  // namespace

std::optional<OxioNodeManager::Progress> OxioNodeManager::BootWait() {
    switch (m_progress.state) {
        case State::Opening: m_progress = Open(); break;
        case State::Activating: m_progress = Activate(); break;
        case State::FindingDevice: m_progress = FindDevice(); break;
        case State::Initialising: m_progress = {BeginInit() ? State::WaitingForInit : State::InitFailed}; break;
        case State::WaitingForInit: m_progress = WaitForInit(); break;
        case State::Closed: zel_assert_failed(kAssertPath, __LINE__, m_connection.bootWaitName); return m_progress;
        default: return m_progress;
    }
    // Also returned by the step that has just reached Ready or a failure; the caller sees that
    // outcome on the next call.
    return std::nullopt;
}

void OxioNodeManager::End() {
    // A start that is given up half way has a connection to close too.
    if (m_progress.state == State::Closed)
        return;
    // The destructor comes here too, when the derived driver is already gone, so this must not
    // call virtual methods.
    ox_io_end_get_status(GetPort());
    ox_io_end(GetPort());
    m_progress.state = State::Closed;
}

bool OxioNodeManager::BeginGetStatus() const {
    return ox_io_begin_get_status(m_connection.deviceMask, GetPort());
}

OxioNodeManager::Progress OxioNodeManager::Open() const {
    int result = 0;
    ox_io_begin(m_connection.selector, kLibraryVersion, result, m_connection.deviceMask, GetPort(), m_connection.baud,
                m_connection.flag);
    // Zero or less means that there is no result yet. Higher values are either kOxIoOpened or an
    // error, which is kept as the detail.
    if (result <= 0)
        return {State::Opening};
    return result == kOxIoOpened ? Progress{State::Activating} : Progress{State::OpenFailed, result};
}

OxioNodeManager::Progress OxioNodeManager::Activate() const {
    int result = 0;
    ox_io_is_active2(kFirstNode, result, GetPort());
    if (result <= kOxIoActivating)
        return {State::Activating};
    return result == kOxIoActive ? Progress{State::FindingDevice} : Progress{State::ActivationFailed, result};
}

OxioNodeManager::Progress OxioNodeManager::FindDevice() const {
    return {ox_io_is_active_device(m_connection.device, GetPort()) ? State::Initialising : State::DeviceMissing};
}

}  // namespace qzio::native::oxio
