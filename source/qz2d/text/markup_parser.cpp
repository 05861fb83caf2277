/*
 * Turns a text with bracketed tags into positioned glyph records, or only into its bounds. A pass
 * reads the whole text once from a fresh style and writes one layer, so shadow records come first,
 * then outline, then main. Tags change the current style and save the old value for their closing
 * tag, while glyphs gather in a segment whose alignment and baseline are settled when it closes.
 * The passes share one output, whose count and bounds carry on from one to the next.
 */
#include "qz2d/text/markup_parser.h"

#include <cmath>
#include <optional>
#include <utility>

#include "host/zel/log.h"
#include "platform/math/numbers.h"
#include "qz2d/text/charset.h"
#include "qz2d/text/markup_style.h"
#include "qz2d/text/tag_values.h"

namespace FontRenderScriptParser {
namespace {

using QZ2D::Anchor;

constexpr float kPercent = 100;
// Without its opening bracket, which Run has already taken when TakeTag compares this.
constexpr std::string_view kEscapeEnd = "/esc]";

/// What follows a tag's colon, up to its bracket.
class Arguments {
public:
    explicit Arguments(std::string_view text) : m_rest(text) {}

    bool StartsWithNumber() const { return !m_rest.empty() && (qz2d::IsDigit(m_rest[0]) || m_rest[0] == '-'); }

    /// Every minus sign among the digits turns the sign.
    int Number() {
        // Reads up to the first character that is neither digit nor minus, and gives 0 where there
        // is none. So "--5" is 5 and "1-2" is -12.
        int value = 0, sign = 1;
        for (; StartsWithNumber(); m_rest.remove_prefix(1)) {
            if (m_rest[0] == '-')
                sign = -sign;
            else
                value = qz2d::AppendDigit(value, m_rest[0]);
        }
        return sign * value;
    }

    // The default serves only when nothing follows the separator; text there that is no number
    // reads as 0.
    int NextNumber(int missing) { return SkipSeparator() ? Number() : missing; }

    Colors TakeColors() {
        Colors colors{};
        // A single colour fills the first two entries, and a second one then replaces entry 1.
        // Entries that the tag does not give stay zero.
        colors[0] = colors[1] = qz2d::ToColor(qz2d::TakeHex(m_rest));
        for (std::size_t i = 1; i < colors.size() && SkipSeparator(); ++i)
            colors[i] = qz2d::ToColor(qz2d::TakeHex(m_rest));
        return colors;
    }

private:
    bool SkipSeparator() {
        // Drops one character, whatever it is, so any character that ends a number can separate
        // two.
        m_rest.remove_prefix(m_rest.empty() ? 0 : 1);
        return !m_rest.empty();
    }

    std::string_view m_rest;
};

/// The index of the table's tag of that name.
template <class Tags>
std::optional<std::size_t> FindTag(const Tags& tags, std::string_view name) {
    for (std::size_t i = 0; i < std::size(tags); ++i)
        if (tags[i].name.size() == name.size() && tags[i].name[0] == name[0] && tags[i].name == name)
            return i;
    return std::nullopt;
}

// Keep doubles as the answer for a tag that sets no alignment, which Open and Close test for.
Anchor AlignmentOf(std::string_view tag) {
    return tag == "left"     ? Anchor::Start
           : tag == "center" ? Anchor::Center
           : tag == "right"  ? Anchor::End
                             : Anchor::Keep;
}

// Rounds up: position 37 with step 16 gives 48, and 48 stays 48. A step of 0 or less leaves the
// position alone, which also avoids dividing by zero.
float NextMultiple(float position, int step) {
    const auto width = static_cast<float>(step);
    return step > 0 ? std::ceil(position / width) * width : position;
}

int Saturate(int pixel) {
    return std::clamp(pixel, -qz2d::kFarthestPixel, qz2d::kFarthestPixel);
}

// None only measures: it writes no records and so needs no room for them.
enum class Layer { None, Shadow, Outline, Main };

/// What the passes over one text share.
struct Output {
    std::span<Character> records;
    std::size_t count = 0;
    qz2d::TextBounds bounds = {};
    // Set when a pass stopped early because the records were full.
    bool ranOut = false;
};

/// One reading of the text, which writes the records of one layer.
class Pass {
public:
    // The segment starts at the current count, so that closing it moves none of the records of
    // earlier passes.
    Pass(IFonts& fonts, Layer layer, Output& output)
        : m_fonts(fonts), m_layer(layer), m_output(output), m_segment{output.count} {}

