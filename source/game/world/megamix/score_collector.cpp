/*
 * Gathers the players' scores turn by turn, from the own chart, from other cabinets' messages and
 * from bots, and hands out the points. Update runs once a frame: it reads the own record, lets
 * Exchange move messages through the live and commit queues, decides the turns that are ready, in
 * order, and posts the ranking. A rival's record is first a live one, which grows with each
 * message, then a committed one, which replaces it. The own commit sets the pace: no rival's
 * commit is applied before the own cabinet has committed that turn.
 */
#include "game/world/megamix/score_collector.h"

#include <algorithm>
#include <map>

#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/core/playback/bot_updater.h"
#include "game/core/time/game_timer.h"
#include "game/world/megamix/megamix_fumen.h"
#include "host/zel/log.h"
#include "host/zel/time.h"

namespace Game {
namespace {

constexpr std::int64_t kLiveSendPeriodMs = 200;
constexpr float kOwnRecordFreshSeconds = 0.5f;
constexpr std::int32_t kScaledMax = 10000000;
constexpr std::int32_t kUnmovedDifference = 2;
constexpr std::int32_t kPlainWin = 1;
// Points for winning a turn, by the kastro level spent on it: level 0 pays 1 and level 3 pays 8.
constexpr std::int32_t kKastroWins[] = {kPlainWin, 2, 5, 8};
/// A score list holds its initial entry before its first judgement.
constexpr std::int32_t kUnjudgedEntries = 1;

// The flags can be set together, so the highest status is tested first. A segment with no
// judgement yet has all three set and reads as AllTop.
std::int32_t StatusOf(bool allTop, bool allCritical, bool noMiss) {
    if (allTop)
        return MegamixScoreMessage::AllTop;
    if (allCritical)
        return MegamixScoreMessage::AllCritical;
    return noMiss ? MegamixScoreMessage::NoMiss : MegamixScoreMessage::None;
}

// The points are set to 0 because the message does not carry them: each cabinet works them out in
// Decide.
MatchingScoreCollector::TurnRecord FromMessage(const MegamixScoreMessage& message) {
    return {message.score, message.exScore, message.entryCount, message.time, 0, message.status};
}

}  // namespace

MatchingScoreCollector::MatchingScoreCollector(std::uint32_t ownId, std::uint32_t turnCount, bool offline, Links links)
    : m_ownId(ownId),
      m_turnCount(turnCount),
      m_offline(offline),
      m_links(std::move(links)),
      m_lastLiveSend(zel_time_tick_msec()) {
    // Turns count from 1 and index the records directly, so 11 turns need 12 elements.
    for (Player& player : m_players)
        player.records.resize(turnCount + 1);
}

MatchingScoreCollector::~MatchingScoreCollector() {
    m_links.link->Clear(kMegamixScoreMessage);
    m_links.link->Clear(kMegamixLiveScoreMessage);
}

const std::vector<MatchingScoreCollector::TurnRecord>& MatchingScoreCollector::GetRecords(std::int32_t player) const {
    static const std::vector<TurnRecord> kNone;
    return IsKnown(player) ? m_players[static_cast<std::size_t>(player)].records : kNone;
}

std::int32_t MatchingScoreCollector::GetTotalPoints(std::int32_t player) const {
    return IsKnown(player) ? m_players[static_cast<std::size_t>(player)].totalPoints : 0;
}

std::uint32_t MatchingScoreCollector::GetCommittedTurns(std::int32_t player) const {
    return IsKnown(player) ? m_players[static_cast<std::size_t>(player)].committed : 0;
}

// Includes commits that have arrived but still wait for the own cabinet: with turn 3 applied and
// turn 4 in the queue, this gives 4.
std::uint32_t MatchingScoreCollector::GetReportedTurns(std::int32_t player) const {
    std::uint32_t reported = GetCommittedTurns(player);
    for (const MegamixScoreMessage& message : m_commitQueue) {
        if (static_cast<std::int32_t>(message.player) == player)
            reported = std::max<std::uint32_t>(reported, message.turn);
    }
    return reported;
}

// Kastro from one player switches the turn to the EX score for everyone, so that all are compared
// on the same scale.
std::int32_t MatchingScoreCollector::ValueOf(const TurnRecord& record, std::uint32_t turn) const {
    return m_links.kastroLevels->contains(turn) ? record.exScore : record.score;
}

MatchingScoreCollector::TurnRecord MatchingScoreCollector::ReadOwnRecord(std::uint32_t segment,
                                                                         const TurnRecord& stored, float time) const {
    const MegamixScorer& scorer = m_links.chart->GetScorer();
    TurnRecord record = stored;
    record.score = scorer.GetScaledScore(segment);
    record.exScore = scorer.GetScaledExScore(segment);
    // Compared before the count is overwritten below. The time therefore stays that of the last
    // new entry, which ApplyLiveRecords uses to line rivals up with the own play.
    if (record.entryCount != scorer.GetEntryCount(segment))
        record.time = time;
    record.entryCount = scorer.GetEntryCount(segment);
    record.status = StatusOf(scorer.IsAllTop(segment), scorer.IsAllCritical(segment), scorer.IsNoMiss(segment));
    return record;
}

MegamixScoreMessage MatchingScoreCollector::ToMessage(std::int32_t player, std::uint32_t turn,
                                                      const TurnRecord& record) const {
    return {static_cast<std::uint16_t>(player),
            static_cast<std::uint16_t>(turn),
            record.score,
            record.exScore,
            record.time,
            record.entryCount,
            static_cast<std::uint16_t>(record.status)};
}

// Receivers index the players and records with these numbers and do not check again, so a message
// from the link must pass here before it is queued. Bot messages do not come this way; FeedBots
// limits their player and turn itself.
bool MatchingScoreCollector::Sanitize(MegamixScoreMessage& message, const char* kind) const {
    const auto player = static_cast<std::int32_t>(message.player);
    if (player == static_cast<std::int32_t>(m_ownId) || !m_links.players->contains(player) || !IsKnown(player) ||
        message.turn < 1 || message.turn > m_turnCount) {
        zel_log_warning("MegamixBattle",
                        "A %s score of player %d for turn %d is left out, as only another player of the battle and "
                        "turns 1 to %u are taken",
                        kind, player, message.turn, m_turnCount);
        return false;
    }
    message.score = std::clamp(message.score, 0, kScaledMax);
    message.exScore = std::clamp(message.exScore, 0, kScaledMax);
    // The ranking reads the own score at the entry before the count, which a negative count would take past the
    // numbers.
    message.entryCount = std::max(message.entryCount, 0);
    return true;
}

void MatchingScoreCollector::Update(const CommitCallback& onCommit) {
    const std::int64_t now = zel_time_tick_msec();
    const std::uint32_t segment = std::min(m_links.chart->GetCurrentIndex(), m_turnCount);
    // Once set, this is not taken back here. From then on scores are lined up by entry count
    // instead of by the clock.
    if (!IsSessionOpen())
        m_offline = true;
    Player& own = m_players[m_ownId];
    // A committed record is what the other cabinets decide the turn with: a judgement after it, such as a late hit
    // of the last chip once the piece has ended, counts on no cabinet.
    if (segment > own.committed)
        own.records[segment] = ReadOwnRecord(segment, own.records[segment], m_links.chart->GetClock().GetTime());
    // Needs the fresh own record: rivals' live scores are held against its time and entry count,
    // and the own live message is made from it.
    Exchange(now);

    m_links.events->PushEvent(Event::ScoreChanged{.score = ValueOf(own.records[segment], segment),
                                                  .exScore = m_links.chart->GetScorer().GetExScore(segment)});
    for (const std::int32_t player : *m_links.players) {
        if (player != static_cast<std::int32_t>(m_ownId) && IsKnown(player))
            m_links.events->PushEvent(Event::RivalScore{
                player, ValueOf(m_players[static_cast<std::size_t>(player)].records[segment], segment)});
    }

    // With a session, the slowest player sets the limit: commits of 5, 5 and 3 turns let turns up
    // to 3 be decided. Without one, the own commit is enough.
    std::uint32_t decidable = own.committed;
    if (IsSessionOpen()) {
        for (const std::int32_t player : *m_links.players)
            decidable = std::min(decidable, GetCommittedTurns(player));
    }
    // Several turns may become decidable in one frame: each is decided, in order.
    for (decidable = std::min(decidable, m_turnCount); static_cast<std::uint32_t>(m_decidedTurns) < decidable;)
        Decide(static_cast<std::uint32_t>(m_decidedTurns) + 1, onCommit);
    PostRanking();
}

// The order lets a turn be settled within one frame. Bots fill the same queues as messages do, the
// own turn is committed before the rivals' commits that wait for it, and lost players come last,
// after the commits they still managed to send.
void MatchingScoreCollector::Exchange(std::int64_t now) {
    FeedBots();
    if (now - m_lastLiveSend > kLiveSendPeriodMs) {
        const std::uint32_t segment = std::min(m_links.chart->GetCurrentIndex(), m_turnCount);
        if (IsSessionOpen())
            m_links.link->Send(kMegamixLiveScoreMessage, ToMessage(static_cast<std::int32_t>(m_ownId), segment,
                                                                   m_players[m_ownId].records[segment]));
        m_lastLiveSend = now;
    }
    while (auto message = m_links.link->ReceiveAs<MegamixScoreMessage>(kMegamixLiveScoreMessage)) {
        if (Sanitize(*message, "live"))
            m_liveQueue.push_back(*message);
    }
    ApplyLiveRecords();
    CommitOwnTurn();
    while (auto message = m_links.link->ReceiveAs<MegamixScoreMessage>(kMegamixScoreMessage)) {
        if (Sanitize(*message, "committed"))
            m_commitQueue.push_back(*message);
    }
    ApplyCommits();
    CommitLostPlayers();
}

void MatchingScoreCollector::FeedBots() {
    const std::uint32_t segment = std::min(m_links.chart->GetCurrentIndex(), m_turnCount);
    const float time = m_links.chart->GetClock().GetTime();
    for (const auto& [turn, players] : *m_links.bots) {
        // Takes the turns that have begun and are not decided yet: with 4 decided and segment 6
        // running, those are turns 5 and 6.
        if (turn <= static_cast<std::uint32_t>(m_decidedTurns) || turn > segment)
            continue;
        for (const auto& [player, bot] : players) {
            if (!IsKnown(player) || GetCommittedTurns(player) >= turn || !bot)
                continue;
            const TurnRecord& stored = m_players[static_cast<std::size_t>(player)].records[turn];
            // Its score history, like a segment's score list, begins with the record before the first judgement.
            const std::int32_t entries = bot->GetScoreUpdateCount();
            const TurnRecord record{
                bot->GetScore(),
                bot->GetExScoreRate(),
                entries,
                entries != stored.entryCount ? time : stored.time,
                0,
                StatusOf(bot->IsAllSCriticalSoFar(), bot->IsAllCriticalSoFar(), bot->IsNoMissSoFar())};
            const MegamixScoreMessage message = ToMessage(player, turn, record);
            // An unfinished bot queues a live message in every frame. The repeats do no harm, as
            // ApplyLiveRecords keeps the larger values.
            if (!bot->IsFinished()) {
                m_liveQueue.push_back(message);
                continue;
            }
            // A finished bot is met again in each frame until its commit is applied, which waits
            // for the own one. The search keeps a single commit for each player and turn.
            const auto queued = std::ranges::find_if(m_commitQueue, [&](const MegamixScoreMessage& m) {
                return m.player == message.player && m.turn == message.turn;
            });
            if (queued == m_commitQueue.end())
                m_commitQueue.push_back(message);
        }
    }
}

// Holds a rival's live score back until the own play has reached the same moment, so that neither
// side is shown ahead merely because its message came early. A message leaves the queue once it is
// applied or its turn is committed.
void MatchingScoreCollector::ApplyLiveRecords() {
    const float clock = m_links.chart->GetClock().GetTime();
    const Player& own = m_players[m_ownId];
    std::erase_if(m_liveQueue, [&](const MegamixScoreMessage& message) {
        Player& player = m_players[message.player];
        if (message.turn <= player.committed)
            return true;
        const TurnRecord& ownRecord = own.records[message.turn];
        // For half a second the own last entry stands for the present. With that entry at 30.0
        // seconds, a rival's message from 30.2 still waits at clock 30.4, where the time used is
        // 30.0, and is applied at 30.6, where it is the clock.
        const float time = clock - ownRecord.time <= kOwnRecordFreshSeconds ? ownRecord.time : clock;
        // Once the own cabinet has committed a later turn, nothing is held back any more. Offline,
        // the own entry count has to reach the message's.
        const bool due = own.committed > message.turn ||
                         (m_offline ? ownRecord.entryCount >= message.entryCount : time >= message.time);
        if (!due)
            return false;
        TurnRecord& stored = player.records[message.turn];
        // Taking the larger value keeps a message that is applied out of order from lowering a
        // score, count or time.
        stored.score = std::max(stored.score, message.score);
        stored.exScore = std::max(stored.exScore, message.exScore);
        stored.entryCount = std::max(stored.entryCount, message.entryCount);
        stored.time = std::max(stored.time, message.time);
        stored.status = std::max<std::int32_t>(stored.status, message.status);
        return true;
    });
}

// Commits one turn at most per call, and strictly in order. A turn is ready when it has been
// judged to the end, or when the track has moved past it.
void MatchingScoreCollector::CommitOwnTurn() {
    Player& own = m_players[m_ownId];
    const std::uint32_t next = own.committed + 1;
    if (next > m_turnCount)
        return;
    const MegamixBattleFumen& chart = *m_links.chart;
    const float clock = chart.GetClock().GetTime();
    const MegamixSegment* segment = chart.FindSegment(next);
    // A piece without notes is complete before it begins; it waits until the chart has taken it up, where the kastro
    // levels on it are spent and sent before this record, so that its turn is decided with them. A piece that did not
    // parse has no length and is never taken up.
    const bool empty = segment && segment->end <= segment->start;
    const bool begun = next <= chart.GetCurrentIndex() || (empty && clock >= segment->start);
    // The count alone is not enough: a long note may still be running after its last judgement, so
    // the clock also has to pass the latest note end.
    const bool judged = begun && chart.GetScorer().IsComplete(next) && chart.GetScorer().GetLastNoteTime(next) < clock;
    // Lets a turn with unjudged points go once the chart is in a later segment and the clock is
    // past the end. Without this, one missing judgement would hold up this turn and all after it.
    const bool passed = next < chart.GetCurrentIndex() && clock > (segment ? segment->end : 0.0f);
    if (!judged && !passed)
        return;
    TurnRecord record = ReadOwnRecord(next, own.records[next], clock);
    // The committed record carries the time of the commit, not that of the last judgement.
    record.time = clock;
    own.records[next] = record;
    own.committed = next;
    if (IsSessionOpen())
        m_links.link->Send(kMegamixScoreMessage, ToMessage(static_cast<std::int32_t>(m_ownId), next, record));
}

void MatchingScoreCollector::ApplyCommits() {
    const std::uint32_t ownCommitted = m_players[m_ownId].committed;
    std::erase_if(m_commitQueue, [&](const MegamixScoreMessage& message) {
        // A rival who finishes first stays in the queue, so the turn is not decided while the own
        // player is still in it.
        if (message.turn > ownCommitted)
            return false;
        Player& player = m_players[message.player];
        // Replaces the live record instead of merging with it, so that the deciding values are the
        // ones the sender committed.
        player.records[message.turn] = FromMessage(message);
        player.committed = std::max<std::uint32_t>(player.committed, message.turn);
        return true;
    });
}

void MatchingScoreCollector::CommitLostPlayers() {
    // A cabinet that has left is played by the computer from the first turn it did not commit; its other turns stand as
    // it last reported them. A turn of the computer's waits for its bot, however late that is made.
    const std::uint32_t ownCommitted = m_players[m_ownId].committed;
    for (const std::int32_t id : *m_links.players) {
        if (id == static_cast<std::int32_t>(m_ownId) || !IsKnown(id) || !m_links.botsFrom)
            continue;
        if (const std::optional<std::uint32_t> from = m_links.botsFrom(id)) {
            Player& player = m_players[static_cast<std::size_t>(id)];
            // With the computer playing from turn 4 and 6 own turns committed, turns up to 3 count
            // as committed and turn 4 needs the bot's commit. The outer maximum keeps commits
            // already applied.
            player.committed = std::max(player.committed, std::min(ownCommitted, *from - 1));
        }
    }
}

// Works in two passes, as the best score has to be known before anyone is paid. Points are added
// to running totals, so a turn must be decided once only.
void MatchingScoreCollector::Decide(std::uint32_t turn, const CommitCallback& onCommit) {
    // Update's loop has no step of its own and ends only because this moves on.
    m_decidedTurns = static_cast<std::int32_t>(turn);
    const auto levelsOfTurn = m_links.kastroLevels->find(turn);
    const bool kastro = levelsOfTurn != m_links.kastroLevels->end();
    Event::TurnDecided decided{.ownId = static_cast<std::int32_t>(m_ownId)};
    Commit commit{.turn = static_cast<std::int32_t>(turn)};
    std::int32_t best = 0;
    bool anyJudged = false;
    for (const std::int32_t id : *m_links.players) {
        if (!IsKnown(id))
            continue;
        const auto p = static_cast<std::size_t>(id);
        const TurnRecord& record = m_players[p].records[turn];
        // A count of 1 is just the initial entry. One judgement by one player is enough for the
        // turn to pay points.
        anyJudged = anyJudged || record.entryCount > kUnjudgedEntries;
        if (kastro) {
            const auto level = levelsOfTurn->second.find(id);
            decided.kastroLevels[p] = level == levelsOfTurn->second.end() ? 0 : level->second;
        }
        commit.turnScores[p] = ValueOf(record, turn);
        // Without kastro the turn is not played for the EX score, and the status is capped at
        // AllCritical.
        decided.status[p] = std::min<std::int32_t>(
            record.status, kastro ? MegamixScoreMessage::AllTop : MegamixScoreMessage::AllCritical);
        best = std::max(best, commit.turnScores[p]);
    }
    // A piece without notes, such as a closing bar that only rings out, leaves every score at 0: a tie of nothing
    // played, which takes nobody's points, whatever kastro was spent on it.
    if (!anyJudged)
        zel_log_info("MegamixBattle", "Turn %u had nothing to judge: it takes no points", turn);
    for (const std::int32_t id : *m_links.players) {
        if (!IsKnown(id))
            continue;
        const auto p = static_cast<std::size_t>(id);
        // A tie is not split: each player with the best score is paid by their own level. Scores
        // of 9,800,000, 9,800,000 and 9,100,000 with levels 2, 0 and 3 pay 5, 1 and 0 points.
        if (!anyJudged || commit.turnScores[p] != best)
            continue;
        const std::int32_t points = kKastroWins[std::clamp(decided.kastroLevels[p], 0, 3)];
        m_players[p].records[turn].points = points;
        m_players[p].totalPoints += points;
    }
    for (std::size_t p = 0; p < kMaxPlayers; ++p)
        decided.totalPoints[p] = commit.totalPoints[p] = m_players[p].totalPoints;
    // Every record that decided the turn, so that the logs of a battle's cabinets can be compared line by line.
    for (const std::int32_t id : *m_links.players) {
        if (!IsKnown(id))
            continue;
        const TurnRecord& record = m_players[static_cast<std::size_t>(id)].records[turn];
        zel_log_misc("MegamixBattle", "Turn %u, player %d: score %d, EX score %d, entries %d, status %d, points %d",
                     turn, id, record.score, record.exScore, record.entryCount, record.status, record.points);
    }
    zel_log_info("MegamixBattle", "Turn %u decided: totals %d %d %d %d", turn, decided.totalPoints[0],
                 decided.totalPoints[1], decided.totalPoints[2], decided.totalPoints[3]);
    m_links.events->PushEvent(decided);
    if (onCommit)
        onCommit(commit);
}

// Ranks the players on the current turn. A rival's record is usually older than the own score, so
// the gap is measured against the own score at that record's moment and then applied to the
// present one.
void MatchingScoreCollector::PostRanking() {
    if (m_links.players->size() < 2)
        return;
    const std::uint32_t segment = std::min(m_links.chart->GetCurrentIndex(), m_turnCount);
    const MegamixScorer& scorer = m_links.chart->GetScorer();
    const bool kastro = m_links.kastroLevels->contains(segment);
    const float clock = m_links.chart->GetClock().GetTime();
    const auto own = static_cast<std::int32_t>(m_ownId);
    const std::int32_t ownValue = ValueOf(m_players[m_ownId].records[segment], segment);

    std::vector<std::pair<std::int32_t, std::int32_t>> values{{own, ownValue}};
    for (const std::int32_t id : *m_links.players) {
        if (id == own || !IsKnown(id))
            continue;
        const TurnRecord& record = m_players[static_cast<std::size_t>(id)].records[segment];
        std::int32_t ownThen = ownValue;
        // A decided turn is final, so the own score is not looked up in the past and the rival's
        // value comes out unchanged.
        if (segment > static_cast<std::uint32_t>(m_decidedTurns)) {
            MegamixScorer::Position at = clock <= record.time + kOwnRecordFreshSeconds ? record.time : clock;
            if (m_offline)
                at = record.entryCount - 1;
            ownThen = kastro ? scorer.GetScaledExScoreAt(segment, at) : scorer.GetScaledScoreAt(segment, at);
        }
        // With the own score at 6,000,000 now and 5,000,000 back then, a rival's 5,200,000 becomes
        // 6,200,000: still 200,000 ahead.
        values.emplace_back(id, ownValue + (ValueOf(record, segment) - ownThen));
    }
    // Sorted from the highest value down; equal values share a group and with it a rank.
    std::map<std::int32_t, std::vector<std::int32_t>, std::greater<>> groups;
    for (const auto& [id, value] : values)
        groups[value].push_back(id);

    std::int32_t higher = 0;
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        // Two players who share rank 1 are followed by rank 3.
        const std::int32_t rank = 1 + higher;
        for (const std::int32_t id : group->second) {
            if (id != own) {
                m_links.events->PushEvent(Event::Ranking{id, rank, group->first - ownValue, false});
                continue;
            }
            const auto lower = std::next(group);
            std::int32_t difference = 0;
            // The leader's difference is the lead over the next group, and anyone else's is the
            // negative gap to the group above. Of 900, 700 and 400, the first gets 200 and the
            // second -200.
            if (group == groups.begin())
                difference = lower == groups.end() ? 0 : group->first - lower->first;
            else
                difference = group->first - std::prev(group)->first;
            // Compared with what was last posted, not with the last frame, so slow changes add up:
            // a difference that grows by 1 twice is posted the second time.
            if (rank == m_shownOwnRank && std::abs(difference - m_shownOwnDifference) < kUnmovedDifference)
                continue;
            m_shownOwnRank = rank;
            m_shownOwnDifference = difference;
            // Players who lead together have no lead over each other, so 0 is posted, while the
            // remembered difference stays the one to the group below.
            const bool sharedLead = group == groups.begin() && group->second.size() > 1;
            m_links.events->PushEvent(Event::Ranking{id, rank, sharedLead ? 0 : difference, true});
        }
        higher += static_cast<std::int32_t>(group->second.size());
    }
}

}  // namespace Game
