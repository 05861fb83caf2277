#pragma once

#include <string>
#include <vector>

#include "tools/content/frame/job.h"
#include "tools/content/raster/draft.h"

namespace content {

/// Graphics packages: the layouts in content/graphics/NAME/ become /data/graphics/NAME.ifs, and every
/// other package of the catalogue is built empty. A package for which an earlier kind of source has
/// planned a job under the package's path is left to that job.
void PlanPackages(Plan& plan);

/// The layout files directly in a folder.
std::vector<std::string> LayoutFiles(const Sources& sources, const std::string& folder);

void WritePackage(Job& job, const std::string& path, const Draft& draft);

}  // namespace content
