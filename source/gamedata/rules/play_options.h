#pragma once

#include <cstdint>

// Scroll speed, timing offsets and the gauge switch. The player has one set of speeds and offsets for each cabinet
// type. Main thread only.

/// At login: gives a player who is new to this cabinet type the other type's options, or else those of the settings.
void InitPlayOptions();

/// The hi-speed multiplier.
double GetPlayOptionHiSpeedRate();
void SetPlayOptionHiSpeedRate(double rate);
/// The fixed lane speed; 0 for none.
int GetPlayOptionHiSpeed();
void SetPlayOptionHiSpeed(int laneSpeed);

namespace gamedata {

/// Offset A moves what is drawn. One notch of it is this much, and four steps.
inline constexpr int kPlayOffsetANotch = 2500;
inline constexpr int kPlayOffsetStepsPerNotch = 4;

}  // namespace gamedata

// Each setter keeps an offset and its steps alike.
int GetPlayOffsetA();
void SetPlayOffsetA(int offset);
int GetPlayOffsetAStep();
void SetPlayOffsetAStep(int steps);
/// Offset B moves the judgement, in notches.
int GetPlayOffsetB();
void SetPlayOffsetB(int offset);
int GetPlayOffsetBStep();
void SetPlayOffsetBStep(int steps);

/// Whether offset A is chosen in steps, which are milliseconds, instead of notches.
bool IsPlayOptionSwitch1On();

namespace gamedata {

void SetPlayOptionSwitch1(bool on);

}  // namespace gamedata

/// The same for offset B.
bool IsPlayOptionSwitch2On();

namespace gamedata {

void SetPlayOptionSwitch2(bool on);

enum class GaugeSwitch : std::int32_t {
    Normal = 0,
    Excessive = 1,
    ExcessiveWithBackup = 2,  ///< Falls back to the normal gauge; needs a listed start type.
};

}  // namespace gamedata

/// Always normal, and not to be changed, in the skill analyzer and a megamix battle.
gamedata::GaugeSwitch GetPlayerSettingSwitchState();
void SetPlayerSettingSwitchState(gamedata::GaugeSwitch state);
