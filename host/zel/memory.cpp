#include "host/zel/memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace zel {
namespace {

constexpr std::uintptr_t kPageSize = 4096;
/// Below this, a block cannot hold one whole huge page.
constexpr std::size_t kLeastSize = 4u << 20;

}  // namespace

void AdviseHugePages(void* block, std::size_t size) {
    if (!block || size < kLeastSize)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + kPageSize - 1) & ~(kPageSize - 1);
    const std::uintptr_t end = (begin + size) & ~(kPageSize - 1);
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace zel
