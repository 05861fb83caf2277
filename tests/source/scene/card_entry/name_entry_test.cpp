/*
 * Tests the name being typed, the ring of cells it is typed from, and the tween that scrolls that
 * ring. A record takes cell indices, not characters, so Typed looks each character up with
 * NameEntryCells::Find first.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene/card_entry/name_entry/name_entry_record.h"
#include "scene/card_entry/name_entry/name_scroll_tween.h"

using namespace scene;

namespace {

NameEntryRecord Typed(std::string_view text) {
    NameEntryRecord record;
    for (const char c : text)
        record.AddCell(NameEntryCells::Find(c));
    return record;
}

TEST(NameEntryRecord, HoldsEightCharactersAndReplacesTheEighth) {
    NameEntryRecord record = Typed("ABCDEFGH");
    EXPECT_EQ(record.GetName(), "ABCDEFGH");
    // The length stops at 7, the index of the last slot; lastSlotFilled tells eight characters
    // from seven.
    EXPECT_EQ(record.length, 7);
    EXPECT_TRUE(record.lastSlotFilled);

    record.AddCell(NameEntryCells::Find('Z'));
    EXPECT_EQ(record.GetName(), "ABCDEFGZ");
    // The first Delete empties the eighth slot, the next one takes the character before it.
    record.Delete();
    EXPECT_EQ(record.GetName(), "ABCDEFG");
    record.Delete();
    EXPECT_EQ(record.GetName(), "ABCDEF");

    NameEntryRecord empty;
    empty.Delete();
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.length, 0);
}

TEST(NameEntryRecord, StartsFromTheProfileName) {
    const struct {
        const char* profile;
        const char* expected;
    } cases[] = {
        {"INK", "INK"},      {"", ""},       {"ab7", "7"}, {"A/B:C", "ABC"}, {"NINECHARS", "QUILLS"},
        {nullptr, "QUILLS"}, {"A B", "A B"},
    };
    for (const auto& c : cases) {
        NameEntryRecord record;
        record.SetName(c.profile);
        EXPECT_EQ(record.GetName(), c.expected) << (c.profile ? c.profile : "null");
    }
}

TEST(NameEntryRecord, AcceptsOnlyNamesWithAMark) {
    EXPECT_FALSE(IsAcceptableName(""));
    EXPECT_FALSE(IsAcceptableName("   "));
    EXPECT_TRUE(IsAcceptableName(" A "));
}

TEST(NameEntryCells, RingWrapsBothWays) {
    EXPECT_EQ(NameEntryCells::Wrap(-1), NameEntryCells::kDelete);
    EXPECT_EQ(NameEntryCells::Wrap(-2), NameEntryCells::kOk);
    // The ring has 47 cells, so 50 comes round to 3, and -1 is the last cell.
    EXPECT_EQ(NameEntryCells::Wrap(47 + 3), 3);
    EXPECT_EQ(NameEntryCells::Find(' '), NameEntryCells::kSpace);
    EXPECT_EQ(GetCellTexture(NameEntryCells::kSpace), "moji_sp");
    EXPECT_EQ(GetCellTexture(-1), "name_moji_back");
    // A character that has no cell, such as a small letter, is drawn as a space.
    EXPECT_EQ(GetNameCharTexture('q'), "moji_sp");
}

TEST(NameScrollTween, ReachesEveryTargetEvenWhenAllSlotsAreBusy) {
    NameScrollTween tween;
    tween.Reset(0);
    // Starts five more moves than there are slots, without a step in between, so the last ones
    // find no free slot.
    for (int i = 1; i <= NameScrollTween::kSlots + 5; ++i)
        tween.Start(i * 10);
    int shown = 0;
    for (int frame = 0; frame <= NameScrollTween::kDuration + 1; ++frame)
        shown = tween.Step();
    // The position must end on the last target, not on the last one that found a slot.
    EXPECT_EQ(shown, (NameScrollTween::kSlots + 5) * 10);
}

}  // namespace
