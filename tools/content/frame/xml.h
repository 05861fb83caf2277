#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/content/frame/source_error.h"

namespace content {

/// An element of an XML source, which knows where it was written. Its accessors throw a
/// SourceError with that place.
struct Element {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  ///< Its own character data, trimmed.
    std::vector<Element> children;
    Location where;

    /// Null when the attribute is absent.
    const std::string* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const std::string& Get(std::string_view name) const;
    std::string Get(std::string_view name, std::string_view fallback) const;
    double Number(std::string_view name) const;
    double Number(std::string_view name, double fallback) const;
    void Set(std::string_view name, std::string value);
    void Remove(std::string_view name);

    /// Rejects an attribute that is in none of the lists (names separated by spaces).
    void Allow(std::initializer_list<std::string_view> lists) const;
    [[noreturn]] void Fail(const std::string& message) const;
};

/// The root element of a UTF-8 text; `file` names it in errors.
Element ParseXml(const std::string& text, const std::string& file);

std::string WriteXml(const Element& element);

}  // namespace content
