#pragma once

#include <cstddef>

namespace zel {

/// Asks the system to back a large block that nothing has touched yet with huge pages where it can: the first touch
/// of fresh memory otherwise costs a fault for every 4 KB, which is most of the time that unpacking a large picture
/// takes. Does nothing for a small block, or on a system without such pages.
void AdviseHugePages(void* block, std::size_t size);

/// Gives the whole pages inside a block back to the system at once, for a block whose content is no longer wanted
/// though it is not freed yet. They read as zeros if they are touched again.
void ForgetPages(void* block, std::size_t size);

}  // namespace zel
