#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// The banks in content/sound/banks/*.xml become the packs under /data/sound/, each with its list of names.
void PlanBanks(Plan& plan);

}  // namespace content
