/*
 * Finds the image tags in a text and turns each into an Element. Parse walks the text character by
 * character and hands over to ReadTag at each opening bracket; ReadTag reads the names and then
 * lets ReadParameter take one parameter at a time until none is left. All of them shorten the same
 * view of the text through a Scanner, so reading goes on where the last part ended. A parameter
 * that comes later overrides an earlier one of its kind.
 */
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/files.h"
#include "qz2d/text/charset.h"
#include "qz2d/text/rich_text.h"
#include "qz2d/text/tag_values.h"

namespace RichText {
namespace {

using QZ2D::Anchor;

constexpr std::size_t kMaxNameBytes = 255;
constexpr std::string_view kBlanks = " \t\n\v\f\r";
constexpr std::string_view kWordEnds = "] \t\n";
// Unlike the other words, the first name also ends at a colon, which separates a package from the
// name in it.
constexpr std::string_view kPackageEnds = "]: \t\n";

/// A word of which at most `limit` bytes are taken.
struct Word {
    std::size_t limit;
    std::string_view text = {};
};

/// Reads the parts of a tag. Blanks may stand before each.
class Scanner {
public:
    // Holds a reference: whatever is taken here is gone from the caller's text too.
    explicit Scanner(std::string_view& text) : m_rest(text) {}

    /// Takes all the parts in turn, or nothing: literal texts, and the numbers and words to fill.
    template <class... Parts>
    bool Match(Parts&&... parts) {
        const std::string_view start = m_rest;
        // Stops at the first part that fails. The text is then rewound, but numbers and words
        // filled before the failure keep their new values, so callers may use them only after a
        // match.
        if (((SkipBlanks(), Take(parts)) && ...))
            return true;
        m_rest = start;
        return false;
    }

    std::string_view TakeUntil(std::string_view ends, std::size_t limit = std::string_view::npos) {
        // Without an end character the word runs to the end of the text or to `limit`. What lies
        // beyond the limit stays in the text.
        const std::string_view word = m_rest.substr(0, std::min(m_rest.find_first_of(ends), limit));
        m_rest.remove_prefix(word.size());
        return word;
    }

    void SkipBlanks() { m_rest.remove_prefix(std::min(m_rest.find_first_not_of(kBlanks), m_rest.size())); }

private:
    bool Take(std::string_view literal) {
        const bool found = m_rest.starts_with(literal);
        m_rest.remove_prefix(found ? literal.size() : 0);
        return found;
    }

    bool Take(Word& word) {
        word.text = TakeUntil(kWordEnds, word.limit);
        return !word.text.empty();
    }

    // The sign is optional, and no blank may stand between it and the digits. A sign taken in vain
    // is put back by Match.
    int TakeSign() { return Take("-") ? -1 : (Take("+"), 1); }

    bool Take(int& number) {
        const int sign = TakeSign();
        if (m_rest.empty() || !qz2d::IsDigit(m_rest[0]))
            return false;
        // AppendDigit stops at kLargestTagNumber, so a long row of digits is read to its end
        // without overflowing.
        for (number = 0; !m_rest.empty() && qz2d::IsDigit(m_rest[0]); m_rest.remove_prefix(1))
            number = qz2d::AppendDigit(number, m_rest[0]);
        number *= sign;
        return true;
    }

    bool Take(float& number) {
        const auto sign = static_cast<float>(TakeSign());
        const auto [end, error] = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), number);
        // from_chars also accepts a minus of its own, "inf" and "nan". The sign was already taken,
        // so a second one is refused, as is all that is not finite.
        if (error != std::errc() || !std::isfinite(number) || number < 0)
            return false;
        m_rest.remove_prefix(end - m_rest.data());
        number = sign * std::min<float>(number, qz2d::kLargestTagNumber);
        return true;
    }

    std::string_view& m_rest;
};

void ReadColor(std::string_view word, QZ2D::ColorF& color) {
    constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;
    // The length is noted before TakeHex shortens the word, and it picks the format. One or two
    // digits are an alpha on white: "8" gives 0x88FFFFFF and "80" gives 0x80FFFFFF. Five or seven
    // leave the colour as it was; the other lengths go to ToColor, where "F00" gives 0xFFFF0000.
    qz2d::HexNumber number{.digits = static_cast<int>(word.size())};
    number.value = qz2d::TakeHex(word).value;
    if (number.digits <= 2)
        color = QZ2D::MakeColorFromARGB((number.digits == 1 ? number.value * 0x11 : number.value) << 24 | kWhiteRgb);
    else if (number.digits != 5 && number.digits != 7)
        color = QZ2D::MakeColorFromARGB(qz2d::ToColor(number));
}

