/*
 * Keeps the active and enabled flags of a device, and rebuilds the operator switches' bits from
 * zero in each Update; opening a device does not enable it, closing clears both flags.
 */
#include "qzio/hub/devices.h"

#include "qzio/hub/switches.h"

bool CIODeviceBase::Open() {
    m_active = true;
    return true;
}

void CIODeviceBase::Close() {
    m_active = false;
    m_enabled = false;
}

void CInputSwitchDevice::Update() {
    constexpr struct {
        IO::Switch id;
        std::uint32_t bit;
    } kBits[] = {{IO::Switch::Test, kTest}, {IO::Switch::Service, kService}, {IO::Switch::Coin, kCoin}};

    m_triggered = 0;
    m_held = 0;
    for (const auto& [id, bit] : kBits) {
        if (IO::IsSwitchTriggered(id))
            m_triggered |= bit;
        if (IO::GetSwitchCount(id) != 0)
            m_held |= bit;
    }
}
