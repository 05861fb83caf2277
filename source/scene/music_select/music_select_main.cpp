/*
 * Lets the player choose a chart, one frame at a time. StateFuncSelect takes a peer's choice
 * first, then START or the time-up, then knobs and buttons, and acts on one of these per frame.
 * HandleDecide turns START or the time-up into a folder change, a purchase question or the next
 * state, with MoveToPlayableChart correcting the cursor on the way. The cursor itself lives in
 * m_list, and states change through m_runner. EndOverdueSelection ends a choice that is still open
 * too long after the time-up.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "framework/sub_monitor.h"
#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/rules/chart_choice.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "io/knob_tracker.h"
#include "io/lamps.h"
#include "network/peer/network_system.h"
#include "qzio/hub/switches.h"
#include "scene/music_select/chart_flags.h"
#include "scene/music_select/lane_preview.h"
#include "scene/music_select/music_info.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "scene/music_select/stage_record.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/adventure/mission_window.h"
#include "ui/options/option_select.h"
#include "ui/overlays/system_overlay.h"

using namespace MusicSelectLayout;
using MusicSelect::ListState;

namespace {

constexpr int kCursorSound = 1;
constexpr int kDifficultySound = 2;
constexpr int kRefuseSound = 70;
constexpr int kFavouriteSound = 11;
constexpr int kFolderSound = 38;
constexpr int kFolderCloseSound = 3;
constexpr int kPickRemovedSound = 83;
constexpr std::uint32_t kExtensionSeconds = 10;

constexpr int kRandomKey = 3;
constexpr int kFavouriteKey = 0;
constexpr int kInfoKey = 8;
/// Folders whose contents follow the favourites.
constexpr int kFavouriteFolder = 103;
// Also the first of the folders that IsMixFolder accepts.
constexpr int kFavouriteMixFolder = 140;
/// The hold of BT-A with BT-D that opens the adventure missions counts up to this.
constexpr int kMissionHoldLimit = 4;
/// The frame of that hold on which the missions open or close.
constexpr int kMissionToggleFrames = 3;

using IO::Switch;

void PlaySound(int bank, int sound) {
    CtrlSound::Play(bank, sound);
}

/// The right knob turns faster the faster it is turned.
int GetRightKnobSteps() {
    // The sign is kept and fractions are dropped toward zero: 1 tick gives 1 step, 3 give 4, -3
    // give -4, and 5 give 10.
    const int ticks = IOUtility::GetKnobTracker().GetTicks(IO::Knob::Right, IOUtility::KnobResolution::Fine);
    const int size = ticks < 0 ? -ticks : ticks;
    if (size >= 4)
        return ticks * 2;
    if (size >= 2)
        return ticks * 3 / 2;
    return ticks;
}

// Gives just the direction, so a fast turn still changes the difficulty by one step in a frame.
int GetLeftKnobDirection() {
    const int ticks = IOUtility::GetKnobTracker().GetTicks(IO::Knob::Left, IOUtility::KnobResolution::Fine);
    return ticks > 0 ? 1 : ticks < 0 ? -1 : 0;
}

/// The folders of the player's generated mixes.
bool IsMixFolder(int folder) {
    constexpr int kFirstMixFolder = 140;
    constexpr int kLastMixFolder = 143;
    return folder >= kFirstMixFolder && folder <= kLastMixFolder;
}

bool IsStartTriggered() {
    return IO::IsSwitchTriggered(Switch::Start);
}

}  // namespace

// Gives -1 while there is no list.
int CMusicSelectScene::GetFolder() const {
    return m_list ? static_cast<int>(m_list->GetFolderIndex()) : -1;
}

// The kind alone is not enough: the folder must also have a course index of 0 or more.
bool CMusicSelectScene::IsZudaRozudFolder() const {
    return GetMusicFolderKind(GetFolder()) == gamedata::MusicFolderKind::ZudaRozud &&
           GetZudaRozudFolderIndex(GetFolder()) >= 0;
}

// True in a generated-track folder whatever the cursor is on, and for the two special musics in
// any folder. The list must exist.
bool CMusicSelectScene::IsAutomationMusic() const {
    const int music = m_list->GetRememberedChartHere().musicId;
    return GetMusicFolderKind(GetFolder()) == gamedata::MusicFolderKind::GeneratedTrack ||
           music == gamedata::kGeneratedMusicId || music == gamedata::kParadiseMusicId;
}

// Not the same question as IsAutomationMusic: the generated music counts here once it has a mix,
// and the mix folders count as a whole. HandleDecide needs both answers to tell a playable mix
// from the generator's own entries.
bool CMusicSelectScene::IsAutomationFolder() const {
    const MusicSelect::ChartSelection& cursor = m_list->GetRememberedChartHere();
    return IsMixFolder(GetFolder()) || (cursor.musicId == gamedata::kGeneratedMusicId && cursor.HasMix());
}

bool CMusicSelectScene::IsGeneratorSelectionFolder() const {
    return GetFolder() == FolderId::kZudorizidiRuzurazoSelection;
}

// The list holds marks that are handed to it, so this has to follow a change of the selection, as
// it does after both removals here.
void CMusicSelectScene::GiveListTheSelection() {
    m_list->SetMarkedMusics(m_generatorSelection.GetMarks());
}

// Returns whether a button was pressed, not whether a pick was removed. In a generated-track
// folder a press is therefore used up even when there is nothing to take back.
bool CMusicSelectScene::HandleSelectionButtons() {
    if (GetMusicFolderKind(GetFolder()) != gamedata::MusicFolderKind::GeneratedTrack)
        return false;
    const bool pressed = std::ranges::any_of(std::array{Switch::BtA, Switch::BtB, Switch::BtC, Switch::BtD},
                                             [](Switch button) { return IOUtility::IsTriggered(button); });
    if (pressed && m_generatorSelection.RemoveLast()) {
        GiveListTheSelection();
        PlaySound(Sound::Bank::System, kPickRemovedSound);
    }
    return pressed;
}

// m_timerExtended allows one extension, and also tells DecideLockedChart at the next time-up that
// the offer has been made.
void CMusicSelectScene::ExtendCountdownOnce() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (m_timerExtended || !overlay)
        return;
    // A countdown that has reached 0 goes on from 10.
    overlay->SetTimeLeft(overlay->GetTimeLeft() + kExtensionSeconds);
    overlay->ResumeTimer();
    m_timerExtended = true;
}

// The FX buttons act when let go, because a press may still become a hold with a knob or a press
// of both. Handlers that use the button in such a way clear the down flags, which cancels the
// release. On the first frame everything is cleared, so a button still held from another state
// gives no release here.
void CMusicSelectScene::ReadFxButtons() {
    if (m_runner.IsFirstFrameOfState()) {
        m_fxLeftDown = m_fxRightDown = false;
        m_fxLeftReleased = m_fxRightReleased = false;
        return;
    }
    // The releases are worked out from the last frame's down flags, before those are renewed. The
    // other way round, a button let go would already be marked as up and no release would be seen.
    m_fxLeftReleased = m_fxLeftDown && !IOUtility::IsHeld(Switch::FxL);
    m_fxRightReleased = m_fxRightDown && !IOUtility::IsHeld(Switch::FxR);
    // A button that is down stays so while it is held; one that is up needs a fresh press. A hold
    // whose flag was cleared therefore does not count again.
    m_fxLeftDown = m_fxLeftDown ? IOUtility::IsHeld(Switch::FxL) : IOUtility::IsTriggered(Switch::FxL);
    m_fxRightDown = m_fxRightDown ? IOUtility::IsHeld(Switch::FxR) : IOUtility::IsTriggered(Switch::FxR);
}

void CMusicSelectScene::StateFuncSelect() {
    if (m_runner.IsFirstFrameOfState()) {
        for (const Row row : {kRowCurrency, kRowCategorySort}) {
            if (QZ2D::CLayerBase* layer = GetRow(row))
                layer->SetVisible(true);
        }
        // Undoes the call with false that StateFuncDifficultyChange makes, as the selection comes
        // back from it.
        TellSelectionActive(true);
        m_startEndHold = 0;
        m_choiceReadyLogged = false;
        if (m_missions)
            m_missions->SetEnabled(true, false);
        SetListAuxiliaryDisplay(true);
        SetHiddenCommandsListening(true);
    }
    // While the options are open they take the whole frame. The close is merely requested, so
    // frames go on ending here until the window is idle.
    if (m_optionSelect && !m_optionSelect->IsIdle()) {
        if (CmnSysOverlay::IsCountdownOver() || HasPeerChoice())
            m_optionSelect->RequestClose();
        return;
    }
    // Read before the preview's return below, so that a button let go while the preview plays is
    // not reported as a release afterwards.
    ReadFxButtons();
    if (m_lanePreview && m_lanePreview->IsPlaying())
        return;
    if (HandleZudaRozudOpening())
        return;
    // The exchange sets the flag as it reads it, so the log gets one line per entry into this
    // state.
    if (!std::exchange(m_choiceReadyLogged, true))
        zel_log_info(kLogCategory, "the list takes the choice");

    // BT-A and BT-D without the two between them, which keeps this apart from the hold of all four
    // buttons that ends premium time.
    const bool held = IOUtility::IsHeld(Switch::BtA) && IOUtility::IsHeld(Switch::BtD) &&
                      !IOUtility::IsHeld(Switch::BtB) && !IOUtility::IsHeld(Switch::BtC);
    // The count runs 1, 2, 3, 4 and then stays at 4, so the test for 3 below holds on one frame of
    // a hold. With a limit of 3 the missions would toggle on each further frame.
    m_startEndHold = held ? std::min(m_startEndHold + 1, kMissionHoldLimit) : 0;

    // One branch runs per frame. A peer's choice goes before the player's own input, and the
    // missions come last, when no knob or button was used in that frame.
    if (MusicSelect::ChartChoice choice; ReadPeerChoice(choice)) {
        ApplyPeerChoice(choice);
    } else if (IsStartTriggered() || CmnSysOverlay::IsCountdownOver()) {
        HandleDecide();
    } else if (!HandleTurnsAndButtons() && m_startEndHold == kMissionToggleFrames && m_missions &&
               !IsZudaRozudFolder()) {
        m_missions->Toggle();
    }
    UpdateButtonLamps();
}

// Tries the inputs in order and returns true at the first one found, even when the list was too
// busy to act on it. Such an input is dropped, not kept for later.
bool CMusicSelectScene::HandleTurnsAndButtons() {
    const bool listIdle = m_list->IsInMainState();
    if (IsZudaRozudFolder() && HandleZudaRozudTurns())
        return true;
    if (IOUtility::IsTenKeyTriggered(kRandomKey)) {
        if (listIdle && m_list->SelectRandom())
            PlaySound(Sound::Bank::Cursor, kCursorSound);
        return true;
    }
    if (const int steps = GetRightKnobSteps(); steps != 0) {
        const bool fxHeld = IOUtility::IsAnyFxHeld();
        // The hold now belongs to the turn, so letting the button go afterwards must not close the
        // folder or open the sort.
        if (fxHeld)
            m_fxLeftDown = m_fxRightDown = false;
        if (listIdle && m_list->MoveCursor(steps, fxHeld))
            PlaySound(Sound::Bank::Cursor, kCursorSound);
        return true;
    }
    if (const int direction = GetLeftKnobDirection(); direction != 0) {
        if (IOUtility::IsAnyFxHeld())
            m_fxLeftDown = m_fxRightDown = false;
        // Generated mixes take no change of difficulty. After a change the scene leaves this
        // state, so that no input is read until the list has settled.
        if (!IsAutomationFolder() && listIdle && m_list->ChangeDifficulty(direction)) {
            PlaySound(Sound::Bank::Cursor, kDifficultySound);
            m_runner.ChangeState(&CMusicSelectScene::StateFuncDifficultyChange);
        }
        return true;
    }
    const bool resorting = m_list->GetListState() == ListState::SortWait;
    // Not while the other FX button is held, since the two may be on their way up from a press of
    // both. The same rule holds for the right button below.
    if (m_fxLeftReleased && !resorting && !IOUtility::IsHeld(Switch::FxR)) {
        if (m_list->CloseFolder()) {
            PlaySound(Sound::Bank::TransitionOut, kFolderCloseSound);
            OnFolderChanged();
        }
        return true;
    }
    // Unlike the folder close, this is also open to a list that waits for its sort. It is shut in
    // a course and after the time-up.
    if (m_fxRightReleased && !IOUtility::IsHeld(Switch::FxL) && !IsZudaRozudFolder() &&
        !CmnSysOverlay::IsCountdownOver() && (listIdle || resorting)) {
        m_runner.ChangeState(&CMusicSelectScene::StateFuncSortSelect);
        return true;
    }
    if (IOUtility::IsBothFxTriggered()) {
        m_fxLeftDown = m_fxRightDown = false;
        m_runner.ChangeState(&CMusicSelectScene::StateFuncOptionSelect);
        return true;
    }
    if (HandleSelectionButtons())
        return true;
    if (IOUtility::IsTenKeyTriggered(kInfoKey)) {
        if (listIdle && m_info) {
            const bool open = !m_info->IsPanelOpen();
            SetInfoPanelOpen(open, false);
            // Kept as a player parameter, from which EnterSelect opens the panel again.
            gamedata::SetPlayerParam(gamedata::Param::InfoPanelOpen, open ? 1 : 0);
        }
        return true;
    }
    if (IOUtility::IsTenKeyTriggered(kFavouriteKey)) {
        // A busy list and a refused change end alike, in the refusal sound. After a change the
        // statistics of both folders are renewed before the panels are refreshed.
        if (listIdle && m_list->ToggleFavorite()) {
            m_list->UpdateFolderStatistics(kFavouriteFolder);
            m_list->UpdateFolderStatistics(kFavouriteMixFolder);
            m_list->RefreshPanels();
            PlaySound(Sound::Bank::System, kFavouriteSound);
        } else {
            PlaySound(Sound::Bank::System, kRefuseSound);
        }
        return true;
    }
    const bool allButtons = IOUtility::IsHeld(Switch::BtA) && IOUtility::IsHeld(Switch::BtB) &&
                            IOUtility::IsHeld(Switch::BtC) && IOUtility::IsHeld(Switch::BtD);
    if (CurrentGameMode() == gamedata::GameMode::PremiumTime && allButtons) {
        m_runner.ChangeState(&CMusicSelectScene::StateFuncPremiumEnd);
        return true;
    }
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess()) {
        framework::ISubMonitorMusicSearchPage& search = subMonitor->GetMusicSearchPage();
        // A pick on the touch screen counts when it would move the cursor: it is another music, or
        // the cursor is on a folder. Without this test the same pick would be selected again for
        // as long as the page reports it.
        const auto picked = static_cast<int>(search.GetPickedMusicId());
        if (search.IsMusicPicked() &&
            (picked != m_list->GetRememberedChartHere().musicId || m_list->GetCurrentPanel().IsFolder()) &&
            HasUnlockedChart(FindMusic(picked))) {
            m_list->SelectMusic(static_cast<std::uint32_t>(picked));
            return true;
        }
    }
    return false;
}

// Called for START and for the time-up alike. The tests run from the special folders to the plain
// chart, and at the time-up those that would keep the player in the list are passed over.
void CMusicSelectScene::HandleDecide() {
    if (m_list->GetListState() == ListState::SortWait)
        return;
    if (IsZudaRozudFolder()) {
        HandleZudaRozudDecide();
        return;
    }
    const bool timeUp = CmnSysOverlay::IsCountdownOver();
    const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
    // START on a folder panel opens or closes it. At the time-up the panel does not matter, and
    // the remembered chart is used instead.
    if (!timeUp && m_list->GetCurrentPanel().IsFolder()) {
        if (!m_list->IsInMainState())
            return;
        if (m_list->ToggleFolder())
            OnFolderChanged();
        else
            PlaySound(Sound::Bank::System, kRefuseSound);
        return;
    }
    if (!timeUp && IsAutomationFolder() && !cursor.HasMix())
        return;
    // START on a music that is already picked takes the pick back. RemoveMusic fails for one that
    // is not, which then goes on to the level select.
    if (!timeUp && IsGeneratorSelectionFolder() && m_generatorSelection.RemoveMusic(cursor.musicId)) {
        GiveListTheSelection();
        PlaySound(Sound::Bank::System, kPickRemovedSound);
        return;
    }
    // Before the time-up START in the pick list opens the level select to pick the music.
    const bool picking = !timeUp && IsGeneratorSelectionFolder();
    // An automation entry that is neither being picked nor has a mix ignores START. At the time-up
    // it is decided as it stands.
    if (IsAutomationMusic() && !picking && !(cursor.musicId == gamedata::kGeneratedMusicId && cursor.HasMix())) {
        if (timeUp)
            m_runner.ChangeState(&CMusicSelectScene::StateFuncDecide);
        return;
    }
    if (timeUp && FillMegamixDeckAtTimeUp())
        return;
    // Asked before MoveToPlayableChart, which would move the cursor away from the locked chart, so
    // that it would not be offered.
    if (DecideLockedChart())
        return;
    if (HandleArenaDeckDecide(timeUp))
        return;
    MoveToPlayableChart();
    // At the time-up of an open matching outside a battle, the own choice is sent, and the host
    // alone goes on from here. The others stay in the list, where StateFuncSelect reads peer
    // choices. Once the host's answer is overdue, a cabinet goes on by itself.
    if (IsMatchingOpen() && timeUp && !IsBattleMode() && !IsHostAnswerOverdue()) {
        SendOwnChoice();
        if (IsMatchingHost())
            m_runner.ChangeState(&CMusicSelectScene::StateFuncLevelSelect);
        return;
    }
    if (IsBlasterChart()) {
        m_runner.ChangeState(&CMusicSelectScene::StateFuncDecide);
        return;
    }
    m_runner.ChangeState(&CMusicSelectScene::StateFuncLevelSelect);
}

/// A locked chart under the cursor: offered for sale, refused, or passed on to the playable-chart rule at time-up.
bool CMusicSelectScene::DecideLockedChart() {
    const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
    const MusicSelect::ChartFlags flags = MusicSelect::GetChartFlags(cursor);
    if (flags.unlocked || IsZudaRozudFolder() || IsAutomationFolder() || IsGeneratorSelectionFolder())
        return false;
    const bool timeUp = CmnSysOverlay::IsCountdownOver();
    // At the time-up a chart that can be bought is offered once, with 10 more seconds for the
    // answer. When those are over m_timerExtended is set, and false lets HandleDecide move to a
    // playable chart.
    if (timeUp && (flags.limited || !flags.purchasable || m_timerExtended))
        return false;
    if (!flags.purchasable) {
        PlaySound(Sound::Bank::System, kRefuseSound);
        return true;
    }
    m_runner.ChangeState(&CMusicSelectScene::StateFuncUnlockConfirm);
    if (timeUp)
        ExtendCountdownOnce();
    return true;
}

// A backstop for states in which the player may still be choosing after the time-up; the states
// listed below are left out.
void CMusicSelectScene::EndOverdueSelection() {
    // A battle's deck states wait on the other cabinets, and end by their own limits.
    const bool choosing =
        !m_runner.Is(&CMusicSelectScene::StateFuncIntro) && !m_runner.Is(&CMusicSelectScene::StateFuncConnect) &&
        !m_runner.Is(&CMusicSelectScene::StateFuncDecide) && !m_runner.Is(&CMusicSelectScene::StateFuncHandOver) &&
        !m_runner.Is(&CMusicSelectScene::StateFuncPremiumEnd) && !m_runner.Is(&CMusicSelectScene::StateFuncArenaDeck) &&
        !m_runner.Is(&CMusicSelectScene::StateFuncArenaReady) && !m_runner.Is(&CMusicSelectScene::StateFuncMegamixDeck);
    // Stepped with false as well, so that the backstop also learns when there is nothing overdue.
    const std::optional<std::int64_t> overdueMs =
        m_timeUpBackstop.Step(choosing && CmnSysOverlay::IsCountdownOver(), zel_time_tick_msec());
    if (!overdueMs)
        return;
    zel_log_warning("MusicSelect", "still choosing %lld ms after the time-up; the chart under the cursor is played",
                    static_cast<long long>(*overdueMs));
    // The cursor is corrected first, because StateFuncDecide is entered directly, without the
    // tests of HandleDecide.
    MoveToPlayableChart();
    m_runner.ChangeState(&CMusicSelectScene::StateFuncDecide);
}

// Looks for a free chart downward within the same music, then elsewhere. From chart 3, with 3 and
// 2 not free and 1 free, the cursor ends on 1; charts above the cursor are not tried.
void CMusicSelectScene::MoveToPlayableChart() {
    const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
    if (IsChartFree(cursor.musicId, cursor.chart))
        return;
    for (int chart = cursor.chart; chart >= 0; --chart) {
        if (IsChartFree(cursor.musicId, chart)) {
            m_list->SetSelection(MusicSelect::ChartSelection(cursor.musicId, chart), true);
            return;
        }
    }
    // With a deck conductor its suggestion takes the place of the random pick.
    if (m_deckConductor) {
        MoveToDeckSuggestion();
        return;
    }
    const gamedata::ChartPick pick = PickRandomChart(GetLevelOfLastChart());
    // When no chart could be picked the cursor stays where it was, so a caller cannot count on a
    // free chart afterwards.
    if (pick.music)
        m_list->SetSelection(MusicSelect::ChartSelection(pick.music->id, pick.chart), true);
}

void CMusicSelectScene::SetHiddenCommandsListening(bool listening) {
    MusicSelect::HiddenCommandMatcherList* commands = m_list->GetHiddenCommands();
    if (!commands)
        return;
    commands->SetEnabled(listening);
    // A command entered halfway is dropped, so that it cannot be completed on a later visit to the
    // list.
    if (!listening)
        commands->ResetUnfinished();
}

void CMusicSelectScene::UpdateButtonLamps() {
    IOUtility::ButtonLamps& lamps = IOUtility::GetButtonLamps();
    // Runs last in StateFuncSelect, so a state change asked for by a handler is already pending
    // here. That makes it the one place to end the listening for the ways out of the list.
    if (const auto next = m_runner.GetPendingState()) {
        lamps.SetAll(IOUtility::LampMode::Off);
        // A difficulty step is part of moving through the list, and of the hidden command.
        if (next != &CMusicSelectScene::StateFuncDifficultyChange)
            SetHiddenCommandsListening(false);
        return;
    }
    lamps.SetAll(IOUtility::LampMode::Off);
    lamps[IOUtility::Button::Start] = IOUtility::LampMode::On;
}

void CMusicSelectScene::StateFuncDifficultyChange() {
    if (m_runner.IsFirstFrameOfState())
        TellSelectionActive(false);
    // Input stays shut out until both the music list and the course list have come to rest.
    if ((m_list->IsInMainState() || m_list->IsIdle()) && IsZudaRozudListSettled())
        m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
}

// Acts on a difference alone, so a move between two course folders lets the loop play on.
void CMusicSelectScene::UpdateFolderMusic() {
    const bool loop = IsZudaRozudFolder();
    if (loop == m_folderLoopOn)
        return;
    m_folderLoopOn = loop;
    m_list->SwitchFolderMusic(loop);
}

// Call this once the list has changed its folder, since the folder tests below ask the list for
// it.
void CMusicSelectScene::OnFolderChanged() {
    PlaySound(Sound::Bank::System, kFolderSound);
    IOUtility::ClearButtonLamps();
    UpdateFolderMusic();
    OnZudaRozudFolderChanged();
    // The generator's folders keep the chart that they list.
    if (!IsZudaRozudFolder() && !IsGeneratorSelectionFolder() && !IsMixFolder(GetFolder())) {
        for (const Row row : {kRowCurrency, kRowCategorySort}) {
            if (QZ2D::CLayerBase* layer = GetRow(row))
                layer->SetVisible(true);
        }
        const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
        // Goes down to the nearest unlocked chart of the same music. When there is none the cursor
        // stays on the locked chart, which DecideLockedChart then offers or refuses.
        if (!cursor.IsEmpty() && !IsChartUnlocked(cursor.musicId, cursor.chart)) {
            for (int chart = cursor.chart; chart >= 0; --chart) {
                if (IsChartUnlocked(cursor.musicId, chart)) {
                    m_list->SetSelection(MusicSelect::ChartSelection(cursor.musicId, chart), true);
                    break;
                }
            }
        }
    }
    // Taken last, so that a peer's choice overrides the correction of the cursor made above.
    if (MusicSelect::ChartChoice choice; ReadPeerChoice(choice))
        ApplyPeerChoice(choice);
}
