#pragma once

#include <epoxy/gl.h>

#include <chrono>

namespace gfx::gl {

/// What becomes of a fence once it has been waited for: deleted, or left to the `KeptFences` that holds it.
enum class FenceAfterWait { Deleted, Kept };

/// Waits until the driver has done the commands sent before `fence`, or until `limit` has passed, deletes it unless it
/// is kept, and says whether they were done. A turn that waited for the drawing would keep every other thread out of
/// the driver as long: each look is a turn of its own, and the thread sleeps between them. The sleeps are the system's,
/// not the host's, so that on the stepped clock the thread keeps its turn through them as it would through the driver's
/// wait. The look that finds the commands done lets go of the driver's fence at once: a `KeptFences` point made with
/// `fence` holds the fence beyond it.
bool AwaitFence(GLsync fence, std::chrono::nanoseconds limit = std::chrono::nanoseconds::max(),
                FenceAfterWait after = FenceAfterWait::Deleted);

}  // namespace gfx::gl
