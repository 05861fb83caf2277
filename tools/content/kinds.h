#pragma once

#include <span>

#include "tools/content/frame/job.h"

namespace content {

/// Every kind of source that the builder knows, in planning order.
std::span<const SourceKind> SourceKinds();

}  // namespace content
