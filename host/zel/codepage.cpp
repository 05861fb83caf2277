/*
 * Converts texts with iconv between UTF-8 and one of four double-byte code pages. ConvertText
 * returns pure ASCII unchanged and hands other texts to Convert, which keeps its open converters
 * in one table under one lock, so conversions in different threads take turns. ToCodePoint and
 * IsValidUtf8 call Convert directly, with a target of four bytes a character.
 */
#include "host/zel/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace zel {
namespace {

enum class OnBadCharacter { Fail, Replace };

constexpr const char* kUtf8 = "UTF-8";
// The worst case is an ASCII byte that becomes four bytes in WCHAR_T or UTF-32LE, so iconv does
// not stop for want of room.
constexpr std::size_t kMostBytesPerByte = 4;

const char* NameOf(CodePage page) {
    switch (page) {
        case CodePage::SimplifiedChinese: return "CP936";
        case CodePage::Korean: return "CP949";
        case CodePage::TraditionalChinese: return "CP950";
        case CodePage::Japanese: break;
    }
    return "CP932";
}

bool IsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::optional<std::string> Convert(std::string_view text, const char* from, const char* to, OnBadCharacter onBad) {
    // Opening a converter loads a module, so they are kept for the life of the process.
    static std::mutex lock;
    // The keys are views of string constants, which outlive the map. A pair that failed to open
    // stays in it too and is not tried again.
    static auto& converters = *new std::map<std::pair<std::string_view, std::string_view>, iconv_t>;
    const std::scoped_lock guard(lock);
    const auto [entry, isNew] = converters.try_emplace({from, to});
    if (isNew)
        entry->second = iconv_open(to, from);
    if (entry->second == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;

    std::string result(text.size() * kMostBytesPerByte, '\0');
    char* input = const_cast<char*>(text.data());
    char* output = result.data();
    std::size_t inputLeft = text.size();
    std::size_t outputLeft = result.size();
    // On failure iconv leaves the input at the sequence that stopped it, so the loop can put a
    // mark there and resume. A three-byte UTF-8 character that the code page lacks gives one mark,
    // as its continuation bytes are skipped with it.
    while (inputLeft > 0 &&
           iconv(entry->second, &input, &inputLeft, &output, &outputLeft) == static_cast<std::size_t>(-1)) {
        if (onBad == OnBadCharacter::Fail)
            return std::nullopt;
        *output++ = '?';
        --outputLeft;
        do {
            ++input;
            --inputLeft;
        } while (inputLeft > 0 && std::string_view(from) == kUtf8 && IsUtf8Continuation(*input));
    }
    result.resize(result.size() - outputLeft);
    return result;
}

std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to, OnBadCharacter onBad) {
    return IsAscii(text) ? std::string(text) : Convert(text, from, to, onBad);
}

}  // namespace

std::optional<std::string> TryToUtf8(std::string_view text, CodePage page) {
    return ConvertText(text, NameOf(page), kUtf8, OnBadCharacter::Fail);
}

std::optional<std::string> TryFromUtf8(std::string_view utf8, CodePage page) {
    return ConvertText(utf8, kUtf8, NameOf(page), OnBadCharacter::Fail);
}

std::string ToUtf8(std::string_view text, CodePage page) {
    // Replacing fails only where no converter could be opened; the whole text is then one mark.
    return ConvertText(text, NameOf(page), kUtf8, OnBadCharacter::Replace).value_or("?");
}

std::string FromUtf8(std::string_view utf8, CodePage page) {
    return ConvertText(utf8, kUtf8, NameOf(page), OnBadCharacter::Replace).value_or("?");
}

char32_t ToCodePoint(unsigned code, CodePage page) {
    const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code)};
    const std::string_view text = code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
    const auto wide = Convert(text, NameOf(page), "WCHAR_T", OnBadCharacter::Fail);
    char32_t codePoint = 0;
    // In CP932 code 0x82A0 gives one character, U+3042. Code 0x4142 gives two letters, so eight
    // bytes, and the answer is 0.
    if (wide && wide->size() == sizeof codePoint)
        std::memcpy(&codePoint, wide->data(), sizeof codePoint);
    return codePoint;
}

bool IsValidUtf8(std::string_view text) {
    return IsAscii(text) || Convert(text, kUtf8, "UTF-32LE", OnBadCharacter::Fail).has_value();
}

}  // namespace zel
