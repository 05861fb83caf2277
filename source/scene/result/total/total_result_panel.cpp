/*
 * Shows the credit's totals on a panel with the player's card, the track tags and the rolling
 * numbers for blocks and points. The states run from idle through in and count to done; from there
 * Recount counts again and StartOut leads back to idle. The in state sets the starting values and
 * the count state sets the targets, which StepNumbers approaches frame by frame. Draw then writes
 * the current values into the digit clips, and the number layers and card are placed at clips of
 * the panel.
 */
#include "scene/result/total/total_result_panel.h"

#include <algorithm>
#include <array>

#include "framework/test_mode.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/player_radar.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "platform/text/format.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kPackage = 46;
constexpr QZ2D::Priority kPriority = 70;
constexpr int kTagCount = 4;
constexpr int kCountSound = 52;
constexpr int kCountEndSound = 53;
constexpr int kFadedPercent = 25;
// The largest number that fits the eight digit clips of a total or a gain.
constexpr int kMaxShown = 99999999;
constexpr const char* kTotalClips[] = {"num_b08_usr", "num_b07_usr", "num_b06_usr", "num_b05_usr",
                                       "num_b04_usr", "num_b03_usr", "num_b02_usr", "num_b01_usr"};
constexpr const char* kGainClips[] = {"num_s08_usr", "num_s07_usr", "num_s06_usr", "num_s05_usr",
                                      "num_s04_usr", "num_s03_usr", "num_s02_usr", "num_s01_usr"};
constexpr std::array<const char*, 10> kTotalDigits = {"num_score_0", "num_score_1", "num_score_2", "num_score_3",
                                                      "num_score_4", "num_score_5", "num_score_6", "num_score_7",
                                                      "num_score_8", "num_score_9"};
constexpr std::array<const char*, 10> kGainDigits = {"num_bonus_0", "num_bonus_1", "num_bonus_2", "num_bonus_3",
                                                     "num_bonus_4", "num_bonus_5", "num_bonus_6", "num_bonus_7",
                                                     "num_bonus_8", "num_bonus_9"};

// A track of the ExSkillAnalyzer gauge starts with its EX score whatever the option says; other
// tracks need both sCriticalMode and option 1.
bool StartsInExScoreMode(const StageRecord& stage) {
    return stage.display.gaugeType == gamedata::GaugeType::ExSkillAnalyzer ||
           (stage.sCriticalMode && GetExScoreDisplayOption() == 1);
}

}  // namespace

namespace scene {

// The loaded blocks less those spent give the base for the gain. With 1000 loaded, 200 spent and
// 950 held now, the count starts at 800 and the gain rolls to 150.
int GetCreditStartBlocks() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    return static_cast<int>(gamedata::GameData<CPlayerInfoGameData>().loaded.gamecoinBlock) - player.spentBlocks;
}

}  // namespace scene

CTotalResultComponent::CTotalResultComponent() = default;
CTotalResultComponent::~CTotalResultComponent() {
    Release();
}

// Appends to m_tags without clearing it, so a second call needs Release in between. On failure it
// returns before the panel is used.
bool CTotalResultComponent::Create() {
    m_runner.Start(this, &CTotalResultComponent::StateFuncIdle);
    constexpr std::uint32_t kStopped = GraphicUtility::kCreateDefault;
    // The same layer is created twice because blocks and points each need digits and a position of
    // their own.
    const CLayerSet::Row rows[] = {{kPackage, "result_num", 2, kStopped, false},
                                   {kPackage, "result_num", 2, kStopped, false},
                                   {kPackage, "total_all", 6, kStopped, false},
                                   {kPackage, "bg_mask", 7, kStopped, false}};
    if (!m_layers.Create(rows, kPriority))
        return false;
    m_layers.Stop();
    // The radar of the card takes in the tracks of this credit.
    PlayerRadarUtility::UpdatePlayerRadar();
    if (m_playerData.Create(kPriority)) {
        m_playerData.SetData(m_blockTotal.GetValue(), m_pointTotal.GetValue());
        // The totals show with number layers of their own.
        m_playerData.HideCurrencyTexts();
    }

    QZ2D::CLayerBase* panel = GetPanelLayer();
    const CStageResultGameData& stages = gamedata::GetStageResults();
    const gamedata::GameMode mode = CurrentGameMode();
    // In these two modes the track clips of all four tags are hidden, even if stages were
    // recorded.
    const bool tagged = mode != gamedata::GameMode::PremiumTime && mode != gamedata::GameMode::MegamixBattle;
    for (int i = 0; i < kTagCount; ++i) {
        // Clip names count from 1 while stages count from 0, so stage 0 belongs to "fuda01_usr".
        const std::string path = FormatString("fuda%02d_usr/track_usr", i + 1);
        const StageRecord* stage = stages.GetStage(i);
        if (!tagged || !stage) {
            panel->SetClipVisible(path, false);
            continue;
        }
        auto& tag = m_tags.emplace_back(std::make_unique<TrackResultTag>(
            panel, FormatString("fuda%02d_usr", i + 1), *stage, StartsInExScoreMode(*stage), kPriority));
        tag->Setup();
    }

    const auto& arena = gamedata::GameData<CArenaInfoGameData>();
    // Points need an open arena or its shop, and also a card unless test mode is active. Otherwise
    // the mask clip covers their place and the point numbers are hidden when the panel comes in.
    m_pointsShown =
        (arena.isOpen || arena.isShop) && (framework::GetTestModeState().active || gamedata::GetPlayerInfo().hasCard);
    panel->SetClipVisible("mask_usr", !m_pointsShown);
    panel->SetClipVisible("mask2_usr", false);
    PlacePlayerData();
    // The card's layer is not one of m_layers, so playing or stopping those does not reach it. Its
    // visibility is set by hand here and in the in and out states.
    if (QZ2D::CLayerBase* card = m_playerData.GetLayer())
        card->SetVisible(panel->IsShown());
    // Copied once. The count state rolls the point gain to this copy, also on a recount, while the
    // blocks and the point total are read afresh.
    m_creditPoints = gamedata::GetPlayerInfo().creditShopPoint;
    m_ticket.Create(panel, "ticket_xrg_usr", kPriority);
    m_ticket.SetStartFrame(false).SetVisible(false);
    // No gain starts at -1, so the first draw sees a change and writes the gain digits even when
    // the gain is 0.
    m_lastBlockGain = m_lastPointGain = -1;
    return true;
}

