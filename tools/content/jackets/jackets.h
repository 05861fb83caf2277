#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// Each song's jacket.xml becomes its jacket in three sizes, and a picture in the package of thumbnails.
void PlanJackets(Plan& plan);

}  // namespace content
