/*
 * Builds a battle out of generated music pieces and decides who plays each turn. The constructor
 * fixes the turn order and the first and closing cards, then waits for the first piece. After that
 * a card moves from SelectCard into m_queue, through ThrowNextCard to the conductor as m_inFlight,
 * through a background read of its chart, and into the battle's chart in AppendPiece, one piece at
 * a time. Linked cabinets each run this on their own and must reach the same pieces, so random
 * draws come from the shared seed and have to happen in the same order. Bots take over lost
 * players from a turn that the collector's reports give.
 */
#include "game/world/megamix/turn_sequence.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>

#include "assets/sound/chat_stamp_voice_player.h"
#include "chart/model/fumen_data.h"
#include "chart/reader/nyl_file.h"
#include "framework/sub_monitor.h"
#include "game/core/events/match_events.h"
#include "game/core/playback/bot_updater.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "network/peer/matching_info.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/json.h"

namespace Game {
namespace {

using ZudorizidiRuzurazo::Battle::CardKind;

constexpr std::uint32_t kTrackGenerator = 2;
constexpr std::uint32_t kChartGenerator = 2;
constexpr std::uint32_t kWaveInfoVersion = 20;
constexpr std::int64_t kFirstPiecePollMs = 10;
// Entry 0 of m_targetScores, used until a turn has been decided; the target that comes from turn t
// is then at index t.
constexpr std::int32_t kFirstTargetScore = 9500000;
// The latest target weighs 4, the ones before it 3, 2 and 1.
constexpr std::size_t kTargetsWeighed = 4;
/// With other cabinets, a piece's bots aim at what the turns up to the one two before it give: a piece is loaded as
/// the turn before it closes, when every cabinet has played that one through.
constexpr std::uint32_t kTargetTurnsBefore = 2;
constexpr float kBotAccuracy = 70.0f;
constexpr float kBotKastroAccuracy = 80.0f;
constexpr float kBotEndAccuracy = 75.0f;
constexpr std::int32_t kBotKastroLevel = 2;
constexpr std::uint32_t kBridgeSeedStep = 0x9E3779B9;

// Null when there is no text or it does not parse. AppendPiece accepts that and adds the piece
// without notes, so the battle goes on.
std::shared_ptr<const IFumenData> ParseChart(const std::shared_ptr<const std::string>& text) {
    NYLTYPES::NylData chart;
    if (!text || !CNylFile::Parse(chart, *text))
        return nullptr;
    ShutterLog::Printf("CNylFile Load Succeed.(From Memory)");
    return MakeFumenData(chart);
}

/// Which card and which bridges make a piece: cabinets of one battle must log the same.
void LogPiece(std::uint32_t segment, const BattleCard& card, const std::optional<BattleBridges>& bridges) {
    if (!bridges) {
        zel_log_info("MegamixBattle", "Piece %u: music %u, key %u, phrase %u, without bridges", segment, card.musicId,
                     card.grade, GetPhraseNumber(card));
        return;
    }
    zel_log_info("MegamixBattle", "Piece %u: music %u, key %u, phrase %u, joined by bridge phrases %u and %u", segment,
                 card.musicId, card.grade, GetPhraseNumber(card), GetPhraseNumber(bridges->first),
                 GetPhraseNumber(bridges->second));
}

}  // namespace

// Lists each chart that the battle can need, once: the bridge music first, then the decks and the
// start cards. The seen set begins with the bridge entry so that a deck holding the same key does
// not add it twice.
GenerateParam MegamixBattleCompositeSequence::MakeGenerateParam(const MegamixBattleParam& param) {
    GenerateParam generate;
    std::set<CardKey> seen{{kBridgeMusicId, 0}};
    generate.musics.push_back({static_cast<int>(kBridgeMusicId), 0});
    const auto add = [&](CardKey key) {
        if (seen.insert(key).second)
            generate.musics.push_back({static_cast<int>(key.musicId), static_cast<int>(key.key)});
    };
    for (const auto& [player, deck] : param.decks)
        std::ranges::for_each(deck, add);
    if (param.startCards) {
        add(param.startCards->first);
        add(param.startCards->second);
    }
    const JsonValue options =
        JsonValue::MakeObject({{"exclusiveMainPhrase", JsonValue(true)}, {"enableCutPostMargin", JsonValue(true)}});
    generate.gene = {kTrackGenerator, options.ToString(true, true)};
    generate.nyldj = {kChartGenerator, ""};
    generate.dbVer = kWaveInfoVersion;
    return generate;
}

// The steps build on each other: the pools need the conductor's cards, the start cards need the
// turn order, and the bots of players already lost must exist before the first piece is appended.
// The initialisers of m_chart and m_clock read m_links, so m_links has to stay declared ahead of
// them.
MegamixBattleCompositeSequence::MegamixBattleCompositeSequence(const MegamixBattleParam& param, Links links)
    : m_ownId(param.ownPlayerId),
      m_seed(param.seed),
      m_links(std::move(links)),
      m_chart(m_links.chart),
      m_clock(m_links.judgeClock->GetGameTimer()),
      m_draws(param.seed),
      m_random(param.random),
      m_mirrorDefault(param.mirror),
      m_mirror(param.mirror),
      m_useChartLanes(param.useChartLanes),
      m_selectByButtons(param.selectByButtons),
      m_targetScores{kFirstTargetScore},
      m_stamps(param.desc.stampPalettes) {
    for (const auto& [player, deck] : param.decks) {
        m_hands[static_cast<std::int32_t>(player)] = deck;
        m_players.insert(static_cast<std::int32_t>(player));
    }
    // At least 1, as CreateBot divides by it.
    m_turns.playerCount = static_cast<std::uint32_t>(std::max<std::size_t>(m_players.size(), 1));
    m_conductor =
        m_links.conductor ? m_links.conductor : ZudorizidiRuzurazo::Battle::CreateConductor(MakeGenerateParam(param));
    m_pools.emplace(m_conductor->GetCards());

    DecideTurnOrder(param);
    if (!m_turnOrder.empty())
        zel_log_info("MegamixBattle", "Battle of seed %u: player %d goes first, lanes random %d and mirror %d", m_seed,
                     m_turnOrder.front(), m_random ? 1 : 0, m_mirror ? 1 : 0);
    for (const std::int32_t player : m_turnOrder)
        m_voices[player] = ChatStampVoicePlayer::Create();
    ChooseStartCards(param);
    // With no session, the rivals' hands are shuffled, as the first card of a lost player's hand
    // is the one played for it. With a session they must stay as dealt, because card messages name
    // a place in the hand. The shuffle comes after ChooseStartCards, which looks at the last card
    // of each hand.
    m_alone = !m_links.link->IsSessionOpen();
    if (m_alone) {
        for (const std::int32_t player : m_turnOrder) {
            if (player != static_cast<std::int32_t>(m_ownId))
                m_draws.Shuffle(m_hands[player]);
        }
    }
    const std::uint32_t current = m_chart->GetCurrentIndex();
    m_links.events->PushEvent(
        Event::TurnChanged{static_cast<std::int32_t>(current), IsMyTurn(current), OwnerOf(current)});

    // These players are lost from the start, so bots play them from turn 1. It precedes the
    // loading loop because AppendPiece makes the bots of the piece that it adds.
    for (const std::int32_t player : m_players) {
        if (player != static_cast<std::int32_t>(m_ownId) && IsLost(player))
            PlayByBots(player, 1);
    }
    // Blocks until the first piece is in the chart. The second condition ends the wait when there
    // was no opening card, as then nothing is in flight or queued.
    while (m_chart->GetLastSegmentIndex() < 1 && (m_inFlight || !m_queue.empty())) {
        LoadFinishedPiece();
        zel_thread_sleep(kFirstPiecePollMs);
    }
    PrepareCandidates();
    // The player who goes last starts with some charge. In a battle of one that is also the player
    // who goes first.
    if (!m_turnOrder.empty() && m_turnOrder.back() == static_cast<std::int32_t>(m_ownId))
        m_links.gauge->AddCharge(static_cast<float>(MegamixKastroGauge::kLevelCost[1]));

    // The collector keeps pointers to members of this object, and its callback captures this, so
    // it must not be updated once the sequence has been destroyed.
    m_collector = std::make_shared<MatchingScoreCollector>(
        m_ownId, m_turns.GetEndSegment(), param.offline,
        MatchingScoreCollector::Links{m_chart, m_links.link, m_links.events, &m_players, &m_kastroLevels, &m_botPlayers,
                                      [this](std::int32_t player) {
                                          // None means that the player's own cabinet still plays;
                                          // otherwise it is the first turn of the bots, which is
                                          // known before the bots of that turn are made.
                                          const auto from = m_botsFrom.find(player);
                                          return from == m_botsFrom.end() ? std::nullopt : std::optional(from->second);
                                      }});
    m_maySelect = IsMyTurn(m_chart->GetCurrentIndex());
    m_links.events->PushEvent(Event::HandChanged{m_maySelect, GetOwnHandCards()});
    m_links.events->PushEvent(Event::MirrorChanged{m_mirror});
    m_chart->ReloadLastChart(GetLaneOptions());
}

MegamixBattleCompositeSequence::~MegamixBattleCompositeSequence() {
    m_links.link->Clear(kMegamixCardMessage);
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess(); subMonitor && subMonitor->GetMegamixStagePage())
        subMonitor->GetMegamixStagePage()->SetGearState(framework::ISubMonitorMegamixStagePage::Gear::Locked);
    // The generator's sources, routes and tracks take milliseconds to free, and its worker is joined as it goes: the
    // background worker lets go of it, with the reading of a piece, which holds it too. Nothing on the main thread
    // reads it once the battle's scene has gone.
    m_links.conductor.reset();
    // Both members are moved into the task, which leaves this object without a reference to the
    // generator. The lambda is mutable because it resets what it captured, the reading first.
    GetBackgroundWorkerPool().Post([conductor = std::move(m_conductor), reading = std::move(m_reading)]() mutable {
        reading.reset();
        conductor.reset();
    });
}

