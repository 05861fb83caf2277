/*
 * Keeps names with integer values in the order they were added, and resolves a text to a number by
 * name first and by its digits otherwise.
 */
#include "platform/text/symbol_table.h"

#include <algorithm>
#include <cstdlib>

void SymbolTable::Add(std::string_view name, std::int32_t value) {
    m_symbols.push_back({std::string(name.substr(0, kMaxNameLength)), value});
}

std::size_t SymbolTable::AddDefaults(std::span<const Entry> defaults) {
    for (const Entry& entry : defaults)
        Add(entry.name, entry.value);
    return m_symbols.size();
}

std::optional<std::int32_t> SymbolTable::Find(std::string_view name) const {
    // The search runs in order of addition, so defaults added after a symbol of the same name do
    // not replace it.
    const auto symbol = std::ranges::find(m_symbols, name, &Symbol::name);
    return symbol == m_symbols.end() ? std::nullopt : std::optional(symbol->value);
}

std::int32_t SymbolTable::Lookup(std::string_view text) const {
    if (const auto value = Find(text))
        return *value;

    constexpr std::string_view kHexPrefix = "0x";
    const std::size_t prefix = text.find(kHexPrefix);
    const bool isHex = prefix != std::string_view::npos;
    const std::string digits(isHex ? text.substr(prefix + kHexPrefix.size()) : text);
    // Parsed in 64 bits and then narrowed, so "0xFFFFFFFF" becomes -1 rather than the largest
    // 32-bit number.
    return static_cast<std::int32_t>(std::strtoll(digits.c_str(), nullptr, isHex ? 16 : 10));
}
