#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/pictures/music_clips.h"
#include "game/view/hud/hud_common.h"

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
/// Puts the chart's jacket on the clip whenever it is called.
std::function<void()> MakeJacketSource(SharedLayer layer, MegamixMusicKey key, std::string clipPath);
/// Fills the clip's level plate, and its number; a music that the data base lacks changes nothing.
void ShowMegamixLevel(QZ2D::CLayerBase& layer, const std::string& plateClip, CKazariFont& number, MegamixMusicKey key);

}  // namespace Game::Hud
