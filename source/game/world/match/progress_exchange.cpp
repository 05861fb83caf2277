// The exchange of progress records while the members of a match play, and their ranking.

#include <algorithm>
#include <climits>
#include <cmath>

#include "assets/sound/chat_stamp_voice_player.h"
#include "game/core/events/match_events.h"
#include "game/core/scoring/play_result.h"
#include "game/core/time/game_timer.h"
#include "game/world/match/online_matching_sequence.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"
#include "network/peer/network_system.h"
#include "platform/wire.h"
#include "sound/ctrl_sound.h"

namespace Game {
namespace {

constexpr const char* kLogCategory = "[GameOnlineMatchingSequence]";
// At one send per 200 ms, every tenth being reliable gives a reliable one about every 2 s.
constexpr std::uint32_t kSendPeriodMs = 200;
constexpr std::uint32_t kReliableEvery = 10;
// Beyond this many waiting records the oldest are dropped.
constexpr std::size_t kMostPending = 100;
constexpr float kClockLeadSeconds = 0.5f;
// Emotions run from 0 to 3, one for each of the four lanes that TakeReactions reads.
constexpr std::int8_t kLastEmotion = 3;
// An own gap that moved by less than this is not announced again.
constexpr std::int32_t kNeverMovingRankGap = 2;
constexpr int kReactionBank = Sound::Bank::System;
constexpr int kReactionSound = 39;
constexpr int kSkipSound = 40;

// What a computer player's new record keeps from its stored flags. The flags for over, no error
// and failed are set afresh after the mask.
constexpr std::uint8_t kCarriedBotFlags = (1 << 0) | (1 << 2) | HostProgressRecord::kSkipRequested | (1 << 7);

bool IsHostId(int id) {
    return id >= 0 && id < kMatchHostCount;
}

/// The clock runs ahead of a record's time when no judgement has come for a while.
float LaterOf(float recordTime, float clockTime) {
    // With a record at 10.0 s, a clock at 10.4 s still gives 10.0, and a clock at 10.6 s gives
    // 10.6.
    return clockTime > recordTime + kClockLeadSeconds ? clockTime : recordTime;
}

}  // namespace

// The own record is written before the count is tested, because a lone player's end of play is
// read from it too. Received records wait in the queue and reach the table only after this call's
// send, so the host passes them on with a later one.
void GameOnlineMatchingSequence::StateExchange() {
    WriteOwnRecord();
    QueueBotRecords();
    if (GetMemberCount() < 2)
        return;
    switch (m_exchange.GetStep<ExchangeStep>()) {
        case ExchangeStep::ChooseRole:
            m_exchange.ChangeStep(m_session->isHost ? ExchangeStep::Host : ExchangeStep::Guest);
            break;
        case ExchangeStep::Host:
            ReceiveAsHost();
            SendProgress(true);
            break;
        case ExchangeStep::Guest:
            ReceiveAsGuest();
            SendProgress(false);
            break;
    }
    DeliverRecords();
    Rank();
}

// The time is renewed in each call, since receivers drop a record that is not later than the one
// they hold. The skip flag is set before the result is tested, so it travels while there is no
// result yet.
void GameOnlineMatchingSequence::WriteOwnRecord() {
    HostProgressRecord* own = OwnRecord();
    if (!own)
        return;
    own->time = GetClockMs();
    own->hostId = static_cast<std::int8_t>(m_ownHost);
    own->Set(HostProgressRecord::kSkipRequested, m_skipRequested);
    if (!m_result)
        return;
    const IGameFumenPlayResult& result = *m_result;
    const float now = m_links.timer ? m_links.timer->GetTime() : 0.0f;
    const bool graded = m_setup.gauge.kind != GaugeKind::Normal;
    const auto judged = static_cast<std::uint32_t>(result.GetScoreUpdateCount());
    own->chartTimeMs = static_cast<std::int32_t>(now * 1000.0f);
    // Keeps the moment of the latest change in the judged count; calls without a new judgement
    // leave it standing.
    if (judged != own->judgedNotes)
        own->noteTime = now;
    own->judgedNotes = judged;
    own->score = static_cast<std::uint32_t>(result.GetScore());
    own->exScore = static_cast<std::uint32_t>(result.GetExScore());
    // Under a Normal gauge A holds the gauge and B stays 0. Under any other B holds that gauge,
    // and A holds the backup when there is one and the same gauge otherwise. The casts drop
    // fractions.
    own->gaugeA = static_cast<std::uint16_t>(graded && m_setup.backupGauge ? result.GetBackupGaugeValue()
                                                                           : result.GetGaugeValue());
    own->gaugeB = static_cast<std::uint16_t>(graded ? result.GetGaugeValue() : 0.0f);
    // Failing ends play for this purpose too, so the others do not wait for a failed player.
    own->Set(HostProgressRecord::kPlayOver, result.IsFinished() || result.IsFailed());
    own->Set(HostProgressRecord::kNoError, result.IsNoMissSoFar());
    own->Set(HostProgressRecord::kFailed, result.IsFailed());
    own->Set(HostProgressRecord::kShowsGaugeA, result.IsOnBackupGauge() && m_setup.backupGauge);
}

// Computer players' records go through the same queue as those of real rivals, so their scores are
// held back to the same point of the chart.
void GameOnlineMatchingSequence::QueueBotRecords() {
    const float now = m_links.timer ? m_links.timer->GetTime() : 0.0f;
    for (const auto& [host, bot] : m_bots) {
        if (!bot)
            continue;
        const HostProgressRecord& stored = m_table[host];
        const auto judged = static_cast<std::uint32_t>(bot->GetScoreUpdateCount());
        // Compared with the record delivered last; without a new judgement nothing is queued.
        if (judged == stored.judgedNotes)
            continue;
        // Starts from a copy, so fields not set below keep their delivered values and the table
        // stays unchanged until delivery.
        HostProgressRecord record = stored;
        record.time = GetClockMs();
        record.hostId = static_cast<std::int8_t>(host);
        record.noteTime = now;
        record.chartTimeMs = static_cast<std::int32_t>(now * 1000.0f);
        record.judgedNotes = judged;
        record.score = static_cast<std::uint32_t>(bot->GetScore());
        record.exScore = static_cast<std::uint32_t>(bot->GetExScore());
        record.gaugeA = static_cast<std::uint16_t>(bot->GetGaugeValue());
        record.flags = stored.flags & kCarriedBotFlags;
        record.Set(HostProgressRecord::kPlayOver, bot->IsFinished() || bot->IsFailed());
        record.Set(HostProgressRecord::kNoError, bot->IsNoMissSoFar());
        record.Set(HostProgressRecord::kFailed, bot->IsFailed());
        m_pending.push_back(record);
    }
}

// Takes single records from the guests, the reliable ones first.
void GameOnlineMatchingSequence::ReceiveAsHost() {
    CRecvDataManager& inbox = m_network->GetInbox();
    for (const network::P2PMessage type : {network::P2PMessage::PlayRecordReliable, network::P2PMessage::PlayRecord}) {
        while (const auto record = inbox.PopAs<HostProgressRecord>(type)) {
            // The id comes from the network and is used as an index right below, so it has to be
            // tested first.
            if (!IsHostId(record->hostId)) {
                zel_log_warning(kLogCategory, "不明なホストID(%d)からのデータ受信。無視します。", record->hostId);
                continue;
            }
            // The own place is never overwritten from outside, and a record that arrives late or
            // twice fails the test of time once a later or equal one is stored.
            if (record->hostId != m_ownHost && record->time > m_table[record->hostId].time)
                Receive(*record);
        }
    }
}

// Takes whole tables from the host. They bring the other guests and the computer players as well
// as the host itself; places without a member here are ignored.
void GameOnlineMatchingSequence::ReceiveAsGuest() {
    CRecvDataManager& inbox = m_network->GetInbox();
    for (const network::P2PMessage type : {network::P2PMessage::PlayTableReliable, network::P2PMessage::PlayTable}) {
        while (const auto table = inbox.PopAs<HostProgressTable>(type)) {
            for (const auto& [host, member] : m_members) {
                const HostProgressRecord& record = (*table)[host];
                // The id selects the stored record later, so a record must stand at its own place.
                if (host != m_ownHost && record.hostId == host && record.time > m_table[host].time)
                    Receive(record);
            }
        }
    }
}

// Shows reactions and skips at once, then queues the record for its score, which may have to wait.
// Changes are found against the delivered record, so the same emotion twice in a row shows twice
// only if a record without it was delivered in between.
void GameOnlineMatchingSequence::Receive(const HostProgressRecord& record) {
    const int host = record.hostId;
    const HostProgressRecord& stored = m_table[host];
    if (m_reactionsEnabled && record.emotion != stored.emotion && record.emotion >= 0 &&
        record.emotion <= kLastEmotion) {
        Push(Event::Emotion{.isOwn = false, .playerId = host, .index = record.emotion});
        CtrlSound::Play(kReactionBank, kReactionSound);
    }
    if (m_reactionsEnabled && record.stampId != stored.stampId && record.stampId >= 0) {
        const StampKey key = record.stampId;
        // A stamp that the catalogue does not know is passed over without a sign; the rest of the
        // record still counts.
        if (gamedata::GameData<ChatStampGameData>().GetStamp(key)) {
            m_voices[host]->Play(key);
            CtrlSound::Play(kReactionBank, kReactionSound);
            Push(Event::ChatStamp{.isOwn = false, .playerId = host, .key = key});
        }
    }
    if (record.Has(HostProgressRecord::kSkipRequested) != stored.Has(HostProgressRecord::kSkipRequested)) {
        Push(Event::SkipRequest{.isOwn = false, .playerId = host});
        CtrlSound::Play(kReactionBank, kSkipSound);
    }
    m_pending.push_back(record);
}

// The current frame's time is added so that a send falls due in the frame that completes the
// period: 184 ms in the step and a frame of 16 ms make 200. The host sends its whole table to all,
// a guest only its own record to the host.
void GameOnlineMatchingSequence::SendProgress(bool asHost) {
    // The step's clock starts at the frame after the last send.
    if (m_exchange.GetMsInStep() + m_exchange.GetDeltaMs() < kSendPeriodMs && !m_sendNow)
        return;
    ++m_sendCount;
    const bool reliable = m_sendCount % kReliableEvery == 0 || m_sendNow;
    bool sent = false;
    if (asHost) {
        sent = m_network->SendToAll(reliable ? network::P2PMessage::PlayTableReliable : network::P2PMessage::PlayTable,
                                    platform::ToWire(m_table));
    } else if (const HostProgressRecord* own = OwnRecord(); own && m_session->IsMemberJoined(network::kHostPeer)) {
        sent = m_network->SendToFirstPeer(
            reliable ? network::P2PMessage::PlayRecordReliable : network::P2PMessage::PlayRecord,
            platform::ToWire(*own));
    }
    // Reactions are cleared only after a reliable send went out; until then each send repeats
    // them, so the loss of an unreliable one does not lose the reaction.
    if (HostProgressRecord* own = OwnRecord(); own && reliable && sent) {
        own->emotion = HostProgressRecord::kNoEmotion;
        own->stampId = HostProgressRecord::kNoStamp;
    }
    // Entering the same step again restarts its clock for the next period, whether or not the send
    // succeeded.
    m_exchange.ChangeStep(asHost ? ExchangeStep::Host : ExchangeStep::Guest);
    m_sendNow = false;
}

// The own place in the chart as a time: that of the last judgement, or the clock once it is more
// than half a second ahead.
float GameOnlineMatchingSequence::GetReferenceTime() const {
    const HostProgressRecord* own = OwnRecord();
    return LaterOf(own ? own->noteTime : 0.0f, m_links.timer ? m_links.timer->GetTime() : 0.0f);
}

// Tells whether a rival's record may be shown yet. There is no holding back before play, after the
// own end, or for a record that ends the rival's play.
bool GameOnlineMatchingSequence::IsDue(const HostProgressRecord& record) const {
    const HostProgressRecord* own = OwnRecord();
    if (m_reactionsEnabled || !m_resultAttached || (own && own->Has(HostProgressRecord::kPlayOver)) ||
        record.Has(HostProgressRecord::kPlayOver))
        return true;
    const auto member = m_members.find(record.hostId);
    const auto self = m_members.find(m_ownHost);
    // On the same difficulty the judged counts can be compared directly: a rival's record at 120
    // notes waits while the own count is 118 and is due at 120. On different charts the counts do
    // not match, so the time decides.
    if (own && member != m_members.end() && self != m_members.end() &&
        member->second.difficulty == self->second.difficulty)
        return own->judgedNotes >= record.judgedNotes;
    return GetReferenceTime() >= record.noteTime;
}

void GameOnlineMatchingSequence::DeliverRecords() {
    while (m_pending.size() > kMostPending)
        m_pending.pop_front();
    for (auto next = m_pending.begin(); next != m_pending.end();) {
        const HostProgressRecord& record = *next;
        HostProgressRecord& stored = m_table[record.hostId];
        // After its end a host's score and gauge are final. Later records only renew the time,
        // which keeps the test for newer ones working, and the reactions shown on the result.
        if (stored.Has(HostProgressRecord::kPlayOver)) {
            stored.time = record.time;
            stored.emotion = record.emotion;
            stored.stampId = record.stampId;
            next = m_pending.erase(next);
            continue;
        }
        // A record that has to wait is passed over rather than ending the loop, because one from
        // another host behind it may be due.
        if (!IsDue(record)) {
            ++next;
            continue;
        }
        const auto member = m_members.find(record.hostId);
        const bool plainGauge = member == m_members.end() ||
                                m_session->GetMemberRecord(record.hostId).gaugeType == gamedata::GaugeType::Normal;
        const bool showsA = record.Has(HostProgressRecord::kShowsGaugeA);
        const auto score = m_setup.rankByExScore ? record.exScore : record.score;
        Push(Event::RivalScore{.playerId = record.hostId, .score = static_cast<std::int32_t>(score)});
        // Has to come before the record is stored, since the switch of gauge is found by comparing
        // it with the old entry.
        Push(Event::RivalGauge{.playerId = record.hostId,
                               .value = static_cast<float>(showsA || plainGauge ? record.gaugeA : record.gaugeB),
                               .switchedToBackup = showsA != stored.Has(HostProgressRecord::kShowsGaugeA)});
        // The copy must be made before the erase, which destroys the record that the reference
        // leads to.
        stored = record;
        next = m_pending.erase(next);
    }
}

// Makes scores from different points of the chart comparable by placing the rival's lead or lag on
// top of the own present score. Once either side is over, the plain score is used.
std::int64_t GameOnlineMatchingSequence::KeyOf(int hostId) const {
    const auto scoreOf = [this](const HostProgressRecord& record) {
        return static_cast<std::int64_t>(m_setup.rankByExScore ? record.exScore : record.score);
    };
    const HostProgressRecord* own = OwnRecord();
    const std::int64_t ownKey = own ? scoreOf(*own) : 0;
    if (hostId == m_ownHost)
        return ownKey;
    const HostProgressRecord& record = m_table[hostId];
    const auto bot = m_bots.find(hostId);
    // Computer players count here once they exist or when there is a session that can deliver
    // their records.
    const bool projected = IsJoined(hostId) || (bot != m_bots.end() && (bot->second || HasSession()));
    const bool over = (own && own->Has(HostProgressRecord::kPlayOver)) || record.Has(HostProgressRecord::kPlayOver);
    if (over || !projected)
        return scoreOf(record);
    // With nothing to compare against, the rival is placed level with the own score.
    if (!m_result)
        return ownKey;

    // Set to a whole number it selects a judgement, set to a float a time. The position is the
    // count less one, so 120 judged notes give 119 and none give -1.
    ScoreSelector point;
    const auto member = m_members.find(hostId);
    const auto self = m_members.find(m_ownHost);
    if (member != m_members.end() && self != m_members.end() && member->second.difficulty == self->second.difficulty)
        // A rival's count past what a position holds stands at the last.
        point = static_cast<std::int32_t>(std::min<std::uint32_t>(record.judgedNotes, INT32_MAX)) - 1;
    else
        point = LaterOf(record.noteTime, m_links.timer ? m_links.timer->GetTime() : 0.0f);
    const std::int64_t ownThen = m_setup.rankByExScore ? m_result->GetExScoreAt(point) : m_result->GetScoreAt(point);
    // With 5000 now, 2800 at the rival's point and a rival score of 3000, the key is 5200: the
    // rival stays 200 ahead.
    return ownKey + (scoreOf(record) - ownThen);
}

// Ranks all members by their keys and announces the rivals in each call. The own rank is kept back
// while it is unchanged and its gap has moved by less than 2, unless EX scores decide.
void GameOnlineMatchingSequence::Rank() {
    std::map<int, std::int64_t> keys;
    for (const auto& [host, member] : m_members)
        keys[host] = KeyOf(host);
    for (const auto& [host, rank] : RankByKey(keys)) {
        const bool own = host == m_ownHost;
        if (own && !m_setup.rankByExScore && m_lastOwnRank && m_lastOwnRank->rank == rank.rank &&
            std::abs(m_lastOwnRank->gap - rank.gap) < kNeverMovingRankGap)
            continue;
        Push(Event::Ranking{.playerId = host, .rank = rank.rank, .gap = rank.gap, .isOwn = own});
        // Kept only when announced, so small moves add up: from a gap of 10, a change to 11 is
        // silent and a further one to 12 is announced.
        if (own)
            m_lastOwnRank = rank;
    }
}

}  // namespace Game
