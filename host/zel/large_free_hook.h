#pragma once

// Makes the program's `free` hand the blocks that the heap mapped apart to the thread of host/zel/large_frees.h,
// once it runs. Include it once in a program, in the file that holds main. Under AddressSanitizer or ThreadSanitizer
// the sanitizer's allocator owns `free`, and every block is freed where it is let go of.

#include "host/zel/large_frees.h"

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void __libc_free(void* block);

void free(void* block) noexcept {
    if (!zel::FreeLargeBlockApart(block))
        __libc_free(block);
}
}
#endif
