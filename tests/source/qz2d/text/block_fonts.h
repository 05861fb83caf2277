#pragma once

#include "qz2d/text/markup_parser.h"

/// Every glyph is as tall as its size and half as wide. Slot 14 is Korean, slot 11 has single bytes.
struct BlockFonts final : FontRenderScriptParser::IFonts {
    qz2d::Charset GetCharset(int font) const override {
        return font == 14 ? qz2d::Charset::Hangul : font == 11 ? qz2d::Charset::Ansi : qz2d::Charset::ShiftJis;
    }
    CHARMETRICS GetCharMetrics(int, int size, bool, std::uint32_t) override {
        return {.cellIncX = size / 2, .height = size, .ascent = size};
    }
};
