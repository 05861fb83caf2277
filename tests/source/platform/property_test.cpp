/*
 * Checks the property tree by writing values of many kinds, saving them as XML, loading the file
 * and reading them back by path. The tree is changed through nodes that Child, Find and Append
 * hand out, and calls on an absent node fall back to defaults or false unless the value is
 * required. The last test covers files that can't be parsed or are too large, where loading has to
 * give an empty tree and a reason.
 */
#include "platform/property.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/zel/property.h"
#include "platform/text/sjis.h"
#include "tests/support/sandbox.h"

using testing::ElementsAre;

TEST(Property, ReadsBackWhatWasSaved) {
    enum class Mode : std::uint8_t { Battle = 7 };
    const test::Sandbox sandbox;
    const std::array bytes = {std::byte{0}, std::byte{0xFF}};
    const CZelProperty written = CZelProperty::Create();
    const platform::PropertyNode game = written.Child("game");
    // A path such as info/mode creates the nodes on its way. In Shift-JIS the second byte of 表 is
    // 0x5C, the code of a backslash, so text handled byte by byte could be spoiled here.
    EXPECT_TRUE(game.Put("id@", 12).Put("info/mode", Mode::Battle).Put("on", true).PutSjis("name", "表"_sjis));
    // The block holds the bytes 0 and 0xFF, which can't stand in XML text as they are.
    EXPECT_TRUE(game.PutArray("list", std::vector{1, -2}).PutBytes("block", bytes).PutAddress("ip", {10, 0, 0, 1}));
    // Append makes a new node on each call, so the second score doesn't replace the first.
    // PutAnother does the same for plain values, and All gives the nodes back in the order they
    // were added.
    game.Append("track").Put("score", 1);
    game.Append("track").Put("score", 2);
    game.PutAnother("tag", "a").PutAnother("tag", "b");
    ASSERT_TRUE(written.Save("/dev/nvram/tree.xml"));

    CZelProperty tree;
    tree = CZelProperty::Load("/dev/nvram/tree.xml");
    const platform::PropertyNode root = tree.Find("game");
    EXPECT_EQ(root.Get("id@"), 12);
    EXPECT_EQ(root.Get<Mode>("info/mode"), Mode::Battle);
    EXPECT_TRUE(root.Require<bool>("on"));
    EXPECT_EQ(root.GetText("name"), "表");
    EXPECT_EQ(root.GetSjis("name"), "表"_sjis);
    EXPECT_THAT(root.GetArray("list"), ElementsAre(1, -2));
    EXPECT_EQ(root.All("track").at(1).Get("score"), 2);
    EXPECT_EQ(root.All("tag").at(1).GetText(""), "b");

    // The buffer is longer than the stored list: two values are written, and the third must keep
    // its 9.
    std::int32_t values[3] = {9, 9, 9};
    EXPECT_EQ(root.ReadArray("list", values), 2u);
    EXPECT_THAT(values, ElementsAre(1, -2, 9));
    platform::PropertyNode::Address address = {};
    EXPECT_TRUE(root.ReadAddress("ip", address));
    EXPECT_THAT(address, ElementsAre(10, 0, 0, 1));
    std::array<std::byte, 2> block = {};
    // A block that doesn't fit is refused, not cut: two stored bytes don't go into a span of one.
    EXPECT_FALSE(root.ReadBytes("block", std::span(block).first(1)));
    EXPECT_TRUE(root.ReadBytes("block", block));
    EXPECT_EQ(block, bytes);
}

TEST(Property, AnAbsentNodeFailsQuietlyUnlessItIsRequired) {
    // A text that fails to parse gives an empty tree, and the calls below must all cope with it.
    // Remove has no result to compare; it just has to return.
    const CZelProperty none = CZelProperty::Parse("<broken");
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Find("a").Get("b", 5), 5);
    EXPECT_EQ(none.GetSjis("a", "kept"), "kept");
    EXPECT_FALSE(none.TryGet<std::string>("a"));
    EXPECT_TRUE(none.All("a").empty());
    EXPECT_FALSE(none.Append("a").Put("b", 1));
    none.Remove("a");

    using testing::StrEq;
    using testing::ThrowsMessage;
    EXPECT_THAT([&] { none.Require("id"); },
                ThrowsMessage<PropertyUtility::PropertyNotFoundException>(StrEq("id が見つかりませんでした"_sjis)));
    // A name can't contain a blank, so the first Put fails. The valid Put after it must not hide
    // that, and OrThrow still has to throw at the end of the chain.
    EXPECT_THAT([] { CZelProperty::Create().Put("a b", 1).Put("c", 2).OrThrow("a b"); },
                ThrowsMessage<PropertyUtility::PropertyException>(StrEq("a b のパスが不正です。"_sjis)));
}

// A damaged file gives an empty tree and its reason; one too large to be a document is not read at all, since whole
// it would not fit in memory.
TEST(Property, ADamagedFileReadsAsEmptyWithItsReason) {
    const test::Sandbox sandbox;
    const test::LogCapture log;
    const struct {
        std::string_view name, content;
        std::uintmax_t size;
        std::string_view reason;
    } cases[] = {
        {"cut.xml", "<game><id>1</id>", 0, "line 1: "},
        {"huge.xml", "<game><id>1</id></game>", test::kLargerThanMemory,
         "is 68719476736 bytes, more than the 67108864 that a document may have"},
    };
    for (const auto& c : cases) {
        const std::string path = "/dev/nvram/" + std::string(c.name);
        sandbox.Put(path, c.content);
        // A size of 0 leaves the file as it was written.
        if (c.size)
            std::filesystem::resize_file(sandbox.HostPath(path), c.size);
        std::string reason;
        EXPECT_FALSE(CZelProperty::Load(path, &reason).Has("game")) << c.name;
        EXPECT_TRUE(reason.starts_with(c.reason)) << reason;
        EXPECT_FALSE(CZelProperty::Load(path).Has("game")) << c.name;
        // The count covers both loads above, so the reason handed back to the caller must not be
        // logged a second time.
        EXPECT_EQ(log.Count(path + " " + std::string(c.reason)), 1) << c.name;
    }
    // A file as large as a document may be is read whole.
    constexpr std::uintmax_t kLargestDocument = std::uintmax_t{64} << 20;
    sandbox.Put("/dev/nvram/largest.xml", "<game/>");
    // The file grows with zero bytes, which are no XML, so it is read as a plain document and its
    // length compared. The limit is 64 << 20 = 67108864 bytes, the number in the message above.
    std::filesystem::resize_file(sandbox.HostPath("/dev/nvram/largest.xml"), kLargestDocument);
    const std::optional<std::string> largest = zel::ReadDocument("/dev/nvram/largest.xml");
    // A refused file counts as 0 bytes here, so the check fails without touching an empty
    // optional.
    EXPECT_EQ(largest ? largest->size() : 0, kLargestDocument);
}
