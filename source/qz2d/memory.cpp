/*
 * Counts the memory it takes from malloc. A header before each block stores the size with the
 * header included, so that Free subtracts just what Alloc added. Classes derived from CBase and
 * the vectors of Memory::Vector share the one allocator, whose mutex guards the counters.
 */
#include "qz2d/memory.h"

#include <cstdlib>
#include <mutex>

#include "qz2d/immortal.h"

namespace QZ2D::Memory {
namespace {

/// Precedes each block, so that Free knows what it gives back.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

class CDefaultAllocator final : public IAllocator {
public:
    void* Alloc(std::size_t size) override {
        const std::size_t total = size + sizeof(BlockHeader);
        // A size close to the largest value wraps round when the header is added; the sum is then
        // smaller than the request, which is refused.
        auto* header = total < size ? nullptr : static_cast<BlockHeader*>(std::malloc(total));
        if (!header)
            return nullptr;
        header->size = total;
        const std::scoped_lock lock(m_mutex);
        m_stats.bytesInUse += total;
        ++m_stats.allocations;
        // The header's alignment makes its size a multiple of the strictest ordinary alignment, so
        // the block behind it is aligned too.
        return header + 1;
    }

    void Free(void* block) override {
        if (!block)
            return;
        BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
        const std::scoped_lock lock(m_mutex);
        m_stats.bytesInUse -= header->size;
        ++m_stats.frees;
        std::free(header);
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
    // Operator new and the vectors' allocator report failure by an exception, not by null.
    if (!block)
        throw std::bad_alloc();
    return block;
}

void CBase::operator delete(void* block) {
    GetAllocator().Free(block);
}

}  // namespace QZ2D::Memory
