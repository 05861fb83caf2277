/*
 * Draws float colours into one channel per tape and turns them into bytes for the LED object.
 * Gradients and rainbows first paint a scratch layer and then blend it onto the channel, so the
 * result can depend on what was drawn there before. FlushChannels is the way out: it runs each
 * colour through the gamma curve, gain and brightness into the staging frame.
 */
#include "io/led/tape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "qzio/api/leds.h"

namespace IOUtility::Led::WLK {
namespace {

constexpr float kGamma = 1.2F;
constexpr float kQuarterTurn = 1.570796F;
/// Lets a fraction that was meant to hit an LED exactly do so despite rounding.
constexpr float kIndexSlack = 0.01F;

constexpr Color kRainbow[] = {kWhite, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, kCyan, {0, 0, 1, 1}, {1, 0, 1, 1}};

Color BlendColor(const Color& under, Blend blend, const Color& over) {
    switch (blend) {
        case Blend::Copy: return over;
        case Blend::Add: return under + over;
        case Blend::Subtract: return under - over;
        case Blend::Multiply: return under * over;
        case Blend::AddWeighted: return under + over * over.alpha;
        case Blend::Mix: return Mix(under, over, over.alpha);
    }
    return under;
}

template <class ColorOfLed>
void DrawLayer(Channel& channel, Blend blend, std::size_t from, std::size_t to, ColorOfLed colorOf) {
    // The buffer is kept between calls to save allocations, so LEDs outside from..to still hold an
    // earlier drawing. The blend below must therefore get the same range, and `to` may not pass
    // the channel's size.
    static Channel layer;
    layer.resize(channel.size());
    for (std::size_t i = from; i < to; ++i)
        layer[i] = colorOf(i);
    BlendChannel(channel, blend, layer, from, to);
}

// Walks the stretch upwards whichever way it is given. When a lies above b the two shares are
// swapped, so each stays with its own end: with a = 1, b = 0.5 and shares 0 to 1, the middle gets
// 1 and the far end 0. Equal ends give an empty range, so the division is not reached with a zero
// length.
void DrawGradient(Channel& channel, const Gradient& gradient, float atA, float atB, float (*shape)(float)) {
    const auto length = static_cast<float>(channel.size());
    const float low = length * std::min(gradient.a, gradient.b);
    const float high = length * std::max(gradient.a, gradient.b);
    if (gradient.a > gradient.b)
        std::swap(atA, atB);
    // A bound computed as 2.9999 becomes 3.0099 and truncates to LED 3. The upper LED is left out,
    // so stretches that meet share none.
    DrawLayer(channel, gradient.blend, ToLedIndex(channel, low + kIndexSlack), ToLedIndex(channel, high + kIndexSlack),
              [&](std::size_t i) {
                  const float along = (static_cast<float>(i) - low) / (high - low);
                  return Mix(gradient.from, gradient.to, shape(atA + (atB - atA) * along));
              });
}

}  // namespace

Channels BuildChannels() {
    Channels channels;
    for (std::uint32_t tape = 0; tape < qzio::kTapeCount; ++tape)
        channels[tape].resize(qzio::GetTapeRange(tape).count);
    return channels;
}

void WLKLed::ControlParameterImpl::SetBrightness(float brightness) {
    m_brightness = brightness;
    m_offset = 0;
}

void WLKLed::ControlParameterImpl::ResetBrightness() {
    m_brightness = 1;
    m_offset = kGlow;
}

void WLKLed::ControlParameterImpl::SetChannelGain(std::uint32_t channel, float gain) {
    if (channel < m_gains.size())
        m_gains[channel] = gain;
}

inline float WLKLed::ControlParameterImpl::Curve(float component) const {
    // Off and full come out exactly without the power.
    if (component <= 0)
        return 0;
    if (component == 1)
        return 1;
    // Fibonacci hashing: the high bits of the product depend on all bits of the input.
    constexpr std::uint32_t kSpread = 0x9E3779B1u;
    const auto bits = std::bit_cast<std::uint32_t>(component);
    const std::size_t slot = bits * kSpread >> (32 - kCurveSlotBits);
    // The slot keeps the full bits, so two components that fall into one slot cost an extra power
    // but never get each other's result.
    if (m_curve.inputs[slot] != bits) {
        m_curve.inputs[slot] = bits;
        m_curve.outputs[slot] = std::pow(component, kGamma);
    }
    return m_curve.outputs[slot];
}

// Gain and brightness scale the result of the curve, not its input, and the offset is added last,
// so a gain of 0 still leaves the glow. The channel is not checked here and must be below
// kTapeCount.
qzio::Rgb WLKLed::ControlParameterImpl::Convert(std::uint32_t channel, const Color& color) const {
    const auto convert = [&](float component) {
        return ToByte(m_offset + m_gains[channel] * m_brightness * Curve(component));
    };
    return {convert(color.red), convert(color.green), convert(color.blue)};
}

void FlushChannels(const WLKLed& block, qzio::api::QuillmarrowLedWLK& leds) {
    for (std::uint32_t tape = 0; tape < qzio::kTapeCount; ++tape) {
        const Channel& channel = block.channels[tape];
        const std::span<qzio::Rgb> segment = qzio::GetSegmentSpan(leds.GetStagingFrame(), tape);
        // Neighbours often share a colour, and the curve is costly.
        const auto sameAsBefore = [&](std::size_t i) {
            // Alpha is left out because Convert does not read it. Only LEDs of one tape are
            // compared, since the gain may differ between tapes.
            return i > 0 && channel[i].red == channel[i - 1].red && channel[i].green == channel[i - 1].green &&
                   channel[i].blue == channel[i - 1].blue;
        };
        for (std::size_t i = 0; i < std::min(segment.size(), channel.size()); ++i)
            segment[i] = sameAsBefore(i) ? segment[i - 1] : block.parameters.Convert(tape, channel[i]);
    }
}

void BlendChannel(Channel& channel, Blend blend, std::span<const Color> layer, std::size_t from, std::size_t to) {
    const std::size_t end = std::min({to, channel.size(), layer.size()});
    for (std::size_t i = from; i < end; ++i)
        channel[i] = BlendColor(channel[i], blend, layer[i]);
}

void FillChannel(Channel& channel, const Color& color) {
    std::ranges::fill(channel, color);
}

void FillAllChannels(WLKLed& block, const Color& color) {
    for (Channel& channel : block.channels)
        FillChannel(channel, color);
}

void DrawRainbow(Channel& channel, Blend blend, float brightness, float mix) {
    DrawLayer(channel, blend, 0, channel.size(),
              [=](std::size_t i) { return Mix(kWhite, kRainbow[i % std::size(kRainbow)], mix).Dimmed(brightness); });
}

// Clamping comes after the interpolation, so shares outside 0..1 hold an end colour: from -0.5 to
// 1, the first third of the stretch stays at the first colour.
void DrawLinearGradient(Channel& channel, const Gradient& gradient, float atA, float atB) {
    DrawGradient(channel, gradient, atA, atB, [](float share) { return std::clamp(share, 0.0F, 1.0F); });
}

void DrawRamp(Channel& channel, const Gradient& gradient, float level) {
    DrawLinearGradient(channel, gradient, 0, level);
}

void DrawSineGradient(Channel& channel, const Gradient& gradient, float atA, float atB) {
    DrawGradient(channel, gradient, atA, atB, [](float phase) { return std::abs(std::sin(phase * kQuarterTurn)); });
}

// The result can equal the size, so it serves as the end of a range and is not always a valid
// index.
std::size_t ToLedIndex(const Channel& channel, float position) {
    return static_cast<std::size_t>(std::clamp(position, 0.0F, static_cast<float>(channel.size())));
}

}  // namespace IOUtility::Led::WLK

IOUtility::Led::WLK::WLKLed& IOUtility::GetWLKLedControl() {
    static Led::WLK::WLKLed block;
    return block;
}

void IOUtility::FillLedChannel(Led::WLK::WLKLed& block, std::uint32_t channel, const Led::Color& color) {
    constexpr std::uint32_t kFillableChannels = 10;
    if (channel < kFillableChannels && channel < block.channels.size())
        Led::WLK::FillChannel(block.channels[channel], color);
}
