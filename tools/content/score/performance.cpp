/*
 * Renders a range of a score's notes to mastered audio. Play turns ticks into seconds and mixes
 * the strokes, asking for extra time in which they ring out. Perform fades that tail away, while
 * PerformLoop folds it back onto the start.
 */
#include "tools/content/score/performance.h"

#include "tools/content/synth/mastering.h"
#include "tools/content/synth/mixer.h"

namespace content {
namespace {

constexpr double kRingOutSeconds = 2;
constexpr double kLoudnessSeconds = 3;
/// Notes stop a little short, so that a repeated one is heard to start again.
constexpr double kHeldShare = 0.92;
constexpr int kEchoTicks = kTicksPerQuarter * 3 / 4;

Audio Play(const Score& score, int from, int to) {
    const double start = score.Seconds(from);
    std::vector<Stroke> strokes;
    for (const Note& note : score.notes) {
        if (note.tick >= from && note.tick < to) {
            const double length = note.length * score.SectionAt(note.tick).TickSeconds() * kHeldShare;
            strokes.push_back({note.instrument, note.pitch, score.Seconds(note.tick) - start, length, note.velocity});
        }
    }
    // The echo keeps one time throughout, taken from the preview section's tempo: 36 ticks at 120
    // quarters a minute are 0.375 seconds.
    const Room room{score.reverbSeconds, kEchoTicks * score.GetSection(score.preview, {}).TickSeconds()};
    return Mix(strokes, room, score.Seconds(to) - start + kRingOutSeconds);
}

}  // namespace

Audio Perform(const Score& score, double level, float ceiling) {
    Audio audio = Play(score, 0, score.EndTick());
    Master(audio, level, kLoudnessSeconds, ceiling);
    Fade(audio, 0, kRingOutSeconds);
    return audio;
}

Audio PerformLoop(const Score& score, int from, int to, double level, float ceiling) {
    Audio audio = Play(score, from, to);
    FoldIntoLoop(audio, ToFrames(score.Seconds(to) - score.Seconds(from)));
    // Mastering follows the fold, because the added tail can raise peaks that the limiter has to
    // catch.
    Master(audio, level, kLoudnessSeconds, ceiling);
    return audio;
}

}  // namespace content
