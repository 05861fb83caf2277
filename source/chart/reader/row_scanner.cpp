/*
 * Converts the field at the front of a row and moves past what it has taken, with numbers going
 * through TakeNumber. Each Read reports failure by its result and writes the field only on
 * success; the templates in the header turn that into a lasting failed state.
 */
#include "chart/reader/row_scanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace NYLTYPES {
namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// Takes a number off the front of `text`.
template <typename Number, typename... Base>
bool TakeNumber(std::string_view& text, Number& number, Base... base) {
    text = SkipWhiteSpace(text);
    // from_chars takes no plus sign, so one is dropped here. In "+-5" it stays and makes the
    // conversion fail, where dropping it would give -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    text.remove_prefix(end - text.data());
    return error == std::errc();
}

}  // namespace

bool RowScanner::Read(int32_t& field) {
    return TakeNumber(m_rest, field);
}

bool RowScanner::Read(uint32_t& field) {
    // Going through a signed number wraps -1 to 4294967295 and refuses anything above 2147483647.
    int32_t number = 0;
    if (!Read(number))
        return false;
    field = static_cast<uint32_t>(number);
    return true;
}

bool RowScanner::Read(float& field) {
    // from_chars accepts "inf" and "nan", so a local takes the number first and a refused one
    // leaves the field alone.
    float number = 0.0f;
    if (!TakeNumber(m_rest, number) || !std::isfinite(number))
        return false;
    field = number;
    return true;
}

bool RowScanner::Read(std::string_view& word) {
    m_rest = SkipWhiteSpace(m_rest);
    if (m_rest.empty())
        return false;
    word = {m_rest.begin(), std::ranges::find_if(m_rest, IsWhiteSpace)};
    m_rest.remove_prefix(word.size());
    return true;
}

void RowScanner::Comma() {
    // No white space is skipped before the comma: "1, 2" is a list, "1 ,2" fails.
    m_failed = m_failed || !m_rest.starts_with(',');
    if (!m_failed)
        m_rest.remove_prefix(1);
}

std::string_view SkipWhiteSpace(std::string_view text) {
    return {std::ranges::find_if_not(text, IsWhiteSpace), text.end()};
}

int32_t LeadingBits(std::string_view text, int base) {
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);
    // 64 bits leave room for an unsigned colour: "0xFFFFFFFF" is 4294967295 here and becomes -1 in
    // the cast.
    int64_t number = 0;
    return TakeNumber(text, number, base) ? static_cast<int32_t>(number) : 0;
}

}  // namespace NYLTYPES
