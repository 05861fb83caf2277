/*
 * Runs the windows that open over the music list: level select, the question on a full pick list,
 * chart unlock, options and sort. The state functions open their window on a first frame, poll it
 * on later ones and change state when it has closed. A countdown at zero or a choice from another
 * cabinet cuts a window short. A decided level goes through DecideLevel, which leads to
 * StateFuncDecide, adds the chart to the generator's picks or waits for the matching host.
 */
#include <algorithm>

#include "framework/sub_monitor.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_info.h"
#include "gamedata/rules/chart_choice.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "qzio/hub/switches.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_input.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "scene/music_select/sort_select.h"
#include "scene/music_select/stage_record.h"
#include "ui/level_select/level_select.h"
#include "ui/options/option_select.h"
#include "ui/overlays/system_overlay.h"
#include "ui/windows/yes_no_window.h"

using namespace MusicSelectLayout;
using MusicSelectComponent::CLevelSelect;

namespace {

// AfterCancel is not for cancels alone: a chart picked for the generator passes through it too. It
// sends a complete pick list to ConfirmSelection and everything else back to the list.
enum class LevelStep { OpenLevelSelect, FollowDifficulty, AfterCancel, Decided, ConfirmSelection };
enum class OptionStep { OptionsOpen, OptionsClosing };
/// The list takes a dozen frames a difficulty, and the chosen chart is at most four away. A list that has not got
/// there by then cannot, and the choice ends as the countdown says.
constexpr std::uint32_t kFollowLimitFrames = 120;
/// The question on a complete pick list takes an answer from this frame of its step on.
constexpr std::uint32_t kConfirmAnswerFrame = 60;
constexpr gamedata::TextId kSelectionQuestion = gamedata::TextId::ConfirmSelection;

/// The difficulty one step down, from NOVICE round to MAXIMUM.
int StepDown(int difficulty) {
    // Chart 0 wraps to the highest slot, so a valid chart gives a valid chart.
    return difficulty == 0 ? gamedata::kChartCount - 1 : difficulty - 1;
}

/// One step of the list's difficulty in the display order, towards the wanted chart.
int StepTowards(int from, int to) {
    // Compares places in the display order and not chart numbers, since the list steps through its
    // difficulties in that order.
    const auto place = [](int chart) {
        return static_cast<int>(std::ranges::find(gamedata::kChartDisplayOrder, chart) -
                                std::begin(gamedata::kChartDisplayOrder));
    };
    // From place 1 to place 3 gives 1, the other way round -1. Equal charts would give -1 as well,
    // so the caller has to rule them out first.
    return place(to) > place(from) ? 1 : -1;
}

/// The first playable difficulty from this one down, round from NOVICE to MAXIMUM, each tried once.
int FindPlayableAtOrBelow(int musicId, int difficulty) {
    // Starting at chart 1 the order is 1, 0, kChartCount - 1 and on down to 2. The count of tries
    // ends the loop when no chart is free, and kNoChart then tells the caller so.
    for (int tries = 0, chart = difficulty; tries < gamedata::kChartCount; ++tries, chart = StepDown(chart)) {
        if (IsChartFree(musicId, chart))
            return chart;
    }
    return gamedata::kNoChart;
}

}  // namespace