    void Run(std::string_view text) {
        while (const auto code = qz2d::TakeCode(text, m_charset)) {
            // A bracket that TakeTag refuses falls through and is drawn. Control codes other than
            // the line feed are dropped.
            if (*code == '[' && TakeTag(text))
                continue;
            if (*code == '\n')
                BreakLine(m_style.lineGap);
            else if (*code >= ' ' && !AddGlyph(*code))
                break;
        }
        // Needed after a break too: the records already written still lack their alignment and
        // baseline shift.
        CloseSegment();
    }

private:
    /// The glyphs that are aligned together and share a baseline.
    struct Segment {
        // Index of the segment's first record. The extremes below mark a segment without glyphs,
        // and let the first glyph set both edges.
        std::size_t first;
        int left = std::numeric_limits<int>::max();
        int right = std::numeric_limits<int>::min();
        int ascent = 0;
    };

    /// False when the bracket before `text` is a glyph.
    bool TakeTag(std::string_view& text) {
        // While escaped, each bracket is a glyph, except the one that begins the closing escape
        // tag, which is swallowed whole.
        if (m_style.escaped) {
            m_style.escaped = !text.starts_with(kEscapeEnd);
            text.remove_prefix(m_style.escaped ? 0 : kEscapeEnd.size());
            return !m_style.escaped;
        }
        // A doubled bracket gives one bracket glyph.
        if (text.starts_with('[')) {
            text.remove_prefix(1);
            return false;
        }
        // Without a closing bracket the tag runs to the end of the text. An opening tag still
        // takes effect then, a closing one does not. Unknown tags vanish without a glyph.
        const auto end = std::ranges::find(text, ']');
        const std::string_view tag(text.begin(), end);
        const bool isWhole = end != text.end();
        text.remove_prefix(tag.size() + (isWhole ? 1 : 0));

        if (tag.starts_with('/') && isWhole)
            Close(tag.substr(1));
        else if (const auto colon = std::ranges::find(tag, ':'); colon != tag.end())
            Open({tag.begin(), colon}, Arguments({colon + 1, tag.end()}));
        // Any tag may have set or restored the font, so the slot is checked before it is used. The
        // charset must follow it, since it decides how the next bytes are split into codes.
        if (!InRange(m_style.font, 0, qz2d::kFontSlotCount))
            m_style.font = 0;
        m_charset = m_fonts.GetCharset(m_style.font);
        return true;
    }

    void Open(std::string_view tag, Arguments arguments) {
        if (const auto number = FindTag(kNumberTags, tag)) {
            // The exchange puts the new value in the style and hands the old one to the stack that
            // Close pops.
            m_saved.numbers[*number].Push(std::exchange(m_style.*kNumberTags[*number].member, arguments.Number()));
        } else if (const auto color = FindTag(kColorTags, tag)) {
            m_saved.colors[*color].Push(std::exchange(m_style.*kColorTags[*color].member, arguments.TakeColors()));
        } else if (tag == "ds") {
            const int x = arguments.Number();
            m_saved.shadows.Push(std::exchange(m_style.shadow, {x, arguments.NextNumber(x)}));
        } else if (const Anchor mode = AlignmentOf(tag); mode != Anchor::Keep) {
            // Closed before the alignment changes, so that the glyphs so far keep the old one.
            // This also takes the pen back to its home x.
            CloseSegment();
            m_saved.alignments.Push(std::exchange(m_style.alignment, {mode, arguments.Number()}));
        } else if (tag == "br") {
            // A given gap stays in force for later breaks that give none.
            if (arguments.StartsWithNumber())
                m_style.breakGap = arguments.Number();
            BreakLine(m_style.breakGap);
        } else if (tag == "cr") {
            // Moves down by the number alone; unlike a break, it does not add the line's ascent.
            CloseSegment();
            m_style.pen.y += static_cast<float>(arguments.Number());
        } else if (tag == "sp") {
            m_style.pen.x += static_cast<float>(arguments.Number());
            // Counts the space in the bounds even where no glyph follows it.
            Widen(qz2d::ToPixel(m_style.pen.x), qz2d::ToPixel(m_style.pen.x));
        } else if (tag == "esc") {
            m_style.escaped = true;
        } else if (tag == "*") {
            // Resets the pen along with the rest of the style, but keeps the saved values, so a
            // later closing tag can still bring back an older one.
            m_style = {};
        } else if (const auto pen = MovedPen(tag, arguments)) {
            m_saved.pens.Push(std::exchange(m_style.pen, *pen));
        }
    }

