/*
 * Works out the text between braces, and bare expressions, without building a tree. Substitute
 * cuts out each field, resolves the fields nested in it by calling itself, and then either looks
 * the result up as a name or has it evaluated. The parser computes while it reads, from the
 * loosest binding to the tightest: Comparison, Sum, Product, Operand, each consuming the front of
 * the remaining text.
 */
#include "tools/content/layout/expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsName(std::string_view text) {
    return !text.empty() && !std::isdigit(static_cast<unsigned char>(text[0])) &&
           std::ranges::all_of(text, IsNameCharacter);
}

class Parser {
public:
    Parser(std::string_view text, const VariableLookup& lookup, const Location& where)
        : m_text(text), m_rest(text), m_lookup(lookup), m_where(where) {}

    double Whole() {
        // Text left over means that the grammar stopped early, as at the 2 in "1 2". Division by
        // zero raises nothing by itself; 1/0 gives infinity and is refused by the second check.
        const double value = Comparison();
        if (!Trim(m_rest).empty())
            Fail("cannot be read");
        if (!std::isfinite(value))
            Fail("has no finite value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& problem) const {
        throw SourceError(m_where, "the expression \"" + std::string(m_text) + "\" " + problem);
    }

    // When only spaces are left the search finds no position, and the minimum limits the cut to
    // the remaining length.
    void SkipSpaces() { m_rest.remove_prefix(std::min(m_rest.find_first_not_of(' '), m_rest.size())); }

    // A failed attempt consumes nothing but spaces, so callers can try one token after another.
    bool Take(std::string_view token) {
        SkipSpaces();
        if (!m_rest.starts_with(token))
            return false;
        m_rest.remove_prefix(token.size());
        return true;
    }

    void Expect(std::string_view token) {
        if (!Take(token))
            Fail("lacks a " + std::string(token));
    }

    std::string Name() {
        SkipSpaces();
        const std::string name(m_rest.begin(), std::ranges::find_if_not(m_rest, IsNameCharacter));
        if (name.empty())
            Fail("lacks a value");
        m_rest.remove_prefix(name.size());
        return name;
    }

    // The two-character signs are tried first, as "<" would also match the start of "<=". Only one
    // comparison is read per level, so "1<2<3" is refused unless bracketed.
    double Comparison() {
        const double left = Sum();
        if (Take("=="))
            return left == Sum();
        if (Take("!="))
            return left != Sum();
        if (Take("<="))
            return left <= Sum();
        if (Take(">="))
            return left >= Sum();
        if (Take("<"))
            return left < Sum();
        return Take(">") ? left > Sum() : left;
    }

    // The loop groups from the left: 7-2-1 is 4, not 6.
    double Sum() {
        for (double value = Product();;) {
            if (Take("+"))
                value += Product();
            else if (Take("-"))
                value -= Product();
            else
                return value;
        }
    }

    double Product() {
        for (double value = Operand();;) {
            if (Take("*"))
                value *= Operand();
            else if (Take("/"))
                value /= Operand();
            else if (Take("%"))
                value = std::fmod(value, Operand());
            else
                return value;
        }
    }

    double Operand() {
        // A leading minus binds tighter than any operator between two values.
        if (Take("-"))
            return -Operand();
        double value = 0;
        if (Take("(")) {
            value = Comparison();
            // The attempts above have skipped the spaces, so the first character left belongs to
            // the operand.
            Expect(")");
        } else if (!m_rest.empty() && (std::isdigit(static_cast<unsigned char>(m_rest[0])) || m_rest[0] == '.')) {
            // Reading resumes where the number ends. A lone "." consumes nothing and stays behind,
            // so the expression is refused later.
            m_rest = {std::from_chars(m_rest.begin(), m_rest.end(), value).ptr, m_rest.end()};
        } else if (const std::string name = Name(); Take("(")) {
            value = Call(name);
            Expect(")");
        } else {
            value = ParseNumber(m_lookup(name), m_where);
        }
        return value;
    }

    double Call(const std::string& function) {
        // These two take the name of a variable and not a value, so they must come before an
        // argument is evaluated: for the text "abc def" len is 7 and count is 2.
        if (function == "len")
            return static_cast<double>(m_lookup(Name()).size());
        if (function == "count")
            return static_cast<double>(Words(m_lookup(Name())).size());
        const double first = Comparison();
        if (function == "min" || function == "max") {
            Expect(",");
            const double second = Comparison();
            return function == "min" ? std::min(first, second) : std::max(first, second);
        }
        if (function == "abs")
            return std::abs(first);
        if (function == "floor")
            return std::floor(first);
        if (function == "sin")
            return std::sin(first * kRadiansPerDegree);
        if (function == "cos")
            return std::cos(first * kRadiansPerDegree);
        Fail("calls the unknown function " + function);
    }

    std::string_view m_text;
    std::string_view m_rest;
    const VariableLookup& m_lookup;
    const Location& m_where;
};

// The text starts just after the opening brace, hence the depth of 1. For "icon_{name}} x" the
// result is 11, the second closing brace.
std::size_t FindClosingBrace(std::string_view text, const Location& where) {
    int depth = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        depth += (text[i] == '{') - (text[i] == '}');
        if (depth == 0)
            return i;
    }
    throw SourceError(where, "a { is not closed");
}

std::string FieldText(std::string_view field, const VariableLookup& lookup, const Location& where) {
    constexpr double kWidestPadding = 16;
    const std::vector<std::string> parts = Split(field, ':');
    // A bare name gives its text unchanged, so it need not be a number; anything else is
    // calculated.
    std::string text = IsName(parts[0]) ? lookup(parts[0]) : FormatNumber(Evaluate(parts[0], lookup, where));
    if (parts.size() > 1) {
        // Clamped before the cast, since a negative width has no unsigned value. With i at 7,
        // {i:02} inserts one zero and gives 07; longer text is not cut.
        const auto width = static_cast<std::size_t>(std::clamp(ParseNumber(parts[1], where), 0.0, kWidestPadding));
        text.insert(0, width - std::min(width, text.size()), '0');
    }
    return text;
}

}  // namespace

double Evaluate(std::string_view expression, const VariableLookup& lookup, const Location& where) {
    return Parser(expression, lookup, where).Whole();
}

std::string Substitute(std::string_view text, const VariableLookup& lookup, const Location& where) {
    std::string result;
    for (auto open = text.find('{'); open != std::string_view::npos; open = text.find('{')) {
        result += text.substr(0, open);
        text.remove_prefix(open + 1);
        // Only the opening brace is doubled: "{{a}" gives {a}, as a closing brace outside a field
        // is plain text.
        if (text.starts_with('{')) {
            result += '{';
            text.remove_prefix(1);
            continue;
        }
        const std::size_t close = FindClosingBrace(text, where);
        // With name set to home, {icon_{name}} first becomes icon_home, which is then looked up.
        // Braces in the text found are not scanned again here.
        result += FieldText(Substitute(text.substr(0, close), lookup, where), lookup, where);
        text.remove_prefix(close + 1);
    }
    return result += text;
}

}  // namespace content
