/*
 * Shapes a block frame by frame, either by holding samples or by scaling with a gain that follows
 * a clock. The side chain and the gate keep a frame counter between calls, so their cycles run on
 * from block to block, while the crusher starts afresh with each block. Settings are bounded on
 * use and may change between blocks.
 */
#include "sound/rfx/dsp/gates.h"

#include <algorithm>

namespace QZSoundLibRfx {
namespace {

constexpr float kLongestGateLoopSeconds = 4;
constexpr int kMostGateSteps = 32;
constexpr int kGateStepsBeforeRepeat = 16;
constexpr double kGainPerGateLevel = 0.0322;

int PhaseLength(int percent, double periodsPerPercent, int period) {
    return Truncate(static_cast<float>(std::clamp(percent, 0, 100) * periodsPerPercent) * static_cast<float>(period));
}

// Steps from 16 up reuse the table from its start, so step 20 reads entry 4. Level 31 gives 31 *
// 0.0322, about 0.998.
float GateGain(const GatePattern& pattern, int step) {
    return static_cast<float>(pattern[step >= kGateStepsBeforeRepeat ? step - kGateStepsBeforeRepeat : step] *
                              kGainPerGateLevel);
}

}  // namespace

void ProcessBitCrusherBlock(Block& block, float wet, int step) {
    step = std::clamp(step, 1, kLongestCrusherStep);
    Frame held;
    for (int i = 0; i < kBlockFrames; ++i) {
        if (i % step == 0)
            held = block[i];
        else
            block[i] = Mix(block[i], held, WetFraction(wet));
    }
}

void SideChain::ProcessSideChainBlock(Block& block, const Settings& settings) {
    const int period = Truncate(AtLeast(settings.periodSeconds, kLeastSetting) * kFramesPerSecond);
    const int attack = PhaseLength(settings.attack, 0.002, period);
    const int holdEnd = attack + PhaseLength(settings.hold, 0.003, period);
    const int release = PhaseLength(settings.release, 0.005, period);

    float gain = 1;
    for (Frame& frame : block) {
        // A phase of zero length never matches its test, so its division never runs with a zero
        // divisor. With an attack of 200 frames, frame 50 gets a gain of 0.75.
        if (m_counter < attack)
            gain = 1 - static_cast<float>(m_counter) / static_cast<float>(attack);
        else if (m_counter < holdEnd)
            gain = 0;
        else if (m_counter < holdEnd + release)
            gain = static_cast<float>(m_counter - holdEnd) / static_cast<float>(release);
        frame = Mix(frame, frame * gain, WetFraction(settings.wet));
        if (++m_counter >= period)
            m_counter = 0;
    }
}

void TranceGate::ProcessTranceGateBlock(Block& block, const GatePattern& pattern, float wet, int steps,
                                        float loopSeconds) {
    const int loop = Truncate(Clamp(loopSeconds, kLeastSetting, kLongestGateLoopSeconds) * kFramesPerSecond);
    const int stepLength = loop / std::clamp(steps, 1, kMostGateSteps);

    // The loop may have become shorter since the last block.
    const int begin = m_counter > loop ? m_counter % loop : m_counter;
    const int end = begin + kBlockFrames;
    m_counter = end > loop ? end - loop : end;

    const int firstStep = begin / stepLength;
    const int lastStep = end / stepLength;
    // The last `end % stepLength` frames belong to the new step. With steps of 1000 frames and an
    // end at 1030, the final 30 frames take the second gain.
    const int change = firstStep == lastStep ? kBlockFrames : kBlockFrames - end % stepLength;
    const float gains[] = {GateGain(pattern, firstStep), GateGain(pattern, lastStep)};
    for (int i = 0; i < kBlockFrames; ++i)
        block[i] = Mix(block[i], block[i] * gains[i >= change], WetFraction(wet));
}

}  // namespace QZSoundLibRfx
