/*
 * Renders one note by adding an instrument's oscillators into a buffer that grows to hold the
 * longest of them. Each layer pulls frames from a Source, passes them through a Filter if it has
 * one, and scales them by an Envelope. Pitch and cutoff are recalculated only every 16 frames,
 * starting with frame 0, because Source and Filter must be tuned before they give their first
 * frame. Start phases and noise are drawn from a seed made of pitch and layer number, so the same
 * arguments give the same note again.
 */
#include "tools/content/synth/voice.h"

#include <algorithm>
#include <numbers>
#include <random>

#include "tools/content/synth/wavetable.h"

namespace content {
namespace {

using std::numbers::pi;

/// Pitch and filter are worked out once for this many frames.
constexpr size_t kControlFrames = 16;
// Phases are 32-bit fractions of a cycle, so they wrap round by unsigned overflow without a test.
constexpr double kCycle = 4294967296.0;
/// After this many time constants a sound has fallen by 56 dB.
constexpr double kTimeConstantsHeard = 6.5;
// Vibrato grows evenly to its full depth over this time.
constexpr double kVibratoOnsetSeconds = 0.3;
constexpr double kLowestHertz = 10;
constexpr double kHighestHertz = 19000;
constexpr float kUnisonWidth = 0.8f;

// The test for zero comes before the division, so an unused transient may leave its time constant
// at zero.
double At(const Transient& transient, double time) {
    return transient.amount == 0 ? 0 : transient.amount * std::exp(-time / transient.seconds);
}

double At(const Oscillation& oscillation, double time) {
    return oscillation.depth == 0 ? 0 : oscillation.depth * std::sin(2 * pi * oscillation.hertz * time);
}

// Pitch 69 is 440 Hz, and 12 steps double it: 57 gives 220 Hz and 81 gives 880 Hz.
double HertzOf(int pitch) {
    return 440 * std::exp2((pitch - 69) / 12.0);
}

// The signed step in between lets negative cycles wrap: -0.25 becomes the phase of 0.75.
// Converting a negative double straight to an unsigned type is undefined.
std::uint32_t ToPhase(double cycles) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(cycles * kCycle));
}

/// A state-variable filter, which stays stable while its cutoff moves.
class Filter {
public:
    // The clamp keeps the tangent away from its pole at half the sample rate. Resonance is a
    // divisor and must not be zero, and the damping has to be set before the scale that uses it.
    void Tune(double hertz, double resonance) {
        const double g = std::tan(pi * std::clamp(hertz, kLowestHertz, kHighestHertz) / kSampleRate);
        m_g = static_cast<float>(g);
        m_damping = static_cast<float>(1 / resonance);
        m_scale = static_cast<float>(1 / (1 + g * (g + m_damping)));
    }

    Frame Process(FilterKind kind, Frame in) {
        return {Process(kind, in.left, m_left), Process(kind, in.right, m_right)};
    }

private:
    struct State {
        float band = 0, low = 0;
    };

    // Solves one step of the two integrators directly, then stores their new state for the next
    // sample. The band output is multiplied by the damping so that its peak stays at 1 whatever
    // the resonance; the last case is what remains of the input without band and low, the
    // high-pass.
    float Process(FilterKind kind, float in, State& state) const {
        const float band = m_scale * (state.band + m_g * (in - state.low));
        const float low = state.low + m_g * band;
        state = {2 * band - state.band, 2 * low - state.low};
        return kind == FilterKind::Low    ? low
               : kind == FilterKind::Band ? band * m_damping
                                          : in - m_damping * band - low;
    }

    float m_g = 0, m_damping = 0, m_scale = 0;
    State m_left, m_right;
};

/// The unfiltered wave of an oscillator: its detuned copies, spread from left to right.
class Source {
public:
    Source(const Oscillator& oscillator, unsigned seed) : m_oscillator(oscillator), m_random(seed) {
        // Copies with unrelated phases add up in power, so dividing by the root of their number
        // keeps the loudness about the same.
        const float gain = 1 / std::sqrt(static_cast<float>(oscillator.unison));
        for (int i = 0; i < oscillator.unison; ++i) {
            // Three copies get spreads of -1, 0 and 1; a single one gets 0, which also avoids
            // dividing by zero. At -1 the copy is the flattest in pitch, with gains of 1.8 left
            // and 0.2 right.
            const float spread = oscillator.unison > 1 ? 2.0f * i / (oscillator.unison - 1) - 1 : 0;
            m_copies.push_back({.ratio = std::exp2(spread * oscillator.detuneCents / 1200),
                                .gain = Frame{1 - spread * kUnisonWidth, 1 + spread * kUnisonWidth} * gain,
                                .phase = i == 0 ? 0 : static_cast<std::uint32_t>(m_random())});
        }
    }

    // For noise the table stays null, which Next takes as its sign to draw random samples, and the
    // steps stay at zero.
    void Tune(double hertz, double time) {
        if (m_oscillator.wave == Wave::Noise)
            return;
        m_table = &Wavetable::For(m_oscillator.wave, hertz);
        for (Copy& copy : m_copies)
            copy.step = ToPhase(hertz * copy.ratio / kSampleRate);
        m_modulatorStep = ToPhase(hertz * m_oscillator.modulatorRatio / kSampleRate);
        // The modulation depth is in radians, while phases are counted in cycles.
        m_modulationCycles = At(m_oscillator.modulation, time) / (2 * pi);
    }

