#pragma once

#include <string_view>

#include "host/zel/time.h"

namespace drive {

/// How long the calling thread has been ready to run but waited for a processor, since it started: what another
/// thread of its priority or above held its processor for, which its processor time does not count. Zero where the
/// system does not say.
zel::Duration TimeQueued();

/// The waiting time of a thread's scheduling line ("time on the processor, time waiting for it, times run", in
/// nanoseconds); zero where the line does not give it.
zel::Duration ReadTimeQueued(std::string_view line);

}  // namespace drive
