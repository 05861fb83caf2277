/*
 * Reads and writes the play options in the player's parameters, where the current app mode picks
 * the record. The option setters go through Set, which clamps the value and marks the record set;
 * copied and starting values go through Store, which writes the value alone. An offset is stored
 * twice, as itself and in steps, and its setters write both. The gauge switch is kept elsewhere,
 * in two fields of the player settings.
 */
#include "gamedata/rules/play_options.h"

#include <algorithm>
#include <limits>

#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/stage/stage_rules.h"
#include "platform/config.h"

namespace {

using gamedata::Param::PlayOption;

// The rate is stored as a whole number: 2.5 becomes 250,000,000.
constexpr double kRateScale = 100'000'000.0;

// The default argument is worked out at each call, so leaving `wlk` out follows the current app
// mode. Passing its opposite reaches the other cabinet type's record.
gamedata::ParamIndex PlaceOf(PlayOption option, bool wlk = IsAppModeWLK()) {
    return gamedata::Param::PlayOptionOf(
        wlk ? gamedata::ParamRecord::PlayOptionsWLK : gamedata::ParamRecord::PlayOptionsQXR, option);
}

int Get(PlayOption option) {
    return gamedata::GetPlayerParam(PlaceOf(option));
}

/// Values come from the service, so a product may exceed what is stored.
void Set(PlayOption option, std::int64_t value) {
    using Limits = std::numeric_limits<std::int32_t>;
    gamedata::SetPlayerParam(PlaceOf(option),
                             static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max())));
    gamedata::SetPlayerParam(PlaceOf(PlayOption::IsSet), 1);
}

void Store(PlayOption option, int value, bool wlk = IsAppModeWLK()) {
    gamedata::SetPlayerParam(PlaceOf(option, wlk), value);
}

/// The other cabinet type's options, as they stand, when it has any.
bool CopyOtherCabinetsOptions() {
    const bool other = !IsAppModeWLK();
    // An unset record has nothing worth copying; false sends the caller on to the settings.
    if (gamedata::GetPlayerParam(PlaceOf(PlayOption::IsSet, other)) == 0)
        return false;
    // Goes by index up to Count, so an option added before Count is copied with no change here.
    for (int index = 0; index < static_cast<int>(PlayOption::Count); ++index) {
        const auto option = static_cast<PlayOption>(index);
        Store(option, gamedata::GetPlayerParam(PlaceOf(option, other)));
    }
    return true;
}

/// The settings' starting values; the steps and the switches start from nothing.
void StartFromSettings() {
    const PlayerSettings& settings = gamedata::GetPlayerSettings();
    Store(PlayOption::HiSpeedRate, static_cast<int>(settings.hiSpeed));
    Store(PlayOption::LaneSpeed, static_cast<int>(settings.laneSpeed));
    Store(PlayOption::OffsetA, static_cast<int>(settings.drawAdjust));
    Store(PlayOption::OffsetB, gamedata::GetPlayerParam(gamedata::Param::StartingOffsetB));
    for (const PlayOption cleared :
         {PlayOption::OffsetAStep, PlayOption::OffsetBStep, PlayOption::FineOffsetA, PlayOption::FineOffsetB})
        Store(cleared, 0);
    // Store does not mark the record, so it is done here. Without it the next InitPlayOptions
    // would put the settings' values over the player's changes.
    Store(PlayOption::IsSet, 1);
}

bool HasFixedGauge() {
    return CurrentGameMode() == gamedata::GameMode::SkillAnalyzer ||
           CurrentGameMode() == gamedata::GameMode::MegamixBattle;
}

}  // namespace

void InitPlayOptions() {
    // Deriving the steps marks the record set, so a record without steps, a new one too, keeps what it holds.
    if (Get(PlayOption::HasSteps) == 0) {
        SetPlayOffsetA(GetPlayOffsetA());
        SetPlayOffsetB(GetPlayOffsetB());
        Store(PlayOption::HasSteps, 1);
    }
    if (Get(PlayOption::IsSet) == 0 && !CopyOtherCabinetsOptions())
        StartFromSettings();
}

double GetPlayOptionHiSpeedRate() {
    return Get(PlayOption::HiSpeedRate) / kRateScale;
}

