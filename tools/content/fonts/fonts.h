#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// Copies the machine's fonts into /data/graphics/font/ as content/fonts/faces.xml says, with
/// that file beside them so that the game can tell which face name means which font.
void PlanFonts(Plan& plan);

}  // namespace content
