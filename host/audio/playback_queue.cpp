#include "host/audio/playback_queue.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// All in frames.
constexpr std::size_t kCapacity = 16384;
/// Beyond the block that the device reads: how early a sound server may ask for it, and how late the writer may be
/// on a busy machine at a real-time priority.
constexpr double kFirstReserve = 128;
constexpr double kReserveStep = 64;
constexpr double kLargestReserve = 2048;
/// The reserve grows by what a read missed, by up to this many steps (5.8 ms).
constexpr double kMostStepsAtOnce = 4;
/// A reserve that has not run dry for this many seconds comes down a step, if no read came within a step of running
/// dry: what raised it, such as the loading before a track, may be over. On a machine that now and then wakes the
/// writer late it stays, or it would run dry again on the next late wake.
constexpr std::size_t kTrustedSeconds = 10;
/// Of each read's level in the smoothed one: it follows over some 64 reads (0.4 s of blocks of 256).
constexpr double kSmoothing = 1.0 / 64;
/// Of the smoothed level's distance from the reserve taken up with each read.
constexpr double kPull = 1.0 / 32;
/// A block of the device is read at most this much faster or slower: 3 %, heard as no change of pitch.
constexpr std::size_t kLargestStretch = 32;
/// A surplus beyond this, left by a stall of the device, would take seconds to stretch away: it is dropped at once.
constexpr double kSkipThreshold = 768;

/// Spreads `input` over all of `output`, both of whole frames, by straight lines between the frames. The first and
/// the last frames stay as they are, so that blocks join without a step.
void Stretch(std::span<const float> input, std::span<float> output, std::size_t channels) {
    const std::size_t from = input.size() / channels;
    const std::size_t to = output.size() / channels;
    const double step = to > 1 ? static_cast<double>(from - 1) / static_cast<double>(to - 1) : 0.0;
    for (std::size_t frame = 0; frame < to; ++frame) {
        const double place = static_cast<double>(frame) * step;
        const std::size_t left = std::min(static_cast<std::size_t>(place), from - 1);
        const std::size_t right = std::min(left + 1, from - 1);
        const auto weight = static_cast<float>(place - static_cast<double>(left));
        for (std::size_t channel = 0; channel < channels; ++channel) {
            const float a = input[left * channels + channel];
            const float b = input[right * channels + channel];
            output[frame * channels + channel] = a + (b - a) * weight;
        }
    }
}

}  // namespace

PlaybackQueue::PlaybackQueue(int channels, int sampleRate)
    : m_channels(static_cast<std::size_t>(channels)),
      m_framesPerNanosecond(sampleRate / 1e9),
      m_ring(kCapacity * m_channels),
      m_stretch(kCapacity * m_channels),
      m_reserve(kFirstReserve),
      m_trustedFrames(kTrustedSeconds * static_cast<std::size_t>(sampleRate)),
      m_meter(sampleRate) {}

std::size_t PlaybackQueue::QueuedFrames() const {
    return (m_written - m_read) / m_channels;
}

void PlaybackQueue::Write(std::span<const float> samples, zel::Duration now) {
    const std::size_t written = m_written;
    const std::size_t count = std::min(samples.size(), m_ring.size() - (written - m_read));
    const std::size_t start = written % m_ring.size();
    const std::size_t beforeWrap = std::min(count, m_ring.size() - start);
    std::ranges::copy(samples.first(beforeWrap), m_ring.data() + start);
    std::ranges::copy(samples.subspan(beforeWrap, count - beforeWrap), m_ring.data());
    m_lastWriteTime = now.count();
    m_lastWriteFrames = count / m_channels;
    m_written = written + count;
}

void PlaybackQueue::TakeFrames(std::span<float> samples, std::size_t frames) {
    const std::size_t count = std::min(frames, QueuedFrames()) * m_channels;
    const std::size_t start = m_read % m_ring.size();
    const std::size_t beforeWrap = std::min(count, m_ring.size() - start);
    std::copy_n(m_ring.data() + start, beforeWrap, samples.data());
    std::copy_n(m_ring.data(), count - beforeWrap, samples.data() + beforeWrap);
    std::ranges::fill(samples.subspan(std::min(count, samples.size())), 0.0f);
    m_read += count;
}

