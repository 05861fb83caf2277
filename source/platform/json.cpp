/*
 * Turns JSON text into JsonValue trees and back. Parse runs a recursive-descent reader that eats
 * its text from the front, and Serialize runs a writer that appends to one string. The reader is
 * lenient: it takes comments, unquoted names, a comma before a closing bracket and numbers such as
 * +1 or .5. Failure travels as the undefined value, which a container passes up to its caller, so
 * one bad item makes the whole document undefined. Both sides bound their recursion by kMaxDepth.
 */
#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <tuple>

#include "platform/text/format.h"

namespace {

// The bytes that have a two-character escape and, in the same order, the character behind the backslash.
constexpr std::string_view kEscapedBytes = "\b\t\n\f\r\"/\\";
constexpr std::string_view kEscapeLetters = "btnfr\"/\\";
/// Texts come from the online service, and loader threads have small stacks; the writer keeps to the same depth.
constexpr int kMaxDepth = 128;

// Appends values to one string in one of three layouts, which differ in the separator around
// items, the colon and the indentation. Use one writer per document, as TakeText moves the text
// out.
class JsonWriter {
public:
    // Compact wins over single line. An object with a = 1 becomes {"a":1} when compact and { "a" :
    // 1 } on a single line; otherwise the member stands on a line of its own behind a tab.
    JsonWriter(bool singleLine, bool compact)
        : m_indented(!singleLine && !compact),
          m_separator(compact      ? ""
                      : singleLine ? " "
                                   : "\n"),
          m_colon(compact ? ":" : " : ") {}

    std::string TakeText() { return std::move(m_text); }

    void Write(const JsonValue& value, int depth) {
        // The nesting count decides this rather than depth, which sets the indentation and may
        // start above 0. A container inside 128 others is written as null, while a number or
        // string there is still written.
        const bool tooDeep =
            m_nesting >= kMaxDepth && (value.GetType() == JsonType::Array || value.GetType() == JsonType::Object);
        switch (tooDeep ? JsonType::Null : value.GetType()) {
            case JsonType::Undefined:
            case JsonType::Null: m_text += "null"; break;
            case JsonType::Bool: m_text += value.AsBool() ? "true" : "false"; break;
            case JsonType::Int: m_text += std::to_string(value.AsInt()); break;
            case JsonType::Double: WriteDouble(value.AsDouble()); break;
            case JsonType::String: WriteString(value.AsString()); break;
            case JsonType::Array: WriteItems('[', value.AsArray(), ']', depth); break;
            case JsonType::Object: WriteItems('{', DefinedMembers(value.AsObject()), '}', depth); break;
        }
    }

private:
    using Member = const JsonValue::Object::value_type*;

    // Undefined members are left out before writing, since WriteItems counts the items to place
    // its commas. An undefined array element is written as null instead and keeps its place.
    static std::vector<Member> DefinedMembers(const JsonValue::Object& members) {
        std::vector<Member> defined;
        for (const auto& member : members) {
            if (member.second.IsDefined())
                defined.push_back(&member);
        }
        return defined;
    }

    void Write(Member member, int depth) {
        WriteString(member->first);
        m_text += m_colon;
        Write(member->second, depth);
    }

    /// Exactly, and always with a point or an exponent, so that it reads back as a double.
    void WriteDouble(double value) {
        constexpr double kLargest = std::numeric_limits<double>::max();
        if (std::isnan(value)) {
            m_text += "null";
            return;
        }
        // 17 significant digits are enough to read the same double back. Infinities become the
        // largest finite double, as JSON has no form for them. 2.0 prints as 2 and gets its .0
        // below, so it does not come back as an integer.
        std::string text = FormatString("%.17g", std::clamp(value, -kLargest, kLargest));
        if (text.find_first_of(".e") == std::string::npos)
            text += ".0";
        m_text += text;
    }

    void WriteString(std::string_view text) { m_text.append(1, '"').append(JsonEscapeString(text)).append(1, '"'); }

    template <class Items>
    void WriteItems(char open, const Items& items, char close, int depth) {
        ++m_nesting;
        m_text += open;
        std::size_t left = items.size();
        for (const auto& item : items) {
            Separate(depth + 1);
            Write(item, depth + 1);
            if (--left > 0)
                m_text += ',';
        }
        if (!items.empty())
            Separate(depth);
        m_text += close;
        --m_nesting;
    }

