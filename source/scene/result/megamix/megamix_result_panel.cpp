/*
 * Builds and runs the result screen of a megamix battle between the player and one rival.
 * PayRewards turns the last stage record and the battle's progress into turns, totals, outcome and
 * rewards, and this must come before SetupLayers, which picks its layers and players from them.
 * Create leaves the runner idle until Start is called; the states then show the turns, the outcome
 * and rank windows of a rated battle, the unlocks and the wait for the Start switch. StateFuncOut
 * and StateFuncEnd close the screen and set the finished flag. Update drives the states, and Draw
 * has no part in them.
 */
#include "scene/result/megamix/megamix_result_panel.h"

#include <algorithm>
#include <utility>

#include "assets/pictures/jacket_loader.h"
#include "assets/sound/sound_control.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "platform/diagnostics/shutter_log.h"
#include "qz2d/packages/package_loading.h"
#include "scene/result/panels/arena_rankup_window.h"
#include "scene/result/panels/battle_panel_factory.h"
#include "scene/result/rewards/result_block.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_component.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

namespace {

namespace Bank = Sound::Bank;

constexpr int kPackages[] = {44, 45, 318, 319, 191, 192, 371, 368, 355, 356};
// This package and the outcome's must also stand in kPackages, the list that LoadData loads,
// because SetupLayers makes its layers from them.
constexpr int kMegamixResultPackage = 371;
constexpr int kOutcomePackage = 368;
constexpr QZ2D::Priority kMainOffset = 46;
constexpr QZ2D::Priority kOutcomeOffset = 35;
constexpr QZ2D::Priority kTurnOffset = 39;
constexpr QZ2D::Priority kBonusPriority = 45;
constexpr QZ2D::Priority kRankupPriority = 35;
constexpr std::uint32_t kOverlayKind = 4;
constexpr QZ2D::Priority kOverlayPriority = 30;
constexpr std::uint32_t kCountdownSeconds = 50;
// Counted from the beginning of the Wait step, so that a press meant for an earlier animation does
// not close the result at once.
constexpr std::uint32_t kStartIgnoredMs = 1500;
constexpr int kResultMusic = 11;
constexpr int kEntrySound = 2;
constexpr int kPanelSound = 7;
constexpr int kOutcomeSound = 3;
constexpr int kOutcomeSoundDelay = 30;
constexpr int kWinVoice = 4;
constexpr int kLoseVoice = 5;
constexpr int kDrawVoice = 6;
// Marks "no slot" for both players: an own slot with this value becomes 0, and a rival index that
// still has it means that no opponent was found.
constexpr std::uint32_t kNoSlot = 5;
constexpr std::uint32_t kScaleToPercent = 100;

enum class MainStep { Timer, Turns, Outcome, Rankup };
enum class OperationStep { Start, Wait, Leave };
enum class OutStep { Lamps, Music, Shutter };

const char* OutcomeSymbol(CResultAllComponentMegamix::Outcome outcome) {
    using enum CResultAllComponentMegamix::Outcome;
    // The outcome picks the symbol when the layers are made, so it has to be settled before
    // SetupLayers.
    return outcome == Win ? "total_result_winner" : outcome == Lose ? "total_result_lose" : "total_result_draw";
}

void LampsOff() {
    IOUtility::GetButtonLamps().SetAll(IOUtility::LampMode::Off);
}

}  // namespace

std::string CResultAllComponentMegamix::OwnName() {
    const std::string& name = gamedata::GetPlayerInfo().name;
    return name.empty() ? "GUEST" : name;
}

CResultAllComponentMegamix::CResultAllComponentMegamix() : ResultPanelBase(true) {}

CResultAllComponentMegamix::~CResultAllComponentMegamix() {
    // An owner may already have called Destroy, so whatever is released there has to bear a second
    // release.
    Destroy();
}

