#pragma once

#include "sound/rfx/dsp/block.h"

namespace QZSoundLibRfx {

/// Up to five swept delays in a row. It reads its past from the source, and its sweep runs on across uses.
class Flanger {
public:
    struct Settings {
        float wet, delayMs, rateHz;
        int depth;
        float stages;
    };

    Block ProcessFlangerBlock(const SourceTrack& source, std::int64_t position, const Settings& settings);

private:
    std::int64_t m_phase = 0;
};

}  // namespace QZSoundLibRfx
