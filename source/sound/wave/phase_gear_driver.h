#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "host/audio/pitch_kit.h"
#include "sound/base/interface_class.h"

namespace QZSoundLib2017 {

/// Drives the time-stretch and pitch kit, which works in fixed blocks, for a caller that asks for any number of
/// interleaved samples. The setters may be called from any thread and count from the kit's next block.
class PhaseGearDriverImpl final : IUncopyable {
public:
    /// Fills a buffer with input and gives the number of samples; fewer than asked end the input.
    using Pull = std::function<std::size_t(std::span<float> samples)>;

    /// With a format that the kit refuses, the driver passes its input through.
    PhaseGearDriverImpl(int sampleRate, int channels);

    /// Pitch and speed. A shift by n semitones is a ratio of 2^(n/12).
    void SetSection1(bool on, float pitchRatio, float speed);
    /// For a caller that keeps the pitch ratio at 1: a cheaper stretch.
    void SetSteadyPitch(bool steady);
    void SetSection2(bool on, float first, float second);
    void SetSection3(bool on, float first, float second, bool secondSwitch, bool thirdSwitch);
    /// Bands 0 to 3.
    void SetBand(std::size_t band, bool on, const std::array<float, 5>& values);

    /// Gives the number of samples written: fewer than asked once the input has run out.
    std::size_t Process(const Pull& pull, std::span<float> destination);

private:
    void PutBlock(const Pull& pull);
    /// Refills m_leftover; false when the block was short.
    bool TakeBlock();
    std::size_t HandOutLeftover(std::span<float> destination);

    std::unique_ptr<audio::PitchKit> m_kit;
    std::mutex m_settingsMutex;
    audio::PitchKitSettings m_settings;
    std::vector<float> m_interleaved;
    std::vector<float> m_planar;
    std::vector<float*> m_planes;
    std::span<const float> m_leftover;  ///< In m_interleaved.
};

}  // namespace QZSoundLib2017