bool CResultAllComponentMegamix::LoadData() {
    ShutterLog::Printf("<ResultAllComponentMegamix LoadData>");
    LoadPanelPackages(kPackages);
    // So that the scene's load makes the main screen's font texture as tall as the rows and the players need, and the
    // frame that makes them only draws.
    LayOutTexts();
    ShutterLog::Printf("<ResultAllComponentMegamix LoadData Fin>");
    return true;
}

std::uint32_t CResultAllComponentMegamix::GetGaugeFrame(std::int64_t ownScore, std::int64_t rivalScore,
                                                        std::uint32_t maxFrame) {
    // Equal scores rest at the middle frame, and every 3000 points of difference move the gauge by
    // one. With maxFrame 100, a lead of 30000 gives 10 + 50 = 60, and a deficit of 200000 gives
    // -66 + 50 = -16, clamped to 0. The division drops the remainder, so a difference under 3000
    // does not show. Signed 64-bit values keep the deficit from wrapping.
    constexpr std::int64_t kScorePerFrame = 3000;
    const std::int64_t frame = (ownScore - rivalScore) / kScorePerFrame + maxFrame / 2;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(frame, 0, maxFrame));
}

const TurnRecord::Player& CResultAllComponentMegamix::Slot(const TurnRecord& turn, std::uint32_t slot) const {
    // Static, because the function returns a reference that must outlive the call. An index beyond
    // the turn's players gives this blank player, so callers need no range check.
    static const TurnRecord::Player kNobody;
    return slot < turn.players.size() ? turn.players[slot] : kNobody;
}

void CResultAllComponentMegamix::LoadPlayResult(const StageRecord& stage) {
    m_musicId = stage.musicId;
    // Taken before the rewards are applied, since those raise the bests; the result block and the
    // rewards both compare against this older record.
    const ChartRecord before = scene::GetStageChartRecord(stage);
    m_block = scene::ReadResultBlock(stage, before);
    // The battle's gauge reads in percent.
    m_block.gaugeRate = static_cast<std::int32_t>(stage.gauge * kScaleToPercent);
    // A megamix turn raises the bests only: it rates no chart.
    m_rewards = scene::ApplyBattleTrackRewards(stage, before, false);
    const auto battle = GetBattleProgressData();
    const auto megamix = battle->GetMegamixProgress();
    m_ownIndex = static_cast<std::uint32_t>(battle->GetOwnSlot());
    // The own slot must be final before the loops below, which tell the two players apart by it.
    if (m_ownIndex == kNoSlot)
        m_ownIndex = 0;
    const auto turns = megamix->GetTurnRecords();
    // Cut to kMaxTurns, the number of turn layers that SetupLayers creates. Fewer turns are kept
    // as they are.
    m_turns.assign(turns.begin(), turns.begin() + std::min<std::ptrdiff_t>(std::ssize(turns), kMaxTurns));
    // The first result that is not the player's own becomes the rival, and later ones no longer
    // match the kNoSlot test. With own slot 0 and results for slots 0, 2 and 3, the rival is slot
    // 2.
    for (const gamedata::MegamixResult& result : megamix->GetFinalResults()) {
        if (static_cast<std::uint32_t>(result.slot) != m_ownIndex && m_rivalIndex == kNoSlot)
            m_rivalIndex = static_cast<std::uint32_t>(result.slot);
    }
    // A second pass, because the rival's slot has to be known before totals can be matched to it.
    // Without a rival, m_rivalTotal keeps the value it had.
    for (const gamedata::MegamixResult& result : megamix->GetFinalResults()) {
        if (static_cast<std::uint32_t>(result.slot) == m_ownIndex)
            m_ownTotal = result.totalPoints;
        if (static_cast<std::uint32_t>(result.slot) == m_rivalIndex)
            m_rivalTotal = result.totalPoints;
    }
    // Decided on the battle's total points and not on the last stage's score; equal totals are a
    // draw.
    m_outcome = m_ownTotal > m_rivalTotal ? Outcome::Win : m_ownTotal == m_rivalTotal ? Outcome::Draw : Outcome::Lose;
}

