/*
 * Carries the battle modes of music select from the first pick to the hand-over. SetupBattleDeck
 * creates the deck conductor and ties the list's marks to the own deck, and TakeArenaPick and
 * HandleArenaDeckDecide then add and remove picks. A full arena deck leads to StateFuncArenaDeck,
 * which waits for the conductor, draws the stage order from the collected decks and lets the
 * player set the first stage's level. StateFuncArenaReady loads that stage and waits for START or
 * the countdown, while a megamix deck goes to StateFuncMegamixDeck instead. Other modes have no
 * conductor, which the pick methods test for and StateFuncArenaDeck takes for granted.
 */
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/sub_monitor.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/lamps.h"
#include "network/peer/network_system.h"
#include "platform/text/format.h"
#include "qz2d/binders/ul_composition.h"
#include "scene/music_select/battle_deck_conductor.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_component.h"
#include "ui/level_select/level_select.h"
#include "ui/overlays/system_overlay.h"
#include "ui/preview/music_preview_player.h"
#include "ui/transition/stage_loading.h"

// The arena and single battles of music select: each player's deck of picks, the wait for the others' decks, the
// draw of the stage and the ready screen before it.
using namespace MusicSelectLayout;

namespace {

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

constexpr QZ2D::Priority kArenaInfoPriority = 58;
constexpr gamedata::TextId kConnectText = gamedata::TextId::WaitingForOpponents;
constexpr QZ2D::Priority kConnectTextPriority = 56;
constexpr int kConnectInSound = 5;
constexpr int kConnectOutSound = 4;
constexpr std::uint32_t kNoChartSeconds = 10;
constexpr std::uint32_t kLevelSelectSeconds = 10;
// A lower bound for the ready screen: 3 seconds left are raised to 5, while 12 stay 12.
constexpr std::uint32_t kShortestReadySeconds = 5;
constexpr int kReadySkipSound = 40;
// Charts are numbered 0 to 4, so this is both the highest index and, plus one, the modulus in
// FindPlayableChart.
constexpr int kLastChart = 4;
constexpr int kDeckToggleSound = 0;
constexpr std::uint32_t kSuggestionSeconds = 10;

// The steps run in this order, except that Closing goes straight to Ready when the draw gives no
// stage. Unused shares the code of WaitDecks.
enum class ArenaDeckStep { Opening, Unused, WaitDecks, Closing, LevelSelect, FollowLevel, CheckChart, Ready };
// Loading skips to Leaving when there is no stage or the stage cannot be set. Unused shares the
// code of Waiting.
enum class ArenaReadyStep { StopSounds, Loading, Waiting, Unused, Leaving };

bool IsArenaGameMode() {
    const gamedata::GameMode mode = CurrentGameMode();
    return mode == gamedata::GameMode::ArenaBattle || mode == gamedata::GameMode::SingleBattle;
}

/// The first playable difficulty from the chosen one down, each tried once; the chosen one when none is.
int FindPlayableChart(int musicId, int chart) {
    for (int tried = 0; tried <= kLastChart; ++tried) {
        // Walks down and wraps from 0 to 4: chart 1 tries 1, 0, 4, 3, 2. The modulus is added once
        // because % keeps the sign in C++: for 1 - 2 it gives -1, and adding 5 makes that 4.
        const int candidate = ((chart - tried) % (kLastChart + 1) + kLastChart + 1) % (kLastChart + 1);
        if (IsChartUnlocked(musicId, candidate))
            return candidate;
    }
    return chart;
}

}  // namespace

