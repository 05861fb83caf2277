/*
 * Maps the options to the settings behind them: which kinds are on offer, what their clips and
 * pictures are called, and how a value is read, bounded, turned and stored. One number runs
 * through it: GetOptionValue returns it, GetOptionBounds limits it, CalcOptionValue moves it and
 * ApplyOptionValue stores it. For some kinds the stored number differs, through a table or a unit,
 * and there reading and applying have to stay inverse. The unit of the timing offsets hangs on a
 * switch, which must not change between these calls.
 */
#include "ui/options/option_values.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/switches/event_params.h"
#include "io/volumes.h"
#include "platform/config.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

using enum OptionKind;

/// Each step of the headphones' volume.
constexpr int kHeadphoneStepSound = 7;

struct OptionRow {
    OptionKind kind;
    ui::OptionNames names;
};

/// In the order of the panels.
constexpr OptionRow kOptionRows[] = {
    {LaneSpeed, {"panel_lane_speed", "mainop_info_lane_speed", "info_lane_speed"}},
    {TimingSound, {"panel_timing_sound", "mainop_info_timing_sound", "info_timing_sound"}},
    {TimingGraphics, {"panel_timing_graphs", "mainop_info_timing_graphs", "info_timing_graphs"}},
    {EarlyLateStyle, {"panel_early_late_style", "mainop_info_early_late_style", "info_early_late_style"}},
    {MillisecondStyle, {"panel_ms_style", "mainop_info_ms_style", "info_ms_style"}},
    {EarlyLatePosition, {"panel_early_late_position", "mainop_info_early_late_position", "info_early_late_position"}},
    {SCritical, {"panel_s_ctitical", "mainop_info_s_critical", "info_s_critical"}},
    {LanePreview, {"panel_lane_preview", "mainop_info_lane_preview", "info_lane_preview"}},
    {SystemVoice, {"panel_system_voice", "mainop_info_system_voice", "info_system_voice"}},
    {CrossLink, {"panel_link_ruvo", "mainop_info_link_ruvo", "info_link_ruvo"}},
    {HalvorinEffect, {"panel_halvorin_effect", "mainop_info_halvorin_effect", "info_halvorin_effect"}},
    {EarlyLateColor, {"panel_early_late_color", "mainop_info_early_late_color", "info_early_late_color"}},
    {LineColorLeft, {"panel_line_color_left", "mainop_info_line_color_left", "info_line_color_left"}},
    {LineColorRight, {"panel_line_color_right", "mainop_info_line_color_right", "info_line_color_right"}},
    {Background, {"panel_bg", "mainop_info_bg", "info_bg"}},
    {Rank, {"panel_rank", "mainop_info_rank", "info_rank"}},
    {ScoreStyle, {"panel_score_style", "mainop_info_score_style", "info_score_style"}},
    {RandomMirror, {"panel_random_mirror", "mainop_info_random_mirror", "info_random_mirror"}},
    {RateStyle, {"panel_rate_style", "mainop_info_rate_style", ""}},
    {HeadphoneVolume, {"panel_headphone_volume", "mainop_info_headphone_volume", "info_headphone_volume"}},
    {OptionKind::PremiumChallenge, {"panel_premium_challenge", "mainop_info_challenge", ""}},
    {Target, {"panel_target", "mainop_info_target", ""}},
};
// Replaces the names in the CrossLink row when the player's cloud relation is anything but
// kCloudLinkedToRuvo.
constexpr ui::OptionNames kSecondLinkNames = {"panel_link_wendle", "mainop_info_link_wendle", "info_link_wendle"};

// Stored values in the order of their items.
constexpr int kEarlyLateStyles[] = {1, 0, 2};
// Read both ways: item 0 is stored as 2, and a stored 0 comes back as item 2. The order must
// follow the item table in the panel, and a value may stand here just once, or it would read back
// as its last place.
constexpr int kMillisecondStyles[] = {2, 1, 0, 3};
constexpr int kEarlyLatePositions[] = {2, 1, 0, 4, 3};
// A stored 5 is item 2. Values from 1 to 3 are not listed and read as item 0.
constexpr int kPremiumChallenges[] = {0, 6, 5, 4};

