#include <cstdint>
#include <utility>
#include <vector>

#include "framework/sub_monitor.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/music/music_ids.h"
#include "host/zel/log.h"
#include "scene/music_select/battle_deck_conductor.h"
#include "scene/music_select/megamix_deck_rules.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "ui/transition/stage_loading.h"

// The megamix battle's decks in music select: the own deck is filled from the list and put in order; once the decks
// are exchanged and merged a card of the rival's deck is chosen, and the battle is decided.

namespace {

using MusicSelectLayout::kLogCategory;

enum class MegamixDeckStep { Deck, Card };

}  // namespace

void CMusicSelectScene::SetupMegamixDeck() {
    const auto progress = GetBattleProgressData();
    const auto megamix = progress->GetMegamixProgress();
    const std::uint32_t side = static_cast<std::uint32_t>(megamix->GetOwnTurnOrder().value_or(0));
    // Where rank points are at stake, the rival's cards stay as their owner set them.
    m_megamixDeck = std::make_unique<MusicSelectComponent::MegamixDeckSelect>(
        m_deckConductor, m_lanePreview, side, !gamedata::IsRatedMatchMode(progress->GetKind()), megamix->IsRepick());
    m_megamixStage.reset();
}

void CMusicSelectScene::StoreMegamixDecks() {
    GetBattleProgressData()->GetMegamixProgress()->SetCandidates(m_deckConductor->GetPlayId(), GetFinalDecks(),
                                                                 std::nullopt);
    GetBattleProgressData()->GetMegamixProgress()->SetStartCards(GetChosenCards());
}

GameMusicData CMusicSelectScene::MakeMegamixStage() const {
    // A player short of cards leaves the progress without a record: the battle still plays what the decks hold, with
    // the battle's seed and turn order and the player's lane option.
    GameMusicData stage = GetBattleProgressData()->GetMegamixProgress()->GetStageMusicData(GetFinalDecks());
    stage.musicId = gamedata::kGeneratedMusicId;
    stage.gameMode = gamedata::GameMode::MegamixBattle;
    return stage;
}

gamedata::PicksBySlot CMusicSelectScene::GetFinalDecks() const {
    gamedata::PicksBySlot decks = m_deckConductor->GetDecks();
    decks.erase(MusicSelectBattleDeckConductor::kSharedSlot);
    return decks;
}

std::pair<MusicPick, MusicPick> CMusicSelectScene::GetChosenCards() const {
    return {m_megamixDeck->GetIntroPick(), m_megamixDeck->GetOutroPick()};
}

void CMusicSelectScene::StateFuncMegamixDeck() {
    MusicSelectBattleDeckConductor::Deck& own = m_deckConductor->GetOwnDeck();
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<MegamixDeckStep>()) {
        case MegamixDeckStep::Deck:
            if (first) {
                SetListAuxiliaryDisplay(false);
                if (m_deckConductor->IsFinished()) {
                    m_deckConductor->MergeIntoOtherDecks(own.GetPicks());
                    m_runner.ChangeStep(MegamixDeckStep::Card);
                    break;
                }
                m_megamixDeck->StartOwn();
                // The sub screen offers the play settings while the deck is put in order.
                framework::RequestSubMonitorPage(framework::SubMonitorPage::HomeAtSettings);
                break;
            }
            if (!m_megamixDeck->IsIdle())
                break;
            if (MusicSelect::SettleAfterDeckView(own, m_deckConductor->IsFinished(),
                                                 GetBattleProgressData()->GetMegamixProgress()->IsRepick()) ==
                MusicSelect::DeckViewOutcome::ChooseCard) {
                m_runner.ChangeStep(MegamixDeckStep::Card);
                break;
            }
            m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
            break;
        case MegamixDeckStep::Card:
            if (first) {
                m_megamixDeck->StartRival();
                // For the stage that the choice of a card sets.
                ui::GetStageLoading().ReadMegamixJacketAhead();
                break;
            }
            if (!m_megamixDeck->IsIdle())
                break;
            TellSelectionActive(false);
            StoreMegamixDecks();
            m_megamixStage = MakeMegamixStage();
            zel_log_info(kLogCategory,
                         "the cards of music %d, chart %d and music %d, chart %d open and close the battle",
                         m_megamixDeck->GetIntroPick().musicId, m_megamixDeck->GetIntroPick().chart,
                         m_megamixDeck->GetOutroPick().musicId, m_megamixDeck->GetOutroPick().chart);
            m_runner.ChangeState(&CMusicSelectScene::StateFuncDecide);
            break;
    }
}
