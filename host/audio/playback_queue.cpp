#include "host/audio/playback_queue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace audio {
namespace {

// All in frames.
constexpr std::size_t kCapacity = 16384;
/// Beyond the block that the device reads: how early a sound server may ask for it, and how late the writer may be
/// on a busy machine at a real-time priority, with the device's wait for a late writer. Through a sound server, with
/// its own threads and the sound's at a real-time priority, the queue ran dry from 64 frames hardly more often than
/// from 128 (mostly where the writer's blocks came 12 to 29 ms apart, which neither bridges), and the path to the
/// sink was 1.5 ms shorter; the reserve rises where the writer is later.
constexpr double kFirstReserve = 64;
constexpr double kReserveStep = 64;
constexpr double kLargestReserve = 2048;
/// The reserve grows by what a read missed, by up to this many steps (5.8 ms).
constexpr double kMostStepsAtOnce = 4;
/// A read that misses more than this found the writer stopped, as the loading as the game starts may stop it, rather
/// than woken late: a reserve that bridged it would cost more latency than the gap, so it grows by a step only.
constexpr double kStallFrames = 512;
/// A raised reserve comes down a step after this long without running dry, if no read in that time came within a
/// step of running dry: what raised it is mostly over at once, and each frame of reserve is a frame of latency.
constexpr std::size_t kShortestHoldSeconds = 1;
/// If the queue runs dry again this soon after the reserve came down, the writer is late now and then and the
/// reserve came down too soon: it holds from then on for longer than the time between the two, up to the longest.
constexpr std::size_t kTooSoonSeconds = 10;
constexpr std::size_t kLongestHoldSeconds = 16;
/// After this long without running dry, the hold is short again.
constexpr std::size_t kForgetSeconds = 60;
/// The writer's blocks come about every 6 ms; one that has written nothing for this long has stopped, and a reader
/// that waited for it would only be late itself.
constexpr zel::Duration kWriterPaused = std::chrono::milliseconds(50);
constexpr zel::Duration::rep kNanosecondsPerMicrosecond = 1000;
/// Of each read's level in the smoothed one: it follows over some 8 reads (0.2 s of the device's blocks of 1,024).
/// With the pull below this is as quick as it can be without overshooting the reserve: a slower level would swing
/// the queue to either side of it for seconds after each stall.
constexpr double kSmoothing = 1.0 / 8;
/// Of the smoothed level's distance from the reserve taken up with each read.
constexpr double kPull = 1.0 / 32;
/// A block of the device is read at most this much faster or slower: 3 %, heard as no change of pitch.
constexpr std::size_t kLargestStretch = 32;
/// A surplus beyond this, which a device leaves that stopped reading while it held the writer back (a sound server
/// that played silence, or asked late), would be heard late for the second or so that it takes to stretch away: it is
/// dropped at once, but for half of it. Through a sound server, the seconds with 11 ms or more between two reads
/// lagged 190 frames at most, where with three times as much they lagged up to 447.
constexpr double kSkipThreshold = 256;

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
      m_framesPerSecond(static_cast<std::size_t>(sampleRate)),
      m_framesPerNanosecond(sampleRate / 1e9),
      m_ring(kCapacity * m_channels),
      m_writtenGaps(m_channels),
      m_readGaps(m_channels),
      m_stretch(kCapacity * m_channels),
      m_reserve(kFirstReserve),
      m_holdFrames(kShortestHoldSeconds * m_framesPerSecond),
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
    const zel::Duration::rep gap = m_lastWriteTime != 0 ? now.count() - m_lastWriteTime : 0;
    const zel::ThreadUsage usage = zel::CurrentThreadUsage();
    const zel::ThreadUsage used = usage - std::exchange(m_writerUsage, usage);
    for (zel::Duration::rep longest = m_longestWriteGap; gap > longest;) {
        if (m_longestWriteGap.compare_exchange_weak(longest, gap)) {
            m_gapCpu = used.cpu.count();
            m_gapFaults = used.pageFaults;
            m_gapWaits = used.waits;
            m_gapPreemptions = used.preemptions;
            break;
        }
    }
    m_lastWriteTime = now.count();
    m_lastWriteFrames = count / m_channels;
    m_written = written + count;
    if (const std::size_t gaps = m_writtenGaps.Feed(samples.first(count)))
        m_cardGaps += gaps;
}

bool PlaybackQueue::HasRoomBeyond(std::size_t most) const {
    return static_cast<double>(QueuedFrames()) <= static_cast<double>(most) + m_reserve - kFirstReserve;
}

bool PlaybackQueue::ReadyFor(std::size_t frames, zel::Duration now) const {
    const double needed = static_cast<double>(frames) + (m_refilling ? m_reserve.load() : 0.0);
    return static_cast<double>(QueuedFrames()) >= needed || now.count() - m_lastWriteTime >= kWriterPaused.count();
}

void PlaybackQueue::NoteWriterWake(zel::Duration late) {
    for (zel::Duration::rep latest = m_latestWake; late.count() > latest;) {
        if (m_latestWake.compare_exchange_weak(latest, late.count()))
            break;
    }
}

