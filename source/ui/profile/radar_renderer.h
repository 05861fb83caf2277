#pragma once

#include <array>

#include "gamedata/music/music_info_entry.h"
#include "platform/math/interpolation.h"
#include "qz2d/textures/vem_texture.h"

namespace ui {

/// Clockwise from the top.
inline constexpr std::array<RadarAxis, gamedata::kRadarAxisCount> kRadarCorners = {
    RadarAxis::Notes, RadarAxis::Peak, RadarAxis::Tsumami, RadarAxis::Tricky, RadarAxis::HandTrip, RadarAxis::OneHand};

}  // namespace ui

/// All six axes, at 0.
gamedata::RadarMap MakeRadarAxisSet();

namespace ui {

/// 0 for an axis that the set lacks.
std::uint32_t GetRadarValue(const gamedata::RadarMap& values, RadarAxis axis);

}  // namespace ui

/// Draws a radar's hexagon into a texture of its own and lets it glide towards the target values.
class EffectVisualizerTextureRenderer {
public:
    /// `size` is half the texture's side; a value of 10000 reaches half of that.
    EffectVisualizerTextureRenderer(int size, bool playerStyle);

    /// From any thread, drawn or not: the texture of a renderer of that `size`, given its storage by the device's
    /// loader meanwhile, for the next renderer of that size to take rather than make its own: the frame that makes the
    /// renderer would otherwise give it its storage as it first draws.
    static void Offer(int size);
    /// Lets go of the textures that no renderer took.
    static void DropOffered();

    /// Draws, then moves.
    void Update();
    const VemTextureEx& GetTexture() const { return *m_texture; }

    gamedata::RadarMap targetValues = MakeRadarAxisSet();

private:
    void Render() const;
    gfx::Color GetCornerColor(float ratio) const;

    int m_size;
    qz2d::VemTexturePtr m_texture;
    gfx::Color m_centerColor;
    std::array<Interpolations::Curve<>, 4> m_curves;               ///< Alpha, red, green, blue.
    std::array<float, gamedata::kRadarAxisCount> m_shownValues{};  ///< By corner; 1 is the full radius.
};
