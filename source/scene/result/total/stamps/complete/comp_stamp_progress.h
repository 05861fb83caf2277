#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "gamedata/stamps/stamp_sheet_definition.h"

class CStageResultGameData;

// The progress of a completion-stamp sheet: which of its tracks the player has cleared, which this credit clears,
// and the rewards that those clears reach. A sheet has at most 32 tracks that count, one bit each; only sheets of
// ids 0 to 255 keep their bits.
namespace CompStamp {

using SheetDef = StampSheetDefinition;
using Track = StampRequirement;
using Reward = StampReward;

inline constexpr int kMostTracks = 32;

struct Progress {
    /// From the bits that the player has stored.
    explicit Progress(SheetDef sheet);

    SheetDef def;
    std::vector<bool> cleared;  ///< For the first 32 tracks.
    int clearedCount = 0;
};

struct Result {
    std::vector<bool> clearedBefore;
    std::deque<std::uint32_t> newClears;  ///< Track indexes, in the order found.
    std::deque<Reward> reachedRewards;
};

/// Empty without stages. Only stages with a clear count; a music counts once, and for every track that it stands in.
Result ComputeResult(const Progress& progress, const CStageResultGameData& stages);
/// Stores the new bits and unlocks the charts of the rewards reached.
void CommitResult(Progress& progress, const Result& result);

}  // namespace CompStamp
