/*
 * Carries a chosen chart out of the music select scene and into the stage, and handles the
 * question that ends a premium play. StateFuncDecide silences the menu, fills the loading screen
 * and waits until it is ready; StateFuncHandOver then saves the sort and folder, builds the stage
 * record and returns it as the scene's result. The loading screen has to be reset before it is
 * filled, and the blaster gauge is taken once a record exists. StateFuncPremiumEnd runs apart from
 * that path: Yes ends the scene with an empty result, No goes back to StateFuncSelect.
 */
#include <algorithm>

#include "assets/pictures/jacket_loader.h"
#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/text/localized_text.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "scene/music_select/model/save_ids.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "scene/music_select/stage_record.h"
#include "scene/music_select/zuda_rozud_list.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/overlays/selection_stats.h"
#include "ui/overlays/system_overlay.h"
#include "ui/preview/music_preview_player.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"
#include "ui/windows/yes_no_window.h"

using namespace MusicSelectLayout;

namespace {

// StopSounds lasts one frame, so CtrlSound::StopAll has run before LoadStage starts its waiting
// hum and cannot cut it off.
enum class DecideStep { StopSounds, LoadStage };
enum class PremiumEndStep { Ask, WaitAnswer, EndPlay, BackToSelect };

constexpr std::uint32_t kCountdownIdleFrame = 15;
constexpr gamedata::TextId kPremiumEndQuestion = gamedata::TextId::ConfirmExit;
constexpr int kPremiumEndSound = 95;
constexpr int kZudaRozudStartSound = 6;
/// The save id of a folder outside the tree.
constexpr std::uint32_t kFolderCount = 206;
// A sort index outside this count is saved as sort 0: 7 is converted as it is, 8 becomes 0 first.
constexpr std::uint32_t kSortCount = 8;

}  // namespace

// True in a ZevuzovIzod folder on a chart that a blaster entry names and that is still not
// unlocked. Song and difficulty must both match the same entry: one for song 100, difficulty 3
// does not cover song 100, difficulty 2. Once the chart is unlocked this turns false, and the
// hand-over then leaves the gauge alone unless an event entry is chosen.
bool CMusicSelectScene::IsBlasterChart() const {
    if (GetMusicFolderKind(GetFolder()) != gamedata::MusicFolderKind::ZevuzovIzod)
        return false;
    const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
    const int musicId = MusicSelect::ReplaceUnknownMusic(cursor.musicId);
    const std::vector<BlasterEntry> entries = gamedata::GameData<CBlasterInfoGameData>().GetEntries();
    return std::ranges::any_of(entries,
                               [&](const BlasterEntry& entry) {
                                   return entry.musicId == musicId && entry.difficulty == cursor.chart;
                               }) &&
           GetChartUnlockState(musicId, cursor.chart) != gamedata::UnlockState::Unlocked;
}

// Counts the calls in which the chosen chart stays the same and reads its big jacket when the
// count reaches kRestFrames. The call that sees a new chart sets the count to 0, so a limit of 30
// would be met on the 30th call after it.
void CMusicSelectScene::ReadRestingJacketAhead() {
    // As long as the music preview waits: a cursor that passes by reads nothing.
    constexpr int kRestFrames = static_cast<int>(MusicPreviewPlayer::kDefaultDelay);
    if (!m_list)
        return;
    const MusicSelect::ChartSelection chosen = GetChosenChart();
    const std::pair chart{MusicSelect::ReplaceUnknownMusic(chosen.musicId), chosen.chart};
    if (chart != m_restingJacket) {
        m_restingJacket = chart;
        m_jacketRestFrames = 0;
    } else if (++m_jacketRestFrames == kRestFrames) {
        // The count runs on past the limit, and the equality holds for one call, so a resting
        // cursor asks for the jacket once until another chart resets the count.
        CIndividualJacketLoader::GetInstance().ReadJacketAhead(chart.first, chart.second, assets::JacketSize::Big);
    }
}

