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
    void SetHalfSpeed(bool halfSpeed);
    /// A range that is empty or not inside the wave stands for all of it.
    void SetLoop(bool loop, FrameRange range);

    /// In frames; negative while silence is still to come.
    std::int64_t GetPosition() const { return m_position; }
    /// A position beyond the loop wraps into it.
    void Seek(std::int64_t frame);
    bool HasEnded() const { return m_position == m_frameCount; }

private:
    // Both give the number of frames read.
    std::size_t ReadPcm(std::span<F32Stereo> destination);
    std::size_t ReadPcmHalfSpeed(std::span<F32Stereo> destination);
    void ConvertFrames(std::span<F32Stereo> destination, std::int64_t firstFrame) const;

    const WavePtr m_wave;
    const std::span<const std::int16_t> m_samples;
    const std::size_t m_channels;
    const std::int64_t m_frameCount;
    const std::uint32_t m_channelPair;
    StereoGains m_gains;
    std::optional<FrameRange> m_loop;
    bool m_halfSpeed = false;
    std::optional<F32Stereo> m_owedRepeat;  ///< At half speed a block may end between a frame and its repeat.
    std::atomic<std::int64_t> m_position = 0;
};

}  // namespace QZSoundLib2017
