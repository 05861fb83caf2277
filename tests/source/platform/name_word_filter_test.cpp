/*
 * Checks the taboo name filter with small list files made in a sandbox, and at the end with the
 * built ones. WithHeader wraps a body in the tag and checksum that the loaders demand, so a test
 * can damage one part and keep the rest sound. Names pass through IsTaboo after loading, which
 * shows what the filter kept from good, damaged and missing files.
 */
#include "platform/text/name_word_filter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/zel/hash.h"
#include "platform/text/sjis.h"
#include "tests/support/sandbox.h"

namespace {

// The row of ones is followed by six lists, one to a line. By the names tested below, abc must be
// the whole name, bad may stand anywhere, pre must begin the name, and end or n must end it.
constexpr const char* kTabooLists = "1,1,1,1,1,1\n0,abc\n0,bad,0,さくら\n0,exact\n0,wo\n0,pre\n0,end,0,n\n"_sjis;

std::string WithHeader(std::string file, const std::string& body) {
    // The checksum covers the body alone and is stored as four raw bytes, highest first, between
    // the three-letter tag and a newline.
    const std::uint32_t crc = zel_crc32(0, zel::AsBytes(body));
    for (int shift = 24; shift >= 0; shift -= 8)
        file += static_cast<char>(crc >> shift);
    return file + "\n" + body;
}

}  // namespace

TEST(NameWordFilter, ComparesTheCanonicalName) {
    const test::Sandbox sandbox;
    sandbox.Put("/data/others/taboo", WithHeader("TAB", kTabooLists));
    // Of these rows just the one that starts with 2 lets names through: BADGE is allowed although
    // it contains bad, while badly, bad7 and badx stay taboo.
    sandbox.Put("/data/others/whitelist", WithHeader("WHI", "2,badge,note\n1,badly\n7,bad7\nx,badx\n"));
    NameWordFilter filter;
    filter.LoadFiles();

    for (const char* name : {"ＡＢ．Ｃ"_sjis, "EXACT", "xB?ADx", "おサクラ"_sjis, "prefix", "ｔｈｅ　ｅｎｄ"_sjis,
                             "badly", "bad7", "badx"})
        EXPECT_TRUE(filter.IsTaboo(name)) << name;
    // The last two hold "wo" and end in "n" only when a character is split.
    for (const char* name : {"abcd", "xpre", "ends", "ＢＡＤＧＥ"_sjis, "", "\x89\x77o", "\x89\x6E"})
        EXPECT_FALSE(filter.IsTaboo(name)) << name;
}

TEST(NameWordFilter, TakesAnyBytesInTheChecksum) {
    for (const char awkward : {'\n', '\0'}) {
        std::string file;
        // Changes the body until one of the checksum bytes, at positions 3 to 6, is the awkward
        // one. The newline after the header is at 7 and a failed search gives npos, so both keep
        // the loop going. A loader that looked for the first newline, or stopped at a zero byte,
        // would fail on such a file.
        for (int filler = 0; file.empty() || file.find(awkward, 3) > 6; ++filler)
            file = WithHeader("TAB", kTabooLists + std::to_string(filler));
        EXPECT_TRUE(NameWordFilter().LoadTaboo(file));
    }
}

TEST(NameWordFilter, RefusesDamagedFiles) {
    NameWordFilter filter;
    // In turn: a tag with nothing after it, a byte added after the checksum was taken, a sound
    // checksum over a first row with seven fields, and the wrong tag for a whitelist. None of them
    // may leave a word in the filter.
    EXPECT_FALSE(filter.LoadTaboo("TAB"));
    EXPECT_FALSE(filter.LoadTaboo(WithHeader("TAB", kTabooLists) + "x"));
    EXPECT_FALSE(filter.LoadTaboo(WithHeader("TAB", std::string("1,") + kTabooLists)));
    EXPECT_FALSE(filter.LoadWhitelist(WithHeader("TAB", "0,abc\n")));
    EXPECT_FALSE(filter.IsTaboo("abc"));

    EXPECT_FALSE(filter.LoadTaboo(WithHeader("TAB", "1,1,1,1,1,1\n0,abc\n")));
    EXPECT_TRUE(filter.IsTaboo("abc")) << "the lists before the break stay";
}

TEST(NameWordFilter, LogsAWhitelistThatCannotBeReadAndAllowsNoNameByIt) {
    const std::string whole = WithHeader("WHI", "2,badge\n");
    const struct {
        const char* damage;
        std::optional<std::string> content;
        const char* logged;
    } cases[] = {
        {"missing", std::nullopt, "/data/others/whitelist cannot be read; no name is allowed by it"},
        {"a folder", "", "/data/others/whitelist cannot be read"},
        {"empty", "", "/data/others/whitelist is damaged (its header or checksum); no name is allowed by it"},
        {"cut short", whole.substr(0, whole.size() - 3), "/data/others/whitelist is damaged"},
        {"random", "\x8e\x01WHI\xff\x10\n2,badge\n", "/data/others/whitelist is damaged"},
        {"larger than memory", whole,
         "/data/others/whitelist is 68719476736 bytes, more than the 67108864 that a document may have; no name is "
         "allowed by it"},
    };
    for (const auto& c : cases) {
        const test::Sandbox sandbox;
        const test::LogCapture log;
        sandbox.Put("/data/others/taboo", WithHeader("TAB", kTabooLists));
        // A file put below the whitelist's path turns that path into a folder.
        if (std::string(c.damage) == "a folder")
            sandbox.Put("/data/others/whitelist/inside", "");
        else if (c.content)
            sandbox.Put("/data/others/whitelist", *c.content);
        // Stretches the file to 64 GiB, so it must be refused by its size before its content is
        // read.
        if (std::string(c.damage) == "larger than memory")
            std::filesystem::resize_file(sandbox.HostPath("/data/others/whitelist"), test::kLargerThanMemory);
        NameWordFilter filter;
        filter.LoadFiles();
        EXPECT_EQ(log.Count(c.logged), 1) << c.damage;
        // With a sound whitelist BADGE would be allowed, so its refusal shows both that the taboo
        // list still loaded and that the whitelist gave nothing.
        EXPECT_TRUE(filter.IsTaboo("ＢＡＤＧＥ"_sjis)) << c.damage;
    }
}

// Files made by hand can't show that the built lists have the header and rows the loaders expect.
// The allowed names guard against a filter that refuses everything.
TEST(NameWordFilter, TakesTheShippedLists) {
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    NameWordFilter filter;
    filter.LoadFiles();
    EXPECT_TRUE(filter.IsTaboo("ＡＤＭＩＮ"_sjis));
    EXPECT_TRUE(filter.IsTaboo("バカ"_sjis));
    EXPECT_TRUE(filter.IsTaboo("XYOSHITO"));
    EXPECT_FALSE(filter.IsTaboo("YOSHITO"));
    EXPECT_FALSE(filter.IsTaboo("GUEST"));
}
