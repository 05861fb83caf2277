/*
 * Turns 16-bit wave data into float stereo frames, block by block, and shapes them on the way.
 * Feed picks the reading path (plain, half speed or fading out), then applies the fade-in and the
 * level to the frames that were read. The paths all end in ReadPcm, which moves the position and
 * handles leading silence, loops and the end of the wave, while ConvertFrames and ConvertRun fetch
 * and convert the samples. Fades, glide and an owed repeat carry over from block to block until a
 * seek clears them.
 */
#include "sound/voice/pcm_feeder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "host/audio/effects.h"

namespace QZSoundLib2017 {
namespace {

// How many stereo pairs a wave offers. Zero for other channel counts makes Feed give nothing, so
// the conversion below never meets them.
std::uint32_t PairsThatSound(std::size_t channels) {
    switch (channels) {
        case 1:
        case 2: return 1;
        case 6: return 3;
        default: return 0;
    }
}

}  // namespace

// The format is read through m_wave because the parameter has been moved from, which relies on
// m_wave being declared first. An incomplete last frame is dropped.
PcmFeeder2chFloat::PcmFeeder2chFloat(WavePtr wave, std::uint32_t channelPair)
    : m_wave(std::move(wave)),
      m_channels(m_wave->GetFormat().channels),
      m_frameCount(m_channels > 0 ? static_cast<std::int64_t>(m_wave->GetDataSize() / sizeof(std::int16_t) / m_channels)
                                  : 0),
      m_channelPair(channelPair) {}

std::size_t PcmFeeder2chFloat::Feed(std::span<std::byte> buffer, StereoGains& gains) {
    // The gains are handed over even when no frames follow.
    gains = m_gains;
    const std::span<F32Stereo> frames = AsSamples<F32Stereo>(buffer);
    if (m_channelPair >= PairsThatSound(m_channels) || frames.empty())
        return 0;
    std::size_t read = 0;
    if (m_fadeOutFrames)
        read = ReadFadingOut(frames);
    else
        read = m_halfSpeed ? ReadPcmHalfSpeed(frames) : ReadPcm(frames);
    ApplyFadeIn(frames.first(read));
    ApplyLevel(frames.first(read));
    return read * sizeof(F32Stereo);
}

void PcmFeeder2chFloat::ApplyLevel(std::span<F32Stereo> frames) {
    // The first block after a seek takes the level directly, with no glide from what sounded
    // before.
    if (!m_applied)
        m_applied = m_glideTo = m_level;
    // A new target during a glide starts from the level applied last, so the sound does not jump.
    if (m_level != m_glideTo) {
        m_glideFrom = *m_applied;
        m_glideTo = m_level;
        m_glideLeft = audio::kGlideFrames;
    }
    float& applied = *m_applied;
    for (F32Stereo& frame : frames) {
        if (m_glideLeft > 0) {
            // The count drops before it is used, so the first frame already moves and the last one
            // has 1 - 0 = 1, landing exactly on the target.
            const float along = 1.0f - static_cast<float>(--m_glideLeft) / static_cast<float>(audio::kGlideFrames);
            applied = std::lerp(m_glideFrom, m_glideTo, along);
        }
        frame = {frame.left * applied, frame.right * applied};
    }
}

std::size_t PcmFeeder2chFloat::ReadFadingOut(std::span<F32Stereo> frames) {
    const std::span<F32Stereo> tail = frames.first(std::min(frames.size(), m_fadeOutLeft));
    const std::size_t read = m_halfSpeed ? ReadPcmHalfSpeed(tail) : ReadPcm(tail);
    const auto whole = static_cast<float>(*m_fadeOutFrames);
    for (std::size_t frame = 0; frame < read; ++frame) {
        // With 128 frames the levels run from 128/128 down to 1/128. The fade-in runs from 0/128
        // up to 127/128, so each pair of frames sums to one.
        const float level = static_cast<float>(m_fadeOutLeft - frame) / whole;
        tail[frame] = {tail[frame].left * level, tail[frame].right * level};
    }
    // Counts off the whole tail even if the wave ended within it; otherwise IsFadingOut would stay
    // true and the voice would keep waiting to detach.
    m_fadeOutLeft -= tail.size();
    return read;
}

void PcmFeeder2chFloat::ApplyFadeIn(std::span<F32Stereo> frames) {
    const auto whole = static_cast<float>(m_fadeInFrames);
    for (F32Stereo& frame : frames.first(std::min(frames.size(), m_fadeInLeft))) {
        const float level = static_cast<float>(m_fadeInFrames - m_fadeInLeft--) / whole;
        frame = {frame.left * level, frame.right * level};
    }
}

void PcmFeeder2chFloat::SetHalfSpeed(bool halfSpeed) {
    m_halfSpeed = halfSpeed;
    // ReadPcm ignores an owed repeat, so one left here would sound out of place when half speed is
    // next turned on.
    if (!halfSpeed)
        m_owedRepeat.reset();
}

void PcmFeeder2chFloat::SetLoop(bool loop, FrameRange range) {
    const bool valid = 0 <= range.start && range.start < range.end && range.end <= m_frameCount;
    if (loop)
        m_loop = valid ? range : FrameRange{0, m_frameCount};
    else
        m_loop.reset();
}

void PcmFeeder2chFloat::Seek(std::int64_t frame) {
    // With a loop from 200 to 600, frame 1100 becomes 200 + 900 % 400 = 300. This uses the loop
    // already set, so SetLoop has to come before Seek.
    if (m_loop && frame > m_loop->end) {
        const std::int64_t length = m_loop->end - m_loop->start;
        frame = m_loop->start + (length > 0 ? (frame - m_loop->start) % length : 0);
    }
    m_position = std::min(frame, m_frameCount);
    m_owedRepeat.reset();
    m_fadeOutFrames.reset();
    // This clears a fade-in as well, so FadeIn must be called after Seek.
    m_fadeInLeft = 0;
    m_applied.reset();
    m_glideLeft = 0;
}

std::size_t PcmFeeder2chFloat::ReadPcm(std::span<F32Stereo> destination) {
    std::int64_t position = m_position;
    std::span<F32Stereo> rest = destination;
    while (!rest.empty()) {
        std::int64_t end = m_frameCount;
        // From -100, a block of 256 frames gets 100 of silence and then 156 from frame 0.
        if (position < 0)
            end = 0;
        else if (m_loop && position < m_loop->end)
            end = m_loop->end;
        const std::span<F32Stereo> run = rest.first(std::min<std::int64_t>(std::ssize(rest), end - position));
        // Reached at the end of an unlooped wave, or in an empty wave, whose loop has no length
        // and would otherwise spin here.
        if (run.empty())
            break;
        if (position < 0)
            std::ranges::fill(run, F32Stereo{});
        else
            ConvertFrames(run, position);
        rest = rest.subspan(run.size());
        position += std::ssize(run);
        if (m_loop && position == m_loop->end)
            position = m_loop->start;
    }
    // Stored once per read, after any wrap, so other threads do not see a position halfway through
    // the block.
    m_position.store(position, std::memory_order_relaxed);
    return destination.size() - rest.size();
}

std::size_t PcmFeeder2chFloat::ReadPcmHalfSpeed(std::span<F32Stereo> destination) {
    const std::size_t owed = m_owedRepeat ? 1 : 0;
    if (m_owedRepeat)
        destination.front() = *std::exchange(m_owedRepeat, std::nullopt);

    const std::span<F32Stereo> rest = destination.subspan(owed);
    const std::size_t read = ReadPcm(rest.first((rest.size() + 1) / 2));
    // Five free frames take three from the wave, giving a a b b c, and the second c is owed to the
    // next block. It is saved now because the spreading below overwrites its place.
    if (2 * read > rest.size())
        m_owedRepeat = rest[read - 1];
    const std::size_t written = std::min(2 * read, rest.size());
    // Backwards, so that the frames can spread out in place.
    for (std::size_t frame = written; frame-- > 0;)
        rest[frame] = rest[frame / 2];
    return owed + written;
}

void PcmFeeder2chFloat::ConvertFrames(std::span<F32Stereo> destination, std::int64_t firstFrame) const {
    std::size_t sample = static_cast<std::size_t>(firstFrame) * m_channels;
    while (!destination.empty()) {
        const std::span<const std::int16_t> run = m_wave->GetSampleRun(sample);
        const std::size_t frames = std::min(destination.size(), run.size() / m_channels);
        // Without this exit a run shorter than one frame would loop forever. The silence still
        // counts as read, so the position moves on.
        if (frames == 0) {
            std::ranges::fill(destination, F32Stereo{});
            return;
        }
        ConvertRun(destination.first(frames), run.first(frames * m_channels));
        destination = destination.subspan(frames);
        sample += frames * m_channels;
    }
}

void PcmFeeder2chFloat::ConvertRun(std::span<F32Stereo> destination, std::span<const std::int16_t> source) const {
    if (m_channels == 2) {
        ConvertInt16ToFloat(AsSamples<float>(std::as_writable_bytes(destination)), source);
        return;
    }
    // Pair 1 of six channels is samples 2 and 3 of each frame; a mono wave feeds its one sample to
    // both sides.
    const std::size_t left = 2 * m_channelPair;
    const std::size_t right = m_channels == 1 ? left : left + 1;
    for (std::size_t frame = 0; frame < destination.size(); ++frame) {
        destination[frame] = {source[frame * m_channels + left] * kInt16ToFloat,
                              source[frame * m_channels + right] * kInt16ToFloat};
    }
}

}  // namespace QZSoundLib2017
