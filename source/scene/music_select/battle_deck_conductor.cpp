/*
 * Runs a small state machine that brings the decks of a battle to one decided set. While
 * exchanging, a change to the own deck raises a flag and the next update sends the deck; a guest
 * sends to the first peer, and the host passes on what it applies. Once the present decks are
 * decided and the own decision is set, the host, or a cabinet without a session, fills the others.
 * When all are decided, host and guests trade full lists in a fixed order of steps, and the
 * machine comes to rest. Update drives all of this and must be called repeatedly until IsFinished.
 */
#include "scene/music_select/battle_deck_conductor.h"

#include <algorithm>
#include <random>

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/switches/event_params.h"
#include "generator/system/music_availability_cache.h"
#include "host/zel/env.h"
#include "host/zel/log.h"
#include "network/peer/network_system.h"
#include "platform/math/random.h"
#include "scene/music_select/megamix_deck_rules.h"

namespace {

using MusicSelect::DeckMessage;
using MusicSelect::DeckState;

// The shared deck's slot, 5, lies just past this, so IsJoined calls it absent and the fill takes
// care of it.
constexpr int kLastMemberSlot = 4;
constexpr int kLastChart = 4;
constexpr std::int32_t kUsableMusicVersion = 20;
constexpr int kUsableFallbackMusic = 272;
constexpr int kDefaultMusic = 87;
constexpr int kLowestFillLevel = 6;
constexpr int kFillLevelBand = 2;
constexpr int kLastLevel = 19;
constexpr char kLogCategory[] = "BattleDeck";

bool IsMegamixKind(ArenaMatchingMode kind) {
    return gamedata::IsMegamixMatchMode(kind);
}

/// The battle's own draws of filled decks, seeded once for the process from the host's seeds, which a run with a
/// fixed seed repeats.
std::mt19937& FillEngine() {
    static std::mt19937 engine{zel::NewSeed()};
    return engine;
}

bool IsChartPlayable(int musicId, int chart) {
    const MusicInfoEntry* entry = FindMusic(musicId);
    // Unknown music is not playable, so a caller that gets true may use FindMusic's result without
    // a null test.
    return entry && (musicId >= gamedata::kMusicIdCount || IsChartEntryUnlocked(entry, chart));
}

/// A chart's level as the fill compares it: the level and one, up to 19; above that 0.
int FillLevelOf(const MusicInfoEntry& entry, int chart) {
    const int level = entry.level[chart];
    // Level 14 becomes 15 and level 19 becomes 20, while a level of 20 or more becomes 0, which
    // lies below any band of the fill and so is not picked by level.
    return level <= kLastLevel ? level + 1 : 0;
}

/// A member sends its own deck; the host also those that it fills for the members who are not there.
bool SpeaksFor(network::PeerId sender, int slot) {
    return sender == network::kHostPeer || sender == slot;
}

}  // namespace

MusicSelectBattleDeckConductor::MusicSelectBattleDeckConductor(bool extraDeck, CNetworkSystem& network,
                                                               std::shared_ptr<const CBattleProgressData> progress,
                                                               bool arenaMode, std::uint32_t playId)
    : m_network(network), m_progress(std::move(progress)), m_ownSlot(m_progress->GetOwnSlot()), m_playId(playId) {
    const bool single = IsSingleMatchMode(m_progress->GetKind());
    const int capacity =
        MusicSelect::GetDeckCapacity(arenaMode, single, static_cast<int>(m_progress->GetSlots().size()));
    for (int slot : m_progress->GetSlots())
        m_decks.try_emplace(slot, capacity);
    // GetOwnDeck creates the own deck if the slots lack it, so the later m_decks.at(m_ownSlot)
    // finds one. The listener only raises a flag: several changes between two updates go out as
    // one message.
    GetOwnDeck().Listen([this] { m_sendRequest = true; });
    if (extraDeck)
        m_decks.try_emplace(kSharedSlot, capacity);
    m_runner.Start(this, &MusicSelectBattleDeckConductor::StateFuncExchange);
}

