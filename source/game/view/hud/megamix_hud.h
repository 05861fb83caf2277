#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/view/hud/hud_views.h"
#include "game/view/hud/megamix_parts.h"

namespace QZ2D {
class CLayerBase;
}

// The displays of a megamix battle: whose turn it is, the cards to choose from, the pieces chosen, the scores and
// points of both sides, the kastro gauge and the players.
namespace Game {

/// One of the two players that the battle shows.
struct MegamixHudPlayer {
    std::string name;
    std::uint16_t appealCardId = 0;
    std::uint32_t crewId = 0;
    std::uint32_t crewVariant = 0;
    std::uint32_t titleMask = 0;
    std::uint32_t kelvance = 0;
    /// Skill level, skill name, skill kind and medal, as a player card shows them.
    std::array<std::int32_t, 4> rank{};
    std::uint32_t logoId = 0;  ///< 1 to 8; anything else shows none.
    bool supporter = false;
};

struct MegamixHudSetup {
    /// The own player on the left, the rival on the right.
    MegamixHudPlayer players[2];
    std::int32_t ownId = 0;
    /// The smallest player id of the battle: that player is blue, the other red.
    std::int32_t firstId = 0;
    float firstBpm = 0.0f;
    float hiSpeed = 1.0f;
    bool session = false;
};

struct MegamixHudPriorities {
    std::uint32_t ready = 35;
    std::uint32_t background = 37;
    std::uint32_t players = 38;
    std::uint32_t panels = 39;
    std::uint32_t select = 40;
    std::uint32_t finish = 41;
    std::uint32_t jacketEnter = 57;
    std::uint32_t jacketEffect = 58;
    std::uint32_t jacket = 59;
};

/// The battle's displays, with the layer on which its panels stand.
class IMegamixHudView : public IGameHudView {
public:
    virtual const QZ2D::CLayerBase& GetMainLayer() const = 0;
};

/// Lays out the glyphs of the texts that the HUD shows from its first frame, the players' names and its figures, so
/// that the frame that first draws it rasterises none. Any thread: the battle's loading thread calls it.
void LayOutMegamixHudGlyphs(const MegamixHudSetup& setup);
/// Rasterises the glyphs of the texts that the HUD shows of the cards as they come, their titles and levels on
/// either screen, the turns' numbers and the ratings', so that the frames that first show them only give them their
/// chips, where they would lie anyway. Any thread: the battle's loading thread calls it.
void PrepareMegamixHudGlyphs(std::span<const Hud::MegamixMusicKey> cards);

/// Needs the packages 179, 316, 317, 324, 325 and 333.
std::shared_ptr<IMegamixHudView> MakeMegamixHudView(MegamixHudSetup setup, std::shared_ptr<const HiSpeedParams> hiSpeed,
                                                    const MegamixHudPriorities& priorities = {});

}  // namespace Game
