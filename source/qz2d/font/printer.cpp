/*
 * Walks a pen through one text and queues a quad for each glyph that has pixels. Print takes the
 * codes one by one; at a "<" it lets TakeTag, through Open and Close, change the current font and
 * style. Quads are first placed as if aligned to the left and top, then EndLine moves each
 * finished line sideways and Print moves the whole text vertically. These moves go by earlier
 * counts of the queue, so it must not be cleared during a print.
 */
#include "qz2d/font/printer.h"

#include <algorithm>

#include "qz2d/font/glyph_page.h"
#include "qz2d/font/quad_queue.h"
#include "qz2d/text/charset.h"
#include "qz2d/text/tag_values.h"

namespace QZ2D::FONT {
namespace {

constexpr Rect kUnclipped{0, 0, 65535, 65535};

/// Takes the name off the tag if the tag begins with it, in either case.
bool TakeName(std::string_view& tag, std::string_view name) {
    const auto isSame = [](char letter, char lower) { return (letter | 0x20) == lower; };
    // Only the tag's letters are lowered, so the name must be given in lower case. A tag shorter
    // than the name fails on its length.
    if (!std::ranges::equal(tag.substr(0, name.size()), name, isSame))
        return false;
    tag.remove_prefix(name.size());
    return true;
}

template <class Predicate>
bool SkipTo(std::string_view& text, Predicate wanted) {
    text.remove_prefix(std::ranges::find_if(text, wanted) - text.begin());
    return !text.empty();
}

/// Reads the next run of digits; without one, `number` stays.
bool ReadNumber(std::string_view& text, int& number) {
    // Anything before the digits is skipped, even a minus sign, so successive calls read
    // successive numbers: "tt 12,20" gives 12, then 20.
    if (!SkipTo(text, qz2d::IsDigit))
        return false;
    for (number = 0; !text.empty() && qz2d::IsDigit(text[0]); text.remove_prefix(1))
        number = qz2d::AppendDigit(number, text[0]);
    return true;
}

void ReadScale(std::string_view& text, float& scale) {
    constexpr std::int64_t kOne = 10000;
    int whole = 0;
    if (!ReadNumber(text, whole))
        return;
    // Counted in ten-thousandths: "1.25" gives 10000 + 2000 + 500 = 12500. After four decimals the
    // place is 0, but further digits are still taken off, or the next ReadScale would start with
    // them.
    std::int64_t parts = whole * kOne;
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        for (std::int64_t place = kOne / 10; !text.empty() && qz2d::IsDigit(text[0]);
             text.remove_prefix(1), place /= 10)
            parts += (text[0] - '0') * place;
    }
    scale = static_cast<float>(parts) * 0.0001f;
}

void ReadColor(std::string_view text, float givenAlpha, ColorF& color) {
    constexpr std::size_t kDigits = 8;
    if (!SkipTo(text, [](char letter) { return qz2d::HexDigit(letter) >= 0; }))
        return;
    text = text.substr(0, kDigits);
    const std::uint32_t rgba = qz2d::TakeHex(text).value;
    // Moves alpha from the last byte to the first: FF800040 becomes 40FF8000.
    color = MakeColorFromARGB(rgba >> 8 | rgba << 24);
    // Full alpha in the tag gives way to the given style's, so that a faded text stays faded.
    if ((rgba & 0xFF) == 0xFF)
        color.a = givenAlpha;
}

std::array<gfx::Color, 4> CornerColors(const TextStyle& style) {
    const gfx::Color own = ToARGB(style.color);
    const gfx::Color other = ToARGB(style.gradientColor);
    switch (style.gradient) {
        case Gradient::Top: return {other, other, own, own};
        case Gradient::Bottom: return {own, own, other, other};
        case Gradient::Left: return {other, own, other, own};
        case Gradient::Right: return {own, other, own, other};
        default: return {own, own, own, own};
    }
}

// With the origin at 100 and the pen at 160, Center gives -30 and End gives -60.
int AlignmentShift(Anchor anchor, int origin, float pen) {
    if (anchor == Anchor::Center)
        return qz2d::ToPixel((pen - static_cast<float>(origin)) * -0.5f);
    return anchor == Anchor::End ? origin - qz2d::ToPixel(pen) : 0;
}

float Times(int length, float scale) {
    return static_cast<float>(length) * scale;
}

}  // namespace

float AdvanceOf(const Glyph& glyph, const TextStyle& style) {
    return style.fixedPitch ? static_cast<float>(style.cell.width)
                            : Times(glyph.advance + style.spacing.x, style.scaleX);
}

// The given style is held by reference for the closing tags and must outlive the printer; opening
// tags change only the copy. Starting the line at the present count leaves quads of earlier texts
// unmoved.
Printer::Printer(const GlyphPage& page, QuadQueue& queue, int font, Point origin, Priority priority,
                 const TextStyle& style)
    : m_page(page),
      m_queue(queue),
      m_givenFont(font),
      m_origin(origin),
      m_priority(priority),
      m_givenStyle(style),
      m_font(font),
      m_style(style),
      m_pen{static_cast<float>(origin.x), static_cast<float>(origin.y)},
      m_lineStart(queue.Count()) {}

