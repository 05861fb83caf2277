/*
 * Gives the host clock as a bare count, cutting off finer fractions.
 */
#include "host/media/types.h"

#include "host/zel/time.h"

namespace media {

Time Now() {
    return std::chrono::duration_cast<Span>(zel::Now()).count();
}

}  // namespace media
