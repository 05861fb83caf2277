/*
 * Imitates a tape that slows to a halt and, in one mode, runs up to speed again. While stopping,
 * input is recorded and read back with each frame held longer and longer; for the restart, the
 * same buffer is overwritten with a snapshot of the source ahead. Progress lives in m_motion, so a
 * Begin method must run before each new effect, and the one matching the Process method that
 * follows.
 */
#include "sound/rfx/dsp/tape.h"

#include <algorithm>

namespace QZSoundLibRfx {
namespace {

constexpr int kLongestSeconds = 2;
constexpr int kRecordingFrames = kLongestSeconds * kFramesPerSecond + 2 * kBlockFrames;
constexpr float kMostSlowdown = 10;

float ToFrames(float seconds) {
    return Clamp(seconds, kLeastSetting, kLongestSeconds) * kFramesPerSecond;
}

void KeepDryPart(Block& block, float wet) {
    for (Frame& frame : block)
        frame = frame * (1 - wet);
}

}  // namespace

Tape::Tape() : m_recording(kRecordingFrames) {}

void Tape::BeginStop() {
    // The index advances before the first frame is played, so -1 makes playback begin at recorded
    // frame 0.
    m_motion = {.readIndex = -1};
}

void Tape::BeginStopStart() {
    m_motion = {};
}

void Tape::ProcessTapeStopBlock(Block& block, const TapeScratchParams& params) {
    const float length = ToFrames(params.seconds);
    // The time no longer advances here, so with the same length later blocks stay silenced too.
    if (static_cast<float>(m_motion.elapsed + kBlockFrames) >= length)
        KeepDryPart(block, WetFraction(params.wet));
    else
        SlowDown(block, WetFraction(params.wet), Clamp(params.slowdown, 1, kMostSlowdown), length);
}

void Tape::ProcessTapeStopStartBlock(Block& block, const SourceTrack& source, std::int64_t position,
                                     const StopStartSettings& settings) {
    const float wet = WetFraction(settings.wet);
    const float slowdown = Clamp(settings.slowdown, 1, kMostSlowdown);
    const float stopLength = ToFrames(settings.stopSeconds);
    const float spinUpLength = ToFrames(settings.spinUpSeconds);
    const auto restart = static_cast<float>(Truncate(AtLeast(settings.restartSeconds, 0) * kFramesPerSecond));
    const auto blockEnd = static_cast<float>(m_motion.elapsed + kBlockFrames);

    // With a stop of 600 frames, a restart at 1000 and a spin-up of 400, blocks ending before 600
    // slow down, those up to 1000 are muted, those up to 1400 spin up, and later ones pass
    // unchanged.
    if (blockEnd < std::min(restart, stopLength))
        return SlowDown(block, wet, slowdown, stopLength);
    if (blockEnd > restart + spinUpLength)
        return;

    if (blockEnd <= restart) {
        KeepDryPart(block, wet);
    } else if (m_motion.plannedFrames == 0) {
        source.Read(position, m_recording);
        SpinUp(block, wet, slowdown, spinUpLength, PlanSpinUp(slowdown, spinUpLength));
    } else {
        SpinUp(block, wet, slowdown, spinUpLength, 0);
    }
    // SlowDown counts its own frames, which is why its branch returns before this.
    m_motion.elapsed += kBlockFrames;
}

void Tape::SlowDown(Block& block, float wet, float slowdown, float length) {
    Motion& motion = m_motion;
    std::ranges::copy(block, m_recording.begin() + motion.elapsed);
    for (Frame& frame : block) {
        if (motion.hold < 1)
            motion.hold += static_cast<float>(motion.readIndex++) * slowdown / length + 1;
        motion.endGain = 1 - static_cast<float>(motion.elapsed++) / length;
        frame = Mix(frame, Recorded(motion.readIndex) * motion.endGain, wet);
        motion.hold -= 1;
    }
}

/// Counts the frames that the spin-up will play, so that it ends where the track is by then. Gives the hold left.
float Tape::PlanSpinUp(float slowdown, float length) {
    // Runs the holds of the spin-up in reverse, from short to long, since only their number
    // matters here.
    float hold = 0;
    for (float frame = 0; frame < length; ++frame) {
        if (hold < 1) {
            ++m_motion.plannedFrames;
            hold += frame * slowdown / length + 1;
        }
        hold -= 1;
    }
    return hold;
}

void Tape::SpinUp(Block& block, float wet, float slowdown, float length, float hold) {
    Motion& motion = m_motion;
    for (Frame& frame : block) {
        const auto progress = static_cast<float>(motion.spinUpFrame++);
        const float gain = std::min(progress / length * (1 - motion.endGain) + motion.endGain, 1.0f);
        if (hold < 1) {
            ++motion.spinUpIndex;
            // Past the planned length the sum would drop below 1, so the hold is kept at normal
            // speed.
            hold = std::max((length - progress) * slowdown / length + 1 + hold, 1.0f);
        }
        hold -= 1;
        // With length 1000 and 400 planned frames, reading runs from about 600 to 1000, where the
        // live track will be when the spin-up ends.
        frame = Mix(frame, Recorded(Truncate(length) - motion.plannedFrames + motion.spinUpIndex) * gain, wet);
    }
}

Frame Tape::Recorded(int index) const {
    return m_recording[std::clamp(index, 0, kRecordingFrames - 1)];
}

}  // namespace QZSoundLibRfx
