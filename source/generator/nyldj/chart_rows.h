#pragma once

#include <string>
#include <string_view>

#include "chart/data/nyl_data.h"

// The rows and fixed pieces of a generated chart text. Lines end with a bare line feed.
namespace NylDj {

[[gnu::format(printf, 2, 3)]] void AppendFormat(std::string& text, const char* format, ...);

/// "#NAME\n".
void OpenSection(std::string& text, std::string_view name);
/// "#END\n\n".
void CloseSection(std::string& text);

/// "//\n", or with `debug` the source and part of the chart whose entries follow.
void AppendChartComment(std::string& text, bool debug, std::string_view source, uint32_t part);

std::string FormatLaserRow(const NYLTYPES::LaserPoint& point);
std::string FormatButtonRow(const NYLTYPES::ButtonInfo& button);
/// A row of the value group: the four values with two decimals.
std::string FormatSpCurveRow(const NYLTYPES::SpControlInfo& row);
/// A row of the marker group: the four values as whole numbers.
std::string FormatSpMarkerRow(const NYLTYPES::SpControlInfo& row);

/// The notes that the comments of copied rows carry, in the chart's code page.
enum class Note {
    RightAngleStart,
    ForcedStartPoint,
    ForcedRightAngleEnd,
    TrimmedToEnd,
    VerticalAtCut,
    ForcedVertical,
    ForcedVerticalInserted,
    ForcedRightAngleStart,
    RightAngleDeleted,
    FrontCut,
    BackCut,
    PreviousCut,
    NotBuilt,
};
const std::string& NoteText(Note note);

}  // namespace NylDj
