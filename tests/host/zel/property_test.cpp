/*
 * Pins how property trees are written as XML, read back, converted between types and refused.
 * Trees are built through the typed helpers or parsed from text, then queried by path, with a
 * default standing in wherever a value is missing or does not fit. Malformed, oversized or
 * out-of-range documents must give no tree, and the error text names the line at fault.
 */
#include "host/zel/property.h"

#include <gmock/gmock.h>

#include "host/zel/hash.h"

using namespace std::string_view_literals;
using testing::ElementsAre;

TEST(PropertyTree, EveryKindOfNodeSurvivesWritingAndReading) {
    // Spaces at both ends, markup characters, line breaks and a control character are what XML
    // would drop, change or reject if the writer did not escape them.
    const std::string awkward = " \x83\x5C<&\"\r\n\x01 ";
    const std::int32_t list[] = {1, -2, 3};
    const ZelTree tree = zel_property_create();
    ZelNode* root = zel::Append(tree.get(), "root");
    zel::Write(root, "s8", std::int8_t{-128});
    zel::Write(root, "u16", std::uint16_t{65535});
    zel::Write(root, "s64", INT64_MIN);
    zel::Write(root, "u64", UINT64_MAX);
    // The path creates the node "real" on the way.
    zel::Write(root, "real/float", 0.1f);
    zel::Write(root, "real/double", 1e-300);
    // XML allows no element name that starts with a digit, yet this one has to survive.
    zel::Write(root, "1st", true);
    zel::Write(root, "text", awkward);
    // A node that already holds text gets a child as well, and the child's text is nothing but
    // spaces.
    zel::Write(root, "text/child", "  ");
    zel::Write(root, "text/note@", awkward);
    zel::WriteArray(root, "list", std::span(list));
    zel_property_node_create(root, ZelType::Bytes, "bytes", zel::AsBytes("\0\xFF\x10"sv));
    zel_property_node_create(root, ZelType::Address, "address", zel::AsBytes("\x7F\0\0\x02"sv));
    zel::Write(zel::Append(root, "info"), "id@", 7);
    // Stands between two siblings of the same name, so the reader must keep both and their order;
    // "info#1" below counts from zero and finds the second.
    zel::Append(root, "between");
    zel::Write(zel::Append(root, "info"), "id@", 8);

    const std::string xml = zel_property_write(tree.get());
    EXPECT_THAT(xml, testing::HasSubstr(R"(<list __type="s32" __count="3">1 -2 3</list>)"));
    EXPECT_THAT(xml, testing::HasSubstr(">127.0.0.2<"));
    const ZelTree again = zel_property_read_memory(xml);
    // Writing the reread tree must give the same text, which covers the nodes that are not queried
    // one by one below.
    EXPECT_EQ(zel_property_write(again.get()), xml);

    root = zel_property_search(again.get(), "/root/");
    EXPECT_EQ(zel::ReadOr(root, "s8", 0), -128);
    EXPECT_EQ(zel::ReadOr(root, "s64", std::int64_t{0}), INT64_MIN);
    EXPECT_EQ(zel::ReadOr(root, "u64", std::uint64_t{0}), UINT64_MAX);
    EXPECT_EQ(zel::ReadOr(root, "real/float", 0.0f), 0.1f);
    EXPECT_TRUE(zel::ReadOr(root, "1st", false));
    EXPECT_EQ(zel::ReadText(root, "text"), awkward);
    EXPECT_EQ(zel::ReadText(root, "text/child"), "  ");
    EXPECT_EQ(zel::ReadText(root, "text/note@"), awkward);
    EXPECT_EQ(zel::ReadOr(root, "info#1/id@", 0), 8);
    EXPECT_EQ(zel_property_node_type(zel_property_search(root, "between")), ZelType::Void);

    zel_property_node_remove(zel_property_search(root, "between"));
    EXPECT_EQ(zel::FindAll(root, "info").size(), 2u);
    std::array<std::byte, 2> shortBuffer;
    // The result is the value's full size, 3, although the buffer takes only 2 bytes.
    EXPECT_EQ(zel_property_node_read(root, "bytes", ZelType::Bytes, shortBuffer), 3);
}

TEST(PropertyTree, ReadsConvertOrLeaveTheTargetAlone) {
    const ZelTree tree = zel_property_read_memory(
        R"(<r><plain> 4 5 6 </plain><big __type="u32">4294967295</big><word>abcdef</word><s __type="str">1</s></r>)");
    const ZelNode* root = zel_property_search(tree.get(), "r");
    // 4294967295 is above the largest int, 2147483647, so the default comes back; as unsigned it
    // fits.
    EXPECT_EQ(zel::ReadOr(root, "big", 0), 0);
    EXPECT_EQ(zel::ReadOr(root, "big", 0u), 4294967295u);
    // A node without a type is read as the caller asks, and a single value takes the first of the
    // three numbers.
    EXPECT_EQ(zel::ReadOr(root, "plain", 0.0f), 4.0f);
    // Each path fails in its own way: a number too large for 16 bits, text that is no number, a
    // digit typed as a string, a missing node and an empty path.
    for (const char* path : {"big", "word", "s", "absent", ""})
        EXPECT_EQ(zel::ReadOr(root, path, std::int16_t{9}), 9) << path;

    std::array<int, 4> values = {9, 9, 9, 9};
    // Three numbers fill three elements; the fourth keeps its 9.
    EXPECT_EQ(zel::ReadArray(root, "plain", std::span(values)), 3u);
    EXPECT_THAT(values, ElementsAre(4, 5, 6, 9));
    char text[4];
    // Text is cut to leave room for its terminator: three letters and a zero fill the four bytes,
    // and 4 is returned.
    EXPECT_EQ(zel_property_node_read(root, "word", ZelType::Text, std::as_writable_bytes(std::span(text))), 4);
    EXPECT_STREQ(text, "abc");
    // The space makes the last name invalid, and the failed write must not leave the valid part of
    // its path, "new", behind.
    EXPECT_FALSE(zel::Write(tree.get(), "r/new/bad name", 1));
    EXPECT_FALSE(zel_property_search(root, "new"));
}

