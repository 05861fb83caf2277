#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// The lists of the name filter: content/names/taboo.txt and whitelist.txt become /data/others/taboo and
/// /data/others/whitelist, in code page 932 and behind their checksums.
void PlanWordLists(Plan& plan);

}  // namespace content