void CMusicSelectScene::StateFuncLevelSelect() {
    // While this flag is set, StateFuncUnlockConfirm does not extend the countdown, so running out
    // of time here uses up the extension.
    if (CmnSysOverlay::IsCountdownOver())
        m_timerExtended = true;
    // Looked at before the step runs, so a choice from another cabinet goes ahead of what the
    // player does in this window.
    if (TakePeerChoice())
        return;
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    // A copy taken before the list is moved; FollowDifficulty compares with it to see whether a
    // step had any effect.
    const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
    switch (m_runner.GetStep<LevelStep>()) {
        case LevelStep::OpenLevelSelect:
            if (firstFrame) {
                SetListAuxiliaryDisplay(false);
                m_levelSelect->Open(
                    {static_cast<std::uint32_t>(cursor.musicId), static_cast<std::uint32_t>(cursor.chart)},
                    m_ownChoiceSent);
                framework::RequestSubMonitorPage(framework::SubMonitorPage::HomeAtSettings);
                TellSelectionActive(false);
            } else if (m_levelSelect->IsClosed()) {
                RequestPreview(cursor);
                TellSelectionActive(true);
                m_runner.ChangeStep(LevelStep::FollowDifficulty);
            }
            break;
        case LevelStep::FollowDifficulty: {
            // Counted from the start of the step, so the frames spent waiting for the list's main
            // state use up the same limit and a list that stays busy cannot hold the scene here.
            if (m_runner.GetFramesInStep() > kFollowLimitFrames) {
                zel_log_warning("MusicSelect", "the list has not reached the chosen difficulty in %u frames; %s",
                                kFollowLimitFrames,
                                CmnSysOverlay::IsCountdownOver() ? "the chart under the cursor is played"
                                                                 : "the choice goes back to the list");
                m_runner.ChangeStep(CmnSysOverlay::IsCountdownOver() ? LevelStep::Decided : LevelStep::AfterCancel);
                break;
            }
            // A list still busy with the last step gets no new one until it is back in its main
            // state.
            if (!m_list->IsInMainState())
                break;
            const auto [result, slot] = m_levelSelect->GetResult();
            // A window that could not open (a chart without its level clip) is a cancel, or a decision at time-up.
            if (result == CLevelSelect::Result::None || slot == static_cast<std::uint32_t>(gamedata::kNoChart)) {
                m_runner.ChangeStep(CmnSysOverlay::IsCountdownOver() ? LevelStep::Decided : LevelStep::AfterCancel);
                break;
            }
            const auto wanted = static_cast<int>(slot);
            if (wanted != cursor.chart) {
                // Moves one place per pass: from place 1 to place 4 takes three passes, with a
                // wait for the main state between them.
                m_list->ChangeDifficulty(StepTowards(cursor.chart, wanted));
                // The remembered chart has not changed, so the step did nothing; the wanted chart
                // is set directly instead of trying the same step again.
                if (m_list->GetRememberedChartHere().chart == cursor.chart)
                    m_list->SetSelection(MusicSelect::ChartSelection(cursor.musicId, wanted), true);
                break;
            }
            TellSelectionActive(false);
            // Back is acted on after the list has followed the window, so a cancel also leaves the
            // list on the difficulty last shown there.
            m_runner.ChangeStep(result == CLevelSelect::Result::Back ? LevelStep::AfterCancel : LevelStep::Decided);
            break;
        }
        case LevelStep::AfterCancel:
            if (IsGeneratorSelectionFolder() && m_generatorSelection.IsComplete())
                m_runner.ChangeStep(LevelStep::ConfirmSelection);
            else
                m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
            break;
        case LevelStep::Decided: DecideLevel(); break;
        case LevelStep::ConfirmSelection: ConfirmGeneratorSelection(firstFrame); break;
    }
}

// First makes sure that the selection is a free chart, then decides where it goes. While the
// host's answer is awaited nothing here changes the step, so the Decided step calls this again on
// the next frame.
void CMusicSelectScene::DecideLevel() {
    const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
    if (!IsChartFree(cursor.musicId, cursor.chart)) {
        // A locked chart gives way to a free one of the same song: with 3 locked and 2 free, chart
        // 2 is selected.
        const int playable = FindPlayableAtOrBelow(cursor.musicId, cursor.chart);
        if (playable != gamedata::kNoChart) {
            m_list->SetSelection(MusicSelect::ChartSelection(cursor.musicId, playable), true);
        } else {
            // No difficulty of this song is free. kMusicIdCount is handed in as an unknown id to
            // get the replacement song, which is then set on NOVICE.
            const int fallback = MusicSelect::ReplaceUnknownMusic(gamedata::kMusicIdCount);
            m_list->SetSelection(MusicSelect::ChartSelection(fallback, gamedata::kChartNovice), true);
        }
    }
    if (!IsMatchingOpen() || m_ownChoiceSent || IsBattleMode()) {
        if (IsGeneratorSelectionFolder()) {
            // Read again because the lock check above may have moved the selection, which leaves
            // the earlier copy out of date.
            const MusicSelect::ChartSelection picked = m_list->GetRememberedChartHere();
            m_generatorSelection.Pick(picked.musicId, picked.chart);
            GiveListTheSelection();
            m_runner.ChangeStep(LevelStep::AfterCancel);
            return;
        }
        m_runner.ChangeState(&CMusicSelectScene::StateFuncDecide);
        return;
    }
    SendOwnChoice();
    // The host goes on at once, another cabinet when the host's answer is overdue. The warning is
    // kept for the case where the matching is still open and the host has stayed silent.
    if (IsMatchingHost() || IsHostAnswerOverdue()) {
        if (!IsMatchingHost() && IsMatchingOpen())
            zel_log_warning("MusicSelect", "the host has not answered this cabinet's choice; it decides alone");
        m_runner.ChangeState(&CMusicSelectScene::StateFuncDecide);
        return;
    }
    // The host's answer, the own choice among them, decides.
    if (MusicSelect::ChartChoice choice; ReadPeerChoice(choice))
        ApplyPeerChoice(choice);
}

