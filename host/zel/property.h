#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Property trees: named, typed nodes in order, where names may repeat. Settings, tables and the service's
// messages are all held in them.
//
// A path has "/" between levels and may begin or end with one; it always starts at the given node, and the empty
// path is that node. A name ending in "@" is an attribute ("info/id@"), and "name#2" is the third of that name.
// Every call takes a null node and fails. Text keeps its bytes: nothing here converts code pages.
//
// The XML form is <name __type="s32" __count="3">1 2 3</name>. An element without __type holds untyped text, which
// reads as a text, a number or a list of numbers. Byte arrays ("bin") are hexadecimal.
// A name that begins with a digit is written with "_" before it.

enum class ZelType {
    Void = 1,
    S8 = 2,
    U8 = 3,
    S16 = 4,
    U16 = 5,
    S32 = 6,
    U32 = 7,
    S64 = 8,
    U64 = 9,
    Bytes = 10,
    Text = 11,
    Address = 12,  ///< IPv4, as four bytes in network order.
    Float = 14,
    Double = 15,
    Attribute = 46,
    Bool = 52,
};

enum class ZelStep { Parent = 0, FirstChild = 1, FirstAttribute = 2, NextSibling = 4, NextOfSameName = 7 };

struct ZelNode;
struct ZelTreeDeleter {
    void operator()(ZelNode* top) const;
};

/// Owns a tree by its nameless top node, whose child is the document's root element.
using ZelTree = std::unique_ptr<ZelNode, ZelTreeDeleter>;

/// As the last name's suffix in a path to create: append a further node even when one of that name exists.
inline constexpr std::string_view kZelAppend = "#999999";

ZelTree zel_property_create();
/// Null for a file that is missing or is not well-formed XML of a sane size and depth; `error` receives "line N:
/// what is wrong", or why the file was not read at all. A file larger than a document may be is not read.
ZelTree zel_property_read_file(std::string_view path, std::string* error = nullptr);
/// `error` receives "line N: what is wrong".
ZelTree zel_property_read_memory(std::string_view xml, std::string* error = nullptr);

namespace zel {

/// The text of a file that may hold a document: nothing, with `error` saying why, for one that cannot be read or is
/// larger than a document may be, which is then not read at all.
std::optional<std::string> ReadDocument(std::string_view path, std::string* error = nullptr);

}  // namespace zel

/// The XML of a node, or of a whole tree.
std::string zel_property_write(const ZelNode* node);
/// Replaces the file whole or not at all; negative on failure.
int zel_property_write_file(const ZelNode* node, std::string_view path);

ZelNode* zel_property_search(const ZelNode* node, std::string_view path);
ZelNode* zel_property_node_traverse(const ZelNode* node, ZelStep step);
/// Valid while the node is; zero-terminated. An attribute's name has no "@".
std::string_view zel_property_node_name(const ZelNode* node);
ZelType zel_property_node_type(const ZelNode* node);
/// The bytes of the value; a text's count includes its terminator.
int zel_property_node_size(const ZelNode* node);

/// Reads a value, or as many of an array as fit, and gives the bytes written; on failure the result is negative
/// and the buffer untouched. Integers convert to any integer type that is as wide or holds their value, whatever
/// the sign. A text is cut to the buffer and terminated. A byte array gives its stored length.
int zel_property_node_read(const ZelNode* node, std::string_view path, ZelType type, std::span<std::byte> buffer);

/// Creates the nodes of a path and sets the last one's value: one element, an array of them, or the bytes of a
/// text. A node that exists is reused unless the path ends in kZelAppend. Null for a bad name or size.
ZelNode* zel_property_node_create(ZelNode* parent, ZelType type, std::string_view path,
                                  std::span<const std::byte> value = {});
/// Appends a deep copy of `node` (of its children, for a top node) and gives the last copy.
ZelNode* zel_property_node_copy(ZelNode* parent, const ZelNode* node);
void zel_property_node_remove(ZelNode* node);

/// The same calls with the type taken from the value.
namespace zel {

template <typename T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <Scalar T>
consteval ZelType TypeOf() {
    if constexpr (std::is_enum_v<T>)
        return TypeOf<std::underlying_type_t<T>>();
    else if constexpr (std::same_as<T, bool>)
        return ZelType::Bool;
    else if constexpr (std::floating_point<T>)
        return sizeof(T) == sizeof(float) ? ZelType::Float : ZelType::Double;
    else if constexpr (sizeof(T) == 1)
        return std::is_signed_v<T> ? ZelType::S8 : ZelType::U8;
    else if constexpr (sizeof(T) == 2)
        return std::is_signed_v<T> ? ZelType::S16 : ZelType::U16;
    else if constexpr (sizeof(T) == 4)
        return std::is_signed_v<T> ? ZelType::S32 : ZelType::U32;
    else
        return std::is_signed_v<T> ? ZelType::S64 : ZelType::U64;
}

/// False, with `value` untouched, when the node is missing or cannot be given as that type. One rule holds for text
/// and for a node of another type alike: an integer is given only when the type holds it (a bool holds 0 and 1), and
/// a hexadecimal one is the type's bits, so that "0xFF" is an s8's -1 and "-1" no u32.
template <Scalar T>
bool Read(const ZelNode* node, std::string_view path, T& value) {
    return zel_property_node_read(node, path, TypeOf<T>(), std::as_writable_bytes(std::span(&value, 1))) > 0;
}
bool Read(const ZelNode* node, std::string_view path, std::string& text);

template <Scalar T>
T ReadOr(const ZelNode* node, std::string_view path, T fallback) {
    Read(node, path, fallback);
    return fallback;
}
std::string ReadText(const ZelNode* node, std::string_view path, std::string_view fallback = {});

/// The number of values read, at most as many as fit; 0 on failure.
template <Scalar T, std::size_t N>
std::size_t ReadArray(const ZelNode* node, std::string_view path, std::span<T, N> values) {
    const int size = zel_property_node_read(node, path, TypeOf<T>(), std::as_writable_bytes(values));
    return size > 0 ? static_cast<std::size_t>(size) / sizeof(T) : 0;
}

/// How many numbers a node holds.
std::size_t ValueCount(const ZelNode* node, std::string_view path = {});

/// A path that ends in "@" makes an attribute.
template <Scalar T>
ZelNode* Write(ZelNode* parent, std::string_view path, T value) {
    return zel_property_node_create(parent, TypeOf<T>(), path, std::as_bytes(std::span(&value, 1)));
}
ZelNode* Write(ZelNode* parent, std::string_view path, std::string_view text);

template <Scalar T, std::size_t N>
ZelNode* WriteArray(ZelNode* parent, std::string_view path, std::span<T, N> values) {
    return zel_property_node_create(parent, TypeOf<std::remove_const_t<T>>(), path, std::as_bytes(values));
}

/// Appends a further container node of the path's last name.
ZelNode* Append(ZelNode* parent, std::string_view path);

/// The node at the path and its later siblings of the same name.
std::vector<ZelNode*> FindAll(const ZelNode* node, std::string_view path);
std::vector<ZelNode*> Children(const ZelNode* node);

}  // namespace zel
