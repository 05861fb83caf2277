#pragma once

#include <cstdint>

// Blocks that the heap mapped apart for themselves, freed on a thread of their own. Freeing such a block unmaps it,
// and for a block of megabytes the system then takes a millisecond or more, clearing the mappings of every processor
// that the program runs on: in a frame that frees a large picture, more than the frame's own work. A program takes
// it by including host/zel/large_free_hook.h once, in the file that holds main.

namespace zel {

/// Starts the thread that frees them, once; until then each is freed where it is let go of.
void StartFreeingLargeBlocksApart();

/// Takes a block for that thread to free: one that the heap mapped apart, of a megabyte or more. False for any other
/// block, and while the thread has not started or has no room left, for the caller to free it itself; always false
/// under a sanitizer. Any thread,
/// from inside `free`: it allocates nothing.
bool FreeLargeBlockApart(void* block) noexcept;

/// How many blocks that thread has freed so far.
std::int64_t CountLargeBlocksFreedApart();

}  // namespace zel
