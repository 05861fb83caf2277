#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/zel/time.h"

namespace audio {

/// What the machine's device found queued for it over one second of what it played. Spare frames are those left
/// queued after a read, beyond what the device's own buffer holds.
struct QueueSecond {
    std::int32_t lowestSpare = 0;
    std::int32_t highestSpare = 0;
    std::int32_t meanSpare = 0;  ///< Over the time that passed.
    /// The mean of the spare frames as if the writer's blocks came in frame by frame, which the phase of the two
    /// clocks does not move, with what a writer held back owes to its clock: how long a frame waits beyond the
    /// device's buffer, on average.
    std::int32_t meanLag = 0;
    /// The most that a read left in the same way: what waited longest in the queue beyond the device's buffer.
    std::int32_t highestLag = 0;
    std::int32_t reserve = 0;  ///< Kept beyond the device's reads at the end.
    std::uint32_t underruns = 0;
    std::uint32_t correctedFrames = 0;  ///< Dropped or added to follow the device's clock.
    /// In microseconds: the longest that the writer took between two blocks, and the device between two reads, which
    /// tell which of them was late when the queue ran dry.
    std::int32_t longestWriteGap = 0;
    std::int32_t longestReadGap = 0;
    /// What the writer did in its longest gap: microseconds of processor time, page faults, the times that it waited
    /// and that the system took the processor from it.
    std::int32_t writeGapCpu = 0;
    std::int32_t writeGapFaults = 0;
    std::int32_t writeGapWaits = 0;
    std::int32_t writeGapPreemptions = 0;
    /// The latest that the writer woke for a block due by its clock, or for a read that found too little, in
    /// microseconds.
    std::int32_t latestWriterWake = 0;
    /// Reads for which the device waited for a writer woken late, and the longest wait in microseconds.
    std::uint32_t waits = 0;
    std::int32_t longestWait = 0;
    /// Reads at which the writer's block was so late that its threads were moved onto the device's processor.
    std::uint32_t writerMoves = 0;
    /// Gaps (gap_counter.h) in what the card wrote to the queue, and in what the device read from it: those of the
    /// first kind came from the mixer, the others from the queue running dry.
    std::uint32_t cardGaps = 0;
    std::uint32_t deviceGaps = 0;
    /// What the device's driver holds after a read as the game reckons it, in microseconds, on average: for a sound
    /// server, what it says that it holds.
    std::int32_t driverHeld = 0;
};

/// Every second played so far, of all the outputs that the process opened, in order. Any thread may ask.
std::vector<QueueSecond> ReadQueueSeconds();

/// One read of the device.
struct QueueRead {
    std::size_t frames = 0;
    std::ptrdiff_t spare = 0;  ///< Frames left queued after it.
    /// The spare frames as if the writer's blocks came in frame by frame, and the frames by which a writer held back
    /// is behind its clock.
    double lag = 0.0;
    double reserve = 0.0;
    bool underrun = false;
    std::size_t corrected = 0;
    std::int64_t waitMicroseconds = 0;
    std::int64_t readGapMicroseconds = 0;     ///< Since the read before.
    std::int64_t writeGapMicroseconds = 0;    ///< The longest between two of the writer's blocks since the read before.
    zel::ThreadUsage writeGapUsage;           ///< What the writer used and met in it.
    std::int64_t writerWakeMicroseconds = 0;  ///< The latest that the writer woke for a block since the read before.
    bool writerMoved = false;                 ///< The writer's threads were moved onto the reader's processor.
    std::size_t cardGaps = 0;                 ///< Completed in what was written since the read before.
    std::size_t deviceGaps = 0;               ///< Completed in what this read played.
    std::int64_t driverHeldMicroseconds = 0;  ///< What the device's driver holds after it, as the game reckons it.
};

/// Sums up a queue's reads by the second. For the device's thread alone; it neither waits nor allocates.
class QueueMeter {
public:
    explicit QueueMeter(int sampleRate);

    void NoteRead(const QueueRead& read);

private:
    std::size_t m_framesPerSecond;
    std::size_t m_frames = 0;
    double m_spareSum = 0.0;
    double m_lagSum = 0.0;
    double m_driverHeldSum = 0.0;
    QueueSecond m_second;
    bool m_empty = true;
};

}  // namespace audio
