#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/pjo_base_scene.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/rules/music_pick.h"
#include "platform/refresh_counter.h"
#include "platform/state_machine.h"
#include "qz2d/layers/held_layers.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/music_select/chart_choice.h"
#include "scene/music_select/lane_preview.h"
#include "scene/music_select/megamix_deck_select.h"
#include "scene/music_select/model/chart_selection.h"
#include "scene/music_select/model/folder_statistics.h"
#include "scene/music_select/model/generator_selection.h"
#include "scene/music_select/model/time_up_backstop.h"
#include "scene/music_select/model/zuda_rozud_intro.h"

class CDramaWindowComponent;
class CNetworkSystem;
class CULComposition;
class MusicSelectBattleDeckConductor;
struct GameMusicData;
class COptionSelect;
class CYesNoWindow;

namespace PawletAdventure {
class PawAdvMissionForMusicSelect;
}

namespace MusicSelectComponent {
class CLevelSelect;
class CMusicInfo2;
class CMusicList;
struct MusicListParts;
class CMusicSelectInput;
class CMusicSelectLanePreview;
class CMusicSortSelect;
class CZudaRozudList;
}  // namespace MusicSelectComponent

/// The screen on which the player picks the chart of the next track. It ends by handing the flow the record of the
/// stage to play, or nothing when a premium-time player ends the play here.
class CMusicSelectScene final : public CPJOBaseScene {
public:
    CMusicSelectScene();
    ~CMusicSelectScene() override;

private:
    /// The rows of the layer table.
    enum Row {
        kRowMain,
        kRowConnect,
        kRowIntroBackground,
        kRowIntro,
        kRowIntroInfo,
        kRowTrackIn,
        kRowCurrency,
        kRowTrackNumber,
        kRowCategorySort,
        kRowDrawType,
        kRowCount,
    };
    enum Text { kCategory1, kCategory2, kSortName, kPackets, kBlocks, kBlasterPercent, kExTrackPercent, kTextCount };

    // The scene.
    void OnDraw() override;
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void LoadMain() override;
    /// The lane preview, held, in a frame of its own once its packages are in, while the list's records load.
    void OnLoading() override;
    /// The rows, the list's display and the lane preview if it is not made yet, held until the scene has loaded.
    void OnLoadEnded() override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnSceneDetach(bool releaseLayers) override;

    // Loading.
    void CreateLayers();
    void MakeLanePreview();
    void CreateComponents();
    void SetupTexts();
    void SetupGauges();
    void ResetStageLockValues();
    /// On the load thread; a package that does not load is logged and marks the scene as unable to be shown.
    void LoadScenePackage(int package);
    MusicSelectComponent::CMusicSelectLanePreview::Callbacks MakeLanePreviewCallbacks();
    MusicSelectComponent::MusicListParts MakeMusicListParts();
    QZ2D::CLayerBase* GetRow(Row row) const { return m_layers.GetLayer(row); }

    // The states.
    void StateFuncDataError();
    void StateFuncIntro();
    void StateFuncConnect();
    void StateFuncSelect();
    void StateFuncDifficultyChange();
    void StateFuncUnlockConfirm();
    void StateFuncLevelSelect();
    void StateFuncOptionSelect();
    void StateFuncSortSelect();
    void StateFuncDecide();
    void StateFuncHandOver();
    void StateFuncPremiumEnd();
    void StateFuncArenaDeck();
    void StateFuncArenaReady();
    void StateFuncMegamixDeck();
    /// Ends a selection that still waits on a dialog long after the countdown ran out.
    void EndOverdueSelection();
    void DecideLevel();
    /// Asks whether the picks of the pick-list folder make the mix, from the level select.
    void ConfirmGeneratorSelection(bool firstFrame);

    // Entering the selection.
    void PlayStageVoice() const;
    void PlayIntroduction(bool firstFrame);
    void PlayStoryMessage(bool firstFrame);
    /// Polls the lounge for the musics that others wait on, where matchings are offered.
    void StartMatchingTargets() const;
    /// The list's hidden command listens only while the player moves through the list.
    void SetHiddenCommandsListening(bool listening);
    void EnterSelect();
    void SetInfoPanelOpen(bool open, bool immediate);