// Takes the given order, leaving out ids that are not in the battle and repeats. With players 0, 1
// and 2 and an order of 2, 2, 5, the result is 2, 0, 1. When nothing usable is given, the order is
// shuffled with the shared draws.
void MegamixBattleCompositeSequence::DecideTurnOrder(const MegamixBattleParam& param) {
    for (const auto& [position, player] : param.turnOrder) {
        if (m_players.contains(static_cast<std::int32_t>(player)) &&
            std::ranges::find(m_turnOrder, static_cast<std::int32_t>(player)) == m_turnOrder.end())
            m_turnOrder.push_back(static_cast<std::int32_t>(player));
    }
    if (m_turnOrder.empty()) {
        m_turnOrder.assign(m_players.begin(), m_players.end());
        m_draws.Shuffle(m_turnOrder);
        return;
    }
    // One entry a player: those whom the order leaves out follow in ascending id order.
    for (const std::int32_t player : m_players) {
        if (std::ranges::find(m_turnOrder, player) == m_turnOrder.end())
            m_turnOrder.push_back(player);
    }
}

// Picks the first piece and the closing piece. Given start cards are used when the generator has
// both; otherwise the hands are searched, and after them the whole pool. Each shuffle advances
// m_draws, so cabinets must go through the same steps here to agree on later draws.
void MegamixBattleCompositeSequence::ChooseStartCards(const MegamixBattleParam& param) {
    const BattleCards& openings = m_pools->GetOpenings();
    const BattleCards& closings = m_pools->GetClosings();
    std::optional<BattleCard> opening;
    std::optional<BattleCard> closing;
    if (param.startCards) {
        opening = FindCard(openings, param.startCards->first);
        closing = FindCard(closings, param.startCards->second);
    }
    if (!opening || !closing) {
        // Goes from the last player of the order back to the first and looks only at the last card
        // of each hand: with the order 2, 0, 1, player 1's card is tried first.
        for (auto player = m_turnOrder.rbegin(); player != m_turnOrder.rend(); ++player) {
            const std::vector<CardKey>& hand = m_hands[*player];
            if (hand.empty())
                continue;
            if (auto found = FindCard(openings, hand.back())) {
                opening = found;
                break;
            }
        }
        for (const std::int32_t player : m_turnOrder) {
            // A copy, because shuffling the real hand would change which card an index names.
            std::vector<CardKey> hand = m_hands[player];
            if (hand.empty())
                continue;
            const bool alreadySet = closing.has_value();
            m_draws.Shuffle(hand);
            for (const CardKey key : hand) {
                if (auto found = FindCard(closings, key)) {
                    closing = found;
                    break;
                }
            }
            if (alreadySet || closing)
                break;
        }
    }
    // The list is taken by value so that the pool keeps its order when the copy is shuffled.
    const auto anyOf = [this](BattleCards list) -> std::optional<BattleCard> {
        if (list.empty())
            return std::nullopt;
        m_draws.Shuffle(list);
        return list.front();
    };
    if (!opening)
        opening = anyOf(openings);
    if (!closing)
        closing = anyOf(closings);
    if (opening)
        m_queue.push_back({static_cast<std::int32_t>(kNoPlayer), {opening->musicId, opening->grade}, *opening});
    // Held back until TakeChoices reaches the final turn. Like the opening card it belongs to no
    // player and leaves the hands as they are.
    if (closing)
        m_closingCard = QueuedCard{static_cast<std::int32_t>(kNoPlayer), {closing->musicId, closing->grade}, *closing};
    if (!opening || !closing)
        zel_log_warning("MegamixBattle", "The generator has no %s card: the battle cannot be played",
                        opening ? "closing" : "opening");
    ThrowNextCard();
}

