/*
 * Checks the sound page's level meter: Measure reads raw sample bytes into peaks and sums per
 * channel, and MeterBlock turns such a result into display text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scene/developer/engine/sound_volume_test.h"

namespace {

using DustmereTest::SoundVolumeTest;

template <class Sample>
std::vector<std::byte> Bytes(const std::vector<Sample>& samples) {
    std::vector<std::byte> bytes(samples.size() * sizeof(Sample));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

TEST(SoundVolumeTest, MetersReadFloatAndTwentyFourBitSamplesPerChannel) {
    // Samples alternate left and right, so four make two frames. Left holds 0.5 and -1.0, whose
    // magnitudes peak at 1.0 and sum to 1.5.
    const auto floats = SoundVolumeTest::Measure(Bytes<float>({0.5f, -0.25f, -1.0f, 0.25f}), true);
    EXPECT_EQ(floats.frames, 2u);
    EXPECT_FLOAT_EQ(floats.peakLeft, 1.0f);
    EXPECT_FLOAT_EQ(floats.peakRight, 0.25f);
    EXPECT_FLOAT_EQ(floats.sumLeft, 1.5f);

    constexpr std::int32_t kFullScale = 0x7FFFFF << 8;
    const auto integers = SoundVolumeTest::Measure(Bytes<std::int32_t>({kFullScale, -kFullScale / 2}), false);
    // The 24 bits fill the top of a 32-bit sample. The largest value lies just below 1.0, hence
    // the tolerance.
    EXPECT_NEAR(integers.peakLeft, 1.0f, 1e-6f);
    EXPECT_NEAR(integers.peakRight, 0.5f, 1e-6f);
}

TEST(SoundVolumeTest, AnEmptyWindowCountsOneFrameAndShowsNoLevel) {
    // With a sum of zero the level is the logarithm of zero, shown as -inf.
    const std::string block = SoundVolumeTest::MeterBlock({}, 0.5f);
    EXPECT_NE(block.find("PEAK: L    -infdB"), std::string::npos) << block;
    EXPECT_NE(block.find("[sx:1600]"), std::string::npos) << block;  // the limit's bar
}

}  // namespace