    // The main selection.
    void ReadFxButtons();
    bool HandleTurnsAndButtons();
    void HandleDecide();
    bool DecideLockedChart();
    void MoveToPlayableChart();
    void OnFolderChanged();
    /// Course folders have a loop of their own in place of the menu music.
    void UpdateFolderMusic();
    void ExtendCountdownOnce();
    void UpdateButtonLamps();

    // The Zuda Rozud list, in music_select_zuda_rozud.cpp.
    /// True when the list took this frame's input, or keeps the scene from taking any.
    bool HandleZudaRozudOpening();
    bool HandleZudaRozudTurns();
    void HandleZudaRozudDecide();
    /// A course folder was entered or left.
    void OnZudaRozudFolderChanged();
    /// Plays the list in on the course of the folder, in place of the music list.
    void ShowZudaRozudCourse();
    bool IsZudaRozudListSettled() const;

    // The chart choice of a matching.
    bool IsMatchingOpen() const;
    bool IsMatchingHost() const;
    bool HasPeerChoice() const;
    bool ReadPeerChoice(MusicSelect::ChartChoice& choice);
    void ApplyPeerChoice(const MusicSelect::ChartChoice& choice);
    /// The common rule of the dialogs: a peer's choice takes over while the own has not been sent.
    bool IsPeerChoiceWaiting() const;
    bool TakePeerChoice();
    void SendOwnChoice();
    /// Tells the other cabinets who plays here.
    void SendPlayerSummary();
    /// A guest's choice went to the host, which has neither answered in time nor kept the matching open.
    bool IsHostAnswerOverdue() const;

    // The folder tests.
    int GetFolder() const;
    bool IsZudaRozudFolder() const;
    /// The entry chosen in the Zuda Rozud list in one of its folders, else 0.
    int GetZudaRozudEntryHere() const;
    /// The chart to play: the Zuda Rozud list's in one of its folders, else the one under the music list's cursor.
    MusicSelect::ChartSelection GetChosenChart() const;
    bool IsAutomationMusic() const;
    bool IsAutomationFolder() const;
    /// The folder in which a paradise start picks the charts of a generated mix.
    bool IsGeneratorSelectionFolder() const;
    /// The list marks the picked charts after every change of the selection.
    void GiveListTheSelection();
    /// BT takes back the last pick in the generated-track folders; true when a BT was pressed there.
    bool HandleSelectionButtons();
    bool IsBlasterChart() const;
    bool IsBattleMode() const;
    /// Hides or shows what the list shows beside its panels, while a window covers it.
    void SetListAuxiliaryDisplay(bool shown);
    /// Tells the touch screen whether its choices reach the list now.
    void TellSelectionActive(bool active) const;
    /// The stored level of the player's last chart, for a random chart of the same level.
    int GetLevelOfLastChart() const;

    // Deciding.
    /// Starts reading the big jacket of the stage's loading screen once the chosen chart has rested a while.
    void ReadRestingJacketAhead();
    void StopMenuSounds();
    bool FillStageLoading();
    bool IsStageMade() const;
    void ConsumeBlasterGauge();
    void RefreshPeerLink();

    // The battles' decks, in music_select_battle.cpp.
    void SetupBattleDeck();
    void ShowArenaInfo(bool picks);
    void UpdateBattleDeck();
    /// Puts the decided chart into an arena player's deck; true when that took the scene elsewhere.
    bool TakeArenaPick();
    /// At the time-up a megamix deck is filled with suggestions; true when that took the scene elsewhere.
    bool FillMegamixDeckAtTimeUp();
    /// START on a music of the own arena deck: before the time-up it takes the music out (true), at the time-up the
    /// cursor goes to a suggestion for the rules after this one.
    bool HandleArenaDeckDecide(bool timeUp);
    /// A deck that the countdown leaves part-filled: the cursor goes to a suggestion, given a few seconds more.
    void OfferDeckSuggestion();
    /// The cursor goes to the battle deck's suggestion for its next pick.
    MusicPick MoveToDeckSuggestion();
    /// The arena's stage to play, once the decks have given it one.
    std::optional<GameMusicData> GetArenaStage() const;
    void DrawConnectCount();
    /// The megamix battle's stage, as its progress prepares it from both decks and the chosen cards.
    GameMusicData MakeMegamixStage() const;
    /// The decks as the exchange left them and the cards chosen of each other's deck go to the battle's progress.
    void StoreMegamixDecks();
    gamedata::PicksBySlot GetFinalDecks() const;
    /// The cards that open and close the track.
    std::pair<MusicPick, MusicPick> GetChosenCards() const;
    void SetupMegamixDeck();

