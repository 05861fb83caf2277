#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/text/characters.h"
#include "qz2d/text/text_types.h"

namespace glyph {
class Font;
}

namespace qz2d {

constexpr bool IsLeadByte(Charset charset, unsigned char byte) {
    switch (charset) {
        case Charset::ShiftJis: return IsShiftJisLeadByte(static_cast<char>(byte));
        case Charset::Hangul:
        case Charset::Gb2312:
        case Charset::Big5: return byte >= 0x81 && byte <= 0xFE;
        default: return false;
    }
}

/// Takes the first character off a text. Nothing at its end, which a zero byte or half a character is too.
constexpr std::optional<std::uint16_t> TakeCode(std::string_view& text, Charset charset = Charset::ShiftJis) {
    std::uint16_t code = 0;
    for (int size = !text.empty() && IsLeadByte(charset, text[0]) ? 2 : 1; size > 0; --size) {
        if (text.empty() || text[0] == '\0') {
            text = {};
            return std::nullopt;
        }
        code = static_cast<std::uint16_t>(code << 8 | static_cast<unsigned char>(text[0]));
        text.remove_prefix(1);
    }
    return code;
}

/// Null when the fonts of the data tree cannot be read.
std::unique_ptr<glyph::Font> OpenFont(std::string_view face, int size, Charset charset, bool fixedPitch);

}  // namespace qz2d