// Called from the StopSounds step. StopAll has to come before the start sound or jingle at the
// end, which it would otherwise silence.
void CMusicSelectScene::StopMenuSounds() {
    if (MusicPreviewPlayer* preview = m_list->GetPreview())
        preview->StopNow();
    CtrlSound::StopAll();
    IOUtility::ClearButtonLamps();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->HoldTimer();
    RecordSelectionStats();
    // Premium time stands still while the stage loads; a countdown already at zero is not paused.
    if (CurrentGameMode() == gamedata::GameMode::PremiumTime && GetSharedCountdown().HasTimeLeft())
        GetSharedCountdown().Pause();
    // Clears the loading screen here because FillStageLoading sets the new stage in the following
    // step; a reset after that would lose it.
    ui::GetStageLoading().Reset();
    // An entry's first play has a sound of its own on the loading screen.
    if (const int entry = GetZudaRozudEntryHere(); entry != 0) {
        // When the matching effect is due, neither the start sound nor the jingle is played here.
        if (!IsZudaRozudMatchingEffectDue(entry))
            CtrlSound::Play(Sound::Bank::ZudaRozud, kZudaRozudStartSound);
    } else {
        CtrlSound::GetInstance().GetBgmPlayer().PlayJingle();
    }
}

void CMusicSelectScene::StateFuncDecide() {
    // An arena pick is looked for on the state's first frame alone, and taking one ends that frame
    // before the menu is touched.
    if (m_runner.IsFirstFrameOfState() && TakeArenaPick())
        return;
    TellSelectionActive(false);
    SetListAuxiliaryDisplay(false);
    // The equality makes this happen once per decision. If loading finishes before frame 15, the
    // state has been left and the timer is not hidden here.
    if (m_runner.GetFramesInState() == kCountdownIdleFrame) {
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
            overlay->HideTimer();
    }
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<DecideStep>()) {
        case DecideStep::StopSounds:
            StopMenuSounds();
            m_runner.ChangeStep(DecideStep::LoadStage);
            break;
        case DecideStep::LoadStage:
            if (firstFrame) {
                CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, true);
                // A stage that the loading screen refuses goes straight to the hand-over, without
                // waiting for IsReady.
                if (!FillStageLoading())
                    m_runner.ChangeState(&CMusicSelectScene::StateFuncHandOver);
                m_secretCommandsShown = false;
                framework::RequestSubMonitorPage(framework::SubMonitorPage::Blank);
            } else if (ui::GetStageLoading().IsReady() && IsStageMade()) {
                m_runner.ChangeState(&CMusicSelectScene::StateFuncHandOver);
            }
            break;
    }
}

// For an ordinary song this is true at once, so the readiness of the loading screen alone decides
// when StateFuncDecide moves on.
bool CMusicSelectScene::IsStageMade() const {
    // The generated track is made by the stage's job, and only then is there anything to hand over.
    return GetChosenChart().musicId != gamedata::kGeneratedMusicId || ui::GetStageLoading().IsStageJobFinished();
}

// Describes the chosen chart to the loading screen; the result is SetStage's own, and
// StateFuncDecide takes false as a reason not to wait.
bool CMusicSelectScene::FillStageLoading() {
    CStageLoading::Stage stage;
    // A mix is remembered apart from the songs.
    const MusicSelect::ChartSelection cursor = GetChosenChart();
    stage.musicId = MusicSelect::ReplaceUnknownMusic(cursor.musicId);
    stage.chart = cursor.chart;
    stage.eventEntry = GetZudaRozudEntryHere();
    if (stage.eventEntry != 0) {
        // The event's rank serves as the barrier count, so rank 3 gives 3 barriers.
        stage.barrierCount = m_zudaRozud->GetRank();
        gamedata::SetPlayerParam(gamedata::Param::ZudaRozudLastIntroCourse, -1);
    }
    // Requested with the chosen mix before SetStage, so the request is in place when the stage is
    // set. IsStageMade later waits for that stage's job.
    if (stage.musicId == gamedata::kGeneratedMusicId)
        MusicSelect::RequestGeneratedTrack(cursor.mix);
    // A megamix battle never tells what it will play.
    if (CurrentGameMode() == gamedata::GameMode::MegamixBattle)
        stage = CStageLoading::Stage::Megamix();
    return ui::GetStageLoading().SetStage(stage);
}