void CMusicSelectScene::SetupBattleDeck() {
    // Leaving here in other modes keeps m_deckConductor null, which the methods below take as the
    // sign that there is no battle deck.
    const gamedata::GameMode mode = CurrentGameMode();
    if (mode != gamedata::GameMode::MegamixBattle && !IsArenaGameMode())
        return;
    const auto progress = GetBattleProgressData();
    m_deckConductor = std::make_shared<MusicSelectBattleDeckConductor>(
        IsSingleMatchMode(progress->GetKind()), *m_network, progress, IsArenaGameMode(), CurrentPlayId());
    // The list is given the own deck after every change, so that its panels mark the picked tracks: the megamix
    // battle's as the mix slots (with their counter), the arena's as marked musics. The scene owns the conductor,
    // so the deck is gone before the list is.
    m_deckConductor->GetOwnDeck().Listen([this, mode] {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> picks;
        for (const MusicPick pick : m_deckConductor->GetOwnDeck().GetPicks())
            picks.emplace_back(static_cast<std::uint32_t>(pick.musicId), static_cast<std::uint32_t>(pick.chart));
        // The deck can change while there is no list to mark.
        if (!m_list)
            return;
        zel_log_info(kLogCategory, "picked tracks marked in the list: %zu", picks.size());
        if (mode == gamedata::GameMode::MegamixBattle)
            m_list->SetMixSlots(picks);
        else
            m_list->SetMarkedMusics(std::move(picks));
    });
    if (mode == gamedata::GameMode::MegamixBattle)
        SetupMegamixDeck();
    if (!IsArenaGameMode())
        return;
    // A deck for a single pick needs no information about picking several, so its clip is hidden
    // instead.
    if (m_deckConductor->GetOwnDeck().GetCapacity() >= 2)
        ShowArenaInfo(false);
    else if (QZ2D::CLayerBase* main = GetRow(kRowMain))
        main->SetClipVisible("info_arena_usr", false);
}

// Shows the information for an empty deck or, with picks set, for one that is being filled. The
// same composition object is reused, so the old content is released before the new one is created.
void CMusicSelectScene::ShowArenaInfo(bool picks) {
    if (!m_arenaInfo)
        m_arenaInfo = std::make_unique<CULComposition>();
    else
        m_arenaInfo->Release();
    m_arenaInfo->Create(GetRow(kRowMain), "info_arena_usr", kMusicSelectPackage,
                        picks ? "info_arena_2" : "info_arena_1", kArenaInfoPriority);
}

// Each part exists only in some modes, so each is tested by itself.
void CMusicSelectScene::UpdateBattleDeck() {
    if (m_deckConductor)
        m_deckConductor->Update();
    if (m_megamixDeck)
        m_megamixDeck->Update();
    if (m_arenaInfo) {
        m_arenaInfo->Update();
        m_arenaInfo->UpdateParts();
    }
}

// Puts the chart under the cursor into the deck. True means that the next state has been set here;
// false leaves the decision to the caller, as for other modes, a decided arena deck or a chosen
// megamix stage.
bool CMusicSelectScene::TakeArenaPick() {
    const bool megamix = CurrentGameMode() == gamedata::GameMode::MegamixBattle;
    // Once the megamix cards are chosen the decision hands the battle over.
    if (!m_deckConductor || (!IsArenaGameMode() && !megamix) || m_megamixStage)
        return false;
    MusicSelectBattleDeckConductor::Deck& deck = m_deckConductor->GetOwnDeck();
    if (deck.IsDecided()) {
        // A locked megamix deck, back in the list for a re-pick, goes on to the choice of a card.
        if (!megamix)
            return false;
        m_runner.ChangeState(&CMusicSelectScene::StateFuncMegamixDeck);
        return true;
    }
    const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
    // The test goes by music alone, so another chart of a music already in the deck is not added a
    // second time.
    if (!deck.Contains(cursor.musicId))
        deck.Add({cursor.musicId, cursor.chart});
    zel_log_info(kLogCategory, "the deck holds %zu of %d picks", deck.GetPicks().size(), deck.GetCapacity());
    if (!deck.IsFull()) {
        if (m_arenaInfo)
            ShowArenaInfo(true);
        // With the time used up, a deck that still lacks picks gets a suggestion and a fresh
        // countdown before the player goes back to the list.
        if (CmnSysOverlay::IsCountdownOver() || m_timerExtended)
            OfferDeckSuggestion();
        m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
        return true;
    }
    // The deck is full from here on: megamix goes on to its cards, arena and single battle to the
    // wait for the others.
    m_runner.ChangeState(megamix ? &CMusicSelectScene::StateFuncMegamixDeck : &CMusicSelectScene::StateFuncArenaDeck);
    return true;
}

// Completes the megamix deck when the time runs out, and returns false in the other modes.
bool CMusicSelectScene::FillMegamixDeckAtTimeUp() {
    if (!m_deckConductor || CurrentGameMode() != gamedata::GameMode::MegamixBattle)
        return false;
    MusicSelectBattleDeckConductor::Deck& deck = m_deckConductor->GetOwnDeck();
    // The condition does all the work, so the body is empty. The loop ends when the deck is
    // decided or when Add refuses a pick, and the state changes in both cases.
    while (!deck.IsDecided() && deck.Add(m_deckConductor->PickRandomMusic())) {
    }
    m_runner.ChangeState(&CMusicSelectScene::StateFuncMegamixDeck);
    return true;
}

