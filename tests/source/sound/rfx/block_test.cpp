/*
 * Checks that reading a track from a sample offset fills the whole destination, with zeros where
 * the track has ended.
 */
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/rfx/dsp/block.h"

using testing::ElementsAre;

TEST(RenderTarget, ReadsATrackInOneBlockWithSilencePastItsEnd) {
    // The sample after the track's end is not the track's.
    std::vector<std::int16_t> samples = {1, 2, 3, 4, 99};
    const std::span<std::int16_t> track = std::span(samples).first(4);
    const QZSoundLibRfx::RenderTarget target(track);
    std::array<std::int16_t, 4> read{};
    target.Read(2, read);
    EXPECT_THAT(read, ElementsAre(3, 4, 0, 0));
    // A read that starts at the end must still overwrite the 3 and 4 left from before.
    target.Read(4, read);
    EXPECT_THAT(read, ElementsAre(0, 0, 0, 0));
    target.Read(0, std::span(read).first(3));
    EXPECT_THAT(read, ElementsAre(1, 2, 3, 0));
}
