#pragma once

#include "sound/rfx/dsp/block.h"

namespace QZSoundLibRfx {

/// Plays one slice live and repeats it for the rest of each cycle.
class Repeater {
public:
    struct Settings {
        float wet, cycleSeconds, decay;
        int count;
        float gate, fade;
    };

    Repeater();

    /// Begins a cycle with the next block.
    void Restart();
    void ProcessRepeatBlock(Block& block, const Settings& settings);

private:
    std::vector<Frame> m_ring;
    int m_writeIndex = 0;
    int m_counter = 0;
};

}  // namespace QZSoundLibRfx
