/*
 * Converts, mixes and clips sample buffers through one loop, ForEachSample, which works in groups
 * of eight and then finishes the rest. The conversions give it a rule for one sample, while the
 * mixers add into the destination. Lengths come from the source, and the destination's room is not
 * checked.
 */
#include "sound/base/samples.h"

#include <cmath>

namespace QZSoundLib2017 {
namespace {

constexpr float kInt16Scale = 32767.0f;
/// Just below 2^31, so that full scale never wraps.
constexpr float kInt32Scale = 2147483392.0f;
constexpr int kInt16Shift = 16;
constexpr std::size_t kRampFrames = 8;

/// Loops of this fixed length are what the compiler turns into vector instructions.
constexpr std::size_t kGroup = 8;

/// Calls `step` with each index and its place in its group.
template <typename Step>
void ForEachSample(std::size_t count, Step step) {
    // 19 samples make groups at 0 and 8, then 16 to 18 as lanes 0 to 2. Groups start at even
    // indices, so even lanes are left samples in interleaved stereo.
    std::size_t start = 0;
    for (; start + kGroup <= count; start += kGroup) {
#pragma GCC ivdep
        for (std::size_t lane = 0; lane < kGroup; ++lane)
            step(start + lane, lane);
    }
    for (std::size_t lane = 0; start + lane < count; ++lane)
        step(start + lane, lane);
}

template <typename To, typename From, typename Rule>
std::size_t Convert(std::span<To> destination, std::span<const From> source, Rule rule) {
    ForEachSample(source.size(), [=](std::size_t i, std::size_t) { destination[i] = rule(source[i]); });
    return source.size() * sizeof(To);
}

float Clip(float value, float low, float high) {
    // A NaN fails this comparison and comes out as `low`.
    value = value > low ? value : low;
    return value < high ? value : high;
}

/// Floats from 2^23 up have no fraction, so adding that much lets the processor do the rounding.
std::int32_t RoundToEven(float value) {
    // 2.5 becomes 8388610.5, which a float cannot hold, so it rounds to the even 8388610 and gives
    // 2; 3.5 gives 4. The shift takes the value's sign, since a negative value plus 2^23 would
    // land where halves still fit. This needs the default rounding mode and strict float
    // arithmetic.
    const float shift = std::copysign(std::abs(value) < 0x1p23f ? 0x1p23f : 0.0f, value);
    return static_cast<std::int32_t>((value + shift) - shift);
}

}  // namespace

std::size_t ConvertInt16ToFloat(std::span<float> destination, std::span<const std::int16_t> source) {
    return Convert(destination, source, [](std::int16_t sample) { return sample * kInt16ToFloat; });
}

std::size_t ConvertFloatToInt16(std::span<std::int16_t> destination, std::span<const float> source) {
    return Convert(destination, source, [](float sample) {
        // -1 gives -32767; only samples below -1 reach -32768.
        return static_cast<std::int16_t>(RoundToEven(Clip(sample * kInt16Scale, -kInt16Scale - 1.0f, kInt16Scale)));
    });
}

std::size_t ConvertInt16ToInt32(std::span<std::int32_t> destination, std::span<const std::int16_t> source) {
    return Convert(destination, source, [](std::int16_t sample) { return sample * (1 << kInt16Shift); });
}

std::size_t ConvertInt32ToInt16(std::span<std::int16_t> destination, std::span<const std::int32_t> source) {
    // The low 16 bits are dropped, which rounds down: 65535 gives 0 and -1 gives -1.
    return Convert(destination, source,
                   [](std::int32_t sample) { return static_cast<std::int16_t>(sample >> kInt16Shift); });
}

std::size_t ConvertFloatToInt32(std::span<std::int32_t> destination, std::span<const float> source) {
    return Convert(destination, source,
                   [](float sample) { return RoundToEven(Clip(sample * kInt32Scale, -kInt32Scale, kInt32Scale)); });
}

std::size_t ConvertInt32ToFloat(std::span<float> destination, std::span<const std::int32_t> source) {
    return Convert(destination, source,
                   [](std::int32_t sample) { return static_cast<float>(sample) * (1.0f / kInt32Scale); });
}

void MixStereoWithGains(std::span<float> destination, std::span<const float> source, StereoGains gains) {
    const auto [left, right] = gains;
    const float laneGains[kGroup] = {left, right, left, right, left, right, left, right};
    ForEachSample(source.size(),
                  [&](std::size_t i, std::size_t lane) { destination[i] += source[i] * laneGains[lane]; });
}

void MixStereoWithEdgeRamps(std::span<float> destination, std::span<const float> source, StereoGains gains) {
    const std::size_t frames = source.size() / 2;
    const auto mix = [&](std::size_t first, std::size_t count, std::size_t steps) {
        const float factor = static_cast<float>(steps) / kRampFrames;
        MixStereoWithGains(destination.subspan(2 * first), source.subspan(2 * first, 2 * count),
                           {gains.left * factor, gains.right * factor});
    };
    if (frames < 2 * kRampFrames) {
        mix(0, frames, kRampFrames);
        return;
    }
    // With 20 frames, 8 to 11 get full gain, 0 to 7 rise from 0/8 to 7/8, and 12 to 19 fall from
    // 8/8 to 1/8. The ranges must not overlap, since a frame mixed twice is added twice.
    mix(kRampFrames, frames - 2 * kRampFrames, kRampFrames);
    for (std::size_t step = 0; step < kRampFrames; ++step) {
        mix(step, 1, step);
        mix(frames - kRampFrames + step, 1, kRampFrames - step);
    }
}

void AmplifyAndClip(std::span<float> samples, float gain, float limit) {
    ForEachSample(samples.size(),
                  [=](std::size_t i, std::size_t) { samples[i] = Clip(samples[i] * gain, -limit, limit); });
}

}  // namespace QZSoundLib2017
