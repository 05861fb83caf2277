#pragma once

#include <string>
#include <vector>

#include "tools/content/raster/draft.h"

namespace content {

/// Lays the pictures on pages: fills in the package's pages and images, in the pictures' order,
/// and gives the bytes of each page's file.
std::vector<std::string> PackAtlas(const std::vector<Draft::Picture>& pictures, format::Package& package);

}  // namespace content