// Needs m_rivalIndex from LoadPlayResult. The player's side comes from the stage record, the
// rival's from the matching. A rival with a present record who has not joined gets crew 0, and one
// without a record gets nothing but a computer player's name.
void CResultAllComponentMegamix::ReadPlayers(const StageRecord& stage) {
    m_players[0] = {.name = OwnName(),
                    .record = stage.display,
                    .crewId = static_cast<std::uint32_t>(GetSelectedCrewId()),
                    .crewVariant = stage.display.crewCostume};
    // A local copy of the matching, which the rival reference below depends on until the function
    // ends.
    const gamedata::BattleMatching matching = GetBattleProgressData()->GetMatchingInfo();
    const gamedata::BattleMatching::Member& rival = matching[static_cast<int>(m_rivalIndex)];
    // A rival whose cabinet left keeps the name that it played under, as does the computer's player of the matching.
    if (m_rivalIndex != kNoSlot && rival.record.present)
        m_players[1] = {.name = rival.record.name,
                        .record = rival.record,
                        .crewId = rival.joined ? rival.record.crewId : 0u,
                        .crewVariant = rival.record.crewCostume};
    else if (m_rivalIndex != kNoSlot)
        m_players[1] = {.name = gamedata::ComputerPlayerName(static_cast<int>(m_rivalIndex))};
}

void CResultAllComponentMegamix::PayRewards() {
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    // The order of the two tests matters: without a stage the flag stays unset, so a later call
    // can still pay. Once a stage exists, the exchange lets the first call through and stops the
    // rest, so a call made ahead of Create does not apply the rewards twice.
    if (!stage || std::exchange(m_rewardsPaid, true))
        return;
    LoadPlayResult(*stage);
    ReadPlayers(*stage);
    ReadPicturesAhead();
}

bool CResultAllComponentMegamix::Create() {
    ShutterLog::Printf("CResultAllComponentMegamix::Create");
    // Without a finished stage there is nothing to show: the method still reports success, but
    // makes no layers and does not start the runner.
    if (!gamedata::GetStageResults().GetLastStage())
        return true;
    // Does nothing if the rewards were paid earlier. It stands before SetupLayers, which reads the
    // outcome, players and bonus that it fills in.
    PayRewards();
    SetupLayers();
    m_runner.Start(this, &CResultAllComponentMegamix::StateFuncIdle);
    return true;
}

void CResultAllComponentMegamix::SetupLayers() {
    std::vector<CLayerSet::Row> rows{{kMegamixResultPackage, "result_all_megamix", kMainOffset},
                                     {kOutcomePackage, OutcomeSymbol(m_outcome), kOutcomeOffset}};
    // Makes a layer for every possible turn, however many were played; StateFuncMain starts just
    // those that have a record.
    for (int turn = 0; turn < kMaxTurns; ++turn)
        rows.push_back({kMegamixResultPackage, "fuda_turn", kTurnOffset, GraphicUtility::kCreateDefault, false});
    m_layers.Create(rows, 0);
    CreateTurnRows();
    SetupPlayer(true, m_players[0]);
    SetupPlayer(false, m_players[1]);
    SetupOutcome();

    CmnSysOverlay& overlay = CmnSysOverlay::Get(kOverlayKind, CmnSysOverlay::TimerMode::Seconds, kOverlayPriority);
    overlay.SetTitleVisible(false);
    overlay.SetOperation("operation_result");
    overlay.SetOperationLabel("operation_03");
    // The operation label stays hidden until StateFuncOperation accepts the Start switch.
    overlay.SetOperationVisible(false);
    overlay.SetupTimer(kCountdownSeconds, gamedata::IsNormalOperation(), true);
    m_bonusDisplay.SetBonusList(kBonusPriority, m_rewards.bonus);
    if (QZ2D::CLayerBase* main = GetMainLayer())
        m_bonusDisplay.SetMoreSigns(*main);
    m_unlockWindow.Initialize(0);
}

