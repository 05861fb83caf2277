#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/text/kazari_font.h"

// What the arena station's list rows and its states share.

struct MusicInfoEntry;

namespace station {

inline constexpr int kArenaShopPackage = 268;
inline constexpr int kArenaChartSlots = 5;
/// The level plates of a music's row.
inline constexpr std::size_t kArenaShopLevelPlaces = 4;
/// An appeal card's item is the card named by the low bits of its id.
inline constexpr int kAppealCardIdBits = 0xFFFF;

/// Binds a text of the shop to a clip, in the static font set.
void SetupArenaShopText(CULKazariFontMcOff& text, const QZ2D::CLayerBase* layer, std::string_view clip,
                        QZ2D::Priority priority, std::uint32_t align, float offsetY = 0);

/// The music entry of a row; null when the database lacks it.
const MusicInfoEntry* FindArenaShopMusic(int musicId);

/// A line of the unlock conditions: the chart's own title and artist where it has them, and its difficulty.
std::string FormatArenaShopRequirement(const MusicInfoEntry& music, int chart);

/// The charts whose levels a music's row shows, levels up to the highest: only as many as the row has places, so a
/// music with five charts on show lists the first four. A music bought whole (`isMusic`) shows the charts that the
/// bits of its entry's `param` name.
std::vector<int> GetArenaShopShownCharts(const MusicInfoEntry& music, bool isMusic, std::uint32_t param);

/// The chart whose jacket the row shows: a music's last chart on show, a disc's last of all.
int GetArenaShopJacketChart(bool isMusic, const std::vector<int>& charts);

}  // namespace station
