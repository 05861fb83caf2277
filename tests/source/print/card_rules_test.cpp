#include <gmock/gmock.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/data_table.h"
#include "print/card_data.h"
#include "print/navigator_comments.h"
#include "print/pages/card_page.h"
#include "print/pages/pages.h"
#include "tests/support/sandbox.h"

namespace {

using testing::ElementsAre;

TEST(CardData, LiesInTheBlockWhereStoredHistoriesExpectIt) {
    // The numbers are chosen so that integer slot i must hold 100 + i; a field that moved shows up
    // as the wrong number.
    print::MemorialCardData data{
        {100, 102, "TOOLONGNAME", 103, 108, 111}, 101, 112, 113, {}, {104, 109, 110, 105, 106, 107}};
    // Each field takes three neighbouring slots, one a track: the first fills 14 to 16, the sixth
    // 29 to 31.
    for (int i = 0; i < 3; ++i)
        data.tracks[i] = {114 + i, 117 + i, 120 + i, 123 + i, 126 + i, 129 + i, {9, 10, 36, 62, 100, 101}};
    const PrintOptionBlock block = print::EncodeCardData(data);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(block.option_int[i], 100 + i);
    EXPECT_EQ(block.option_str[0], "TOOLONGN");
    EXPECT_EQ(block.option_str[3], "9aA\xB1\xDD");

    // String 1 is the first track's graph. Z is 36 + 25 = 61; an unknown character and the place
    // past the string's end both read as -1.
    const print::GaugeGraph graph = DecodeMemorialCardData({{"", "5?Z"}}).tracks[0].graph;
    EXPECT_THAT(std::span(graph).first(4), ElementsAre(5, -1, 61, -1));
}

TEST(CardLogos, ShowTheMakerOnACollectionCardOnlyWhenItIsAlone) {
    EXPECT_THAT(print::GetCollectionLogos({.copyright = 2 | 4 | 8}), ElementsAre("c_lantern", "c_harbour"));
    // Bit 32 is the maker's. Beside another logo it is left out here, though the owner's logos
    // below show both.
    EXPECT_THAT(print::GetCollectionLogos({.copyright = 2 | 32}), ElementsAre("c_lantern", ""));
    EXPECT_THAT(print::GetCollectionLogos({.copyright = 32}), ElementsAre("", "c_dravon_de"));
    EXPECT_THAT(print::GetOwnerLogos({.copyright = 32}), ElementsAre("c_dravon_de", ""));
    EXPECT_THAT(print::GetOwnerLogos({.copyright = 2 | 32}), ElementsAre("c_lantern", "c_dravon_de"));
}

TEST(NavigatorComments, AreFoundBySlotOrCrewAndShrinkToFit) {
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    // Drops tables that an earlier test loaded, so that they are read from this sandbox.
    gamedata::ForgetDataTables();
    const std::string line = GetNavigatorComment(print::FindNavigatorSlot(14), 4);
    EXPECT_EQ(line, "[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:32][c:992748A6:2748A6]That is fair copy.");
    EXPECT_EQ(GetNavigatorComment(28, 1), GetNavigatorComment(33, 1));
    EXPECT_EQ(print::FindNavigatorSlot(999), 0);
    EXPECT_EQ(GetNavigatorCommentCrewId(-5), -1);
    // Slots outside 1 to 42 and kinds outside 0 to 16 give an empty line, as kind 0 does.
    for (const auto& [slot, kind] : {std::pair(0, 1), {1, 0}, {-1, 1}, {43, 1}, {1, 17}, {1, -1}})
        EXPECT_EQ(GetNavigatorComment(slot, kind), "");

    // Character 42 is where the number of the sz tag starts, so size 32 measures 640.
    const auto measure = [](std::string_view text) { return 20.0f * static_cast<float>(std::atoi(&text[42])); };
    EXPECT_THAT(ShrinkTextToClip(line, 110, measure), testing::HasSubstr("[sz:8][c:99"));
    // The size stops at 1 even where nothing can fit.
    EXPECT_THAT(ShrinkTextToClip(line, -100, measure), testing::HasSubstr("[sz:1][c:99"));
    // Text without the size tag in its place comes back as it was, however wide.
    for (const std::string& other : {std::string(70, 'x'), std::string(70, '0')})
        EXPECT_EQ(ShrinkTextToClip(other, 0, [](std::string_view) { return 999.0f; }), other);
}

TEST(NavigatorComments, EverySlotHasACrewAndEveryLineOneShape) {
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    gamedata::ForgetDataTables();
    // The back reference makes both colours the same six digits.
    const std::regex shape(R"(\[ol:6\]\[olc:FFFFFF\]\[ds:4\]\[dsc:DD000000\]\[sz:32\]\[c:99([0-9A-Fa-f]{6}):\1\].+)");
    std::set<std::vector<std::string>> rows;
    int withoutLast = 0;
    int withoutNinth = 0;
    for (int slot = 1; slot < print::kNavigatorSlotCount; ++slot) {
        EXPECT_NE(GetNavigatorCommentCrewId(slot), -1) << slot;
        std::vector<std::string> row;
        for (int kind = 0; kind < print::kNavigatorCommentKindCount; ++kind) {
            const std::string& line = GetNavigatorComment(slot, kind);
            EXPECT_TRUE(line.empty() || std::regex_match(line, shape)) << slot << " " << kind << ": " << line;
            const bool mayBeEmpty = kind == 0 || kind == 9 || kind == 16;
            EXPECT_TRUE(mayBeEmpty || !line.empty()) << slot << " " << kind;
            row.push_back(line);
        }
        EXPECT_EQ(row[0], "");
        withoutLast += row[16].empty() ? 1 : 0;
        withoutNinth += row[9].empty() ? 1 : 0;
        rows.insert(row);
    }
    // The 42 slots give 41 rows, as two of them share one.
    EXPECT_EQ(rows.size(), 41u);
    EXPECT_EQ(withoutLast, 14 + 1);  // the shared row counts for both of its slots
    EXPECT_EQ(withoutNinth, 1);
    EXPECT_EQ(GetNavigatorCommentCrewId(0), -1);
    // Slots past the last take the last one's crew, while slot 0 has none.
    EXPECT_EQ(GetNavigatorCommentCrewId(43), GetNavigatorCommentCrewId(42));
    EXPECT_EQ(GetNavigatorCommentCrewId(100), GetNavigatorCommentCrewId(42));
    EXPECT_EQ(print::FindNavigatorSlot(113), 7);
}

}  // namespace
