#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/component.h"
#include "game/core/events/match_events.h"
#include "game/core/fwd.h"
#include "game/world/megamix/kastro_gauge.h"
#include "game/world/megamix/megamix_cards.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/megamix/megamix_messages.h"
#include "game/world/megamix/megamix_param.h"
#include "game/world/megamix/megamix_turns.h"
#include "game/world/megamix/score_collector.h"
#include "generator/battle/battle_conductor.h"
#include "platform/math/random.h"
#include "platform/worker_pool.h"

class ChatStampVoicePlayer;
namespace framework {
class ISubMonitorMegamixStagePage;
}

namespace Game {

class GameAudio;
class IGameFumenBotUpdater;

/// Runs the turns of a megamix battle on every cabinet alike: the owner of a turn chooses the card of the next
/// piece, the generator composes it while the track plays, and each finished piece is appended to the chart. It
/// spends the kastro gauge at turn changes, makes the computer's players, and opens the chat once all is decided.
class MegamixBattleCompositeSequence final : public IGameComponent {
public:
    /// The next owner's cards whose pieces the generator prepares ahead of the choice.
    static constexpr std::size_t kCandidateCount = 4;

    struct Links {
        std::shared_ptr<IJudgeTimer> judgeClock;
        std::shared_ptr<GameAudio> audio;
        std::shared_ptr<MegamixBattleFumen> chart;
        std::shared_ptr<MegamixKastroGauge> gauge;
        FumenEventSink events;
        std::shared_ptr<MegamixLink> link;
        /// Made with the param when empty.
        std::shared_ptr<ZudorizidiRuzurazo::Battle::Conductor> conductor;
        /// Makes the updater of one player's computer players from its seed; one on the game clock when empty.
        std::function<std::shared_ptr<IGameFumenBotUpdater>(std::uint32_t seed)> makeBots;
    };

    /// Returns once the opening piece is in the chart; for the load thread.
    MegamixBattleCompositeSequence(const MegamixBattleParam& param, Links links);
    ~MegamixBattleCompositeSequence() override;

    void Update() override;

    const MatchingScoreCollector& GetCollector() const { return *m_collector; }
    const ZudorizidiRuzurazo::Battle::Conductor& GetConductor() const { return *m_conductor; }
    ZudorizidiRuzurazo::Battle::Conductor& GetConductor() { return *m_conductor; }
    /// In whole seconds of the tick clock; set once every turn is decided.
    std::optional<std::int64_t> GetChatDeadline() const { return m_chatDeadline; }
    const KastroLevels& GetKastroLevels() const { return m_kastroLevels; }
    /// Of the turn in play.
    std::size_t GetCandidateCount() const { return m_candidates.size(); }
    const std::vector<std::int32_t>& GetTurnOrder() const { return m_turnOrder; }
    const MegamixTurns& GetTurns() const { return m_turns; }
    const std::vector<CardKey>& GetHand(std::int32_t player) const;
    /// This cabinet's player owns the turn in play and has not yet thrown its card.
    bool MaySelect() const { return m_maySelect; }

    /// Plays the card at that place of the player's hand, or a bridge once the hand is empty. False, and nothing
    /// played, for a player who does not own the turn, a place that the hand does not hold, once the closing piece
    /// has begun, or for an empty hand without a bridge.
    bool SelectCard(std::int32_t player, std::int32_t handIndex);

    /// What the generator of a battle is made from: the bridge music, then every deck's charts and the start cards'.
    static GenerateParam MakeGenerateParam(const MegamixBattleParam& param);

private:
    /// What a bot needs of a loaded piece, kept for a player found lost after the piece was loaded.
    struct LoadedPiece {
        std::shared_ptr<const IFumenData> chart;
        /// What its bots aim at; none until the turn that it is read after has been decided.
        std::optional<std::int32_t> target;
    };

    struct QueuedCard {
        std::int32_t player;
        CardKey key;
        BattleCard card;
    };

    void DecideTurnOrder(const MegamixBattleParam& param);
    void ChooseStartCards(const MegamixBattleParam& param);
    std::optional<std::int32_t> OwnerOf(std::uint32_t segment) const;
    bool IsMyTurn(std::uint32_t segment) const;
    bool IsAtFinal() const { return m_chart->GetLastSegmentIndex() == m_turns.GetFinalSegment(); }
    bool IsLost(std::int32_t player) const;
    /// From the first turn that the player did not commit, alike on every cabinet however late it learns of the loss.
    bool IsPlayedByBot(std::int32_t player, std::uint32_t segment) const;
    MegamixLaneOptions GetLaneOptions() const { return {m_random, m_mirror, m_useChartLanes}; }
    std::vector<Event::MegamixCard> GetOwnHandCards() const;