    void Separate(int depth) {
        m_text += m_separator;
        if (m_indented)
            m_text.append(static_cast<std::size_t>(depth), '\t');
    }

    bool m_indented;
    std::string_view m_separator;
    std::string_view m_colon;
    std::string m_text;
    int m_nesting = 0;  ///< Containers open around the value being written.
};

/// Reads one value. Any failure gives the undefined value, and so does every container around it.
class JsonReader {
public:
    // The reader keeps a view, so the text has to outlive it.
    explicit JsonReader(std::string_view text) : m_rest(text) {}

    void SkipBlanks() {
        while (!m_rest.empty()) {
            if (IsBlank())
                NextChar();
            else if (!Accept('/'))
                return;
            else if (Accept('*'))
                SkipPast("*/");
            else if (Accept('/'))
                SkipPast("\n");
            else
                return;
        }
    }

    JsonValue ParseValue(int depth) {
        // Tested before recursing further, so deeply nested text ends in the undefined value
        // instead of using up the stack.
        if (depth > kMaxDepth)
            return JsonValue::GetUndefined();
        switch (Current()) {
            case '"':
                if (std::optional<std::string> text = ParseString())
                    return std::move(*text);
                return JsonValue::GetUndefined();
            case '[': return ParseArray(depth);
            case '{': return ParseObject(depth);
            case 't':
            case 'T': return ParseLiteral("rue", true);
            case 'f':
            case 'F': return ParseLiteral("alse", false);
            case 'n':
            case 'N': return ParseLiteral("ull", JsonValue());
            default: return IsAt("+-.") || IsAt(kDigits) ? ParseNumber() : JsonValue::GetUndefined();
        }
    }

private:
    static constexpr int kEnd = -1;
    static constexpr std::string_view kDigits = "0123456789";
    /// Every control byte counts as a blank, as does the space.
    static constexpr int kLastBlank = ' ';

    // The cast keeps bytes from 0x80 up positive, so kEnd lies below each byte value. The end of
    // the text therefore counts as less than a space, which ParseString relies on.
    int Current() const { return m_rest.empty() ? kEnd : static_cast<unsigned char>(m_rest.front()); }
    bool IsAt(std::string_view set) const { return !m_rest.empty() && set.find(m_rest.front()) != set.npos; }
    bool IsBlank() const { return !m_rest.empty() && Current() <= kLastBlank; }

