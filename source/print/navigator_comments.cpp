/*
 * Reads the navigators' lines, crew ids and portrait packages from an XML table and answers
 * look-ups by slot. They go through GetNavigator, which turns a slot outside the table into the
 * silent slot 0, so a reference can be returned for whatever slot is asked.
 */
#include "print/navigator_comments.h"

#include <algorithm>
#include <array>

#include "gamedata/data_table.h"
#include "platform/property.h"
#include "platform/text/format.h"

namespace {

constexpr char kTablePath[] = "/data/others/navigator_comments.xml";
constexpr int kNoCrew = -1;

struct Navigator {
    int crewId = kNoCrew;
    std::string illustration;
    std::array<std::string, print::kNavigatorCommentKindCount> lines;
};
using NavigatorCommentTable = std::array<Navigator, print::kNavigatorSlotCount>;

bool IsNavigatorSlot(int slot) {
    return slot > 0 && slot < print::kNavigatorSlotCount;
}

std::string Decorate(const std::string& line, const std::string& color) {
    // A silent line must stay empty, and not become a text of tags alone.
    if (line.empty())
        return {};
    // ShrinkTextToClip finds the size by position: the tags before it take 42 characters, so the
    // 32 stands at 42 and 43. Changing their length breaks the shrinking.
    return FormatString("[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:32][c:99%s:%s]%s", color.c_str(), color.c_str(),
                        line.c_str());
}

Navigator ReadNavigator(platform::PropertyNode node, const std::string& defaultIllustration) {
    Navigator navigator{node.Get("crew@", kNoCrew), node.GetText("illustration@", defaultIllustration), {}};
    // Counts from 1, so kind 0 stays empty; lines after the sixteenth are dropped.
    for (int kind = 1; const platform::PropertyNode line : node.All("line")) {
        if (kind < print::kNavigatorCommentKindCount)
            navigator.lines[kind++] = Decorate(line.GetSjis(""), node.GetText("color@"));
    }
    return navigator;
}

NavigatorCommentTable LoadTable() {
    const auto tree = CZelProperty::Load(kTablePath);
    const std::string defaultIllustration = tree.GetText("navigators/illustration@");
    NavigatorCommentTable table;
    // Slots that the file doesn't name keep this entry, with the default portrait and no crew.
    table.fill({.illustration = defaultIllustration});
    for (const platform::PropertyNode node : tree.All("navigators/navigator")) {
        // One navigator may fill two slots; a later one replaces an earlier one in the same slot.
        for (const int slot : {node.Get("slot@"), node.Get("second_slot@")}) {
            if (IsNavigatorSlot(slot))
                table[slot] = ReadNavigator(node, defaultIllustration);
        }
    }
    return table;
}

const Navigator& GetNavigator(int slot) {
    static gamedata::DataTable<NavigatorCommentTable> table(LoadTable);
    return (*table)[IsNavigatorSlot(slot) ? slot : 0];
}

}  // namespace

const std::string& GetNavigatorComment(int slot, int kind) {
    return GetNavigator(slot).lines[kind > 0 && kind < print::kNavigatorCommentKindCount ? kind : 0];
}

int GetNavigatorCommentCrewId(int slot) {
    // Slot 50 gives the crew of slot 42 here, while the other look-ups treat it as slot 0.
    return GetNavigator(std::min(slot, print::kNavigatorSlotCount - 1)).crewId;
}

namespace print {

int FindNavigatorSlot(int crewId) {
    for (int slot = 1; slot < kNavigatorSlotCount; ++slot) {
        // Without the test for kNoCrew, a search for -1 would find the first slot that has no
        // crew.
        if (crewId != kNoCrew && GetNavigatorCommentCrewId(slot) == crewId)
            return slot;
    }
    return 0;
}

const std::string& GetNavigatorIllustrationPath(int slot) {
    return GetNavigator(slot).illustration;
}

}  // namespace print