// The panel repeats the ranges of the lane speed and the offsets as numbers of its own, so both
// places have to change together.
constexpr int kLaneSpeedMin = 100;
constexpr int kLaneSpeedMax = 1000;
constexpr int kOffsetRange = 16;
constexpr int kOffsetStepRange = 64;
// One shown unit of offset A while its switch is off: a stored 7500 reads 3, and 3 is stored as
// 7500.
constexpr int kOffsetAUnit = 2500;
constexpr int kTargetCount = 5;
// A sum of more than 2 ticks in one direction within the window counts as a fast turn, which
// multiplies the delta of that call by 10.
constexpr int kFastTurnTicks = 2;
constexpr int kFastTurnFactor = 10;
/// The stored pair of the early/late colours with the colour on, and off.
constexpr int kEarlyColorOn = 1, kLateColorOn = 2, kEarlyColorOff = 2, kLateColorOff = 1;

/// The last place that holds the value, else 0.
int PositionOf(std::span<const int> table, int value) {
    int position = 0;
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        if (table[static_cast<std::size_t>(i)] == value)
            position = i;
    }
    return position;
}

// The inverse of PositionOf, with the position held to the table's ends: position 7 in a table of
// 3 gives the last value instead of a read past it.
int TableValue(std::span<const int> table, int position) {
    return table[static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(table.size()) - 1))];
}

// One reason is enough to take the panel away: a special gauge rule, another app mode, a Megamix
// battle, one of the three light starts or a selected course.
bool IsSCriticalOffered() {
    const gamedata::StartType start = CurrentStartType();
    return !IsSpecialGaugeRule() && IsAppModeWLK() && CurrentGameMode() != gamedata::GameMode::MegamixBattle &&
           start != gamedata::StartType::Light && start != gamedata::StartType::ArenaLight &&
           start != gamedata::StartType::SingleLight && gamedata::GetPlayerInfo().selectedCourseId == 0;
}

bool IsOffered(OptionKind kind, bool withLanePreview) {
    const gamedata::GameMode mode = CurrentGameMode();
    const bool courseOrMegamix = mode == gamedata::GameMode::SkillAnalyzer || mode == gamedata::GameMode::MegamixBattle;
    switch (kind) {
        case SCritical: return IsSCriticalOffered();
        case LanePreview: return withLanePreview;
        case CrossLink: return IsCrossLinkAvailable() && !courseOrMegamix;
        case HalvorinEffect: return IsAppModeWLK();
        case ScoreStyle: return IsSCriticalOptionAvailable();
        case RateStyle: return !courseOrMegamix;
        case OptionKind::PremiumChallenge: return CurrentStartType() == gamedata::StartType::PremiumTime;
        case Target: return mode != gamedata::GameMode::MegamixBattle;
        default: return true;
    }
}

// With a sub monitor, the speed on its settings page counts; without one, the player's own setting
// answers.
int GetSubMonitorLaneSpeed() {
    framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    return subMonitor ? subMonitor->GetSettingPage().GetLaneSpeed() : gamedata::GetPlayerSettings().hiSpeed;
}

void SetSubMonitorLaneSpeed(int speed) {
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->GetSettingPage().SetLaneSpeed(speed);
}

}  // namespace

