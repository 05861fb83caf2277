/*
 * Brings the music select scene from its first frame to the point where the player can choose.
 * StateFuncIntro walks through IntroStep, with PlayIntroduction and PlayStoryMessage as the bodies
 * of two of its steps. The ways with and without a course introduction meet in ShowList, which
 * brings in the list or the course, and end in WaitList. That step hands over to StateFuncConnect
 * while matching is open, and otherwise calls EnterSelect, which starts the clock, the music and
 * the preview, before StateFuncSelect. m_intro, filled while the scene loads, settles the way
 * taken and the course number.
 */
#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/megamix_progress.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/switches/event_params.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "network/peer/network_system.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/music_select/matching_target_list.h"
#include "scene/music_select/music_info.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "scene/music_select/zuda_rozud_list.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/component/menu_component.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"
#include "ui/windows/drama_window.h"

using namespace MusicSelectLayout;

namespace {

// The order here is not the order of play. Start goes to Introduction or to NoIntroduction,
// StoryMessage is entered from Introduction, and StoryWindow comes after WaitTrackIn although it
// is listed before it.
enum class IntroStep {
    Start,
    Introduction,
    StoryMessage,
    StoryWindow,
    NoIntroduction,
    ShowList,
    WaitTrackIn,
    WaitList
};

// Sound numbers count within a bank: this one is played from TransitionIn, the next two from
// ZudaRozud.
constexpr int kWindowInSound = 10;
constexpr int kIntroSound = 0;
constexpr int kIntroCueSound = 1;
/// A story message that the player leaves alone closes itself after about 20 seconds.
constexpr std::uint32_t kStoryMessageFrames = 1201;
/// The last course's message has a poem beside it.
constexpr int kPoemCourse = 10;
/// The stage voices of stage types 0 to 5.
constexpr int kFirstStageVoice = 9;
/// An unattended run presses its next button within this many frames of reaching the list.
constexpr int kAgingButtonFrames = 360;

// The label of the main row that ShowList waits for before the list slides in. Stage types other
// than First and Second share the final label.
std::string_view GetFrameLabel(gamedata::StageType stage) {
    switch (stage) {
        case gamedata::StageType::First: return "s_frame_01";
        case gamedata::StageType::Second: return "s_frame_02";
        default: return "s_frame_final";
    }
}

}  // namespace

