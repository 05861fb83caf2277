#pragma once

#include <string>

/// One music on the unlock panel, an event whose groups 1 to 9 open one after another.
struct MusicPanelEntry {
    int group = 0;
    int musicId = -1;
    std::string image;
    std::string clearImage;  ///< Empty when it has none.
    int kind = 0;
    int extra = 0;
};

namespace gamedata {

/// Entry 0 is always empty.
inline constexpr int kMusicPanelCount = 72;

/// Reads the table from the data; the chart records do so when they are initialised.
void LoadMusicPanelTable();

}  // namespace gamedata

/// Null outside the table, and when no chart of the entry's music is available.
const MusicPanelEntry* GetPanelMusicEntry(int index);
/// True while the chart is available and not yet the player's.
bool IsPanelChartOpen(int index, int chart);
/// The group that a music-select folder shows; 0 for any other folder.
int GetPanelGroupOfFolder(int folderId);
/// The highest group that the service has opened; 0 for none.
int GetPanelEventStage();
bool HasPanelEventStage(int group);