    /// Reads the generated piece's chart on a worker, then appends it; a whole track's text takes milliseconds to
    /// read, more than a frame can spare.
    void LoadFinishedPiece();
    void AppendPiece(std::shared_ptr<const IFumenData> chart);
    void ThrowNextCard();
    /// The mean of the targets of that turn and the three before it, the newest weighing most.
    std::int32_t TargetAfter(std::uint32_t turn) const;
    /// Makes each bot due whose piece's target is known, in the order of the pieces.
    void CreateBots();
    /// Of a piece whose target is known.
    void CreateBot(std::uint32_t segment, const LoadedPiece& loaded, std::int32_t player);
    /// Whose score of a decided turn the bots aim at: of the players who played it on a cabinet of their own, the one
    /// of the lowest id, whom every cabinet names alike; alone, the own player.
    std::int32_t AimedAt(std::uint32_t turn) const;
    /// Has the computer play each player newly lost, also on the pieces already loaded.
    void TakeLostPlayers();
    void PlayByBots(std::int32_t player, std::uint32_t from);
    void PrepareCandidates();
    std::uint32_t DrawBridgeIndex(std::uint32_t segment) const;
    /// What a hand card plays; a bridge when its decks are used up.
    std::optional<BattleCard> DrawFor(CardKey key, bool take);
    /// What is played where no card of a hand can be: the first bridge; none without bridges.
    std::optional<BattleCard> GetStandIn() const;

    void ReceiveMessages();
    void TakeChoices(float time);
    void ChangeTurn();
    void UpdateMirror();
    void ReadCardChoice();
    void UpdatePageButtons();
    void UpdateKastroDisplay();
    void OnCommit(const MatchingScoreCollector::Commit& commit);
    /// The highest total points of the others, less the player's.
    std::int32_t PointsBehind(const MatchingScoreCollector::Commit& commit, std::int32_t player) const;
    void RunChat();
    void ShowChat(const MegamixChatMessage& message);

    std::uint32_t m_ownId;
    std::uint32_t m_seed;
    MegamixPlayers m_players;
    MegamixTurns m_turns;
    Links m_links;
    std::shared_ptr<ZudorizidiRuzurazo::Battle::Conductor> m_conductor;
    std::shared_ptr<MegamixBattleFumen> m_chart;
    std::shared_ptr<const IGameTimer> m_clock;
    std::optional<QueuedCard> m_inFlight;
    /// The chart of the piece in flight, once the job has read it.
    std::shared_ptr<std::shared_ptr<const IFumenData>> m_readChart;
    platform::BackgroundJob m_reading;
    std::deque<QueuedCard> m_queue;
    std::vector<BattleCards> m_candidates;
    std::map<std::int32_t, std::vector<CardKey>> m_hands;
    std::optional<MegamixCardPools> m_pools;
    std::optional<QueuedCard> m_closingCard;
    platform::RandomEngine m_draws;
    bool m_random = false;
    bool m_mirrorDefault = false;
    bool m_mirror = false;
    bool m_useChartLanes = false;
    bool m_selectByButtons = false;
    std::optional<std::int32_t> m_selected;
    bool m_kastroArmed = false;
    std::map<std::int32_t, std::int32_t> m_shownLevels;
    KastroLevels m_kastroLevels;
    bool m_maySelect = false;
    std::optional<std::int64_t> m_chatDeadline;
    /// Each player played by the computer draws its bots' judgements from a generator of its own, so that its bots
    /// play alike on every cabinet, whatever other bots a cabinet made between them.
    std::map<std::int32_t, std::shared_ptr<IGameFumenBotUpdater>> m_bots;
    MegamixBots m_botPlayers;
    std::map<std::uint32_t, LoadedPiece> m_loadedPieces;
    /// Each lost player with the first turn that its bot plays.
    std::map<std::int32_t, std::uint32_t> m_botsFrom;
    /// The target that each decided turn gives, from the first one that stands before any is decided.
    std::vector<std::int32_t> m_targetScores;
    /// No other cabinet plays the battle: the bots aim at what the turns decided by a piece's load give.
    bool m_alone = false;
    std::vector<std::int32_t> m_turnOrder;
    std::map<std::int32_t, std::shared_ptr<ChatStampVoicePlayer>> m_voices;
    std::map<int, std::map<int, StampKey>> m_stamps;
    std::shared_ptr<MatchingScoreCollector> m_collector;
};

}  // namespace Game
