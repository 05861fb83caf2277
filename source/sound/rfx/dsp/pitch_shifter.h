#pragma once

#include "sound/rfx/dsp/block.h"
#include "sound/rfx/effect_params.h"

namespace QZSoundLibRfx {

/// Transposes without changing the length: each grain loses or repeats one period of the music and is resampled.
class PitchShifter {
public:
    PitchShifter();

    void ResetPitchShiftState();
    /// `block` was read from `source` at `position`; grains look ahead from there.
    void ProcessPitchShiftBlock(Block& block, const SourceTrack& source, std::int64_t position,
                                const PitchShifterParams& params);

private:
    /// Both give the grain's length, which is the same in the source and in the output.
    int CutGrainToLower(const SourceTrack& source, std::int64_t position, int period, float inverseRatio);
    int CutGrainToRaise(const SourceTrack& source, std::int64_t position, int period, float inverseRatio);
    void QueueResampled(int length, float ratio);

    std::vector<Frame> m_grain;
    std::vector<Frame> m_queue;
};

}  // namespace QZSoundLibRfx
