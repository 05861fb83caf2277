#include "qzio/card/card_codec.h"

#include <gtest/gtest.h>

#include "platform/config.h"
#include "qzio/card/des.h"
#include "tests/support/sandbox.h"

namespace {

CardCodecRecord Convert(int type, const char* id, qzio::CardCodecResult expected = qzio::CardCodecResult::Ok) {
    CardCodecRecord record{static_cast<qzio::CardCodecType>(type), {}, "old"};
    EXPECT_EQ(CardCodec_HexToId(record.id, id), qzio::CardCodecResult::Ok);
    EXPECT_EQ(CardCodec_ConvertCard(&record), expected) << id;
    return record;
}

std::string Decode(const std::string& number) {
    qzio::CardCodecSymbols symbols;
    qzio::CardCodecId id;
    std::string text;
    if (CardCodec_TextToSymbols(symbols, number) == 0 && CardCodec_DecodeSymbols(id, symbols) == 0)
        CardCodec_FormatHexId(text, id);
    return text;
}

TEST(Des, MatchesThePublishedVectors) {
    // FIPS 81, and the variable-plaintext, variable-key and substitution-table tests of NIST SP 800-17.
    const struct {
        std::uint64_t key, plain, cipher;
    } vectors[] = {
        {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},
        {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
        {0x8001010101010101, 0x0000000000000000, 0x95A8D72813DAA94D},
        {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x690F5B0D9A26939B},
        {0x0131D9619DC1376E, 0x5CD54CA83DEF57DA, 0x7A389D10354BD271},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(qzio::Des(v.key).Encrypt(v.plain), v.cipher);
        EXPECT_EQ(qzio::Des(v.key).Decrypt(v.cipher), v.plain);
    }
}

TEST(Des, KnowsTheWeakKeysWhateverTheirParity) {
    const std::uint64_t weakKeys[] = {0x0101010101010101, 0xFEFEFEFEFEFEFEFE, 0xE0E0E0E0F1F1F1F1, 0x1F1F1F1F0E0E0E0E,
                                      0x01FE01FE01FE01FE, 0xFE01FE01FE01FE01, 0x1FE01FE00EF10EF1, 0xE01FE01FF10EF10E,
                                      0x01E001E001F101F1, 0xE001E001F101F101, 0x1FFE1FFE0EFE0EFE, 0xFE1FFE1FFE0EFE0E,
                                      0x011F011F010E010E, 0x1F011F010E010E01, 0xE0FEE0FEF1FEF1FE, 0xFEE0FEE0FEF1FEF1};
    for (const std::uint64_t key : weakKeys) {
        EXPECT_TRUE(qzio::Des::IsWeakKey(key & 0xFEFEFEFEFEFEFEFE));
        EXPECT_FALSE(qzio::Des::IsWeakKey(key ^ 2));
    }
}

TEST(CardCodec, ConvertsIdsToNumbersAndBack) {
    // Worked out with another implementation of triple DES.
    const struct {
        int type;
        const char* id;
        const char* number;
    } cards[] = {{1, "E004010203040506", "9HTZHJZXYF04RS1V"},
                 {2, "012E3D4C5B6A7988", "A2FNKQENH9KNVT2R"},
                 {4, "40FFFFFFFFFFFFFF", "Y7TVSGBZZGN2JK4J"}};
    for (const auto& card : cards) {
        EXPECT_EQ(Convert(card.type, card.id).number, card.number);
        EXPECT_EQ(Decode(card.number), card.id);
        for (std::size_t i = 0; i < 16; ++i) {
            std::string misread = card.number;
            misread[i] = misread[i] == '7' ? '1' : '7';
            EXPECT_NE(Decode(misread), card.id) << misread;
        }
    }
    EXPECT_EQ(Convert(1, "e00401020304050a").number, Convert(1, "E00401020304050A").number);
}

TEST(CardCodec, RefusesWhatIsNoCard) {
    EXPECT_EQ(Convert(1, "E005010203040506", qzio::CardCodecResult::InvalidId).number, "");
    Convert(2, "1000000000000000", qzio::CardCodecResult::InvalidId);
    Convert(4, "4100000000000000", qzio::CardCodecResult::InvalidId);
    Convert(3, "E004010203040506", qzio::CardCodecResult::UnsupportedType);
    EXPECT_EQ(Convert(0, "0000000000000000", qzio::CardCodecResult::Version).number, "Jan 23 2014");
    EXPECT_EQ(CardCodec_ConvertCard(nullptr), qzio::CardCodecResult::NoRecord);

    qzio::CardCodecId id;
    for (const char* text : {"E00401020304050", "E0040102030405060", "G004010203040506", "-004010203040506"})
        EXPECT_EQ(CardCodec_HexToId(id, text), qzio::CardCodecResult::InvalidId) << text;
    EXPECT_EQ(Decode("UUUUUUUUUUUUUUUU"), "");
}

TEST(CardCodec, KeepsItsKeyWhenAnotherIsRefused) {
    const std::string number = Convert(1, "E004010203040506").number;
    // The last one ends in the weak key E0E0E0E0F1F1F1F1.
    for (const char* key : {"", "x", "abcdefghABCDEFGHABCDEFGH", "abcdefghABCDEFGHppppxxxx"})
        EXPECT_EQ(CardCodec_SetKey(key), qzio::kCardCodecFailed) << key;
    EXPECT_EQ(Decode(number), "E004010203040506");

    EXPECT_EQ(CardCodec_SetKey("abcdefghABCDEFGH"), 0);
    EXPECT_NE(Decode(number), "E004010203040506");
}

TEST(CardCodec, TakesKeyAndAlphabetFromTheConfiguration) {
    const auto numberWith = [](const char* setting, const char* value) {
        GetApplicationConfig().SetString(setting, value);
        const std::string number = Convert(1, "E004010203040506").number;
        GetApplicationConfig() = {};
        return number;
    };
    const std::string standard = Convert(1, "E004010203040506").number;
    EXPECT_NE(numberWith("env/CARD_NUMBER_KEY", "another key for the cards"), standard);
    EXPECT_NE(numberWith("env/CARD_NUMBER_ALPHABET", "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"), standard);

    const test::LogCapture log;
    EXPECT_EQ(numberWith("env/CARD_NUMBER_KEY", "zzz"), standard);
    EXPECT_EQ(numberWith("env/CARD_NUMBER_ALPHABET", "AACDEFGHIJKLMNOPQRSTUVWXYZ234567"), standard);
    EXPECT_EQ(log.Count("is not usable"), 2);
    EXPECT_FALSE(log.Contains("zzz"));
}

TEST(CardCodec, CountsAndOrdersIdsFromTheLowByte) {
    const qzio::CardCodecId id = {0xFF, 0xFF, 1, 0, 0, 0, 0, 5};
    qzio::CardCodecId sum = {9, 9, 9, 9, 9, 9, 9, 9};
    CardCodec_AddToId(sum, id, 1);
    EXPECT_EQ(sum, (qzio::CardCodecId{0, 0, 2, 9, 9, 9, 9, 9}));
    EXPECT_EQ(CardCodec_CompareIds(id, sum), -1);
    EXPECT_EQ(CardCodec_CompareNumbers("0123456789ABCDEFx", "0123456789ABCDEFy"), 0);
    EXPECT_EQ(CardCodec_CompareNumbers("1", "\x80"), 1);
}

}  // namespace
