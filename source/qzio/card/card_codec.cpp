#include "qzio/card/card_codec.h"

#include <algorithm>
#include <charconv>
#include <compare>
#include <set>

#include "host/zel/log.h"
#include "platform/config.h"
#include "platform/text/format.h"
#include "qzio/card/des.h"

namespace {

constexpr const char* kKeySetting = "env/CARD_NUMBER_KEY";
constexpr const char* kAlphabetSetting = "env/CARD_NUMBER_ALPHABET";
constexpr const char* kDefaultKey = "Quillmarrow/ink&feather!";
/// Without I, L, O and U, which are easily misread.
constexpr const char* kDefaultAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr const char* kVersion = "Jan 23 2014";

constexpr int kSymbolBits = 5;
constexpr int kSymbolCount = 1 << kSymbolBits;
constexpr int kSymbolMask = kSymbolCount - 1;
constexpr int kBlockBits = 64;
constexpr std::size_t kLastIdIndex = 12;
constexpr std::size_t kMarkerIndex = 13;
constexpr std::size_t kTypeIndex = 14;
constexpr std::size_t kCheckIndex = 15;
constexpr std::uint8_t kMarker = 1;

std::array<qzio::Des, 3> g_keys;

std::uint64_t ToNumber(const qzio::CardCodecBlock& block) {
    std::uint64_t number = 0;
    for (const std::uint8_t byte : block)
        number = number << 8 | byte;
    return number;
}

qzio::CardCodecBlock ToBlock(std::uint64_t number) {
    qzio::CardCodecBlock block;
    for (auto byte = block.rbegin(); byte != block.rend(); ++byte) {
        *byte = static_cast<std::uint8_t>(number);
        number >>= 8;
    }
    return block;
}

int ToSign(std::strong_ordering order) {
    return order < 0 ? -1 : order > 0;
}

void ReportUnusableSetting(const char* name) {
    zel_log_warning("card", "%s is not usable; card numbers are made with the default", name);
}

std::string GetAlphabet() {
    const std::string alphabet = GetApplicationConfig().GetString(kAlphabetSetting, kDefaultAlphabet);
    const auto isAllowed = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); };
    if (alphabet.size() == kSymbolCount && std::ranges::all_of(alphabet, isAllowed) &&
        std::set(alphabet.begin(), alphabet.end()).size() == kSymbolCount)
        return alphabet;
    ReportUnusableSetting(kAlphabetSetting);
    return kDefaultAlphabet;
}

int FindSymbol(std::string_view alphabet, char character) {
    const std::size_t position = alphabet.find(character);
    return position == std::string_view::npos ? qzio::kCardCodecFailed : static_cast<int>(position);
}

bool SetKeyText(std::string_view text) {
    if (text.empty())
        return false;
    // Each character fills the seven bits above a key byte's parity bit.
    std::array<std::uint64_t, 3> keys{};
    for (std::size_t i = 0; i < sizeof(keys); ++i)
        keys[i / 8] = keys[i / 8] << 8 | static_cast<std::uint8_t>(text[i % text.size()] * 2);
    if (keys[0] == keys[1] || keys[1] == keys[2] || std::ranges::any_of(keys, qzio::Des::IsWeakKey))
        return false;
    g_keys = {qzio::Des(keys[0]), qzio::Des(keys[1]), qzio::Des(keys[2])};
    return true;
}

qzio::CardCodecResult CheckId(qzio::CardCodecType type, const qzio::CardCodecId& id) {
    const auto verdict = [](bool valid) {
        return valid ? qzio::CardCodecResult::Ok : qzio::CardCodecResult::InvalidId;
    };
    switch (type) {
        case qzio::CardCodecType::VersionQuery: return qzio::CardCodecResult::Version;
        case qzio::CardCodecType::Iso15693: return verdict(id[7] == 0xE0 && id[6] == 0x04);
        case qzio::CardCodecType::Felica: return verdict(id[7] <= 0x0F);
        case qzio::CardCodecType::Series40: return verdict(id[7] == 0x40);
    }
    return qzio::CardCodecResult::UnsupportedType;
}

}  // namespace

qzio::CardCodecResult CardCodec_ConvertCard(CardCodecRecord* record) {
    if (!record)
        return qzio::CardCodecResult::NoRecord;
    const qzio::CardCodecResult result = CheckId(record->type, record->id);
    record->number = result == qzio::CardCodecResult::Version ? kVersion : "";
    if (result == qzio::CardCodecResult::Ok) {
        qzio::CardCodecSymbols symbols;
        CardCodec_SetKey({});
        CardCodec_EncodeSymbols(symbols, record->id, record->type);
        CardCodec_SymbolsToText(record->number, symbols);
    }
    return result;
}

int CardCodec_ParseHexId(qzio::CardCodecId& id, std::string_view text) {
    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    if (text.size() != 2 * id.size() || std::from_chars(text.data(), end, number, 16).ptr != end)
        return qzio::kCardCodecFailed;
    std::ranges::reverse_copy(ToBlock(number), id.begin());
    return 0;
}

qzio::CardCodecResult CardCodec_HexToId(qzio::CardCodecId& id, std::string_view text) {
    return CardCodec_ParseHexId(id, text) == 0 ? qzio::CardCodecResult::Ok : qzio::CardCodecResult::InvalidId;
}

int CardCodec_FormatHexId(std::string& text, const qzio::CardCodecId& id) {
    text.clear();
    for (auto byte = id.rbegin(); byte != id.rend(); ++byte)
        text += FormatString("%02X", *byte);
    return 0;
}