    // Changes nothing itself, so Close can call it with empty arguments just to learn whether a
    // tag moves the pen. The tags that set x outright also move homeX, where the next line starts.
    // Moving the pen does not close the segment, so glyphs on both sides of the tag are aligned
    // together.
    std::optional<Cursor> MovedPen(std::string_view tag, Arguments arguments) const {
        const Cursor& pen = m_style.pen;
        const int first = arguments.Number();
        const auto value = static_cast<float>(first);
        if (tag == "pos")
            return Cursor{value, static_cast<float>(arguments.NextNumber(first)), value};
        if (tag == "posx")
            return Cursor{value, pen.y, value};
        if (tag == "posy")
            return Cursor{pen.x, value, pen.homeX};
        if (tag == "posr")
            return Cursor{pen.x + value, pen.y + static_cast<float>(arguments.NextNumber(0)), pen.homeX};
        if (tag == "post")
            return Cursor{NextMultiple(pen.x, first), NextMultiple(pen.y, arguments.NextNumber(0)), pen.homeX};
        return std::nullopt;
    }

    void Close(std::string_view tag) {
        if (const auto number = FindTag(kNumberTags, tag)) {
            m_saved.numbers[*number].Pop(m_style.*kNumberTags[*number].member);
        } else if (const auto color = FindTag(kColorTags, tag)) {
            m_saved.colors[*color].Pop(m_style.*kColorTags[*color].member);
        } else if (tag == "ds") {
            m_saved.shadows.Pop(m_style.shadow);
        } else if (AlignmentOf(tag) != Anchor::Keep) {
            CloseSegment();
            m_saved.alignments.Pop(m_style.alignment);
        } else if (MovedPen(tag, Arguments({}))) {
            RestorePen(tag);
        }
    }

    // All pen tags share one stack of whole cursors, but each closing tag restores only what its
    // kind governs. After "[/posx]", for instance, y stays where the line breaks have brought it.
    void RestorePen(std::string_view tag) {
        Cursor saved{};
        m_saved.pens.Pop(saved);
        if (tag != "posy")
            m_style.pen.x = saved.x;
        if (tag != "posx")
            m_style.pen.y = saved.y;
        if (tag == "pos" || tag == "posx")
            m_style.pen.homeX = saved.homeX;
    }

    void Widen(int left, int right) {
        m_output.bounds.left = std::min(m_output.bounds.left, Saturate(left));
        m_output.bounds.right = std::max(m_output.bounds.right, Saturate(right));
    }

    void BreakLine(int gap) {
        // Must come before CloseSegment, which clears the ascent. A line without glyphs has ascent
        // 0 and moves down by the gap alone.
        m_style.pen.y += static_cast<float>(m_segment.ascent + gap);
        CloseSegment();
    }

    void CloseSegment() {
        if (m_segment.left != Segment{}.left) {
            const auto [mode, offset] = m_style.alignment;
            const int width = m_segment.right - m_segment.left;
            // The offset is the anchor: a segment 40 wide, centred at 100, shifts by 80;
            // right-aligned, it shifts by 60.
            const int shift = offset - (mode == Anchor::Center ? width / 2 : mode == Anchor::End ? width : 0);
            for (std::size_t i = m_segment.first; i < m_output.count; ++i) {
                m_output.records[i].x += static_cast<float>(shift);
                // Each record was written its own ascent above the pen, so adding the tallest one
                // lines up the baselines. With ascents 30 and 20 and the pen at y 0, the records
                // end at 0 and 10, both with their baseline at 30.
                m_output.records[i].y += static_cast<float>(m_segment.ascent);
            }
            // The horizontal bounds wait until here because the shift depends on the full width.
            Widen(m_segment.left + shift, m_segment.right + shift);
        }
        m_style.pen.x = m_style.pen.homeX;
        m_segment = {m_output.count};
    }

