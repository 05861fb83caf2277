#include "host/audio/playback_queue.h"

#include <algorithm>

namespace audio {
namespace {

// All in frames.
constexpr std::size_t kCapacity = 16384;
constexpr std::size_t kFirstReserve = 256;
constexpr std::size_t kReserveStep = 128;
constexpr std::size_t kLargestReserve = 2048;
constexpr std::size_t kWatchWindow = 32768;
/// The level moves in steps of the writer's blocks, so this much above the reserve is no surplus yet.
constexpr std::ptrdiff_t kTolerance = 256;
/// A surplus beyond this would take seconds to slip away, and be heard as lag all that time.
constexpr std::ptrdiff_t kSkipThreshold = 1024;
constexpr std::size_t kSlipInterval = 1024;

}  // namespace

PlaybackQueue::PlaybackQueue(int channels)
    : m_channels(static_cast<std::size_t>(channels)),
      m_ring(kCapacity * m_channels),
      m_reserve(kFirstReserve),
      m_lowestSpare(kCapacity) {}

std::size_t PlaybackQueue::QueuedFrames() const {
    return (m_written - m_read) / m_channels;
}

void PlaybackQueue::Write(std::span<const float> samples) {
    const std::size_t written = m_written;
    const std::size_t count = std::min(samples.size(), m_ring.size() - (written - m_read));
    const std::size_t start = written % m_ring.size();
    const std::size_t beforeWrap = std::min(count, m_ring.size() - start);
    std::ranges::copy(samples.first(beforeWrap), m_ring.data() + start);
    std::ranges::copy(samples.subspan(beforeWrap, count - beforeWrap), m_ring.data());
    m_written = written + count;
}

void PlaybackQueue::Take(std::span<float> samples) {
    const std::size_t start = m_read % m_ring.size();
    const std::size_t beforeWrap = std::min(samples.size(), m_ring.size() - start);
    std::copy_n(m_ring.data() + start, beforeWrap, samples.data());
    std::copy_n(m_ring.data(), samples.size() - beforeWrap, samples.data() + beforeWrap);
    m_read += samples.size();
}

void PlaybackQueue::WatchLevel(std::size_t spareFrames, std::size_t readFrames) {
    m_lowestSpare = std::min(m_lowestSpare, spareFrames);
    m_watched += readFrames;
    if (m_watched < kWatchWindow)
        return;
    m_surplus = static_cast<std::ptrdiff_t>(m_lowestSpare) - static_cast<std::ptrdiff_t>(m_reserve);
    if (m_surplus > kSkipThreshold) {
        m_read += static_cast<std::size_t>(m_surplus) * m_channels;
        m_surplus = 0;
    } else if (m_surplus > 0) {
        m_surplus = std::max<std::ptrdiff_t>(0, m_surplus - kTolerance);
    }
    m_lowestSpare = kCapacity;
    m_watched = 0;
}

void PlaybackQueue::Read(std::span<float> samples) {
    const std::size_t frames = samples.size() / m_channels;
    const std::size_t queued = QueuedFrames();
    if (queued < frames + (m_refilling ? m_reserve : 0)) {
        if (!m_refilling)
            m_reserve = std::min(m_reserve + kReserveStep, kLargestReserve);
        m_refilling = true;
        std::ranges::fill(samples, 0.0f);
        return;
    }
    m_refilling = false;

    m_sinceSlip += frames;
    const bool slips = m_surplus != 0 && m_sinceSlip >= kSlipInterval && frames > 1 && queued > frames;
    if (!slips) {
        Take(samples);
    } else if (m_surplus > 0) {
        m_read += m_channels;
        Take(samples);
        --m_surplus;
    } else {
        Take(samples.first(samples.size() - m_channels));
        std::ranges::copy(samples.last(2 * m_channels).first(m_channels), samples.last(m_channels).begin());
        ++m_surplus;
    }
    if (slips)
        m_sinceSlip = 0;
    WatchLevel(queued - frames, frames);
}

}  // namespace audio