// None for a segment that nobody chooses after, and when the battle has no players. The remainder
// keeps the position inside the turn order.
std::optional<std::int32_t> MegamixBattleCompositeSequence::OwnerOf(std::uint32_t segment) const {
    if (!m_turns.HasOwner(segment) || m_turnOrder.empty())
        return std::nullopt;
    return m_turnOrder[m_turns.GetOwnerPosition(segment) % m_turnOrder.size()];
}

// An empty optional equals no id, so a segment without an owner is nobody's turn.
bool MegamixBattleCompositeSequence::IsMyTurn(std::uint32_t segment) const {
    return OwnerOf(segment) == static_cast<std::int32_t>(m_ownId);
}

// Without matching information everyone counts as lost, which hands the rivals of a battle played
// alone to the bots. The range is checked before the cast, since a negative id would become a huge
// unsigned one.
bool MegamixBattleCompositeSequence::IsLost(std::int32_t player) const {
    const CBaseMatchingInfo* matching = m_links.link->matching;
    return !matching || player < 0 || player >= static_cast<std::int32_t>(network::kMaxMembers) ||
           !matching->IsMemberJoined(static_cast<std::uint32_t>(player));
}

bool MegamixBattleCompositeSequence::IsPlayedByBot(std::int32_t player, std::uint32_t segment) const {
    const auto from = m_botsFrom.find(player);
    return from != m_botsFrom.end() && segment >= from->second;
}

