#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// Decides whether a player may take a name. Names are compared in a canonical form: without the ignored symbols,
/// with digits and letters in lower-case ASCII and katakana as hiragana. All text is Shift-JIS. Main thread only.
class NameWordFilter {
public:
    /// Loads the word lists from the data tree. Without a sound taboo file the other lists are not loaded.
    void LoadFiles();

    /// Replaces the forbidden words. A file that breaks off fails, but keeps the lists read so far.
    bool LoadTaboo(std::string_view file);
    /// Adds names that pass whatever they contain.
    bool LoadWhitelist(std::string_view file);
    void AddStripWord(std::string_view symbol);

    bool IsTaboo(std::string_view name) const;

private:
    static constexpr std::size_t kCategoryCount = 6;
    using WordList = std::vector<std::string>;

    std::string Canonical(std::string_view name) const;

    std::array<WordList, kCategoryCount> m_forbidden;
    std::array<WordList, kCategoryCount> m_allowed;
    WordList m_ignored;
};

namespace platform {

NameWordFilter& GetNameWordFilter();

}  // namespace platform