void MusicSelectBattleDeckConductor::Update() {
    m_runner.Update();
}

MusicSelectBattleDeckConductor::Deck& MusicSelectBattleDeckConductor::GetDeck(int slot) {
    return m_decks.try_emplace(slot).first->second;
}

bool MusicSelectBattleDeckConductor::SetDeckEntries(int slot, std::vector<MusicPick> picks) {
    const auto deck = m_decks.find(slot);
    if (deck == m_decks.end())
        return false;
    deck->second.SetPicks(std::move(picks));
    return true;
}

gamedata::PicksBySlot MusicSelectBattleDeckConductor::GetDecks() const {
    gamedata::PicksBySlot decks;
    for (const auto& [slot, deck] : m_decks)
        decks[slot] = deck.GetPicks();
    return decks;
}

void MusicSelectBattleDeckConductor::MergeIntoOtherDecks(const std::vector<MusicPick>& picks) {
    for (auto& [slot, deck] : m_decks) {
        if (slot != m_ownSlot && !deck.GetPicks().empty())
            MusicSelect::MergeDeck(deck, picks);
    }
}

bool MusicSelectBattleDeckConductor::IsMatchingOpen() const {
    return m_network.IsSessionActive();
}

const CBaseMatchingInfo& MusicSelectBattleDeckConductor::GetMatching() const {
    return IsLocalMatchMode(m_progress->GetKind()) ? m_network.GetLocalInfo() : m_network.GetOnlineInfo();
}

bool MusicSelectBattleDeckConductor::IsHost() const {
    return GetMatching().isHost;
}

bool MusicSelectBattleDeckConductor::IsJoined(int slot) const {
    return slot >= 0 && slot <= kLastMemberSlot && GetMatching().IsMemberJoined(static_cast<std::uint32_t>(slot));
}

void MusicSelectBattleDeckConductor::Send(network::P2PMessage type, const std::string& payload) const {
    if (IsHost())
        m_network.SendToAll(type, payload);
    else
        m_network.SendToFirstPeer(type, payload);
}

bool MusicSelectBattleDeckConductor::AreAllDecksDecided() const {
    return std::ranges::all_of(m_decks, [](const auto& entry) { return entry.second.IsDecided(); });
}

bool MusicSelectBattleDeckConductor::ArePresentDecksDecided() const {
    // Without a session nobody else can be waited for, so this is true even while the own deck is
    // open; the fill therefore also asks for m_ownDecision.
    if (!IsMatchingOpen())
        return true;
    return std::ranges::all_of(
        m_decks, [this](const auto& entry) { return entry.second.IsDecided() || !IsJoined(entry.first); });
}

std::pair<int, int> MusicSelectBattleDeckConductor::CountReadyDecks() const {
    int ready = 0;
    int total = 0;
    for (const auto& [slot, deck] : m_decks) {
        if (slot == kSharedSlot)
            continue;
        ++total;
        ready += deck.IsDecided();
    }
    return {ready, total};
}

DeckMessage MusicSelectBattleDeckConductor::MakeDeckMessage(int slot, DeckState state) const {
    DeckMessage message{.slot = static_cast<std::uint8_t>(slot), .state = state};
    if (const auto deck = m_decks.find(slot); deck != m_decks.end()) {
        for (const MusicPick& pick : deck->second.GetPicks()) {
            message.picks.push_back(pick);
            // The bits tell what this cabinet can play, also for the decks of others, and the
            // receiver opens charts by them.
            message.playable.push_back(MusicSelect::GetPlayableCharts(pick.musicId));
        }
    }
    return message;
}

