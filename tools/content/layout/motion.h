#pragma once

#include <vector>

#include "tools/content/layout/library.h"
#include "tools/content/layout/timeline.h"

namespace content {

/// An element's pose on each frame of the timeline that it lies on, or one pose when it has no
/// `anim` attribute. That attribute is clauses such as
///
///     in: alpha 0>1, y 32>0 ease-out; loop: scale 1>1.04>1 smooth; out@0-4: alpha 1>0
///
/// A value holds for as long as the timeline runs on from its section, and the first value of a
/// change also holds over what runs into it. Everywhere else the element has its pose at rest.
std::vector<vem::format::Pose> Animate(const Element& element, const vem::format::Pose& rest, const Timeline& timeline,
                                       Library& library);

/// On which frames the element exists, from `show` and `hide`; empty when it always does.
std::vector<bool> ReadPresence(const Element& element, const Timeline& timeline);

}  // namespace content
