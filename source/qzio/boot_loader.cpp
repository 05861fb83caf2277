#include "qzio/boot_loader.h"

namespace qzio {

void BoardBootLoader::Start() {
    if (m_state == BootState::NotStarted)
        m_state = BootState::FirmwareBegin;
}

bool BoardBootLoader::Step() {
    switch (m_state) {
        case BootState::FirmwareBegin:
            m_state = HasFlag(kBootFirmware) ? BeginFirmware() : BootState::FirmwareDone;
            break;
        case BootState::FirmwareWait: m_state = WaitForFirmware(); break;
        case BootState::FirmwareDone: m_state = BootState::BoardBegin; break;
        case BootState::BoardBegin: m_state = HasFlag(kBootBoard) ? BeginBoard() : BootState::BoardDone; break;
        case BootState::BoardWait: m_state = WaitForBoard(); break;
        case BootState::BoardDone: m_state = BootState::ReaderBegin; break;
        case BootState::ReaderBegin: m_state = HasFlag(kBootCardReader) ? BeginReader() : BootState::ReaderDone; break;
        case BootState::ReaderWait: m_state = WaitForReader(); break;
        case BootState::ReaderDone: m_state = BootState::Finished; break;
        case BootState::Finished: m_errorDetail = 0; return true;
        default: return true;
    }
    return false;
}

BootState BoardBootLoader::Fail(BootState failure, std::int32_t detail) {
    m_errorDetail = detail;
    return failure;
}

}  // namespace qzio