// An unknown player gets a shared empty hand, so the reference stays valid after the call.
const std::vector<CardKey>& MegamixBattleCompositeSequence::GetHand(std::int32_t player) const {
    static const std::vector<CardKey> kNone;
    const auto hand = m_hands.find(player);
    return hand == m_hands.end() ? kNone : hand->second;
}

std::vector<Event::MegamixCard> MegamixBattleCompositeSequence::GetOwnHandCards() const {
    std::vector<Event::MegamixCard> cards;
    for (const CardKey key : GetHand(static_cast<std::int32_t>(m_ownId)))
        cards.push_back({static_cast<std::int32_t>(key.musicId), key.key});
    return cards;
}

std::optional<BattleCard> MegamixBattleCompositeSequence::GetStandIn() const {
    const auto bridges = m_pools->GetBridges(0);
    return bridges ? std::optional(bridges->first) : std::nullopt;
}

// With take the phrase is used up; without it the pool is only looked at. PrepareCandidates peeks
// and SelectCard draws, so a prepared candidate is found again in ThrowNextCard only if both give
// the same card for a key.
std::optional<BattleCard> MegamixBattleCompositeSequence::DrawFor(CardKey key, bool take) {
    if (auto card = take ? m_pools->Draw(key) : m_pools->Peek(key))
        return card;
    // A chart whose phrases are used up plays a bridge in their place.
    return GetStandIn();
}

