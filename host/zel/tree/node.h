#pragma once

#include "host/zel/property.h"

// The inside of a property tree. Private to this folder.

struct ZelNode {
    using List = std::vector<std::unique_ptr<ZelNode>>;

    std::string name;
    ZelType type = ZelType::Void;
    bool untyped = false;  ///< A text that may also be read as numbers.
    std::string value;     ///< A text's bytes, or the elements in the machine's order.
    ZelNode* parent = nullptr;
    std::size_t index = 0;  ///< Its place in Siblings().
    List children;
    List attributes;

    List& Siblings() const { return type == ZelType::Attribute ? parent->attributes : parent->children; }
    ZelNode& Add(std::string_view childName, ZelType childType);
    bool HoldsText() const { return type == ZelType::Text || type == ZelType::Attribute; }
};

namespace zel {

inline constexpr int kDeepestNode = 256;

struct TypeInfo {
    ZelType type;
    std::string_view name;  ///< As in "__type".
    std::size_t width;      ///< Of one element; 0 for a type that holds no numbers.
    bool isSigned;
};

/// Null for a type that does not exist.
const TypeInfo* FindType(ZelType type);
const TypeInfo* FindType(std::string_view name);

/// Between a stored value and its XML text.
std::string FormatValue(ZelType type, std::string_view value);
std::optional<std::string> ParseValue(ZelType type, std::string_view text);

/// A node's elements as those of another type; nothing when one does not fit.
std::optional<std::string> ConvertValue(const ZelNode& node, ZelType type);

}  // namespace zel
