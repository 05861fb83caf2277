#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace media {

/// A moment or a span in units of 100 ns.
using Time = std::int64_t;
inline constexpr Time kSecond = 10'000'000;
inline constexpr Time kMillisecond = kSecond / 1000;

using Span = std::chrono::duration<Time, std::ratio<1, kSecond>>;

/// The host clock in those units.
Time Now();

enum class Codec { Other = -1, Vc1 = 3, H264 = 4, Jpeg = 5, H264Svc = 6, H264Mvc = 7, Hevc = 8, Vp8 = 9, Vp9 = 10 };

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct VideoInfo {
    int width = 0;
    int height = 0;
    Codec codec = Codec::Other;
    bool hasBt709Primaries = false;
    Time frameDuration = 0;
};

/// One compressed picture. H.264 comes with start codes and carries its own parameter sets.
struct Packet {
    std::vector<std::uint8_t> bytes;
    Time time = 0;
    Time duration = 0;
    Time decodeTime = 0;
    bool isKeyFrame = false;
};

struct PictureFormat {
    Size size;
    Size codedSize;
    int bitDepth = 8;
    int chromaShift = 0;  ///< Tells the stream's chroma layouts apart.
    bool operator==(const PictureFormat&) const = default;
};

/// A decoded picture as 8-bit NV12, whatever its stream holds: rows of luma, then half as many of U, V pairs.
struct Picture {
    PictureFormat format;
    int pitch = 0;
    std::vector<std::uint8_t> bytes;
    Time time = 0;

    const std::uint8_t* Luma() const { return bytes.data(); }
    const std::uint8_t* Chroma() const { return Luma() + static_cast<std::size_t>(pitch) * format.size.height; }
};

}  // namespace media
