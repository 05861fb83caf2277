// Which record each control of the setting page reads and writes. Several encodings are uneven (a stored word
// inverted, 2 for on and 1 for off, 1 for on and 2 for off); saved player data relies on them as they are.

#include <array>

#include "assets/sound/system_voice.h"
#include "game/world/options/target_score.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/stage/stage_rules.h"
#include "scene/sub_monitor/setting/setting_page.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

using namespace scene;

namespace {

using Page = CSubMonitorProcess::CSubMonitorSettingPageImpl;

// Colours per side. The pull-down lists both sides in one run of eight entries: 0 to 3 for the
// left, 4 to 7 for the right.
constexpr int kLaserColourCount = 4;
// Reach of an offset bar to either side of zero: 64 steps while its millisecond switch is on, 16
// notches while it is off.
constexpr int kMillisecondRange = 64;
constexpr int kNotchRange = 16;
constexpr int kSliderLowInset = -32;
constexpr int kSliderHighInset = 32;
constexpr int kLeastLaneSpeed = 100;
constexpr int kGreatestLaneSpeed = 1000;

// One pull-down's clip path, its entry clips and a texture for each entry. The textures are a bare
// pointer without a length, so that array must have at least as many names as entries.
struct PullDownRow {
    const char* base;
    std::span<const char* const> entries;
    const char* const* textures;
};

// An entry's position is the number written to the player's record: choosing "off_position_usr"
// stores 3. Reordering this list would change what saved data means, so new entries belong at the
// end.
constexpr const char* kPositionEntries[] = {"standard_usr", "upper_usr", "upper_vudo_usr", "off_position_usr",
                                            "lower_usr"};
constexpr const char* kPositionTextures[] = {"standard", "upper", "upper_vudo", "option_off", "lower"};
constexpr const char* kMsEntries[] = {"early_late_near_usr", "early_late_critical_usr", "early_late_all_usr",
                                      "early_late_off_usr"};
constexpr const char* kMsTextures[] = {"early_late_near", "early_late_critical", "early_late_all", "early_late_off"};
// Off is entry 2 here but entry 3 in the millisecond list above, so a stored number can't be
// carried from one of these settings to the other.
constexpr const char* kStyleEntries[] = {"early_late_near_usr", "early_late_critical_usr", "early_late_off_usr"};
constexpr const char* kStyleTextures[] = {"early_late_near", "early_late_critical", "early_late_off"};
constexpr const char* kLaserEntries[] = {"1_usr", "2_usr", "3_usr", "4_usr", "5_usr", "6_usr", "7_usr", "8_usr"};
constexpr const char* kLaserTextures[] = {"panel_linecoler_blue",   "panel_linecoler_red",   "panel_linecoler_green",
                                          "panel_linecoler_yellow", "panel_linecoler_blue",  "panel_linecoler_red",
                                          "panel_linecoler_green",  "panel_linecoler_yellow"};
// The position is cast straight to LaneOption and back, so this order has to follow the values of
// that enumeration.
constexpr const char* kNoteEntries[] = {"on_off_usr", "random_usr", "mirror_usr", "mirror_random_usr", "random_s_usr"};
constexpr const char* kNoteTextures[] = {"option_off", "random", "mirror", "mirror_rondom", "rondom_s"};
constexpr const char* kGaugeEntries[] = {"effective_rate_usr", "excessive_rate_usr", "aecessive_rate_ats_usr"};
constexpr const char* kGaugeTextures[] = {"effective_rate", "excessive_rate", "aecessive_rate_ats"};
// This list needn't follow the values of PremiumChallenge, because ToChallengeEntry and
// kChallengeByEntry translate between them.
constexpr const char* kChallengeEntries[] = {"challenge_off_usr", "challenge_target_usr", "challenge_puc_usr",
                                             "challenge_uc_usr"};
constexpr const char* kChallengeTextures[] = {"option_off", "challenge_target", "challenge_puc", "challenge_uc"};
constexpr const char* kTargetEntries[] = {"target_matching_usr", "target_hiscore_usr", "target_s_usr",
                                          "target_aaaplus_usr", "target_aaa_usr"};
constexpr const char* kTargetTextures[] = {"challenge_matching", "challenge_hiscore", "challenge_s",
                                           "challenge_aaaplus", "challenge_aaa"};
constexpr const char* kBackgroundEntries[] = {"bg_100per_usr", "bg_75per_usr", "bg_50per_usr"};
constexpr const char* kBackgroundTextures[] = {"bg_100per", "bg_75per", "bg_50per"};

// Rows are matched by position with MakePullDownBindings and with the availability list in
// ApplyContext. A row moved here alone would show one setting and store another.
constexpr std::array<PullDownRow, Page::kPullDownCount> kPullDownRows = {{
    {"option_early_late_position_base_usr/option_early_late_position_usr", kPositionEntries, kPositionTextures},
    {"option_plusminus_ms_style_base_usr/option_plusminus_ms_style_usr", kMsEntries, kMsTextures},
    {"option_early_late_style_base_usr/option_early_late_style_usr", kStyleEntries, kStyleTextures},
    {"option_linecolor_base_usr/option_pulldown_usr", kLaserEntries, kLaserTextures},
    {"option_mirror_base_usr/option_mirror_usr", kNoteEntries, kNoteTextures},
    {"option_panel_ratestyle_base_usr/option_panel_ratestyle_usr", kGaugeEntries, kGaugeTextures},
    {"option_challenge_base_usr/option_challenge_usr", kChallengeEntries, kChallengeTextures},
    {"option_target_base_usr/option_target_usr", kTargetEntries, kTargetTextures},
    {"option_bg_base_usr/option_bg_usr", kBackgroundEntries, kBackgroundTextures},
}};

constexpr int kTapSound = 4;
/// The early colour that the switch's off position stores.
constexpr int kPlainEarlyColour = 2;

bool IsEarlyLateColourSwitched() {
    // Any early colour other than 2 counts as switched, so a stored 0 shows the switch on just as
    // 1 does. The late colour isn't consulted.
    return GetEarlyLateColor(0) != kPlainEarlyColour;
}

// Selection for a pull-down with a single choice; the second place is marked as empty. Only the
// laser colours fill both places.
CMCPullDownSetting::Selection One(int value) {
    return {value, CMCPullDownSetting::kNoEntry};
}

// Inverse of kChallengeByEntry. Off and any value not listed here give entry 0, so the result is
// always a valid index into that table.
int ToChallengeEntry(gamedata::PremiumChallenge challenge) {
    switch (challenge) {
        case gamedata::PremiumChallenge::Target: return 1;
        case gamedata::PremiumChallenge::Perfect: return 2;
        case gamedata::PremiumChallenge::UltimateChain: return 3;
        default: return 0;
    }
}

constexpr std::array<gamedata::PremiumChallenge, 4> kChallengeByEntry = {
    gamedata::PremiumChallenge::Off, gamedata::PremiumChallenge::Target, gamedata::PremiumChallenge::Perfect,
    gamedata::PremiumChallenge::UltimateChain};

// Brings a stored colour into 0 to 3: a stored 3 stays 3, while 4 or more falls back to 0. Without
// it a left colour of 5 would mark an entry of the right side.
int LaserSide(std::uint32_t stored) {
    return stored < kLaserColourCount ? static_cast<int>(stored) : 0;
}

struct PullDownBinding {
    CMCPullDownSetting::Getter get;
    CMCPullDownSetting::Chooser set;
};

// Pairs a reader and a writer for each pull-down, in the order of kPullDownRows. The functions
// capture nothing and look the records up on each call, so they don't hold on to a settings object
// from the time the page was built.
std::array<PullDownBinding, Page::kPullDownCount> MakePullDownBindings() {
    return {{
        {[] { return One(static_cast<int>(gamedata::GetPlayerSettings().earlyLateDisplay)); },
         [](int entry) { gamedata::GetPlayerSettings().earlyLateDisplay = static_cast<std::uint32_t>(entry); }},
        {[] { return One(gamedata::GetPlayerParam(gamedata::Param::MillisecondStyle)); },
         [](int entry) { gamedata::SetPlayerParam(gamedata::Param::MillisecondStyle, entry); }},
        {[] { return One(gamedata::GetPlayerParam(gamedata::Param::EarlyLateStyle)); },
         [](int entry) { gamedata::SetPlayerParam(gamedata::Param::EarlyLateStyle, entry); }},
        {[] {
             const PlayerSettings& settings = gamedata::GetPlayerSettings();
             // Both sides are marked in the one list. Left colour 2 and right colour 3 give
             // entries 2 and 7.
             return CMCPullDownSetting::Selection{LaserSide(settings.effectColourLeft),
                                                  kLaserColourCount + LaserSide(settings.effectColourRight)};
         },
         [](int entry) {
             PlayerSettings& settings = gamedata::GetPlayerSettings();
             // The entry number tells which side was chosen: entry 1 sets the left colour to 1,
             // entry 6 sets the right colour to 6 - 4 = 2. The other side keeps its colour.
             if (entry < kLaserColourCount)
                 settings.effectColourLeft = static_cast<std::uint32_t>(entry);
             else
                 settings.effectColourRight = static_cast<std::uint32_t>(entry - kLaserColourCount);
         }},
        {[] { return One(static_cast<int>(gamedata::GetPlayerSettings().laneOption)); },
         [](int entry) { gamedata::GetPlayerSettings().laneOption = static_cast<LaneOption>(entry); }},
        {[] { return One(static_cast<int>(GetPlayerSettingSwitchState())); },
         [](int entry) { SetPlayerSettingSwitchState(static_cast<gamedata::GaugeSwitch>(entry)); }},
        {[] { return One(ToChallengeEntry(GetPremiumChallengeOption())); },
         [](int entry) { SetPremiumChallengeOption(kChallengeByEntry[static_cast<std::size_t>(entry)]); }},
        {[] { return One(static_cast<int>(Game::GetTargetScoreSetting())); },
         [](int entry) { gamedata::SetPlayerParam(gamedata::Param::TargetScore, entry); }},
        {[] { return One(gamedata::GetPlayerParam(gamedata::Param::BackgroundMask)); },
         [](int entry) { gamedata::SetPlayerParam(gamedata::Param::BackgroundMask, entry); }},
    }};
}

}  // namespace

