#pragma once

#include <array>
#include <cstdint>

namespace framework {

/// The keyboard as the developers' keys and tools read it, by virtual-key code. Codes outside the table are never held.
/// Main thread only.
class KeyTable {
public:
    void SetKey(std::uint32_t code, bool down) {
        if (code < m_counters.size())
            m_counters[code] = down ? 1 : 0;
    }

    /// Once a frame, between the window's messages and the processes' updates.
    void Update() {
        for (std::int32_t& counter : m_counters)
            counter += counter > 0 ? 1 : 0;
    }

    /// 0 while the key is up. A process sees 2 in the first frame of a press, and one more in each after it.
    std::int32_t GetCounter(std::uint32_t code) const { return code < m_counters.size() ? m_counters[code] : 0; }

private:
    std::array<std::int32_t, 256> m_counters = {};
};

inline KeyTable& GetKeyTable() {
    static KeyTable table;
    return table;
}

}  // namespace framework
