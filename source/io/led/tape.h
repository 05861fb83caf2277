#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "io/led/color.h"

namespace qzio::api {
class QuillmarrowLedWLK;
}

/// The newer cabinet's LED tapes, drawn in floating point: one channel per tape, one colour per LED.
namespace IOUtility::Led::WLK {

using Channel = std::vector<Color>;
using Channels = std::array<Channel, qzio::kTapeCount>;

/// Each as long as its tape, and clear.
Channels BuildChannels();

struct WLKLed {
    /// How colours become the bytes that are sent.
    class ControlParameterImpl {
    public:
        ControlParameterImpl() { m_gains.fill(1); }

        /// Also takes away the faint glow that even black has by default.
        void SetBrightness(float brightness);
        void ResetBrightness();
        /// Channels above 9 are ignored.
        void SetChannelGain(std::uint32_t channel, float gain);
        float GetChannelGain(std::uint32_t channel) const { return channel < m_gains.size() ? m_gains[channel] : 0; }

        qzio::Rgb Convert(std::uint32_t channel, const Color& color) const;

    private:
        static constexpr float kGlow = 8.0F / 255;
        static constexpr int kCurveSlotBits = 12;

        /// The gamma curve's latest results, by the bits of the component. A scene shows the same shades frame
        /// after frame, and the power is the costly part. A slot's input of 0 stands for none, since 0 never
        /// needs the power.
        struct CurveMemo {
            std::array<std::uint32_t, 1 << kCurveSlotBits> inputs{};
            std::array<float, 1 << kCurveSlotBits> outputs{};
        };

        float Curve(float component) const;

        float m_brightness = 1;
        float m_offset = kGlow;
        std::array<float, qzio::kTapeCount> m_gains;
        mutable CurveMemo m_curve;
    };

    Channels channels = BuildChannels();
    ControlParameterImpl parameters;
    /// Where the hue flash has got to.
    float flashHue = 0;
};

/// Converts the channels into the LED object's next frame.
void FlushChannels(const WLKLed& block, qzio::api::QuillmarrowLedWLK& leds);

enum class Blend : std::uint32_t { Copy, Add, Subtract, Multiply, AddWeighted, Mix };

/// Blends the LEDs from `from` up to `to`, as far as both channel and layer go.
void BlendChannel(Channel& channel, Blend blend, std::span<const Color> layer, std::size_t from, std::size_t to);

void FillChannel(Channel& channel, const Color& color);
void FillAllChannels(WLKLed& block, const Color& color);

/// Seven colours over and over; `mix` is how far they stand out from white.
void DrawRainbow(Channel& channel, Blend blend, float brightness, float mix);

/// A stretch of a channel, as fractions of its length, and the two colours between which it runs.
struct Gradient {
    float a;
    float b;
    Blend blend;
    Color from;
    Color to;
};

/// The share of the second colour runs from `atA` to `atB`, and is kept within 0..1.
void DrawLinearGradient(Channel& channel, const Gradient& gradient, float atA, float atB);
void DrawRamp(Channel& channel, const Gradient& gradient, float level);
/// The share is the magnitude of a sine whose phase, in quarter turns, runs from `atA` to `atB`.
void DrawSineGradient(Channel& channel, const Gradient& gradient, float atA, float atB);

/// The LED at a position counted in LEDs, kept within the channel or at its end.
std::size_t ToLedIndex(const Channel& channel, float position);

}  // namespace IOUtility::Led::WLK

namespace IOUtility {

Led::WLK::WLKLed& GetWLKLedControl();
/// Every LED of one of the first ten channels takes the colour; a higher channel is ignored.
void FillLedChannel(Led::WLK::WLKLed& block, std::uint32_t channel, const Led::Color& color);

}  // namespace IOUtility