// Works in a single frame. An arena stage takes precedence over a record made from the cursor;
// with neither, the scene returns an empty result.
void CMusicSelectScene::StateFuncHandOver() {
    PlayerSettings& settings = gamedata::GetPlayerSettings();
    const std::uint32_t sort = m_list->GetSortIndex();
    settings.sortType = MusicSelect::ConvertSortToSaveId(sort < kSortCount ? sort : 0);
    const std::uint32_t folder = m_list->GetFolderIndex();
    // Folder 205 is the last one converted; 206 and above are saved as 0.
    settings.narrowDown = folder < kFolderCount ? MusicSelect::ConvertFolderToSaveId(folder) : 0;
    // Uses the narrowDown value just converted, so it has to follow that assignment.
    if (GetCurrentStageType(false) == gamedata::StageType::Extra)
        gamedata::SetPlayerParam(gamedata::Param::ExtraTrackFolder, static_cast<std::int32_t>(settings.narrowDown));

    IOUtility::ClearButtonLamps();
    IOUtility::ResetLedColors();
    RefreshPeerLink();

    // Either a blaster chart or an event entry sets the last argument of PrepareStageRecord and
    // makes the play cost the gauge.
    const bool blaster = IsBlasterChart();
    const int entry = GetZudaRozudEntryHere();
    const MusicSelect::ChartSelection cursor = GetChosenChart();
    std::optional<GameMusicData> record = GetArenaStage();
    if (!record)
        record = MusicSelect::PrepareStageRecord(cursor.musicId, cursor.chart, blaster || entry != 0);
    // Tests the record's song and not the cursor's, because an arena stage need not be the chart
    // under the cursor.
    if (record && record->musicId == gamedata::kGeneratedMusicId)
        MusicSelect::UseGeneratedTrack(*record, cursor.mix);
    if (record && entry != 0) {
        record->zudaRozudEntry = entry;
        record->zudaRozudRank = m_zudaRozud->GetRank();
        // There is one parameter per course, so storing the cursor of one course leaves those of
        // the others as they are.
        gamedata::SetPlayerParam(gamedata::Param::ZudaRozudStageCursor[m_zudaRozud->GetCourse()],
                                 m_zudaRozud->GetCursor());
    }
    if (record) {
        // The gauge goes only with a record to play, so that a failed hand-over loses nothing.
        if (blaster || entry != 0)
            ConsumeBlasterGauge();
        record->ApplyGaugeOption();
        Return(framework::SceneValue::Of(*record));
        return;
    }
    Return({});
}

// Empties the gauge and takes the same amount off the earned energy: with 40 in the gauge and 60
// earned, 0 and 20 remain. The amount is read before the gauge is cleared, or nothing would be
// subtracted. A Blaster start and tournament operation keep their energy.
void CMusicSelectScene::ConsumeBlasterGauge() {
    if (CurrentStartType() == gamedata::StartType::Blaster ||
        gamedata::GetOperationMode() == gamedata::OperationMode::Tournament)
        return;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    const auto spent = static_cast<int>(player.blasterEnergy);
    player.blasterEnergy = 0;
    player.earnedBlasterEnergy -= spent;
}

void CMusicSelectScene::StateFuncPremiumEnd() {
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<PremiumEndStep>()) {
        case PremiumEndStep::Ask:
            SetListAuxiliaryDisplay(false);
            // Opens with No chosen, so confirming without moving the choice keeps the play going.
            m_yesNo->Open(GetLocalizedText(kPremiumEndQuestion), CYesNoWindow::Choice::No);
            m_runner.ChangeStep(PremiumEndStep::WaitAnswer);
            break;
        case PremiumEndStep::WaitAnswer:
            // The answer is read once the window is idle again. If the countdown runs out first,
            // Select is called on the player's behalf until the window gets there.
            if (!m_yesNo->IsIdle()) {
                if (CmnSysOverlay::IsCountdownOver())
                    m_yesNo->Select(true);
                break;
            }
            TellSelectionActive(false);
            m_runner.ChangeStep(m_yesNo->GetChoice() == CYesNoWindow::Choice::Yes ? PremiumEndStep::EndPlay
                                                                                  : PremiumEndStep::BackToSelect);
            break;
        case PremiumEndStep::EndPlay:
            if (firstFrame) {
                CtrlSound::StopAll();
                CtrlSound::Play(Sound::Bank::System, kPremiumEndSound);
                ui::GetShutter().SetPriority(kPremiumEndShutterPriority);
                ui::GetShutter().PlayIn(true);
                IOUtility::ClearButtonLamps();
                m_secretCommandsShown = false;
                framework::RequestSubMonitorPage(framework::SubMonitorPage::Blank);
            } else if (ui::GetShutter().IsClosed()) {
                // Reached when the shutter has closed, so the picture is covered before the scene
                // ends. A countdown that is still running is armed anew with an empty value; in
                // its other states it is left as it is.
                if (GetSharedCountdown().GetState() == Countdown::State::Running)
                    GetSharedCountdown().Arm({});
                Return({});
            }
            break;
        case PremiumEndStep::BackToSelect: m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect); break;
    }
}