// Asks whether the complete pick list is to be played. Time-up counts as Yes even with No chosen.
// No takes off the last pick alone, so the player goes back to the list with the earlier picks
// kept.
void CMusicSelectScene::ConfirmGeneratorSelection(bool firstFrame) {
    const bool timeUp = CmnSysOverlay::IsCountdownOver();
    if (firstFrame) {
        m_yesNo->SetY(0);
        m_yesNo->Open(GetLocalizedText(kSelectionQuestion), CYesNoWindow::Choice::Yes);
        return;
    }
    if (!m_yesNo->IsIdle()) {
        // Start and time-up both wait for frame 60, so a press that follows closely on the last
        // pick does not answer the question too.
        if (m_runner.GetFramesInStep() >= kConfirmAnswerFrame && (IO::IsSwitchTriggered(IO::Switch::Start) || timeUp))
            m_yesNo->Select(timeUp);
        return;
    }
    if (m_yesNo->GetChoice() == CYesNoWindow::Choice::Yes || timeUp) {
        m_runner.ChangeState(&CMusicSelectScene::StateFuncDecide);
        return;
    }
    m_generatorSelection.RemoveLast();
    // The list is told after the removal, as it is after Pick in DecideLevel, so that it shows the
    // picks as they now stand.
    GiveListTheSelection();
    m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
}

void CMusicSelectScene::StateFuncUnlockConfirm() {
    if (m_runner.IsFirstFrameOfState()) {
        SetListAuxiliaryDisplay(false);
        const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
        m_input->OpenUnlock(cursor.musicId, cursor.chart);
        return;
    }
    if (m_input->IsChoosing()) {
        // The first time-up extends the countdown if no extension has been used. After that,
        // time-up or a choice from another cabinet forces No. An answer already decided is left
        // alone, so a Yes given just in time still goes through.
        if (CmnSysOverlay::IsCountdownOver() && !m_timerExtended)
            ExtendCountdownOnce();
        else if ((CmnSysOverlay::IsCountdownOver() || HasPeerChoice()) && !m_input->IsDecided())
            m_input->ForceNo();
        return;
    }
    // Choosing has ended, but the dialog may still be buying, showing the result or closing; the
    // outcome is read when it is idle.
    if (!m_input->IsIdle())
        return;
    if (m_input->WasBought()) {
        // A purchase changes the packets held and the lock of the chart, so both displays are
        // renewed; after a No they stay as they are.
        SetPacketsText();
        m_list->RefreshPanels();
    }
    TellSelectionActive(false);
    m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
}

void CMusicSelectScene::StateFuncOptionSelect() {
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    if (m_runner.GetStep<OptionStep>() == OptionStep::OptionsOpen) {
        if (firstFrame) {
            SetListAuxiliaryDisplay(false);
            m_optionSelect->Open();
            framework::RequestSubMonitorPage(framework::SubMonitorPage::HomeAtSettings);
        } else if (m_optionSelect->IsIdle()) {
            m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
        } else if (CmnSysOverlay::IsCountdownOver() || IsPeerChoiceWaiting()) {
            // A choice from another cabinet is taken in the list once the window is closed.
            m_runner.ChangeStep(OptionStep::OptionsClosing);
        }
        return;
    }
    // The close is requested once, on the step's first frame; the state is left when the window
    // reports idle.
    if (firstFrame)
        m_optionSelect->RequestClose();
    else if (m_optionSelect->IsIdle())
        m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
}

void CMusicSelectScene::StateFuncSortSelect() {
    if (m_runner.IsFirstFrameOfState()) {
        SetListAuxiliaryDisplay(false);
        m_sortSelect->Open(m_list->GetSortIndex());
        return;
    }
    // The IsChoosing test keeps the request from being repeated while the window is already
    // closing.
    if ((CmnSysOverlay::IsCountdownOver() || IsPeerChoiceWaiting()) && m_sortSelect->IsChoosing())
        m_sortSelect->RequestClose();
    if (!m_sortSelect->IsIdle())
        return;
    // Choosing the sort already in use leaves the list and the sort name as they are.
    if (const std::uint32_t sort = m_sortSelect->GetChosenSort(); sort != m_list->GetSortIndex()) {
        m_list->RequestSortWait(sort);
        SetSortNameText(static_cast<int>(sort));
    }
    m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
}