    // substr cuts the count to what is left, so npos takes the rest and an empty text gives an
    // empty view. TakeDigits and SkipPast pass on the npos of a failed search this way.
    std::string_view Take(std::size_t count) {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    void NextChar() { Take(1); }
    std::string_view TakeDigits() { return Take(m_rest.find_first_not_of(kDigits)); }

    bool Accept(char expected) {
        if (!m_rest.starts_with(expected))
            return false;
        NextChar();
        return true;
    }

    void SkipPast(std::string_view ending) {
        Take(m_rest.find(ending));
        Take(ending.size());
    }

    // The first letter was matched by the caller in either case, the others must match exactly:
    // True is read, TRUE is not.
    JsonValue ParseLiteral(std::string_view afterFirstLetter, JsonValue value) {
        NextChar();
        return Take(afterFirstLetter.size()) == afterFirstLetter ? value : JsonValue::GetUndefined();
    }

    /// Reads the comma-separated items between the current bracket and `close`.
    template <class ParseItem>
    bool ParseItems(char close, ParseItem parseItem) {
        // In [1,] the bracket is met right after the comma and accepted. In [1 2] the loop ends
        // for want of a comma, and the 2 is not the bracket, so it fails.
        NextChar();
        do {
            SkipBlanks();
            if (Accept(close))
                return true;
            if (!parseItem())
                return false;
            SkipBlanks();
        } while (Accept(','));
        return Accept(close);
    }

    JsonValue ParseArray(int depth) {
        JsonValue::Array elements;
        const bool complete = ParseItems(']', [&] { return elements.emplace_back(ParseValue(depth + 1)).IsDefined(); });
        if (!complete)
            return JsonValue::GetUndefined();
        return JsonValue::MakeArray(std::move(elements));
    }

    JsonValue ParseObject(int depth) {
        JsonValue::Object members;
        const bool complete = ParseItems('}', [&] {
            // Names take either kind of quote, or none; a string value takes double quotes.
            const std::optional<std::string> name = IsAt("\"'") ? ParseString() : ParseUnquotedName();
            SkipBlanks();
            if (!name || !Accept(':'))
                return false;
            SkipBlanks();
            // A name given twice keeps its last value.
            return (members[*name] = ParseValue(depth + 1)).IsDefined();
        });
        if (!complete)
            return JsonValue::GetUndefined();
        return JsonValue::MakeObject(std::move(members));
    }

    /// Every byte up to a colon or a blank; it may be empty.
    std::optional<std::string> ParseUnquotedName() {
        std::size_t length = 0;
        while (length < m_rest.size() && m_rest[length] != ':' &&
               static_cast<unsigned char>(m_rest[length]) > kLastBlank)
            ++length;
        return std::string(Take(length));
    }

    std::optional<std::string> ParseString() {
        // The callers have checked that a quote is there; front() on an empty view would be
        // undefined behaviour.
        const char quote = Take(1).front();
        std::string text;
        while (!Accept(quote)) {
            // Catches the end of the text as well as raw control bytes, so an unclosed string ends
            // the loop.
            if (Current() < ' ')
                return std::nullopt;
            if (!Accept('\\'))
                text += Take(1);
            else if (!ParseEscape(text))
                return std::nullopt;
        }
        return text;
    }

    bool ParseEscape(std::string& text) {
        if (IsAt(kEscapeLetters)) {
            text += kEscapedBytes[kEscapeLetters.find(Take(1))];
            return true;
        }
        constexpr std::ptrdiff_t kHexDigits = 4;
        if (!Accept('u'))
            return false;
        const std::string_view digits = Take(kHexDigits);
        unsigned code = 0;
        // The pointer tells how many digits were read; fewer than four, from a short text or
        // another character, fail the string.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), code, 16).ptr - digits.data() != kHexDigits)
            return false;
        AppendUtf8(text, code);
        return true;
    }

    /// The halves of a surrogate pair are encoded one by one.
    static void AppendUtf8(std::string& text, unsigned code) {
        // Four hex digits reach 0xFFFF at most, so three bytes suffice. 20AC becomes E2 82 AC:
        // 0xE0 with the top 4 bits, then 0x80 with 6 bits, twice.
        if (code < 0x80) {
            text += static_cast<char>(code);
            return;
        }
        if (code < 0x800) {
            text += static_cast<char>(0xC0 | code >> 6);
        } else {
            text += static_cast<char>(0xE0 | code >> 12);
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        }
        text += static_cast<char>(0x80 | (code & 0x3F));
    }

    /// How long the number's text may grow while its integer digits, its fraction digits and its exponent
    /// digits are kept; the digits past each cap are read and dropped.
    static constexpr std::size_t kIntegerTextCap = 21;
    static constexpr std::size_t kFractionTextCap = 24;
    static constexpr std::size_t kExponentTextCap = 31;

    /// Appends as many of `digits` as keep `text` within `cap` characters, and gives how many were dropped.
    static std::size_t AppendCapped(std::string& text, std::string_view digits, std::size_t cap) {
        // The inner min keeps the unsigned subtraction from wrapping when the text is already
        // longer than the cap.
        const std::size_t kept = std::min(digits.size(), cap - std::min(cap, text.size()));
        text += digits.substr(0, kept);
        return digits.size() - kept;
    }

    /// Leading zeros count as one.
    static std::string_view SkipExtraZeros(std::string_view digits) {
        // 007 becomes 07 and 000 becomes 0, as the npos for all zeros is cut to the length.
        if (digits.size() > 1 && digits.front() == '0')
            digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()) - 1);
        return digits;
    }

