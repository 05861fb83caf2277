#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qz2d/text/kazari_font.h"

// What the arena station's list rows and its states share.

struct MusicInfoEntry;

namespace station {

inline constexpr int kArenaShopPackage = 268;
inline constexpr int kArenaChartSlots = 5;
/// An appeal card's item is the card named by the low bits of its id.
inline constexpr int kAppealCardIdBits = 0xFFFF;

/// Binds a text of the shop to a clip, in the static font set.
void SetupArenaShopText(CULKazariFontMcOff& text, const QZ2D::CLayerBase* layer, std::string_view clip,
                        QZ2D::Priority priority, std::uint32_t align, float offsetY = 0);

/// The music entry of a row; null when the database lacks it.
const MusicInfoEntry* FindArenaShopMusic(int musicId);

/// A line of the unlock conditions: the chart's own title and artist where it has them, and its difficulty.
std::string FormatArenaShopRequirement(const MusicInfoEntry& music, int chart);

}  // namespace station
