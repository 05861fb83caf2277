/*
 * Cuts up texts, reads and prints numbers, and encodes strings for the rest of the builder. Trim,
 * Split and Words share one set of blanks and return copies, so their results outlive the text.
 * ToNumber reports a bad number as empty, and ParseNumber turns that into an error with a place.
 */
#include "tools/content/frame/text.h"

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace content {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

}  // namespace

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // The bound includes the size, so a trailing separator yields a last empty piece: "a," gives
    // "a" and "". An empty text gives one empty piece.
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find(separator, start), text.size());
        pieces.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (auto start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const auto end = text.find_first_of(kBlanks, start);
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(kBlanks, end);
    }
    return words;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains `from`, as
    // "&amp;" contains "&", is not replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::optional<double> ToNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // from_chars stops at the first character it cannot use, so "12px" fails the end test; it also
    // accepts "inf" and "nan", which isfinite rejects.
    if (error != std::errc() || end != text.end() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ParseNumber(std::string_view text, const Location& where) {
    const auto value = ToNumber(text);
    if (!value)
        throw SourceError(where, "\"" + std::string(text) + "\" is not a number");
    return *value;
}

std::string FormatNumber(double value) {
    // Rounding comes first, then %.12g drops trailing zeros: 1.50004 becomes 15000 / 1e4 and
    // prints as 1.5.
    char buffer[32];
    // Adding 0 turns a negative zero into a plain one.
    std::snprintf(buffer, sizeof buffer, "%.12g", std::round(value * 1e4) / 1e4 + 0.0);
    return buffer;
}

std::string ToCodePage932(std::string_view text, const Location& start) {
    const iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("this machine's iconv does not know code page 932");
    std::string input(text);
    // No character takes more bytes in code page 932 than in UTF-8 (a hiragana shrinks from three
    // to two), so the input's size is enough.
    std::string output(text.size(), '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (inLeft > 0) {
        const int line = std::max(start.line, 1) + static_cast<int>(std::count(input.data(), in, '\n'));
        throw SourceError({start.file, line}, "code page 932 lacks a character of this line");
    }
    output.resize(output.size() - outLeft);
    return output;
}

}  // namespace content
