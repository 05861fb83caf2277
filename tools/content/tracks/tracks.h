#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// Each song's score.xml becomes its track and its preview.
void PlanTracks(Plan& plan);

}  // namespace content
