#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedata/credit_state.h"
#include "gamedata/gauge_type.h"

namespace platform {
class WireReader;
}
namespace platform {
class WireWriter;
}

namespace gamedata {

/// What other screens and other cabinets show of a player, and how that player plays the stage. In a match it comes
/// from a peer: check a number before indexing with it.
struct PlayerDisplayData {
    bool operator==(const PlayerDisplayData&) const = default;

    bool present = false;
    std::string name;
    std::string location;
    std::string code;
    std::uint8_t skillLevel = 0;
    std::uint8_t skillType = 0;
    std::uint8_t skillMedal = 0;
    std::uint8_t skillNameId = 0;
    std::uint8_t hiscoreRank = 0;  ///< On the own cabinet: 1 to 9, or 0.
    std::uint16_t appealCardId = 0;
    std::uint32_t creatorItemMask = 0;
    std::uint16_t winStreak = 0;
    std::uint8_t proTeamId = 0;
    std::uint8_t supportTeamId = 0;
    std::uint32_t kelvance = 0;
    std::uint8_t crewExp = 0;
    std::uint8_t crewId = 0;
    std::array<std::uint8_t, 4> supportCrews{};
    std::uint8_t crewCostume = 0;
    GameMode gameMode = GameMode::Normal;
    StartType startType = StartType::Light;
    std::array<std::uint32_t, 3> titleParts{};
    std::uint8_t arenaRank = 0;
    std::uint32_t arenaRankPoint = 0;
    std::uint32_t arenaPointInRank = 0;
    std::uint32_t ultimateRate = 0;
    std::array<std::uint16_t, 6> radar{};  ///< By RadarAxis; 20000 is full.

    // The stage.
    std::uint8_t difficulty = 0;
    std::uint8_t stageNumber = 0;  ///< The stage type plus 1; 0 outside a stage.
    std::uint8_t matchState = 0;   ///< 255 as a cabinet sends it.
    GaugeType gaugeType = GaugeType::Normal;
    std::uint8_t saveBonus = 0;    ///< Percent added to a failed normal gauge.
    bool stageGuaranteed = false;  ///< Another stage follows even after a crash.
    bool backupGauge = false;
    bool mirror = false;
    bool random = false;
    bool sRandom = false;

    /// The 160 bytes that cabinets exchange, for ToWire and FromWire (platform/wire.h).
    void Fields(platform::WireWriter& wire);
    void Fields(platform::WireReader& wire);
};

}  // namespace gamedata
