#pragma once

#include <array>
#include <cstdint>
#include <variant>

// The effects' parameters, as a chart gives them; each effect clamps its own. `wet` and `mix` are in percent.
namespace QZSoundLibRfx {

enum class EffectKind : std::int32_t {
    Unassigned = -1,
    None = 0,
    ChangeTrack = 1,
    BitCrusher = 2,
    ShortRepeat = 3,
    ShortRepeat2 = 4,
    TranceGater = 5,
    Flanger = 6,
    TapeScratch = 7,
    TapeScratch2 = 8,
    SideChain = 9,
    Wobbler = 10,
    PitchShifter = 11,
    LowPass = 12,
    HighPass = 13,
    PitchShifterPG = 14,
    OriginalEffect = 15,  ///< The span is taken from the song's own effect wave.
};

enum class TabEffectType : std::int32_t { None = 0, LowPass = 1, HighPass = 2, BitCrusher = 3, DrivesFxParams = 4 };

enum class FilterType : std::uint32_t { LowPass = 0, HighPass = 1, BandPass = 2 };
enum class WobblerShape : std::uint32_t { SawUp = 0, SawDown = 1, Sine = 2, Triangle = 3, Square = 4 };

struct FilterParams {
    float wet, minFreq, maxFreq, q;
};

struct BitCrusherParams {
    float wet;
    std::int32_t step;
};

struct ShortRepeatParams {
    std::uint32_t count;
    float wet, beats, decay, gate, fade;
};

struct ShortRepeat2Params {
    ShortRepeatParams repeat;
    float preRollBeats;
};

/// One level per step; 31 is full.
using GatePattern = std::array<std::uint32_t, 32>;

inline constexpr GatePattern DefaultTranceGateTable = [] {
    GatePattern pattern{};
    for (std::size_t step = 0; step < pattern.size(); ++step)
        pattern[step] = step % 2 == 0 ? 32 : 4;
    return pattern;
}();

struct TranceGaterParams {
    float wet;
    std::uint32_t steps;
    float beats;
    GatePattern pattern = DefaultTranceGateTable;
};

struct FlangerParams {
    float wet, delayMs, cyclesPerMeasure;
    std::uint32_t depth;
    float stages;
};

struct TapeScratchParams {
    float wet, slowdown, seconds;
};

struct TapeScratch2Params {
    float wet, slowdown, stopBeats, restartBeats, spinUpBeats;
};

struct SideChainParams {
    float wet, beats;
    std::uint32_t attack, hold, release;
};

struct WobblerParams {
    FilterType filterType;
    WobblerShape shape;
    float wet, freqA, freqB, cyclesPerBeat, q;
};

struct PitchShifterParams {
    float wet, semitones;
};

struct PitchShifterPGParams {
    float mix, semitones, speed;
};

using EffectParams = std::variant<std::monostate, FilterParams, BitCrusherParams, ShortRepeatParams, ShortRepeat2Params,
                                  TranceGaterParams, FlangerParams, TapeScratchParams, TapeScratch2Params,
                                  SideChainParams, WobblerParams, PitchShifterParams, PitchShifterPGParams>;

/// Which parameter of an FX effect the knob sweeps (0 for none; each effect numbers its own), and over what range.
struct TabParamAssign {
    std::uint32_t target = 0;
    float min = 0;
    float max = 0;
};

}  // namespace QZSoundLibRfx
