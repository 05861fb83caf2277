#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/audio/effects.h"
#include "host/audio/playback_queue.h"

namespace {

constexpr int kRate = 44100;

/// The peak that is left of a mono tone of amplitude 1 once an effect has settled, in dB.
template <typename Effect>
double Response(Effect& effect, double frequency) {
    std::vector<float> tone(kRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
    effect.Process(tone);
    return 20.0 * std::log10(*std::max_element(tone.begin() + kRate / 2, tone.end()));
}

TEST(Equalizer, ShapesOneBandAndStartsFlat) {
    audio::Equalizer equalizer(kRate, 1);
    EXPECT_NEAR(Response(equalizer, 8000), 0.0, 0.01);

    equalizer.SetParameters({1000, 12, -6});
    EXPECT_NEAR(Response(equalizer, 1000), -6.0, 0.02);
    // Half the gain at the edges of the band, which is one octave wide.
    EXPECT_NEAR(Response(equalizer, 1000 * std::numbers::sqrt2), -3.0, 0.1);
    EXPECT_NEAR(Response(equalizer, 60), 0.0, 0.05);

    equalizer.SetParameters({1e6f, NAN, 40});
    EXPECT_EQ(equalizer.GetParameters(), (audio::EqualizerParameters{16000, 1, 15}));
}

TEST(Compressor, TurnsDownWhatIsOverTheThreshold) {
    audio::Compressor compressor(kRate, 1);
    EXPECT_NEAR(Response(compressor, 1000), 0.0, 0.01);

    compressor.SetParameters({.attack = 0.01f, .threshold = -10, .ratio = 10});
    EXPECT_NEAR(Response(compressor, 1000), -9.0, 0.1);

    audio::Compressor delaying(kRate, 1);
    delaying.SetParameters({.predelay = 1});
    std::vector<float> click(100);
    click[0] = 0.5f;
    delaying.Process(click);
    EXPECT_EQ(click[44], 0.5f);
}

TEST(PlaybackQueue, BridgesTwoClocksWithoutGapsOrGrowingLag) {
    for (const double writerSpeed : {0.9997, 1.0, 1.0003}) {
        constexpr std::size_t kWriterBlock = 256;
        constexpr std::size_t kReaderBurst = 1024;
        audio::PlaybackQueue queue(1);
        const std::vector<float> sound(kWriterBlock, 1.0f);
        std::vector<float> played(kReaderBurst);
        std::size_t written = 0;
        int gaps = 0;
        for (std::size_t time = 0; time < 120 * kRate; time += kReaderBurst) {
            for (; written < time * writerSpeed; written += kWriterBlock)
                queue.Write(sound);
            queue.Read(played);
            gaps += time > 5 * kRate && std::ranges::count(played, 0.0f) > 0;
        }
        EXPECT_EQ(gaps, 0) << writerSpeed;
        EXPECT_LT(queue.QueuedFrames(), kReaderBurst) << writerSpeed;
    }
}

}  // namespace