void CTotalResultComponent::Release() {
    m_playerData.Release();
    // The tags were built on the panel layer, so they go before the layers are released.
    m_tags.clear();
    m_layers.Release();
}

// Takes effect only from idle; a call in another state does nothing.
void CTotalResultComponent::StartIn() {
    if (IsIdle())
        m_runner.ChangeState(&CTotalResultComponent::StateFuncIn);
}

void CTotalResultComponent::StartOut() {
    if (IsDone())
        m_runner.ChangeState(&CTotalResultComponent::StateFuncOut);
}

// Works only from done. Amounts credited during a count are not picked up by it, because its
// targets are read on its first frame; another Recount is needed once it has finished.
void CTotalResultComponent::Recount() {
    if (IsDone())
        m_runner.ChangeState(&CTotalResultComponent::StateFuncCount);
}

void CTotalResultComponent::ToggleExScore() {
    for (const std::unique_ptr<TrackResultTag>& tag : m_tags) {
        // Tracks without sCriticalMode keep the display they started with.
        if (!tag->GetStage().sCriticalMode)
            continue;
        tag->SetExScoreMode(!tag->IsExScoreMode());
        // The mode is read when the tag is set up, so Setup has to follow the change. The clip is
        // then put at the end of its entry, which spares the tag from coming in again.
        tag->Setup();
        if (QZ2D::CMovieClip* clip = GetPanelLayer()->GetMovieClip(tag->GetClipPath()))
            clip->SetFrameLabel("in_end", false, true);
    }
}

void CTotalResultComponent::StateFuncIn() {
    if (m_runner.IsFirstFrameOfState()) {
        // The total starts from the value before this credit's gains, not from the present one, so
        // that the count has a distance to cover.
        m_blockTotal.Set(scene::GetCreditStartBlocks());
        m_blockGain.Set(0);
        m_pointTotal.Set(gamedata::GetPlayerInfo().shopPoint);
        m_pointGain.Set(0);
        m_layers.Play(true);
        // Comes after Play, which starts all the layers, so that the point numbers stay hidden
        // when points are not shown.
        m_layers.GetLayer(kPointNumbers)->SetVisible(m_pointsShown);
        PlacePlayerData();
        if (QZ2D::CLayerBase* card = m_playerData.GetLayer())
            card->SetVisible(true);
    }
    if (GetPanelLayer()->IsPastLabel("loop"))
        m_runner.ChangeState(&CTotalResultComponent::StateFuncCount);
}

void CTotalResultComponent::StateFuncCount() {
    if (m_runner.IsFirstFrameOfState()) {
        const int blocks = static_cast<int>(gamedata::GetPlayerInfo().gamecoinBlock);
        m_blockTotal.RollTo(blocks);
        m_blockGain.RollTo(blocks - scene::GetCreditStartBlocks());
        m_pointTotal.RollTo(gamedata::GetPlayerInfo().shopPoint);
        m_pointGain.RollTo(m_creditPoints);
        CtrlSound::Play(Sound::Bank::System, kCountSound, true);
    }
    // The first step happens in the same frame as the new targets. If nothing changed, the count
    // can end at once and its sound is stopped right after it began.
    if (!StepNumbers())
        return;
    CtrlSound::Stop(Sound::Bank::System, kCountSound);
    CtrlSound::Play(Sound::Bank::System, kCountEndSound);
    m_runner.ChangeState(&CTotalResultComponent::StateFuncDone);
}