// The stored value is a 32-bit integer, so Set holds rates above about 21.47 at that limit. Digits
// beyond the eighth decimal are cut off.
void SetPlayOptionHiSpeedRate(double rate) {
    Set(PlayOption::HiSpeedRate, static_cast<std::int64_t>(rate * kRateScale));
}

int GetPlayOptionHiSpeed() {
    return Get(PlayOption::LaneSpeed);
}

void SetPlayOptionHiSpeed(int laneSpeed) {
    Set(PlayOption::LaneSpeed, laneSpeed);
}

int GetPlayOffsetA() {
    return Get(PlayOption::OffsetA);
}

// Steps are cut toward zero: an offset of 5000 gives 5000 * 4 / 2500 = 8 steps, and 1000 gives 1.
// The product is made in 64 bits so that it cannot overflow before Set clamps it.
void SetPlayOffsetA(int offset) {
    Set(PlayOption::OffsetA, offset);
    Set(PlayOption::OffsetAStep,
        std::int64_t{offset} * gamedata::kPlayOffsetStepsPerNotch / gamedata::kPlayOffsetANotch);
}

int GetPlayOffsetAStep() {
    return Get(PlayOption::OffsetAStep);
}

// Divides first, so the offset lands on whole notches: 7 steps give 1 notch, which is 2500, while
// the 7 stays stored as the step count. From -3 to 3 steps the offset is 0.
void SetPlayOffsetAStep(int steps) {
    Set(PlayOption::OffsetAStep, steps);
    Set(PlayOption::OffsetA, std::int64_t{steps / gamedata::kPlayOffsetStepsPerNotch} * gamedata::kPlayOffsetANotch);
}

int GetPlayOffsetB() {
    return Get(PlayOption::OffsetB);
}

// The offset is already in notches, so 3 gives 12 steps.
void SetPlayOffsetB(int offset) {
    Set(PlayOption::OffsetB, offset);
    Set(PlayOption::OffsetBStep, std::int64_t{offset} * gamedata::kPlayOffsetStepsPerNotch);
}

int GetPlayOffsetBStep() {
    return Get(PlayOption::OffsetBStep);
}

// Only whole notches reach the offset: 7 steps give 1, and -7 give -1.
void SetPlayOffsetBStep(int steps) {
    Set(PlayOption::OffsetBStep, steps);
    Set(PlayOption::OffsetB, steps / gamedata::kPlayOffsetStepsPerNotch);
}

bool IsPlayOptionSwitch1On() {
    return Get(PlayOption::FineOffsetA) != 0;
}

namespace gamedata {

void SetPlayOptionSwitch1(bool on) {
    Set(PlayOption::FineOffsetA, on);
}

}  // namespace gamedata

bool IsPlayOptionSwitch2On() {
    return Get(PlayOption::FineOffsetB) != 0;
}

namespace gamedata {

void SetPlayOptionSwitch2(bool on) {
    Set(PlayOption::FineOffsetB, on);
}

}  // namespace gamedata

// The backup is reported only under a listed start type; elsewhere the same settings read as
// Excessive.
gamedata::GaugeSwitch GetPlayerSettingSwitchState() {
    const PlayerSettings& settings = gamedata::GetPlayerSettings();
    if (HasFixedGauge() || settings.gaugeOption != 1)
        return gamedata::GaugeSwitch::Normal;
    const bool backup = settings.arsOption != 0 && IsListedStartType(CurrentStartType());
    return backup ? gamedata::GaugeSwitch::ExcessiveWithBackup : gamedata::GaugeSwitch::Excessive;
}

void SetPlayerSettingSwitchState(gamedata::GaugeSwitch state) {
    // A fixed gauge or a state outside the enum leaves the settings untouched.
    if (HasFixedGauge() || state < gamedata::GaugeSwitch::Normal || state > gamedata::GaugeSwitch::ExcessiveWithBackup)
        return;
    PlayerSettings& settings = gamedata::GetPlayerSettings();
    settings.gaugeOption = state != gamedata::GaugeSwitch::Normal;
    // The backup choice is left alone when the gauge goes to Normal or the start type is not
    // listed, so it is still there when it applies again.
    if (state != gamedata::GaugeSwitch::Normal && IsListedStartType(CurrentStartType()))
        settings.arsOption = state == gamedata::GaugeSwitch::ExcessiveWithBackup;
}
