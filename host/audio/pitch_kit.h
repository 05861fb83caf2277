#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

namespace audio {

/// This kit changes pitch and speed, which is section 1. It takes the other sections and the bands, which shape the
/// voice in a cabinet's kit, but they do not change its sound. The values of a section that is off do not count.
struct PitchKitSettings {
    struct Section1 {
        bool on = true;
        float pitchRatio = 1.0f;
        float speed = 1.0f;  ///< At 0 or below, the kit gives no output.
        /// The caller keeps the pitch ratio at 1, so that the kit may stretch without what smooth changes of pitch
        /// cost. A pitch ratio other than 1 still shifts, less smoothly.
        bool steadyPitch = false;
    };
    struct Section2 {
        bool on = true;
        float first = 1.0f;
        float second = 1.0f;
    };
    struct Section3 {
        bool on = false;
        float first = 1.0f;
        float second = 0.0f;
        bool secondSwitch = false;
        bool thirdSwitch = false;
    };
    struct Band {
        bool on = false;
        std::array<float, 5> values = {1.0f, 0.0f, 0.2f, 200.0f, 16000.0f};
    };

    Section1 section1;
    Section2 section2;
    Section3 section3;
    std::array<Band, 4> bands = {Band{.on = true}, Band{}, Band{}, Band{}};
};

/// Stretches time and shifts pitch in fixed blocks, without latency: output frame 0 is input frame 0. As long as
/// neither pitch nor speed has been changed, the output is the input.
class PitchKit {
public:
    static constexpr std::size_t kBlockFrames = 512;

    /// Null for a format that the kit does not take.
    static std::unique_ptr<PitchKit> Create(int sampleRate, int channels);

    virtual ~PitchKit() = default;

    virtual void Configure(const PitchKitSettings& settings) = 0;
    /// False once a block can be taken.
    virtual bool WantsInput() const = 0;
    /// One buffer per channel. Less than a block ends the input.
    virtual void Put(std::span<float* const> channels, std::size_t frames) = 0;
    /// Gives the number of frames: a whole block until the input has run out.
    virtual std::size_t Take(std::span<float* const> channels) = 0;
    /// Forgets all sound, to start on a new one.
    virtual void Reset() = 0;
};

}  // namespace audio
