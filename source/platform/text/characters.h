#pragma once

// Walking, cutting, searching and folding text by whole characters. The second byte of a two-byte character can
// look like a letter, "[" or "\", so byte-wise searches and cuts are wrong for the game's texts.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/code_page.h"

constexpr bool IsShiftJisLeadByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

namespace platform {

/// The bytes that the first character takes: 0 for an empty text, and never more than the text has.
std::size_t CharacterSize(std::string_view text, CodePage codePage = CodePage::ShiftJis);

/// The code of a one- or two-byte character: its byte, or lead byte x 256 + second byte.
std::uint16_t CharacterCode(std::string_view character);

/// The reverse of `CharacterCode`.
void AppendCharacter(std::string& text, std::uint16_t code);

/// The characters of a text, as views into it: `for (std::string_view character : Characters(name))`.
class Characters {
public:
    class Iterator {
    public:
        Iterator(std::string_view rest, CodePage codePage) : m_rest(rest), m_codePage(codePage) {}
        std::string_view operator*() const { return m_rest.substr(0, CharacterSize(m_rest, m_codePage)); }
        Iterator& operator++() {
            m_rest.remove_prefix(CharacterSize(m_rest, m_codePage));
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return m_rest.empty(); }

    private:
        std::string_view m_rest;
        CodePage m_codePage;
    };

    explicit Characters(std::string_view text, CodePage codePage = CodePage::ShiftJis) : m_first(text, codePage) {}
    Iterator begin() const { return m_first; }
    std::default_sentinel_t end() const { return {}; }

private:
    Iterator m_first;
};

std::size_t CountCharacters(std::string_view text, CodePage codePage = CodePage::ShiftJis);

/// The longest beginning of the text that has at most `maxBytes` bytes and splits no character.
std::string_view CutToBytes(std::string_view text, std::size_t maxBytes, CodePage codePage = CodePage::ShiftJis);

/// The first `count` characters.
std::string_view CutToCharacters(std::string_view text, std::size_t count, CodePage codePage = CodePage::ShiftJis);

/// Fills a fixed field: as many whole characters as fit before a terminator, then zeros. Returns the bytes copied.
std::size_t CopyText(std::span<char> field, std::string_view text, CodePage codePage = CodePage::ShiftJis);

/// The text of a fixed field, up to its terminator or its end.
std::string_view FieldText(std::span<const char> field);

/// The byte offset of the first match that begins at a character, or `npos`. `from` must be a character's start.
std::size_t FindSjis(std::string_view text, std::string_view pattern, std::size_t from = 0);

bool EndsWithSjis(std::string_view text, std::string_view ending);

}  // namespace platform

/// Replaces every match that begins at a character. An empty `find` matches nothing.
std::string StrReplaceSjis(std::string_view source, std::string_view find, std::string_view replace);

/// The same into a fixed field. Returns the bytes written, or the field's size when the result had to be cut.
std::size_t StrReplaceSjis(std::span<char> destination, std::string_view source, std::string_view find,
                           std::string_view replace);

/// Consecutive character codes that fold onto the consecutive codes from `target` on.
struct CharRange {
    std::uint16_t first;
    std::uint16_t last;
    std::uint16_t target;
};

/// Folds each character by the first range that holds it.
std::string NormalizeByRange(std::string_view text, std::span<const CharRange> ranges);

namespace platform {

/// Change the case of ASCII letters; two-byte characters stay as they are.
std::string ToUpperSjis(std::string_view text);
std::string ToLowerSjis(std::string_view text);

/// Turn full-width kana into the other script.
std::string ToHiragana(std::string_view text);
std::string ToKatakana(std::string_view text);

/// Full-width katakana, letters, digits and signs become one-byte characters; a voiced kana becomes two.
std::string ToHalfWidth(std::string_view text);
/// The reverse: a kana and its voicing mark become one character.
std::string ToFullWidth(std::string_view text);

}  // namespace platform
