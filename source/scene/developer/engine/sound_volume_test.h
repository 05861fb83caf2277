#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "scene/developer/test_page.h"

namespace DustmereTest {

/// "SoundVolumeTest": the levels at five points of the audio graph, in decibels and as bars against each output's
/// limit, and the six equalizer bands, tuned with the knobs.
class SoundVolumeTest final : public ITest {
public:
    struct Window {
        float peakLeft = 0, peakRight = 0;
        float sumLeft = 0, sumRight = 0;
        std::uint32_t frames = 0;

        /// Adds a block of interleaved stereo samples.
        void Add(const Window& block);
    };

    struct Band {
        float center, bandwidth, gain;
    };
    static constexpr int kBands = 6;
    /// Kept from one opening of the page to the next.
    static std::array<Band, kBands>& GetEqualizer();

    /// The levels of a block: float samples as they are, integer ones as 24-bit values in 32 bits.
    static Window Measure(std::span<const std::byte> samples, bool floatSamples);
    /// "PEAK: … AVG: …" and the two bar lines; a window without frames counts one.
    static std::string MeterBlock(Window window, float limit);

    /// From any thread: rasterises the glyphs of its monitor's text, which its first frame would otherwise.
    static void PrepareGlyphs();

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

private:
    struct Meter {
        Window current;
        Window total;
    };
    static constexpr int kTaps = 5;

    void OnTap(int meter, std::span<const std::byte> samples, bool floatSamples);

    /// Filled on the audio thread, read and cleared on the main thread.
    std::mutex m_meterLock;
    std::array<Meter, kTaps> m_meters;
    int m_selection = 0;
};

}  // namespace DustmereTest
