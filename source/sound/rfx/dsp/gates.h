#pragma once

#include "sound/rfx/dsp/block.h"
#include "sound/rfx/effect_params.h"

// The effects that act on each frame through a gain or a held sample.
namespace QZSoundLibRfx {

inline constexpr int kLongestCrusherStep = 30;

/// Holds every `step`th frame, counted from the start of the block.
void ProcessBitCrusherBlock(Block& block, float wet, int step);

/// Ducks the music once a period. Attack, hold and release are percentages of 0.2, 0.3 and 0.5 periods.
class SideChain {
public:
    struct Settings {
        float wet, periodSeconds;
        int attack, hold, release;
    };

    void ProcessSideChainBlock(Block& block, const Settings& settings);

private:
    int m_counter = 0;
};

/// Steps through a pattern of levels. A block has at most two levels.
class TranceGate {
public:
    void ProcessTranceGateBlock(Block& block, const GatePattern& pattern, float wet, int steps, float loopSeconds);

private:
    int m_counter = 0;
};

}  // namespace QZSoundLibRfx
