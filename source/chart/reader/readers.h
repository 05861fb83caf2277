#pragma once

#include <string_view>

#include "chart/data/nyl_data.h"

// The readers that CNylFile::Parse chooses from. Each starts from a cleared chart, and fails when the
// version is not its own, a time signature or tempo is missing, or a position is out of range.
namespace NYLTYPES {

/// Format versions 6 to 9.
bool ParseNylData_ver06(NylData& chart, std::string_view text);

/// Format versions 10 to 12. Only this reader works out judgement ticks.
bool ParseNylData_ver10(NylData& chart, std::string_view text);

/// The oldest form, with text macros. Whatever it finds becomes the chart, so it is always true.
bool ParseNylData_legacy(NylData& chart, std::string_view text);

}  // namespace NYLTYPES
