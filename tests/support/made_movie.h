#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/gfx/image.h"
#include "host/media/encoder.h"
#include "host/media/movie_file.h"

namespace test {

inline constexpr int kMovieRate = 25;
inline constexpr media::Time kMovieFrame = media::kSecond / kMovieRate;

/// Frame n of a made movie is a flat grey that begins with white and darkens by this much a frame.
inline constexpr int kGreyStep = 16;

/// The number of the frame that a pixel belongs to.
inline int FrameOf(gfx::Color pixel) {
    return (255 + kGreyStep / 2 - static_cast<int>(pixel & 0xFF)) / kGreyStep;
}

/// H.264 with B-frames, in decoding order. Without a colour, frame n is the grey above.
inline std::vector<media::Packet> MakeStream(int frames, media::Size size = {64, 48},
                                             std::optional<gfx::Color> colour = {}, bool bt601 = false) {
    const auto encoder =
        media::Encoder::Create({.size = size, .rateNumerator = kMovieRate, .bFrames = 2, .bt601 = bt601});
    std::vector<media::Packet> packets;
    for (int n = 0; n < frames; ++n) {
        const gfx::Image picture(size.width, size.height, colour.value_or(gfx::kWhite - 0x010101 * kGreyStep * n));
        std::ranges::move(encoder->Encode(picture), std::back_inserter(packets));
    }
    std::ranges::move(encoder->Finish(), std::back_inserter(packets));
    return packets;
}

inline std::string MakeMovie(int frames, media::Size size = {64, 48}, std::optional<gfx::Color> colour = {},
                             bool bt601 = false) {
    const auto file = media::WriteMovie({size.width, size.height, media::Codec::H264, true, kMovieFrame},
                                        MakeStream(frames, size, colour, bt601));
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

}  // namespace test
