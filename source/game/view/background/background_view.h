#pragma once

#include <memory>

#include "game/view/background/background_set.h"
#include "game/view/field/field_views.h"

namespace Game {

/// Draws the main layer and the tunnels of a background, and moves them with the lane. It loads their packages.
/// In a megamix battle the tempo does not reach it. A tunnel is left out where `cover`, if any, hides the screen.
std::shared_ptr<IChartListener> MakeGameBackgroundView(ScenePtr scene, std::shared_ptr<const IDrawTimer> clock,
                                                       std::shared_ptr<const HiSpeedParams> hiSpeed, FieldAngles angles,
                                                       BackgroundSet set, bool megamix = false,
                                                       std::shared_ptr<const ScreenCover> cover = nullptr);

/// Reads the packages that the background's views load, so that views made later find them read, and the device's
/// loader may have given their pictures storage before they are first drawn.
void ReadBackgroundPackages(const BackgroundSet& set);

/// 1 at tempo 100 and hi-speed 1.
float CalcBackgroundPlayRate(float tempo, float hiSpeed);
/// The frame, 0 to 600, on which a clip shows a lean of that many degrees.
float CalcBackgroundLeanFrame(float degrees);

}  // namespace Game