// Creates the controls and ties them to the records; which of them can be used is decided later by
// ApplyContext. Several callbacks capture this and use other controls of the page, so they mustn't
// run before those controls exist or after the page is gone.
void CSubMonitorProcess::CSubMonitorSettingPageImpl::BuildControls() {
    const QZ2D::CLayerBase* layer = GetLayer();
    m_tabs = MakeOptionTabs(layer);
    const auto bindings = MakePullDownBindings();
    for (int i = 0; i < kPullDownCount; ++i) {
        const PullDownRow& row = kPullDownRows[i];
        m_pullDowns[i] =
            std::make_unique<CMCPullDownSetting>(layer, row.base, row.entries, bindings[i].get, bindings[i].set);
    }

    // Clip, button, writer and the two label names of a switch. Rows that leave the labels out get
    // "select" and "no_select".
    struct SwitchRow {
        const char* base;
        const char* button;
        std::function<void(bool)> change;
        const char* onLabel = "select";
        const char* offLabel = "no_select";
    };
    // The row number becomes the index into m_switches, so the rows must stand in the order of the
    // Switch values that ApplyContext and FollowRecords use.
    const SwitchRow switches[kSwitchCount] = {
        {"option_score_style_base_usr/option_score_style_usr", "style_usr",
         [](bool on) { SetExScoreDisplayOption(on); }, "score_ex", "score_nomal"},
        {"option_systemvoice_base_usr/option_systemvoice_usr", "on_systemvoise_usr",
         [](bool on) {
             // The banks are muted or unmuted at once, and the option is then stored so that the
             // switch and the record agree with what is heard.
             on ? CtrlSound::UnmuteSystemVoiceBanks() : CtrlSound::MuteSystemVoiceBanks();
             SetSystemVoiceOption(on);
         }},
        {"option_halvorin_base_usr/option_halvorin_usr", "on_halvorineffect_usr",
         [](bool on) { gamedata::SetHalvorinEffectOption(on); }},
        {"option_s_critical_base_usr/option_s_critical_usr", "deluxe_on_off_usr",
         [this](bool on) {
             SetSCriticalOption(on);
             // The score style can be changed only while the EX score display is enabled, so its
             // switch is worked out again after this option is stored.
             ApplyScoreStyleState();
         }},
        {"option_ostavel_base_usr/option_ostavel_usr", "on_ostavel_usr", [](bool on) { SetCrossLinkOption(on); }},
        {"option_early_late_color_base_usr/option_early_late_color_usr", "deluxe_on_off_usr",
         [](bool on) {
             // The two colours are written as a swapped pair: on stores early 1 and late 2, off
             // stores early 2 and late 1. IsEarlyLateColourSwitched looks at the early one alone,
             // so both must be written together.
             gamedata::SetPlayerParam(gamedata::Param::EarlyColor, on ? 1 : 2);
             gamedata::SetPlayerParam(gamedata::Param::LateColor, on ? 2 : 1);
         }},
        // The stored option hides the rank, so the switch that shows it is its opposite.
        {"option_rank_base_usr/option_rank_usr", "on_rank_usr", [](bool on) { gamedata::SetRankOption(!on); }},
        {"judge_draw_all_usr", "judge_draw_usr",
         [this](bool on) {
             // The switch is stored first because ApplyOffsetRange reads it to choose between
             // milliseconds and notches. Called the other way round, the bar would keep the scale
             // of the previous mode.
             gamedata::SetPlayOptionSwitch1(on);
             // On leaving milliseconds the notch offset is passed through its own setter again,
             // before the bar is set from it.
             if (!on)
                 SetPlayOffsetA(GetPlayOffsetA());
             ApplyOffsetRange(DrawOffset);
         },
         "", ""},
        {"judge_sound_all_usr", "judge_sound_usr",
         [this](bool on) {
             // Same order as for the drawing offset: store the mode, hand the plain offset back to
             // its setter when the mode goes off, then rescale the bar.
             gamedata::SetPlayOptionSwitch2(on);
             if (!on)
                 SetPlayOffsetB(GetPlayOffsetB());
             ApplyOffsetRange(SoundOffset);
         },
         "", ""},
    };
    for (int i = 0; i < kSwitchCount; ++i) {
        const SwitchRow& row = switches[i];
        const std::string button = std::string(row.base) + "/" + row.button;
        m_switches[i] = std::make_unique<CMCOnOffSetting>(
            layer, row.base, MakeSwitchButton(layer, button, row.change, row.onLabel, row.offLabel));
    }

    m_headphone = std::make_unique<CMCHeadphoneSetting>(layer, "option_headphone_volume_usr");

    const auto tick = [](CMCTouchSlider& slider) { PlaySliderTick(slider); };
    // Callbacks by slider: sound offset, drawing offset, lane speed. The third only plays the tick
    // and stores nothing itself.
    const std::function<void(CMCTouchSlider&)> changes[kSliderCount] = {
        [tick](CMCTouchSlider& slider) {
            // The bar's value means a step in millisecond mode and the plain offset otherwise, so
            // the mode is asked on each change and not fixed when the page is built.
            IsPlayOptionSwitch2On() ? SetPlayOffsetBStep(slider.GetValue()) : SetPlayOffsetB(slider.GetValue());
            tick(slider);
        },
        [tick](CMCTouchSlider& slider) {
            // Without milliseconds the record holds notches times kPlayOffsetANotch: a bar at 3
            // stores 3 * kPlayOffsetANotch, and ApplyOffsetRange divides by the same factor to
            // show 3 again. The sound offset above has no such factor.
            IsPlayOptionSwitch1On() ? SetPlayOffsetAStep(slider.GetValue())
                                    : SetPlayOffsetA(slider.GetValue() * gamedata::kPlayOffsetANotch);
            tick(slider);
        },
        tick,
    };
    constexpr const char* kSliderBases[kSliderCount] = {"judge_sound_all_usr/judge_sound",
                                                        "judge_draw_all_usr/judge_draw", "lanespeed_all_usr/lanespeed"};
    // Both offsets start with the notch range; ApplyOffsetRange replaces it when a millisecond
    // switch changes. The lane speed keeps 100 to 1000 here, and its first value is 100 because 0
    // lies outside that range.
    constexpr CMCTouchSlider::Range kInitialRanges[kSliderCount] = {
        {-kNotchRange, kNotchRange}, {-kNotchRange, kNotchRange}, {kLeastLaneSpeed, kGreatestLaneSpeed}};
    constexpr int kInitialValues[kSliderCount] = {0, 0, kLeastLaneSpeed};
    for (int i = 0; i < kSliderCount; ++i) {
        const std::string clip = std::string(kSliderBases[i]) + "_slider_usr";
        m_sliders[i] = std::make_unique<CMCTouchSlider>(
            layer, clip, clip + "/option_slider_bar_usr", CMCTouchSlider::Axis::Vertical, kInitialRanges[i],
            kInitialValues[i], kSliderLowInset, kSliderHighInset, changes[i]);
    }

    // The first clip of each pair is the minus arrow and the second the plus arrow. The pairs
    // follow the slider order, since the row number is passed to PressArrow as the Slider.
    constexpr const char* kArrowClips[kSliderCount][2] = {
        {"judge_sound_all_usr/judge_sound_arrow_minus_usr", "judge_sound_all_usr/judge_sound_arrow_vudo_usr"},
        {"judge_draw_all_usr/judge_draw_arrow_minus_usr", "judge_draw_all_usr/judge_draw_arrow_vudo_usr"},
        {"lanespeed_all_usr/hispeed_arrow_minus_usr", "lanespeed_all_usr/hispeed_arrow_vudo_usr"},
    };
    for (int i = 0; i < kSliderCount; ++i) {
        for (int side = 0; side < 2; ++side) {
            const int sign = side == 0 ? -1 : 1;
            // The slider number and sign are captured by value, as the loop variables are gone by
            // the time an arrow is pressed. Side 0 gives -1 and side 1 gives 1.
            m_arrows[i][side] = MakeArrowButton(layer, kArrowClips[i][side], [this, i, sign](CMCTouchButton& button) {
                PressArrow(static_cast<Slider>(i), sign, button);
            });
        }
    }

    // Makes a function that plays one fixed label. It keeps only the pointer to the name, which is
    // enough for string literals but wouldn't be for a temporary string.
    const auto label = [](const char* name) {
        return [name](CSelectableMCTouchButton& button) { button.PlayLabel(name); };
    };
    m_fix = std::make_unique<CSelectableMCTouchButton>(
        layer, "lanespeed_all_usr/fix_usr",
        CSelectableMCTouchButton::SelectionFunctions{label("select"), label("no_select")},
        CMCTouchButton::Functions{.tapped = [this](CMCTouchButton&) {
            const int speed = GetLaneSpeed();
            // Tapping keeps the current lane speed, or drops it if that very speed is already
            // kept. With 450 as the speed and 0 stored, a tap stores 450 and a second tap stores
            // 0; if the speed has moved to 500 in between, the tap stores 500 instead. Zero thus
            // stands for no fixed speed.
            SetPlayOptionHiSpeed(speed == GetPlayOptionHiSpeed() ? 0 : speed);
            PlaySubMonitorSound(Sound::Bank::Short, kTapSound);
        }});
    m_lanePreview = std::make_unique<CMCLanePreviewButton>(
        layer, "lane_preview_base_usr/lane_preview_usr",
        CSelectableMCTouchButton::SelectionFunctions{label("select"), label("no_select")},
        CMCTouchButton::Functions{.tapped = [this](CMCTouchButton&) {
            SetLanePreviewOn(!IsLanePreviewOn());
            PlaySubMonitorSound(Sound::Bank::Short, kTapSound);
        }});
}