int CardCodec_SetKey(qzio::CardCodecKey key) {
    if (key)
        return SetKeyText(*key) ? 0 : qzio::kCardCodecFailed;
    if (!SetKeyText(GetApplicationConfig().GetString(kKeySetting, kDefaultKey))) {
        ReportUnusableSetting(kKeySetting);
        SetKeyText(kDefaultKey);
    }
    return 0;
}

int CardCodec_EncryptBlock(qzio::CardCodecBlock& out, const qzio::CardCodecBlock& in, qzio::CardCodecKey key) {
    if (key && !SetKeyText(*key))
        return qzio::kCardCodecFailed;
    out = ToBlock(g_keys[2].Encrypt(g_keys[1].Decrypt(g_keys[0].Encrypt(ToNumber(in)))));
    return 0;
}

int CardCodec_DecryptBlock(qzio::CardCodecBlock& out, const qzio::CardCodecBlock& in, qzio::CardCodecKey key) {
    if (key && !SetKeyText(*key))
        return qzio::kCardCodecFailed;
    out = ToBlock(g_keys[0].Decrypt(g_keys[1].Encrypt(g_keys[2].Decrypt(ToNumber(in)))));
    return 0;
}

int CardCodec_EncodeSymbols(qzio::CardCodecSymbols& symbols, const qzio::CardCodecId& id, qzio::CardCodecType type) {
    qzio::CardCodecBlock scrambled;
    CardCodec_EncryptBlock(scrambled, id);
    // The 65th bit, which completes the last symbol, is 0.
    std::uint64_t bits = ToNumber(scrambled);
    for (std::size_t i = 0; i <= kLastIdIndex; ++i, bits <<= kSymbolBits)
        symbols[i] = static_cast<std::uint8_t>(bits >> (kBlockBits - kSymbolBits));
    symbols[kMarkerIndex] = kMarker;
    symbols[kTypeIndex] = static_cast<std::uint32_t>(type) & kSymbolMask;

    std::uint8_t chain = symbols[kTypeIndex];
    for (std::size_t i = 0; i <= kMarkerIndex; ++i)
        chain = symbols[i] ^= chain;
    symbols[kCheckIndex] = static_cast<std::uint8_t>(CardCodec_Checksum(symbols));
    return 0;
}

int CardCodec_DecodeSymbols(qzio::CardCodecId& id, const qzio::CardCodecSymbols& symbols) {
    const auto unchained = [&](std::size_t i) { return symbols[i] ^ symbols[i == 0 ? kTypeIndex : i - 1]; };
    if (symbols[kCheckIndex] != CardCodec_Checksum(symbols) || unchained(kMarkerIndex) != kMarker ||
        (unchained(kLastIdIndex) & 1) != 0)
        return qzio::kCardCodecFailed;

    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kLastIdIndex; ++i)
        bits = bits << kSymbolBits | (unchained(i) & kSymbolMask);
    bits = bits << (kSymbolBits - 1) | (unchained(kLastIdIndex) & kSymbolMask) >> 1;
    return CardCodec_DecryptBlock(id, ToBlock(bits));
}

qzio::CardCodecType CardCodec_GetSymbolType(const qzio::CardCodecSymbols& symbols) {
    return qzio::CardCodecType{symbols[kTypeIndex]};
}

int CardCodec_Checksum(const qzio::CardCodecSymbols& symbols) {
    int sum = 0;
    for (int i = 0; i < static_cast<int>(kCheckIndex); ++i)
        sum += symbols[i] * (i % 3 + 1);
    while (sum > kSymbolMask)
        sum = (sum >> kSymbolBits) + (sum & kSymbolMask);
    return sum;
}

int CardCodec_SymbolsToText(std::string& text, const qzio::CardCodecSymbols& symbols) {
    if (std::ranges::max(symbols) >= kSymbolCount)
        return qzio::kCardCodecFailed;
    const std::string alphabet = GetAlphabet();
    text.clear();
    for (const std::uint8_t symbol : symbols)
        text += alphabet[symbol];
    return 0;
}

int CardCodec_TextToSymbols(qzio::CardCodecSymbols& symbols, std::string_view text) {
    const std::string alphabet = GetAlphabet();
    if (text.size() != symbols.size() || text.find_first_not_of(alphabet) != std::string_view::npos)
        return qzio::kCardCodecFailed;
    std::ranges::transform(text, symbols.begin(), [&](char character) { return FindSymbol(alphabet, character); });
    return 0;
}

int CardCodec_CharToSymbol(char character) {
    return FindSymbol(GetAlphabet(), character);
}

int CardCodec_SymbolToChar(int symbol) {
    return symbol >= 0 && symbol < kSymbolCount ? GetAlphabet()[symbol] : qzio::kCardCodecFailed;
}

int CardCodec_CompareIds(const qzio::CardCodecId& a, const qzio::CardCodecId& b) {
    return ToSign(std::lexicographical_compare_three_way(a.rbegin(), a.rend(), b.rbegin(), b.rend()));
}

int CardCodec_CompareNumbers(std::string_view a, std::string_view b) {
    constexpr std::size_t kLength = std::tuple_size_v<qzio::CardCodecSymbols>;
    a = a.substr(0, kLength);
    b = b.substr(0, kLength);
    return ToSign(std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(),
                                                         [](signed char x, signed char y) { return x <=> y; }));
}

int CardCodec_CopyId(qzio::CardCodecId& out, const qzio::CardCodecId& in) {
    out = in;
    return static_cast<int>(in.size());
}

int CardCodec_AddToId(qzio::CardCodecId& out, const qzio::CardCodecId& in, std::uint8_t amount) {
    unsigned carry = amount;
    for (std::size_t i = 0; i < in.size() && carry != 0; ++i) {
        carry += in[i];
        out[i] = static_cast<std::uint8_t>(carry);
        carry >>= 8;
    }
    return 0;
}
