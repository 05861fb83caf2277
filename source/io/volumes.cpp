/*
 * Turns volumes of 0 to 30 into gains and limits for the sound device's limiters, and walks the
 * headphones step by step towards a chosen loudness. The volumes behind GetOutputVolumes are the
 * shared state: ApplyOutputVolumes writes them, and GetOutputLevels reads them back through the
 * decibel tables. The headphone ramp ends in the same path, since a change of step is applied as a
 * headphone volume. A climb over several steps needs repeated calls of UpdateHeadphoneVolume.
 */
#include "io/volumes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/zel/time.h"
#include "io/input.h"
#include "sound/banks/overstride_sound.h"

namespace IOUtility {
namespace {

/// Decibels by volume. Stored settings mean exactly these levels, the odd ones included.
using Attenuations = std::array<float, kMaxOutputVolume + 1>;
constexpr Attenuations kSoundAttenuations = {192, 45, 43, 41, 39, 37, 35, 33, 31, 29, 27, 25, 24, 23, 22, 21,
                                             20,  19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6};
constexpr Attenuations kWooferAttenuations = {192, 30, 28, 27, 26, 25, 24, 23.22F, 21, 20, 19, 18, 17, 16, 15, 14,
                                              13,  12, 11, 10, 9,  8,  7,  6,      5,  4,  3,  2,  1,  0,  0};
constexpr Attenuations kHeadphoneAttenuations = {192, 40, 38, 36, 34, 32, 30, 28.26F, 24, 22, 20, 18, 17, 16, 15, 14,
                                                 13,  12, 11, 10, 9,  8,  7,  6,      5,  4,  3,  2,  1,  0,  0};
// The factors are amplitudes, so 20 dB make a factor of ten.
constexpr float kDecadesPerDecibel = 0.05F;
/// The limit lies 3 dB below the gain.
constexpr float kHeadroomDecades = 0.15F;

constexpr int kSpeakerLimiters[] = {0, 3};
constexpr int kWooferLimiter = 1;
constexpr int kHeadphoneLimiter = 2;

// Indexed by step: step 1 gives volume 6, which is 30 dB down, and step 10 gives volume 21, which
// is 8 dB down.
constexpr std::array<int, kMaxHeadphoneStep + 1> kHeadphoneVolumeOfStep = {0, 6, 8, 10, 12, 14, 16, 18, 19, 20, 21};
constexpr std::int64_t kRampStepMs = 301;

// For 20 dB the gain is 0.1 and the limit about 0.071. The 192 dB of volume 0 leave a tiny factor,
// not an exact zero.
LimiterLevel Attenuate(float decibels) {
    const float decades = decibels * kDecadesPerDecibel;
    return {std::pow(10.0F, -decades), std::pow(10.0F, -kHeadroomDecades - decades)};
}

}  // namespace

OutputVolumes& GetOutputVolumes() {
    static OutputVolumes volumes;
    return volumes;
}

// The lookups throw for a volume outside 0 to 30, so code that writes through GetOutputVolumes has
// to keep that range.
OutputLevels GetOutputLevels() {
    const OutputVolumes& volumes = GetOutputVolumes();
    return {Attenuate(kSoundAttenuations.at(volumes.sound)), Attenuate(kWooferAttenuations.at(volumes.woofer)),
            Attenuate(kHeadphoneAttenuations.at(IsHeld(Switch::Recorder) ? 0 : volumes.headphone))};
}

void ApplyOutputVolumes(int sound, int woofer, int headphone) {
    const auto limit = [](int volume) { return std::clamp(volume, 0, kMaxOutputVolume); };
    // Stored first, because GetOutputLevels works from the stored volumes. The headphone volume is
    // kept even while a recorder mutes it.
    GetOutputVolumes() = {limit(sound), limit(woofer), limit(headphone)};

    auto& device = Sound::GetSoundDevice();
    const OutputLevels levels = GetOutputLevels();
    for (const int limiter : kSpeakerLimiters)
        device.SetLimiter(limiter, levels.speakers.gain, levels.speakers.limit);
    device.SetLimiter(kWooferLimiter, levels.woofer.gain, levels.woofer.limit);
    device.SetLimiter(kHeadphoneLimiter, levels.headphones.gain, levels.headphones.limit);
}

void ApplyOutputVolumes(int sound, int woofer) {
    ApplyOutputVolumes(sound, woofer, GetOutputVolumes().headphone);
}

HeadphoneVolumeRamp& GetHeadphoneVolumeRamp() {
    static HeadphoneVolumeRamp ramp;
    return ramp;
}

void SetHeadphoneVolume(int step) {
    GetHeadphoneVolumeRamp().targetStep = std::clamp(step, kMinHeadphoneStep, kMaxHeadphoneStep);
    UpdateHeadphoneVolume();
}

void UpdateHeadphoneVolume() {
    HeadphoneVolumeRamp& ramp = GetHeadphoneVolumeRamp();
    if (!ramp.enabled)
        return;
    if (!IsHeld(Switch::Headphones) || IsHeld(Switch::Recorder)) {
        if (ramp.currentStep != 0)
            SetCurrentHeadphoneStep(0);
        // Headphones that are plugged in again therefore start towards step 1, not towards the
        // earlier choice.
        ramp.targetStep = kMinHeadphoneStep;
        return;
    }
    // Leaving silence needs no wait. After a rise the next move waits 301 ms, but a fall does not
    // renew the wait, so falls can follow on successive calls.
    const bool mayMove = ramp.currentStep == 0 || zel_time_tick_msec() - ramp.lastIncreaseMs >= kRampStepMs;
    if (mayMove && ramp.currentStep != ramp.targetStep)
        SetCurrentHeadphoneStep(ramp.currentStep + (ramp.targetStep > ramp.currentStep ? 1 : -1));
}

void SetCurrentHeadphoneStep(int step) {
    HeadphoneVolumeRamp& ramp = GetHeadphoneVolumeRamp();
    if (step > ramp.currentStep)
        ramp.lastIncreaseMs = zel_time_tick_msec();
    const bool silent = step == 0 || IsHeld(Switch::Recorder);
    // Keeps the step within 0 to 10, as the table lookup below has no range check.
    ramp.currentStep = silent ? 0 : std::clamp(step, kMinHeadphoneStep, kMaxHeadphoneStep);
    ApplyOutputVolumes(GetOutputVolumes().sound, GetOutputVolumes().woofer, kHeadphoneVolumeOfStep[ramp.currentStep]);
}

}  // namespace IOUtility
