/*
 * Trades the shadow buffers of two dynamic textures while both are locked.
 */
#include "host/gfx/texel_swap.h"

#include "host/gfx/storage.h"
#include "host/gfx/texture.h"

namespace gfx {

bool SwapTexels(Texture& first, Texture& second) {
    // One texture given twice would have its mutex locked twice by this thread.
    if (&first == &second || first.Bounds() != second.Bounds() || first.Desc().format != second.Desc().format)
        return false;
    // Locking the whole level also marks all of it changed.
    const TextureLock firstLock = first.Lock();
    const TextureLock secondLock = second.Lock();
    if (!firstLock || !secondLock)
        return false;
    first.GetStorage().shadow.swap(second.GetStorage().shadow);
    return true;
}

}  // namespace gfx
