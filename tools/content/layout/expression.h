#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/content/frame/source_error.h"

namespace content {

/// The text of a variable; throws for an unknown one.
using VariableLookup = std::function<std::string(const std::string& name)>;

/// Arithmetic over numbers and variables: + - * / %, the comparisons (giving 0 or 1), brackets,
/// and min, max, abs, floor, sin, cos (in degrees) and len and count (the bytes and words of a variable).
double Evaluate(std::string_view expression, const VariableLookup& lookup, const Location& where);

/// Replaces each {variable} and {expression}, inner ones first, as in {icon_{name}}. {i:02} pads with
/// zeros; {{ is a plain brace.
std::string Substitute(std::string_view text, const VariableLookup& lookup, const Location& where);

}  // namespace content
