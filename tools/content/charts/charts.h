#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// Each song's song.xml, read with its score, becomes its charts and its entry in the music database.
void PlanCharts(Plan& plan);

}  // namespace content
