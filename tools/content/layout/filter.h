#pragma once

#include <optional>

#include "host/vem/package_format.h"
#include "tools/content/frame/xml.h"

namespace content {

/// The colour correction of `filter="..."`: steps such as `brightness 10 -20`, `hsv 30 0 0`, `colorize 200 40 0`,
/// `matrix` with twenty numbers, and `curve red 0 0 128 180 255 255` (tones in, tones out), between semicolons.
std::optional<vem::format::Filter> ReadFilter(const Element& element);

}  // namespace content
