#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "qzio/card/card_codec.h"

namespace {

constexpr qzio::CardCodecType kTypes[] = {qzio::CardCodecType::VersionQuery, qzio::CardCodecType::Iso15693,
                                          qzio::CardCodecType::Felica, qzio::CardCodecType::Series40};

/// A number that reads gives back the card that it was made from.
void CheckNumber(const std::string& number, const qzio::CardCodecId& id) {
    qzio::CardCodecSymbols symbols;
    qzio::CardCodecId read;
    if (CardCodec_TextToSymbols(symbols, number) != 0 || CardCodec_DecodeSymbols(read, symbols) != 0 || read != id)
        std::abort();
}

/// A typed number that reads is the number of the card that it reads as, and a typed id is written as it was typed.
void CheckTyped(std::string_view text) {
    qzio::CardCodecSymbols symbols;
    qzio::CardCodecId id;
    std::string again;
    if (CardCodec_TextToSymbols(symbols, text) == 0 && CardCodec_DecodeSymbols(id, symbols) == 0) {
        CardCodecRecord record{CardCodec_GetSymbolType(symbols), id, {}};
        if (CardCodec_ConvertCard(&record) == qzio::CardCodecResult::Ok &&
            CardCodec_CompareNumbers(record.number, text) != 0)
            std::abort();
    }
    if (CardCodec_ParseHexId(id, text) == 0 && (CardCodec_FormatHexId(again, id) != 0 || again.size() != text.size()))
        std::abort();
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-cards. An input's first eight bytes are a card's id as the reader
/// answers it, converted under each card type; the whole input is also a number or an id as the operator types it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= sizeof(qzio::CardCodecId)) {
        CardCodecRecord record;
        std::memcpy(record.id.data(), data, record.id.size());
        for (const qzio::CardCodecType type : kTypes) {
            record.type = type;
            if (CardCodec_ConvertCard(&record) == qzio::CardCodecResult::Ok)
                CheckNumber(record.number, record.id);
        }
    }
    CheckTyped({reinterpret_cast<const char*>(data), size});
    return 0;
}
