/*
 * Screens player names against lists of forbidden words. LoadFiles reads two checksummed files
 * through CheckedLines and fills the forbidden words, the ignored symbols and the allowed names.
 * IsTaboo brings a name into canonical form and compares it category by category, an allowed name
 * winning over a forbidden word. The listed words are kept as the files spell them, so they match
 * only if already canonical.
 */
#include "platform/text/name_word_filter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "host/zel/hash.h"
#include "host/zel/log.h"
#include "host/zel/property.h"
#include "platform/math/numbers.h"
#include "platform/text/characters.h"
#include "platform/text/sjis.h"
#include "platform/text/strings.h"

namespace {

constexpr const char* kLogCategory = "NameWordFilter";

enum class Match { Equal, Contains, Begins, Ends };

/// How each category of words is compared with a name. Of the whitelist, only the exact categories count.
constexpr Match kCategoryMatches[] = {Match::Equal,    Match::Contains, Match::Equal,
                                      Match::Contains, Match::Begins,   Match::Ends};

constexpr std::string_view kIgnoredSymbols = "．－＿・＆！？／＊＃♭★＠♪↓↑→←（）∞◆●▼?＾∀％　"_sjis;

// The third number is what a range's first character becomes, and the rest follow in step: 0x8341
// becomes 0x82A0. Katakana takes two ranges because Shift-JIS has no second byte 0x7F, while
// hiragana runs on from 0x82DD to 0x82DE.
constexpr CharRange kCanonicalForms[] = {
    {0x824F, 0x8258, '0'},     // ０ to ９
    {0x8260, 0x8279, 'a'},     // Ａ to Ｚ
    {0x8281, 0x829A, 'a'},     // ａ to ｚ
    {'A', 'Z', 'a'},           // A to Z
    {0x8340, 0x837E, 0x829F},  // ァ to ミ
    {0x8380, 0x8393, 0x82DE},  // ム to ン
};

// A two-byte character can have an ASCII letter as its second byte (0x8A61 holds 0x61, 'a'), so
// searches inside the text and at its end go by characters. The beginning is a boundary anyway, so
// plain bytes do there.
bool MatchesAny(const std::vector<std::string>& words, std::string_view text, Match match) {
    return std::ranges::any_of(words, [&](std::string_view word) {
        switch (match) {
            case Match::Contains: return platform::FindSjis(text, word) != text.npos;
            case Match::Begins: return text.starts_with(word);
            case Match::Ends: return platform::EndsWithSjis(text, word);
            default: return text == word;
        }
    });
}

/// The lines behind the header, which is three letters, the big-endian CRC-32 of those lines, and a line feed.
std::optional<std::vector<std::string_view>> CheckedLines(std::string_view file, std::string_view letters) {
    constexpr std::size_t kHeaderSize = 8;
    if (file.size() < kHeaderSize - 1 || !file.starts_with(letters))
        return std::nullopt;
    std::uint32_t crc = 0;
    for (const char byte : file.substr(letters.size(), sizeof crc))
        crc = crc << 8 | static_cast<unsigned char>(byte);

    // A file of 7 bytes lacks the line feed and has an empty body; without the min, substr would
    // throw for it.
    const std::string_view body = file.substr(std::min(kHeaderSize, file.size()));
    if (crc != zel_crc32(0, zel::AsBytes(body)))
        return std::nullopt;
    // Empty lines vanish here, so a category of the taboo file cannot be a blank line: the later
    // ones would move up.
    return platform::SplitTokens(platform::FieldText(body), "\n");
}

}  // namespace

void NameWordFilter::LoadFiles() {
    constexpr const char* kTabooPath = "/data/others/taboo";
    constexpr const char* kWhitelistPath = "/data/others/whitelist";
    *this = {};
    std::string error;
    const std::optional<std::string> taboo = zel::ReadDocument(kTabooPath, &error);
    if (!taboo || !LoadTaboo(*taboo)) {
        zel_log_warning(kLogCategory, "%s %s; player names are not checked for forbidden words", kTabooPath,
                        taboo ? "is damaged (its header, checksum or lists)" : error.c_str());
        return;
    }
    for (const std::string_view symbol : platform::Characters(kIgnoredSymbols))
        AddStripWord(symbol);
    const std::optional<std::string> whitelist = zel::ReadDocument(kWhitelistPath, &error);
    if (!whitelist || !LoadWhitelist(*whitelist))
        zel_log_warning(kLogCategory, "%s %s; no name is allowed by it", kWhitelistPath,
                        whitelist ? "is damaged (its header or checksum)" : error.c_str());
}

bool NameWordFilter::LoadTaboo(std::string_view file) {
    const auto lines = CheckedLines(file, "TAB");
    if (!lines || lines->empty() || platform::SplitTokens(lines->front(), ",").size() != kCategoryCount)
        return false;

    m_forbidden = {};
    for (std::size_t category = 0; category < kCategoryCount; ++category) {
        if (category + 1 >= lines->size())
            return false;
        // Each word follows a field that is not used.
        const std::vector<std::string_view> fields = platform::SplitTokens((*lines)[category + 1], ",");
        // The words stand at the odd places: "1,foo,2,bar" yields foo and bar. The split drops
        // empty fields, which would shift this pairing.
        for (std::size_t i = 1; i < fields.size(); i += 2)
            m_forbidden[category].emplace_back(fields[i]);
        if (fields.empty() || fields.size() % 2 != 0)
            return false;
    }
    return true;
}

bool NameWordFilter::LoadWhitelist(std::string_view file) {
    const auto lines = CheckedLines(file, "WHI");
    if (!lines)
        return false;
    for (const std::string_view line : *lines) {
        const std::vector<std::string> fields = SplitString(line, ",");
        const char* const end = fields[0].data() + fields[0].size();
        // Stays -1, which the range check refuses, when the field is empty or its number
        // overflows; from_chars can stop at the end in both cases.
        int category = -1;
        const bool isNumber = std::from_chars(fields[0].data(), end, category).ptr == end;
        if (fields.size() >= 2 && isNumber && InRange(category, 0, kCategoryCount))
            m_allowed[category].push_back(fields[1]);
    }
    return true;
}

void NameWordFilter::AddStripWord(std::string_view symbol) {
    // An empty symbol, once found, would erase nothing and keep the loop in Canonical going for
    // ever.
    if (!symbol.empty())
        m_ignored.emplace_back(symbol);
}

bool NameWordFilter::IsTaboo(std::string_view name) const {
    const std::string text = Canonical(name);
    bool forbidden = false;
    for (std::size_t category = 0; category < kCategoryCount; ++category) {
        const Match match = kCategoryMatches[category];
        // A forbidden match does not end the loop, because a later exact category can still clear
        // the name: a word found in category 1 is overruled by the whitelist's category 2.
        if (match == Match::Equal && MatchesAny(m_allowed[category], text, match))
            return false;
        forbidden = forbidden || MatchesAny(m_forbidden[category], text, match);
    }
    return forbidden;
}

std::string NameWordFilter::Canonical(std::string_view name) const {
    std::string text(name);
    for (const std::string& symbol : m_ignored) {
        for (std::size_t at; (at = platform::FindSjis(text, symbol)) != text.npos;)
            text.erase(at, symbol.size());
    }
    return NormalizeByRange(text, kCanonicalForms);
}

namespace platform {

NameWordFilter& GetNameWordFilter() {
    static NameWordFilter filter;
    return filter;
}

}  // namespace platform
