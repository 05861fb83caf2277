#include "host/zel/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace zel {
namespace {

constexpr std::uintptr_t kPageSize = 4096;
/// Below this, a block cannot hold one whole huge page.
constexpr std::size_t kLeastSize = 4u << 20;

/// Advises the system on the whole pages inside a block.
void AdviseWholePages(void* block, std::size_t size, int advice) {
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + kPageSize - 1) & ~(kPageSize - 1);
    const std::uintptr_t end = (begin + size) & ~(kPageSize - 1);
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, advice);
}

}  // namespace

void AdviseHugePages(void* block, std::size_t size) {
    if (block && size >= kLeastSize)
        AdviseWholePages(block, size, MADV_HUGEPAGE);
}

void AdviseSmallPages(void* block, std::size_t size) {
    if (block && size >= kLeastSize)
        AdviseWholePages(block, size, MADV_NOHUGEPAGE);
}

void ForgetPages(void* block, std::size_t size) {
    if (block)
        AdviseWholePages(block, size, MADV_DONTNEED);
}

void GiveBackFreePages() {
    malloc_trim(0);
}

}  // namespace zel
