/*
 * Brings finished audio to a loudness under a peak ceiling, and shapes its ends. Master measures
 * the loudest stretch, scales the sound by one gain and then limits it, so heavy limiting can
 * leave it below the level asked for. The other functions fold a tail into a loop, fade the ends
 * and trim silence.
 */
#include "tools/content/synth/mastering.h"

#include <algorithm>

namespace content {
namespace {

float PeakOf(Frame frame) {
    return std::max(std::abs(frame.left), std::abs(frame.right));
}

/// The whole sound is known, so the gain can start to fall before a peak without delaying anything.
void Limit(Audio& audio, float ceiling) {
    const float attack = DecayPerFrame(0.002), release = DecayPerFrame(0.06);
    constexpr float kNegligible = 1e-6f;
    const auto eased = [](float cut, float factor) { return cut > kNegligible ? cut * factor : 0.0f; };

    std::vector<float> cuts(audio.size());
    float cut = 0;
    // Going backwards lets a cut build up ahead of its peak. With a ceiling of 1, a peak of 2
    // needs a cut of 0.5, which fades towards earlier frames.
    for (size_t i = audio.size(); i-- > 0;)
        cuts[i] = cut = std::max(eased(cut, attack), 1 - ceiling / std::max(PeakOf(audio[i]), ceiling));
    cut = 0;
    for (size_t i = 0; i < audio.size(); ++i) {
        // The cut never drops below what the first pass asked for, and it recovers more slowly
        // after a peak.
        cut = std::max(eased(cut, release), cuts[i]);
        audio[i] = audio[i] * (1 - cut);
    }
}

}  // namespace

float Loudness(const Audio& audio, double seconds) {
    const auto power = [&](size_t i) {
        return (audio[i].left * audio[i].left + audio[i].right * audio[i].right) / 2.0;
    };
    const size_t window = ToFrames(seconds);
    double sum = 0, most = 0;
    for (size_t i = 0; i < audio.size(); ++i) {
        // A running sum: the frame that leaves the window is taken off as a new one enters. Audio
        // shorter than the window is still divided by the whole window, and so counts as quieter.
        sum += power(i) - (i >= window ? power(i - window) : 0);
        most = std::max(most, sum);
    }
    return static_cast<float>(std::sqrt(most / static_cast<double>(window)));
}

void Master(Audio& audio, double level, double seconds, float ceiling) {
    const float loudness = Loudness(audio, seconds);
    // Silence has no gain that would reach the level, and dividing by it must be avoided.
    if (loudness == 0)
        return;
    const float gain = FromDecibels(level) / loudness;
    for (Frame& frame : audio)
        frame = frame * gain;
    Limit(audio, ceiling);
}

void FoldIntoLoop(Audio& audio, size_t frames) {
    // The modulo wraps a tail longer than the loop more than once: with 100 frames, frame 250 is
    // added to frame 50.
    for (size_t i = frames; i < audio.size(); ++i)
        audio[i % frames] += audio[i];
    audio.resize(frames);
}

void Fade(Audio& audio, double inSeconds, double outSeconds) {
    const auto ramp = [&](auto frame, double seconds) {
        const size_t frames = std::min(ToFrames(seconds), audio.size());
        for (size_t i = 0; i < frames; ++i, ++frame)
            *frame = *frame * (static_cast<float>(i) / static_cast<float>(frames));
    };
    ramp(audio.begin(), inSeconds);
    // The reversed iterator makes the same ramp a fade-out that ends on a silent last frame.
    ramp(audio.rbegin(), outSeconds);
}

void TrimSilence(Audio& audio) {
    const float inaudible = FromDecibels(-56);
    constexpr double kFadeSeconds = 0.01;
    while (audio.size() > 1 && PeakOf(audio.back()) < inaudible)
        audio.pop_back();
    Fade(audio, 0, kFadeSeconds);
}

}  // namespace content
