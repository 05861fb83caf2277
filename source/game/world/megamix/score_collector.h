#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/fwd.h"
#include "game/world/megamix/megamix_messages.h"
#include "game/world/megamix/megamix_turns.h"

namespace Game {

class MegamixBattleFumen;

/// Keeps every player's score of every turn, exchanges them with the other cabinets, feeds in the computer's
/// players, and decides each turn once every player has committed it: the best score takes the points.
class MatchingScoreCollector {
public:
    static constexpr int kMaxPlayers = 4;

    struct TurnRecord {
        std::int32_t score = 0;
        std::int32_t exScore = 0;
        std::int32_t entryCount = 0;
        float time = 0.0f;
        std::int32_t points = 0;
        std::int32_t status = 0;
    };
    /// Arrays go by player id.
    struct Commit {
        std::int32_t turn = 0;
        std::array<std::int32_t, kMaxPlayers> turnScores{};
        std::array<std::int32_t, kMaxPlayers> totalPoints{};
    };
    using CommitCallback = std::function<void(const Commit&)>;

    struct Links {
        std::shared_ptr<const MegamixBattleFumen> chart;
        std::shared_ptr<MegamixLink> link;
        FumenEventSink events;
        const MegamixPlayers* players = nullptr;
        const KastroLevels* kastroLevels = nullptr;
        const MegamixBots* bots = nullptr;
        /// For a player whose cabinet has left the battle, the first turn that the computer plays for it, whether
        /// that turn's bot is made yet or not; none for a player whose cabinet plays.
        std::function<std::optional<std::uint32_t>(std::int32_t)> botsFrom;
    };

    MatchingScoreCollector(std::uint32_t ownId, std::uint32_t turnCount, bool offline, Links links);
    ~MatchingScoreCollector();

    void Update(const CommitCallback& onCommit);

    /// Indexed by turn; empty for an id outside the battle.
    const std::vector<TurnRecord>& GetRecords(std::int32_t player) const;
    std::int32_t GetTotalPoints(std::int32_t player) const;
    std::int32_t GetDecidedTurns() const { return m_decidedTurns; }
    std::uint32_t GetCommittedTurns(std::int32_t player) const;
    /// The last turn the player has committed, counting the commits received but not yet taken.
    std::uint32_t GetReportedTurns(std::int32_t player) const;

private:
    struct Player {
        std::vector<TurnRecord> records;
        std::uint32_t committed = 0;
        std::int32_t totalPoints = 0;
    };

    bool IsKnown(std::int32_t player) const { return player >= 0 && player < kMaxPlayers; }
    bool IsSessionOpen() const { return m_links.link->IsSessionOpen(); }
    TurnRecord ReadOwnRecord(std::uint32_t segment, const TurnRecord& stored, float time) const;
    MegamixScoreMessage ToMessage(std::int32_t player, std::uint32_t turn, const TurnRecord& record) const;
    /// Of another player of the battle, for a turn of the battle; scores within range. One that is not is logged, as
    /// a score of that kind.
    bool Sanitize(MegamixScoreMessage& message, const char* kind) const;
    std::int32_t ValueOf(const TurnRecord& record, std::uint32_t turn) const;
    void Exchange(std::int64_t now);
    void FeedBots();
    void ApplyLiveRecords();
    void CommitOwnTurn();
    void ApplyCommits();
    void CommitLostPlayers();
    void Decide(std::uint32_t turn, const CommitCallback& onCommit);
    void PostRanking();

    std::uint32_t m_ownId;
    std::uint32_t m_turnCount;
    bool m_offline;
    Links m_links;
    std::array<Player, kMaxPlayers> m_players;
    std::int32_t m_decidedTurns = 0;
    std::int64_t m_lastLiveSend = 0;
    std::deque<MegamixScoreMessage> m_liveQueue;
    std::deque<MegamixScoreMessage> m_commitQueue;
    std::int32_t m_shownOwnRank = 0;
    std::int32_t m_shownOwnDifference = 0;
};

}  // namespace Game
