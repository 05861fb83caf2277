#include "qz2d/memory.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "qz2d/immortal.h"

namespace QZ2D::Memory {
namespace {

class CDefaultAllocator final : public IAllocator {
public:
    void* Alloc(std::size_t size) override {
        void* block = std::malloc(std::max<std::size_t>(size, 1));
        if (block) {
            const std::scoped_lock lock(m_mutex);
            m_stats.bytesInUse += malloc_usable_size(block);
            ++m_stats.allocations;
        }
        return block;
    }

    void Free(void* block) override {
        if (!block)
            return;
        const std::scoped_lock lock(m_mutex);
        m_stats.bytesInUse -= malloc_usable_size(block);
        ++m_stats.frees;
        std::free(block);
    }

    Stats GetStats() const override {
        const std::scoped_lock lock(m_mutex);
        return m_stats;
    }

private:
    mutable std::mutex m_mutex;
    Stats m_stats;
};

}  // namespace

IAllocator& GetAllocator() {
    static auto& allocator = MakeImmortal<CDefaultAllocator>();
    return allocator;
}

void* CBase::operator new(std::size_t size) {
    void* block = GetAllocator().Alloc(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void CBase::operator delete(void* block) {
    GetAllocator().Free(block);
}

}  // namespace QZ2D::Memory
