#pragma once

#include "sound/rfx/dsp/block.h"
#include "sound/rfx/effect_params.h"

namespace QZSoundLibRfx {

struct FilterSettings {
    float wet, cutoff, q;
};

/// Three second-order filters. Each keeps its history, its last two inputs and outputs, from one use to the next.
class Filters {
public:
    void ProcessLowPassBlock(Block& block, const FilterSettings& settings);
    void ProcessHighPassBlock(Block& block, const FilterSettings& settings);
    void ProcessBandPassBlock(Block& block, const FilterSettings& settings);

    /// An unknown type leaves the block as it is.
    void Process(FilterType type, Block& block, const FilterSettings& settings);

    struct History {
        Frame x1, x2, y1, y2;
    };

private:
    History m_lowPass, m_highPass, m_bandPass;
};

/// Sweeps a filter's cutoff, in steps of one block.
class Wobbler {
public:
    void ProcessWobblerBlock(Filters& filters, Block& block, const WobblerParams& params, float periodSeconds);

private:
    std::uint32_t m_phase = 0;
};

}  // namespace QZSoundLibRfx
