#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/sub_monitor.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/music_ids.h"
#include "scene/music_select/battle_deck_conductor.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_scene.h"

// The megamix battle's decks in music select: the own deck is filled from the list, then ordered, a card of the
// rival's deck picked, and the picks exchanged.

namespace {

enum class MegamixDeckStep { Own, Rival, Stage };

/// The battle kinds whose rival cards stay as their owner set them.
bool IsRivalDeckClosed(ArenaMatchingMode kind) {
    constexpr int kClosedKinds[] = {2, 3, 6, 7, 10};
    return std::ranges::find(kClosedKinds, static_cast<int>(kind)) != std::end(kClosedKinds);
}

/// Backing out of the deck gives its last pick back to the list, so that the player chooses that track again.
void DropLastPick(MusicSelect::BattleDeck& deck) {
    if (deck.IsDecided() || deck.GetPicks().empty())
        return;
    std::vector<MusicPick> picks = deck.GetPicks();
    picks.pop_back();
    deck.SetPicks(std::move(picks));
}

}  // namespace

void CMusicSelectScene::SetupMegamixDeck() {
    const auto progress = GetBattleProgressData();
    const std::uint32_t side =
        static_cast<std::uint32_t>(progress->GetMegamixProgress()->GetOwnTurnOrder().value_or(0));
    m_megamixDeck = std::make_unique<MusicSelectComponent::MegamixDeckSelect>(
        m_deckConductor, side, !IsRivalDeckClosed(progress->GetKind()), false);
    m_megamixStage.reset();
}

GameMusicData CMusicSelectScene::MakeMegamixStage() const {
    const auto megamix = GetBattleProgressData()->GetMegamixProgress();
    gamedata::PicksBySlot decks = m_deckConductor->GetDecks();
    decks.erase(MusicSelectBattleDeckConductor::kSharedSlot);
    megamix->SetCandidates(m_deckConductor->GetPlayId(), decks, std::nullopt);
    GameMusicData stage = megamix->GetGameMusicData().value_or(GameMusicData{});
    stage.musicId = gamedata::kGeneratedMusicId;
    stage.gameMode = gamedata::GameMode::MegamixBattle;
    stage.candidates = decks;
    stage.megamixStartCards = std::pair{m_megamixDeck->GetIntroPick(), m_megamixDeck->GetOutroPick()};
    return stage;
}

void CMusicSelectScene::StateFuncMegamixDeck() {
    TellSelectionActive(false);
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<MegamixDeckStep>()) {
        case MegamixDeckStep::Own:
            if (first) {
                SetListAuxiliaryDisplay(false);
                // The sub screen offers the play settings while the deck is put in order.
                framework::RequestSubMonitorPage(framework::SubMonitorPage::HomeAtSettings);
                m_megamixDeck->StartOwn();
                break;
            }
            if (!m_megamixDeck->IsIdle())
                break;
            if (m_megamixDeck->WentBack()) {
                DropLastPick(m_deckConductor->GetOwnDeck());
                EnterSelect();
                m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
                break;
            }
            m_runner.ChangeStep(MegamixDeckStep::Rival);
            break;
        case MegamixDeckStep::Rival:
            if (first)
                m_megamixDeck->StartRival();
            else if (m_megamixDeck->IsIdle())
                m_runner.ChangeStep(MegamixDeckStep::Stage);
            break;
        case MegamixDeckStep::Stage:
            m_megamixStage = MakeMegamixStage();
            m_runner.ChangeState(&CMusicSelectScene::StateFuncArenaReady);
            break;
    }
}