    /// False when there is no room for records.
    bool AddGlyph(std::uint32_t code) {
        Style& style = m_style;
        Cursor& pen = style.pen;
        const CHARMETRICS metrics = m_fonts.GetCharMetrics(style.font, style.size, IsStroked(), code);
        // A fixed advance is taken as it is, without the horizontal scale.
        const float advance = style.fixedAdvance != 0 ? static_cast<float>(style.fixedAdvance)
                                                      : static_cast<float>(metrics.cellIncX) *
                                                            static_cast<float>(style.scaleXPercent) / kPercent;
        const float ascent = static_cast<float>(metrics.ascent) * static_cast<float>(style.scaleYPercent) / kPercent;
        if (style.digitCell != 0 && code >= '0' && code <= '9')
            pen.x -= advance - static_cast<float>(style.digitCell);

        // The bounds grow before the check for room, so they include the glyph that did not fit.
        m_output.bounds.top = std::min(m_output.bounds.top, qz2d::ToPixel(pen.y));
        m_output.bounds.bottom = std::max(m_output.bounds.bottom, qz2d::ToPixel(pen.y + ascent));
        m_segment.left = std::min(m_segment.left, qz2d::ToPixel(pen.x));
        m_segment.right = std::max(m_segment.right, qz2d::ToPixel(pen.x + advance));
        m_segment.ascent = std::max(m_segment.ascent, qz2d::ToPixel(ascent));

        if (m_layer != Layer::None) {
            // Checked before WriteRecord decides whether this layer draws the glyph, so full
            // records end the pass even at a glyph that it would skip.
            if (m_output.count == m_output.records.size()) {
                zel_log_warning("QZ2DXFontScriptParser", "result run out! // 一度に描ける文字数の限界を超えている。");
                m_output.ranOut = true;
                return false;
            }
            WriteRecord(code, pen.x, pen.y - ascent);
        }
        pen.x += advance + static_cast<float>(style.spacing);
        return true;
    }

    bool IsStroked() const { return m_style.outline + m_style.bold != 0; }

    // Returning early skips only the record; AddGlyph still advances the pen, which keeps the
    // layers in step.
    void WriteRecord(std::uint32_t code, float x, float y) {
        const Style& style = m_style;
        const Colors* colors = &style.colors;
        if (m_layer == Layer::Shadow) {
            if (style.shadow.x == 0 && (style.shadow.y == 0 || style.shadowColors[0] == 0))
                return;
            x += static_cast<float>(style.shadow.x);
            y += static_cast<float>(style.shadow.y);
            colors = &style.shadowColors;
        } else if (m_layer == Layer::Outline) {
            if (style.outline == 0 || style.outlineColors[0] == 0)
                return;
            colors = &style.outlineColors;
        }
        // Outline and shadow are as heavy as outline and bold together: with bold 2 and outline 3
        // they get weight 5 and the main glyph 2. The stroked flag is the same in every layer, as
        // it was for the metrics.
        m_output.records[m_output.count++] = {
            .font = style.font,
            .size = style.size,
            .weight = m_layer == Layer::Main ? style.bold : style.outline + style.bold,
            .stroked = IsStroked(),
            .code = code,
            .x = x,
            .y = y,
            .scaleX = static_cast<float>(style.scaleXPercent) / kPercent,
            .scaleY = static_cast<float>(style.scaleYPercent) / kPercent,
            .rotation = static_cast<float>(style.rotation),
            .colors = *colors,
        };
    }

    IFonts& m_fonts;
    const Layer m_layer;
    Output& m_output;
    Segment m_segment;
    Style m_style;
    SavedStyle m_saved;
    // Its initialiser reads m_fonts, which must therefore stay declared above it.
    qz2d::Charset m_charset = m_fonts.GetCharset(0);
};

// A view without a terminator is kept whole, since substr cuts the npos length to what there is.
std::string_view UpToTerminator(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

// Gives the number of records written, never more than the span holds; bounds may be null. The
// shadow's offset is not part of the bounds.
int Parse(std::string_view text, IFonts& fonts, std::span<Character> out, qz2d::TextBounds* bounds) {
    text = UpToTerminator(text);
    Output output{out};
    // Most texts have neither shadow nor outline, and a pass that can write nothing is left out.
    if (text.find("[ds:") != text.npos)
        Pass(fonts, Layer::Shadow, output).Run(text);
    if (text.find("[olc:") != text.npos || output.ranOut)
        Pass(fonts, Layer::Outline, output).Run(text);
    Pass(fonts, Layer::Main, output).Run(text);
    if (bounds)
        *bounds = output.bounds;
    return static_cast<int>(output.count);
}

qz2d::TextBounds Measure(std::string_view text, IFonts& fonts) {
    // The empty span is enough, as a measuring pass does not test for room. The bounds equal those
    // of a Parse whose records all fit.
    Output output{{}};
    Pass(fonts, Layer::None, output).Run(UpToTerminator(text));
    return output.bounds;
}

}  // namespace FontRenderScriptParser
