#include "tools/content/layout/caption.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "tools/content/frame/text.h"
#include "tools/content/layout/choice.h"

namespace content {
namespace {

constexpr char kFamilies[] = "'M PLUS 1', 'Noto Sans CJK JP'";
constexpr char kOutlineColor[] = "#0B1026";
/// The shaper gives M PLUS 1's middle dot (U+00B7) no width of its own, so that it runs into the letter after it; the
/// bullet operator (U+2219) looks the same and keeps its width.
constexpr std::string_view kMiddleDot = "\u00B7";
constexpr std::string_view kSpacedDot = "\u2219";
constexpr float kDefaultFont = 30;
constexpr float kDefaultLeading = 1.5f;
/// Of the font size. Lines are centred by their capitals.
constexpr float kCapitalHeight = 0.73f;
constexpr float kSmallestShrink = 0.7f;
constexpr float kShrinkStep = 0.05f;

constexpr Choice<int> kWeights[] = {{"medium", 500}, {"light", 300}, {"bold", 700}, {"black", 900}};
constexpr Choice<float> kVerticalShares[] = {{"middle", 0.5f}, {"top", 0.0f}, {"bottom", 1.0f}};
/// Whether a line may end between two characters of Japanese, or only at a space: a name that is one word shrinks
/// rather than break in the middle.
constexpr Choice<bool> kWrapsBetweenWide[] = {{"anywhere", true}, {"spaces", false}};

/// In pixels of the bitmap.
struct Style {
    float font = 0;
    float spacing = 0;
    float outline = 0;
    int weight = 0;
    bool wrapsBetweenWide = true;
};

/// A line cut to its ink and one clear pixel around it.
struct Ink {
    Bitmap bitmap;
    int baseline = 0;
    int Width() const { return bitmap.width - 2; }
};

Ink DrawLine(const std::string& line, const Style& style) {
    const auto characters = std::ranges::count_if(line, [](char byte) { return (byte & 0xC0) != 0x80; });
    const int margin = static_cast<int>(style.font / 2 + style.outline) + 2;
    const int baseline = margin + static_cast<int>(style.font);
    const float widestGlyph = style.font * 1.2f + std::max(style.spacing, 0.0f);
    const int width = std::min(static_cast<int>(widestGlyph * characters) + 2 * margin, vem::format::kMaxPageSide);
    const int height = baseline + margin;

    Element text{.tag = "text",
                 .attributes = {{"x", std::to_string(margin)},
                                {"y", std::to_string(baseline)},
                                {"fill", "#FFFFFF"},
                                {"font-family", kFamilies},
                                {"font-size", FormatNumber(style.font)},
                                {"font-weight", std::to_string(style.weight)},
                                {"letter-spacing", FormatNumber(style.spacing)},
                                {"xml:space", "preserve"}},
                 .text = ReplaceAll(line, kMiddleDot, kSpacedDot)};
    Element svg{.tag = "svg",
                .attributes = {{"xmlns", "http://www.w3.org/2000/svg"},
                               {"width", std::to_string(width)},
                               {"height", std::to_string(height)}},
                .children = {text}};
    if (style.outline > 0) {
        text.Set("stroke", kOutlineColor);
        text.Set("stroke-width", FormatNumber(2 * style.outline));
        text.Set("stroke-linejoin", "round");
        svg.children.insert(svg.children.begin(), text);
    }
    const Bitmap canvas = RasterizeSvg(WriteXml(svg), width, height);
    const PixelRect ink = InkBounds(canvas, 1);
    return {Crop(canvas, ink), baseline - ink.y};
}

/// What a line may end after: a word, or one character of Japanese, which is written without spaces, except that a
/// word in katakana, a loan word, stays whole. A mark that may not begin a line stays with the character before it,
/// and one that may not end a line with the character after it.
struct Piece {
    std::string text;
    bool spaced = false;  ///< A space comes before it.
    bool wide = false;
    bool katakana = false;  ///< It ends in katakana.
};

constexpr std::string_view kNoLineStart[] = {"。", "、", "！", "？", "!",  "?",  "）", "」", "』", "ー",
                                             "・", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ",
                                             "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ"};
constexpr std::string_view kNoLineEnd[] = {"「", "『", "（"};

bool IsOneOf(std::string_view character, std::span<const std::string_view> marks) {
    return std::ranges::find(marks, character) != marks.end();
}

/// From ァ to ヿ with the long vowel mark, in UTF-8 E3 82 A1 to E3 83 BF; but not the middle dot, which parts words.
bool IsKatakana(std::string_view character) {
    constexpr unsigned char kLead = 0xE3, kFirstBlock = 0x82, kLastBlock = 0x83, kFirstInBlock = 0xA1;
    if (character.size() != 3 || static_cast<unsigned char>(character[0]) != kLead || character == "・")
        return false;
    const auto block = static_cast<unsigned char>(character[1]);
    return (block == kFirstBlock && static_cast<unsigned char>(character[2]) >= kFirstInBlock) || block == kLastBlock;
}

/// A Hangul syllable, from 가 to 힣 (U+AC00 to U+D7A3). Korean is written with spaces between its words, so a line
/// ends between two of them only at a space.
bool IsHangul(std::string_view character) {
    constexpr char32_t kFirst = 0xAC00, kLast = 0xD7A3;
    constexpr unsigned kLeadBits = 0x0F, kTrailBits = 0x3F;
    if (character.size() != 3)
        return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    const char32_t code = (byte(0) & kLeadBits) << 12 | (byte(1) & kTrailBits) << 6 | (byte(2) & kTrailBits);
    return code >= kFirst && code <= kLast;
}

std::vector<Piece> Pieces(const std::string& paragraph, bool betweenWide) {
    constexpr unsigned char kAscii = 0x80;
    constexpr unsigned char kThreeBytes = 0xE0;
    constexpr unsigned char kFourBytes = 0xF0;
    std::vector<Piece> pieces;
    bool spaced = false;
    bool opened = false;  ///< The last character may not end a line.
    for (std::size_t at = 0; at < paragraph.size();) {
        const auto byte = static_cast<unsigned char>(paragraph[at]);
        if (byte == ' ') {
            spaced = !pieces.empty();
            ++at;
            continue;
        }
        const std::size_t length = byte < kAscii ? 1 : byte >= kFourBytes ? 4 : byte >= kThreeBytes ? 3 : 2;
        const std::string character = paragraph.substr(at, length);
        const bool wide = length == 3 && !IsHangul(character);
        const bool keptBack = opened || IsOneOf(character, kNoLineStart);
        const bool katakana = IsKatakana(character);
        const bool sameWord =
            !pieces.empty() && ((!wide && !pieces.back().wide) || (katakana && pieces.back().katakana));
        if (!pieces.empty() && !spaced && (keptBack || !betweenWide || sameWord)) {
            pieces.back().text += character;
            pieces.back().katakana = katakana;
        } else {
            pieces.push_back({character, spaced, wide, katakana});
        }
        opened = IsOneOf(character, kNoLineEnd);
        spaced = false;
        at += length;
    }
    return pieces;
}

void Wrap(const std::string& paragraph, const Style& style, float width, std::vector<Ink>& lines) {
    std::string line;
    lines.emplace_back();
    for (const Piece& piece : Pieces(paragraph, style.wrapsBetweenWide)) {
        const std::string longerLine = line.empty() ? piece.text : line + (piece.spaced ? " " : "") + piece.text;
        Ink longer = DrawLine(longerLine, style);
        if (longer.Width() > width && !line.empty()) {
            lines.push_back(DrawLine(piece.text, style));
            line = piece.text;
        } else {
            lines.back() = std::move(longer);
            line = longerLine;
        }
    }
}

/// Empty when the text does not fit in this style.
std::vector<Ink> BreakIntoLines(const std::string& text, const Style& style, float width, int room) {
    const std::vector<std::string> paragraphs = Split(text, '\n');
    std::vector<Ink> lines;
    for (const std::string& paragraph : paragraphs) {
        lines.push_back(DrawLine(paragraph, style));
        if (lines.back().Width() > width && room > std::ssize(paragraphs)) {
            lines.pop_back();
            Wrap(paragraph, style, width, lines);
        }
    }
    const bool tooWide = std::ranges::any_of(lines, [&](const Ink& line) { return line.Width() > width; });
    return tooWide || std::ssize(lines) > room ? std::vector<Ink>{} : lines;
}

}  // namespace

std::vector<CaptionLine> SetCaption(const Element& element, Size box, float density) {
    const auto pixels = [&](std::string_view name, float fallback) {
        return static_cast<float>(element.Number(name, fallback)) * density;
    };
    const std::string text = ReplaceAll(element.text, "\\n", "\n");
    const float across = Choose(element, "align", kHorizontalShares);
    const float down = Choose(element, "valign", kVerticalShares);
    const float width = box.width * density, height = box.height * density;

    for (int step = 0; 1 - step * kShrinkStep > kSmallestShrink - kShrinkStep / 2; ++step) {
        const float shrink = 1 - step * kShrinkStep;
        const Style style{pixels("font", kDefaultFont) * shrink, pixels("spacing", 0) * shrink, pixels("outline", 0),
                          Choose(element, "weight", kWeights), Choose(element, "wrap", kWrapsBetweenWide)};
        const float pitch = style.font * static_cast<float>(element.Number("leading", kDefaultLeading));
        if (style.font <= 0 || pitch <= 0)
            element.Fail("font and leading must be above 0");
        const int room = 1 + std::max(0, static_cast<int>((height - style.font) / pitch));
        std::vector<Ink> lines = BreakIntoLines(text, style, width, room);
        if (lines.empty())
            continue;

        const float block = style.font + pitch * static_cast<float>(lines.size() - 1);
        float baseline = (height - block) * down + style.font * (1 + kCapitalHeight) / 2;
        std::vector<CaptionLine> placed;
        for (Ink& line : lines) {
            const Rect area{(std::round((width - line.Width()) * across) - 1) / density,
                            (std::round(baseline) - line.baseline) / density, line.bitmap.width / density,
                            line.bitmap.height / density};
            if (line.bitmap.width > 0)
                placed.push_back({std::move(line.bitmap), area});
            baseline += pitch;
        }
        return placed;
    }
    element.Fail("\"" + element.text + "\" does not fit its box of " + FormatNumber(box.width) + " by " +
                 FormatNumber(box.height));
}

}  // namespace content
