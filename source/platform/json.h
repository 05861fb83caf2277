#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class JsonType { Undefined, Null, Bool, Int, Double, String, Array, Object };

/// A JSON document or a part of one. Strings are bytes in any encoding; object members are kept and written in the
/// byte-wise order of their names. The undefined value stands for a missing member or an unreadable text.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    /// Null.
    JsonValue() = default;
    JsonValue(bool value) : m_type(JsonType::Bool), m_bool(value) {}
    JsonValue(std::int32_t value) : JsonValue(std::int64_t{value}) {}
    JsonValue(std::uint32_t value) : JsonValue(std::int64_t{value}) {}
    JsonValue(std::int64_t value) : m_type(JsonType::Int), m_int(value) {}
    JsonValue(double value) : m_type(JsonType::Double), m_double(value) {}
    JsonValue(std::string value) : m_type(JsonType::String), m_string(std::move(value)) {}
    JsonValue(const char* value) : JsonValue(std::string(value)) {}

    static JsonValue MakeArray(Array elements);
    static JsonValue MakeObject(Object members);
    static const JsonValue& GetUndefined();

    /// The first value of the text; undefined when there is none. Beyond strict JSON, for the texts of the service
    /// and of hand-written data, it takes:
    /// - comments, `/* */` and `//`, wherever blanks may stand;
    /// - member names in single quotes, and unquoted names of any bytes above the space, up to the colon;
    /// - a comma after the last element or member;
    /// - a leading "+" on a number, and a capital first letter on `True`, `False` and `Null`;
    /// - strings of bytes in any encoding, which are not checked as UTF-8; a `\u` escape of a surrogate is encoded
    ///   on its own;
    /// - leading zeros, and a point with no digits before it;
    /// - anything after the first value, which it does not look at.
    /// Every control byte is a blank, as is the space. A number keeps 21 characters of sign and integer digits,
    /// 24 with its fraction and 31 with its exponent, and drops the digits past each.
    static JsonValue Parse(std::string_view text);

    JsonType GetType() const { return m_type; }
    bool IsDefined() const { return m_type != JsonType::Undefined; }

    /// The member of that name; undefined when there is none or this is no object.
    const JsonValue& Get(std::string_view name) const;

    /// Each gives the value when it has exactly that type; else the fallback, or something empty.
    bool AsBool(bool fallback = false) const { return m_type == JsonType::Bool ? m_bool : fallback; }
    std::int64_t AsInt(std::int64_t fallback = 0) const { return m_type == JsonType::Int ? m_int : fallback; }
    double AsDouble(double fallback = 0.0) const { return m_type == JsonType::Double ? m_double : fallback; }
    const std::string& AsString() const { return m_string; }
    const Array& AsArray() const { return m_array; }
    const Object& AsObject() const { return m_object; }

    /// Indented with tabs when neither flag is set; `compact` leaves out every blank and wins over `singleLine`.
    /// What it writes, Parse reads back equal, but for what JSON cannot hold: undefined members are left out, an
    /// undefined element or NaN is written as null, an infinity as the largest double, and a container nested
    /// deeper than Parse reads (128 levels) as null.
    static std::string Serialize(const JsonValue& value, bool singleLine, bool compact, int depth);
    std::string ToString(bool singleLine, bool compact) const { return Serialize(*this, singleLine, compact, 0); }

    bool operator==(const JsonValue& other) const;

private:
    JsonType m_type = JsonType::Null;
    bool m_bool = false;
    std::int64_t m_int = 0;
    double m_double = 0.0;
    std::string m_string;
    Array m_array;
    Object m_object;
};

/// The text as it stands between the quotes of a JSON string.
std::string JsonEscapeString(std::string_view text);
