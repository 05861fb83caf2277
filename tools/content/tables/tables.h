#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// The sources that reach the data tree as they are written: content/tables/ goes to /data/others/,
/// content/service/ to /data/service/ and content/prop/ to /prop/. XML is checked on the way, and
/// a name with ".sjis" in it loses that and is written in code page 932.
void PlanTables(Plan& plan);

}  // namespace content
