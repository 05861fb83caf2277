/*
 * Repeats the first slice of each cycle by reading a ring of past input at whole slices back. The
 * write index and the cycle counter advance together and carry over between blocks; Restart sets
 * both to zero. The ring needs no clearing, because a repeat never reaches back further than the
 * counter has run.
 */
#include "sound/rfx/dsp/repeater.h"

#include <algorithm>
#include <cmath>

namespace QZSoundLibRfx {
namespace {

constexpr int kLongestCycleSeconds = 8;
constexpr int kRingFrames = kLongestCycleSeconds * kFramesPerSecond;
constexpr int kMostSlices = 32;

}  // namespace

Repeater::Repeater() : m_ring(kRingFrames) {}

void Repeater::Restart() {
    m_writeIndex = m_counter = 0;
}

void Repeater::ProcessRepeatBlock(Block& block, const Settings& settings) {
    const int count = std::clamp(settings.count, 1, kMostSlices);
    // Division drops the remainder: 1000 frames in 3 slices gives 333 each, and the cycle then
    // lasts 999.
    const int slice =
        Truncate(Clamp(settings.cycleSeconds, kLeastSetting, kLongestCycleSeconds) * kFramesPerSecond) / count;
    const int sounding = Truncate(static_cast<float>(slice) * Clamp(settings.gate, kLeastSetting, 1));
    const int fade = Truncate(static_cast<float>(sounding) * Clamp(settings.fade, 0, 1));
    std::array<float, kMostSlices> decay;
    for (int repeat = 0; repeat < count; ++repeat)
        decay[repeat] = std::pow(Clamp(settings.decay, kLeastSetting, 1), static_cast<float>(repeat));

    for (Frame& frame : block) {
        int repeat = m_counter / slice;
        const int inSlice = m_counter % slice;
        if (repeat >= count) {
            m_counter -= slice * count;
            repeat = 0;
        }
        float gain = inSlice > sounding ? 0 : decay[repeat];
        // With 800 sounding frames and a fade of 200, frame 700 is at half gain. A fade of 0
        // leaves this range empty.
        if (inSlice > sounding - fade && inSlice <= sounding)
            gain *= 1 - static_cast<float>(inSlice - sounding + fade) / static_cast<float>(fade);

        // Stored before it is read, so that repeat 0 plays the live frame.
        m_ring[m_writeIndex] = frame;
        const Frame repeated = m_ring[(m_writeIndex - repeat * slice + kRingFrames) % kRingFrames];
        frame = Mix(frame, repeated * gain, WetFraction(settings.wet));
        m_writeIndex = (m_writeIndex + 1) % kRingFrames;
        ++m_counter;
    }
}

}  // namespace QZSoundLibRfx
