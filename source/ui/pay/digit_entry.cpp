/*
 * Collects a short secret number one key at a time. Begin opens an attempt, and Update then turns
 * at most one key or delete per frame into Append or DeleteLast calls until the entry is full.
 * Wipe and Reset both zero the two buffers, but only Reset also clears the attempt count.
 */
#include "ui/pay/digit_entry.h"

#include <algorithm>

#include "io/input.h"
#include "platform/math/random.h"
#include "qzio/hub/device_hub.h"
#include "qzio/records.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kKeySound = 4;
constexpr int kLongestAgingWait = 64;
constexpr int kDigitKeys = 10;

/// The sub-monitor's ten-key deletes with its blank key.
bool IsDeleteTouched() {
    const IO::IScreenTenKey* screen = IO::GetDeviceHub().GetScreenTenKey();
    return screen && screen->IsTriggered(qzio::kTenKeyVoid);
}

}  // namespace

namespace ui {

void DigitEntry::Clear(Buffer& buffer) {
    // Through a volatile pointer, so that a wipe before the end of the buffer's life is not left out.
    volatile char* byte = buffer.data();
    for (std::size_t i = 0; i < buffer.size(); ++i)
        byte[i] = 0;
}

void DigitEntry::Reset() {
    m_active = false;
    m_count = 0;
    m_entries = 0;
    Clear(m_digits);
    Clear(m_previous);
}

void DigitEntry::Begin() {
    // Must come before the clear below, or the previous entry would be lost.
    m_previous = m_digits;
    ++m_entries;
    m_active = true;
    m_count = 0;
    Clear(m_digits);
}

void DigitEntry::Wipe() {
    m_active = false;
    m_count = 0;
    Clear(m_digits);
    Clear(m_previous);
}

void DigitEntry::Append(char digit) {
    if (IsFull())
        return;
    // The capacity is at most 8 and the buffer holds 9, so the closing zero fits even after the
    // last digit.
    m_digits[m_count++] = digit;
    m_digits[m_count] = 0;
}

void DigitEntry::DeleteLast() {
    if (m_count > 0)
        m_digits[--m_count] = 0;
}

int DigitEntry::TypeByItself() {
    if (!IOUtility::IsAgingMode() || ++m_agingFrames < m_agingWait)
        return IOUtility::kNoTenKey;
    m_agingFrames = 0;
    m_agingWait = GetRandomEngine().Between(1, kLongestAgingWait);
    // The digit follows the count, so an empty four-digit entry fills as 0, 1, 2, 3.
    return static_cast<int>(m_count) % kDigitKeys;
}

bool DigitEntry::Update() {
    // A full entry ignores delete as well.
    if (!m_active || IsFull())
        return false;
    int key = IOUtility::GetTriggeredTenKey(false);
    if (key > qzio::kTenKeyDoubleZero)
        key = IOUtility::kNoTenKey;
    if (const int typed = TypeByItself(); typed != IOUtility::kNoTenKey)
        key = typed;

    bool taken = true;
    if (key >= 0 && key < kDigitKeys) {
        Append(static_cast<char>('0' + key));
    } else if (key == qzio::kTenKeyDoubleZero) {
        Append('0');
        // With three of four digits typed, the first zero fills the entry and Append drops this
        // one.
        Append('0');
    } else if (IsDeleteTouched()) {
        // Counts as taken even when the entry is empty, so the key sound still plays.
        DeleteLast();
    } else {
        taken = false;
    }
    if (taken)
        CtrlSound::Play(Sound::Bank::System, kKeySound);
    return taken;
}

}  // namespace ui
