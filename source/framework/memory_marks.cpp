/*
 * Keeps a bounded stack of heap readings, one for each successful Push.
 */
#include "framework/memory_marks.h"

#include "qz2d/memory.h"

namespace framework {

bool MemoryMarkStack::Push() {
    if (!m_enabled || m_marks.size() >= kCapacity)
        return false;
    m_marks.push_back(QZ2D::Memory::GetAllocator().GetStats().bytesInUse);
    return true;
}

// Drops the top mark whoever pushed it, so it belongs only to a Push that returned true.
void MemoryMarkStack::Pop() {
    if (m_enabled && !m_marks.empty())
        m_marks.pop_back();
}

MemoryMarkStack& GetMemoryMarks() {
    static MemoryMarkStack marks;
    return marks;
}

}  // namespace framework