void CResultAllComponentMegamix::Destroy() {
    ShutterLog::Printf("<ResultAllComponentMegamix Destroy Start>");
    CmnSysOverlay::Destroy();
    m_bonusDisplay.Release();
    m_unlockWindow.Release();
    for (TurnRow& row : m_rows) {
        for (auto& text : row.texts)
            text.reset();
        for (CULNumberTexture& number : row.points)
            number.Release();
        row.jacket.reset();
    }
    for (CULNumberTexture& total : m_totals)
        total.Release();
    for (auto& name : m_names)
        name.reset();
    for (CKelvanceComponent& kelvance : m_kelvance)
        kelvance.Release();
    for (auto& card : m_cards)
        card.reset();
    m_rankup.reset();
    // The layers go after the texts, numbers and cards; a card, for one, is placed on the outcome
    // layer.
    m_layers.Release();
    // The jacket loader is a shared instance. Its jackets are dropped only while the stage loading
    // is empty, and in any other state they are left for it.
    if (ui::GetStageLoading().GetState() == CStageLoading::State::Empty)
        CIndividualJacketLoader::GetInstance().ReleaseAll();
    ShutterLog::Printf("<ResultAllComponentMegamix Destroy Fin>");
}

void CResultAllComponentMegamix::Update() {
    // The states run first, so that a card or rank window made in this frame gets its first update
    // in the same frame.
    m_runner.Update();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    m_bonusDisplay.UpdateDisplay();
    m_unlockWindow.Update();
    for (CKelvanceComponent& kelvance : m_kelvance)
        kelvance.Update();
    for (CSkillPanelComponent& skill : m_skills)
        skill.Update();
    // A card can be missing; a draw, for instance, never asks for the one on the outcome layer.
    for (auto& card : m_cards) {
        if (card)
            card->Update();
    }
    if (m_rankup)
        m_rankup->Update();
    for (auto& name : m_names) {
        if (name)
            name->Update();
    }
    for (CULNumberTexture& total : m_totals)
        total.Update();
    for (TurnRow& row : m_rows) {
        for (auto& text : row.texts) {
            if (text)
                text->Update();
        }
        for (CULNumberTexture& number : row.points)
            number.Update();
    }
}

void CResultAllComponentMegamix::Draw() {
    m_bonusDisplay.Draw();
    m_unlockWindow.Draw();
    for (CKelvanceComponent& kelvance : m_kelvance)
        kelvance.Draw();
    if (m_rankup)
        m_rankup->Draw();
    for (auto& name : m_names) {
        if (name)
            name->Draw();
    }
    for (CULNumberTexture& total : m_totals)
        total.Draw();
    for (TurnRow& row : m_rows) {
        for (auto& text : row.texts) {
            if (text)
                text->Draw();
        }
        for (CULNumberTexture& number : row.points)
            number.Draw();
    }
}

void CResultAllComponentMegamix::Start() {
    // Ends the idle state in which Create left the runner, so the screen can be built in advance
    // and begin later.
    m_runner.ChangeState(&CResultAllComponentMegamix::StateFuncStart);
}

void CResultAllComponentMegamix::StateFuncStart() {
    CtrlSound::StopAll();
    CtrlSound::SetVolume(Bank::MenuMusic, kResultMusic, CtrlSound::kFullVolume);
    CtrlSound::SetLevel(Bank::MenuMusic, kResultMusic, kMusicLevel);
    CtrlSound::Play(Bank::MenuMusic, kResultMusic, true);
    CtrlSound::Play(Bank::TransitionOut, kEntrySound);
    // Runs once per battle, because the state changes in the same call.
    gamedata::AddPlayerParam(gamedata::Param::MegamixBattlesFinished);
    m_runner.ChangeState(&CResultAllComponentMegamix::StateFuncMain);
}

