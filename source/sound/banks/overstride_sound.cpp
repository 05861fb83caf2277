/*
 * Creates the sound object on first use and shuts it down in a fixed order.
 */
#include "sound/banks/overstride_sound.h"

namespace Sound {

COverstrideSoundImpl& COverstrideSoundImpl::GetInstance() {
    static COverstrideSoundImpl instance;
    return instance;
}

void COverstrideSoundImpl::Shutdown() {
    // The device closes first, before the banks below drop their voices.
    m_device.Close();
    m_release.Stop();
    m_banks = {};
}

}  // namespace Sound