void PlaybackQueue::TakeWriterFigures(QueueRead& read) {
    read.writeGapMicroseconds = m_longestWriteGap.exchange(0) / kNanosecondsPerMicrosecond;
    read.writeGapUsage = {zel::Duration(m_gapCpu.load()), m_gapFaults, m_gapWaits, m_gapPreemptions};
    read.writerWakeMicroseconds = m_latestWake.exchange(0) / kNanosecondsPerMicrosecond;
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
    // The first read after the queue ran dry finds what the writer caught up with on top of the reserve: that is
    // dropped, next to the gap, rather than heard late.
    const double threshold = m_levelKnown ? kSkipThreshold : 0.0;
    m_level = m_levelKnown ? m_level + (spare - m_level) * kSmoothing : spare;
    m_levelKnown = true;
    const double surplus = m_level - m_reserve;
    if (surplus > threshold) {
        // Dropped at once, and the smoothed level with it. What a writer held back has yet to write is not here to
        // drop: it is heard as late as the level tells.
        const std::size_t skipped = std::min(static_cast<std::size_t>(surplus - threshold / 2), queued - frames);
        m_read += skipped * m_channels;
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

void PlaybackQueue::NoteDry(std::size_t missing) {
    if (m_dryFrames == 0) {
        // By what was missing, so that a writer woken that late does not run it dry again.
        const double steps = std::clamp(std::ceil(static_cast<double>(missing) / kReserveStep), 1.0, kMostStepsAtOnce);
        m_reserveBeforeDry = m_reserve;
        m_reserve = std::min(m_reserve + steps * kReserveStep, kLargestReserve);
        m_levelKnown = false;
        m_owed = 0.0;
    }
    m_dryFrames += missing;
    if (static_cast<double>(m_dryFrames) > kStallFrames) {
        // Stopped: the queue fills to its reserve before it plays again.
        m_reserve = std::min(m_reserveBeforeDry + kReserveStep, kLargestReserve);
        m_refilling = true;
    }
}

void PlaybackQueue::EndDrySpell() {
    const bool stall = static_cast<double>(m_dryFrames) > kStallFrames;
    if (!stall && m_loweredSinceUnderrun && m_sinceUnderrun < kTooSoonSeconds * m_framesPerSecond) {
        const std::size_t longer = m_sinceUnderrun + kShortestHoldSeconds * m_framesPerSecond;
        m_holdFrames = std::min(std::max(2 * m_holdFrames, longer), kLongestHoldSeconds * m_framesPerSecond);
    }
    m_dryFrames = 0;
    m_sinceChange = m_sinceUnderrun = 0;
    m_loweredSinceUnderrun = false;
    m_leastSpare = static_cast<std::ptrdiff_t>(m_reserve);
}

void PlaybackQueue::NoteSpare(std::size_t frames, std::ptrdiff_t spare) {
    m_sinceChange += frames;
    m_sinceUnderrun += frames;
    m_leastSpare = std::min(m_leastSpare, spare);
    if (m_sinceUnderrun >= kForgetSeconds * m_framesPerSecond)
        m_holdFrames = kShortestHoldSeconds * m_framesPerSecond;
    if (m_sinceChange < m_holdFrames)
        return;
    if (m_reserve > kFirstReserve && static_cast<double>(m_leastSpare) >= kReserveStep) {
        m_reserve = std::max(m_reserve - kReserveStep, kFirstReserve);
        m_loweredSinceUnderrun = true;
    }
    m_sinceChange = 0;
    m_leastSpare = static_cast<std::ptrdiff_t>(m_reserve);
}

void PlaybackQueue::NoteRead(QueueRead& read, std::span<const float> samples) {
    read.cardGaps = m_cardGaps.exchange(0);
    read.deviceGaps = m_readGaps.Feed(samples);
    m_meter.NoteRead(read);
}

void PlaybackQueue::Read(std::span<float> samples, zel::Duration now, zel::Duration waited, double writerBehind) {
    const std::size_t frames = samples.size() / m_channels;
    const std::size_t queued = QueuedFrames();
    const auto spare = static_cast<std::ptrdiff_t>(queued) - static_cast<std::ptrdiff_t>(frames);
    QueueRead read{
        .frames = frames,
        .spare = spare,
        .lag = static_cast<double>(spare),
        .reserve = m_reserve,
        .waitMicroseconds = waited.count() / kNanosecondsPerMicrosecond,
        .readGapMicroseconds = m_lastReadTime != 0 ? (now.count() - m_lastReadTime) / kNanosecondsPerMicrosecond : 0,
        .writerMoved = std::exchange(m_writerMoved, false),
        .driverHeldMicroseconds = m_driverHeld.count() / kNanosecondsPerMicrosecond};
    TakeWriterFigures(read);
    m_lastReadTime = now.count();
    if (m_refilling && static_cast<double>(spare) < m_reserve) {
        std::ranges::fill(samples, 0.0f);
        NoteRead(read, samples);
        return;
    }
    if (spare < 0) {
        // Played out to the last frame. A writer woken late has caught up by the next read; one that stopped is
        // waited for until the queue holds its reserve again.
        read.underrun = m_dryFrames == 0;
        TakeFrames(samples, frames);
        NoteDry(static_cast<std::size_t>(-spare));
        read.reserve = m_reserve;
        NoteRead(read, samples);
        return;
    }
    if (m_dryFrames != 0)
        EndDrySpell();
    m_refilling = false;
    NoteSpare(frames, spare);

    // What the writer owes to its clock is heard as late as what waits here.
    read.lag = EvenLevel(queued, now) - static_cast<double>(frames) + writerBehind;
    const std::size_t taken = FramesToTake(frames, queued, read.lag);
    m_lag = m_level;
    if (taken == frames) {
        TakeFrames(samples, frames);
    } else {
        const std::span<float> input = std::span(m_stretch).first(taken * m_channels);
        TakeFrames(input, taken);
        Stretch(input, samples, m_channels);
    }
    read.reserve = m_reserve;
    read.corrected = taken > frames ? taken - frames : frames - taken;
    NoteRead(read, samples);
}

}  // namespace audio
