#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace framework {

/// While the memory check is on, remembers how much of the 2D engine's heap was in use when each live sequence
/// attached. It is there to be read in a debugger.
class MemoryMarkStack {
public:
    static constexpr std::size_t kCapacity = 32;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    /// False when the check is off or the stack is full.
    bool Push();
    void Pop();

private:
    bool m_enabled = false;
    std::vector<std::uint64_t> m_marks;
};

MemoryMarkStack& GetMemoryMarks();

}  // namespace framework