std::string MusicSelectBattleDeckConductor::MakeDeckList() const {
    MusicSelect::DeckListMessage list{.senderSlot = static_cast<std::uint8_t>(m_ownSlot), .playId = m_playId};
    for (const auto& [slot, deck] : m_decks) {
        if (std::ssize(list.decks) < MusicSelect::DeckListMessage::kDecks)
            list.decks.push_back(MakeDeckMessage(slot, DeckState::Listed));
    }
    return MusicSelect::WriteDeckListMessage(list);
}

bool MusicSelectBattleDeckConductor::ApplyDeckMessage(const DeckMessage& message, bool unlock) {
    const auto found = m_decks.find(message.slot);
    if (found == m_decks.end())
        return false;
    Deck& deck = found->second;
    const std::vector<MusicPick> picks = MusicSelect::CheckReceivedPicks(message.picks, deck.GetCapacity());
    // This comes before the return for the own slot, because a list from another cabinet also
    // carries the own deck, with the charts that can be played there. A playable value of 9,
    // binary 01001, opens charts 0 and 3.
    if (unlock) {
        for (std::size_t n = 0; n < message.picks.size() && n < message.playable.size(); ++n) {
            const MusicPick& pick = message.picks[n];
            for (int chart = 0; chart <= kLastChart; ++chart) {
                if ((message.playable[n] >> chart & 1) && gamedata::IsTableMusicId(pick.musicId))
                    RaiseChartUnlockState(pick.musicId, chart, gamedata::UnlockState::Opened);
            }
        }
    }
    // The host sends a guest's message on to all, so a guest may get its own deck back, perhaps
    // older than the one it now holds; its picks must not be overwritten.
    if (message.slot == m_ownSlot)
        return true;
    if (!deck.IsDecided())
        deck.SetPicks(picks);
    // The sender's word is not enough: the deck must also be full after the check. With a capacity
    // of 2 and one of two picks dropped, it stays open. Listed does not decide a deck.
    if (message.state == DeckState::Decided)
        deck.DecideIfFull();
    return true;
}

void MusicSelectBattleDeckConductor::StateFuncExchange() {
    // The flag is cleared even without a session, since the exchange comes first in the condition;
    // a change made then is not sent later by itself.
    if (std::exchange(m_sendRequest, false) && IsMatchingOpen()) {
        const DeckState state = GetOwnDeck().IsDecided() ? DeckState::Decided : DeckState::Open;
        Send(network::P2PMessage::SubMonitorSelectShort,
             MusicSelect::WriteDeckMessage(MakeDeckMessage(m_ownSlot, state)));
    }
    for (auto queued = m_network.GetInbox().Count(network::P2PMessage::SubMonitorSelectShort); queued > 0; --queued) {
        const auto received = m_network.GetInbox().Pop(network::P2PMessage::SubMonitorSelectShort);
        if (!received)
            break;
        const DeckMessage message = MusicSelect::ReadDeckMessage(received->payload);
        if (!SpeaksFor(received->sender, message.slot)) {
            zel_log_warning(kLogCategory, "Member %d sent the deck of member %d: it is left out", received->sender,
                            message.slot);
            continue;
        }
        // The payload goes on as it came, so the guests see the sender's playable bits and not the
        // host's. SpeaksFor lets them take it, as it reaches them from the host.
        if (ApplyDeckMessage(message, message.state == DeckState::Decided) && IsHost() && IsMatchingOpen())
            m_network.SendToAll(network::P2PMessage::SubMonitorSelectShort, received->payload);
    }
    // A guest with a session does not fill but waits for the decks that the host sends; random
    // draws made on each cabinet would give different decks.
    if ((IsHost() || !IsMatchingOpen()) && ArePresentDecksDecided() && !AreAllDecksDecided() && m_ownDecision)
        FillAbsentDecks();
    if (AreAllDecksDecided()) {
        m_runner.ChangeState(IsHost() ? &MusicSelectBattleDeckConductor::StateFuncHostConfirm
                                      : &MusicSelectBattleDeckConductor::StateFuncGuestConfirm);
    }
}

