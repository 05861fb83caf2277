#pragma once

#include <cstddef>

namespace zel {

/// Asks the system to back a large block that nothing has touched yet with huge pages where it can: the first touch
/// of fresh memory otherwise costs a fault for every 4 KB, which is most of the time that unpacking a large picture
/// takes. Does nothing for a small block, or on a system without such pages.
void AdviseHugePages(void* block, std::size_t size);

/// Asks the system to back a large block that nothing has touched yet with small pages only, for a block that is
/// mostly to stay zeros that were never touched: a huge page is handed out whole at its first touch, so each short
/// run written into such a block would otherwise hold up to two megabytes, and a header at its start as much again.
/// Does nothing for a small block.
void AdviseSmallPages(void* block, std::size_t size);

/// Gives the whole pages inside a block back to the system at once, for a block whose content is no longer wanted
/// though it is not freed yet. They read as zeros if they are touched again.
void ForgetPages(void* block, std::size_t size);

/// Gives every whole page that the heap holds free back to the system, in each thread's arena as in the main one. A
/// heap that is told to keep what is freed (the software renderer's device tells it so) otherwise holds, in the arena
/// of each thread that ever loaded something, every page that the thread took. Takes a few milliseconds, with each
/// arena locked in turn: for a moment between loads, not for a frame.
void GiveBackFreePages();

}  // namespace zel
