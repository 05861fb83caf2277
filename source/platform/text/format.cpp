/*
 * Formats printf-style text through one shared routine, which needs a single pass for short
 * results and a second one for long ones.
 */
#include "platform/text/format.h"

#include <algorithm>

std::string FormatString(const char* format, ...) {
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(text, format, arguments);
    va_end(arguments);
    return text;
}

std::size_t FormatStringV(std::string& text, const char* format, va_list arguments) {
    char firstTry[256];
    va_list copy;
    // A va_list that has been read can't be read again, so the first pass works on a copy.
    va_copy(copy, arguments);
    const int result = std::vsnprintf(firstTry, sizeof firstTry, format, copy);
    va_end(copy);
    if (result <= 0)
        return 0;

    const auto length = static_cast<std::size_t>(result);
    // The length leaves out the terminator: 255 bytes still fit here, 256 take the second pass.
    if (length < sizeof firstTry) {
        text.append(firstTry, length);
        return length;
    }
    // Formatted apart from `text`, which may be one of the arguments.
    std::string whole(length, '\0');
    std::vsnprintf(whole.data(), length + 1, format, arguments);
    text += whole;
    return length;
}

namespace platform {

void FormatStringInPlace(std::string& text, const char* format, ...) {
    text.clear();
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(text, format, arguments);
    va_end(arguments);
}

}  // namespace platform

void StringPrintfTo(std::string& text, bool append, const char* format, ...) {
    constexpr std::size_t kMaxLength = 4095;
    std::string formatted;
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(formatted, format, arguments);
    va_end(arguments);
    // Cleared only after formatting, so `text` may be among the arguments. The limit below counts
    // the new text, not what was there.
    if (!append)
        text.clear();
    text.append(formatted, 0, kMaxLength);
}