// Returns true only when a pick was taken out, which means that the press is used up. In all other
// cases the caller goes on with its normal decision.
bool CMusicSelectScene::HandleArenaDeckDecide(bool timeUp) {
    // START on a picked chart takes it back out of an arena or megamix deck.
    if (!m_deckConductor || (!IsArenaGameMode() && CurrentGameMode() != gamedata::GameMode::MegamixBattle))
        return false;
    MusicSelectBattleDeckConductor::Deck& deck = m_deckConductor->GetOwnDeck();
    const int musicId = m_list->GetRememberedChartHere().musicId;
    if (!deck.Contains(musicId))
        return false;
    // Running out of time must not remove a pick as START would. The cursor moves to a suggestion
    // instead, and false lets the decision go on from there.
    if (timeUp) {
        MoveToDeckSuggestion();
        return false;
    }
    if (!deck.Remove(musicId))
        return false;
    CtrlSound::Play(Sound::Bank::Decide, kDeckToggleSound);
    zel_log_info(kLogCategory, "the deck holds %zu of %d picks", deck.GetPicks().size(), deck.GetCapacity());
    // Taking out the last pick brings back the information for an empty deck.
    if (m_arenaInfo && deck.GetPicks().empty())
        ShowArenaInfo(false);
    return true;
}

// Needs a conductor and a list. The suggestion is returned even when the cursor ended up
// elsewhere; that case is only logged.
MusicPick CMusicSelectScene::MoveToDeckSuggestion() {
    const MusicPick suggestion = m_deckConductor->PickRandomMusic();
    // The list's cursor goes there too, so that the panel under it is the music that the information shows.
    m_list->SelectMusic(static_cast<std::uint32_t>(suggestion.musicId));
    m_list->SetSelection(MusicSelect::ChartSelection(suggestion.musicId, suggestion.chart), true);
    // Read back from the list, because asking for a music does not prove that the cursor reached
    // it.
    const int cursorMusic = m_list->GetCurrentPanel().chart.musicId;
    if (cursorMusic == suggestion.musicId)
        zel_log_info(kLogCategory, "music %d, chart %d is recommended for the deck, and the list's cursor stands on it",
                     suggestion.musicId, suggestion.chart);
    else
        zel_log_warning(kLogCategory,
                        "music %d, chart %d is recommended for the deck, but the list's cursor stands on "
                        "music %d",
                        suggestion.musicId, suggestion.chart, cursorMusic);
    return suggestion;
}

// Restarts the countdown with ten seconds, so that the player can take the suggestion or look for
// another chart. Without an overlay only the cursor moves.
void CMusicSelectScene::OfferDeckSuggestion() {
    const MusicPick suggestion = MoveToDeckSuggestion();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetTimeLeft(kSuggestionSeconds);
        overlay->ResumeTimer();
    }
    zel_log_info(kLogCategory, "the time is up with the deck part-filled; music %d, chart %d is suggested",
                 suggestion.musicId, suggestion.chart);
}

// A chosen megamix stage comes first; otherwise the stage is the current one of the arena
// progress. Outside these battles the result is empty, and StateFuncArenaReady then leaves without
// loading.
std::optional<GameMusicData> CMusicSelectScene::GetArenaStage() const {
    if (m_megamixStage)
        return m_megamixStage;
    if (!m_deckConductor || !IsArenaGameMode())
        return std::nullopt;
    return GetBattleProgressData()->GetArenaProgress()->GetCurrentStageMusicData();
}

// Builds the text anew on each call, because the numbers change while decks come in: two of four
// ready decks add "(2/4)". When matching is not open the message stands without a count.
void CMusicSelectScene::DrawConnectCount() {
    std::string text = GetLocalizedText(kConnectText);
    if (IsMatchingOpen()) {
        const auto [ready, total] = m_deckConductor->CountReadyDecks();
        text += FormatString("[f:12](%d/%d)", ready, total);
    }
    m_connectText.SetText(text);
}

