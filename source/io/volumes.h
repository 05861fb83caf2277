#pragma once

#include <cstdint>

namespace IOUtility {

inline constexpr int kMaxOutputVolume = 30;
inline constexpr int kMinHeadphoneStep = 1;
inline constexpr int kMaxHeadphoneStep = 10;

/// Each from 0, which mutes, to 30.
struct OutputVolumes {
    int sound = 0;
    int woofer = 0;
    int headphone = 0;
};

/// As last applied.
OutputVolumes& GetOutputVolumes();

/// Linear factors.
struct LimiterLevel {
    float gain;
    float limit;
};

struct OutputLevels {
    LimiterLevel speakers;
    LimiterLevel woofer;
    LimiterLevel headphones;
};

/// What those volumes come to. The headphones stay silent while a recorder is plugged in.
OutputLevels GetOutputLevels();

/// Keeps the volumes and sets the sound device's limiters by them.
void ApplyOutputVolumes(int sound, int woofer, int headphone);
/// The same, keeping the headphone volume.
void ApplyOutputVolumes(int sound, int woofer);

/// Brings the headphones up gently to the step that the player chose. Step 0 is silence.
struct HeadphoneVolumeRamp {
    /// The operator's sound pages stop the ramp while they set steps themselves.
    bool enabled = true;
    int currentStep = 0;
    int targetStep = kMinHeadphoneStep;
    std::int64_t lastIncreaseMs = 0;
};

HeadphoneVolumeRamp& GetHeadphoneVolumeRamp();

/// Sets the target, limited to 1..10. Without headphones it falls back to 1.
void SetHeadphoneVolume(int step);
/// Moves at most one step towards the target.
void UpdateHeadphoneVolume();
/// Sets the step at once.
void SetCurrentHeadphoneStep(int step);

}  // namespace IOUtility