TEST(PropertyTree, RefusesBadDocuments) {
    // 100,000 nested elements, properly closed, come to about 700 KB, so it is the depth and not
    // the size that is refused.
    std::string deep;
    for (const char* tag : {"<a>", "</a>"}) {
        for (int i = 0; i < 100'000; ++i)
            deep += tag;
    }
    // In order: nothing at all, crossed tags, a value over 255, an unknown type, hex digits that
    // end in half a byte, the deep nesting, and a well-formed element followed by 65 MiB of
    // spaces.
    const std::string documents[] = {"",
                                     "<a><b></a>",
                                     R"(<a __type="u8">256</a>)",
                                     R"(<a __type="what"/>)",
                                     R"(<a __type="bin">abc</a>)",
                                     deep,
                                     "<a/>" + std::string(65 << 20, ' ')};
    // The message shows only the first 40 characters, since two of the documents are huge.
    for (const std::string& xml : documents)
        EXPECT_FALSE(zel_property_read_memory(xml)) << xml.substr(0, 40);

    std::string error;
    zel_property_read_memory("<a>\n\n<b __type=\"s32\">x</b></a>", &error);
    EXPECT_THAT(error, testing::StartsWith("line 3: "));
}

TEST(PropertyTree, AValueOfAnyTypeReadsOnlyWhenItsTypeHoldsIt) {
    // Most cases sit right at a type's limits. Hexadecimal is judged by its bits: 0xFF fills the
    // eight bits of an s8 and is taken although decimal 128 is not, while 0x100 needs a ninth bit.
    const struct {
        const char* type;
        const char* text;
        bool holds;
    } cases[] = {
        {"u32", "-1", false},
        {"u32", "4294967295", true},
        {"u32", "4294967296", false},
        {"s8", "300", false},
        {"s8", "128", false},
        {"s8", "-128", true},
        {"s8", "-129", false},
        {"s8", "0xFF", true},
        {"u8", "0x100", false},
        {"u16", "-0", true},
        {"bool", "2", false},
        {"bool", "1", true},
        {"s64", "9223372036854775808", false},
        {"u64", "18446744073709551615", true},
        {"float", "1e39", false},
        {"double", "1e308", true},
        {"u8", "1 2 256", false},
    };
    for (const auto& c : cases) {
        const std::string xml = std::string("<a __type=\"") + c.type + "\">" + c.text + "</a>";
        EXPECT_EQ(zel_property_read_memory(xml) != nullptr, c.holds) << xml;
    }
    // A node read as another type follows the same rule.
    const ZelTree tree = zel_property_read_memory(R"(<r><minus __type="s32">-1</minus><big __type="u8">200</big></r>)");
    const ZelNode* root = zel_property_search(tree.get(), "r");
    // -1 has no unsigned value and 200 is above 127, so both reads give the default 7; an int
    // holds 200.
    EXPECT_EQ(zel::ReadOr(root, "minus", 7u), 7u);
    EXPECT_EQ(zel::ReadOr(root, "big", std::int8_t{7}), 7);
    EXPECT_EQ(zel::ReadOr(root, "big", 7), 200);
}

TEST(PropertyTree, RefusesACharacterReferenceToZero) {
    // Decimal, hexadecimal, a capital X and padding zeros all spell the same character, which XML
    // forbids.
    for (const char* text : {"&#0;", "&#x0;", "&#X000;", "&#00000;"}) {
        std::string error;
        EXPECT_FALSE(zel_property_read_memory(std::string("<a>\nab") + text + "cd</a>", &error)) << text;
        EXPECT_THAT(error, testing::StartsWith("line 2: ")) << text;
    }
    // 48 and hexadecimal 30 are both the digit 0. The last one lacks its semicolon, so it is no
    // reference and stays as text.
    const ZelTree tree = zel_property_read_memory("<a>&#48;&#x30;&#0</a>");
    EXPECT_EQ(zel::ReadText(tree.get(), "a"), "00&#0");
}

TEST(PropertyTree, ExpandsNoExternalEntity) {
    // The entity names a file on the host; the reference must stay as written instead of bringing
    // in the file's content.
    const ZelTree tree = zel_property_read_memory(R"(<!DOCTYPE a [<!ENTITY x SYSTEM "/etc/passwd">]><a>&x;</a>)");
    EXPECT_EQ(zel::ReadText(tree.get(), "a"), "&x;");
}