void CMusicSelectScene::StateFuncArenaDeck() {
    QZ2D::CLayerBase* window = GetRow(kRowConnect);
    DrawConnectCount();
    const auto arena = GetBattleProgressData()->GetArenaProgress();
    if (m_runner.IsFirstFrameOfState()) {
        SetListAuxiliaryDisplay(false);
        // Lifts the level range while the decks are awaited; the LevelSelect step applies the
        // battle's range again.
        gamedata::GameData<CMusicRecordGameData>().ApplyLevelRange(std::nullopt);
        MusicSelectBattleDeckConductor::Deck& own = m_deckConductor->GetOwnDeck();
        // The own deck is closed before the conductor is told of the decision.
        own.DecideIfFull();
        m_deckConductor->SetOwnDecision();
    }
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<ArenaDeckStep>()) {
        case ArenaDeckStep::Opening:
            if (first) {
                ui::ShowLayerFrom(window, "in");
                CtrlSound::Play(Sound::Bank::TransitionIn, kConnectInSound);
                if (window) {
                    m_connectText.SetupOnClip(window, "text_usr", kConnectTextPriority);
                    m_connectText.SetVisible(true);
                }
                TellSelectionActive(false);
            } else if (!window || window->IsPastLabel("in_end")) {
                RefreshPeerLink();
                // Loops through the whole wait, until Closing stops it.
                CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, true);
                m_runner.ChangeStep(ArenaDeckStep::WaitDecks);
            }
            break;
        case ArenaDeckStep::Unused:
        case ArenaDeckStep::WaitDecks:
            if (m_deckConductor->IsFinished())
                m_runner.ChangeStep(ArenaDeckStep::Closing);
            break;
        case ArenaDeckStep::Closing:
            // The first frame only starts the closing animation. Later frames wait while the
            // window is still playing and has not passed "out_end", so a window that has stopped
            // early does not hold up the battle.
            if (first) {
                CtrlSound::Stop(Sound::Bank::Loop, Sound::kWaitingHum);
                CtrlSound::Play(Sound::Bank::TransitionOut, kConnectOutSound);
                if (window)
                    window->SetFrameLabel("out", true, true);
                break;
            }
            if (window && window->IsPlaying() && !window->IsPastLabel("out_end"))
                break;
            if (window)
                window->SetVisible(false);
            m_connectText.SetVisible(false);
            {
                gamedata::PicksBySlot decks = m_deckConductor->GetDecks();
                std::optional<MusicPick> fixed;
                // The shared slot belongs to no player. Its first pick, if it has one, becomes the
                // fixed candidate, and the slot is erased so that it does not enter the draw as
                // one more deck. The pick is copied out before the erase.
                if (const auto shared = decks.find(MusicSelectBattleDeckConductor::kSharedSlot);
                    shared != decks.end()) {
                    if (!shared->second.empty())
                        fixed = shared->second.front();
                    decks.erase(shared);
                }
                // The candidates must be set before the order is shuffled, and the current stage
                // is asked for only after both.
                arena->SetStageCandidates(decks, fixed);
                arena->ShuffleStageOrder();
            }
            if (const auto stage = arena->GetCurrentStageMusic()) {
                zel_log_info(kLogCategory, "the first stage is music %d, chart %d", stage->musicId, stage->chart);
                m_runner.ChangeStep(ArenaDeckStep::LevelSelect);
            } else {
                // Without a drawn stage the steps in between are skipped, because LevelSelect and
                // CheckChart dereference the current stage.
                if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                    overlay->SetTime(kNoChartSeconds, true);
                m_runner.ChangeStep(ArenaDeckStep::Ready);
            }
            break;
        case ArenaDeckStep::LevelSelect:
            if (first) {
                // Can be dereferenced because this step is entered only after Closing has found a
                // stage.
                const MusicPick stage = *arena->GetCurrentStageMusic();
                gamedata::GameData<CMusicRecordGameData>().ApplyLevelRange(gamedata::GetBattleLevelRange());
                framework::RequestSubMonitorPage(framework::SubMonitorPage::Settings);
                if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
                    overlay->SetTime(kLevelSelectSeconds, true);
                    overlay->ResumeTimer();
                }
                // Moves the list to the drawn chart, so that the preview requested after the
                // window closes starts from the list's own position.
                m_list->SetSelection(MusicSelect::ChartSelection(stage.musicId, stage.chart), true);
                m_levelSelect->Open(
                    {static_cast<std::uint32_t>(stage.musicId), static_cast<std::uint32_t>(stage.chart)}, true);
            } else if (m_levelSelect->IsClosed()) {
                RequestPreview(m_list->GetRememberedChartHere());
                m_runner.ChangeStep(ArenaDeckStep::FollowLevel);
            }
            break;
        case ArenaDeckStep::FollowLevel: {
            // A window that did not open leaves the drawn chart as it is.
            const auto [result, slot] = m_levelSelect->GetResult();
            // A slot above 4 is no chart and is ignored like a missing result.
            if (result != MusicSelectComponent::CLevelSelect::Result::None && slot <= kLastChart)
                arena->SetCurrentStageChart(static_cast<int>(slot));
            m_runner.ChangeStep(ArenaDeckStep::CheckChart);
            break;
        }
        case ArenaDeckStep::CheckChart: {
            const MusicPick stage = *arena->GetCurrentStageMusic();
            // Applies to the player's choice and to the drawn chart alike: if chart 3 is locked
            // for this music and 2 is unlocked, the stage is played on 2.
            arena->SetCurrentStageChart(FindPlayableChart(stage.musicId, stage.chart));
            m_runner.ChangeStep(ArenaDeckStep::Ready);
            break;
        }
        case ArenaDeckStep::Ready: m_runner.ChangeState(&CMusicSelectScene::StateFuncArenaReady); break;
    }
}

