/*
 * Ties two state machines to one set of members, progress records and flags. One machine walks
 * through the steps of the match, the other sends, receives and ranks progress, and both advance
 * in Update. A caller runs Start, calls Update regularly, creates the computer players once their
 * hosts are known, attaches the play result after Start, and polls the finished and sync flags to
 * know when to go on.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "game/core/events/pools.h"
#include "game/world/match/match_rules.h"
#include "game/world/match/matching_sequence.h"
#include "game/world/match/matching_setup.h"
#include "host/zel/time.h"
#include "platform/state_machine.h"

class CBaseMatchingInfo;
class CNetworkSystem;
class ChatStampVoicePlayer;

namespace Game {

class IGameInput;
class IGameTimer;

/// The matching of a track: members found during the count-in or fixed before, their progress exchanged every
/// 200 ms, their reactions shown, and all of them ranked at the same point of the chart. Main thread only.
class GameOnlineMatchingSequence final : public IGameMatchingSequence {
public:
    // The event pool is required, as events are pushed without a null test. A null timer is
    // allowed and makes the chart time count as 0.
    struct Links {
        std::shared_ptr<const IGameTimer> timer;
        std::shared_ptr<const IGameInput> input;  ///< may be null: nothing can be skipped or sent
        std::shared_ptr<FumenEventPool> events;
        CNetworkSystem* network = nullptr;  ///< the cabinet's own when null
    };

    GameOnlineMatchingSequence(MatchingSetup setup, Links links);
    ~GameOnlineMatchingSequence() override;

    void Update() override;

    void Start() override;
    void Stop() override;
    // True before the first Start and after Stop as well, so true alone does not mean that a match
    // was made.
    bool IsMatchingFinished() const override { return m_matchingFinished; }
    bool IsReactionEnabled() const override { return m_reactionsEnabled; }
    std::optional<std::uint32_t> GetSessionTimestamp() const override;
    bool ShouldRunBots() const override;
    void CreateBots(IGameFumenBotUpdater& factory) override;
    // True from the step that reserves the host, before a computer player exists for it.
    bool IsBotHost(int hostId) const override { return m_bots.contains(hostId); }
    void SetPlayResult(std::shared_ptr<const IGameFumenPlayResult> result) override;
    bool IsSyncStarted() const override { return m_syncStarted; }
    bool AreAllMembersFinished() const override;
    bool AreAllOnlineMembersFinished() const override;
    bool IsAnyOpponentAboveBorder() const override;
    int GetOwnHostId() const override { return m_ownHost; }
    // The live table, not a copy. Rivals' entries are held back to the own point of the chart, so
    // they can be older than what has been received.
    const HostProgressTable& GetProgressTable() const override { return m_table; }
    const std::map<int, gamedata::PlayerDisplayData>& GetMembers() const override { return m_members; }
    int GetMemberCount() const override { return static_cast<int>(m_members.size()); }
    bool IsLocalMember(int hostId) const override;

private:
    // A match passes through either OnlineMembers or Recruit, never both, and skips WaitSync when
    // there is nobody to wait for or the sync is done at once.
    enum class MatchStep { Enter, OnlineMembers, Recruit, AddBots, Matched, Sync, WaitSync, Play, WaitOthers, Over };
    // ChooseRole passes on in the first call that finds two members; the role then stays until the
    // exchange is started again.
    enum class ExchangeStep { ChooseRole, Host, Guest };

    // Adds the time since start to what was accumulated before; start has a meaning only while
    // running is set.
    struct ProgressClock {
        zel::Duration start{};
        zel::Duration accumulated{};
        bool running = false;
    };

    // online_matching_sequence.cpp
    void StateIdle() {}
    void StateMatching();
    void EnterMatching();
    void CollectOnlineMembers();
    void Recruit();
    void AddBotHosts();
    void SettleMembers();
    void BeginSync();
    void WaitForSync();
    void WatchPlay();
    void GoToStep(MatchStep step);
    void StartExchange();
    void PostEntry(std::uint32_t waitSeconds);
    bool IsEveryJoinedMemberSkipping() const;
    void CheckSkip();
    void TakeReactions();
    void SendEmotion(int index);
    void SendStamp(StampKey key);
    void AddMember(int hostId, const gamedata::PlayerDisplayData& record, bool computer);
    void ResetTable();
    gamedata::PlayerDisplayData BuildOwnRecord() const;
    bool HasSession() const;
    CBaseMatchingInfo& Session() const { return *m_session; }
    bool IsJoined(int hostId) const;
    // The predicate selects the members whose end matters.
    bool AreFinished(const std::function<bool(int hostId)>& counts) const;
    HostProgressRecord* OwnRecord();
    const HostProgressRecord* OwnRecord() const;
    std::uint32_t GetClockMs() const;
    void Push(const FumenEvent& event) const { m_events->PushEvent(event); }

    // progress_exchange.cpp
    void StateExchange();
    void WriteOwnRecord();
    void QueueBotRecords();
    void ReceiveAsHost();
    void ReceiveAsGuest();
    void SendProgress(bool asHost);
    void Receive(const HostProgressRecord& record);
    void DeliverRecords();
    bool IsDue(const HostProgressRecord& record) const;
    float GetReferenceTime() const;
    void Rank();
    std::int64_t KeyOf(int hostId) const;

    MatchingSetup m_setup;
    Links m_links;
    // Not owned. Set from m_links, which therefore has to be declared earlier.
    CNetworkSystem* m_network;
    std::shared_ptr<FumenEventPool> m_events;
    ProgressClock m_clock;
    StateFuncRunner<GameOnlineMatchingSequence> m_matching;
    StateFuncRunner<GameOnlineMatchingSequence> m_exchange;
    // Indexed by host id. The own entry is written directly, a rival's only when its record is
    // delivered.
    HostProgressTable m_table{};
    // Keyed by host id. The own entry can be missing while recruiting and is there from the sync
    // step on.
    std::map<int, gamedata::PlayerDisplayData> m_members;
    // An entry is null between AddBotHosts and CreateBots.
    std::map<int, std::shared_ptr<IGameFumenPlayResult>> m_bots;
    std::map<int, std::shared_ptr<ChatStampVoicePlayer>> m_voices;
    int m_ownHost = 0;
    std::optional<int> m_selectedEmotion;
    std::optional<StampKey> m_selectedStamp;
    std::shared_ptr<const IGameFumenPlayResult> m_result;
    std::uint32_t m_sendCount = 0;
    // Not owned; points to the network's online or local info and is chosen again at each Start.
    CBaseMatchingInfo* m_session = nullptr;
    // Records accepted but not yet due, in order of arrival.
    std::deque<HostProgressRecord> m_pending;
    // The own rank as last announced, not as last computed; Rank measures changes against it.
    std::optional<MatchRank> m_lastOwnRank;
    bool m_skipRequested = false;
    bool m_resultAttached = false;
    // Asks for one reliable send without waiting for the period; the next send clears it.
    bool m_sendNow = false;
    bool m_reactionsEnabled = false;
    // This flag and the next start out true so that nothing waits for a sequence that was never
    // started.
    bool m_matchingFinished = true;
    bool m_syncStarted = true;
    bool m_hasBots = false;
};

}  // namespace Game
