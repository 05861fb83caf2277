/*
 * Sorts each frame by its samples and carries runs of silence across calls: a run of fitting
 * length after loud sound becomes a candidate, which counts once a loud frame follows soon enough.
 */
#include "host/audio/gap_counter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace audio {

GapCounter::Frame GapCounter::Classify(std::span<const float> frame) const {
    bool silent = true;
    for (const float sample : frame) {
        if (std::abs(sample) > kAudible)
            return Frame::Loud;
        silent = silent && sample == 0.0f;
    }
    return silent ? Frame::Silent : Frame::Quiet;
}

std::size_t GapCounter::Feed(std::span<const float> samples) {
    std::size_t gaps = 0;
    for (std::size_t start = 0; start + m_channels <= samples.size(); start += m_channels) {
        const Frame frame = Classify(samples.subspan(start, m_channels));
        if (frame == Frame::Silent) {
            // Noted at the run's start, because the silent frames themselves age m_sinceLoud.
            if (m_silentRun++ == 0)
                m_loudBeforeRun = m_sinceLoud < kNeighbourhood;
        } else if (m_silentRun != 0) {
            if (m_silentRun >= kShortestGap && m_silentRun < kLongestGap && m_loudBeforeRun) {
                ++m_waiting;
                m_sinceCandidate = 0;
            }
            m_silentRun = 0;
        }
        if (frame == Frame::Loud) {
            m_sinceLoud = 0;
            gaps += std::exchange(m_waiting, 0);
            continue;
        }
        m_sinceLoud = std::min(m_sinceLoud + 1, kNeighbourhood);
        // Candidates last until the 441st frame without loud sound; a loud one before that
        // confirms them all.
        if (m_waiting != 0 && ++m_sinceCandidate >= kNeighbourhood)
            m_waiting = 0;
    }
    return gaps;
}

}  // namespace audio