namespace ui {

std::vector<OptionKind> GetOfferedOptionKinds(bool withLanePreview) {
    std::vector<OptionKind> kinds;
    for (const OptionRow& row : kOptionRows) {
        if (IsOffered(row.kind, withLanePreview))
            kinds.push_back(row.kind);
    }
    return kinds;
}

OptionNames GetOptionNames(OptionKind kind) {
    if (kind == CrossLink && gamedata::GetPlayerInfo().cloudRelation != PlayerInfo::kCloudLinkedToRuvo)
        return kSecondLinkNames;
    const auto row = std::ranges::find(kOptionRows, kind, &OptionRow::kind);
    return row != std::end(kOptionRows) ? row->names : OptionNames{};
}

int GetOptionValue(OptionKind kind) {
    const PlayerSettings& settings = gamedata::GetPlayerSettings();
    switch (kind) {
        case RateStyle: return static_cast<int>(GetPlayerSettingSwitchState());
        // The step being moved to, not the one reached, so the panel answers the knob at once
        // while the volume is still on its way.
        case HeadphoneVolume: return IOUtility::GetHeadphoneVolumeRamp().targetStep;
        case LaneSpeed: return GetSubMonitorLaneSpeed();
        case TimingSound: return IsPlayOptionSwitch2On() ? GetPlayOffsetBStep() : GetPlayOffsetB();
        // The division drops what lies between two units, towards zero: 6000 reads 2 and -6000
        // reads -2. In steps the number is taken as it is.
        case TimingGraphics: return IsPlayOptionSwitch1On() ? GetPlayOffsetAStep() : GetPlayOffsetA() / kOffsetAUnit;
        case EarlyLateStyle:
            return PositionOf(kEarlyLateStyles, gamedata::GetPlayerParam(gamedata::Param::EarlyLateStyle));
        case MillisecondStyle:
            return PositionOf(kMillisecondStyles, gamedata::GetPlayerParam(gamedata::Param::MillisecondStyle));
        case EarlyLatePosition: return PositionOf(kEarlyLatePositions, static_cast<int>(settings.earlyLateDisplay));
        case LanePreview: return 0;
        case SystemVoice: return IsSystemVoiceOn() ? 1 : 0;
        case CrossLink: return IsCrossLinkOptionOn() ? 1 : 0;
        case HalvorinEffect: return IsHalvorinEffectOn() ? 1 : 0;
        case LineColorLeft: return static_cast<int>(settings.effectColourLeft);
        case LineColorRight: return static_cast<int>(settings.effectColourRight);
        case RandomMirror: return static_cast<int>(settings.laneOption);
        case OptionKind::PremiumChallenge:
            return PositionOf(kPremiumChallenges, static_cast<int>(GetPremiumChallengeOption()));
        case SCritical: return IsExScoreDisplayEnabled() ? 1 : 0;
        // One colour is enough to tell the two pairs apart: colour 0 is 2 with the option off, and
        // anything else reads as on.
        case EarlyLateColor: return GetEarlyLateColor(0) != kEarlyColorOff ? 1 : 0;
        case Background: return gamedata::GetPlayerParam(gamedata::Param::BackgroundMask);
        case Rank: return IsRankOptionOn() ? 1 : 0;
        case ScoreStyle: return GetExScoreDisplayOption();
        case Target: return std::clamp(gamedata::GetPlayerParam(gamedata::Param::TargetScore), 0, kTargetCount - 1);
    }
    return 0;
}

OptionBounds GetOptionBounds(OptionKind kind) {
    switch (kind) {
        case RateStyle: return {0, IsListedStartType(CurrentStartType()) ? 2 : 1};
        case HeadphoneVolume: return {IOUtility::kMinHeadphoneStep, IOUtility::kMaxHeadphoneStep};
        case LaneSpeed: return {kLaneSpeedMin, kLaneSpeedMax};
        case TimingSound:
            return IsPlayOptionSwitch2On() ? OptionBounds{-kOffsetStepRange, kOffsetStepRange}
                                           : OptionBounds{-kOffsetRange, kOffsetRange};
        case TimingGraphics:
            return IsPlayOptionSwitch1On() ? OptionBounds{-kOffsetStepRange, kOffsetStepRange}
                                           : OptionBounds{-kOffsetRange, kOffsetRange};
        case EarlyLateStyle: return {0, 2};
        case MillisecondStyle: return {0, 3};
        case EarlyLatePosition: return {0, 4};
        // Both ends are 0, so a turn of the knob leaves the value at 0 and there is nothing to
        // apply.
        case LanePreview: return {0, 0};
        case LineColorLeft:
        case LineColorRight: return {0, 3};
        case RandomMirror: return {0, 4};
        case OptionKind::PremiumChallenge: return {0, 3};
        case Background: return {0, 2};
        case Target: return {0, kTargetCount - 1};
        default: return {0, 1};
    }
}

}  // namespace ui

