#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "sound/graph/audio_feeder.h"
#include "sound/wave/wave_buffer.h"

namespace QZSoundLib2017 {

/// Frames from `start` up to, but without, `end`.
struct FrameRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

/// Reads one stereo pair of a wave of one, two or six channels for a mixer. It takes the samples to be 16-bit and
/// never resamples: sample positions in charts and loop points rely on that. Only the rendering thread uses it,
/// except that any thread may ask for the position.
class PcmFeeder2chFloat final : public IAudioFeederForMixer, IUncopyable {
public:
    PcmFeeder2chFloat(WavePtr wave, std::uint32_t channelPair);

    /// Gives fewer bytes than asked when the wave has ended.
    std::size_t Feed(std::span<std::byte> buffer, StereoGains& gains) override;

    std::uint32_t GetChannelPair() const { return m_channelPair; }
    void SetGains(StereoGains gains) { m_gains = gains; }
    /// On top of the gains. A sound that plays on glides to a new level in step with the equalizer's glide, so that
    /// a track turned down while a band is raised, as the knob's filter does, turns with the band, and is not turned
    /// up while the band still rings. A sound that starts takes it at once.
    void SetLevel(float level) { m_level = level; }
    void SetHalfSpeed(bool halfSpeed);
    /// A range that is empty or not inside the wave stands for all of it.
    void SetLoop(bool loop, FrameRange range);

    /// In frames; negative while silence is still to come.
    std::int64_t GetPosition() const { return m_position; }
    /// A position beyond the loop wraps into it.
    void Seek(std::int64_t frame);
    bool HasEnded() const { return m_position == m_frameCount; }

    /// The next `frames` frames fall to silence along a straight line, and nothing sounds after them until a seek, so
    /// that a sound stopped in the middle ends without a click.
    void FadeOut(std::size_t frames) { m_fadeOutFrames = m_fadeOutLeft = frames; }
    bool IsFadingOut() const { return m_fadeOutFrames && m_fadeOutLeft > 0; }
    /// The next `frames` frames rise from silence along the mirror of the fade-out's line, so that a sound started
    /// where another fades out sums with it to one.
    void FadeIn(std::size_t frames) { m_fadeInFrames = m_fadeInLeft = frames; }

private:
    // Both give the number of frames read.
    std::size_t ReadPcm(std::span<F32Stereo> destination);
    std::size_t ReadPcmHalfSpeed(std::span<F32Stereo> destination);
    void ConvertFrames(std::span<F32Stereo> destination, std::int64_t firstFrame) const;
    /// Frames that lie together in the wave.
    void ConvertRun(std::span<F32Stereo> destination, std::span<const std::int16_t> source) const;
    /// The frames of the fade-out that a block of `frames` holds, faded.
    std::size_t ReadFadingOut(std::span<F32Stereo> frames);
    void ApplyFadeIn(std::span<F32Stereo> frames);

    const WavePtr m_wave;
    const std::size_t m_channels;
    const std::int64_t m_frameCount;
    const std::uint32_t m_channelPair;
    StereoGains m_gains;
    std::optional<FrameRange> m_loop;
    bool m_halfSpeed = false;
    std::optional<F32Stereo> m_owedRepeat;  ///< At half speed a block may end between a frame and its repeat.
    /// Applies the level to what was read.
    void ApplyLevel(std::span<F32Stereo> frames);

    float m_level = 1.0f;
    /// The level of the last frame, none before the first frame after a seek; and the glide towards m_level.
    std::optional<float> m_applied;
    float m_glideFrom = 1.0f;
    float m_glideTo = 1.0f;
    std::size_t m_glideLeft = 0;
    /// While fading out: of how many frames, and how many are left.
    std::optional<std::size_t> m_fadeOutFrames;
    std::size_t m_fadeOutLeft = 0;
    /// While fading in: of how many frames, and how many are left.
    std::size_t m_fadeInFrames = 0;
    std::size_t m_fadeInLeft = 0;
    std::atomic<std::int64_t> m_position = 0;
};

}  // namespace QZSoundLib2017
