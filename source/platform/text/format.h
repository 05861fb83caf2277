#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

/// printf-style formatting into a string of any length.
[[gnu::format(printf, 1, 2)]] std::string FormatString(const char* format, ...);

/// Appends the formatted text and returns the number of bytes added.
[[gnu::format(printf, 2, 0)]] std::size_t FormatStringV(std::string& text, const char* format, va_list arguments);

namespace platform {

/// Replaces the text in the room that it has, so that a text made anew each frame allocates nothing once it has room.
/// No argument may be the text itself.
[[gnu::format(printf, 2, 3)]] void FormatStringInPlace(std::string& text, const char* format, ...);

}  // namespace platform

/// Appends to the text or replaces it; output beyond 4095 bytes is cut.
[[gnu::format(printf, 3, 4)]] void StringPrintfTo(std::string& text, bool append, const char* format, ...);

/// printf-style text in an inline buffer, for clip paths and other short texts made every frame. Formatted text
/// that does not fit is cut; only `Append` grows beyond the buffer.
template <std::size_t Size = 256>
class FixedFormatString {
public:
    FixedFormatString() { m_inline[0] = '\0'; }

    [[gnu::format(printf, 2, 3)]] explicit FixedFormatString(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        if (std::vsnprintf(m_inline, Size, format, arguments) < 0)
            m_inline[0] = '\0';
        va_end(arguments);
    }

    void Append(std::string_view text) {
        if (m_grown.empty())
            m_grown = m_inline;
        m_grown += text;
    }

    const char* c_str() const { return m_grown.empty() ? m_inline : m_grown.c_str(); }
    std::size_t size() const { return std::string_view(*this).size(); }
    operator std::string_view() const { return c_str(); }

private:
    char m_inline[Size];
    std::string m_grown;
};
