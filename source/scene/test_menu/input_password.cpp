/*
 * Collects typed digits into m_entry, one key a frame, until the owner commits them. Create must
 * succeed and SetVisible(true) must follow it, since Create hides the field and Update ignores
 * keys while it is hidden.
 */
#include "scene/test_menu/input_password.h"

#include "framework/sub_monitor.h"
#include "io/input.h"
#include "qzio/hub/device_hub.h"

namespace {

constexpr int kDigitKeys = 10;

bool IsScreenDeleteTriggered() {
    const IO::IScreenTenKey* screen = IO::GetDeviceHub().GetScreenTenKey();
    return screen && screen->IsTriggered(qzio::kTenKeyDelete);
}

}  // namespace

CInputPassword::CInputPassword() {
    // The base version is called so that no sub-monitor page is requested here.
    CMenuComponentBase::SetVisible(true);
    SetActive(true);
}

CInputPassword::~CInputPassword() {
    if (m_created)
        Release();
}

bool CInputPassword::Create(int maxDigits) {
    Release();
    if (maxDigits <= 0)
        return false;
    m_maxDigits = maxDigits;
    m_created = true;
    CMenuComponentBase::SetVisible(false);
    framework::RequestSubMonitorPage(framework::SubMonitorPage::Blank);
    return true;
}

void CInputPassword::Release() {
    m_entry.clear();
    m_committed.clear();
    m_maxDigits = 0;
    m_created = false;
    framework::RequestSubMonitorPage(framework::SubMonitorPage::Blank);
}

void CInputPassword::SetVisible(bool visible) {
    CMenuComponentBase::SetVisible(visible);
    framework::RequestSubMonitorPage(visible ? framework::SubMonitorPage::TenKey : framework::SubMonitorPage::Blank);
}

void CInputPassword::Update() {
    if (!IsVisible() || !m_created)
        return;
    // When several digits are pressed in one frame the lowest wins. A full field still uses up the
    // key.
    for (int digit = 0; digit < kDigitKeys; ++digit) {
        if (IOUtility::IsTenKeyTriggered(digit)) {
            if (GetLength() < m_maxDigits)
                m_entry += static_cast<char>('0' + digit);
            return;
        }
    }
    if (IOUtility::IsTenKeyTriggered(qzio::kTenKeyDoubleZero)) {
        // With a maximum of 4, "00" is taken at length 2 but ignored at length 3.
        if (GetLength() + 2 <= m_maxDigits)
            m_entry += "00";
        return;
    }
    if (IsScreenDeleteTriggered())
        m_entry.clear();
}

void CInputPassword::Commit() {
    // An empty entry is committed too, replacing the earlier text.
    m_committed = m_entry;
    m_entry.clear();
}
