#include "gamedata/rules/player_options.h"

#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/switches/event_params.h"

namespace {

/// The two values of the profile's cloud relation that stand for a linked service.
constexpr int kLinkedToWendle = 1;
constexpr int kLinkedToRuvo = 3;

constexpr int kDefaultEarlyColor = 2;
constexpr int kDefaultLateColor = 1;
constexpr int kStampsPerSet = 4;

bool IsOn(ParamIndex option, bool fallback) {
    return GetPlayerOptionParam(option, fallback) != 0;
}

bool IsStampSlot(int slot) {
    return slot >= 0 && slot < kChatStampSlotCount;
}

}  // namespace

bool IsNotesOptionMirror() {
    const LaneOption option = GetPlayerSettings().laneOption;
    return option == LaneOption::Mirror || option == LaneOption::RandomMirror;
}

bool IsNotesOptionRandom() {
    const LaneOption option = GetPlayerSettings().laneOption;
    return option == LaneOption::Random || option == LaneOption::RandomMirror;
}

bool IsNotesOptionSRandom() {
    return GetPlayerSettings().laneOption == LaneOption::SRandom;
}

bool IsExScoreDisplayEnabled() {
    return IsSpecialGaugeRule() || (IsExScoreRuleActive() && IsOn(Param::SCritical, false));
}

bool IsSCriticalOptionAvailable() {
    return IsExScoreRuleActive();
}

void SetSCriticalOption(bool on) {
    if (IsSCriticalOptionAvailable())
        SetPlayerOptionParam(Param::SCritical, on);
}

int GetExScoreDisplayOption() {
    return IsExScoreDisplayEnabled() ? GetPlayerOptionParam(Param::ExScoreDisplay, 0) : 0;
}

void SetExScoreDisplayOption(int value) {
    if (IsExScoreDisplayEnabled())
        SetPlayerOptionParam(Param::ExScoreDisplay, value);
}

bool IsCrossLinkAvailable() {
    const int relation = GetPlayerInfo().cloudRelation;
    return (relation == kLinkedToWendle || relation == kLinkedToRuvo) &&
           IsEventEnabled(EventSwitchId::CLOUD_LINK_ENABLE);
}

bool IsCrossLinkOptionOn() {
    return IsCrossLinkAvailable() && GetPlayerParam(Param::CrossLinkOff) != 1;
}

void SetCrossLinkOption(bool on) {
    if (IsCrossLinkAvailable())
        SetPlayerParam(Param::CrossLinkOff, !on);
}

bool IsHalvorinEffectOn() {
    return IsOn(Param::HalvorinEffect, true);
}

void SetHalvorinEffectOption(bool on) {
    SetPlayerOptionParam(Param::HalvorinEffect, on);
}

bool IsSystemVoiceOn() {
    return IsOn(Param::SystemVoice, true);
}

void SetSystemVoiceOption(bool on) {
    SetPlayerOptionParam(Param::SystemVoice, on);
}

bool IsRankOptionOn() {
    return IsOn(Param::RankDisplay, false);
}

void SetRankOption(bool on) {
    SetPlayerOptionParam(Param::RankDisplay, on);
}

bool IsStoredQuickRetryOn() {
    return IsOn(Param::QuickRetry, false);
}

void SetStoredQuickRetry(bool on) {
    SetPlayerOptionParam(Param::QuickRetry, on);
}

PremiumChallenge GetPremiumChallengeOption() {
    const auto stored = static_cast<PremiumChallenge>(GetPlayerParam(Param::PremiumChallenge));
    return stored >= PremiumChallenge::Off && stored <= PremiumChallenge::Target ? stored : PremiumChallenge::Off;
}

void SetPremiumChallengeOption(PremiumChallenge challenge) {
    if (challenge <= PremiumChallenge::Off || challenge >= PremiumChallenge::UltimateChain)
        SetPlayerParam(Param::PremiumChallenge, static_cast<int>(challenge));
}

int GetEarlyLateColor(int side) {
    if (side != 0 && side != 1)
        return kDefaultLateColor;
    if (const int color = GetPlayerParam(side == 0 ? Param::EarlyColor : Param::LateColor))
        return color;
    return side == 0 ? kDefaultEarlyColor : kDefaultLateColor;
}

int GetStampSlotSet(int slot) {
    return IsStampSlot(slot) ? slot / kStampsPerSet : 0;
}

int GetStampSlotLane(int slot) {
    return IsStampSlot(slot) ? slot % kStampsPerSet + 1 : 0;
}