void MusicSelectBattleDeckConductor::FillAbsentDecks() {
    for (auto& [slot, deck] : m_decks) {
        if (deck.IsDecided() || (slot <= kLastMemberSlot && IsJoined(slot)))
            continue;
        if (IsMegamixKind(m_progress->GetKind()))
            AutoFillDeckFromUsableMusics(deck);
        else
            AutoFillDeck(deck);
        // Sent as Decided together with its picks, so that the guests can close this deck too
        // instead of waiting for a member who is not there.
        if (IsMatchingOpen())
            m_network.SendToAll(network::P2PMessage::SubMonitorSelectShort,
                                MusicSelect::WriteDeckMessage(MakeDeckMessage(slot, DeckState::Decided)));
    }
}

void MusicSelectBattleDeckConductor::Complete(Deck& deck, std::vector<MusicPick> picks) const {
    if (picks.empty())
        picks.push_back({GetEventParam(EventSwitchId::DEFAULT_MUSIC_ID, 0) != 0
                             ? GetEventParam(EventSwitchId::DEFAULT_MUSIC_ID, 0)
                             : kDefaultMusic,
                         0});
    // n trails the growing list, so the picks repeat in order: A, B with a capacity of 3 becomes
    // A, B, A. The list must not be empty here, which the default music above ensures.
    for (std::size_t n = 0; std::ssize(picks) < deck.GetCapacity(); ++n)
        picks.push_back(picks[n]);
    if (!deck.IsDecided())
        deck.SetPicks(std::move(picks));
    deck.DecideIfFull();
}

void MusicSelectBattleDeckConductor::AutoFillDeck(Deck& deck) {
    std::vector<MusicPick> all;
    // Decks filled a moment ago in the same pass are in here too, so the draw for a second absent
    // member takes them into account.
    for (const auto& [slot, other] : m_decks)
        all.insert(all.end(), other.GetPicks().begin(), other.GetPicks().end());
    using enum ArenaMatchingMode;
    const ArenaMatchingMode kind = m_progress->GetKind();
    const int levelClass = static_cast<int>(m_progress->GetLevel());
    gamedata::ArenaLevelRange range = GetArenaPickLevelRange(all);
    if (kind == ArenaUltimate || kind == SingleUltimate)
        range = MusicSelect::GetRankedLevelRange(true, levelClass);
    else if (kind == ArenaRank || kind == SingleRank)
        range = MusicSelect::GetRankedLevelRange(false, levelClass);
    std::vector<MusicPick> picks;
    if (const auto pick = PickRandomArenaChart(all, range))
        picks.push_back(*pick);
    const Deck& own = m_decks.at(m_ownSlot);
    // With room for one pick, only the random chart goes in. A capacity of 3 gives the random
    // chart, the own deck's last pick and, by way of Complete, the random chart again.
    if (!own.GetPicks().empty() && own.GetCapacity() > 1)
        picks.push_back(own.GetPicks().back());
    Complete(deck, std::move(picks));
}

