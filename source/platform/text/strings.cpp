/*
 * Plain functions without shared state that split, trim, parse and compare text byte by byte.
 */
#include "platform/text/strings.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view TrimFront(std::string_view text) {
    // For text that is all white space the search gives npos, which min turns into the size;
    // substr would throw otherwise.
    return text.substr(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

}  // namespace

std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> pieces;
    // An empty delimiter skips the loop and gives the whole text as one piece. With a comma,
    // "a,,b" gives "a", "" and "b".
    while (!delimiter.empty()) {
        const std::size_t at = text.find(delimiter);
        if (at == std::string_view::npos)
            break;
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + delimiter.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

namespace platform {

std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> tokens;
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        // On a last token that reaches the end of the text, end is npos: substr cuts the huge
        // length to what is left, and the next search from npos ends the loop.
        tokens.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return tokens;
}

}  // namespace platform

std::vector<std::string> SplitSearchWords(std::string_view text) {
    const std::vector<std::string_view> words = platform::SplitTokens(text, kWhiteSpace);
    return {words.begin(), words.end()};
}

namespace platform {

std::string_view Trim(std::string_view text) {
    text = TrimFront(text);
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    text = TrimFront(text);
    // from_chars takes a minus but no plus, so one plus is removed here. "+-5" keeps its plus and
    // thus fails, instead of passing as -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace platform

std::size_t TextPosition(std::string_view text, std::string_view pattern) {
    const std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t TextDistance(std::string_view a, std::string_view b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    // The surplus length counts in full: "abc" and "abdz" differ at one place and by one byte of
    // length, which makes 2.
    std::size_t distance = std::max(a.size(), b.size()) - shorter;
    for (std::size_t i = 0; i < shorter; ++i)
        distance += a[i] != b[i];
    return distance;
}
