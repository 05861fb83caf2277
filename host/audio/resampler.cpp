/*
 * Converts audio through libswresample as a push and pull pair: Put hands input to the converter,
 * which buffers it, and Take draws converted frames out until it gets fewer than it had room for.
 * The constructor translates both formats, configures and starts the converter, then runs silence
 * through it. If a step fails before that, m_state stays null, and Put and Take do nothing.
 */
#include "host/audio/resampler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/audio/ffmpeg.h"
#include "host/audio/sample_type.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace audio {
namespace {

/// Leaves the filter's slope room below half the lower rate.
constexpr double kPassBand = 0.97;

// LayoutOf also accepts 24-bit integers, which match no branch here; they keep AV_SAMPLE_FMT_NONE,
// on which the constructor gives up.
SampleShape ShapeOf(const WaveFormat& format) {
    AVSampleFormat samples = AV_SAMPLE_FMT_NONE;
    if (const std::optional<SampleLayout> layout = LayoutOf(format)) {
        if (layout->IsFloat())
            samples = AV_SAMPLE_FMT_FLT;
        else if (layout->bytes == sizeof(std::int16_t))
            samples = AV_SAMPLE_FMT_S16;
        else if (layout->bytes == sizeof(std::int32_t))
            samples = AV_SAMPLE_FMT_S32;
    }
    return {samples, format.channels, static_cast<int>(format.sampleRate)};
}

}  // namespace

struct Resampler::State {
    Owned<SwrContext> converter;
    std::size_t inputFrameBytes;
    std::size_t outputFrameBytes;
};

Resampler::Resampler(const WaveFormat& input, const WaveFormat& output, const Quality& quality) {
    SilenceFfmpeg();
    const SampleShape from = ShapeOf(input);
    const SampleShape to = ShapeOf(output);
    if (from.format == AV_SAMPLE_FMT_NONE || to.format == AV_SAMPLE_FMT_NONE)
        return;
    Owned<SwrContext> converter = MakeConverter(from, to);
    if (!converter)
        return;
    // The bandwidth is a part of the output's band, so when the rate rises it is rescaled to the
    // input's. From 44100 to 48000 Hz, 0.9 becomes 0.98 and the cutoff 0.95. When the rate falls,
    // the output is already the lower one and the factor stays 1.
    const double ofLowerRate = quality.bandwidth * std::max(1.0, static_cast<double>(to.sampleRate) / from.sampleRate);
    // The options go in before swr_init, which builds the filter from them.
    av_opt_set_int(converter.get(), "filter_size", 2 * quality.halfFilterLength, 0);
    av_opt_set_double(converter.get(), "cutoff", std::min(ofLowerRate, 1.0) * kPassBand, 0);
    av_opt_set_sample_fmt(converter.get(), "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0);
    if (swr_init(converter.get()) < 0)
        return;
    m_state = std::make_unique<State>(State{std::move(converter), input.blockAlign, output.blockAlign});

    // A long stretch of silence makes the converter grow its buffers now rather than on the audio thread.
    Put(std::vector<std::byte>(kWarmFrames * m_state->inputFrameBytes));
    std::vector<std::byte> discarded(kWarmFrames * m_state->outputFrameBytes);
    // Silence left inside would come out ahead of the first real input. One pass may not do: from
    // 44100 to 48000 Hz, 16384 frames become about 17800.
    while (Take(discarded).incomplete) {
    }
}

Resampler::~Resampler() = default;

void Resampler::Put(std::span<const std::byte> input) {
    if (!m_state || input.empty())
        return;
    const auto* samples = reinterpret_cast<const std::uint8_t*>(input.data());
    // Without an output the converter just stores the input. The division drops a trailing part of
    // a frame.
    swr_convert(m_state->converter.get(), nullptr, 0, &samples,
                static_cast<int>(input.size() / m_state->inputFrameBytes));
}

Resampler::Output Resampler::Take(std::span<std::byte> output) {
    const int room = m_state ? static_cast<int>(output.size() / m_state->outputFrameBytes) : 0;
    if (room == 0)
        return {};
    auto* samples = reinterpret_cast<std::uint8_t*>(output.data());
    // An input of no frames; a null one would end the stream.
    const std::uint8_t* nothing = samples;
    // An error counts as no frames, so `incomplete` is false and a loop on it ends. An output
    // filled exactly to the end reports true, and the next call then gives nothing.
    const int frames = std::max(0, swr_convert(m_state->converter.get(), &samples, room, &nothing, 0));
    return {static_cast<std::size_t>(frames) * m_state->outputFrameBytes, frames == room};
}

}  // namespace audio
