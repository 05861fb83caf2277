/*
 * Changes the pitch and speed of a stretch by running the track through a phase gear driver. The
 * whole stretch is rendered into one buffer, mixed with the dry sound if asked, and stored in one
 * call. Pitch, speed and mix arrive as curves over progress: constants from the chart, of which a
 * knob can replace one. An empty curve lets the render skip that part of the work.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "sound/base/samples.h"
#include "sound/rfx/appliers/appliers.h"
#include "sound/wave/phase_gear_driver.h"

namespace QZSoundLibRfx {
namespace {

enum class PitchAndSpeedTarget : std::uint32_t { None = 0, Mix = 1, Semitones = 2, Speed = 3 };

/// A value by the progress through a stretch, 0 to 1. An empty one means no change.
using Curve = std::function<float(float)>;

struct Curves {
    Curve pitch, speed, mix;
};

Curve ConstantUnless(float value, float neutral) {
    // Written as a negated comparison, so that a NaN also counts as no change.
    if (!(std::abs(value - neutral) > std::numeric_limits<float>::epsilon()))
        return {};
    return [value](float) { return value; };
}

Curves ConstantCurves(const PitchShifterPGParams& params) {
    // The neutral values are 0 semitones, speed 1 and a mix of 100 percent, which is the processed
    // sound alone.
    return {ConstantUnless(params.semitones, 0), ConstantUnless(params.speed, 1), ConstantUnless(params.mix, 100)};
}

float EvaluateKnobCurve(const TabParamAssign& assign, KnobCurve curve, float position, float undriven) {
    const auto found = std::ranges::find_if(curve, [&](const KnobCurveSegment& segment) {
        return static_cast<float>(segment.start) <= position && position < static_cast<float>(segment.end);
    });
    // Segments do not include their end, so the curve's very last position lies in none of them.
    // Such a position takes the last segment's end level.
    const KnobCurveSegment& segment = found == curve.end() ? curve.back() : *found;
    if (!segment.drivesParams)
        return undriven;
    const float done = found == curve.end() ? 1 : (position - static_cast<float>(segment.start)) / segment.length;
    // Maps the level onto the assigned range: from -12 to 12, a start level of 0.25 with a delta
    // of 0.5 is at 0.5 halfway through, which gives 0.
    return assign.min + (assign.max - assign.min) * (segment.startLevel + segment.levelDelta * done);
}

/// Fills `output` from the track at `start`, as far as the kit gives anything; gives the number of frames.
std::size_t RunPhaseGear(std::span<Frame> output, const SourceTrack& source, std::int64_t start, const Curve& pitch,
                         const Curve& speed) {
    // A new driver for each call, so no sound from an earlier stretch remains in it.
    QZSoundLib2017::PhaseGearDriverImpl driver(kFramesPerSecond, kChannels);
    driver.SetSection2(false, 0, 0);
    driver.SetSection3(false, 0, 0, false, false);
    // Moves `start` on with each frame it hands out, so successive calls continue through the
    // track. It counts samples, not frames, and gives fewer than asked, down to 0, at the track's
    // end.
    const auto pull = [&](std::span<float> samples) {
        std::size_t count = 0;
        while (count + kChannels <= samples.size() && start < source.FrameCount()) {
            const Frame frame = source.At(start++) * QZSoundLib2017::kInt16ToFloat;
            samples[count++] = frame.left;
            samples[count++] = frame.right;
        }
        return count;
    };

    std::size_t produced = 0;
    while (produced < output.size()) {
        // Progress is measured in output frames and read once per chunk, so pitch and speed change
        // in steps of up to one block.
        const float progress = static_cast<float>(produced) / static_cast<float>(output.size());
        // Twelve semitones double the pitch factor and -12 halve it.
        driver.SetSection1(pitch || speed, pitch ? std::exp2(pitch(progress) / 12) : 1, speed ? speed(progress) : 1);
        std::array<float, kBlockFrames * kChannels> chunk;
        // Limits the last chunk to the room left in `output`.
        const std::size_t wanted = std::min(chunk.size(), (output.size() - produced) * kChannels);
        const std::size_t count = driver.Process(pull, std::span(chunk).first(wanted));
        // Less than one whole frame means the driver has run dry; going on would loop without
        // progress.
        if (count < kChannels)
            break;
        for (std::size_t i = 0; i + 1 < count; i += kChannels)
            output[produced++] = Frame{chunk[i], chunk[i + 1]} * INT16_MAX;
    }
    return produced;
}

/// Renders the frames from `start` to `end`, both included.
void RenderPitchAndSpeed(const RenderPass& pass, std::int64_t start, std::int64_t end, const Curves& curves) {
    // The end is itself rendered, so it is cut to the track's last frame: with 1000 frames, 900 to
    // 1200 becomes 900 to 999, which is 100 frames.
    end = std::min(end, pass.source.FrameCount() - 1);
    if (end < start)
        return;
    std::vector<Frame> output(end - start + 1);
    std::size_t count = RunPhaseGear(output, pass.source, start, curves.pitch, curves.speed);
    if (curves.mix) {
        // At another speed the dry part goes through the kit too, so that both stay in time.
        std::vector<Frame> dry(output.size());
        if (curves.speed)
            count = std::min(count, RunPhaseGear(dry, pass.source, start, {}, curves.speed));
        else
            pass.source.Read(start, dry);
        // Mixes only as far as both parts reach. Progress is exactly 1 on the last frame, and a
        // single frame uses 0 to avoid dividing by zero. The factor turns percent into a fraction.
        for (std::size_t i = 0; i < count; ++i) {
            const float progress = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
            output[i] = Mix(dry[i], output[i], curves.mix(progress) * 0.01f);
        }
    }
    pass.output.StoreOutputBlock(start, output);
}

}  // namespace

void ApplyFxPitchShifterPg(const RenderPass& pass, const EffectSegment& segment, const PitchShifterPGParams& params) {
    RenderPitchAndSpeed(pass, segment.start, segment.end, ConstantCurves(params));
}

void ApplyKnobPitchShifterPg(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                             const PitchShifterPGParams& params) {
    const std::int64_t start = curve.front().start;
    const std::int64_t end = curve.back().end;
    const auto following = [&](float undriven) -> Curve {
        // `undriven` is copied because it ends with the outer call. The rest is held by reference,
        // so these curves must not outlive this function.
        return [&, undriven](float progress) {
            const float position = static_cast<float>(start) + static_cast<float>(end - start) * progress;
            return EvaluateKnobCurve(assign, curve, position, undriven);
        };
    };
    // Begins with the chart's constants, then replaces the one the knob drives. That curve is
    // never empty, so its part of the work is done even where its value is neutral.
    Curves curves = ConstantCurves(params);
    switch (static_cast<PitchAndSpeedTarget>(assign.target)) {
        // Without a target the chart's constants are still rendered, whereas an unknown target
        // renders nothing.
        case PitchAndSpeedTarget::None: break;
        case PitchAndSpeedTarget::Mix: curves.mix = following(params.mix); break;
        case PitchAndSpeedTarget::Semitones: curves.pitch = following(params.semitones); break;
        case PitchAndSpeedTarget::Speed: curves.speed = following(params.speed); break;
        default: return;
    }
    RenderPitchAndSpeed(pass, start, end, curves);
}

}  // namespace QZSoundLibRfx
