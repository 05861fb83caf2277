#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// Each <variant> of a file in content/characters/ becomes a model and a crew icon. See docs/navigators.md.
void PlanCharacters(Plan& plan);

}  // namespace content
