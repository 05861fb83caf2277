#pragma once

#include <array>
#include <cstdint>

// The audio effects that a chart defines. Every block of values is in the order of its row and is
// stored as read; ranges and clamping are the track effector's business. `wet` is in percent.
namespace NYLTYPES {

struct FilterValues {
    float wet = 0, minFreq = 0, maxFreq = 0, q = 0;
};
struct BitCrusherValues {
    float wet = 0;
    int32_t step = 0;
};
struct ShortRepeatValues {
    int32_t count = 0;
    float wet = 0, beats = 0, decay = 0, gate = 0, fade = 0;
};
struct ShortRepeat2Values : ShortRepeatValues {
    float preRollBeats = 0;
};
struct TranceGaterValues {
    float wet = 0;
    int32_t steps = 0;
    float beats = 0;
};
struct FlangerValues {
    float wet = 0, delayMs = 0, cyclesPerMeasure = 0;
    int32_t depth = 0;
    float stages = 0;
};
struct TapeScratchValues {
    float wet = 0, slowdown = 0, seconds = 0;
};
struct TapeScratch2Values {
    float wet = 0, slowdown = 0, stopBeats = 0, restartBeats = 0, spinUpBeats = 0;
};
struct SideChainValues {
    float wet = 0, beats = 0;
    int32_t attack = 0, hold = 0, release = 0;
};
struct WobblerValues {
    int32_t filterType = 0, shape = 0;
    float wet = 0, freqA = 0, freqB = 0, cyclesPerBeat = 0, q = 0;
};
struct PitchShifterValues {
    float wet = 0, semitones = 0;
};
struct PitchShifterPGValues {
    float mix = 0, semitones = 0, speed = 0;
};

enum class TabEffectKind : int32_t { None = 0, LowPass = 1, HighPass = 2, BitCrusher = 3 };

/// A row of "#TAB EFFECT INFO": an effect that lasers drive. Only the block of its kind is filled.
struct TabEffectInfo {
    TabEffectKind kind = TabEffectKind::None;
    FilterValues lowPass;
    FilterValues highPass;
    BitCrusherValues bitCrusher;
};

enum class FxEffectKind : int32_t {
    None = 0,
    ShortRepeat = 1,
    TranceGater = 2,
    Flanger = 3,
    TapeScratch = 4,
    SideChain = 5,
    Wobbler = 6,
    BitCrusher = 7,
    ShortRepeat2 = 8,
    PitchShifter = 9,
    TapeScratch2 = 10,
    LowPass = 11,
    HighPass = 12,
    PitchShifterPG = 13,
};

/// An entry of "#FXBUTTON EFFECT INFO": two effect slots. There is one block per kind, not per
/// slot, so two slots of one kind share their values.
struct FxEffectInfo {
    std::array<FxEffectKind, 2> kind{};
    ShortRepeatValues shortRepeat;
    ShortRepeat2Values shortRepeat2;
    TranceGaterValues tranceGater;
    FlangerValues flanger;
    TapeScratchValues tapeScratch;
    TapeScratch2Values tapeScratch2;
    SideChainValues sideChain;
    WobblerValues wobbler;
    BitCrusherValues bitCrusher;
    PitchShifterValues pitchShifter;
    FilterValues lowPass;
    FilterValues highPass;
    PitchShifterPGValues pitchShifterPG;
};

/// A row of "#TAB PARAM ASSIGN INFO": the knobs sweep parameter `param` from `valueA` to `valueB`.
struct TabParamAssign {
    int32_t index = 0;
    int32_t param = 0;
    float valueA = 0;
    float valueB = 0;
};

}  // namespace NYLTYPES