// Gives each pull-down entry its picture and makes it visible. It needs only the layer and the
// static rows, not the controls from BuildControls, and does nothing while there is no layer.
void CSubMonitorProcess::CSubMonitorSettingPageImpl::ApplyEntryTextures() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    for (const PullDownRow& row : kPullDownRows) {
        for (std::size_t i = 0; i < row.entries.size(); ++i) {
            // The path joins the row's clip and the entry, as in
            // "option_bg_base_usr/option_bg_usr/bg_75per_usr", which gets the texture "bg_75per".
            // An entry the layer doesn't have is passed over, and the others still get theirs.
            if (QZ2D::CMovieClip* clip = layer->GetMovieClip(std::string(row.base) + "/" + row.entries[i])) {
                clip->SetTextureByName(row.textures[i]);
                clip->SetVisible(true);
            }
        }
    }
}

// Sets what can be used, what is greyed out and what is hidden, from the context, the game mode
// and the records. Context 0 is the freest; any other locks the gauge and the linked service, and
// 2 also locks the lane option and S-critical.
void CSubMonitorProcess::CSubMonitorSettingPageImpl::ApplyContext(int context) {
    m_context = context;
    const gamedata::GameMode mode = CurrentGameMode();
    const bool inPlay = context != 0;
    const auto enabledUnless = [](bool disabled) { return disabled ? Availability::Disabled : Availability::Enabled; };
    // In these two modes the gauge pull-down is hidden altogether, whatever the context.
    const bool fixedGauge = mode == gamedata::GameMode::SkillAnalyzer || mode == gamedata::GameMode::MegamixBattle;

    m_tabs->SetEnabled(true);
    // Listed by position in the order of kPullDownRows: the fifth is the lane option, then gauge,
    // challenge and target. The challenge appears only in PremiumTime, and the target is missing
    // only in MegamixBattle.
    const Availability pullDowns[kPullDownCount] = {
        Availability::Enabled,
        Availability::Enabled,
        Availability::Enabled,
        Availability::Enabled,
        enabledUnless(context == 2),
        fixedGauge ? Availability::Hidden : enabledUnless(inPlay),
        mode == gamedata::GameMode::PremiumTime ? Availability::Enabled : Availability::Hidden,
        mode == gamedata::GameMode::MegamixBattle ? Availability::Hidden : Availability::Enabled,
        Availability::Enabled,
    };
    for (int i = 0; i < kPullDownCount; ++i) {
        CMCPullDownSetting::EntryAvailability entries;
        // Hides a single gauge entry and leaves the rest of the pull-down alone. The enumeration
        // value serves as the entry number, which works because the gauge binding casts between
        // the two in the same way.
        if (i == GaugeStyle && !IsListedStartType(CurrentStartType()))
            entries[static_cast<int>(gamedata::GaugeSwitch::ExcessiveWithBackup)] = Availability::Hidden;
        m_pullDowns[i]->SetState(pullDowns[i], entries);
    }

    // All four conditions must hold: the EX score rule is active, the context isn't 2, no special
    // gauge rule applies and no course is selected. Otherwise the switch is disabled but still
    // shows its state.
    const bool sCriticalChangeable = IsExScoreRuleActive() && context != 2 && !IsSpecialGaugeRule() &&
                                     gamedata::GetPlayerInfo().selectedCourseId == 0;
    m_switches[SystemVoice]->SetState(Availability::Enabled, IsSystemVoiceOn());
    m_switches[HalvorinEffect]->SetState(Availability::Enabled, IsHalvorinEffectOn());
    m_switches[SCritical]->SetState(enabledUnless(!sCriticalChangeable), IsExScoreDisplayEnabled());
    // Hidden if the link isn't available at all, and merely disabled during play, so the player
    // can still see the choice made before.
    m_switches[LinkedService]->SetState(IsCrossLinkAvailable() ? enabledUnless(inPlay) : Availability::Hidden,
                                        IsCrossLinkOptionOn());
    m_switches[EarlyLateColour]->SetState(Availability::Enabled, IsEarlyLateColourSwitched());
    // Inverted like the switch's writer: a stored option that hides the rank shows the switch as
    // off.
    m_switches[Rank]->SetState(Availability::Enabled, !IsRankOptionOn());

    m_headphone->SetTouchEnabled(true);
    for (int i = 0; i < kSliderCount; ++i) {
        m_sliders[i]->SetEnabled(true);
        for (const auto& arrow : m_arrows[i])
            arrow->SetEnabled(true);
    }
    m_fix->SetEnabled(true);
    m_lanePreview->SetShown(context == 0);
    // The score style has its own method because its state also has to be renewed when the
    // S-critical switch is tapped, without going through the whole page.
    ApplyScoreStyleState();
    m_switches[DrawMilliseconds]->SetState(Availability::Enabled, IsPlayOptionSwitch1On());
    m_switches[SoundMilliseconds]->SetState(Availability::Enabled, IsPlayOptionSwitch2On());
}

