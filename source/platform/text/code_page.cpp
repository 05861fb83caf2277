#include "platform/text/code_page.h"

#include "host/zel/codepage.h"
#include "platform/text/characters.h"

std::string ConvertCodePage(std::string_view text, CodePage from, CodePage to) {
    if (from == to)
        return std::string(text);
    if (from == CodePage::Utf8)
        return zel::FromUtf8(text, static_cast<zel::CodePage>(to));
    return ConvertCodePage(zel::ToUtf8(text, static_cast<zel::CodePage>(from)), CodePage::Utf8, to);
}

std::size_t ConvertCodePage(std::span<char> destination, CodePage to, std::string_view text, CodePage from) {
    const std::string converted = ConvertCodePage(text, from, to);
    CopyText(destination, converted, to);
    return converted.size() < destination.size() ? converted.size() + 1 : 0;
}