void ReadAlignment(std::string_view word, Element& element) {
    // The first letter is horizontal, the second vertical. A missing or different letter means
    // Start, so "r" alone is right and top.
    const auto anchor = [word](std::size_t index, char end) {
        const char letter = index < word.size() ? word[index] : '\0';
        return letter == 'c' ? Anchor::Center : letter == end ? Anchor::End : Anchor::Start;
    };
    element.alignH = anchor(0, 'r');
    element.alignV = anchor(1, 'b');
    element.anchorX = element.anchorY = 0;
}

/// False at the end of the parameters.
bool ReadParameter(Scanner& scanner, Element& element) {
    int x = 0, y = 0, width = 0, height = 0;
    float first = 0, second = 0;
    // The limits cut long values. The remainder is read as the next parameter, normally falling to
    // `other`.
    Word letters{2}, color{8}, other{std::string_view::npos};
    if (scanner.Match(x, ",", y)) {
        element.x = x;
        element.y = y;
    } else if (scanner.Match(width, "x", height)) {
        element.width = width;
        element.height = height;
        // With the scales at 0, a 0 in the size really means no extent: "64x0" does not fall back
        // to the natural height.
        element.scaleX = element.scaleY = 0;
    } else if (scanner.Match(first, "x", second)) {
        element.scaleX = first;
        element.scaleY = second;
        element.width = element.height = 0;
    } else if (scanner.Match("ap", ":", x, ",", y)) {
        element.anchorX = x;
        element.anchorY = y;
        // Undoes an earlier alignment, since DrawElement uses the anchor point only when a
        // direction is Keep.
        element.alignH = element.alignV = Anchor::Keep;
    } else if (scanner.Match("p", ":", x)) {
        element.priority = x;
    } else if (scanner.Match("a", ":", letters)) {
        ReadAlignment(letters.text, element);
    } else if (scanner.Match("r", ":", first)) {
        element.rotation = first;
    } else if (scanner.Match("c", ":", color)) {
        ReadColor(color.text, element.multiply);
    } else if (scanner.Match("ac", ":", color)) {
        ReadColor(color.text, element.add);
    } else if (scanner.Match("mask", ":", x, ",", y, ",", width, ",", height)) {
        element.mask = QZ2D::Rect{x, y, width, height};
    } else if (scanner.Match("f", ":", letters)) {
        // Two letters are read, so "off" arrives as "of", and its last "f" is skipped as an
        // unknown word.
        element.filter = letters.text == "on"   ? QZ2D::kSmoothFilter
                         : letters.text == "of" ? kFilterOff
                                                : kFilterNotGiven;
    } else {
        // Skips an unknown word and goes on. Only a closing bracket or the end of the text leaves
        // `other` empty and ends the tag.
        return scanner.Match(other);
    }
    return true;
}

/// Reads what follows a bracket.
std::optional<Element> ReadTag(std::string_view& text) {
    Scanner scanner(text);
    // A doubled bracket is how a name from outside writes a plain one.
    if (text.starts_with('[')) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    // On failure the text stays just behind the bracket, and Parse continues from there.
    if (!scanner.Match("img", ":"))
        return std::nullopt;
    scanner.SkipBlanks();
    Element element;
    element.name = scanner.TakeUntil(kPackageEnds);
    if (element.name.empty())
        return std::nullopt;
    // With a second colon the first word was the package. "[img:icons/a.png:]" leaves the name
    // empty, which makes the package a picture file.
    if (scanner.Match(":"))
        element.package = std::exchange(element.name, scanner.TakeUntil(kWordEnds));
    while (ReadParameter(scanner, element)) {
    }

    const bool isSafe = element.name.size() <= kMaxNameBytes && element.package.size() <= kMaxNameBytes &&
                        (element.package.empty() || platform::IsSafeRelativePath(element.package));
    // The bracket is matched before `isSafe` is looked at, so a refused tag is still consumed
    // whole. A tag that is never closed gives no element.
    return scanner.Match("]") && isSafe ? std::optional(std::move(element)) : std::nullopt;
}

}  // namespace

Elements Parse(std::string_view text) {
    // The text ends at its first null character, even if the view is longer.
    text = text.substr(0, text.find('\0'));
    Elements elements;
    // TakeCode and ReadTag both shorten `text`, so the loop resumes behind each tag and ends when
    // no code is left.
    while (const auto code = qz2d::TakeCode(text))
        if (auto element = *code == '[' ? ReadTag(text) : std::nullopt)
            elements.push_back(std::move(*element));
    return elements;
}

}  // namespace RichText
