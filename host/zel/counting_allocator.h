#pragma once

// Makes the program count every allocation call through host/zel/allocation_tally.h. Include it once in a program,
// in the file that holds main. Under AddressSanitizer or ThreadSanitizer the sanitizer's allocator reports each
// allocation instead: a malloc of the program's own would be called while the runtime is still starting, and would
// go around the allocator that the runtime watches.

#include <cerrno>
#include <cstddef>

#include "host/zel/allocation_tally.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer's runtime has it; the compiler's own headers may not declare it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, std::size_t),
                                                         void (*freed)(const volatile void*));

namespace {

void NoteSanitizedAllocation(const volatile void*, std::size_t) {
    zel::NoteAllocation();
}

void NoteSanitizedFree(const volatile void*) {}

const bool g_allocationsCounted = [] {
    __sanitizer_install_malloc_and_free_hooks(NoteSanitizedAllocation, NoteSanitizedFree);
    zel::MarkAllocationsCounted();
    return true;
}();

}  // namespace
#else
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

// The C library's own functions, counted, every one that hands out memory. operator new and the containers come
// here too, the aligned operator new through aligned_alloc.
void* malloc(std::size_t size) noexcept {
    zel::NoteAllocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    zel::NoteAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
    zel::NoteAllocation();
    return __libc_realloc(block, size);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    zel::NoteAllocation();
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, bytes);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    zel::NoteAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    zel::NoteAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    zel::NoteAllocation();
    const bool isPowerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;
    if (!isPowerOfTwo || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* const found = __libc_memalign(alignment, size);
    if (!found)
        return ENOMEM;
    *block = found;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    zel::NoteAllocation();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
    zel::NoteAllocation();
    return __libc_pvalloc(size);
}
}

namespace {

const bool g_allocationsCounted = [] {
    zel::MarkAllocationsCounted();
    return true;
}();

}  // namespace
#endif
