/*
 * Adds echo and reverb to a dry mix, frame by frame, from mono sends. Both are built from
 * ring-buffer delay lines that are read before they are written, so a sample comes out as many
 * pushes later as the line is long. The echo crosses between two lines; the reverb passes three
 * all-pass lines in series and then eight lines that feed each other. All state is local to a
 * call, so a tail is cut at the end of the mix.
 */
#include "tools/content/synth/space.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace content {
namespace {

class DelayLine {
public:
    // At least one sample, so that reading and pushing have a slot even when the length comes to
    // zero frames.
    explicit DelayLine(size_t frames) : m_samples(std::max<size_t>(frames, 1)) {}

    float Output() const { return m_samples[m_position]; }
    void Push(float sample) {
        m_samples[m_position] = sample;
        if (++m_position == m_samples.size())
            m_position = 0;
    }

    /// Uses the line as an all-pass filter, which smears a click and keeps its colour.
    float Diffuse(float sample) {
        constexpr float kDiffusion = 0.6f;
        // A single 1 sent into an empty line comes out as -0.6 at once, 0.64 one line length later
        // and 0.384 after another.
        const float delayed = Output();
        const float stored = sample + delayed * kDiffusion;
        Push(stored);
        return delayed - stored * kDiffusion;
    }

private:
    std::vector<float> m_samples;
    size_t m_position = 0;
};

/// A gentle low-pass filter; `share` is how much of each new sample it lets in.
struct Smoother {
    float value = 0;
    float operator()(float sample, float share) { return value += (sample - value) * share; }
};

}  // namespace

void AddEcho(Audio& mix, std::span<const float> send, std::span<float> reverbSend, double seconds) {
    constexpr float kFeedback = 0.5f, kBrightness = 0.4f, kIntoReverb = 0.3f;
    DelayLine left(ToFrames(seconds)), right(ToFrames(seconds));
    Smoother tone;
    for (size_t i = 0; i < mix.size(); ++i) {
        const Frame echo{left.Output(), right.Output()};
        // Only the left line takes the send; the right one repeats it at half level, and that
        // returns to the left at a quarter. The filter sits in this loop, so each round trip is
        // duller.
        left.Push(tone(send[i] + echo.right * kFeedback + kFloor, kBrightness));
        right.Push(echo.left * kFeedback);
        mix[i] += echo;
        reverbSend[i] += echo.Mid() * kIntoReverb;
    }
}

void AddReverb(Audio& mix, std::span<const float> send, double seconds) {
    // Primes, so that no two lines ring together.
    constexpr std::array<size_t, 8> kLineFrames = {1087, 1283, 1531, 1789, 2063, 2357, 2687, 3001};
    constexpr std::array<size_t, 3> kDiffuserFrames = {149, 379, 613};
    constexpr float kBrightness = 0.62f, kRumble = 0.035f, kReturn = 0.3f;
    constexpr size_t kLines = kLineFrames.size();

    std::vector<DelayLine> lines(kLineFrames.begin(), kLineFrames.end());
    std::vector<DelayLine> diffusers(kDiffuserFrames.begin(), kDiffuserFrames.end());
    std::array<float, kLines> losses{};
    // Each pass costs a line its share of the 60 dB: where the decay lasts 100 times the line's
    // length, 0.6 dB. Longer lines lose more per pass, so all fade at the same rate.
    for (size_t n = 0; n < kLines; ++n)
        losses[n] = FromDecibels(-60.0 * static_cast<double>(kLineFrames[n]) / (seconds * kSampleRate));

    std::array<Smoother, kLines> tones{};
    Smoother rumble;
    for (size_t i = 0; i < mix.size(); ++i) {
        float in = send[i] - rumble(send[i] + kFloor, kRumble) + 2 * kFloor;
        for (DelayLine& diffuser : diffusers)
            in = diffuser.Diffuse(in);

        std::array<float, kLines> out;
        for (size_t n = 0; n < kLines; ++n)
            out[n] = tones[n](lines[n].Output(), kBrightness) * losses[n];
        // A reflection about the mean mixes the lines without adding energy.
        const float reflection = std::accumulate(out.begin(), out.end(), 0.0f) * (2.0f / kLines);
        for (size_t n = 0; n < kLines; ++n)
            lines[n].Push(in + out[(n + 1) % kLines] - reflection);
        mix[i] += Frame{out[0] - out[2] + out[4] - out[6], out[1] - out[3] + out[5] - out[7]} * kReturn;
    }
}

}  // namespace content
