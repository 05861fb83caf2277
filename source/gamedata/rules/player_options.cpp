/*
 * Turns the player's stored options into what holds at present, and stores new choices. Options
 * that depend on a rule, an account link or an event share one test between getter and setter:
 * while it fails, reading gives off or 0 and writing is dropped, so the earlier choice survives.
 * The others go straight to the parameters.
 */
#include "gamedata/rules/player_options.h"

#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/switches/event_params.h"

namespace {

constexpr int kDefaultEarlyColor = 2;
constexpr int kDefaultLateColor = 1;
constexpr int kStampsPerSet = 4;

// `fallback` is handed on as 0 or 1, and differs by option: true for the system voice, false for
// the rank display.
bool IsOn(gamedata::ParamIndex option, bool fallback) {
    return GetPlayerOptionParam(option, fallback) != 0;
}

bool IsStampSlot(int slot) {
    return slot >= 0 && slot < gamedata::kChatStampSlotCount;
}

}  // namespace

// RandomMirror counts here and in IsNotesOptionRandom, so both can be true at once.
bool IsNotesOptionMirror() {
    const LaneOption option = gamedata::GetPlayerSettings().laneOption;
    return option == LaneOption::Mirror || option == LaneOption::RandomMirror;
}

bool IsNotesOptionRandom() {
    const LaneOption option = gamedata::GetPlayerSettings().laneOption;
    return option == LaneOption::Random || option == LaneOption::RandomMirror;
}

bool IsNotesOptionSRandom() {
    return gamedata::GetPlayerSettings().laneOption == LaneOption::SRandom;
}

// The special gauge rule turns the display on whatever the player chose. Otherwise the EX score
// rule must be active and the S-critical option on.
bool IsExScoreDisplayEnabled() {
    return IsSpecialGaugeRule() || (IsExScoreRuleActive() && IsOn(gamedata::Param::SCritical, false));
}

bool IsSCriticalOptionAvailable() {
    return IsExScoreRuleActive();
}

void SetSCriticalOption(bool on) {
    if (IsSCriticalOptionAvailable())
        SetPlayerOptionParam(gamedata::Param::SCritical, on);
}

// Follows the S-critical option too: with that off and no special gauge rule this gives 0, though
// the stored value remains.
int GetExScoreDisplayOption() {
    return IsExScoreDisplayEnabled() ? GetPlayerOptionParam(gamedata::Param::ExScoreDisplay, 0) : 0;
}

void SetExScoreDisplayOption(int value) {
    if (IsExScoreDisplayEnabled())
        SetPlayerOptionParam(gamedata::Param::ExScoreDisplay, value);
}

bool IsCrossLinkAvailable() {
    const int relation = gamedata::GetPlayerInfo().cloudRelation;
    return (relation == PlayerInfo::kCloudLinkedToWendle || relation == PlayerInfo::kCloudLinkedToRuvo) &&
           IsEventEnabled(EventSwitchId::CLOUD_LINK_ENABLE);
}

// The parameter holds the off state, so only 1 means off and a stored 0 reads as on.
bool IsCrossLinkOptionOn() {
    return IsCrossLinkAvailable() && gamedata::GetPlayerParam(gamedata::Param::CrossLinkOff) != 1;
}

void SetCrossLinkOption(bool on) {
    if (IsCrossLinkAvailable())
        gamedata::SetPlayerParam(gamedata::Param::CrossLinkOff, !on);
}

bool IsHalvorinEffectOn() {
    return IsOn(gamedata::Param::HalvorinEffect, true);
}

namespace gamedata {

void SetHalvorinEffectOption(bool on) {
    SetPlayerOptionParam(Param::HalvorinEffect, on);
}

}  // namespace gamedata

bool IsSystemVoiceOn() {
    return IsOn(gamedata::Param::SystemVoice, true);
}

void SetSystemVoiceOption(bool on) {
    SetPlayerOptionParam(gamedata::Param::SystemVoice, on);
}

bool IsRankOptionOn() {
    return IsOn(gamedata::Param::RankDisplay, false);
}

namespace gamedata {

void SetRankOption(bool on) {
    SetPlayerOptionParam(Param::RankDisplay, on);
}

}  // namespace gamedata

bool IsStoredQuickRetryOn() {
    return IsOn(gamedata::Param::QuickRetry, false);
}

namespace gamedata {

void SetStoredQuickRetry(bool on) {
    SetPlayerOptionParam(Param::QuickRetry, on);
}

}  // namespace gamedata

// A stored number outside Off to Target reads as Off, so callers get a value within that range.
gamedata::PremiumChallenge GetPremiumChallengeOption() {
    const auto stored =
        static_cast<gamedata::PremiumChallenge>(gamedata::GetPlayerParam(gamedata::Param::PremiumChallenge));
    return stored >= gamedata::PremiumChallenge::Off && stored <= gamedata::PremiumChallenge::Target
               ? stored
               : gamedata::PremiumChallenge::Off;
}

void SetPremiumChallengeOption(gamedata::PremiumChallenge challenge) {
    if (challenge <= gamedata::PremiumChallenge::Off || challenge >= gamedata::PremiumChallenge::UltimateChain)
        gamedata::SetPlayerParam(gamedata::Param::PremiumChallenge, static_cast<int>(challenge));
}

// A stored 0 counts as no choice and gives the default, 2 for side 0 and 1 for side 1. Any other
// side gives 1 without reading a parameter.
int GetEarlyLateColor(int side) {
    if (side != 0 && side != 1)
        return kDefaultLateColor;
    if (const int color =
            gamedata::GetPlayerParam(side == 0 ? gamedata::Param::EarlyColor : gamedata::Param::LateColor))
        return color;
    return side == 0 ? kDefaultEarlyColor : kDefaultLateColor;
}

// Sets count from 0: slot 5 gives 5 / 4 = 1. A bad slot gives 0 as well, the same as the first
// set, so only GetStampSlotLane tells the two apart.
int GetStampSlotSet(int slot) {
    return IsStampSlot(slot) ? slot / kStampsPerSet : 0;
}

// Lanes count from 1: slot 5 gives 5 % 4 + 1 = 2. That leaves 0 to mean a bad slot.
int GetStampSlotLane(int slot) {
    return IsStampSlot(slot) ? slot % kStampsPerSet + 1 : 0;
}
