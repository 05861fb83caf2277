/*
 * Steers how the system backs the program's memory: advice on the pages of single blocks, a trim
 * of the heap, and a share of the heap held across such a trim. KeepHeapPagesThroughTrims sets the
 * size of that share, which the next Take reads; Touch and Release then work on the blocks that
 * Take got.
 */
#include "host/zel/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace zel {
namespace {

constexpr std::uintptr_t kPageSize = 4096;
/// Below this, a block cannot hold one whole huge page.
constexpr std::size_t kLeastSize = 4u << 20;
/// The blocks of a kept share: small enough that the heap never maps one apart.
constexpr std::size_t kKeptBlockBytes = 1u << 20;

std::atomic<std::size_t> g_keptThroughTrims = 0;

/// Advises the system on the whole pages inside a block.
void AdviseWholePages(void* block, std::size_t size, int advice) {
    // Rounds the start up and the end down, so that pages shared with neighbouring memory are left
    // alone; MADV_DONTNEED would wipe their content. A block of 10000 bytes at 4112 gives 8192 to
    // 12288, one page. A block without a whole page gives none.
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

void KeepHeapPagesThroughTrims(std::size_t bytes) {
    g_keptThroughTrims = bytes;
}

void KeptHeapPages::Take() {
    Release();
    // Rounds down to whole blocks: 2.5 MB gives two. A block that cannot be had is skipped, so
    // Bytes may give less than was asked for.
    const std::size_t count = g_keptThroughTrims / kKeptBlockBytes;
    m_blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (void* block = std::malloc(kKeptBlockBytes))
            m_blocks.push_back(block);
    }
}

void KeptHeapPages::Touch() {
    for (void* block : m_blocks) {
        // Volatile keeps the compiler from dropping writes that nothing reads. One byte in every
        // 4096 is enough to have a page backed.
        auto* bytes = static_cast<volatile unsigned char*>(block);
        for (std::size_t offset = 0; offset < kKeptBlockBytes; offset += kPageSize)
            bytes[offset] = 0;
    }
}

void KeptHeapPages::Release() {
    for (void* block : m_blocks)
        std::free(block);
    m_blocks.clear();
}

std::size_t KeptHeapPages::Bytes() const {
    return m_blocks.size() * kKeptBlockBytes;
}

}  // namespace zel
