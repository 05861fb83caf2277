#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// Draws the icons of content/fonts/pictures.xml at each text size, as run-length packed coverage.
void PlanPictureGlyphs(Plan& plan);

}  // namespace content