void CMusicSelectScene::StateFuncIntro() {
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<IntroStep>()) {
        case IntroStep::Start:
            StartMatchingTargets();
            ui::GetShutter().PlayOut();
            for (const Row row : {kRowTrackIn, kRowMain, kRowTrackNumber})
                GraphicUtility::StartLayer(GetRow(row));
            CtrlSound::Play(Sound::Bank::TransitionIn, kWindowInSound);
            PlayStageVoice();
            // PlayIntroduction uses the intro row without a check of its own, so the row is tested
            // here along with the course. Without the row the scene takes the plain way in.
            m_runner.ChangeStep(GetRow(kRowIntro) && m_intro.IsShown() ? IntroStep::Introduction
                                                                       : IntroStep::NoIntroduction);
            break;
        case IntroStep::Introduction: PlayIntroduction(firstFrame); break;
        case IntroStep::StoryMessage: PlayStoryMessage(firstFrame); break;
        case IntroStep::StoryWindow:
            // The window takes the story on its next update, so it is idle until then.
            if (firstFrame && m_drama) {
                // The argument is twice the course index: course 3 opens 6.
                m_drama->Open(2 * m_intro.course);
                break;
            }
            // A missing drama window counts as finished, so the scene goes on instead of waiting
            // for it.
            if (!m_drama || m_drama->IsIdle())
                m_runner.ChangeStep(IntroStep::WaitList);
            break;
        case IntroStep::NoIntroduction:
            // The same background and timer calls as on the first frame of PlayIntroduction, so
            // both ways reach ShowList with them done.
            CMenuBG2::GetInstance().ShowOnly();
            if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                overlay->ShowTimer();
            m_runner.ChangeStep(IntroStep::ShowList);
            break;
        case IntroStep::ShowList:
            if (firstFrame) {
                // The introduction and the story message hide the timer, so it has to be shown
                // again here. After NoIntroduction the call merely repeats.
                if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                    overlay->ShowTimer();
                // While the main row plays up to its label, so that the frame which slides the list in has less to do.
                if (!IsZudaRozudFolder())
                    m_list->BuildPanelsAhead();
            }
            // Tested again on each frame of the step until the label is passed. A missing main row
            // counts as past it, so that the list still comes in.
            if (QZ2D::CLayerBase* main = GetRow(kRowMain);
                main && !main->IsPastLabel(GetFrameLabel(GetCurrentStageType(false))))
                break;
            for (const Row row : {kRowCurrency, kRowCategorySort}) {
                if (QZ2D::CLayerBase* layer = GetRow(row))
                    layer->Play(true);
            }
            // A course stands in for the music list, and hides the rows until the player leaves it.
            if (IsZudaRozudFolder())
                ShowZudaRozudCourse();
            else
                m_list->RequestIn();
            if (QZ2D::CLayerBase* drawType = GetRow(kRowDrawType)) {
                const bool megamix = CurrentGameMode() == gamedata::GameMode::MegamixBattle;
                drawType->SetVisible(megamix);
                if (megamix) {
                    const auto progress = GetBattleProgressData()->GetMegamixProgress();
                    // Without progress or a turn order the value falls back to 0, the first turn.
                    // Order 1 gives text_top_koukou; order 0 or none gives text_top_senkou.
                    const bool second = progress && progress->GetOwnTurnOrder().value_or(0) != 0;
                    GraphicUtility::SetClipSymbol(drawType, "text_usr", kMusicSelectPackage,
                                                  second ? "text_top_koukou" : "text_top_senkou");
                    drawType->Play(true);
                }
            }
            if (QZ2D::CLayerBase* main = GetRow(kRowMain))
                main->SetPriority(kMainLayerPriority);
            m_runner.ChangeStep(IntroStep::WaitTrackIn);
            break;
        case IntroStep::WaitTrackIn:
            if (QZ2D::CLayerBase* trackIn = GetRow(kRowTrackIn); trackIn && !trackIn->IsPastLabel("out_end"))
                break;
            // A new course tells its story once the player stands in it.
            if (GetRow(kRowIntroInfo) && IsZudaRozudFolder()) {
                // This branch leaves the step through StoryWindow alone. Until the course takes a
                // choice, the break below ends the frame and the test is made again on the next
                // one.
                if (m_zudaRozud->IsChoosing())
                    m_runner.ChangeStep(IntroStep::StoryWindow);
                break;
            }
            m_runner.ChangeStep(IntroStep::WaitList);
            break;
        case IntroStep::WaitList:
            // The next state reads input at once, so one of the two must be ready for it: the
            // music list in its main state, or the course while it takes a course or a rank.
            if (!m_list->IsInMainState() && !(m_zudaRozud->IsChoosing() || m_zudaRozud->IsChoosingRank()))
                break;
            if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
                overlay->SetPriority(kOverlaySelectPriority);
                // The headphone windows stay in front of the list's own windows.
                overlay->RaiseHeadphoneWindows();
            }
            // With matching open EnterSelect is not called here, so this step leaves the countdown
            // and the music as they are.
            if (IsMatchingOpen()) {
                m_runner.ChangeState(&CMusicSelectScene::StateFuncConnect);
            } else {
                EnterSelect();
                m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
            }
            break;
    }
}

// Runs in phases told apart by m_introStarted and m_introCued: wait for the track-in to end, start
// the layers, then follow the intro layer's labels. The intro row must exist, which the Start step
// has checked. Labels are tested as passed, not as reached, so a skipped frame does not lose one.
void CMusicSelectScene::PlayIntroduction(bool firstFrame) {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    QZ2D::CLayerBase* intro = GetRow(kRowIntro);
    if (firstFrame) {
        CMenuBG2::GetInstance().ShowOnly();
        if (overlay)
            overlay->ShowTimer();
        // Cleared on the step's first frame, since values left from an earlier run would skip the
        // start or the cue sound.
        m_introStarted = m_introCued = false;
    }
    if (!m_introStarted) {
        if (QZ2D::CLayerBase* trackIn = GetRow(kRowTrackIn); trackIn && !trackIn->IsPastLabel("out_end"))
            return;
        // The course index counts from 0 and the clip names from 1: course 0 takes sub_title_01,
        // course 10 takes sub_title_11.
        GraphicUtility::SetClipSymbol(intro, "sub_title_usr", MusicSelect::kZudaRozudIntroTextPackage,
                                      FormatString("sub_title_%02d", m_intro.course + 1));
        for (const Row row : {kRowIntro, kRowIntroBackground})
            GraphicUtility::StartLayer(GetRow(row));
        if (overlay)
            overlay->SetTimerVisible(false);
        CtrlSound::Play(Sound::Bank::ZudaRozud, kIntroSound);
        m_introStarted = true;
        return;
    }
    // The label stays passed on later frames, so the flag is what keeps the sound from starting
    // again on each of them.
    if (!m_introCued && intro->IsPastLabel("se_play")) {
        CtrlSound::Play(Sound::Bank::ZudaRozud, kIntroCueSound);
        m_introCued = true;
    }
    if (!intro->IsPastLabel("out"))
        return;
    // The main row was started in the Start step already and is started anew as the introduction
    // leaves; ShowList then waits on its label.
    GraphicUtility::StartLayer(GetRow(kRowMain));
    // With a story message the intro background stays up behind it, and PlayStoryMessage sends it
    // out. Otherwise it leaves here.
    if (GetRow(kRowIntroInfo)) {
        m_runner.ChangeStep(IntroStep::StoryMessage);
        return;
    }
    ui::PlayLayerFrom(GetRow(kRowIntroBackground), "out");
    m_runner.ChangeStep(IntroStep::ShowList);
}

