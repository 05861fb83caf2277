#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

/// What the machine's device found queued for it over one second of what it played. Spare frames are those left
/// queued after a read, beyond what the device's own buffer holds.
struct QueueSecond {
    std::int32_t lowestSpare = 0;
    std::int32_t highestSpare = 0;
    std::int32_t meanSpare = 0;  ///< Over the time that passed.
    std::int32_t reserve = 0;    ///< Kept beyond the device's reads at the end.
    std::uint32_t underruns = 0;
    std::uint32_t correctedFrames = 0;  ///< Dropped or added to follow the device's clock.
};

/// Every second played so far, of all the outputs that the process opened, in order. Any thread may ask.
std::vector<QueueSecond> ReadQueueSeconds();

/// Sums up a queue's reads by the second. For the device's thread alone; it neither waits nor allocates.
class QueueMeter {
public:
    explicit QueueMeter(int sampleRate);

    void NoteRead(std::ptrdiff_t spareFrames, std::size_t frames, double reserve, bool underrun,
                  std::size_t correctedFrames);

private:
    std::size_t m_framesPerSecond;
    std::size_t m_frames = 0;
    double m_spareSum = 0.0;
    QueueSecond m_second;
    bool m_empty = true;
};

}  // namespace audio