// Plays a card for the turn whose choice is open, whether it is the own choice, a received one or
// one made for a lost player. It returns false and changes nothing when the player, the turn or
// the index does not fit.
bool MegamixBattleCompositeSequence::SelectCard(std::int32_t player, std::int32_t handIndex) {
    const auto hand = m_hands.find(player);
    if (!m_players.contains(player) || hand == m_hands.end() || m_chart->GetCurrentIndex() >= m_turns.GetEndSegment())
        return false;
    // Only the owner of the turn in play chooses.
    if (OwnerOf(m_chart->GetLastSegmentIndex()) != player)
        return false;
    if (hand->second.empty()) {
        // A deck shorter than its player's turns leaves the hand empty before the last of them: every cabinet plays a
        // bridge for that turn alike, where none would come and the battle would wait for it to its end.
        const auto standIn = GetStandIn();
        if (standIn) {
            zel_log_info("MegamixBattle", "Player %d has no card left: a bridge is played for it", player);
            m_queue.push_back({player, {standIn->musicId, standIn->grade}, *standIn});
        }
        return standIn.has_value();
    }
    if (handIndex < 0 || handIndex >= static_cast<std::int32_t>(hand->second.size()))
        return false;
    // Copied, as the erase below shifts the later cards down: in a hand of A, B, C, playing index
    // 1 leaves A, C, and index 1 then names C.
    const CardKey key = hand->second[static_cast<std::size_t>(handIndex)];
    zel_log_info("MegamixBattle", "Player %d plays card %d of the hand: music %u, key %u", player, handIndex,
                 key.musicId, key.key);
    hand->second.erase(hand->second.begin() + handIndex);
    if (const auto card = DrawFor(key, true))
        m_queue.push_back({player, key, *card});
    return true;
}

// A new engine for each call makes the result depend on the seed and the segment alone, so asking
// twice for a piece gives the same bridges. The unsigned sum may wrap around, and the minimum of 1
// keeps the bound from being zero when there are no bridges.
std::uint32_t MegamixBattleCompositeSequence::DrawBridgeIndex(std::uint32_t segment) const {
    // Drawn for the piece, not in the order of the draws: cabinets prepare candidates at moments of their own.
    platform::RandomEngine draws(m_seed + segment * kBridgeSeedStep);
    return draws.Below(std::max<std::uint32_t>(m_pools->GetBridgeCount(), 1));
}

// Moves the piece in flight one stage on without blocking: when the conductor is ready, the chart
// is read on the background worker; when that is done, the piece is appended; then the next queued
// card is thrown. m_reading being set keeps the same piece from being read twice.
void MegamixBattleCompositeSequence::LoadFinishedPiece() {
    if (m_inFlight && !m_reading && m_conductor->IsReady()) {
        // A slot that the worker fills. The task shares ownership of the slot and of the conductor
        // and does not touch this object; the main thread reads the slot only after IsDone.
        m_readChart = std::make_shared<std::shared_ptr<const IFumenData>>();
        // Taking the new track lets the one before it go, whose waves take milliseconds to free.
        m_reading = GetBackgroundWorkerPool().Post([conductor = m_conductor, chart = m_readChart] {
            const auto track = conductor->GetTrackData();
            *chart = ParseChart(track ? track->GetChartText() : nullptr);
        });
    }
    if (m_reading && m_reading->IsDone()) {
        m_reading.reset();
        AppendPiece(*std::exchange(m_readChart, nullptr));
    }
    ThrowNextCard();
}

// Adds the finished piece after the last segment. Needs m_inFlight, whose key names the piece, and
// clears it last, which is what lets ThrowNextCard start another.
void MegamixBattleCompositeSequence::AppendPiece(std::shared_ptr<const IFumenData> chart) {
    const std::uint32_t index = m_chart->GetLastSegmentIndex() + 1;
    if (!chart)
        zel_log_warning("MegamixBattle", "Piece %u: the generated chart could not be read: it is played without notes",
                        index);
    m_chart->AppendSegment(m_inFlight->key, chart, index >= m_turns.GetFinalSegment(), index >= m_turns.GetEndSegment(),
                           GetLaneOptions());
    // Alone, its bots aim at what the turns decided by now give. Cabinets that play together decide turns at moments
    // of their own: theirs aim at what a turn a fixed number before it gives, once that one has been decided.
    const auto latest = static_cast<std::uint32_t>(m_targetScores.size() - 1);
    // The piece is recorded before CreateBots, which goes through m_loadedPieces. An empty target
    // is filled in there once its turn has been decided.
    m_loadedPieces[index] = {chart, m_alone ? std::optional(TargetAfter(latest)) : std::nullopt};
    CreateBots();
    const std::int32_t player =
        index == m_turns.GetEndSegment() ? static_cast<std::int32_t>(kNoPlayer) : m_inFlight->player;
    m_links.events->PushEvent(
        Event::CardLoaded{player, {static_cast<std::int32_t>(m_inFlight->key.musicId), m_inFlight->key.key}});
    m_inFlight.reset();
    // The reserved routes belonged to the choice that led to this piece; ChangeTurn prepares the
    // next ones.
    m_candidates.clear();
}

