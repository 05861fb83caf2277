/*
 * Applies a legacy text's macros in one pass over its lines. ExpandNylDefines gives definition
 * lines to MacroTable::Define and the others to Expand, so a definition works only on the lines
 * below it. The table holds views into the text, which must outlive it, and a count of replaced
 * bytes that runs on across lines.
 */
#include "chart/reader/text_macros.h"

#include <cstddef>
#include <map>
#include <optional>
#include <utility>

#include "chart/reader/row_scanner.h"

namespace NYLTYPES {
namespace {

constexpr std::string_view kDefine = "define";
constexpr size_t kLongestWord = 99;
constexpr size_t kMostMacros = 512;
constexpr size_t kMostReplacedBytes = 2 << 20;

class MacroTable {
public:
    void Define(std::string_view words) {
        std::string_view name;
        std::string_view replacement;
        // Columns refuses an empty word, so a name has at least one character, without which the
        // search in Expand would not advance. A full table still takes a new text for a name it
        // knows.
        if (RowScanner(words).Columns(name, replacement) && name.size() <= kLongestWord &&
            replacement.size() <= kLongestWord && (m_macros.size() < kMostMacros || m_macros.contains(name)))
            m_macros[name] = replacement;
    }

    /// Nothing once too much has been replaced.
    std::optional<std::string> Expand(std::string_view line) {
        std::string text(line);
        // With A as B and B as C, "A" becomes "B" and then "C". With A as x and B as A, "B" ends
        // as "A", because A has already had its turn.
        for (const auto& [name, replacement] : m_macros) {
            std::string replaced;
            size_t copied = 0;
            // The search goes on behind the match in the old text, so A as "AA" doubles each A
            // once and ends.
            for (size_t at; (at = text.find(name, copied)) != text.npos; copied = at + name.size()) {
                m_replacedBytes += replacement.size();
                if (m_replacedBytes > kMostReplacedBytes)
                    return std::nullopt;
                replaced.append(text, copied, at - copied).append(replacement);
            }
            if (copied > 0)
                text = std::move(replaced.append(text, copied));
        }
        return text;
    }

private:
    std::map<std::string_view, std::string_view> m_macros;
    size_t m_replacedBytes = 0;
};

}  // namespace

std::string ExpandNylDefines(std::string_view text) {
    MacroTable macros;
    std::string expanded;
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        // The line keeps its line feed, so the expanded lines can be joined as they are.
        const std::string_view line = feed == text.npos ? text : text.substr(0, feed + 1);
        text.remove_prefix(line.size());

        // A line that starts with these letters is left out of the result even when Define takes
        // nothing from it.
        if (line.starts_with(kDefine))
            macros.Define(line.substr(kDefine.size()));
        else if (const auto replaced = macros.Expand(line))
            expanded += *replaced;
        else
            break;
    }
    return expanded;
}

}  // namespace NYLTYPES