    Frame Next() {
        const std::uint32_t shift =
            m_modulatorStep == 0 ? 0 : ToPhase(m_modulationCycles * m_sine.At(m_modulatorPhase += m_modulatorStep));
        Frame sum;
        for (Copy& copy : m_copies) {
            sum += copy.gain * (m_table ? m_table->At(copy.phase + shift) : Noise());
            copy.phase += copy.step;
        }
        // Drive acts on the sum of the copies, not on each, so that they distort together.
        return m_oscillator.drive > 0 ? Frame{Saturate(sum.left), Saturate(sum.right)} : sum;
    }

private:
    struct Copy {
        double ratio;
        Frame gain;
        std::uint32_t phase;
        std::uint32_t step = 0;
    };

    float Noise() { return static_cast<float>(m_random()) * (2.0f / std::mt19937::max()) - 1; }

    // The curve bends towards -1 and 1 without passing them: a driven sample of 1 gives 0.71.
    float Saturate(float sample) const {
        const float driven = sample * static_cast<float>(m_oscillator.drive);
        return driven / std::sqrt(1 + driven * driven);
    }

    const Oscillator& m_oscillator;
    const Wavetable& m_sine = Wavetable::For(Wave::Sine, kHighestHertz);
    const Wavetable* m_table = nullptr;
    std::mt19937 m_random;
    std::vector<Copy> m_copies;
    std::uint32_t m_modulatorPhase = 0;
    std::uint32_t m_modulatorStep = 0;
    double m_modulationCycles = 0;
};

// The level of a layer over time. With a release, the note holds for its given length and then
// dies away; without one, it lasts for its attack and decay whatever length was asked for.
class Envelope {
public:
    Envelope(const Oscillator& oscillator, double seconds)
        : m_oscillator(oscillator),
          m_attackFrames(std::max<size_t>(ToFrames(oscillator.attack), 1)),
          m_heldFrames(std::max<size_t>(ToFrames(seconds), 1)),
          m_decay(DecayPerFrame(oscillator.decay)),
          m_release(oscillator.release ? DecayPerFrame(*oscillator.release) : 1) {}

    size_t Frames() const {
        // A release of 0.2 s adds 1.3 s after the held part.
        return m_oscillator.release ? m_heldFrames + ToFrames(*m_oscillator.release * kTimeConstantsHeard)
                                    : m_attackFrames + ToFrames(m_oscillator.decay * kTimeConstantsHeard);
    }

    /// Frames must be asked for in order.
    float At(size_t frame) {
        constexpr float kSettled = 1e-6f;
        // Stopping at a tiny value keeps the product from shrinking on into denormal numbers.
        if (frame >= m_attackFrames && m_decayed > kSettled)
            m_decayed *= m_decay;
        if (frame >= m_heldFrames)
            m_released *= m_release;
        const float sustain = static_cast<float>(m_oscillator.sustain);
        const float swell = m_oscillator.swells ? Progress(frame, m_heldFrames) : 1;
        // The level falls from 1 towards the sustain: with a sustain of 0.3 and half of the decay
        // left, it is 0.65. The swell is squared, so halfway through the held time it is a
        // quarter.
        return Progress(frame, m_attackFrames) * (sustain + (1 - sustain) * m_decayed) * m_released * swell * swell;
    }

private:
    static float Progress(size_t frame, size_t frames) {
        return frame >= frames ? 1 : static_cast<float>(frame) / static_cast<float>(frames);
    }

    const Oscillator& m_oscillator;
    size_t m_attackFrames, m_heldFrames;
    float m_decay, m_release;
    float m_decayed = 1, m_released = 1;
};

void AddLayer(Audio& note, const Oscillator& oscillator, int pitch, double seconds, unsigned seed) {
    Source source(oscillator, seed);
    Envelope envelope(oscillator, seconds);
    Filter filter;
    const size_t start = ToFrames(oscillator.delay);
    const size_t frames = envelope.Frames();
    const double hertz = oscillator.fixedHertz.value_or(HertzOf(pitch) * oscillator.ratio);
    // The buffer only grows, so a short layer does not cut off a longer one that was added before
    // it.
    note.resize(std::max(note.size(), start + frames));

    for (size_t i = 0; i < frames; ++i) {
        if (i % kControlFrames == 0) {
            const double time = static_cast<double>(i) / kSampleRate;
            const double progress = std::min(time / seconds, 1.0);
            // The bend dies away from its full amount at the start, while the glide grows in a
            // straight line and reaches its full amount at the end of the held time. Time counts
            // from the layer's own start, after its delay.
            const double semitones = At(oscillator.bend, time) + oscillator.glide * progress +
                                     At(oscillator.vibrato, time) * std::min(time / kVibratoOnsetSeconds, 1.0);
            source.Tune(std::clamp(hertz * std::exp2(semitones / 12), kLowestHertz, kHighestHertz), time);
            const double octaves =
                At(oscillator.sweep, time) + oscillator.rise * progress + At(oscillator.wobble, time);
            // The sweep, rise and wobble add up in octaves: a cutoff of 1000 Hz with a sum of 1
            // becomes 2000 Hz.
            if (oscillator.filter != FilterKind::None)
                filter.Tune(oscillator.cutoff * std::exp2(octaves), oscillator.resonance);
        }
        Frame frame = source.Next();
        if (oscillator.filter != FilterKind::None)
            frame = filter.Process(oscillator.filter, frame);
        note[start + i] += frame * (envelope.At(i) * static_cast<float>(oscillator.gain));
    }
}

}  // namespace

Audio RenderNote(const Instrument& instrument, int pitch, double seconds) {
    Audio note;
    // Each pitch has 256 seeds to itself: the layers of pitch 60 take 15361, 15362 and so on, so
    // that they do not share random phases.
    unsigned seed = static_cast<unsigned>(pitch) << 8;
    for (const Oscillator& oscillator : instrument.oscillators)
        AddLayer(note, oscillator, pitch, seconds, ++seed);
    return note;
}

}  // namespace content