void MusicSelectBattleDeckConductor::AutoFillDeckFromUsableMusics(Deck& deck) {
    const Deck& own = m_decks.at(m_ownSlot);
    std::set<int, std::greater<>> difficulties;
    int highest = 0;
    bool known = false;
    for (const MusicPick& pick : own.GetPicks()) {
        difficulties.insert(pick.chart);
        if (const MusicInfoEntry* entry = FindMusic(pick.musicId);
            entry && pick.chart >= 0 && pick.chart <= kLastChart) {
            known = true;
            highest = std::max(highest, FillLevelOf(*entry, pick.chart));
        }
    }
    // If the hardest own pick is level 15, highest is 16 and the band runs from 14 to 16, which is
    // levels 13 to 15. A hardest pick of level 2 gives 3, raised to 6, so the band is 4 to 6,
    // levels 3 to 5.
    const int top = std::max(highest, kLowestFillLevel);
    const int bottom = std::max(top - kFillLevelBand, 1);
    // This matters only when no own pick was recognised. A single difficulty 3 grows to 3, 2, 1,
    // 0, so that a music whose chart 3 is closed can still come in with an easier one.
    if (difficulties.size() == 1)
        for (int chart = *difficulties.begin() - 1; chart >= 0; --chart)
            difficulties.insert(chart);
    // Both orders run from hard to easy. An own deck without picks leaves the list empty, so no
    // candidate is found and Complete brings in the default music.
    const std::vector<int> tried =
        known ? std::vector<int>{4, 3, 2, 1, 0} : std::vector<int>(difficulties.begin(), difficulties.end());
    std::vector<MusicPick> candidates;
    for (std::uint32_t musicId :
         ZudorizidiRuzurazo::CMusicAvailabilityCache::GetInstance().GetUsableMusicIds(kUsableMusicVersion)) {
        const auto id = static_cast<int>(musicId);
        for (int chart : tried) {
            const MusicInfoEntry* entry = FindMusic(id);
            // The own picks' difficulties come in unchecked, so the range is tested before a chart
            // is used as an index.
            if (chart < 0 || chart > kLastChart || !IsChartPlayable(id, chart))
                continue;
            const int level = FillLevelOf(*entry, chart);
            if (known && (level < bottom || level > top))
                continue;
            candidates.push_back({id, chart});
            // The hardest chart that passes is taken and the easier ones are left, so an id gives
            // at most one candidate.
            break;
        }
    }
    std::ranges::shuffle(candidates, FillEngine());
    if (std::ssize(candidates) > deck.GetCapacity())
        candidates.resize(static_cast<std::size_t>(deck.GetCapacity()));
    Complete(deck, std::move(candidates));
}

MusicPick MusicSelectBattleDeckConductor::PickRandomMusic() const {
    return IsMegamixKind(m_progress->GetKind()) ? PickRandomUsableMusic() : PickRandomMusicByLevel();
}

MusicPick MusicSelectBattleDeckConductor::PickRandomUsableMusic() const {
    const Deck& own = m_decks.at(m_ownSlot);
    std::vector<MusicPick> candidates;
    for (std::uint32_t musicId :
         ZudorizidiRuzurazo::CMusicAvailabilityCache::GetInstance().GetUsableMusicIds(kUsableMusicVersion)) {
        const auto id = static_cast<int>(musicId);
        if (own.Contains(id))
            continue;
        for (int chart = 0; chart <= kLastChart; ++chart) {
            if (IsChartPlayable(id, chart)) {
                candidates.push_back({id, chart});
                break;
            }
        }
    }
    return candidates.empty() ? MusicPick{kUsableFallbackMusic, 0} : GetRandomEngine().Pick(candidates);
}

MusicPick MusicSelectBattleDeckConductor::PickRandomMusicByLevel() const {
    const Deck& own = m_decks.at(m_ownSlot);
    const auto pick = PickRandomArenaChart(own.GetPicks(), GetArenaPickLevelRange(own.GetPicks()));
    if (pick)
        return *pick;
    const int fallback = GetEventParam(EventSwitchId::DEFAULT_MUSIC_ID, 0);
    return {fallback != 0 ? fallback : kDefaultMusic, 0};
}

std::optional<std::string> MusicSelectBattleDeckConductor::PopDeckListMessage() {
    const auto received = m_network.GetInbox().Pop(network::P2PMessage::SubMonitorSelectLong);
    if (!received)
        return std::nullopt;
    if (const int named = MusicSelect::ReadDeckListMessage(received->payload).senderSlot; named != received->sender) {
        zel_log_warning(kLogCategory, "Member %d sent a deck list in the name of member %d: it is left out",
                        received->sender, named);
        return std::nullopt;
    }
    return received->payload;
}