// Hands one queued card to the conductor, and only while no other piece is in flight.
void MegamixBattleCompositeSequence::ThrowNextCard() {
    if (m_inFlight || m_queue.empty())
        return;
    const QueuedCard next = m_queue.front();
    m_queue.pop_front();
    const std::uint32_t segment = m_chart->GetLastSegmentIndex() + 1;
    const auto reserved = std::ranges::find_if(
        m_candidates, [&](const BattleCards& group) { return !group.empty() && group.front() == next.card; });
    if (reserved != m_candidates.end()) {
        // The index is the group's place in m_candidates, so that list must stay as it was when it
        // went to ReserveCardRoutes.
        m_conductor->ApplyReservedCard(static_cast<std::int32_t>(reserved - m_candidates.begin()));
        LogPiece(segment, next.card,
                 reserved->size() > 2 ? std::optional(BattleBridges((*reserved)[1], (*reserved)[2])) : std::nullopt);
    } else {
        const bool continues = !IsAtFinal();
        // Draws for the same segment number as PrepareCandidates did, so the piece gets the same
        // bridges whether its route was reserved or not.
        const auto bridges = m_pools->GetBridges(DrawBridgeIndex(segment));
        const bool joined = continues && bridges;
        // Only the last card of a piece has its effects rendered into the playing music, which then holds the whole
        // piece up to its last bridge, as a prepared choice's does, until the next piece is handed over.
        m_conductor->ThrowNextCard(next.card, joined);
        if (joined) {
            m_conductor->ThrowNextCard(bridges->first, true);
            m_conductor->ThrowNextCard(bridges->second, false);
        }
        LogPiece(segment, next.card, joined ? bridges : std::nullopt);
    }
    m_inFlight = next;
}

// Weighted mean of the target of this turn and of up to three before it. With targets 9500000,
// 9000000 and 8000000, turn 2 gives (8000000 * 4 + 9000000 * 3 + 9500000 * 2) / 9 = 8666666. The
// turn must already have an entry in m_targetScores.
std::int32_t MegamixBattleCompositeSequence::TargetAfter(std::uint32_t turn) const {
    std::int64_t sum = 0;
    std::int64_t weights = 0;
    for (std::size_t i = 0; i < kTargetsWeighed && i <= turn; ++i) {
        const auto weight = static_cast<std::int64_t>(kTargetsWeighed - i);
        sum += m_targetScores[turn - i] * weight;
        weights += weight;
    }
    return static_cast<std::int32_t>(weights > 0 ? sum / weights : kFirstTargetScore);
}

// Makes the bots still missing for the loaded pieces. It can be called at any time, as a player
// who already has a bot for a piece is skipped; this also covers pieces that were loaded before a
// player was lost.
void MegamixBattleCompositeSequence::CreateBots() {
    const auto decided = static_cast<std::uint32_t>(m_targetScores.size() - 1);
    for (auto& [segment, loaded] : m_loadedPieces) {
        if (!loaded.target) {
            // Pieces 1 and 2 use the starting target at once. Piece 5 uses turn 3, so it waits
            // while only turn 2 has been decided.
            const std::uint32_t turn = segment > kTargetTurnsBefore ? segment - kTargetTurnsBefore : 0;
            // The pieces after it wait longer still, and each player's bots are made in the order of the pieces.
            if (turn > decided)
                return;
            loaded.target = TargetAfter(turn);
        }
        const auto made = m_botPlayers.find(segment);
        for (const std::int32_t player : m_players) {
            if (IsPlayedByBot(player, segment) && (made == m_botPlayers.end() || !made->second.contains(player)))
                CreateBot(segment, loaded, player);
        }
    }
}

