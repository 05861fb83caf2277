#pragma once

#include <string_view>

#include "qz2d/font/font.h"

namespace QZ2D::FONT {

class GlyphPage;
class QuadQueue;
struct Glyph;

/// Lays one text out and queues its glyphs.
class Printer {
public:
    Printer(const GlyphPage& page, QuadQueue& queue, int font, Point origin, Priority priority, const TextStyle& style);

    void Print(std::string_view text);

private:
    /// False when the "<" before `text` is a character.
    bool TakeTag(std::string_view& text);
    void Open(std::string_view tag);
    void Close(std::string_view tag);
    void AddGlyph(const Glyph& glyph);
    void EndLine();

    const GlyphPage& m_page;
    QuadQueue& m_queue;
    const int m_givenFont;
    const Point m_origin;
    const Priority m_priority;
    const TextStyle& m_givenStyle;

    int m_font;
    TextStyle m_style;
    PointF m_pen;
    float m_tallestLine = 0;
    std::size_t m_lineStart;
};

/// How far a glyph moves the pen.
float AdvanceOf(const Glyph& glyph, const TextStyle& style);

}  // namespace QZ2D::FONT