void CTotalResultComponent::StateFuncOut() {
    QZ2D::CLayerBase* panel = GetPanelLayer();
    if (m_runner.IsFirstFrameOfState())
        panel->SetFrameLabel("out", false, true);
    // Only when the way out has ended are the layers stopped and the card hidden; hiding the card
    // sooner would make it vanish before the panel.
    if (panel->IsPastLabel("out_end")) {
        m_layers.Stop();
        if (QZ2D::CLayerBase* card = m_playerData.GetLayer())
            card->SetVisible(false);
        m_runner.ChangeState(&CTotalResultComponent::StateFuncIdle);
    }
}

// The casts keep the bits, so a level of -1 is passed on as 4294967295.
void CTotalResultComponent::SetSkillPanel(int level, int nameId, int type) {
    m_playerData.SetSkillPlate({static_cast<std::uint32_t>(level), static_cast<std::uint32_t>(nameId),
                                static_cast<std::uint32_t>(type), std::nullopt});
}

// Sends only the medal and leaves the other plate fields at their defaults, unlike SetSkillPanel,
// which passes level, name and type.
void CTotalResultComponent::SetSkillPanelCourse(int level, int type) {
    const auto medal = GetSkillAnalyzerCourseValue(level, type, gamedata::SkillRecordKind::Current);
    m_playerData.SetSkillPlate({.medal = static_cast<std::uint32_t>(medal)});
}

void CTotalResultComponent::SetSkillPanelPlate(gamedata::SkillRecordKind kind) {
    const auto medal = GetSkillAnalyzerSeasonValue(gamedata::GetPlayerInfo().skillType, kind);
    m_playerData.SetSkillPlate({.medal = static_cast<std::uint32_t>(medal)});
}

// Called on creation and again when the panel comes in, not on every Update as the number layers
// are.
void CTotalResultComponent::PlacePlayerData() {
    QZ2D::CLayerBase* card = m_playerData.GetLayer();
    if (card)
        GraphicUtility::PlaceLayerAtLayerClip(card, GetPanelLayer(), "play_data_usr", true);
}

void CTotalResultComponent::PlaceNumbers() {
    QZ2D::CLayerBase* panel = GetPanelLayer();
    GraphicUtility::PlaceLayerAtLayerClip(m_layers.GetLayer(kBlockNumbers), panel, "pcb_usr", true);
    if (m_pointsShown)
        GraphicUtility::PlaceLayerAtLayerClip(m_layers.GetLayer(kPointNumbers), panel, "ap_usr", true);
}

void CTotalResultComponent::Update() {
    // The state runs first, as it may start or stop the panel, and the numbers are then placed on
    // the result.
    m_runner.Update();
    if (GetPanelLayer())
        PlaceNumbers();
    m_playerData.Update();
    for (const std::unique_ptr<TrackResultTag>& tag : m_tags)
        tag->Update();
    m_ticket.Update();
}

void CTotalResultComponent::DrawNumberLayer(int index, int total, int gain, int& lastGain) {
    const QZ2D::CLayerBase* layer = m_layers.GetLayer(index);
    if (!layer)
        return;
    // Totals outside the range are shown at its ends: 100000000 appears as 99999999 and a negative
    // one as 0.
    GraphicUtility::SetDigitClipsOfLayer(std::clamp(total, 0, kMaxShown), layer, kTotalClips, kTotalDigits,
                                         kFadedPercent);
    // The gain digits are written only when the value changes, while the total is written on every
    // draw. The unclamped gain is remembered, so the comparison works on the real value.
    if (gain != lastGain) {
        GraphicUtility::SetDigitClipsOfLayer(std::clamp(gain, 0, kMaxShown), layer, kGainClips, kGainDigits,
                                             kFadedPercent);
        lastGain = gain;
    } else if (gain == 0) {
        m_layers.GetLayer(index)->SetColorMulPercent(kFadedPercent, 1, 1, 1);
    }
}

bool CTotalResultComponent::StepNumbers() {
    bool arrived = true;
    // Step stands before the && so that it runs for all four numbers. The other way round, the
    // first number still rolling would hold back those after it.
    for (scene::RollingNumber* number : {&m_blockTotal, &m_blockGain, &m_pointTotal, &m_pointGain})
        arrived = number->Step() && arrived;
    return arrived;
}

void CTotalResultComponent::DrawNumbers() {
    DrawNumberLayer(kBlockNumbers, m_blockTotal.GetValue(), m_blockGain.GetValue(), m_lastBlockGain);
    DrawNumberLayer(kPointNumbers, m_pointTotal.GetValue(), m_pointGain.GetValue(), m_lastPointGain);
}

void CTotalResultComponent::Draw() {
    // Covers draws before Create or after Release, when there is no panel to draw on.
    if (!GetPanelLayer())
        return;
    DrawNumbers();
    m_playerData.Draw();
    for (const std::unique_ptr<TrackResultTag>& tag : m_tags)
        tag->Draw();
    m_ticket.Draw();
}