double PlaybackQueue::EvenLevel(std::size_t queued, zel::Duration now) const {
    const auto block = static_cast<double>(std::min(m_lastWriteFrames.load(), queued));
    const double since = static_cast<double>(now.count() - m_lastWriteTime) * m_framesPerNanosecond;
    return static_cast<double>(queued) - block + std::clamp(since, 0.0, block);
}

std::size_t PlaybackQueue::FramesToTake(std::size_t frames, std::size_t queued, double spare) {
    m_level = m_levelKnown ? m_level + (spare - m_level) * kSmoothing : spare;
    m_levelKnown = true;
    const double surplus = m_level - m_reserve;
    if (surplus > kSkipThreshold) {
        // Dropped at once, and the smoothed level with it.
        const auto skipped = static_cast<std::size_t>(surplus - kSkipThreshold / 2);
        m_read += std::min(skipped, queued - frames) * m_channels;
        m_level -= static_cast<double>(skipped);
        return frames;
    }
    if (frames < 2 || frames > kCapacity / 2)
        return frames;
    m_owed += surplus * kPull;
    const auto largest = static_cast<double>(std::max<std::size_t>(1, frames / kLargestStretch));
    const double step = std::clamp(std::trunc(m_owed), -largest, largest);
    m_owed = std::clamp(m_owed - step, -largest, largest);
    return std::min(queued, static_cast<std::size_t>(static_cast<double>(frames) + step));
}

void PlaybackQueue::NoteUnderrun(std::size_t missing) {
    // By what was missing, so that a writer woken that late does not run it dry again; a longer stall, such as the
    // loading before a track, is over once it has passed.
    const double steps = std::clamp(std::ceil(static_cast<double>(missing) / kReserveStep), 1.0, kMostStepsAtOnce);
    m_reserve = std::min(m_reserve + steps * kReserveStep, kLargestReserve);
    m_refilling = true;
    m_levelKnown = false;
    m_owed = 0.0;
    m_sinceUnderrun = 0;
    m_leastSpare = static_cast<std::ptrdiff_t>(m_reserve);
}

void PlaybackQueue::Read(std::span<float> samples, zel::Duration now) {
    const std::size_t frames = samples.size() / m_channels;
    const std::size_t queued = QueuedFrames();
    const auto spare = static_cast<std::ptrdiff_t>(queued) - static_cast<std::ptrdiff_t>(frames);
    if (m_refilling && static_cast<double>(spare) < m_reserve) {
        std::ranges::fill(samples, 0.0f);
        m_meter.NoteRead({frames, spare, static_cast<double>(spare), m_reserve});
        return;
    }
    if (spare < 0) {
        // Played out to the last frame; the rest waits for a larger reserve.
        TakeFrames(samples, frames);
        NoteUnderrun(static_cast<std::size_t>(-spare));
        m_meter.NoteRead({frames, spare, static_cast<double>(spare), m_reserve, true});
        return;
    }
    m_refilling = false;
    m_sinceUnderrun += frames;
    m_leastSpare = std::min(m_leastSpare, spare);
    if (m_sinceUnderrun >= m_trustedFrames) {
        if (static_cast<double>(m_leastSpare) >= kReserveStep)
            m_reserve = std::max(m_reserve - kReserveStep, kFirstReserve);
        m_sinceUnderrun = 0;
        m_leastSpare = static_cast<std::ptrdiff_t>(m_reserve);
    }

    const double lag = EvenLevel(queued, now) - static_cast<double>(frames);
    const std::size_t taken = FramesToTake(frames, queued, lag);
    if (taken == frames) {
        TakeFrames(samples, frames);
    } else {
        const std::span<float> input = std::span(m_stretch).first(taken * m_channels);
        TakeFrames(input, taken);
        Stretch(input, samples, m_channels);
    }
    m_meter.NoteRead({frames, spare, lag, m_reserve, false, taken > frames ? taken - frames : frames - taken});
}

}  // namespace audio
