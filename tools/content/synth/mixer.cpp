/*
 * Mixes a list of strokes into one stereo buffer. Each stroke takes its rendered note from a
 * cache, already at the instrument's level, is scaled by velocity and ducking, and is added to the
 * dry mix and, in mono, to two send buffers. The pump curve must be complete before the first
 * stroke is mixed, because a stroke can be ducked by one that stands later in the list. Echo runs
 * before reverb since it also writes into the reverb's send, and the rumble filter comes last so
 * that it works on the sum.
 */
#include "tools/content/synth/mixer.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "tools/content/synth/mastering.h"
#include "tools/content/synth/space.h"
#include "tools/content/synth/voice.h"

namespace content {
namespace {

/// Renders each different note once, at its instrument's level. Music repeats itself, so this is most of the speed.
class NoteCache {
public:
    // Velocity and start are not part of the key, as Mix applies them itself. The instrument
    // counts by address, so it must stay in place and unchanged while the cache lives. Map nodes
    // do not move, so a returned reference survives later insertions.
    const Audio& Get(const Stroke& stroke) {
        const auto [note, isNew] = m_notes.try_emplace({stroke.instrument, stroke.pitch, ToFrames(stroke.length)});
        if (isNew) {
            const Instrument& instrument = *stroke.instrument;
            const float gain = GainOf(instrument);
            note->second = RenderNote(instrument, stroke.pitch, stroke.length);
            for (Frame& frame : note->second)
                frame = Frame{frame.left * (1 - instrument.pan), frame.right * (1 + instrument.pan)} * gain;
        }
        return note->second;
    }

private:
    // One trial note at the centre pitch sets the gain for all pitches of an instrument, so
    // loudness differences between its notes remain. A wanted amplitude of 0.1 and a measured 0.25
    // give a gain of 0.4; a silent trial gives 0 instead of a division by zero.
    float GainOf(const Instrument& instrument) {
        constexpr double kTrialSeconds = 0.6, kMomentSeconds = 0.1;
        const auto [gain, isNew] = m_gains.try_emplace(&instrument);
        if (isNew) {
            const Audio trial = RenderNote(instrument, instrument.centre.value_or(0), kTrialSeconds);
            const float loudness = Loudness(trial, kMomentSeconds);
            gain->second = loudness > 0 ? FromDecibels(instrument.level) / loudness : 0;
        }
        return gain->second;
    }

    std::map<std::tuple<const Instrument*, int, size_t>, Audio> m_notes;
    std::map<const Instrument*, float> m_gains;
};

/// For each frame, from 0 to 1, how much room the pumping instruments ask for.
std::vector<float> PumpCurve(std::span<const Stroke> strokes, size_t frames) {
    const size_t fall = ToFrames(0.004), recovery = ToFrames(0.2);
    std::vector<float> curve(frames);
    for (const Stroke& stroke : strokes) {
        const size_t start = ToFrames(stroke.start);
        for (size_t i = 0; stroke.instrument->pumps && i < recovery && start + i < frames; ++i) {
            const float recovered = static_cast<float>(i) / static_cast<float>(recovery);
            const float fallen = std::min(static_cast<float>(i) / static_cast<float>(fall), 1.0f);
            // The 4 ms rise avoids a click, and the smooth recovery is down to 0.5 after 100 ms.
            // Taking the maximum keeps overlapping pumps from adding up beyond 1.
            curve[start + i] = std::max(curve[start + i], fallen * (1 - recovered * recovered * (3 - 2 * recovered)));
        }
    }
    return curve;
}

/// Modulated and driven waves are not always centred on zero.
void RemoveRumble(Audio& audio) {
    constexpr float kShare = 0.002f;  // A corner near 14 Hz.
    Frame rumble;
    for (Frame& frame : audio) {
        frame += rumble * -1;
        rumble += frame * kShare;
        rumble += Frame{kFloor, kFloor};
    }
}

}  // namespace

Audio Mix(std::span<const Stroke> strokes, const Room& room, double seconds) {
    Audio mix(ToFrames(seconds));
    std::vector<float> reverbSend(mix.size()), echoSend(mix.size());
    const std::vector<float> pump = PumpCurve(strokes, mix.size());

    NoteCache notes;
    for (const Stroke& stroke : strokes) {
        const Audio& note = notes.Get(stroke);
        const float duck = stroke.instrument->duck, reverb = stroke.instrument->reverb, echo = stroke.instrument->echo;
        const size_t start = ToFrames(stroke.start);
        // A note is cut at the end of the mix; a stroke that starts beyond it gives an end below
        // its start, and the loop does not run.
        const size_t end = std::min(start + note.size(), mix.size());
        for (size_t i = start; i < end; ++i) {
            const Frame frame = note[i - start] * (stroke.velocity * (1 - duck * pump[i]));
            mix[i] += frame;
            reverbSend[i] += frame.Mid() * reverb;
            echoSend[i] += frame.Mid() * echo;
        }
    }
    if (room.echoSeconds > 0)
        AddEcho(mix, echoSend, reverbSend, room.echoSeconds);
    if (room.reverbSeconds > 0)
        AddReverb(mix, reverbSend, room.reverbSeconds);
    RemoveRumble(mix);
    return mix;
}

}  // namespace content
