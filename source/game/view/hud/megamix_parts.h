#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/pictures/music_clips.h"
#include "game/view/hud/hud_common.h"

class FontSet;

// What the panels of the megamix battle share.
namespace Game::Hud {

inline constexpr int kMegamixPackage = 316;
inline constexpr int kMegamixExtraPackage = 317;
inline constexpr int kMegamixDigitsPackage = 324;
inline constexpr int kBalloonPackage = 333;
/// The own player's colour side.
inline constexpr std::uint32_t kBlueSide = 0;
inline constexpr std::uint32_t kRedSide = 1;

/// A chart of a music, by its slot.
struct MegamixMusicKey {
    std::uint32_t musicId = 0;
    std::uint32_t difficulty = 0;

    bool operator==(const MegamixMusicKey&) const = default;
};

/// Plays the clip from its label.
void PlayClipFrom(const QZ2D::CLayerBase& layer, std::string_view clip, std::string_view label);

/// The chart's plate, and its level as shown; nothing for a music that the data base lacks.
std::optional<ChartLevel> FindMegamixChartLevel(MegamixMusicKey key);
/// Puts the chart's jacket on the clip whenever it is called; a bridge's is the generated track's.
std::function<void()> MakeJacketSource(SharedLayer layer, MegamixMusicKey key, std::string clipPath);
/// Fills the clip's level plate, and its number; a bridge hides both, and a music that the data base lacks changes
/// nothing.
void ShowMegamixLevel(QZ2D::CLayerBase& layer, const std::string& plateClip, CKazariFont& number, MegamixMusicKey key);
/// A level's number as every panel of a card shows it.
void SetMegamixLevelText(CKazariFont& number, std::int32_t level);
/// From any thread: rasterises the figures of the levels' numbers in the set, so that a panel's first frame only
/// gives them their chips.
void PrepareMegamixLevelGlyphs(FontSet& font);
/// A chart's own title and artist where it has them, else its music's.
struct MegamixChartNames {
    std::string title;
    std::string artist;
};
/// A bridge's are the generated track's; nothing for a music that the data base lacks.
std::optional<MegamixChartNames> FindMegamixChartNames(MegamixMusicKey key);
/// The chart's title as the touch screen's jacket of the card names it; nothing for a music that the data base lacks.
std::optional<std::string> MegamixJacketTitle(MegamixMusicKey key);

}  // namespace Game::Hud