void CResultAllComponentMegamix::StateFuncMain() {
    QZ2D::CLayerBase* main = GetMainLayer();
    switch (m_runner.GetStep<MainStep>()) {
        case MainStep::Timer:
            // Shows the timer without starting its count; ResumeTimer in StateFuncOperation does
            // that.
            if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
                overlay->SetTimerVisible(true);
                overlay->ShowTimer();
            }
            m_runner.ChangeStep(MainStep::Turns);
            break;
        case MainStep::Turns:
            if (m_runner.IsFirstFrameOfStep()) {
                if (main) {
                    main->SetFrame(0, false, true);
                    main->SetPlayRate(1.0f);
                    main->Play(true);
                }
                CtrlSound::Play(Bank::TransitionIn, kPanelSound);
                const int voice = m_outcome == Outcome::Win    ? kWinVoice
                                  : m_outcome == Outcome::Lose ? kLoseVoice
                                                               : kDrawVoice;
                CtrlSound::GetInstance().GetVoicePlayer().Play(assets::VoiceCategory::vo001_13_system, voice);
                // Goes by the recorded turns and not by kMaxTurns, so the layers of turns that
                // were not played are not started.
                for (std::size_t turn = 0; turn < m_turns.size(); ++turn) {
                    if (QZ2D::CLayerBase* row = GetTurnLayer(static_cast<int>(turn))) {
                        row->SetFrame(0, true, true);
                        row->SetPlayRate(1.0f);
                        row->Play(true);
                    }
                }
                SetupTurnResults();
            }
            // A missing main layer counts as finished, or the screen would stay in this step. An
            // unrated battle goes on to the unlocks without outcome or rank windows.
            if (!main || main->IsPastLabel("loop")) {
                if (gamedata::IsRatedMatchMode(GetBattleProgressData()->GetKind()))
                    m_runner.ChangeStep(MainStep::Outcome);
                else
                    m_runner.ChangeState(&CResultAllComponentMegamix::StateFuncUnlock);
            }
            break;
        case MainStep::Outcome: {
            QZ2D::CLayerBase* outcome = GetOutcomeLayer();
            if (m_runner.IsFirstFrameOfStep() && outcome) {
                // The card accompanies a win or a loss; a draw shows the outcome without it.
                if (m_outcome != Outcome::Draw)
                    ShowCard(2, outcome, "apica_usr", GetMyPlayerDisplayData());
                // The outcome's first frames rest hidden.
                ui::ShowLayerFrom(outcome, "in");
            }
            // The sound is timed to the animation, kOutcomeSoundDelay past the "in" label, and not
            // to the beginning of the step.
            if (outcome && outcome->IsAtLabel("in", kOutcomeSoundDelay))
                CtrlSound::Play(Bank::Big, kOutcomeSound);
            if (!outcome || outcome->IsPastLabel("out_end")) {
                // Taken from the front by the Rankup step, so rank points come before the rate. A
                // battle that skips the Outcome step never fills this queue.
                m_rankupKinds = {scene::RankupKind::MegamixRankPoint, scene::RankupKind::MegamixRate};
                m_runner.ChangeStep(MainStep::Rankup);
            }
            break;
        }
        case MainStep::Rankup:
            if (m_runner.IsFirstFrameOfStep()) {
                m_rankup = std::make_unique<CResultArenaRankupWindow>(m_rankupKinds.front());
                m_rankupKinds.pop_front();
                if (m_rankup->Initialize(kRankupPriority))
                    m_rankup->Open();
            }
            if (!m_rankup->IsIdle())
                break;
            if (m_rankupKinds.empty())
                m_runner.ChangeState(&CResultAllComponentMegamix::StateFuncUnlock);
            else
                m_runner.ChangeStep(MainStep::Rankup);
            break;
    }
}

