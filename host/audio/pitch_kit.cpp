/*
 * Changes the speed and pitch of a sound block by block with Rubber Band. Configure stores the
 * ratios, Put turns input into output held per channel, and Take hands that out in blocks. Input
 * is copied straight through until a ratio other than 1 calls for the stretcher, which then stays
 * until Reset. A count of owed output frames runs alongside, so that the end can be cut to the
 * right length.
 */
#include "host/audio/pitch_kit.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/audio/wave_format.h"

namespace audio {
namespace {

using RubberBand::RubberBandStretcher;

constexpr int kLowestSampleRate = 8000;
constexpr int kHighestSampleRate = 192000;
constexpr double kLargestRatio = 16.0;
/// Only the finer engine keeps onsets within 5 ms of their place when it shifts down; the faster one strays by 20.
constexpr RubberBandStretcher::Options kShiftingOptions =
    RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionEngineFiner |
    RubberBandStretcher::OptionThreadingNever | RubberBandStretcher::OptionChannelsTogether |
    RubberBandStretcher::OptionPitchHighConsistency;
/// A sound that keeps its pitch needs neither the resampler that smooth changes of pitch cost on every block nor more
/// than the short window, which keeps its onsets as well: a quarter of the work.
constexpr RubberBandStretcher::Options kStretchingOptions =
    RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionEngineFiner |
    RubberBandStretcher::OptionWindowShort | RubberBandStretcher::OptionThreadingNever |
    RubberBandStretcher::OptionChannelsTogether;

// Drops the library's messages, which its default logger would print.
class QuietLogger final : public RubberBandStretcher::Logger {
public:
    void log(const char*) override {}
    void log(const char*, double) override {}
    void log(const char*, double, double) override {}
};

// NaN is caught first because std::clamp would pass it on; an infinite ratio becomes 16.
double LimitRatio(double ratio) {
    return std::isnan(ratio) ? 1.0 : std::clamp(ratio, 1.0 / kLargestRatio, kLargestRatio);
}

class StretcherKit final : public PitchKit {
public:
    StretcherKit(int sampleRate, int channels) : m_sampleRate(sampleRate), m_output(channels) {}

    void Configure(const PitchKitSettings& settings) override {
        const PitchKitSettings::Section1& section = settings.section1;
        // Written as a negation so that NaN halts the sound too, like zero and negative speeds.
        // The time ratio below relies on this to avoid dividing by them: speed 0.5 gives 2.
        m_halted = section.on && !(section.speed > 0.0f);
        m_pitchRatio = section.on ? LimitRatio(section.pitchRatio) : 1.0;
        m_timeRatio = section.on && !m_halted ? LimitRatio(1.0 / section.speed) : 1.0;
        m_steadyPitch = section.on && section.steadyPitch;
    }

    // Asks for input until a whole block is ready. After the end of the sound, only Reset makes it
    // ask again.
    bool WantsInput() const override { return !m_ended && !m_halted && Ready() < kBlockFrames; }

    void Put(std::span<float* const> channels, std::size_t frames) override {
        if (!m_stretcher && (m_pitchRatio != 1.0 || m_timeRatio != 1.0))
            Engage();
        // Added per block with the ratio of that block, so changes of speed add up correctly: 100
        // frames at half speed owe 200.
        m_owedFrames += static_cast<double>(frames) * m_timeRatio;
        if (m_stretcher) {
            Stretch(channels.data(), frames);
        } else {
            for (std::size_t channel = 0; channel < m_output.size(); ++channel)
                m_output[channel].insert(m_output[channel].end(), channels[channel], channels[channel] + frames);
        }
        // A block that is not full marks the end of the sound, so a sound that fills its last
        // block needs an empty one after it.
        if (frames < kBlockFrames)
            Finish();
    }

    std::size_t Take(std::span<float* const> channels) override {
        // While halted nothing is handed out, but what is ready stays for when the speed returns.
        const std::size_t frames = m_halted ? 0 : std::min(Ready(), kBlockFrames);
        for (std::size_t channel = 0; channel < m_output.size(); ++channel)
            std::copy_n(m_output[channel].begin(), frames, channels[channel]);
        DropOutput(0, frames);
        m_owedFrames -= static_cast<double>(frames);
        return frames;
    }