    /// The digits before a point may be left out. A number whose integer digits pass their cap is a double of the
    /// kept digits, scaled by the dropped ones; the zeros that lead the integer or the exponent never fill a cap.
    JsonValue ParseNumber() {
        std::string text(Take(IsAt("+-") ? 1 : 0));
        // Without a sign, 21 digits fit. A 25-digit integer drops 4, is no longer read as an
        // integer, and is scaled by 10^4 at the end.
        const std::size_t droppedDigits = AppendCapped(text, SkipExtraZeros(TakeDigits()), kIntegerTextCap);
        bool integer = droppedDigits == 0;
        if (Accept('.')) {
            // A point needs a digit behind it: .5 is read, 1. is not.
            if (!IsAt(kDigits))
                return JsonValue::GetUndefined();
            integer = false;
            text.append(".").append(Take(1));
            AppendCapped(text, TakeDigits(), kFractionTextCap);
        }
        if (Accept('e') || Accept('E')) {
            if (!IsAt("+-") && !IsAt(kDigits))
                return JsonValue::GetUndefined();
            integer = false;
            text.append("e").append(Take(IsAt("+-") ? 1 : 0));
            AppendCapped(text, SkipExtraZeros(TakeDigits()), kExponentTextCap);
        }

        const char* const end = text.c_str() + text.size();
        if (integer) {
            // from_chars takes no leading plus, hence the step over it. 9223372036854775808 is one
            // too large for 64 signed bits and falls through to the double below.
            const char* const digits = text.c_str() + (text.starts_with('+') ? 1 : 0);
            std::int64_t value = 0;
            if (const auto [stop, error] = std::from_chars(digits, end, value); error == std::errc() && stop == end)
                return value;
        }
        char* stop = nullptr;
        const double real = std::strtod(text.c_str(), &stop);
        // Rejects what strtod could not use up, such as a lone sign or the e+ of 1e+.
        if (stop != end)
            return JsonValue::GetUndefined();
        if (droppedDigits == 0)
            return real;
        // Scaled in the wider type, so that the double is the nearest to the kept digits' value.
        const long double kept = std::strtold(text.c_str(), nullptr);
        return static_cast<double>(kept * std::pow(10.0L, static_cast<long double>(droppedDigits)));
    }

    std::string_view m_rest;
};

}  // namespace

JsonValue JsonValue::MakeArray(Array elements) {
    JsonValue value;
    value.m_type = JsonType::Array;
    value.m_array = std::move(elements);
    return value;
}

JsonValue JsonValue::MakeObject(Object members) {
    JsonValue value;
    value.m_type = JsonType::Object;
    value.m_object = std::move(members);
    return value;
}

const JsonValue& JsonValue::GetUndefined() {
    // Made once and shared, so that Get can return a reference to it for a missing name.
    static const JsonValue undefined = [] {
        JsonValue value;
        value.m_type = JsonType::Undefined;
        return value;
    }();
    return undefined;
}

// Reads one value and ignores what follows it: 1 2 gives 1.
JsonValue JsonValue::Parse(std::string_view text) {
    JsonReader reader(text);
    reader.SkipBlanks();
    return reader.ParseValue(0);
}

const JsonValue& JsonValue::Get(std::string_view name) const {
    const auto member = m_object.find(name);
    return member == m_object.end() ? GetUndefined() : member->second;
}

std::string JsonValue::Serialize(const JsonValue& value, bool singleLine, bool compact, int depth) {
    JsonWriter writer(singleLine, compact);
    writer.Write(value, depth);
    return writer.TakeText();
}

// The type is compared as well, so the integer 1 and the double 1.0 differ.
bool JsonValue::operator==(const JsonValue& other) const {
    return std::tie(m_type, m_bool, m_int, m_double, m_string) ==
               std::tie(other.m_type, other.m_bool, other.m_int, other.m_double, other.m_string) &&
           m_array == other.m_array && m_object == other.m_object;
}

std::string JsonEscapeString(std::string_view text) {
    std::string escaped;
    for (const char byte : text) {
        if (const std::size_t index = kEscapedBytes.find(byte); index != std::string_view::npos)
            escaped.append(1, '\\').append(1, kEscapeLetters[index]);
        else if (static_cast<unsigned char>(byte) < ' ')
            escaped += FormatString("\\u%04X", static_cast<unsigned>(byte));
        else
            escaped += byte;
    }
    return escaped;
}