// The score style can be switched only if the EX score rule is active and its display is enabled.
// The option is stored as a number, and only 1 shows the switch as on.
void CSubMonitorProcess::CSubMonitorSettingPageImpl::ApplyScoreStyleState() {
    const bool allowed = IsExScoreRuleActive() && IsExScoreDisplayEnabled();
    m_switches[ScoreStyle]->SetState(allowed ? Availability::Enabled : Availability::Disabled,
                                     GetExScoreDisplayOption() == 1);
}

// Brings the switches in line with the records without touching whether they are enabled or
// hidden; that stays as ApplyContext left it.
void CSubMonitorProcess::CSubMonitorSettingPageImpl::FollowRecords() {
    const bool exAllowed = IsExScoreRuleActive() && IsExScoreDisplayEnabled();
    // Listed in the order of the Switch values, since the loop below uses them as indices. The
    // score style counts as off while it isn't allowed, even if its stored option is 1.
    const bool shown[kSwitchCount] = {
        exAllowed && GetExScoreDisplayOption() == 1,
        IsSystemVoiceOn(),
        IsHalvorinEffectOn(),
        IsExScoreDisplayEnabled(),
        IsCrossLinkOptionOn(),
        IsEarlyLateColourSwitched(),
        !IsRankOptionOn(),
        IsPlayOptionSwitch1On(),
        IsPlayOptionSwitch2On(),
    };
    for (const Switch index : {SystemVoice, HalvorinEffect, SCritical, LinkedService, EarlyLateColour, Rank, ScoreStyle,
                               DrawMilliseconds, SoundMilliseconds})
        m_switches[index]->SetOn(shown[index]);
}

// Rescales an offset bar to the current mode and loads the matching record. Only DrawOffset and
// SoundOffset may be passed: any other slider would be treated as the sound offset and lose its
// own range.
void CSubMonitorProcess::CSubMonitorSettingPageImpl::ApplyOffsetRange(Slider slider) {
    const bool fine = slider == DrawOffset ? IsPlayOptionSwitch1On() : IsPlayOptionSwitch2On();
    const int range = fine ? kMillisecondRange : kNotchRange;
    int value = 0;
    // Each offset has two records, one in steps for millisecond mode and one for notches. The
    // value is read afresh from the record of the current mode, not converted from where the bar
    // stood.
    if (slider == DrawOffset)
        value = fine ? GetPlayOffsetAStep() : GetPlayOffsetA() / gamedata::kPlayOffsetANotch;
    else
        value = fine ? GetPlayOffsetBStep() : GetPlayOffsetB();
    CMCTouchSlider& bar = *m_sliders[slider];
    // The range is set before the value, since the value belongs to the new scale: a step of 40
    // fits within 64 to either side but not within 16. The bar is moved last, when both are known.
    bar.SetRange({-range, range});
    bar.SetValue(value);
    bar.UpdateBar();
}