// The message row must exist; PlayIntroduction enters this step only when it does. Closing takes
// two frames or more: START or the frame limit sends the layers to their out label, and a later
// call finds the message past it and moves on.
void CMusicSelectScene::PlayStoryMessage(bool firstFrame) {
    QZ2D::CLayerBase* message = GetRow(kRowIntroInfo);
    if (firstFrame) {
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
            overlay->SetTimerVisible(false);
        message->SetClipTexture("story_usr", FormatString("lang_story_message%02d", m_intro.course + 1));
        // The constant is compared with the index, so the poem goes with lang_story_message11.
        if (m_intro.course == kPoemCourse)
            message->SetClipTexture("poem_usr", "lang_release4");
        GraphicUtility::StartLayer(message);
        CtrlSound::Play(Sound::Bank::ZudaRozud, kIntroCueSound);
        return;
    }
    // Tested before the closing condition, so that another START or the frame limit does not play
    // the out label again once the message is leaving.
    if (message->IsPastLabel("out")) {
        m_runner.ChangeStep(IntroStep::ShowList);
        return;
    }
    // START counts from the loop label on; a press while the message is still coming in has no
    // effect.
    if (message->IsPastLabel("loop") &&
        (m_runner.GetFramesInStep() >= kStoryMessageFrames || IO::IsSwitchTriggered(IO::Switch::Start))) {
        for (const Row row : {kRowIntroInfo, kRowIntroBackground})
            ui::PlayLayerFrom(GetRow(row), "out");
    }
}

// StartPolling is called with false as well, so the target list is told either way. A tournament
// turns polling off whatever the switches say; otherwise one of the two switches is enough.
void CMusicSelectScene::StartMatchingTargets() const {
    const bool enabled =
        gamedata::GetOperationMode() != gamedata::OperationMode::Tournament &&
        (IsEventEnabled(EventSwitchId::MATCHING_MODE) || IsEventEnabled(EventSwitchId::MATCHING_MODE_FREE_IP));
    if (auto* targets = MusicSelectComponent::CMusicMatchingTargetList::Find())
        targets->StartPolling(enabled);
}

// The stage type is the offset in both cases. Type 2 plays voice 9 + 2 = 11 while the system voice
// is on, and sound 2 of the effect bank while it is off.
void CMusicSelectScene::PlayStageVoice() const {
    const int stage = static_cast<int>(GetCurrentStageType(false));
    if (IsSystemVoiceOn()) {
        CtrlSound::ExclusiveVoicePlayer& voices = CtrlSound::GetInstance().GetVoicePlayer();
        voices.Stop();
        voices.Play(assets::VoiceCategory::vo001_07_musicselect, kFirstStageVoice + stage);
    } else {
        CtrlSound::Play(Sound::Bank::VoiceEffect, stage);
    }
}

