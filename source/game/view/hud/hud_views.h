#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/component.h"
#include "game/core/context.h"
#include "game/core/events/tutorial_event.h"
#include "game/view/hud/hud_setup.h"

// The displays over the play field. A world updates and draws them, and hands them its chart events.
namespace Game {

class IGameHudView : public IGameComponent, public IEventProcessor<FumenEvent> {};

struct HudDrawPriorities {
    std::uint32_t ready = 35;
    std::uint32_t backdrop = 37;
    std::uint32_t panelFront = 38;
    std::uint32_t panelBack = 39;
    std::uint32_t stampLoop = 40;
    std::uint32_t hud = 41;
    std::uint32_t stampFront = 42;
};

/// The options of premium time as they stand.
struct PremiumOptions {
    bool quickRetry = false;
    std::uint32_t resultMark = 0;
};
/// Asked every frame; may be empty.
using PremiumOptionSource = std::function<PremiumOptions()>;

/// From any thread, once its packages are read: the layers of the HUD of that mode, made ahead for its view to take.
void PrepareGameHudLayers(GameHudMode mode);
/// Needs the packages 19, 314, 318 and 325, and the resident ones.
std::shared_ptr<IGameHudView> MakeGameHudView(GameHudMode mode, HudSetup setup,
                                              std::shared_ptr<const HiSpeedParams> hiSpeed,
                                              std::shared_ptr<const GameOffsetParams> offsets,
                                              PremiumOptionSource premiumOptions = {},
                                              const HudDrawPriorities& priorities = {});

/// The wait for the rivals of an online match, over the field.
class IGameOnlineMatchingView : public IGameComponent, public IEventProcessor<FumenEvent> {};

struct MatchingDrawPriorities {
    std::uint32_t text = 31;
    std::uint32_t cardBack = 32;
    std::uint32_t layer = 33;
    std::uint32_t crew = 34;
};

/// Without a setup (the megamix battle) it shows only the speed while it is being changed. `tempos` holds the chart's
/// tempos, at least one.
std::shared_ptr<IGameOnlineMatchingView> MakeGameOnlineMatchingView(std::optional<HudSetup> setup,
                                                                    std::vector<float> tempos,
                                                                    std::shared_ptr<const HiSpeedParams> hiSpeed,
                                                                    std::shared_ptr<const GameOffsetParams> offsets,
                                                                    const MatchingDrawPriorities& priorities = {});
/// Lays out every glyph of the speed that the view shows, so that the frame that first draws it rasterises none. Any
/// thread.
void LayOutOnlineMatchingViewGlyphs();
/// Rasterises the glyphs of the speed, of the own card's spinning name and of the chart's texts that the view of that
/// setup shows, and leaves them to
/// the frame that first draws them, which gives them their places in the font sets' textures. Any thread.
void PrepareOnlineMatchingViewGlyphs(const HudSetup& setup);
/// From any thread, once its packages are read: the layers that the view of that setup makes, made ahead for it.
void PrepareOnlineMatchingViewLayers(const HudSetup& setup);

/// The tutorial's pages, its navigator and her answers to the player's timing.
class ITutorialGameDescription : public IGameComponent, public IEventProcessor<TutorialEvent> {};
std::shared_ptr<ITutorialGameDescription> MakeTutorialGameDescription(std::uint32_t skipPriority = 34,
                                                                      std::uint32_t layerPriority = 37);

/// The song that a demo plays.
struct RecommendInfo {
    std::int32_t musicId = 0;
    std::int32_t chart = 0;
    std::string title;
    std::string artist;
};
/// The panel that recommends the song of a demo play.
std::shared_ptr<IGameComponent> MakeDemoRecommendView(const RecommendInfo& info, std::int32_t priority = 34);

/// The explanation over the demo of the tutorial. It waits on its first frame until the chart plays.
class IDemoTutorialView : public IGameComponent, public IEventProcessor<FumenEvent> {
public:
    /// Until its animation rests at its end; it starts over when the chart next moves.
    virtual bool IsPlaying() const = 0;
};
std::shared_ptr<IDemoTutorialView> MakeDemoTutorialView(std::int32_t priority = 34);

}  // namespace Game
