#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/frame/source_error.h"

/// Small tools for the texts of sources.
namespace content {

std::string Trim(std::string_view text);
/// The trimmed pieces between separators, empty ones included.
std::vector<std::string> Split(std::string_view text, char separator);
/// The pieces between runs of white space.
std::vector<std::string> Words(std::string_view text);
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

/// Empty unless the whole text is a finite decimal number.
std::optional<double> ToNumber(std::string_view text);
double ParseNumber(std::string_view text, const Location& where);
/// As short as it can be, with at most four decimals.
std::string FormatNumber(double value);

/// Converts UTF-8 to code page 932. `start` is where the text begins; the error for a character
/// that the code page lacks names the line that it is on.
std::string ToCodePage932(std::string_view text, const Location& start);

}  // namespace content
