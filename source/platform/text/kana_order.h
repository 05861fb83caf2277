#pragma once

#include <string_view>

/// Orders two readings written in one-byte katakana as a dictionary does: -1, 0 or 1. Voiced marks, small kana and
/// long-vowel marks only break ties, and kana come before letters and digits.
int CompareKanaReading(std::string_view a, std::string_view b);
