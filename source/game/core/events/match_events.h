#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/events/fumen_event.h"
#include "game/core/scoring/gauge_params.h"

// News of the other players of a matched play. A player's id is the host id of their cabinet.
namespace Game::Event {

/// The texts come from the peer: they are neither formats nor markup.
struct RivalJoined {
    static constexpr auto kKind = FumenEventKind::RivalJoined;
    std::int32_t playerId = 0;
    std::uint16_t appealCardId = 0;
    std::string name{};
    std::string location{};
    std::string appealTitle{};
    std::int32_t difficulty = 0;  ///< the chart's slot, 0 to 4
    std::int32_t skillLevel = 0;
    std::int32_t skillNameId = 0;
    std::int32_t skillType = 0;
    std::int32_t skillClearLevel = 0;
    std::int32_t crewId = 0;
    std::int32_t crewVariant = 0;
    std::int32_t cabinetHiscoreRank = 0;
    std::uint32_t creatorItemMask = 0;
    GaugeKindLevel gauge{};
    std::int32_t kelvance = 0;
    std::int32_t arenaRank = 0;
    bool isComputer = false;
    std::int32_t teamLogoId = 0;
    bool isSupporter = false;  ///< of that team, not one of its players
};

struct RivalScore {
    static constexpr auto kKind = FumenEventKind::RivalScore;
    std::int32_t playerId = 0;
    std::int32_t score = 0;  ///< the EX score where the match is ranked by it
};

struct RivalGauge {
    static constexpr auto kKind = FumenEventKind::RivalGauge;
    std::int32_t playerId = 0;
    float value = 0.0f;  ///< 0 to 100
    bool switchedToBackup = false;
};

struct Ranking {
    static constexpr auto kKind = FumenEventKind::Ranking;
    std::int32_t playerId = 0;
    std::int32_t rank = 0;
    std::int32_t gap = 0;
    bool isOwn = false;
};

struct Emotion {
    static constexpr auto kKind = FumenEventKind::Emotion;
    bool isOwn = false;
    std::int32_t playerId = 0;
    std::int32_t index = 0;
};

struct ChatStamp {
    static constexpr auto kKind = FumenEventKind::ChatStamp;
    bool isOwn = false;
    std::int32_t playerId = 0;
    std::optional<int> key{};  ///< in the stamp catalogue
};

/// A player does not want to wait for more rivals.
struct SkipRequest {
    static constexpr auto kKind = FumenEventKind::SkipRequest;
    bool isOwn = false;
    std::int32_t playerId = 0;
};

// The rest belongs to the megamix battle.

struct MegamixCard {
    std::int32_t musicId = 0;
    std::uint32_t key = 0;
};

struct TurnChanged {
    static constexpr auto kKind = FumenEventKind::TurnChanged;
    std::int32_t segment = 0;
    bool isMyTurn = false;
    std::optional<std::int32_t> owner{};
};

struct KastroArmed {
    static constexpr auto kKind = FumenEventKind::KastroArmed;
    bool armed = false;
};

struct HandChanged {
    static constexpr auto kKind = FumenEventKind::HandChanged;
    bool maySelect = false;
    std::vector<MegamixCard> hand{};
};

/// The chart is about to be built again, so every laser that was announced is void.
struct MirrorChanged {
    static constexpr auto kKind = FumenEventKind::MirrorChanged;
    bool mirror = false;
};

struct CardSelected {
    static constexpr auto kKind = FumenEventKind::CardSelected;
    std::optional<std::int32_t> index{};  ///< in the hand
};

struct CardLoaded {
    static constexpr auto kKind = FumenEventKind::CardLoaded;
    std::int32_t playerId = 0;
    MegamixCard card{};
};

/// The arrays go by player id.
struct TurnDecided {
    static constexpr auto kKind = FumenEventKind::TurnDecided;
    std::int32_t ownId = 0;
    std::array<std::int32_t, 4> totalPoints{};
    std::array<std::int32_t, 4> kastroLevels{};
    std::array<std::int32_t, 4> status{};
};

struct KastroLevels {
    static constexpr auto kKind = FumenEventKind::KastroLevels;
    std::map<std::int32_t, std::int32_t> levels{};  ///< by player id; empty while none is in force
    float start = 0.0f;                             ///< of the segment, in seconds
    float end = 0.0f;
};

}  // namespace Game::Event
