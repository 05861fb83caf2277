#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qzio {

// The conversion between a card's hardware id and the 16 characters printed on it. The key is process-wide: main
// thread only. Unless stated, a function returns 0, or kCardCodecFailed.
//
// Everyone who must agree on card numbers needs the same "env/CARD_NUMBER_KEY" and "env/CARD_NUMBER_ALPHABET"
// (32 distinct digits and capitals). Both have defaults.

/// Least significant byte first: "E004010203040506" is 06 05 04 03 02 01 04 E0.
using CardCodecId = std::array<std::uint8_t, 8>;
using CardCodecBlock = std::array<std::uint8_t, 8>;
/// Five bits each: 13 of the scrambled id, a marker, the card type and a check symbol.
using CardCodecSymbols = std::array<std::uint8_t, 16>;
/// Nothing stands for the configured key, or for the key that is set already.
using CardCodecKey = std::optional<std::string_view>;

inline constexpr int kCardCodecFailed = -1;

enum class CardCodecType : std::uint32_t {
    VersionQuery = 0,
    Iso15693 = 1,  ///< Ids that begin with E004.
    Felica = 2,    ///< Ids that begin with 0.
    Series40 = 4,  ///< Ids that begin with 40.
};

enum class CardCodecResult { Ok = 0, NoRecord = 1, UnsupportedType = 2, InvalidId = 3, Version = 99 };

}  // namespace qzio

struct CardCodecRecord {
    qzio::CardCodecType type = qzio::CardCodecType::VersionQuery;
    qzio::CardCodecId id{};
    std::string number;
};

/// Fills the record's number under the configured key; it stays empty on failure.
qzio::CardCodecResult CardCodec_ConvertCard(CardCodecRecord* record);

/// Exactly 16 hexadecimal digits of either case.
int CardCodec_ParseHexId(qzio::CardCodecId& id, std::string_view text);
qzio::CardCodecResult CardCodec_HexToId(qzio::CardCodecId& id, std::string_view text);
int CardCodec_FormatHexId(std::string& text, const qzio::CardCodecId& id);

/// Refuses an empty text, and one that gives a weak key or two equal neighbours; the old key then stays.
int CardCodec_SetKey(qzio::CardCodecKey key);
/// Triple DES. A key text is set first.
int CardCodec_EncryptBlock(qzio::CardCodecBlock& out, const qzio::CardCodecBlock& in, qzio::CardCodecKey key = {});
int CardCodec_DecryptBlock(qzio::CardCodecBlock& out, const qzio::CardCodecBlock& in, qzio::CardCodecKey key = {});

/// These two use the key that is set.
int CardCodec_EncodeSymbols(qzio::CardCodecSymbols& symbols, const qzio::CardCodecId& id, qzio::CardCodecType type);
int CardCodec_DecodeSymbols(qzio::CardCodecId& id, const qzio::CardCodecSymbols& symbols);
qzio::CardCodecType CardCodec_GetSymbolType(const qzio::CardCodecSymbols& symbols);
/// The check symbol of the first fifteen.
int CardCodec_Checksum(const qzio::CardCodecSymbols& symbols);

int CardCodec_SymbolsToText(std::string& text, const qzio::CardCodecSymbols& symbols);
int CardCodec_TextToSymbols(qzio::CardCodecSymbols& symbols, std::string_view text);
/// The symbol, or the character; kCardCodecFailed when there is none.
int CardCodec_CharToSymbol(char character);
int CardCodec_SymbolToChar(int symbol);

/// 1, 0 or -1.
int CardCodec_CompareIds(const qzio::CardCodecId& a, const qzio::CardCodecId& b);
int CardCodec_CompareNumbers(std::string_view a, std::string_view b);
/// The number of bytes copied.
int CardCodec_CopyId(qzio::CardCodecId& out, const qzio::CardCodecId& in);
/// Writes only the bytes that the sum reaches, so `out` must hold `in` already.
int CardCodec_AddToId(qzio::CardCodecId& out, const qzio::CardCodecId& in, std::uint8_t amount);
