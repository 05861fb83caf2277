/*
 * Converts text between code pages by way of UTF-8, into a string or a fixed field.
 */
#include "platform/text/code_page.h"

#include "host/zel/codepage.h"
#include "platform/text/characters.h"

std::string ConvertCodePage(std::string_view text, platform::CodePage from, platform::CodePage to) {
    if (from == to)
        return std::string(text);
    if (from == platform::CodePage::Utf8)
        return zel::FromUtf8(text, static_cast<zel::CodePage>(to));
    // One step of recursion is enough, as the source is UTF-8 by then.
    return ConvertCodePage(zel::ToUtf8(text, static_cast<zel::CodePage>(from)), platform::CodePage::Utf8, to);
}

std::size_t ConvertCodePage(std::span<char> destination, platform::CodePage to, std::string_view text,
                            platform::CodePage from) {
    const std::string converted = ConvertCodePage(text, from, to);
    platform::CopyText(destination, converted, to);
    // Equal sizes count as too long: 8 bytes in an 8-byte field leave no place for the terminator.
    return converted.size() < destination.size() ? converted.size() + 1 : 0;
}
