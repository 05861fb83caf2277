#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Named integer constants, for fields that hold either a name or a number.
class SymbolTable {
public:
    struct Entry {
        std::string_view name;
        std::int32_t value;
    };

    static constexpr std::size_t kMaxNameLength = 32;

    /// A longer name is cut to `kMaxNameLength`.
    void Add(std::string_view name, std::int32_t value);

    /// Appends a vocabulary and returns the number of symbols now held.
    std::size_t AddDefaults(std::span<const Entry> defaults);

    /// The value of the first symbol of that name.
    std::optional<std::int32_t> Find(std::string_view name) const;

    /// The value of the first symbol of that name; else the hexadecimal number after the text's first "0x", or the
    /// decimal number that it begins with; else 0.
    std::int32_t Lookup(std::string_view text) const;

private:
    struct Symbol {
        std::string name;
        std::int32_t value;
    };

    std::vector<Symbol> m_symbols;
};