// Starts what must not run before the player can act: the countdown, the folder's music, the
// preview and the touch screen's page.
void CMusicSelectScene::EnterSelect() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    // Premium time runs on the shared countdown instead of the overlay's timer. It is resumed from
    // Paused alone, so a countdown in another state is left as it is.
    if (CurrentGameMode() == gamedata::GameMode::PremiumTime) {
        if (Countdown& countdown = GetSharedCountdown(); countdown.GetState() == Countdown::State::Paused)
            countdown.Resume();
    } else if (overlay) {
        overlay->ResumeTimer();
    }
    // Set here to match the folder, because UpdateFolderMusic acts only when the folder differs
    // from this flag. In a course folder the loop plays in place of the BGM.
    m_folderLoopOn = IsZudaRozudFolder();
    if (m_folderLoopOn)
        m_list->SwitchFolderMusic(true);
    else
        CtrlSound::GetInstance().GetBgmPlayer().Play();
    const MusicSelect::ChartSelection& cursor = m_list->GetRememberedChartHere();
    if (!IsAutomationMusic() && !m_folderLoopOn)
        RequestPreview(cursor);
    // Reopens the panel as the player last left it; the info key in HandleTurnsAndButtons writes
    // this parameter. A player without a card keeps the panel as it is.
    if (gamedata::GetPlayerInfo().hasCard && gamedata::GetPlayerParam(gamedata::Param::InfoPanelOpen) == 1)
        SetInfoPanelOpen(true, false);
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess()) {
        // A search text that is still entered brings the touch screen back to the search instead
        // of the plain home page.
        const bool searching = !subMonitor->GetMusicSearchPage().GetSearchText().empty();
        subMonitor->RequestPage(searching ? framework::SubMonitorPage::HomeAtSearch : framework::SubMonitorPage::Home);
    }
    m_secretCommandsShown = true;
    if (m_network) {
        // Drops choices that arrived before the selection began, so that an old message is not
        // taken for a new one.
        m_network->GetInbox().Clear(network::P2PMessage::SubMonitorSelectShort);
        m_network->GetInbox().Clear(network::P2PMessage::SubMonitorSelectLong);
    }
    AgingInput::SetButtonDelay(kAgingButtonFrames, /*randomize=*/true);
}

void CMusicSelectScene::SetInfoPanelOpen(bool open, bool immediate) {
    if (m_info)
        m_info->SetPanelOpen(open, immediate);
}

// Shows, hides and fills the EX track and blaster gauges of the main row, and keeps in two members
// which of them are shown. Without a main row those members keep their values.
void CMusicSelectScene::SetupGauges() {
    QZ2D::CLayerBase* main = GetRow(kRowMain);
    if (!main)
        return;
    const gamedata::GameMode mode = CurrentGameMode();
    const gamedata::StartType start = CurrentStartType();
    // A range over the order of the enum: a mode placed between PremiumTime and SingleBattle
    // counts here too.
    const bool battleOrPremium = mode >= gamedata::GameMode::PremiumTime && mode <= gamedata::GameMode::SingleBattle;
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    // Finds the frames of the empty and full labels and has GetPercentFrame choose one for the
    // share, where 1 is full. The gauge's length thus comes from its labels and not from a number
    // here.
    const auto setGauge = [main](std::string_view clip, float share) {
        QZ2D::CMovieClip* gauge = main->GetMovieClip(clip);
        if (!gauge)
            return;
        const auto zero = static_cast<int>(gauge->GetLabelFrame("0_per"));
        const auto full = static_cast<int>(gauge->GetLabelFrame("100_per"));
        gauge->SetFrame(static_cast<std::uint32_t>(GetPercentFrame(zero, full, share)), false, false);
    };

    m_exTrackGaugeShown = !(start == gamedata::StartType::Light || battleOrPremium);
    main->SetClipVisible("gauge_extrack_caption_usr", m_exTrackGaugeShown);
    if (!m_exTrackGaugeShown) {
        main->SetClipVisible("gauge_extrack_usr", false);
    } else {
        // The symbol is set before the gauge, because setGauge looks for gauge_usr inside this
        // clip.
        GraphicUtility::SetClipSymbol(main, "gauge_extrack_usr", kGaugePackage, "gauge_extrack");
        // The two energies have different scales: here 50 gives a share of 0.5, while the blaster
        // gauge below needs 5000 for the same share.
        setGauge("gauge_extrack_usr/gauge_usr", static_cast<float>(player.extrackEnergy) / 100.0f);
    }
    // Hidden in the same cases as the EX track gauge, and for a blaster start as well.
    m_blasterGaugeShown =
        !(start == gamedata::StartType::Light || start == gamedata::StartType::Blaster || battleOrPremium);
    main->SetClipVisible("gauge_blaster_caption_usr", m_blasterGaugeShown);
    if (!m_blasterGaugeShown) {
        main->SetClipVisible("gauge_blaster_usr", false);
        return;
    }
    GraphicUtility::SetClipSymbol(main, "gauge_blaster_usr", kGaugePackage, "gauge_blaster");
    main->SetClipVisible("gauge_blaster_usr/bpass_ef_usr", player.blasterPassEnable);
    main->SetClipVisible("gauge_blaster_usr/bpass_base_usr", player.blasterPassEnable);
    const bool tournament = gamedata::GetOperationMode() == gamedata::OperationMode::Tournament;
    // A tournament shows the gauge empty, whatever energy the player has.
    setGauge("gauge_blaster_usr/gauge_usr", tournament ? 0.0f : static_cast<float>(player.blasterEnergy) * 0.0001f);
}
