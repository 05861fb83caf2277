#pragma once

#include <cstddef>
#include <vector>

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

/// How much of the main thread's arena a scene's load keeps through its trim (`KeptHeapPages`); none until this is set.
/// The software renderer's device sets it: it takes megabytes of the main thread's arena in every frame, and after a
/// trim each page that a frame takes anew costs it a fault.
void KeepHeapPagesThroughTrims(std::size_t bytes);

/// A share of the calling thread's arena, taken before a trim so that the trim leaves it, touched page by page on
/// another thread while the taker goes on, then handed back to the arena: what the arena gives out next is memory that
/// the system backs already. `Take` on the thread whose arena it is; `Touch` and `Release` on any, once the taker
/// leaves the share alone.
class KeptHeapPages {
public:
    KeptHeapPages() = default;
    KeptHeapPages(const KeptHeapPages&) = delete;
    KeptHeapPages& operator=(const KeptHeapPages&) = delete;
    ~KeptHeapPages() { Release(); }

    /// As much as `KeepHeapPagesThroughTrims` last said.
    void Take();
    void Touch();
    void Release();
    std::size_t Bytes() const;

private:
    std::vector<void*> m_blocks;
};

}  // namespace zel
