#pragma once

#include "sound/rfx/dsp/block.h"
#include "sound/rfx/effect_params.h"

namespace QZSoundLibRfx {

/// A tape being stopped: the music is replayed ever more slowly while it fades out. It may then start again.
class Tape {
public:
    struct StopStartSettings {
        float wet, slowdown, stopSeconds, restartSeconds, spinUpSeconds;
    };

    Tape();

    void BeginStop();
    void ProcessTapeStopBlock(Block& block, const TapeScratchParams& params);

    void BeginStopStart();
    /// `block` was read from `source` at `position`; the spin-up looks ahead from there.
    void ProcessTapeStopStartBlock(Block& block, const SourceTrack& source, std::int64_t position,
                                   const StopStartSettings& settings);

private:
    struct Motion {
        int readIndex = 0;
        int elapsed = 0;
        float hold = 0;
        float endGain = 0;
        int plannedFrames = 0;  ///< How much of the snapshot the spin-up plays; 0 until it begins.
        int spinUpFrame = 0;
        int spinUpIndex = 0;
    };

    void SlowDown(Block& block, float wet, float slowdown, float length);
    float PlanSpinUp(float slowdown, float length);
    void SpinUp(Block& block, float wet, float slowdown, float length, float hold);
    Frame Recorded(int index) const;

    std::vector<Frame> m_recording;  ///< What was captured while stopping, later the snapshot to spin up from.
    Motion m_motion;
};

}  // namespace QZSoundLibRfx
