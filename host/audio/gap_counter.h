#pragma once

#include <cstddef>
#include <span>

namespace audio {

/// Counts the gaps in a stream of interleaved frames as a listener hears them: runs of exact silence in every
/// channel, longer than a click and shorter than a pause, with sound on both sides. Fed block by block; a gap may
/// span blocks. For one thread; it neither waits nor allocates.
class GapCounter {
public:
    /// 0.7 ms at 44100 Hz: shorter runs of zeros are a wave crossing zero, not a gap.
    static constexpr std::size_t kShortestGap = 32;
    /// 100 ms: from this long on, the silence is a pause between sounds.
    static constexpr std::size_t kLongestGap = 4410;
    /// The sound on either side must be this close (10 ms), and louder than kAudible.
    static constexpr std::size_t kNeighbourhood = 441;
    static constexpr float kAudible = 0.001f;  ///< -60 dBFS

    explicit GapCounter(std::size_t channels) : m_channels(channels) {}

    /// The gaps that these frames complete.
    std::size_t Feed(std::span<const float> samples);

private:
    enum class Frame { Silent, Quiet, Loud };
    Frame Classify(std::span<const float> frame) const;

    std::size_t m_channels;
    std::size_t m_sinceLoud = kNeighbourhood;  ///< Frames since the last loud one, up to the neighbourhood.
    std::size_t m_silentRun = 0;
    bool m_loudBeforeRun = false;
    /// Runs that would be gaps, waiting for sound after them, and the frames since the last of them ended.
    std::size_t m_waiting = 0;
    std::size_t m_sinceCandidate = 0;
};

}  // namespace audio