    // The hidden command.
    void CheckSearchWord();
    void DrawSecretCommands() const;

    /// Asks the list's preview player for the chart.
    void RequestPreview(const MusicSelect::ChartSelection& chart) const;
    void SetSortNameText(int sort);
    void SetPacketsText();
    void UpdateCategoryTexts();
    void UpdateLeds();
    void SwitchPremiumClock();

    StateFuncRunner<CMusicSelectScene> m_runner;
    CLayerSet m_layers;
    QZ2D::CHeldLayers m_held;
    CNetworkSystem* m_network = nullptr;

    std::unique_ptr<MusicSelectComponent::CMusicList> m_list;
    std::unique_ptr<MusicSelectComponent::CZudaRozudList> m_zudaRozud;
    /// Computed by the load thread, so that the list's first frame need not.
    MusicSelect::FolderStatisticsTable m_preparedStatistics;
    /// Decided while the scene loads.
    MusicSelect::ZudaRozudIntro m_intro;
    bool m_introStarted = false;
    bool m_introCued = false;
    std::unique_ptr<MusicSelectComponent::CMusicSelectInput> m_input;
    std::unique_ptr<CDramaWindowComponent> m_drama;
    std::unique_ptr<CYesNoWindow> m_yesNo;
    std::unique_ptr<MusicSelectComponent::CMusicSortSelect> m_sortSelect;
    std::shared_ptr<MusicSelectComponent::CLevelSelect> m_levelSelect;
    std::shared_ptr<COptionSelect> m_optionSelect;
    std::shared_ptr<MusicSelectComponent::CMusicSelectLanePreview> m_lanePreview;
    /// Set by the load thread once every package that the lane preview draws from is in.
    std::atomic<bool> m_lanePreviewLoaded = false;
    /// Written by the load thread, read once it has ended.
    bool m_packagesMissing = false;
    std::unique_ptr<PawletAdventure::PawAdvMissionForMusicSelect> m_missions;
    std::shared_ptr<MusicSelectBattleDeckConductor> m_deckConductor;
    std::unique_ptr<CULComposition> m_arenaInfo;
    std::unique_ptr<MusicSelectComponent::MegamixDeckSelect> m_megamixDeck;
    /// Once the cards are chosen: the stage that the decision hands over.
    std::optional<GameMusicData> m_megamixStage;
    MusicSelect::GeneratorSelection m_generatorSelection;

    std::array<CULKazariFontMcOff, kTextCount> m_texts;
    CULKazariFont m_connectText;
    /// Owned by the list.
    MusicSelectComponent::CMusicInfo2* m_info = nullptr;

    bool m_timerExtended = false;
    MusicSelect::TimeUpBackstop m_timeUpBackstop;
    bool m_timerRestartPending = false;
    bool m_ownChoiceSent = false;
    /// When the choice went to the other cabinets.
    std::optional<std::uint32_t> m_choiceSentRefresh;
    /// The display's refreshes since the scene attached, so that its wait for the host is a time, however slowly the
    /// frames come.
    std::uint32_t m_refreshes = 0;
    RefreshCounter m_refreshCounter;
    /// The music and chart whose jacket rests, and for how many frames.
    std::pair<int, int> m_restingJacket{gamedata::kNoMusic, gamedata::kNoChart};
    int m_jacketRestFrames = 0;
    bool m_lanePreviewActive = false;
    bool m_folderLoopOn = false;
    bool m_secretCommandsShown = false;
    bool m_blasterGaugeShown = false;
    bool m_exTrackGaugeShown = false;
    int m_startEndHold = 0;
    /// Whether the list has logged, since the state last began, that it takes the choice.
    bool m_choiceReadyLogged = false;
    bool m_fxLeftDown = false;
    bool m_fxRightDown = false;
    bool m_fxLeftReleased = false;
    bool m_fxRightReleased = false;
    std::uint32_t m_lastBeat = 0;
};
