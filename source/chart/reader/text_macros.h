#pragma once

#include <string>
#include <string_view>

namespace NYLTYPES {

/// A legacy chart's text without its "define NAME TEXT" lines, and with each name replaced in the
/// lines after it. Names are applied in sorted order, so a replacement may hold a later name.
/// The result ends early where macros have blown the text up by megabytes.
std::string ExpandNylDefines(std::string_view text);

}  // namespace NYLTYPES
