#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/ulm/state_file.h"
#include "tests/support/sandbox.h"

namespace {

constexpr const char* kState = "/dev/nvram/ulm_state.xml";

std::string Number(std::string_view name, std::string_view digits, std::string_view closing = {}) {
    return "<" + std::string(name) + " __type=\"s32\">" + std::string(digits) + "</" +
           std::string(closing.empty() ? name : closing) + ">";
}

}  // namespace

// A file that no longer parses keeps each whole number element that its text still holds, and only those: a name
// of letters, digits and underscores that a digit does not begin, 1 to 10 digits after a minus or none, a value
// that fits 32 bits, the element closed by its own name; the first of a name counts, and the root's name is none.
TEST(StateFile, ADamagedFileKeepsEachWholeNumberElementThatItsTextStillHolds) {
    const test::Sandbox sandbox;
    const test::LogCapture log;
    const struct {
        std::string element;
        std::optional<int> kept;
        std::string_view name;
    } cases[] = {
        {Number("A", "1"), 1, "A"},
        {Number("Zz", "-2147483648"), -2147483648, "Zz"},
        {Number("_a09", "2147483647"), 2147483647, "_a09"},
        {Number("ten", "0000000009"), 9, "ten"},
        {Number("negative", "-5"), -5, "negative"},
        {Number("eleven", "00000000001"), std::nullopt},
        {Number("wide", "2147483648"), std::nullopt},
        {Number("minus", "-"), std::nullopt},
        {Number("twice", "--1"), std::nullopt},
        {Number("spaced", " 1"), std::nullopt},
        {Number("other", "7", "others"), std::nullopt},
        {Number("9lives", "9"), std::nullopt},
        {Number("ulm", "4"), std::nullopt},
        {Number("A", "3"), std::nullopt},
        {"<" + Number("after", "8"), 8, "after"},
        {Number("next", "6"), 6, "next"},
    };
    std::string text = "<ulm>";
    for (const auto& c : cases)
        text += c.element;
    sandbox.Put(kState, text + "<");

    const ZelTree tree = ulm::ReadStateFile(kState);
    const ZelNode* root = zel_property_search(tree.get(), "ulm");
    ASSERT_NE(root, nullptr);
    for (const auto& c : cases) {
        if (c.kept) {
            EXPECT_EQ(zel::ReadOr(root, c.name, 0), *c.kept) << c.element;
        }
    }
    EXPECT_TRUE(
        log.Contains("read from it: A 1, Zz -2147483648, _a09 2147483647, ten 0000000009, negative -5, after 8, "
                     "next 6"))
        << log.Lines().back();
}

// A file larger than memory is logged by its size and left where it is, unread; the numbers start from 0.
TEST(StateFile, AFileLargerThanMemoryIsLoggedByItsSizeAndLeftUnread) {
    const test::Sandbox sandbox;
    const test::LogCapture log;
    sandbox.Put(kState, "<ulm>" + Number("credit", "7") + "</ulm>");
    std::filesystem::resize_file(sandbox.HostPath(kState), test::kLargerThanMemory);

    const ZelTree tree = ulm::ReadStateFile(kState);
    EXPECT_EQ(zel::ReadOr(zel_property_search(tree.get(), "ulm"), "credit", 0), 0);
    EXPECT_TRUE(
        log.Contains("/dev/nvram/ulm_state.xml is 68719476736 bytes, more than the 67108864 that a document "
                     "may have; left where it is; read from it: nothing"))
        << log.Lines().back();
    EXPECT_EQ(std::filesystem::file_size(sandbox.HostPath(kState)), test::kLargerThanMemory);
}
