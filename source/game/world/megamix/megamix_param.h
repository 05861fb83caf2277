#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/view/hud/megamix_hud.h"
#include "game/world/world_desc.h"

struct GameMusicData;

namespace gamedata {
struct PlayerDisplayData;
}

namespace Game {

/// A card of a megamix battle: a chart of a music, by its slot.
struct CardKey {
    std::uint32_t musicId = 0;
    std::uint32_t key = 0;

    auto operator<=>(const CardKey&) const = default;
};

/// Player ids are the peer indices of the session, the host being 0. This one plays no turn.
inline constexpr std::uint32_t kNoPlayer = 5;

/// What a megamix battle is started with. The world keeps it for the whole battle.
struct MegamixBattleParam {
    /// The player's own settings: background, speed, frame, stamps.
    GameWorldDesc desc;
    bool random = false;
    bool mirror = false;
    bool useChartLanes = false;
    bool selectByButtons = false;
    /// The own player and the rival.
    MegamixHudPlayer players[2];
    std::uint32_t seed = 0;
    std::map<std::uint32_t, std::vector<CardKey>> decks;
    /// By order position.
    std::map<int, std::uint32_t> turnOrder;
    /// The opening and the closing card that the players picked of each other's decks.
    std::optional<std::pair<CardKey, CardKey>> startCards;
    bool offline = false;
    std::uint32_t ownPlayerId = 0;
};

/// A player's panel as the battle shows it, from the player's record.
MegamixHudPlayer MakeMegamixHudPlayer(const gamedata::PlayerDisplayData& record);

/// From the stage that music select made; main thread only.
MegamixBattleParam MakeMegamixBattleParam(const GameMusicData& stage);

}  // namespace Game
