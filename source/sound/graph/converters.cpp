/*
 * Changes the sample type, sample rate or channel count between two stages of the graph. Both
 * kinds of stage work backwards from the buffer they are given: they compute how much input it
 * takes, pull that from the source into scratch memory and convert it. A plain type change passes
 * a short read on to its caller, while the resampling stage fills up with silence. The factory
 * functions choose the stage, and give back the source itself when the kinds are equal.
 */
#include "sound/graph/converters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "host/audio/resampler.h"
#include "sound/base/logger.h"

namespace QZSoundLib2017 {
namespace {

template <typename Source, typename Destination>
class CFormatConverter final : public IAudioFeeder {
public:
    using Conversion = std::size_t (*)(std::span<Destination>, std::span<const Source>);

    CFormatConverter(FeederPtr source, Conversion convert) : m_source(std::move(source)), m_convert(convert) {}

    std::size_t Feed(std::span<std::byte> buffer) override {
        const std::span<Destination> destination = AsSamples<Destination>(buffer);
        // Asks for as many samples as the destination holds, counted in the source's size: 300
        // bytes of 3-byte samples are 100 samples, which take 400 bytes of 32-bit input. The
        // conversion therefore gets no more samples than fit, and a short read gives a short
        // result.
        const std::span<std::byte> work = m_work.Get(destination.size() * sizeof(Source));
        return m_convert(destination, AsSamples<Source>(work.first(m_source->Feed(work))));
    }

private:
    FeederPtr m_source;
    Conversion m_convert;
    WorkBuffer m_work;
};

template <typename Source, typename Destination>
FeederPtr MakeConverter(FeederPtr source, std::size_t (*convert)(std::span<Destination>, std::span<const Source>)) {
    return std::make_shared<CFormatConverter<Source, Destination>>(std::move(source), convert);
}

using Int24 = std::array<std::byte, 3>;

// Keeps the upper three bytes, lowest first, and drops the last one without rounding: 0x12345678
// becomes 56 34 12. The destination must have room for every source sample.
std::size_t PackInt32ToInt24(std::span<Int24> destination, std::span<const std::int32_t> source) {
    std::ranges::transform(source, destination.begin(), [](std::int32_t sample) {
        return Int24{static_cast<std::byte>(sample >> 8), static_cast<std::byte>(sample >> 16),
                     static_cast<std::byte>(sample >> 24)};
    });
    return source.size() * sizeof(Int24);
}

std::optional<SampleKind> KindOf(const WaveFormat& format) {
    if (format.subFormat == WaveTag::Pcm && format.bitsPerSample == 16)
        return SampleKind::Int16;
    if (format.subFormat == WaveTag::Pcm && format.bitsPerSample == 32)
        return SampleKind::Int32;
    if (format.subFormat == WaveTag::Float && format.bitsPerSample == 32)
        return SampleKind::Float;
    return std::nullopt;
}

class CSamplingRateConverterImpl final : public IAudioFeeder {
public:
    CSamplingRateConverterImpl(FeederPtr source, const WaveFormat& input, const WaveFormat& output)
        : m_source(std::move(source)),
          m_input(input),
          m_output(output),
          m_resampler(input, output,
                      {kFilterQuality, std::min(static_cast<float>(input.sampleRate) / output.sampleRate, 1.0f)}) {}

    // Fills the whole buffer in any case, so the caller cannot tell from the byte count that the
    // source has run dry.
    std::size_t Feed(std::span<std::byte> buffer) override {
        std::span<std::byte> rest = buffer;
        while (m_resampler.IsUsable() && rest.size() >= m_output.blockAlign) {
            // Input is pulled only when the last Take left no output waiting. An empty pull does
            // not end the loop yet, because the resampler may still have output from earlier
            // input.
            const bool starved = m_needsInput && SupplyInput(rest.size() / m_output.blockAlign) == 0;
            const audio::Resampler::Output output = m_resampler.Take(rest);
            rest = rest.subspan(output.bytes);
            m_needsInput = !output.incomplete;
            // Without this exit an exhausted source would keep the loop turning, as the rest would
            // no longer shrink.
            if (starved && output.bytes == 0)
                break;
        }
        std::ranges::fill(rest, std::byte{});
        return buffer.size();
    }

private:
    static constexpr int kFilterQuality = 60;
    static constexpr std::size_t kInputStep = 16;

    /// Pulls a little more than the output needs, and gives the bytes that the source had.
    std::size_t SupplyInput(std::size_t outputFrames) {
        const std::size_t needed = outputFrames * m_input.sampleRate / m_output.sampleRate;
        // Rounds up to a multiple of 16 frames above the need: 480 frames at 48000 Hz need 441 at
        // 44100 Hz, so 28 steps or 448 frames are asked for. The extra step also keeps the request
        // above zero when the division gives 0, as an empty request would look like an empty
        // source.
        const std::span<std::byte> work = m_work.Get((needed / kInputStep + 1) * kInputStep * m_input.blockAlign);
        const std::size_t bytes = m_source->Feed(work);
        m_resampler.Put(work.first(bytes));
        return bytes;
    }

    FeederPtr m_source;
    WaveFormat m_input;
    WaveFormat m_output;
    audio::Resampler m_resampler;
    WorkBuffer m_work;
    bool m_needsInput = true;
};

}  // namespace

FeederPtr CreateFormatConverter(FeederPtr source, SampleKind from, SampleKind to) {
    using enum SampleKind;
    const auto asked = [&](SampleKind first, SampleKind second) { return from == first && to == second; };
    if (asked(Int16, Int16) || asked(Int32, Int32) || asked(Float, Float))
        return source;
    if (asked(Int16, Int32))
        return MakeConverter(std::move(source), ConvertInt16ToInt32);
    if (asked(Int16, Float))
        return MakeConverter(std::move(source), ConvertInt16ToFloat);
    if (asked(Int32, Int16))
        return MakeConverter(std::move(source), ConvertInt32ToInt16);
    if (asked(Int32, Float))
        return MakeConverter(std::move(source), ConvertInt32ToFloat);
    if (asked(Float, Int16))
        return MakeConverter(std::move(source), ConvertFloatToInt16);
    if (asked(Float, Int32))
        return MakeConverter(std::move(source), ConvertFloatToInt32);
    // Reached only with a value outside the enumeration, since all nine pairs of kinds are handled
    // above.
    GetSoundLibLogger().Log("Failed to Create FormatConverter.");
    return nullptr;
}

FeederPtr CreateFormatConverter_FloatTo32bit(FeederPtr source) {
    return CreateFormatConverter(std::move(source), SampleKind::Float, SampleKind::Int32);
}

FeederPtr CreateFormatConverter_32bitTo24bit(FeederPtr source) {
    return MakeConverter(CreateFormatConverter_FloatTo32bit(std::move(source)), PackInt32ToInt24);
}

FeederPtr CreateSamplingRateConverter(FeederPtr source, const WaveFormat& input, const WaveFormat& output) {
    const std::optional<SampleKind> from = KindOf(input);
    const std::optional<SampleKind> to = KindOf(output);
    // A 24-bit format has no SampleKind, so it goes through the resampler even when rate and
    // channels agree.
    if (input.sampleRate == output.sampleRate && input.channels == output.channels && from && to)
        return CreateFormatConverter(std::move(source), *from, *to);
    return std::make_shared<CSamplingRateConverterImpl>(std::move(source), input, output);
}

}  // namespace QZSoundLib2017
