#pragma once

#include <cstddef>

#include "platform/text/sjis_table.h"

namespace SjisDetail {

/// Never defined: reaching it stops the compilation of a literal that code page 932 cannot hold.
void CharacterIsNotInCodePage932();

/// Only ever evaluated within the consteval constructor below, so a character outside the code page still stops the
/// compilation; not consteval itself, which clang 14 refuses to call with the constructor's own variables.
constexpr char16_t CodeOf(char32_t character) {
    std::size_t low = 0;
    std::size_t high = sizeof kCharacters / sizeof kCharacters[0] - 1;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (kCharacters[middle] < character)
            low = middle + 1;
        else
            high = middle;
    }
    if (kCharacters[low] != character)
        CharacterIsNotInCodePage932();
    return kCodes[low];
}

/// A UTF-8 literal converted to code page 932, which never takes more bytes.
template <std::size_t Size>
struct Literal {
    char bytes[Size] = {};

    consteval Literal(const char (&utf8)[Size]) {
        std::size_t length = 0;
        for (std::size_t i = 0; i + 1 < Size;) {
            const auto first = static_cast<unsigned char>(utf8[i++]);
            if (first < 0x80) {
                bytes[length++] = static_cast<char>(first);
                continue;
            }
            const int following = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
            char32_t character = first & (0x3F >> following);
            for (int k = 0; k < following; ++k)
                character = character << 6 | (utf8[i++] & 0x3F);

            const char16_t code = CodeOf(character);
            if (code > 0xFF)
                bytes[length++] = static_cast<char>(code >> 8);
            bytes[length++] = static_cast<char>(code & 0xFF);
        }
    }
};

}  // namespace SjisDetail

/// A text of the source file in code page 932. It is converted while compiling, so it serves wherever a plain
/// literal does, `constexpr` tables included.
template <SjisDetail::Literal Text>
constexpr const char* operator""_sjis() {
    return Text.bytes;
}
