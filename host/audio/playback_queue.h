#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

namespace audio {

/// Carries frames from a writer paced by the host clock to a device that reads in bursts, by a clock of its own.
/// It keeps the smallest reserve that has not run dry, and takes up the difference between the two clocks by
/// dropping or repeating a single frame now and then. One writer and one reader; neither waits or allocates.
class PlaybackQueue {
public:
    explicit PlaybackQueue(int channels);

    /// What does not fit is lost.
    void Write(std::span<const float> samples);
    /// Fills all of `samples`, with silence where there is nothing to play.
    void Read(std::span<float> samples);

    std::size_t QueuedFrames() const;

private:
    void Take(std::span<float> samples);
    void WatchLevel(std::size_t spareFrames, std::size_t readFrames);

    const std::size_t m_channels;
    std::vector<float> m_ring;
    /// Samples since the start.
    std::atomic<std::size_t> m_written = 0;
    std::atomic<std::size_t> m_read = 0;

    // The reader's own, in frames.
    bool m_refilling = true;
    std::size_t m_reserve;
    std::size_t m_lowestSpare;
    std::size_t m_watched = 0;
    std::size_t m_sinceSlip = 0;
    std::ptrdiff_t m_surplus = 0;
};

}  // namespace audio
