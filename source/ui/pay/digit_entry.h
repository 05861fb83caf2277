#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

/// Digits typed on the ten-key of the card reader or of the sub-monitor, for a PIN or a passcode. "00" counts as two
/// digits while there is room for both. The digits are secret: they are wiped as soon as they are not needed, and
/// nothing logs or dumps them.
class DigitEntry {
public:
    static constexpr std::size_t kMaxDigits = 8;

    explicit DigitEntry(std::size_t capacity) : m_capacity(capacity < kMaxDigits ? capacity : kMaxDigits) {}
    DigitEntry(const DigitEntry&) = delete;
    DigitEntry& operator=(const DigitEntry&) = delete;
    ~DigitEntry() { Reset(); }

    /// Inactive, with no digits, no attempt counted and both entries wiped.
    void Reset();
    /// Keeps the last entry as the previous one, counts an attempt and accepts digits anew.
    void Begin();
    /// Stops accepting digits and wipes both entries; the counts stay.
    void Wipe();
    void SetActive(bool active) { m_active = active; }

    /// Once a frame: takes a key or the sub-monitor's delete while active and not full. In the aging mode the
    /// digits type themselves. True when a key was taken.
    bool Update();

    bool IsActive() const { return m_active; }
    bool IsFull() const { return m_count >= m_capacity; }
    std::size_t GetCapacity() const { return m_capacity; }
    std::uint32_t GetDigitCount() const { return static_cast<std::uint32_t>(m_count); }
    std::uint32_t GetEntryCount() const { return m_entries; }
    std::string_view GetDigits() const { return {m_digits.data(), m_count}; }

    void Append(char digit);
    void DeleteLast();

private:
    using Buffer = std::array<char, kMaxDigits + 1>;

    static void Clear(Buffer& buffer);
    /// The key that the aging mode types in this frame, or none.
    int TypeByItself();

    std::size_t m_capacity;
    bool m_active = false;
    Buffer m_digits{};
    Buffer m_previous{};
    std::size_t m_count = 0;
    std::uint32_t m_entries = 0;
    int m_agingFrames = 0;
    int m_agingWait = kFirstAgingWait;

    static constexpr int kFirstAgingWait = 10;
};

}  // namespace ui

/// The four digits of a card's PIN.
class PinInput : public ui::DigitEntry {
public:
    static constexpr std::size_t kDigits = 4;

    PinInput() : ui::DigitEntry(kDigits) {}
};

/// The step of the PIN entry that the card-entry work runs once a frame.
inline void UpdatePinInput(PinInput& pin) {
    pin.Update();
}
