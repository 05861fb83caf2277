#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "chart/data/event_pos.h"

namespace NYLTYPES {

/// Reads the fields of a row from the left, as scanf would. White space before a field is skipped.
/// After the first field that does not convert nothing more is read, and the targets keep their values.
/// A number out of its type's range does not convert; nor does "inf" or "nan".
class RowScanner {
public:
    explicit RowScanner(std::string_view row) : m_rest(row) {}

    /// Fields that follow one another: numbers, or words of non-blank characters.
    template <typename... Fields>
    RowScanner& Columns(Fields&... fields) {
        (Field(fields), ...);
        return *this;
    }

    /// Numbers with a comma directly after each but the last.
    template <typename First, typename... Others>
    RowScanner& List(First& first, Others&... others) {
        Field(first);
        ((Comma(), Field(others)), ...);
        return *this;
    }

    /// "measure,beat,tick": three fields.
    RowScanner& Position(EventPos& pos) { return List(pos.measure, pos.beat, pos.tick); }

    /// True while every field has converted.
    explicit operator bool() const { return !m_failed; }
    int Count() const { return m_count; }
    std::string_view Rest() const { return m_rest; }

private:
    template <typename T>
    void Field(T& field) {
        m_failed = m_failed || !Read(field);
        m_count += m_failed ? 0 : 1;
    }

    template <typename Enum>
    requires std::is_enum_v<Enum>
    bool Read(Enum& field) {
        int32_t number = 0;
        if (!Read(number))
            return false;
        field = static_cast<Enum>(number);
        return true;
    }

    bool Read(int32_t& field);
    /// A negative number wraps around, and so lies beyond the end of every chart.
    bool Read(uint32_t& field);
    bool Read(float& field);
    bool Read(std::string_view& word);
    void Comma();

    std::string_view m_rest;
    int m_count = 0;
    bool m_failed = false;
};

std::string_view SkipWhiteSpace(std::string_view text);

/// The number at the start of a text; what follows it is ignored.
template <typename Number>
std::optional<Number> LeadingNumber(std::string_view text) {
    Number number{};
    return RowScanner(text).Columns(number) ? std::optional(number) : std::nullopt;
}

/// The low 32 bits of the integer at the start of a text, so that a colour fits; 0 when there is none.
/// In base 16 the digits may begin with "0x".
int32_t LeadingBits(std::string_view text, int base);

}  // namespace NYLTYPES
