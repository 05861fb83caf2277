#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/core/component.h"
#include "game/core/context.h"
#include "game/view/hud/hud_setup.h"

// The displays over the play field. A world updates and draws them, and hands them its chart events.
namespace Game {

class IGameHudView : public IGameComponent, public IEventProcessor<FumenEvent> {};

struct HudDrawPriorities {
    std::uint32_t ready = 35;
    std::uint32_t backdrop = 37;
    std::uint32_t panelFront = 38;
    std::uint32_t hud = 41;
};

/// The options of premium time as they stand.
struct PremiumOptions {
    bool quickRetry = false;
    std::uint32_t resultMark = 0;
};
/// Asked every frame; may be empty.
using PremiumOptionSource = std::function<PremiumOptions()>;

/// Needs the packages 19, 314, 318 and 325, and the resident ones.
std::shared_ptr<IGameHudView> MakeGameHudView(HudSetup setup, std::shared_ptr<const HiSpeedParams> hiSpeed,
                                              std::shared_ptr<const GameOffsetParams> offsets,
                                              PremiumOptionSource premiumOptions = {},
                                              const HudDrawPriorities& priorities = {});

}  // namespace Game
