#pragma once

#include <cstdint>
#include <string>

namespace framework {

// What the operator is told when a screen could not get its data. Any thread may use it.

enum class DataErrorKind : std::uint32_t { Sound = 0, Movie = 1, Graphic = 2, General = 5, None = 0xFFFF };

void SetDataErrorKind(DataErrorKind kind);
DataErrorKind GetDataErrorKind();

}  // namespace framework

/// Composes the text of the current kind, as in "SSD DATA ERROR (GRAPHIC)", and keeps it.
std::string BuildDataErrorText();

namespace framework {

/// The text that was composed last; empty before that.
std::string GetDataErrorText();

/// Both steps, for the screen whose load has just failed.
void RecordDataError(DataErrorKind kind);

}  // namespace framework
