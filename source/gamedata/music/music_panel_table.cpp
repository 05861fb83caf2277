/*
 * Loads the unlock panel's rows from XML into one global array and answers questions about rows,
 * groups and event stages. LoadMusicPanelTable fills the array, so the row lookups depend on its
 * having run. IsPanelChartOpen builds on GetPanelMusicEntry, while the group and stage functions
 * work from the constants and the event switch without touching the array.
 */
#include "gamedata/music/music_panel_table.h"

#include <array>

#include "gamedata/music/chart_availability.h"
#include "gamedata/switches/event_params.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kPanelTablePath = "/data/others/music_panel.xml";
constexpr int kFirstGroupFolder = 117;
constexpr int kGroupCount = 9;

/// Which value of the event switch opens which groups; the latest first.
constexpr struct { int eventValue, firstGroup, lastGroup; } kEventStages[] = {{8, 9, 9}, {7, 8, 8}, {6, 1, 7}};

std::array<MusicPanelEntry, gamedata::kMusicPanelCount> g_musicPanelTable;

bool IsPanelIndex(int index) {
    return index > 0 && index < gamedata::kMusicPanelCount;
}

}  // namespace

namespace gamedata {

void LoadMusicPanelTable() {
    // Emptied first, so that a second load keeps no row that the data has since dropped.
    g_musicPanelTable = {};
    const auto tree = CZelProperty::Load(kPanelTablePath);
    for (platform::PropertyNode node : tree.All("music_panel/panel")) {
        const int index = node.Get("index@");
        if (!IsPanelIndex(index))
            continue;
        // A repeated index replaces the earlier row as a whole.
        g_musicPanelTable[index] = {
            .group = node.Get("group@"),
            .musicId = node.Get("music@", kNoMusic),
            .image = node.GetText("image@"),
            .clearImage = node.GetText("clear_image@"),
            .kind = node.Get("kind@"),
            .extra = node.Get("extra@"),
        };
    }
}

}  // namespace gamedata

const MusicPanelEntry* GetPanelMusicEntry(int index) {
    if (!IsPanelIndex(index))
        return nullptr;
    const MusicPanelEntry& entry = g_musicPanelTable[index];
    return entry.musicId != gamedata::kNoMusic && IsMusicAvailable(FindMusic(entry.musicId)) ? &entry : nullptr;
}

bool IsPanelChartOpen(int index, int chart) {
    const MusicPanelEntry* entry = GetPanelMusicEntry(index);
    return entry && IsChartAvailable(entry->musicId, chart) &&
           GetChartUnlockState(entry->musicId, chart) != gamedata::UnlockState::Unlocked;
}

int GetPanelGroupOfFolder(int folderId) {
    // Folders 117 to 125 give groups 1 to 9; folder 120 gives 120 - 117 + 1 = 4.
    return folderId >= kFirstGroupFolder && folderId < kFirstGroupFolder + kGroupCount
               ? folderId - kFirstGroupFolder + 1
               : 0;
}

int GetPanelEventStage() {
    // The table's order decides: with 6 and 7 both in the switch, 7 is met first and the result is
    // 8.
    for (const auto& stage : kEventStages) {
        if (EventParamContains(EventSwitchId::SIGMA_ENABLE, stage.eventValue))
            return stage.lastGroup;
    }
    return 0;
}

bool HasPanelEventStage(int group) {
    for (const auto& stage : kEventStages) {
        // Only the value of the group's own stage counts: group 3 needs 6, and 7 or 8 does not
        // stand in for it.
        if (group >= stage.firstGroup && group <= stage.lastGroup)
            return EventParamContains(EventSwitchId::SIGMA_ENABLE, stage.eventValue);
    }
    return false;
}
