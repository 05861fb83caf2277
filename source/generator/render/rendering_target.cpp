/*
 * Renders the phrases of a track into one stereo float target and turns it into a 16-bit wave. A
 * phrase is read from its source, stretched if its speed or pitch asks for it, and low-cut on
 * request; MixPhrase then adds the block at its track position, and Finish limits and converts the
 * result. Preparing works on the phrase's own buffers, but mixing changes the target and its
 * written range, so mixing calls must come one at a time. Growing and finishing rely on that range
 * to leave the silence around it alone.
 */
#include "generator/render/rendering_target.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "host/zel/memory.h"
#include "platform/math/numbers.h"
#include "sound/base/samples.h"
#include "sound/graph/sound_fx.h"
#include "sound/wave/phase_gear_driver.h"

namespace AutoDj::WaveProcessor {
namespace {

using QZSoundLib2017::WaveFormat;
using QZSoundLib2017::WaveTag;

constexpr int kChannels = 2;
constexpr WaveFormat kFloatFormat = audio::MakePlainFormat(WaveTag::Float, kSampleRate, 32, kChannels);
constexpr WaveFormat kPcmFormat = audio::MakePlainFormat(WaveTag::Pcm, kSampleRate, 16, kChannels);

/// Phrases start on, and plain copies hold, whole groups of four frames.
constexpr FrameIndex kFrameGroup = 4;
// Start value of the first written frame. It lies above the end's start value of 0, so an end not
// beyond the first frame means that nothing has been mixed yet.
constexpr FrameIndex kUnwritten = 2147483647;
/// Ten seconds of stereo floats beyond the target's length.
constexpr std::uint64_t kHeadroomBytes = 3528000;
/// Sixty seconds, when a phrase reaches past the target.
constexpr std::size_t kGrowthFrames = 2646000;
/// No route makes a track of a day; such a length comes from broken data.
constexpr std::uint64_t kMaxTargetFrames = std::uint64_t{kSampleRate} * 60 * 60 * 4;

/// Samples converted to 16 bits before their floats' memory is given back: a megabyte of floats.
constexpr std::size_t kConvertedAtOnce = std::size_t{1} << 18;
// The speed and pitch ramps are set anew for each block of this many frames.
constexpr std::size_t kStretchBlockFrames = 512;
// Added to the block's start, so that a ramp is sampled at the middle of the block.
constexpr std::size_t kStretchHalfBlockFrames = 256;
// Bounds the calls made after the input has run out, in case the driver goes on producing sound.
constexpr int kMaxDrainCalls = 100;
// Turns semitones into octaves: 12 semitones become 1, which exp2 makes a frequency ratio of 2.
constexpr float kSemitonesPerOctave = 1.0f / 12.0f;
// A changing gain moves in steps of this many frames.
constexpr std::size_t kGainRampFrames = 512;

// One equalizer setting and how many times in a row it is run over the phrase.
struct LowCutPass {
    int count;
    QZSoundLib2017::EqualizerParameters parameters;
};
constexpr LowCutPass kLowCutPasses[] = {
    {4, {80.0f, 12.0f, -15.0f}},
    {2, {120.0f, 24.0f, -15.0f}},
    {3, {120.0f, 12.0f, -15.0f}},
    {3, {240.0f, 12.0f, 0.0f}},
};
/// A low-cut phrase sounds under the main line.
constexpr float kLowCutGainDb = -0.5f;

// The gain is not set here: Finish takes it from the driver's own parameters.
constexpr QZSoundLib2017::CompressorParameters kLimiter = {
    .attack = 0.01f, .release = 200.0f, .threshold = -10.0f, .ratio = 10.0f, .predelay = 0.0f};
constexpr int kLimiterPasses = 2;

// Frame 1003 becomes 1000.
FrameIndex RoundDownToGroup(FrameIndex frame) {
    return frame / kFrameGroup * kFrameGroup;
}

bool IsStereoPcm16(const WaveFormat& format) {
    return format.Encoding() == WaveTag::Pcm && format.bitsPerSample == 16 && format.channels == kChannels;
}

bool IsUsableSpeed(float speed) {
    return std::isfinite(speed) && speed > 0.0f;
}

// Shared by sources and target, so both turn positions into frames the same way. Results of zero
// or less, and ones that are not a number, give frame 0, since casting a negative float to an
// unsigned type is undefined.
FrameIndex FrameOf(const TrackPositionProvider& positions, std::int32_t offset, float position) {
    const float frame =
        static_cast<float>(offset) + positions.BeatToSeconds(position) * static_cast<float>(kSampleRate);
    return frame > 0.0f ? static_cast<FrameIndex>(frame) : 0;
}

/// The samples of a float target of at least that many bytes, in whole 16-byte vectors.
std::size_t FloatWaveSamples(std::uint64_t bytes) {
    return static_cast<std::size_t>((bytes + 15) / 16 * 16 / sizeof(float));
}

/// 16-bit stereo in whole 16-byte vectors. Only the samples from `first` to `end` can be other than silence. The
/// floats' pages go back to the system as they are converted, so that the two are never held whole together.
QZSoundLib2017::WavePtr ConvertToPcm16(std::span<float> samples, std::size_t first, std::size_t end) {
    // Five samples take 10 bytes and are rounded up to 16.
    const std::size_t bytes = (samples.size() * sizeof(std::int16_t) + 15) / 16 * 16;
    auto result = std::make_shared<QZSoundLib2017::WaveDataImpl>(kPcmFormat, bytes, std::span<const std::byte>{},
                                                                 QZSoundLib2017::WaveWriting::Runs);
    // The same index is used in both buffers, so the silence before the first sound keeps its
    // length. With first equal to end nothing is converted and the wave stays silent.
    for (std::size_t at = first; at < end; at += kConvertedAtOnce) {
        const std::size_t count = std::min(kConvertedAtOnce, end - at);
        QZSoundLib2017::ConvertFloatToInt16(result->GetSamples().subspan(at, count), samples.subspan(at, count));
        // Has to follow the conversion of the same run, as the floats are lost with their pages.
        zel::ForgetPages(samples.data() + at, count * sizeof(float));
    }
    return result;
}

/// The stretcher's input, as far as it has been read.
struct InputCursor {
    std::span<const float> rest;
};

// Gives the stretcher the next samples and moves the cursor past them. The count falls short of
// the request at the end of the input and is 0 from then on.
std::size_t ReadInput(InputCursor& cursor, std::span<float> destination) {
    const std::size_t count = std::min(destination.size(), cursor.rest.size());
    std::copy_n(cursor.rest.begin(), count, destination.begin());
    cursor.rest = cursor.rest.subspan(count);
    return count;
}

void ApplyLowCut(PhraseBlock& block) {
    // One equalizer runs through the whole list in its order and works in place, each pass on the
    // result of the one before: 12 passes in all.
    const auto equalizer = QZSoundLib2017::CreateParamEqDriver(kFloatFormat);
    const std::span<std::byte> bytes = std::as_writable_bytes(std::span(block));
    for (const LowCutPass& pass : kLowCutPasses)
        for (int i = 0; i < pass.count; ++i) {
            equalizer->SetParameters(pass.parameters);
            equalizer->Process(bytes);
        }
}

}  // namespace

FrameIndex TrackData::GetFrameIndex(float position) const {
    return FrameOf(m_positions, m_sampleOffset, position);
}

// The range is in frames of the source, found with the source's own positions and offset, not
// those of the target.
std::pair<FrameIndex, FrameIndex> TrackData::PhraseData::GetSampleRange() const {
    return {source->GetFrameIndex(begin), source->GetFrameIndex(end)};
}

PhraseBlock StretchSamples(std::span<const std::int16_t> source, const QZSoundLib2017::WaveFormat& format,
                           TrackGenerator::Ramp speed, TrackGenerator::Ramp pitch) {
    const std::size_t channels = format.channels;
    std::vector<float> input(source.size());
    QZSoundLib2017::ConvertInt16ToFloat(input, source);

    // The length follows from the mean speed: 1000 frames at a speed going from 1.0 to 1.4 give
    // 833, which the next line rounds down to 832. ReadPhraseSamples has already turned down
    // speeds that would make the divisor zero or the length too great.
    const float frames = static_cast<float>(source.size() / channels) / ((speed.first + speed.second) * 0.5f);
    const auto expected = static_cast<std::size_t>(static_cast<std::int32_t>(frames)) / kFrameGroup * kFrameGroup;
    std::vector<float> output(channels * expected);
    // Counted in samples, not frames, as is the written count below. A source too short for one
    // group leaves it at 0, and then both loops are skipped.
    std::size_t capacity = output.size();

    QZSoundLib2017::PhaseGearDriverImpl driver(static_cast<int>(format.sampleRate), static_cast<int>(channels));
    driver.SetSection1(false, 1.0f, 1.0f);
    driver.SetSection2(false, 0.0f, 0.0f);
    driver.SetSection3(false, 0.0f, 0.0f, false, false);
    driver.SetSteadyPitch(pitch.first == 0.0f && pitch.second == 0.0f);

    InputCursor cursor{input};
    // Holds the cursor by reference, so what the driver pulls also shows up in the loop condition
    // below.
    const QZSoundLib2017::PhaseGearDriverImpl::Pull pull = [&cursor](std::span<float> destination) {
        return ReadInput(cursor, destination);
    };
    const std::size_t block = channels * kStretchBlockFrames;
    std::size_t written = 0;
    bool overrun = false;
    const auto configure = [&] {
        // How far the middle of the coming block lies in the output: with room for 4096 stereo
        // samples, the first block is at 512 / 4096 = 0.125, so a speed from 1 to 2 starts at
        // 1.125. The clamp holds a short last block at the end of the ramp.
        const float at =
            std::clamp(static_cast<float>(written + channels * kStretchHalfBlockFrames) / static_cast<float>(capacity),
                       0.0f, 1.0f);
        // Once the buffer has been doubled, the fraction would fall back to about one half, so the
        // end values are held instead.
        const float s = overrun ? speed.second : speed.first + (speed.second - speed.first) * at;
        const float t = overrun ? pitch.second : pitch.first + (pitch.second - pitch.first) * at;
        driver.SetSection1(true, std::exp2(t * kSemitonesPerOctave), s);
    };
    const auto process = [&] {
        // The last request shrinks to the room left, which keeps the subspan inside the output.
        const std::size_t request = std::min(capacity - written, block);
        const std::size_t produced = driver.Process(pull, std::span(output).subspan(written, request));
        written += produced;
        return produced;
    };

    while (written < capacity && !cursor.rest.empty()) {
        configure();
        process();
        if (written >= capacity) {
            // The buffer filled before the input was seen to run out, so it is doubled and the
            // rest is stretched at the end values of the ramps.
            capacity *= 2;
            output.resize(capacity);
            overrun = true;
        }
    }
    // The driver can still hold sound when the input is used up. It is called until it gives
    // nothing more, the buffer is full or the call limit is reached.
    for (int call = 0; call < kMaxDrainCalls && written < capacity; ++call) {
        configure();
        if (process() == 0)
            break;
    }
    // Drops the part of the buffer that was not written, so the block's size tells MixPhrase how
    // long the phrase really is.
    output.resize(std::min(channels * channels * expected, written));
    return output;
}

std::optional<PhraseBlock> ReadPhraseSamples(const TrackData::PhraseData& phrase, TrackGenerator::Ramp pitch,
                                             TrackGenerator::Ramp speed) {
    const PartSound& sound = phrase.source->GetSound();
    // Parts of another format would be read past their end as stereo 16-bit frames.
    if (!IsStereoPcm16(sound.GetFormat()))
        return std::nullopt;
    auto [first, end] = phrase.GetSampleRange();
    first = RoundDownToGroup(first);
    // The end is held to the sound's length before rounding: a range of 1003 to 2010 in a sound of
    // 2006 frames becomes 1000 to 2004.
    end = RoundDownToGroup(std::min<FrameIndex>(end, sound.GetFrameCount()));
    // Also catches a start beyond the end of the sound, for which the unsigned length below would
    // wrap.
    if (first >= end)
        return std::nullopt;
    // The speed sizes the stretcher's buffer: none that is not positive, nor one that would make a day of sound, and
    // no pitch that is not a number.
    if (!std::isfinite(pitch.first) || !std::isfinite(pitch.second) || !IsUsableSpeed(speed.first) ||
        !IsUsableSpeed(speed.second) || !IsUsableSpeed(speed.first + speed.second) ||
        static_cast<float>(end - first) / ((speed.first + speed.second) * 0.5f) > static_cast<float>(kMaxTargetFrames))
        return std::nullopt;
    std::vector<std::int16_t> source(static_cast<std::size_t>(end - first) * kChannels);
    if (!sound.Read(first, source))
        return std::nullopt;
    // With no change of pitch or speed the stretcher is left out, and the block has exactly as
    // many samples as the source range.
    if (platform::NearlyEqual(pitch.first, 0.0f) && platform::NearlyEqual(pitch.second, 0.0f) &&
        platform::NearlyEqual(speed.first, 1.0f) && platform::NearlyEqual(speed.second, 1.0f)) {
        PhraseBlock block(source.size());
        QZSoundLib2017::ConvertInt16ToFloat(block, source);
        return block;
    }
    return StretchSamples(source, sound.GetFormat(), speed, pitch);
}

std::unique_ptr<RenderingTargetData> RenderingTargetData::Create(std::shared_ptr<const TrackPositionProvider> positions,
                                                                 float length, std::int32_t offset) {
    // Worked out before the positions are moved into the target below.
    const FrameIndex frames = FrameOf(*positions, offset, length);
    if (frames > kMaxTargetFrames)
        return nullptr;
    return std::make_unique<RenderingTargetData>(std::move(positions), offset,
                                                 FloatWaveSamples(frames * sizeof(float) * kChannels + kHeadroomBytes));
}

RenderingTargetData::RenderingTargetData(std::shared_ptr<const TrackPositionProvider> positions, std::int32_t offset,
                                         std::size_t samples)
    : m_positions(std::move(positions)),
      m_sampleOffset(offset),
      m_samples(CreateSilence(samples)),
      m_sampleCount(samples),
      m_firstWritten(kUnwritten) {}

// The memory comes from calloc and must go back through free, not delete[].
void RenderingTargetData::Free::operator()(float* samples) const {
    std::free(samples);
}

RenderingTargetData::SilentFloats RenderingTargetData::CreateSilence(std::size_t samples) {
    // Asks for at least one float, because calloc may return null for a size of zero and that
    // would be taken for a lack of memory.
    SilentFloats silence(static_cast<float*>(std::calloc(std::max<std::size_t>(samples, 1), sizeof(float))));
    if (!silence)
        throw std::bad_alloc();
    return silence;
}

// The new memory is taken before the old is let go, so a failed allocation leaves the target as it
// was. Only the written run is copied, to the same index, and samples must therefore reach at
// least to its end.
void RenderingTargetData::Grow(std::size_t samples) {
    SilentFloats grown = CreateSilence(samples);
    if (m_endWritten > m_firstWritten) {
        const auto first = static_cast<std::size_t>(m_firstWritten) * kChannels;
        const auto end = static_cast<std::size_t>(m_endWritten) * kChannels;
        std::copy(m_samples.get() + first, m_samples.get() + end, grown.get() + first);
    }
    m_samples = std::move(grown);
    m_sampleCount = samples;
}

FrameIndex RenderingTargetData::GetFrameIndex(float position) const {
    return FrameOf(*m_positions, m_sampleOffset, position);
}

void RenderingTargetData::AddPhrase(float position, const TrackData::PhraseData& phrase, bool lowCut,
                                    TrackGenerator::Ramp pitch, TrackGenerator::Ramp speed, TrackGenerator::Ramp gain) {
    // A phrase that cannot be prepared is left out, and the target stays unchanged.
    if (const std::optional<PhraseBlock> block = PreparePhrase(phrase, lowCut, pitch, speed))
        MixPhrase(position, *block, lowCut, gain);
}

std::optional<PhraseBlock> RenderingTargetData::PreparePhrase(const TrackData::PhraseData& phrase, bool lowCut,
                                                              TrackGenerator::Ramp pitch, TrackGenerator::Ramp speed) {
    std::optional<PhraseBlock> block = ReadPhraseSamples(phrase, pitch, speed);
    if (block && lowCut)
        ApplyLowCut(*block);
    return block;
}

void RenderingTargetData::MixPhrase(float position, const PhraseBlock& block, bool lowCut, TrackGenerator::Ramp gain) {
    const std::size_t frames = block.size() / kChannels;
    // The cut of 0.5 dB is a factor of 10 to the power of -0.025, about 0.944.
    const float level = lowCut ? std::pow(10.0f, kLowCutGainDb * 0.05f) : 1.0f;
    const auto destination = static_cast<std::size_t>(RoundDownToGroup(GetFrameIndex(position)));
    // Grows by a minute more than needed, so that the phrases after this one do not each force a
    // new copy.
    if (m_sampleCount / kChannels < destination + frames)
        Grow((destination + frames + kGrowthFrames) * kChannels);

    // Taken after the growth, which replaces the memory that this span points into.
    const std::span<float> target = Samples().subspan(destination * kChannels, frames * kChannels);
    if (platform::NearlyEqual(gain.first, gain.second)) {
        QZSoundLib2017::MixStereoWithEdgeRamps(target, std::span(block).first(frames * kChannels),
                                               {gain.first * level, gain.first * level});
    } else {
        // The gain is fixed at the start of each step: from 0 to 1 over 1024 frames, the first 512
        // get 0 and the rest 0.5, so the end value itself is not reached.
        for (std::size_t at = 0; at < frames; at += kGainRampFrames) {
            const float factor =
                (gain.first + (gain.second - gain.first) * static_cast<float>(at) / static_cast<float>(frames)) * level;
            const std::size_t count = std::min(kGainRampFrames, frames - at) * kChannels;
            QZSoundLib2017::MixStereoWithGains(target.subspan(at * kChannels, count),
                                               std::span<const float>(block).subspan(at * kChannels, count),
                                               {factor, factor});
        }
    }
    // The range spans from the earliest to the latest phrase, with the gaps between them, whatever
    // order they are mixed in.
    m_firstWritten = std::min<FrameIndex>(m_firstWritten, destination);
    m_endWritten = std::max<FrameIndex>(m_endWritten, destination + frames);
}

QZSoundLib2017::WavePtr RenderingTargetData::Finish() {
    if (m_endWritten > m_firstWritten) {
        // Only written frames hold sound, so the target is limited in place.
        const auto written = Samples().subspan(static_cast<std::size_t>(m_firstWritten) * kChannels,
                                               static_cast<std::size_t>(m_endWritten - m_firstWritten) * kChannels);
        const auto limiter = QZSoundLib2017::CreateCompressorDriver(kFloatFormat);
        QZSoundLib2017::CompressorParameters parameters = kLimiter;
        parameters.gain = limiter->GetParameters().gain;
        // The second pass works on the output of the first.
        for (int pass = 0; pass < kLimiterPasses; ++pass) {
            limiter->SetParameters(parameters);
            limiter->Process(std::as_writable_bytes(written));
        }
    }
    // With nothing mixed, the first frame still has its start value and must not be used as an
    // index. An empty run gives a silent wave of the target's full length.
    if (m_endWritten <= m_firstWritten)
        return ConvertToPcm16(Samples(), 0, 0);
    return ConvertToPcm16(Samples(), static_cast<std::size_t>(m_firstWritten) * kChannels,
                          static_cast<std::size_t>(m_endWritten) * kChannels);
}

}  // namespace AutoDj::WaveProcessor