void CResultAllComponentMegamix::StateFuncUnlock() {
    // The first frame opens the window and returns, so idle is asked from the second frame on.
    // With no unlocks nothing is opened, and the state can move on with that second frame.
    if (m_runner.IsFirstFrameOfState()) {
        if (!m_rewards.unlocks.empty())
            m_unlockWindow.Open(m_rewards.unlocks);
        return;
    }
    if (m_unlockWindow.IsIdle())
        m_runner.ChangeState(&CResultAllComponentMegamix::StateFuncOperation);
}

void CResultAllComponentMegamix::StateFuncOperation() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    switch (m_runner.GetStep<OperationStep>()) {
        case OperationStep::Start: m_runner.ChangeStep(OperationStep::Wait); break;
        case OperationStep::Wait: {
            if (m_runner.IsFirstFrameOfStep()) {
                if (overlay) {
                    overlay->AllowHeadphoneKeys(true);
                    overlay->ResumeTimer();
                }
                m_bonusDisplay.SetVisible(true);
                if (const QZ2D::CLayerBase* main = GetMainLayer()) {
                    const QZ2D::CMovieClip* area = main->GetMovieClip("others_usr/bonus_usr");
                    // The bonus list gets its place from a clip of the main layer, and only while
                    // it is idle, so a running display is not moved.
                    if (area && m_bonusDisplay.IsIdle())
                        m_bonusDisplay.SetDisplayArea(area, area);
                }
            }
            // A press of Start at 1200 ms is ignored and one at 1600 ms leaves. The label appears
            // under the same condition, so it shows when the switch begins to count. A missing
            // overlay or a finished timer ends the wait without this delay.
            const bool settled = m_runner.GetMsInStep() > kStartIgnoredMs;
            if (settled && overlay)
                overlay->SetOperationVisible(true);
            if ((settled && IOUtility::IsTriggered(IOUtility::Switch::Start)) || !overlay || overlay->IsTimeUp()) {
                if (overlay)
                    overlay->SetTimeLeft(0);
                m_runner.ChangeStep(OperationStep::Leave);
            }
            break;
        }
        case OperationStep::Leave:
            if (QZ2D::CLayerBase* main = GetMainLayer())
                main->SetColorMulPercent(100, 1, 1, 1);
            m_runner.ChangeState(&CResultAllComponentMegamix::StateFuncOut);
            break;
    }
}

void CResultAllComponentMegamix::StateFuncOut() {
    switch (m_runner.GetStep<OutStep>()) {
        case OutStep::Lamps:
            LampsOff();
            m_runner.ChangeStep(OutStep::Music);
            break;
        case OutStep::Music:
            CtrlSound::FadeDown(Bank::MenuMusic, kResultMusic);
            if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                overlay->HideTimer();
            // If the stage loading is ready, the screen ends without a shutter; otherwise the
            // shutter has to close first.
            if (ui::GetStageLoading().GetState() == CStageLoading::State::Ready)
                m_runner.ChangeState(&CResultAllComponentMegamix::StateFuncEnd);
            else
                m_runner.ChangeStep(OutStep::Shutter);
            break;
        case OutStep::Shutter:
            // Called on each frame until it reports the shutter closed; the flag tells it when the
            // step has just begun.
            if (CloseShutter(m_runner.IsFirstFrameOfStep()))
                m_runner.ChangeState(&CResultAllComponentMegamix::StateFuncEnd);
            break;
    }
}

void CResultAllComponentMegamix::StateFuncEnd() {
    // Uses the block that LoadPlayResult filled from the last stage, so the record is not looked
    // up again.
    KeepOwnHiscore(m_block.score, m_block.exScore);
    LampsOff();
    IOUtility::ResetLedColors();
    CtrlSound::FadeOutAll();
    m_finished = true;
}

namespace scene {

void InstallMegamixResultPanel() {
    // Registers a maker for this one mode, so a megamix result can find its panel only after this
    // has run. The lambda ignores the mode it is given.
    SetBattlePanelFactory(ResultMode::Megamix,
                          [](ResultMode) { return std::make_unique<CResultAllComponentMegamix>(); });
}

}  // namespace scene
