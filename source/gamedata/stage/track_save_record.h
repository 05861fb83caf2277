/*
 * Carries one stage from the play data to the request: it is filled in one go by the builder, then
 * written out field by field, with field widths that follow the request and not the stage.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedata/stage/stage_record.h"

namespace platform {
// Declared only, which is enough for the prototype below; callers need the full definition, since
// the node is passed by value.
class PropertyNode;
}

/// A stage in the service's terms.
struct TrackSaveRecord {
    // One partner; an unused slot has an empty code.
    struct Matching {
        std::string code;
        std::uint32_t score = 0;
    };

    std::uint32_t playId = 0;
    std::uint16_t trackNumber = 0;
    std::uint32_t musicId = 0;
    std::uint32_t musicType = 0;
    std::uint32_t score = 0;
    std::uint32_t exScore = 0;
    std::uint32_t clearType = 0;
    std::uint32_t scoreGrade = 0;
    std::uint32_t maxChain = 0;
    // Stays 0 outside S-critical mode, where `critical` includes these hits.
    std::uint32_t just = 0;
    std::uint32_t critical = 0;
    std::uint32_t near = 0;
    std::uint32_t error = 0;
    // The gauge times 10000, without its fraction.
    std::uint32_t effectiveRate = 0;
    std::uint32_t buttonRate = 0;
    std::uint32_t longRate = 0;
    std::uint32_t knobRate = 0;
    std::uint8_t mode = 0;
    std::uint8_t startOption = 0;
    std::uint8_t gaugeType = 0;
    // Bit 0 is random, bit 1 is mirror.
    std::uint8_t notesOption = 0;
    std::uint16_t onlineCount = 0;
    std::uint16_t localCount = 0;
    std::array<Matching, gamedata::kMaxPartners> matching;
    std::array<std::int32_t, StageRecord::kTimingCount> judge{};
    std::uint16_t dropFrame = 0;
    std::uint16_t dropFrameMax = 0;
    std::uint16_t dropCount = 0;
    std::string etc;  ///< The track log.
    int mixId = 0;
    bool mixLike = false;
    std::uint8_t challengeType = 0;
    int retryCount = 0;
};

/// The first time, also adds the stage to the player's play statistics.
TrackSaveRecord BuildTrackSaveRecord(const StageRecord& stage);

namespace gamedata {

/// Appends a "track" node.
void WriteTrackNode(platform::PropertyNode request, const TrackSaveRecord& track);

}  // namespace gamedata