    // The settings stay; the next Put creates a new stretcher if they need one.
    void Reset() override {
        m_stretcher.reset();
        DropOutput(0, Ready());
        m_owedFrames = 0.0;
        m_delayLeft = 0;
        m_ended = false;
    }

private:
    // All channels grow and shrink together, so the first speaks for the rest.
    std::size_t Ready() const { return m_output.front().size(); }

    void DropOutput(std::size_t start, std::size_t frames) {
        for (std::vector<float>& channel : m_output)
            channel.erase(channel.begin() + start, channel.begin() + start + frames);
    }

    /// The stretcher wants silence before the sound and delays its output; both are hidden here.
    void Engage() {
        m_stretcher = std::make_unique<RubberBandStretcher>(
            m_sampleRate, m_output.size(), std::make_shared<QuietLogger>(),
            m_steadyPitch && m_pitchRatio == 1.0 ? kStretchingOptions : kShiftingOptions, m_timeRatio, m_pitchRatio);
        m_stretcher->setMaxProcessSize(kBlockFrames);
        // Set before the padding, because Stretch already cuts the delay from the output which
        // that silence brings. The padding bypasses Put and so adds nothing to the owed frames.
        m_delayLeft = m_stretcher->getStartDelay();
        for (std::size_t pad = m_stretcher->getPreferredStartPad(); pad > 0; pad -= std::min(pad, kBlockFrames))
            StretchSilence(std::min(pad, kBlockFrames));
    }

    // At most kBlockFrames at a time, the length of the one silent buffer that all channels share.
    void StretchSilence(std::size_t frames) {
        static constexpr std::array<float, kBlockFrames> kSilence{};
        std::array<const float*, kMaxChannels> channels;
        channels.fill(kSilence.data());
        Stretch(channels.data(), frames);
    }

    void Stretch(const float* const* channels, std::size_t frames) {
        // Set before every block, so that new settings take effect while the sound runs.
        m_stretcher->setTimeRatio(m_timeRatio);
        m_stretcher->setPitchScale(m_pitchRatio);
        m_stretcher->process(channels, frames, false);

        // The library reports a negative number when it has finished, which must not become a huge
        // size.
        const auto available = static_cast<std::size_t>(std::max(0, m_stretcher->available()));
        const std::size_t start = Ready();
        std::array<float*, kMaxChannels> tails{};
        for (std::size_t channel = 0; channel < m_output.size(); ++channel) {
            m_output[channel].resize(start + available);
            tails[channel] = m_output[channel].data() + start;
        }
        m_stretcher->retrieve(tails.data(), available);
        // The delay may span several calls: with 1000 frames left and 600 available, all 600 go;
        // of the next 600, 400 go and 200 stay. Earlier output before start is not touched.
        const std::size_t delayed = std::min(m_delayLeft, available);
        DropOutput(start, delayed);
        m_delayLeft -= delayed;
    }

    /// Pushes the rest of the sound out with silence, and cuts the output where the sound ends.
    void Finish() {
        // Rounding can leave slightly less than nothing owed: 99.6 frames owed and 100 taken give
        // -0.4, which counts as 0.
        const auto owed = static_cast<std::size_t>(std::max(0L, std::lround(m_owedFrames)));
        while (m_stretcher && Ready() < owed)
            StretchSilence(kBlockFrames);
        // Whole blocks of silence push out more than is owed, and the surplus is cut here.
        for (std::vector<float>& channel : m_output)
            channel.resize(owed);
        m_ended = true;
    }

    const std::size_t m_sampleRate;
    double m_pitchRatio = 1.0;
    double m_timeRatio = 1.0;
    bool m_halted = false;
    bool m_steadyPitch = false;
    bool m_ended = false;
    // Null while the input is copied through unchanged.
    std::unique_ptr<RubberBandStretcher> m_stretcher;
    std::size_t m_delayLeft = 0;
    double m_owedFrames = 0.0;  ///< What the input so far comes to, less what has been taken.
    std::vector<std::vector<float>> m_output;
};

}  // namespace

std::unique_ptr<PitchKit> PitchKit::Create(int sampleRate, int channels) {
    // The limit on channels also keeps the fixed arrays of channel pointers large enough, and
    // Ready needs at least one channel.
    if (sampleRate < kLowestSampleRate || sampleRate > kHighestSampleRate || channels < 1 || channels > kMaxChannels)
        return nullptr;
    return std::make_unique<StretcherKit>(sampleRate, channels);
}

}  // namespace audio
