#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scene/sub_monitor/search/key_tables.h"

namespace scene {

/// What the soft keyboard has typed: at most 16 characters of code page 932, each one or two bytes.
class SearchInput {
public:
    static constexpr std::size_t kMaxCharacters = 16;

    /// Each returns whether the input changed.
    bool Append(std::string_view character);
    /// Not first, not after another space, and not as a 17th character.
    bool AppendSpace();
    bool DeleteLast();
    /// Replaces the last character by its partner in the map, when it has one.
    bool ConvertLast(const ConversionMap& map);
    void Clear() { m_characters.clear(); }

    bool IsEmpty() const { return m_characters.empty(); }
    std::size_t GetCount() const { return m_characters.size(); }
    /// The search word.
    std::string Join() const;
    /// As the search box shows it: a space widened by a full-width one, and the voiced "u" as "u" with a mark.
    std::string JoinForDisplay() const;

private:
    std::vector<std::string> m_characters;
};

}  // namespace scene
