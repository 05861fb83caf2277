/*
 * Converts node values between text and the packed bytes a node holds: elements of one fixed width
 * laid end to end, lowest byte first, or the content as it stands for types of width 0. The table
 * kTypes supplies the name, width and sign that the rest works from. ParseValue splits text into
 * words for ParseElement, FormatValue turns the bytes back into words, and ConvertValue goes from
 * one typed array to another without passing through text. Integers travel as 128-bit numbers
 * until StoreInteger checks them against the target's range. One bad element fails the whole
 * value, so callers never get part of an array.
 */
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "host/zel/hash.h"
#include "host/zel/net_info.h"
#include "host/zel/tree/node.h"

namespace zel {
namespace {

static_assert(std::endian::native == std::endian::little, "Integers are narrowed by dropping their last bytes.");

/// Holds every value of every integer type.
__extension__ using Integer = __int128;

constexpr std::string_view kBlanks = " \t\r\n";
constexpr int kHexadecimal = 16;

// Width 0 marks a type without fixed-size elements, whose value is handled as a whole. Code that
// steps through a value by width, or divides by it, has to rule out 0 first.
constexpr TypeInfo kTypes[] = {
    {ZelType::Void, "void", 0, false},   {ZelType::S8, "s8", 1, true},         {ZelType::U8, "u8", 1, false},
    {ZelType::S16, "s16", 2, true},      {ZelType::U16, "u16", 2, false},      {ZelType::S32, "s32", 4, true},
    {ZelType::U32, "u32", 4, false},     {ZelType::S64, "s64", 8, true},       {ZelType::U64, "u64", 8, false},
    {ZelType::Bytes, "bin", 0, false},   {ZelType::Text, "str", 0, false},     {ZelType::Address, "ip4", 4, false},
    {ZelType::Float, "float", 4, true},  {ZelType::Double, "double", 8, true}, {ZelType::Bool, "bool", 1, false},
    {ZelType::Attribute, "@", 0, false},
};

bool IsReal(ZelType type) {
    return type == ZelType::Float || type == ZelType::Double;
}

template <typename T>
T Load(std::string_view element) {
    // Bytes past the end of the element stay zero, so a 2-byte element lands in the low bytes of a
    // 64-bit value.
    T value{};
    std::memcpy(&value, element.data(), std::min(sizeof value, element.size()));
    return value;
}

template <typename T>
void Store(std::string& elements, T value, std::size_t width = sizeof(T)) {
    // The first bytes are the low ones, so the number 300 with width 2 is appended as 2C 01. The
    // caller must have checked that the dropped bytes carry nothing.
    elements.append(reinterpret_cast<const char*>(&value), width);
}

Integer LoadInteger(const TypeInfo& info, std::string_view element) {
    const Integer bits = Load<std::uint64_t>(element);
    // For a width of 8 the range is 2^64, which is why this needs more than 64 bits. An s8 byte FF
    // loads as 255, is at least 128, and so becomes 255 - 256 = -1.
    const Integer range = Integer{1} << (8 * info.width);
    return info.isSigned && bits >= range / 2 ? bits - range : bits;
}

double LoadReal(const TypeInfo& info, std::string_view element) {
    if (!IsReal(info.type))
        return static_cast<double>(LoadInteger(info, element));
    return info.type == ZelType::Float ? Load<float>(element) : Load<double>(element);
}

/// One rule for every integer type: a value is stored only when the type holds it. A bool holds 0 and 1.
bool StoreInteger(std::string& elements, const TypeInfo& info, Integer value) {
    // An s8 has the range 256 and the limits -128 and 127; a u8 has 0 and 255. A refused value
    // leaves the elements as they were.
    const Integer range = Integer{1} << (8 * info.width);
    const Integer lowest = info.isSigned ? -range / 2 : 0;
    const Integer highest = info.type == ZelType::Bool ? 1 : (info.isSigned ? range / 2 : range) - 1;
    if (value < lowest || value > highest)
        return false;
    Store(elements, value, info.width);
    return true;
}

/// A hexadecimal number gives the bits of its type, so that "0xFFFFFFFF" is an s32's -1.
std::optional<Integer> FromBits(const TypeInfo& info, Integer bits) {
    const Integer range = Integer{1} << (8 * info.width);
    // For an s8, "0xFF" becomes -1 while "0x1FF" is refused, because 511 needs more than 8 bits.
    if (bits < 0 || bits >= range)
        return std::nullopt;
    return info.isSigned && bits >= range / 2 ? bits - range : bits;
}

template <typename T, typename... Base>
std::optional<T> ParseNumber(std::string_view word, Base... base) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base...);
    // The number must use up the whole word, so "12x" and an empty word both fail.
    return error == std::errc() && end == word.data() + word.size() ? std::optional(value) : std::nullopt;
}

std::optional<Integer> ParseInteger(const TypeInfo& info, std::string_view word) {
    if (word == "true" || word == "false")
        return word == "true";
    // A signed 64-bit parse for negative numbers and an unsigned one for the rest cover both the
    // lowest s64 and the highest u64. Whether the result fits the actual type is left to
    // StoreInteger. "-0x1" fails, as decimal parsing stops at the "x".
    if (word.starts_with('-'))
        return ParseNumber<std::int64_t>(word);
    if (word.starts_with("0x")) {
        const auto bits = ParseNumber<std::uint64_t>(word.substr(2), kHexadecimal);
        return bits ? FromBits(info, *bits) : std::nullopt;
    }
    return ParseNumber<std::uint64_t>(word);
}

