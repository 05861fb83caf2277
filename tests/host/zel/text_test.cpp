/*
 * Checks the conversions between UTF-8 and the code pages, the hashes against known results, and
 * how the log writes mixed encodings and fatal lines.
 */
#include <gmock/gmock.h>

#include "host/zel/codepage.h"
#include "host/zel/hash.h"
#include "tests/support/sandbox.h"

TEST(CodePages, ConvertBothWays) {
    // The first Japanese character's second byte equals an ASCII backslash, so a converter that
    // went byte by byte would split it.
    const struct {
        zel::CodePage page;
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {zel::CodePage::Japanese, "ソ①ｱ\\", "\x83\x5C\x87\x40\xB1\\"},
        {zel::CodePage::SimplifiedChinese, "中", "\xD6\xD0"},
        {zel::CodePage::Korean, "가", "\xB0\xA1"},
        {zel::CodePage::TraditionalChinese, "中", "\xA4\xA4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zel::TryFromUtf8(c.utf8, c.page), c.bytes);
        EXPECT_EQ(zel::TryToUtf8(c.bytes, c.page), c.utf8);
    }
    // The strict conversion refuses the whole text, the lenient ones put one question mark for
    // what they cannot convert.
    EXPECT_FALSE(zel::TryFromUtf8("가"));
    EXPECT_EQ(zel::FromUtf8("a가b"), "a?b");
    EXPECT_EQ(zel::ToUtf8("a\x83"), "a?");
    EXPECT_EQ(zel::ToCodePoint(0x835C), U'ソ');
}

TEST(Hashes, MatchThePublishedVectors) {
    // Feeding the first result into the second call gives the checksum of "123456789" as a whole.
    EXPECT_EQ(zel_crc16(zel_crc16(0, zel::AsBytes("1234")), zel::AsBytes("56789")), 0x31C3);
    EXPECT_EQ(zel_crc32(0, zel::AsBytes("123456789")), 0xCBF43926u);
    const auto digest = zel::Sha1::Of(zel::AsBytes("abc"));
    EXPECT_EQ(zel::ToHex(std::as_bytes(std::span(digest))), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Log, WritesMixedTextsAsUtf8) {
    const test::LogCapture log;
    zel_log_info("test", "ファイルがない: %s\n", "\x83\x5C");
    EXPECT_THAT(log.Lines(), testing::ElementsAre("ファイルがない: ソ"));
}

TEST(LogDeathTest, AFatalLineRunsTheHandlerAndEndsTheProgram) {
    // The death test runs in a child process, so the handler set here does not stay for other
    // tests.
    EXPECT_DEATH((log_change_abort([] { std::fputs("handled", stderr); }), zel_log_fatal("APP", "code %d", 7)),
                 "F:APP: code 7\nhandled");
}
