#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "game/core/fwd.h"

namespace platform {
class RandomEngine;
}

namespace Game {

/// Says where the lane option puts each note. Matched cabinets rely on one seed giving one arrangement, so the order
/// and the number of draws must never change.
class LaneConverter {
public:
    /// Leaves every note where the chart has it.
    void Reset() { *this = {}; }
    /// RANDOM, MIRROR or both.
    void Setup(std::uint32_t seed, bool random, bool mirror);
    /// S-RANDOM: each note goes to any of the six lanes that is free, each laser to a free side. `chart` may be null.
    void SetupPerNote(const IFumenData* chart, std::uint32_t seed, bool mirror);

    /// A lane or a side that does not exist stays as it is.
    std::int32_t GetLane(ObjectId noteId, std::int32_t chartLane) const;
    std::int32_t GetSide(ObjectId laserId, std::int32_t chartSide) const;
    /// The reverse of GetLane.
    std::int32_t GetChartLane(ObjectId noteId, std::int32_t playedLane) const;
    /// Whether a laser, or without an id the whole chart, is reflected.
    bool IsLaserSwapped(std::optional<ObjectId> laserId = std::nullopt) const;

private:
    struct Move {
        std::int32_t from;
        std::int32_t to;
    };

    void ShuffleButtonLanes(platform::RandomEngine& random);
    void Mirror();
    void AssignButtonNotes(const IFumenData& chart, platform::RandomEngine& random);
    void AssignLasers(const IFumenData& chart, platform::RandomEngine& random);

    std::array<std::int32_t, 7> m_lanes = {0, 1, 2, 3, 4, 5, 6};
    std::array<std::int32_t, 3> m_sides = {0, 1, 2};
    std::unordered_map<ObjectId, Move> m_noteMoves;
    std::unordered_map<ObjectId, Move> m_laserMoves;
};

}  // namespace Game
