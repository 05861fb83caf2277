/*
 * Folds the device's reads into one-second summaries and appends each finished one to a record
 * that the whole process shares. A second ends when the frames read reach the sample rate, so its
 * length follows the device's consumption and not the host's clock. The meter keeps its running
 * sums and extremes to itself until then. Other threads see a summary only once the record's count
 * has gone past it, which lets them copy the finished ones without a lock.
 */
#include "host/audio/queue_meter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>

namespace audio {
namespace {

/// Two hours; later seconds are not kept.
constexpr std::size_t kKeptSeconds = 7200;

// The array has a fixed size, so appending never moves the entries that another thread may be
// copying.
struct Record {
    std::array<QueueSecond, kKeptSeconds> seconds;
    /// Those before it are complete.
    std::atomic<std::size_t> count = 0;
};

std::int32_t Clip(std::int64_t value) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX));
}

Record& TheRecord() {
    static Record record;
    return record;
}

}  // namespace

std::vector<QueueSecond> ReadQueueSeconds() {
    const Record& record = TheRecord();
    // Pairs with the release store in NoteRead: the entries below this count are fully written and
    // do not change again.
    const std::size_t count = record.count.load(std::memory_order_acquire);
    return {record.seconds.begin(), record.seconds.begin() + static_cast<std::ptrdiff_t>(count)};
}

QueueMeter::QueueMeter(int sampleRate) : m_framesPerSecond(static_cast<std::size_t>(std::max(sampleRate, 1))) {
    // Builds the large static record here, so that the first read to finish a second does not pay
    // for it.
    TheRecord();
}

void QueueMeter::NoteRead(const QueueRead& read) {
    const auto spare = static_cast<std::int32_t>(read.spare);
    const auto lag = static_cast<std::int32_t>(std::lround(read.lag));
    // The first read sets the extremes. Starting from zero, a second whose reads all left 200
    // frames would show a lowest spare of 0.
    if (std::exchange(m_empty, false)) {
        m_second.lowestSpare = m_second.highestSpare = spare;
        m_second.highestLag = lag;
    }
    m_second.lowestSpare = std::min(m_second.lowestSpare, spare);
    m_second.highestSpare = std::max(m_second.highestSpare, spare);
    m_second.highestLag = std::max(m_second.highestLag, lag);
    m_second.underruns += read.underrun;
    m_second.correctedFrames += static_cast<std::uint32_t>(read.corrected);
    const auto longest = [](std::int32_t& kept, std::int64_t found) { kept = std::max(kept, Clip(found)); };
    // Must come before the longest gap is updated below, or the comparison would never hold and
    // the usage figures would stay at zero.
    if (read.writeGapMicroseconds > m_second.longestWriteGap) {
        const zel::ThreadUsage& used = read.writeGapUsage;
        m_second.writeGapCpu = Clip(std::chrono::duration_cast<std::chrono::microseconds>(used.cpu).count());
        m_second.writeGapFaults = Clip(used.pageFaults);
        m_second.writeGapWaits = Clip(used.waits);
        m_second.writeGapPreemptions = Clip(used.preemptions);
    }
    longest(m_second.longestWriteGap, read.writeGapMicroseconds);
    longest(m_second.latestWriterWake, read.writerWakeMicroseconds);
    longest(m_second.longestReadGap, read.readGapMicroseconds);
    longest(m_second.longestWait, read.waitMicroseconds);
    m_second.waits += read.waitMicroseconds > 0;
    m_second.writerMoves += read.writerMoved;
    m_second.cardGaps += static_cast<std::uint32_t>(read.cardGaps);
    m_second.deviceGaps += static_cast<std::uint32_t>(read.deviceGaps);
    // The level stays until the next read, one block later.
    const auto frames = static_cast<double>(read.frames);
    // Weighted by block length: 1,024 frames at a spare of 100 and 512 at 400 give a mean of 200,
    // not 250.
    m_spareSum += static_cast<double>(read.spare) * frames;
    m_lagSum += read.lag * frames;
    m_driverHeldSum += static_cast<double>(read.driverHeldMicroseconds) * frames;
    m_frames += read.frames;
    if (m_frames < m_framesPerSecond)
        return;
    // Divides by all the frames summed, including those past the second, so it must run before
    // they are subtracted. At 48,000 Hz, 47 reads of 1,024 make 48,128, and 128 carry over.
    const auto mean = [&](double sum) {
        return static_cast<std::int32_t>(std::lround(sum / static_cast<double>(m_frames)));
    };
    m_second.meanSpare = mean(m_spareSum);
    m_second.meanLag = mean(m_lagSum);
    m_second.driverHeld = mean(m_driverHeldSum);
    m_second.reserve = static_cast<std::int32_t>(read.reserve);
    // What was read beyond the second counts to the next, at this read's level, so that the seconds keep to the
    // device's clock.
    m_frames -= m_framesPerSecond;
    m_spareSum = static_cast<double>(read.spare) * static_cast<double>(m_frames);
    m_lagSum = read.lag * static_cast<double>(m_frames);
    m_driverHeldSum = static_cast<double>(read.driverHeldMicroseconds) * static_cast<double>(m_frames);
    Record& record = TheRecord();
    if (const std::size_t count = record.count.load(std::memory_order_relaxed); count < kKeptSeconds) {
        record.seconds[count] = m_second;
        // Stored after the entry is filled. The plain load and store need a single publishing
        // thread at a time.
        record.count.store(count + 1, std::memory_order_release);
    }
    m_second = {};
    m_empty = true;
}

}  // namespace audio