// Takes a value in the form that GetOptionValue returns, and gives false when it stored nothing.
// Apart from the tables, which clamp, the value is not checked here, so the caller has to bound it
// first, as CalcOptionValue does.
bool ApplyOptionValue(OptionKind kind, int value) {
    PlayerSettings& settings = gamedata::GetPlayerSettings();
    switch (kind) {
        case RateStyle: SetPlayerSettingSwitchState(static_cast<gamedata::GaugeSwitch>(value)); break;
        case HeadphoneVolume: {
            const IOUtility::HeadphoneVolumeRamp& ramp = IOUtility::GetHeadphoneVolumeRamp();
            // Refuses while the volume is still moving to the last target, so that the steps
            // follow one another and a quick turn can't run ahead of the ramp. The refused turn is
            // not kept for later.
            if (ramp.currentStep != ramp.targetStep)
                return false;
            IOUtility::SetHeadphoneVolume(value);
            CtrlSound::Play(Sound::Bank::Short, kHeadphoneStepSound);
            break;
        }
        case LaneSpeed: SetSubMonitorLaneSpeed(value); break;
        case TimingSound: IsPlayOptionSwitch2On() ? SetPlayOffsetBStep(value) : SetPlayOffsetB(value); break;
        case TimingGraphics:
            IsPlayOptionSwitch1On() ? SetPlayOffsetAStep(value) : SetPlayOffsetA(value * kOffsetAUnit);
            break;
        case EarlyLateStyle:
            gamedata::SetPlayerParam(gamedata::Param::EarlyLateStyle, TableValue(kEarlyLateStyles, value));
            break;
        case MillisecondStyle:
            gamedata::SetPlayerParam(gamedata::Param::MillisecondStyle, TableValue(kMillisecondStyles, value));
            break;
        case EarlyLatePosition:
            settings.earlyLateDisplay = static_cast<std::uint32_t>(TableValue(kEarlyLatePositions, value));
            break;
        case LanePreview: return false;
        case SystemVoice: {
            SetSystemVoiceOption(value != 0);
            CtrlSound::ExclusiveVoicePlayer& voices = CtrlSound::GetInstance().GetVoicePlayer();
            // The banks follow IsSystemVoiceOn, not the value itself, so the option has to be
            // stored before this is asked.
            IsSystemVoiceOn() ? voices.UnmuteBanks() : voices.MuteBanks();
            break;
        }
        case CrossLink: SetCrossLinkOption(value != 0); break;
        case HalvorinEffect: gamedata::SetHalvorinEffectOption(value != 0); break;
        case LineColorLeft: settings.effectColourLeft = static_cast<std::uint32_t>(value); break;
        case LineColorRight: settings.effectColourRight = static_cast<std::uint32_t>(value); break;
        case RandomMirror: settings.laneOption = static_cast<LaneOption>(value); break;
        case OptionKind::PremiumChallenge:
            SetPremiumChallengeOption(static_cast<gamedata::PremiumChallenge>(TableValue(kPremiumChallenges, value)));
            break;
        case SCritical: SetSCriticalOption(value != 0); break;
        case EarlyLateColor:
            // The two colours are written as a pair: on stores 1 and 2, off stores 2 and 1.
            // Changing just one of them would leave both colours equal.
            gamedata::SetPlayerParam(gamedata::Param::EarlyColor, value != 0 ? kEarlyColorOn : kEarlyColorOff);
            gamedata::SetPlayerParam(gamedata::Param::LateColor, value != 0 ? kLateColorOn : kLateColorOff);
            break;
        case Background: gamedata::SetPlayerParam(gamedata::Param::BackgroundMask, value); break;
        case Rank: gamedata::SetRankOption(value != 0); break;
        case ScoreStyle: SetExScoreDisplayOption(value); break;
        case Target: gamedata::SetPlayerParam(gamedata::Param::TargetScore, value); break;
    }
    return true;
}

namespace ui {

int OptionValueCalculator::CalcOptionValue(OptionKind kind, int current, OptionBounds bounds, int delta) {
    int value = current + delta;
    switch (kind) {
        case HeadphoneVolume:
        case TimingSound:
        case TimingGraphics:
        case SystemVoice:
        case CrossLink:
        case HalvorinEffect:
        case SCritical:
        // For these kinds a positive delta lowers the value. Where the panel lists on before off,
        // that moves the light from on to off, in the order of the items.
        case EarlyLateColor: value = current - delta; break;
        case LaneSpeed: {
            // The newest tick goes in and the oldest drops out once m_window is reached, so one
            // less than the window remains: a window of 6 sums the last 5 calls, this one
            // included.
            m_laneSpeedTicks.push_back(delta);
            if (m_laneSpeedTicks.size() >= m_window)
                m_laneSpeedTicks.erase(m_laneSpeedTicks.begin());
            // The signed sum lets turns back and forth cancel out: 1, -1 and 1 make 1, which stays
            // slow.
            const int sum = std::accumulate(m_laneSpeedTicks.begin(), m_laneSpeedTicks.end(), 0);
            const bool fast = sum < -kFastTurnTicks || sum > kFastTurnTicks;
            // With a window of 6 and no earlier ticks, three calls with a delta of 1 take 500 to
            // 499, 498 and then 488: the third sum is 3, above the limit of 2, so that call counts
            // tenfold.
            value = current - (fast ? kFastTurnFactor * delta : delta);
            break;
        }
        default: break;
    }
    // Comes after the multiplied step, which can overshoot: 105 with a fast tick of 1 would be 95
    // and stops at 100.
    return std::clamp(value, bounds.lowest, bounds.highest);
}

}  // namespace ui
