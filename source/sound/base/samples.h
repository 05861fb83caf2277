#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace QZSoundLib2017 {

/// One frame of the audio graph.
struct F32Stereo {
    float left = 0.0f;
    float right = 0.0f;
};

struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
};

/// The whole samples, or frames, in some bytes.
template <typename Sample>
std::span<Sample> AsSamples(std::span<std::byte> bytes) {
    return {reinterpret_cast<Sample*>(bytes.data()), bytes.size() / sizeof(Sample)};
}

template <typename Sample>
std::span<const Sample> AsSamples(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const Sample*>(bytes.data()), bytes.size() / sizeof(Sample)};
}

/// A 16-bit sample of 32767 is 1.
inline constexpr float kInt16ToFloat = 1.0f / 32767.0f;

// Each conversion takes all of `source`, for which `destination` must have room, and gives the bytes written.
// The two must not overlap. Floats are rounded to the nearest integer, ties to even, and clipped.
std::size_t ConvertInt16ToFloat(std::span<float> destination, std::span<const std::int16_t> source);
std::size_t ConvertFloatToInt16(std::span<std::int16_t> destination, std::span<const float> source);
std::size_t ConvertInt16ToInt32(std::span<std::int32_t> destination, std::span<const std::int16_t> source);
std::size_t ConvertInt32ToInt16(std::span<std::int16_t> destination, std::span<const std::int32_t> source);
std::size_t ConvertFloatToInt32(std::span<std::int32_t> destination, std::span<const float> source);
std::size_t ConvertInt32ToFloat(std::span<float> destination, std::span<const std::int32_t> source);

/// Adds interleaved stereo `source` to `destination`.
void MixStereoWithGains(std::span<float> destination, std::span<const float> source, StereoGains gains);

/// The same, fading in over the first eight frames and out over the last eight, so that joined pieces do not click.
/// Fewer than sixteen frames are mixed plainly.
void MixStereoWithEdgeRamps(std::span<float> destination, std::span<const float> source, StereoGains gains);

/// Multiplies by `gain` and clips to ±`limit`.
void AmplifyAndClip(std::span<float> samples, float gain, float limit);

}  // namespace QZSoundLib2017
