/*
 * Runs two exchanges with the other cabinets while the players wait: the running swap of each
 * seat's message, stamp and skip mark, and then the vote on the rule. Button presses pass through
 * a pending slot into this cabinet's own status record, and other seats' records reach the cards
 * through ApplyStatus. Both paths raise one shared dirty flag, which triggers a send. The vote
 * state steps from Send to Done and falls back to the player's own rule when no session is open or
 * a guest gets no answer.
 */
#include "gamedata/catalog/custom_items.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_queries.h"
#include "io/input.h"
#include "network/peer/network_system.h"
#include "platform/math/random.h"
#include "scene/arena/matchmake_component.h"
#include "scene/arena/matchmake_rules.h"
#include "sound/ctrl_sound.h"

// The live status of the players while they wait, and the vote on the rule.
namespace Arena {
namespace {

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
using Sound::Bank::System;

constexpr std::uint32_t kStatusSendPeriodMs = 250;
constexpr int kStampsPerFx = 4;
constexpr IO::Switch kButtons[kPresetMessages] = {IO::Switch::BtA, IO::Switch::BtB, IO::Switch::BtC, IO::Switch::BtD};
constexpr std::uint32_t kResultPauseMs = 1000;
constexpr std::uint32_t kResultWaitMs = 1001;
constexpr std::uint32_t kResultShownMs = 3001;

// The steps of StateRuleVote in order. Pause is left out when collecting has already taken a
// second.
enum class VoteStep { Send, Collect, Pause, Show, Done };

/// The stamp that a button sends with an FX held: slots 1 to 4 with FX-L, 5 to 8 with FX-R.
std::optional<int> PickStamp(int button) {
    // FX-L wins when both are held. Slots count from 0 here: BtC is button 2, so it gives slot 2
    // with FX-L and 4 + 2 = 6 with FX-R.
    int slot = 0;
    if (IOUtility::IsHeld(IO::Switch::FxL))
        slot = button;
    else if (IOUtility::IsHeld(IO::Switch::FxR))
        slot = kStampsPerFx + button;
    else
        return std::nullopt;
    const std::optional<int> stamp = GetSelectedChatStamp(slot);
    const auto* stamps = gamedata::FindGameData<ChatStampGameData>();
    // An empty slot, or a stamp that the game data lacks, gives nothing, and TakeOwnInput then
    // uses the button's preset message instead.
    if (!stamp || !stamps || !stamps->GetStamp(stamp))
        return std::nullopt;
    return stamp;
}

}  // namespace

int ArenaMatchMakeComponent::CardOfSeat(int seat) const {
    return GetPlayerCardOfSeat(m_matching ? GetOwnSeat(*m_matching) : 0, seat);
}

bool ArenaMatchMakeComponent::IsSessionOpen() const {
    return m_network.IsSessionActive() && m_network.GetCurrentMatching();
}

// Takes at most one press per call: if several buttons go down together, the first in kButtons
// order wins. The own card reacts at once, while the others wait until StateStatusExchange picks
// up the pending value. A second press before then replaces the first.
void ArenaMatchMakeComponent::TakeOwnInput() {
    for (int button = 0; button < kPresetMessages; ++button) {
        if (!IOUtility::IsTriggered(kButtons[button]))
            continue;
        if (const std::optional<int> stamp = PickStamp(button)) {
            m_pendingKind = PendingKind::Stamp;
            m_pendingValue = *stamp;
            m_view->GetCard(0).ShowStamp(stamp);
            m_voicePlayers[0]->Play(stamp);
        } else {
            m_pendingKind = PendingKind::Message;
            m_pendingValue = button;
            m_view->GetCard(0).ShowMessage(static_cast<std::uint32_t>(button));
        }
        CtrlSound::Play(System, 39);
        return;
    }
}

// Shows only what differs from the stored record. The caller must have checked the seat's range
// and that it is not this player's own.
void ArenaMatchMakeComponent::ApplyStatus(int seat, const MatchMakeStatusRecord& record) {
    MatchMakeStatusRecord& stored = m_status[seat];
    // The sequence is the sender's frame count, so a repeated or late record is dropped. A fresh
    // record holds 0, so a received 0 is dropped too.
    if (record.sequence <= stored.sequence)
        return;
    ArenaMatchMakePlayerDataView& card = m_view->GetCard(CardOfSeat(seat));
    if (record.message != stored.message && record.message != kNoPresetMessage) {
        card.ShowMessage(static_cast<std::uint32_t>(record.message));
        CtrlSound::Play(System, 39);
        m_statusDirty = true;
    }
    if (record.stamp != stored.stamp && record.stamp != kNoChatStamp) {
        card.ShowStamp(record.stamp);
        m_voicePlayers[CardOfSeat(seat)]->Play(record.stamp);
        CtrlSound::Play(System, 39);
        m_statusDirty = true;
    }
    if (record.skip != stored.skip) {
        card.SetSkipVisible(record.skip != 0);
        CtrlSound::Play(System, 40);
        m_statusDirty = true;
    }
    // Stored last, because the comparisons above need the previous values.
    stored = record;
}

void ArenaMatchMakeComponent::ExchangeAsHost() {
    // Drains all waiting statuses before the one send below, so a single table covers the changes
    // of several guests and the host's own.
    while (const auto received = m_network.GetInbox().Pop(network::P2PMessage::MatchMakeStatus)) {
        const auto status = ReadStatusMessage(received->payload);
        // A status that names the host's seat would overwrite the record that this cabinet fills
        // itself.
        if (status && status->seat != GetOwnSeat(*m_matching))
            ApplyStatus(status->seat, status->record);
    }
    if (m_statusDirty)
        m_network.SendToAll(network::P2PMessage::MatchMakeStatusTable, platform::ToWire(m_status));
}

void ArenaMatchMakeComponent::ExchangeAsGuest() {
    const int own = GetOwnSeat(*m_matching);
    while (const auto received = m_network.GetInbox().Pop(network::P2PMessage::MatchMakeStatusTable)) {
        const auto table = received->As<MatchMakeStatusTable>();
        for (int seat = 0; seat < kPlayerCards; ++seat) {
            // The own seat is skipped because this cabinet is the source of that record and the
            // host only echoes it.
            if (seat != own && IsValidStatus(static_cast<std::uint32_t>(seat), table[seat]))
                ApplyStatus(seat, table[seat]);
        }
    }
    if (m_statusDirty) {
        const MatchMakeStatusMessage message{static_cast<std::uint16_t>(own), m_status[own]};
        m_network.SendToFirstPeer(network::P2PMessage::MatchMakeStatus, platform::ToWire(message));
    }
}

// Input comes first, then the pending mark moves into the own record, then the exchange sends it.
// Without other members the method returns early and the dirty flag stays up, so a mark made while
// alone goes out with the first exchange.
void ArenaMatchMakeComponent::StateStatusExchange() {
    TakeOwnInput();
    const int own = m_matching ? GetOwnSeat(*m_matching) : 0;
    MatchMakeStatusRecord& ownRecord = m_status[own];
    // Messages and stamps wait until more than 250 ms have passed since the last send: after a
    // send at 1000 ms, a press at 1100 ms enters the record from 1251 ms on. A skip change further
    // down does not wait.
    if (m_pendingKind != PendingKind::None &&
        m_statusRunner.GetMsInState() - m_lastStatusSendMs > kStatusSendPeriodMs) {
        if (m_pendingKind == PendingKind::Message)
            ownRecord.message = static_cast<std::int8_t>(m_pendingValue);
        else
            ownRecord.stamp = static_cast<std::int16_t>(m_pendingValue);
        m_pendingKind = PendingKind::None;
        m_statusDirty = true;
    }
    // The players of an online matching see each other's marks while it still recruits, before its session opens.
    if (!m_matching || m_matching->memberCount <= 1 || !m_network.GetCurrentMatching())
        return;
    ownRecord.sequence = m_statusRunner.GetFramesInState();
    if (ownRecord.skip != static_cast<std::uint8_t>(m_skip)) {
        ownRecord.skip = m_skip;
        m_statusDirty = true;
    }
    const bool wasDirty = m_statusDirty;
    if (m_matching->isHost)
        ExchangeAsHost();
    else
        ExchangeAsGuest();
    // The marks have gone out by now. Clearing them keeps a later send, caused by a skip change or
    // another seat, from carrying them again.
    if (wasDirty || m_statusDirty) {
        ownRecord.message = kNoPresetMessage;
        ownRecord.stamp = kNoChatStamp;
        m_statusDirty = false;
        m_lastStatusSendMs = m_statusRunner.GetMsInState();
    }
}

// The host's side of Collect: leaves m_voteResult empty until it can decide. It takes at most one
// guest vote per call, and a second vote from the same seat replaces the first.
void ArenaMatchMakeComponent::CountVotes() {
    if (m_runner.IsFirstFrameOfStep())
        m_voteTally[GetOwnSeat(*m_matching)] = m_ownRule;
    if (const auto received = m_network.GetInbox().Pop(network::P2PMessage::ArenaMatchmaking)) {
        if (const auto vote = ReadRuleChoice(received->payload))
            m_voteTally[vote->seat] = vote->rule;
    }
    bool everyone = true;
    // Seats that nobody joined do not hold the vote: with members at seats 0 and 1, only those two
    // are awaited.
    for (int seat = 0; seat < kPlayerCards; ++seat)
        everyone =
            everyone && (!m_matching->IsMemberJoined(static_cast<std::uint32_t>(seat)) || m_voteTally.contains(seat));
    // A silent or vanished guest does not hold the others: after the wait the votes that came decide.
    if (!everyone && m_runner.GetMsInStep() < kVoteWaitMs)
        return;
    m_voteResult = DecideRuleVote(m_voteTally, GetRandomEngine());
    if (m_voteResult) {
        const RuleChoiceMessage result{static_cast<std::uint16_t>(GetOwnSeat(*m_matching)), *m_voteResult};
        m_network.SendToAll(network::P2PMessage::ArenaMatchmaking, platform::ToWire(result));
    }
}

void ArenaMatchMakeComponent::StateRuleVote() {
    ArenaVoteWindow& window = m_view->GetVoteWindow();
    if (m_runner.IsFirstFrameOfState()) {
        if (m_rulePanelOpen) {
            m_view->GetRuleWindow().PlayWindowInOut(WindowMotion::Out);
            CtrlSound::Play(Sound::Bank::TransitionOut, 4);
            m_rulePanelOpen = false;
        }
        m_voteFinished = false;
        window.PlayWindowInOut(WindowMotion::In);
        window.ShowVotePage(0, std::nullopt);
        CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, true);
        // A result left from an earlier vote would end Collect at once, and old votes would be
        // counted again.
        m_voteTally.clear();
        m_voteResult.reset();
    }
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<VoteStep>()) {
        case VoteStep::Send:
            if (m_matching && !m_matching->isHost && IsSessionOpen()) {
                const RuleChoiceMessage vote{static_cast<std::uint16_t>(GetOwnSeat(*m_matching)), m_ownRule};
                m_network.SendToFirstPeer(network::P2PMessage::ArenaMatchmaking, platform::ToWire(vote));
            }
            m_runner.ChangeStep(VoteStep::Collect);
            break;
        case VoteStep::Collect:
            // A session that closes during the wait ends it with the player's own choice. A guest
            // falls back the same way after kVoteWaitMs without an answer.
            if (!m_matching || !IsSessionOpen()) {
                m_voteResult = m_ownRule;
            } else if (m_matching->isHost) {
                CountVotes();
            } else if (const auto received = m_network.GetInbox().Pop(network::P2PMessage::ArenaMatchmaking)) {
                if (const auto result = ReadRuleChoice(received->payload))
                    m_voteResult = result->rule;
            } else if (m_runner.GetMsInStep() >= kVoteWaitMs) {
                m_voteResult = m_ownRule;
            }
            // Keeps the voting page up for about a second. A result at 300 ms goes to Pause, which
            // waits 1001 ms more; a result at 1200 ms is shown directly.
            if (m_voteResult)
                m_runner.ChangeStep(m_runner.GetMsInStep() >= kResultPauseMs ? VoteStep::Show : VoteStep::Pause);
            break;
        case VoteStep::Pause:
            if (m_runner.GetMsInStep() >= kResultWaitMs)
                m_runner.ChangeStep(VoteStep::Show);
            break;
        case VoteStep::Show:
            if (first) {
                // Show is reached from Collect once a result exists, or through Pause after that,
                // so m_voteResult holds a value here.
                window.ShowVotePage(1, static_cast<MatchRule>(*m_voteResult));
                CtrlSound::Stop(Sound::Bank::Loop, Sound::kWaitingHum);
                CtrlSound::Play(System, 194);
                CtrlSound::Play(System, 188);
            } else if (m_runner.GetMsInStep() >= kResultShownMs) {
                window.PlayWindowInOut(WindowMotion::Out);
                m_runner.ChangeStep(VoteStep::Done);
            }
            break;
        case VoteStep::Done:
            m_voteFinished = true;
            m_runner.ChangeState(&ArenaMatchMakeComponent::StateIdle);
            break;
    }
}

}  // namespace Arena