void Printer::Print(std::string_view text) {
    const std::size_t first = m_queue.Count();
    text = text.substr(0, text.find('\0'));
    while (const auto code = qz2d::TakeCode(text)) {
        if (*code == '<' && TakeTag(text))
            continue;
        if (*code == '\n')
            EndLine();
        else if (const Glyph* glyph = m_page.FindGlyph(m_font, *code))
            AddGlyph(*glyph);
    }
    // Ends the last line first, because only then is the pen at the bottom of the text. Two lines
    // of 20 from y 100 leave it at 140, so Center moves the quads up by 20.
    EndLine();
    m_queue.Shift(first, 0, AlignmentShift(m_style.vAlign, m_origin.y, m_pen.y));
}

bool Printer::TakeTag(std::string_view& text) {
    // A doubled sign prints one: the second is dropped here and Print looks up the first.
    if (text.starts_with('<')) {
        text.remove_prefix(1);
        return false;
    }
    const std::size_t end = text.find('>');
    if (end == text.npos)
        return false;
    const std::string_view tag = text.substr(0, end);
    // Taken off before the name is looked at, so an unknown tag vanishes without effect.
    text.remove_prefix(end + 1);
    if (tag.starts_with('/'))
        Close(tag.substr(1));
    else
        Open(tag);
    return true;
}

void Printer::Open(std::string_view tag) {
    if (TakeName(tag, "color")) {
        ReadColor(tag, m_givenStyle.color.a, m_style.color);
    } else if (TakeName(tag, "tt")) {
        m_style.fixedPitch = true;
        ReadNumber(tag, m_style.cell.width);
        ReadNumber(tag, m_style.cell.height);
    } else if (TakeName(tag, "font")) {
        ReadNumber(tag, m_font);
    } else if (TakeName(tag, "pitch")) {
        ReadNumber(tag, m_style.spacing.x);
        ReadNumber(tag, m_style.spacing.y);
    } else if (TakeName(tag, "scale")) {
        ReadScale(tag, m_style.scaleX);
        ReadScale(tag, m_style.scaleY);
    }
}

// Goes back to the given style, not to the tag before: after "font 1" and "font 2", one closing
// tag restores the given font.
void Printer::Close(std::string_view tag) {
    if (TakeName(tag, "color")) {
        m_style.color = m_givenStyle.color;
    } else if (TakeName(tag, "tt")) {
        m_style.fixedPitch = m_givenStyle.fixedPitch;
        m_style.cell = m_givenStyle.cell;
    } else if (TakeName(tag, "font")) {
        m_font = m_givenFont;
    } else if (TakeName(tag, "pitch")) {
        m_style.spacing = m_givenStyle.spacing;
    } else if (TakeName(tag, "scale")) {
        m_style.scaleX = m_givenStyle.scaleX;
        m_style.scaleY = m_givenStyle.scaleY;
    }
}

void Printer::AddGlyph(const Glyph& glyph) {
    const TextStyle& style = m_style;
    const float lineHeight = Times(glyph.lineHeight, style.scaleY);
    if (!glyph.cell.IsEmpty()) {
        // Only the quad is put on whole pixels. The pen keeps its fractions, so rounding does not
        // add up along a line.
        Rect area{qz2d::ToPixel(Times(glyph.originX, style.scaleX) + m_pen.x + 0.5f),
                  qz2d::ToPixel(Times(glyph.originY, style.scaleY) + m_pen.y + 0.5f),
                  qz2d::ToPixel(Times(glyph.cell.Width(), style.scaleX) + 0.5f),
                  qz2d::ToPixel(Times(glyph.cell.Height(), style.scaleY) + 0.5f)};
        if (style.fixedPitch) {
            // Centres the glyph in the fixed cell: an advance of 12 in a cell of 20 moves it by 4.
            area.x += qz2d::ToPixel(static_cast<float>(style.cell.width) - Times(glyph.advance, style.scaleX)) / 2;
            area.y += qz2d::ToPixel(static_cast<float>(style.cell.height) - lineHeight) / 2;
        }
        m_queue.Add({area,
                     glyph.cell,
                     CornerColors(style),
                     m_priority,
                     {style.clip.value_or(kUnclipped), style.blend, style.smooth}});
    }
    m_pen.x += AdvanceOf(glyph, style);
    // Kept from line to line, so without fixed pitch an empty line is as high as the tallest glyph
    // so far.
    m_tallestLine = std::max(m_tallestLine, lineHeight);
}

void Printer::EndLine() {
    m_queue.Shift(m_lineStart, AlignmentShift(m_style.hAlign, m_origin.x, m_pen.x), 0);
    m_lineStart = m_queue.Count();
    m_pen.x = static_cast<float>(m_origin.x);
    m_pen.y += m_style.fixedPitch ? static_cast<float>(m_style.cell.height)
                                  : static_cast<float>(m_style.spacing.y) + m_tallestLine;
}

}  // namespace QZ2D::FONT
