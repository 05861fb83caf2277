/*
 * Compares two readings key by key and remembers the first place where their raw characters
 * differ. Unequal keys decide at once, and otherwise the reading that ends first comes first. Only
 * when both end together does the remembered pair break the tie.
 */
#include "platform/text/kana_order.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/text/sjis.h"

namespace {

constexpr std::string_view kVoicedMarks = "ﾞﾟ"_sjis;
constexpr std::string_view kLongVowelMarks = "ｰ-"_sjis;

// The code page puts ｦ first; it is moved to the place of ﾝ, and ﾝ one further.
constexpr std::string_view kMovedKana = "ｦｧｨｩｪｫｬｭｮｯﾝ"_sjis;
// The place of ﾞ is free for ﾝ because voiced marks are skipped before a key is taken.
constexpr std::string_view kMovedKanaPlaces = "ﾝｱｲｳｴｵﾔﾕﾖﾂﾞ"_sjis;

/// The kana that end in each vowel, the vowel itself first.
constexpr std::string_view kVowelRows[] = {
    "ｱｶｻﾀﾅﾊﾏﾔﾗﾜ"_sjis, "ｲｷｼﾁﾆﾋﾐﾘ"_sjis, "ｳｸｽﾂﾇﾌﾑﾕﾙ"_sjis, "ｴｹｾﾃﾈﾍﾒﾚ"_sjis, "ｵｦｺｿﾄﾉﾎﾓﾖﾛ"_sjis,
};

// A small kana weighs one less than its full-size form.
constexpr std::string_view kWeightedKana = "ｦｧｨｩｪｫｬｭｮｯｰ"_sjis;
// Other characters weigh twice their signed byte, which leaves the odd numbers free: ｱ is 2 x -79
// = -158, and ｧ is -159.
constexpr int kWeights[] = {-71, -159, -157, -155, -153, -151, -89, -87, -85, -125, -69};

bool Contains(std::string_view set, char character) {
    return set.find(character) != std::string_view::npos;
}

int TieBreakWeight(char character) {
    const std::size_t index = kWeightedKana.find(character);
    return index == std::string_view::npos ? 2 * static_cast<std::int8_t>(character) : kWeights[index];
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

/// One of the two texts under comparison.
class Reading {
public:
    explicit Reading(std::string_view text) : m_rest(text) {}

    char Current() const { return m_rest.empty() ? '\0' : m_rest.front(); }
    bool HasEnded() const { return Current() == '\0'; }

    bool SkipVoicedMark() {
        if (!Contains(kVoicedMarks, Current()))
            return false;
        m_rest.remove_prefix(1);
        return true;
    }

    std::int8_t TakeSortKey() {
        // SortKey still reads the key before this one: in ｶｰ the mark finds ｶ and counts as ｱ.
        m_previousKey = SortKey(Current());
        m_rest.remove_prefix(1);
        // As signed bytes the kana are negative, which puts them before ASCII.
        return static_cast<std::int8_t>(m_previousKey);
    }

private:
    char SortKey(char character) const {
        if (const std::size_t index = kMovedKana.find(character); index != std::string_view::npos)
            return kMovedKanaPlaces[index];
        if (Contains(kLongVowelMarks, character)) {
            for (const std::string_view row : kVowelRows) {
                if (Contains(row, m_previousKey))
                    return row.front();
            }
        }
        return character;
    }

    std::string_view m_rest;
    char m_previousKey = '\0';
};

int BreakTie(char a, char b) {
    if (a == '\0')
        return -1;
    if (b == '\0')
        return 1;
    return Sign(TieBreakWeight(a) - TieBreakWeight(b));
}

}  // namespace

int CompareKanaReading(std::string_view a, std::string_view b) {
    Reading left(a);
    Reading right(b);
    std::optional<std::pair<char, char>> firstDifference;
    for (;;) {
        // Noted before marks are skipped, or ｶﾞ against ｶ would come out equal; the pair there is
        // ﾞ and the end.
        if (!firstDifference && left.Current() != right.Current())
            firstDifference.emplace(left.Current(), right.Current());

        const bool leftSkipped = left.SkipVoicedMark();
        const bool rightSkipped = right.SkipVoicedMark();
        if (leftSkipped || rightSkipped)
            continue;
        // A key may be taken only while both have a character left, as removing one from an empty
        // view is undefined.
        if (left.HasEnded() || right.HasEnded())
            break;
        if (const int order = Sign(left.TakeSortKey() - right.TakeSortKey()); order != 0)
            return order;
    }
    if (left.HasEnded() != right.HasEnded())
        return left.HasEnded() ? -1 : 1;
    return firstDifference ? BreakTie(firstDifference->first, firstDifference->second) : 0;
}