bool ParseElement(std::string& elements, const TypeInfo& info, std::string_view word) {
    const auto store = [&](const auto& parsed) {
        if (parsed)
            Store(elements, *parsed);
        return parsed.has_value();
    };
    switch (info.type) {
        case ZelType::Float: return store(ParseNumber<float>(word));
        case ZelType::Double: return store(ParseNumber<double>(word));
        case ZelType::Address: return store(ParseAddress(word));
        default: break;
    }
    // The remaining fixed-width types are integers, bool included: "true" gives 1 for any of them,
    // and "2" fails for a bool.
    const auto value = ParseInteger(info, word);
    return value && StoreInteger(elements, info, *value);
}

std::optional<std::string> ParseBytes(std::string_view text) {
    std::string digits(text);
    // Blanks may stand anywhere, even between the two digits of a byte.
    std::erase_if(digits, [](char c) { return kBlanks.find(c) != std::string_view::npos; });
    std::string bytes;
    for (std::size_t at = 0; at < digits.size(); at += 2) {
        const auto byte = ParseNumber<std::uint8_t>(std::string_view(digits).substr(at, 2), kHexadecimal);
        // An odd number of digits leaves a last piece of one digit, which would parse by itself:
        // "abc" gives AB and then "c", so it is refused here.
        if (!byte || at + 1 == digits.size())
            return std::nullopt;
        Store(bytes, *byte);
    }
    return bytes;
}

template <typename T>
std::string FormatNumber(T value) {
    char text[32];
    return {text, std::to_chars(std::begin(text), std::end(text), value).ptr};
}

std::string FormatElement(const TypeInfo& info, std::string_view element) {
    switch (info.type) {
        case ZelType::Float: return FormatNumber(Load<float>(element));
        case ZelType::Double: return FormatNumber(Load<double>(element));
        case ZelType::Address: return FormatAddress(Load<ZelAddress>(element));
        // A u64 above the s64 maximum would turn negative in the default branch; the other integer
        // types all fit into 64 signed bits.
        case ZelType::U64: return FormatNumber(Load<std::uint64_t>(element));
        default: return FormatNumber(static_cast<std::int64_t>(LoadInteger(info, element)));
    }
}

}  // namespace

const TypeInfo* FindType(ZelType type) {
    const TypeInfo* found = std::ranges::find(kTypes, type, &TypeInfo::type);
    return found == std::end(kTypes) ? nullptr : found;
}

const TypeInfo* FindType(std::string_view name) {
    const TypeInfo* found = std::ranges::find(kTypes, name, &TypeInfo::name);
    // Attribute is in the table so that nodes can carry the type, but text that names a type
    // cannot select it.
    return found == std::end(kTypes) || found->type == ZelType::Attribute ? nullptr : found;
}

std::string FormatValue(ZelType type, std::string_view value) {
    // The type must be in kTypes, as the result of the lookup is used without a check.
    const TypeInfo& info = *FindType(type);
    if (info.width == 0)
        return type == ZelType::Bytes ? ToHex(AsBytes(value)) : std::string(value);
    std::string text;
    for (std::size_t at = 0; at < value.size(); at += info.width)
        text.append(at > 0 ? " " : "").append(FormatElement(info, value.substr(at, info.width)));
    return text;
}

std::optional<std::string> ParseValue(ZelType type, std::string_view text) {
    const TypeInfo& info = *FindType(type);
    if (info.width == 0)
        return type == ZelType::Bytes ? ParseBytes(text) : std::string(type == ZelType::Void ? "" : text);
    std::string elements;
    for (std::size_t at = text.find_first_not_of(kBlanks); at != std::string_view::npos;) {
        // For the last word end is npos; substr cuts the oversized length down, and the search
        // from npos ends the loop. Text of blanks alone gives an empty array, not a failure.
        const std::size_t end = text.find_first_of(kBlanks, at);
        if (!ParseElement(elements, info, text.substr(at, end - at)))
            return std::nullopt;
        at = text.find_first_not_of(kBlanks, end);
    }
    return elements;
}

std::optional<std::string> ConvertValue(const ZelNode& node, ZelType type) {
    if (node.type == type)
        return node.value;
    // Such a node still holds its value as text, so it is parsed as the wanted type rather than
    // converted by elements.
    if (node.untyped || node.type == ZelType::Attribute)
        return ParseValue(type, node.value);
    const TypeInfo& from = *FindType(node.type);
    const TypeInfo& to = *FindType(type);
    // Reals convert to each other but not to integers, which would drop the fraction. Types of
    // width 0 have no elements to convert.
    if (from.width == 0 || to.width == 0 || (IsReal(from.type) && !IsReal(type)))
        return std::nullopt;
    std::string elements;
    for (std::size_t at = 0; at < node.value.size(); at += from.width) {
        const std::string_view element = std::string_view(node.value).substr(at, from.width);
        if (type == ZelType::Float)
            Store(elements, static_cast<float>(LoadReal(from, element)));
        else if (type == ZelType::Double)
            Store(elements, LoadReal(from, element));
        else if (!StoreInteger(elements, to, LoadInteger(from, element)))
            return std::nullopt;
    }
    return elements;
}

}  // namespace zel
