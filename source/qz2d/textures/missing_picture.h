#pragma once

#include <string_view>

namespace qz2d {

/// Records that a picture file could not be read or decoded, and logs it the first time: the picture is left out.
void ReportMissingPicture(std::string_view path);

}  // namespace qz2d