// Serves whatever stage GetArenaStage names, a megamix one included. The overlay is looked up on
// every frame and may be missing, so each use tests it.
void CMusicSelectScene::StateFuncArenaReady() {
    TellSelectionActive(false);
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<ArenaReadyStep>()) {
        case ArenaReadyStep::StopSounds:
            SetListAuxiliaryDisplay(false);
            StopMenuSounds();
            framework::RequestSubMonitorPage(framework::SubMonitorPage::Settings);
            IOUtility::ClearButtonLamps();
            m_runner.ChangeStep(ArenaReadyStep::Loading);
            break;
        case ArenaReadyStep::Loading:
            if (first) {
                CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, true);
                const auto stage = GetArenaStage();
                // Leaves at once when no loading could be started, since IsReady might then never
                // come true.
                if (!stage || !ui::GetStageLoading().SetStage({.musicId = stage->musicId, .chart = stage->chart}))
                    m_runner.ChangeStep(ArenaReadyStep::Leaving);
            } else if (ui::GetStageLoading().IsReady()) {
                if (overlay) {
                    // Guarantees enough time to see the ready screen even if the countdown was
                    // nearly over.
                    overlay->SetTimeLeft(std::max(overlay->GetTimeLeft(), kShortestReadySeconds));
                    overlay->ResumeTimer();
                    overlay->SetOperationVisible(false);
                    overlay->SetPriority(kOverlayArenaReadyPriority);
                }
                // The ready screen has its own priorities for the overlay and the stage loading;
                // Leaving sets the usual ones again.
                ui::GetStageLoading().SetPriority(kStageLoadingArenaReadyPriority);
                m_runner.ChangeStep(ArenaReadyStep::Waiting);
            }
            break;
        case ArenaReadyStep::Unused:
        case ArenaReadyStep::Waiting:
            if (first)
                zel_log_info(kLogCategory, "the stage's countdown takes START");
            if (IOUtility::IsTriggered(IO::Switch::Start)) {
                // Ends the countdown together with the wait, so that no remaining time is carried
                // along.
                if (overlay)
                    overlay->SetTime(0, false);
                CtrlSound::Play(Sound::Bank::System, kReadySkipSound);
                m_runner.ChangeStep(ArenaReadyStep::Leaving);
            } else if (CmnSysOverlay::IsCountdownOver()) {
                m_runner.ChangeStep(ArenaReadyStep::Leaving);
            }
            break;
        // Reached from a failed start of the loading, from START and from the end of the
        // countdown. The timer and both priorities are therefore set here once for all three ways
        // out.
        case ArenaReadyStep::Leaving:
            if (overlay) {
                overlay->HideTimer();
                overlay->SetPriority(kOverlaySelectPriority);
            }
            ui::GetStageLoading().SetPriority(kStageLoadingPriority);
            m_runner.ChangeState(&CMusicSelectScene::StateFuncHandOver);
            break;
    }
}
