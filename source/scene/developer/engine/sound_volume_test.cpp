/*
 * Measures the audio passing five tees and draws the levels as text, while the knobs tune a
 * six-band equalizer. The callbacks set in Init reduce each block to peaks and sums and merge them
 * into the meters under a lock; Draw copies the meters and empties their current windows, so these
 * cover the time between two draws while the totals go on growing. The callbacks hold a pointer to
 * the page, so Term must run before the page is destroyed. The equalizer bands live in a static
 * array outside the page object and reach the device one at a time, when Update changes one.
 */
#include "scene/developer/engine/sound_volume_test.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "io/input.h"
#include "io/volumes.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/text/font_ex.h"
#include "scene/developer/page_controls.h"
#include "sound/banks/overstride_sound.h"

namespace DustmereTest {

namespace {

using IOUtility::Knob;

/// The tee of each meter: the main mix, then the front, centre, rear and side outputs.
constexpr int kTees[] = {0, 2, 3, 4, 5};
constexpr int kParameters = 3;
constexpr int kSelections = SoundVolumeTest::kBands * kParameters;
constexpr float kIntegerScale = 1.0f / (1 << 23);
constexpr int kIntegerShift = 8;
constexpr float kBarScale = 3200;
// About -3 dB when put through Decibels.
constexpr float kMixLimit = 0.70794576f;
constexpr float kFrequencyStep = 1.1f;
constexpr float kBandwidthStep = 0.5f;
constexpr float kGainStep = 0.25f;
constexpr float kMinFrequency = 80, kMaxFrequency = 16000;
constexpr float kMinBandwidth = 1, kMaxBandwidth = 36;
constexpr float kMinGain = -15, kMaxGain = 15;
/// The monitor's text: its style, and the characters that it is written in but for the meters' bars.
constexpr std::string_view kMonitorStyle = "[sz:24][f:4][ol:4][olc:0]";
constexpr std::string_view kMonitorCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !%()+-./:|";
constexpr int kTextX = 10;
constexpr int kTextY = 1800;

// Full scale, 1, gives 0 dB and 0.5 gives about -6.02 dB. Silence gives negative infinity, so a
// meter without a signal has no finite value to print.
float Decibels(float amplitude) {
    return 20 * std::log10(amplitude);
}

// Builds four bars for one channel: peak, average, limit and, for reference, full scale. Lengths
// are linear in amplitude, not in decibels: a peak of 0.5 becomes 1600 beside the reference of
// 3200.
std::string BarLine(char side, float peak, float average, float limit) {
    return FormatString(
        "[sx:100]%c [c:ff0][sx:%d][sy:100]■[/sy][/sx]|[/c][br:-20]%c [c:0f0][sx:%d]■[/sx]|[/c][br:-20]"
        "%c [c:f00][sx:%d][sy:1]■[/sy][/sx]|LIMIT[/c][br:-20]%c [sx:%d][sy:1]■[/sy][/sx]|\n"_sjis,
        side, static_cast<int>(peak * kBarScale), side, static_cast<int>(average * kBarScale), side,
        static_cast<int>(limit * kBarScale), side, static_cast<int>(kBarScale));
}

}  // namespace

void SoundVolumeTest::PrepareGlyphs() {
    // The style goes in front of the characters because Draw opens its text with the same style;
    // the two must stay alike for the prepared glyphs to be the ones drawn.
    FontEx::GetStaticFontSet().PrepareGlyphs(std::string(kMonitorStyle).append(kMonitorCharacters));
}

// Keeps sums and frames apart instead of averages, so that blocks of unequal length weigh
// correctly. A sum of 10 over 100 frames and one of 90 over 300 frames give 100 / 400 = 0.25,
// where the mean of the two averages would be 0.2.
void SoundVolumeTest::Window::Add(const Window& block) {
    peakLeft = std::max(peakLeft, block.peakLeft);
    peakRight = std::max(peakRight, block.peakRight);
    sumLeft += block.sumLeft;
    sumRight += block.sumRight;
    frames += block.frames;
}

std::array<SoundVolumeTest::Band, SoundVolumeTest::kBands>& SoundVolumeTest::GetEqualizer() {
    static std::array<Band, kBands> bands = {
        {{400, 12, 0}, {1200, 12, 0}, {6000, 12, 0}, {400, 12, 0}, {1200, 12, 0}, {6000, 12, 0}}};
    return bands;
}

// Samples alternate left and right, so an even index is left. Bytes at the end that do not fill a
// sample are ignored, and an empty block gives a window of zeros. The samples are copied out with
// memcpy because a byte span promises no alignment for a float or an integer.
SoundVolumeTest::Window SoundVolumeTest::Measure(std::span<const std::byte> samples, bool floatSamples) {
    constexpr std::size_t kSampleBytes = 4;
    Window window;
    const std::size_t count = samples.size() / kSampleBytes;
    window.frames = static_cast<std::uint32_t>(count / 2);
    for (std::size_t i = 0; i < count; ++i) {
        float amplitude = 0;
        if (floatSamples) {
            std::memcpy(&amplitude, samples.data() + i * kSampleBytes, kSampleBytes);
        } else {
            std::int32_t sample = 0;
            std::memcpy(&sample, samples.data() + i * kSampleBytes, kSampleBytes);
            // The shift keeps the sign and drops the low eight bits. 0x40000000 becomes 0x400000,
            // which is 4194304, and the scale of 1 / 8388608 turns that into 0.5.
            amplitude = static_cast<float>(sample >> kIntegerShift) * kIntegerScale;
        }
        amplitude = std::abs(amplitude);
        float& peak = i % 2 == 0 ? window.peakLeft : window.peakRight;
        peak = std::max(peak, amplitude);
        (i % 2 == 0 ? window.sumLeft : window.sumRight) += amplitude;
    }
    return window;
}

std::string SoundVolumeTest::MeterBlock(Window window, float limit) {
    // Avoids a division by zero when no block has arrived since the last draw. The sums hold
    // absolute values, so the averages below are mean absolute levels, not RMS.
    window.frames = std::max<std::uint32_t>(window.frames, 1);
    const float averageLeft = window.sumLeft / static_cast<float>(window.frames);
    const float averageRight = window.sumRight / static_cast<float>(window.frames);
    return FormatString("PEAK: L%8.4fdB R%8.4fdB ", Decibels(window.peakLeft), Decibels(window.peakRight)) +
           FormatString(" AVG: L%8.4fdB R%8.4fdB \n", Decibels(averageLeft), Decibels(averageRight)) +
           BarLine('L', window.peakLeft, averageLeft, limit) + BarLine('R', window.peakRight, averageRight, limit);
}

void SoundVolumeTest::OnTap(int meter, std::span<const std::byte> samples, bool floatSamples) {
    // Measured before the lock is taken, so the lock is held just for the two additions and Draw
    // waits little.
    const Window block = Measure(samples, floatSamples);
    const std::scoped_lock lock(m_meterLock);
    m_meters[meter].current.Add(block);
    m_meters[meter].total.Add(block);
}

void SoundVolumeTest::Init() {
    auto& device = Sound::GetSoundDevice();
    for (int meter = 0; meter < kTaps; ++meter) {
        // Tee 0 is read as float samples and the other tees as integers; the wrong choice would
        // misread the same four bytes.
        const bool floatSamples = kTees[meter] == 0;
        device.SetTapCallback(kTees[meter], [this, meter, floatSamples](std::span<const std::byte> samples) {
            OnTap(meter, samples, floatSamples);
        });
    }
}

void SoundVolumeTest::Term() {
    auto& device = Sound::GetSoundDevice();
    for (const int tee : kTees)
        device.SetTapCallback(tee, {});
    // A block that is rendering may still call the old callbacks; it has finished once the device can be locked.
    const Sound::SoundDevice::RenderLock wait(device);
}

bool SoundVolumeTest::Update() {
    // One index runs over all 18 fields, three to a band. Selection 7 is band index 2, shown as EQ
    // 3, and parameter 1, its bandwidth.
    m_selection = developer::WrapIndex(m_selection + IOUtility::GetKnobDelta(Knob::Left), kSelections);
    if (const int delta = IOUtility::GetKnobDelta(Knob::Right)) {
        const int band = m_selection / kParameters;
        Band& entry = GetEqualizer()[band];
        switch (m_selection % kParameters) {
            case 0:
                // Frequency moves by a ratio, so a tick is the same musical interval at any pitch:
                // two ticks up from 400 give 484, and a negative delta divides. Bandwidth and gain
                // move by fixed steps.
                entry.center = std::clamp(entry.center * std::pow(kFrequencyStep, static_cast<float>(delta)),
                                          kMinFrequency, kMaxFrequency);
                break;
            case 1:
                entry.bandwidth = std::clamp(entry.bandwidth + kBandwidthStep * delta, kMinBandwidth, kMaxBandwidth);
                break;
            default: entry.gain = std::clamp(entry.gain + kGainStep * delta, kMinGain, kMaxGain); break;
        }
        // The device counts bands from 1, the array from 0.
        Sound::GetSoundDevice().SetEqualizer(band + 1, entry.center, entry.bandwidth, entry.gain);
    }
    return developer::IsBackCombination();
}

void SoundVolumeTest::Draw() {
    std::array<Meter, kTaps> meters;
    {
        // Copying and clearing under one lock means no block is lost or counted twice between
        // them. The text is then formatted from the copy, without holding up the audio thread.
        const std::scoped_lock lock(m_meterLock);
        meters = m_meters;
        for (Meter& meter : m_meters)
            meter.current = {};
    }
    const IOUtility::OutputLevels levels = IOUtility::GetOutputLevels();
    // In the order of kOutputs and of meters 1 to 4: the front and side outputs share the speaker
    // limit, the centre has the woofer's and the rear the headphones'.
    const float limits[] = {levels.speakers.limit, levels.woofer.limit, levels.headphones.limit, levels.speakers.limit};
    constexpr const char* kOutputs[] = {" -  FRONT_OUT:", " - CENTER_OUT:", " -   REAR_OUT:", " -   SIDE_OUT:"};
    std::string text = std::string(kMonitorStyle) + " -- MONITOR --\nCURRENT: \n";
    text += " -  CURRENT:" + MeterBlock(meters[0].current, kMixLimit) + "\n";
    text += " -    TOTAL:" + MeterBlock(meters[0].total, kMixLimit) + "\n  \n";
    for (int output = 0; output < 4; ++output)
        text += kOutputs[output] + MeterBlock(meters[output + 1].current, limits[output]) + "\n";
    text += "\n--EQ SET-- (Press F9 Key)  (Press F9+K to BYPASS) \n\n";
    // Inverts the split made in Update, so the field that the right knob changes is the one in
    // red.
    const auto colour = [&](int band, int parameter) {
        return band * kParameters + parameter == m_selection ? "[c:f33]" : "[c:fff]";
    };
    for (int band = 0; band < kBands; ++band) {
        const Band& entry = GetEqualizer()[band];
        text +=
            FormatString("%sEQ %d: %sCenter %6.2fHz / %sBand %3.2fsemitone / %sGain %3.2f\n", "[c:fff]", band + 1,
                         colour(band, 0), entry.center, colour(band, 1), entry.bandwidth, colour(band, 2), entry.gain);
    }
    text += "\n";
    FontSet& font = FontEx::GetStaticFontSet();
    if (!font.IsCreated())
        return;
    qz2d::TextOptions options;
    options.vAlign = QZ2D::Anchor::End;
    font.DrawText(kTextX, kTextY, developer::kPageTextPriority, text, options);
}

}  // namespace DustmereTest