void MusicSelectBattleDeckConductor::ApplyDeckList(std::string_view payload, bool takePlayId) {
    const MusicSelect::DeckListMessage list = MusicSelect::ReadDeckListMessage(payload);
    // The lists are swapped once the decks are decided, and a decided deck keeps its picks; what a
    // list brings is the charts to open.
    for (const DeckMessage& deck : list.decks)
        ApplyDeckMessage(deck, true);
    if (takePlayId)
        m_playId = list.playId;
}

void MusicSelectBattleDeckConductor::StateFuncHostConfirm() {
    // Giving up the matching is what frees Collect from a guest that does not answer: it moves on
    // when the session is no longer open.
    if (m_runner.GetMsInState() > kConfirmLimitMs) {
        m_network.FinishLocalMatching();
        m_network.FinishOnlineMatching();
    }
    switch (m_runner.GetStep<ConfirmStep>()) {
        case ConfirmStep::Announce:
            m_waiting.clear();
            for (const auto& [slot, deck] : m_decks) {
                if (slot != m_ownSlot && IsJoined(slot))
                    m_waiting.insert(slot);
            }
            m_network.SendToAll(network::P2PMessage::SubMonitorSelectLong, MakeDeckList());
            m_runner.ChangeStep(ConfirmStep::Collect);
            break;
        case ConfirmStep::Collect:
            if (const auto payload = PopDeckListMessage()) {
                const int sender = MusicSelect::ReadDeckListMessage(*payload).senderSlot;
                // Only the first list of each awaited guest counts; a second one, or one from a
                // member not waited for, is dropped.
                if (m_waiting.erase(sender) != 0)
                    ApplyDeckList(*payload, false);
            }
            // A guest who leaves while the host waits must not hold the others up.
            std::erase_if(m_waiting, [this](int slot) { return !IsJoined(slot); });
            if (m_waiting.empty() || !IsMatchingOpen())
                m_runner.ChangeStep(ConfirmStep::Conclude);
            break;
        case ConfirmStep::Conclude:
            // This second list is made after the guests' lists were applied. It ends the wait on
            // their side and gives them the play id.
            if (IsMatchingOpen())
                m_network.SendToAll(network::P2PMessage::SubMonitorSelectLong, MakeDeckList());
            m_finished = true;
            m_runner.ChangeState(&MusicSelectBattleDeckConductor::StateFuncFinished);
            break;
    }
}

void MusicSelectBattleDeckConductor::StateFuncGuestConfirm() {
    if (!IsMatchingOpen()) {
        m_finished = true;
        m_runner.ChangeState(&MusicSelectBattleDeckConductor::StateFuncFinished);
        return;
    }
    // A host that stays silent with its link open does not hold the guest for ever.
    if (m_runner.GetMsInState() > kConfirmLimitMs) {
        // The guest does not finish here: that is left to the session test at the top, on a later
        // update.
        m_network.FinishLocalMatching();
        m_network.FinishOnlineMatching();
        return;
    }
    switch (m_runner.GetStep<ConfirmStep>()) {
        case ConfirmStep::Announce:
            // The guest's steps answer the host's: take the first list, send its own, then wait
            // for the second. Replying is what takes this guest off the host's waiting set.
            if (const auto payload = PopDeckListMessage()) {
                ApplyDeckList(*payload, false);
                m_runner.ChangeStep(ConfirmStep::Collect);
            }
            break;
        case ConfirmStep::Collect:
            m_network.SendToFirstPeer(network::P2PMessage::SubMonitorSelectLong, MakeDeckList());
            m_runner.ChangeStep(ConfirmStep::Conclude);
            break;
        case ConfirmStep::Conclude:
            if (const auto payload = PopDeckListMessage()) {
                ApplyDeckList(*payload, true);
                m_finished = true;
                m_runner.ChangeState(&MusicSelectBattleDeckConductor::StateFuncFinished);
            }
            break;
    }
}