// Expects loaded.target to be set, which CreateBots sees to. It also decides whether the bot
// spends a level on this piece, and plays more accurately when it does.
void MegamixBattleCompositeSequence::CreateBot(std::uint32_t segment, const LoadedPiece& loaded, std::int32_t player) {
    const auto bots = m_bots.find(player);
    if (bots == m_bots.end())
        return;
    const MegamixSegment* piece = m_chart->FindSegment(segment);
    const std::int32_t first = !m_turnOrder.empty() ? m_turnOrder.front() : 0;
    const auto n = static_cast<std::int32_t>(m_turns.playerCount);
    // Counts the turns in rounds of n, with the player who goes first one step behind the others;
    // a bot spends in the odd rounds, at the place that equals its id. With two players and player
    // 0 first, segment 5 gives k = 2 for player 0 and k = 3 for player 1, so both spend there and
    // again on segment 9. A negative k is ruled out before the division and remainder.
    const std::int32_t k = static_cast<std::int32_t>(segment) - (player == first ? 1 : 0) - 2;
    const bool end = segment == m_turns.GetEndSegment();
    const bool spends = end || (k >= 0 && (k / n) % 2 == 1 && k % n == player && segment > 2);
    float accuracy = kBotAccuracy;
    if (spends) {
        // Written to the same map that holds the players' own levels, so the display and the
        // collector see the bot's level as they see a player's.
        m_kastroLevels[segment][player] = kBotKastroLevel;
        accuracy = end ? kBotEndAccuracy : kBotKastroAccuracy;
    }
    m_botPlayers[segment][player] =
        bots->second->CreatePlayer(loaded.chart, *loaded.target, accuracy, piece ? piece->start : 0.0f);
}

// Hands each newly lost rival to the bots. An entry in m_botsFrom is what marks a player as taken
// over, so each is handled once.
void MegamixBattleCompositeSequence::TakeLostPlayers() {
    for (const std::int32_t player : m_players) {
        if (player == static_cast<std::int32_t>(m_ownId) || m_botsFrom.contains(player) || !IsLost(player))
            continue;
        // Every cabinet holds the same commits of a player that has left, the host having passed each on before
        // its notice of the loss, so each gives the bot the same pieces whichever piece it had loaded on learning.
        const std::uint32_t from = m_collector->GetReportedTurns(player) + 1;
        PlayByBots(player, from);
        zel_log_info("MegamixBattle", "Player %d has left: a bot plays it from turn %u", player, from);
    }
}

// Sets the first turn and creates the player's updater. The bots of single pieces come from
// CreateBots, which finds both here.
void MegamixBattleCompositeSequence::PlayByBots(std::int32_t player, std::uint32_t from) {
    m_botsFrom[player] = from;
    // Seeded alike on every cabinet, and apart for each player.
    const std::uint32_t seed = m_seed + static_cast<std::uint32_t>(player);
    m_bots[player] = m_links.makeBots ? m_links.makeBots(seed) : MakeGameFumenBotUpdater(seed, m_clock, nullptr);
}

// Has the conductor prepare routes for the cards that the owner of the last loaded segment may
// play next, so that ThrowNextCard can apply one instead of generating from the start.
void MegamixBattleCompositeSequence::PrepareCandidates() {
    m_candidates.clear();
    const auto owner = OwnerOf(m_chart->GetLastSegmentIndex());
    if (!owner || !m_players.contains(*owner) || m_chart->GetCurrentIndex() >= m_turns.GetEndSegment())
        return;
    const std::vector<CardKey>& hand = GetHand(*owner);
    for (std::size_t i = 0; i < std::min(kCandidateCount, hand.size()); ++i) {
        const auto card = DrawFor(hand[i], false);
        const auto bridges = m_pools->GetBridges(DrawBridgeIndex(m_chart->GetLastSegmentIndex() + 1));
        // A card that is skipped makes the places in m_candidates differ from those in the hand,
        // which is why ThrowNextCard looks a candidate up by its card and not by the hand index.
        if (!card || !bridges)
            continue;
        m_candidates.push_back({*card, bridges->first, bridges->second});
    }
    if (!m_candidates.empty())
        m_conductor->ReserveCardRoutes(m_candidates);
}

}  // namespace Game
