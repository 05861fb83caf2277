#include "host/audio/queue_meter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <utility>

namespace audio {
namespace {

/// Two hours; later seconds are not kept.
constexpr std::size_t kKeptSeconds = 7200;

struct Record {
    std::array<QueueSecond, kKeptSeconds> seconds;
    /// Those before it are complete.
    std::atomic<std::size_t> count = 0;
};

Record& TheRecord() {
    static Record record;
    return record;
}

}  // namespace

std::vector<QueueSecond> ReadQueueSeconds() {
    const Record& record = TheRecord();
    const std::size_t count = record.count.load(std::memory_order_acquire);
    return {record.seconds.begin(), record.seconds.begin() + static_cast<std::ptrdiff_t>(count)};
}

QueueMeter::QueueMeter(int sampleRate) : m_framesPerSecond(static_cast<std::size_t>(std::max(sampleRate, 1))) {
    TheRecord();
}

void QueueMeter::NoteRead(std::ptrdiff_t spareFrames, std::size_t frames, double reserve, bool underrun,
                          std::size_t correctedFrames) {
    const auto spare = static_cast<std::int32_t>(spareFrames);
    if (std::exchange(m_empty, false))
        m_second.lowestSpare = m_second.highestSpare = spare;
    m_second.lowestSpare = std::min(m_second.lowestSpare, spare);
    m_second.highestSpare = std::max(m_second.highestSpare, spare);
    m_second.underruns += underrun;
    m_second.correctedFrames += static_cast<std::uint32_t>(correctedFrames);
    // The level stays until the next read, one block later.
    m_spareSum += static_cast<double>(spareFrames) * static_cast<double>(frames);
    m_frames += frames;
    if (m_frames < m_framesPerSecond)
        return;
    m_second.meanSpare = static_cast<std::int32_t>(std::lround(m_spareSum / static_cast<double>(m_frames)));
    m_second.reserve = static_cast<std::int32_t>(reserve);
    m_frames = 0;
    m_spareSum = 0.0;
    Record& record = TheRecord();
    if (const std::size_t count = record.count.load(std::memory_order_relaxed); count < kKeptSeconds) {
        record.seconds[count] = m_second;
        record.count.store(count + 1, std::memory_order_release);
    }
    m_second = {};
    m_empty = true;
}

}  // namespace audio
