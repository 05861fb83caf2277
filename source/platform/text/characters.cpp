/*
 * Walks, cuts and searches text whose characters differ in size, and folds Shift-JIS text between
 * cases, kana scripts and widths. Counting, cutting and searching step forward from a known
 * character start, since a byte seen alone doesn't tell whether it begins a character. Case and
 * script folding share one routine driven by code ranges, while the width conversions look
 * characters up in two maps built from one table on first use.
 */
#include "platform/text/characters.h"

#include <algorithm>
#include <map>

#include "platform/text/sjis.h"

namespace {

constexpr CharRange kToUpper[] = {{'a', 'z', 'A'}};
constexpr CharRange kToLower[] = {{'A', 'Z', 'a'}};

// Katakana come in two runs because no second byte is 0x7F. The last row holds the two repeat marks.
constexpr CharRange kToHiragana[] = {{0x8340, 0x837E, 0x829F}, {0x8380, 0x8393, 0x82DE}, {0x8152, 0x8153, 0x8154}};
// These rows undo the ones above, so the two tables must change together. 0x82DD lands on 0x837E,
// and 0x82DE must then jump to 0x8380.
constexpr CharRange kToKatakana[] = {{0x829F, 0x82DD, 0x8340}, {0x82DE, 0x82F1, 0x8380}, {0x8154, 0x8155, 0x8152}};

/// Full-width characters and, in the same order, the one-byte character of each, which `mark` follows.
struct HalfWidthRow {
    std::string_view full;
    std::string_view half;
    std::string_view mark = {};
};

constexpr HalfWidthRow kHalfWidthRows[] = {
    {"　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠"_sjis, " !\"#$%&'()*+,-./0123456789:;<=>?@"},
    {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿｀"_sjis, "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"},
    {"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～"_sjis, "abcdefghijklmnopqrstuvwxyz{|}~"},
    {"。「」、・ヲァィゥェォャュョッー゛゜ヮヰヱヵヶ"_sjis, "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰﾞﾟﾜｲｴｶｹ"_sjis},
    {"アイウエオカキクケコサシスセソタチツテトナニヌネノ"_sjis, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉ"_sjis},
    {"ハヒフヘホマミムメモヤユヨラリルレロワン"_sjis, "ﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ"_sjis},
    {"ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ"_sjis, "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎｳ"_sjis, "ﾞ"_sjis},
    {"パピプペポ"_sjis, "ﾊﾋﾌﾍﾎ"_sjis, "ﾟ"_sjis},
};
// The builders pair byte i of `half` with bytes 2i and 2i + 1 of `full`, so a character missing on
// either side would shift the rest of its row.
static_assert(std::ranges::all_of(kHalfWidthRows, [](auto& row) { return row.full.size() == 2 * row.half.size(); }));

std::map<std::string_view, std::string> BuildHalfWidthForms() {
    // The keys view the constant rows and so outlive the map. Because forms are appended, a
    // full-width character must stand in one row only, or its two forms would be joined.
    std::map<std::string_view, std::string> forms;
    for (const HalfWidthRow& row : kHalfWidthRows) {
        for (std::size_t i = 0; i < row.half.size(); ++i)
            forms[row.full.substr(2 * i, 2)].append(1, row.half[i]).append(row.mark);
    }
    return forms;
}

/// Where several characters share a half-width form, the last row's is the usual one.
std::map<std::string, std::string_view, std::less<>> BuildFullWidthForms() {
    std::map<std::string, std::string_view, std::less<>> forms;
    for (const HalfWidthRow& row : kHalfWidthRows) {
        for (std::size_t i = 0; i < row.half.size(); ++i)
            forms[std::string(1, row.half[i]).append(row.mark)] = row.full.substr(2 * i, 2);
    }
    return forms;
}

std::size_t SizeByFirstByte(char byte, platform::CodePage codePage) {
    const auto value = static_cast<unsigned char>(byte);
    switch (codePage) {
        case platform::CodePage::ShiftJis: return IsShiftJisLeadByte(byte) ? 2 : 1;
        // A stray continuation byte, 0x80 to 0xBF, counts as a character of its own, so a walk
        // gets past it.
        case platform::CodePage::Utf8: return value >= 0xF0 ? 4 : value >= 0xE0 ? 3 : value >= 0xC0 ? 2 : 1;
        default: return value >= 0x81 && value <= 0xFE ? 2 : 1;
    }
}

}  // namespace

namespace platform {

std::size_t CharacterSize(std::string_view text, CodePage codePage) {
    // A lead byte at the very end counts as one byte. Text that isn't empty never yields 0, so
    // loops that step by this size come to an end.
    return text.empty() ? 0 : std::min(SizeByFirstByte(text.front(), codePage), text.size());
}

std::uint16_t CharacterCode(std::string_view character) {
    std::uint16_t code = 0;
    for (const char byte : character)
        code = static_cast<std::uint16_t>(code << 8 | static_cast<unsigned char>(byte));
    return code;
}

void AppendCharacter(std::string& text, std::uint16_t code) {
    if (code > 0xFF)
        text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
}

std::size_t CountCharacters(std::string_view text, CodePage codePage) {
    std::size_t count = 0;
    for (; !text.empty(); ++count)
        text.remove_prefix(CharacterSize(text, codePage));
    return count;
}

std::string_view CutToBytes(std::string_view text, std::size_t maxBytes, CodePage codePage) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t size = 0;
    for (const std::string_view character : Characters(text, codePage)) {
        // Three two-byte characters cut to 5 bytes give 4, as the third would end at 6.
        if (size + character.size() > maxBytes)
            break;
        size += character.size();
    }
    return text.substr(0, size);
}

std::string_view CutToCharacters(std::string_view text, std::size_t count, CodePage codePage) {
    std::size_t size = 0;
    for (; count > 0 && size < text.size(); --count)
        size += CharacterSize(text.substr(size), codePage);
    return text.substr(0, size);
}

std::size_t CopyText(std::span<char> field, std::string_view text, CodePage codePage) {
    if (field.empty())
        return 0;
    const std::string_view fitting = CutToBytes(text, field.size() - 1, codePage);
    // At most size - 1 bytes were copied, so the fill writes at least one zero and also clears
    // what a longer text left behind.
    std::fill(std::ranges::copy(fitting, field.begin()).out, field.end(), '\0');
    return fitting.size();
}

std::string_view FieldText(std::span<const char> field) {
    return {field.begin(), std::ranges::find(field, '\0')};
}

std::size_t FindSjis(std::string_view text, std::string_view pattern, std::size_t from) {
    // Each match of the bytes is taken once the walk by characters reaches it, and passed over when it begins
    // inside a character.
    for (std::size_t at = from;;) {
        // Searching for 0x5C in 0x83 0x5C 0x5C, the match at 1 lies inside a character, the walk
        // steps from 0 to 2, and the next search finds 2.
        const std::size_t found = text.find(pattern, at);
        if (found == std::string_view::npos)
            return found;
        while (at < found)
            at += CharacterSize(text.substr(at));
        if (at == found)
            return found;
    }
}

bool EndsWithSjis(std::string_view text, std::string_view ending) {
    if (!text.ends_with(ending))
        return false;
    const std::size_t start = text.size() - ending.size();
    // The cut comes out shorter when `start` splits a character: for the text 0x83 0x5C and the
    // ending 0x5C it has 0 bytes instead of 1.
    return CutToBytes(text, start).size() == start;
}

}  // namespace platform

std::string StrReplaceSjis(std::string_view source, std::string_view find, std::string_view replace) {
    std::string result;
    while (!find.empty()) {
        const std::size_t at = platform::FindSjis(source, find);
        if (at == std::string_view::npos)
            break;
        result.append(source.substr(0, at)).append(replace);
        // Going on behind the match keeps inserted text from being searched again, so `replace`
        // may contain `find`.
        source.remove_prefix(at + find.size());
    }
    return result.append(source);
}

std::size_t StrReplaceSjis(std::span<char> destination, std::string_view source, std::string_view find,
                           std::string_view replace) {
    const std::string result = StrReplaceSjis(source, find, replace);
    // A result that fits has at most size - 1 bytes, so for a field with any room the full size
    // means a cut. Building the result apart lets `source` lie inside `destination`.
    return platform::CopyText(destination, result) == result.size() ? result.size() : destination.size();
}

std::string NormalizeByRange(std::string_view text, std::span<const CharRange> ranges) {
    std::string folded;
    folded.reserve(text.size());
    for (const std::string_view character : platform::Characters(text)) {
        const std::uint16_t code = platform::CharacterCode(character);
        // Two-byte codes exceed 0xFF, so the ASCII rows can't touch a second byte that looks like
        // a letter. Towards hiragana, 0x8341 becomes 0x829F + 1 = 0x82A0.
        const auto range = std::ranges::find_if(ranges, [&](auto& r) { return code >= r.first && code <= r.last; });
        platform::AppendCharacter(folded, range == ranges.end() ? code : range->target + (code - range->first));
    }
    return folded;
}

namespace platform {

std::string ToUpperSjis(std::string_view text) {
    return NormalizeByRange(text, kToUpper);
}

std::string ToLowerSjis(std::string_view text) {
    return NormalizeByRange(text, kToLower);
}

std::string ToHiragana(std::string_view text) {
    return NormalizeByRange(text, kToHiragana);
}

std::string ToKatakana(std::string_view text) {
    return NormalizeByRange(text, kToKatakana);
}

std::string ToHalfWidth(std::string_view text) {
    static const auto forms = BuildHalfWidthForms();
    std::string narrow;
    for (const std::string_view character : Characters(text)) {
        const auto form = forms.find(character);
        narrow += form == forms.end() ? character : std::string_view(form->second);
    }
    return narrow;
}

std::string ToFullWidth(std::string_view text) {
    static const auto forms = BuildFullWidthForms();
    std::string wide;
    while (!text.empty()) {
        // Two bytes are tried first so that ｶﾞ becomes ガ and not カ゛; ｱﾞ has no joined form and
        // becomes ア゛.
        auto form = forms.find(text.substr(0, 2));
        if (form == forms.end())
            form = forms.find(text.substr(0, 1));
        // What has no form is copied as a whole character, so the second byte of a two-byte one is
        // never looked up by itself.
        const std::size_t size = form != forms.end() ? form->first.size() : CharacterSize(text);
        wide += form != forms.end() ? form->second : text.substr(0, size);
        text.remove_prefix(size);
    }
    return wide;
}

}  // namespace platform
