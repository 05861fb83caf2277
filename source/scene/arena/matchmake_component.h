#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "assets/sound/chat_stamp_voice_player.h"
#include "network/peer/matching_info.h"
#include "platform/state_machine.h"
#include "scene/arena/matchmake_messages.h"
#include "scene/arena/matchmake_view.h"

class CNetworkSystem;

// The visible half of the match-make scene: the search banner, the players' cards, the rule panel, the rule vote and
// the first-turn draw, and the live status that the cabinets of the matching exchange.
namespace Arena {

/// This cabinet's seat in a matching, 0 to 3.
int GetOwnSeat(const CBaseMatchingInfo& matching);

/// The banner of the search.
enum class SearchKind : std::uint32_t { Arena = 0, Megamix = 1, Single = 2 };

class ArenaMatchMakeComponent {
public:
    /// How long a host waits for the votes, and a guest for the result, before it decides with what it has.
    static constexpr std::uint32_t kVoteWaitMs = 15000;

    ArenaMatchMakeComponent(const ArenaMatchMakeViewParams& params, CNetworkSystem& network);
    ~ArenaMatchMakeComponent();

    void Update();
    void DrawCards() const { m_view->DrawCards(); }

    void ShowSearch(const CBaseMatchingInfo* matching, bool voteEnabled, bool unranked,
                    std::optional<std::uint32_t> ownRule, SearchKind kind);
    /// Shows a member; a record that is not present empties the card.
    void SetPlayerCard(int number, const gamedata::PlayerDisplayData& record, bool computer);
    bool IsPlayerCardFilled(int number) const;
    void ShowRankChance(RankChange change);
    void SetRankChangeIcon(int number, RankChange change) const;
    void SetSearchBanner(std::string_view symbol) const { m_view->SetSearchBanner(symbol); }
    void PlayOut() const { m_view->PlayWindowInOut(WindowMotion::Out); }

    void StartStatusExchange();
    void StartRuleVote();
    void StartTurnDraw(std::uint32_t ownTurnOrder);
    /// Both runners rest.
    void Stop();

    void SetSearchFinished() { m_searchFinished = true; }
    bool IsVoteFinished() const { return m_voteFinished; }
    bool IsDrawFinished() const { return m_drawFinished; }
    std::optional<std::uint32_t> GetVoteResult() const { return m_voteResult; }
    std::uint32_t GetOwnRule() const { return m_ownRule; }
    bool IsAllSkip() const { return m_allSkip; }
    bool IsAnySkip() const { return m_anySkip; }

private:
    enum class PendingKind { None, Message, Stamp };

    void StateIdle() {}
    void StateSearch();
    void StateStatusExchange();
    void StateRuleVote();
    void StateTurnDraw();

    // matchmake_search.cpp
    void RunRulePanel();
    void TakeSkip();
    void SummariseSkips();
    void ChooseRule(int delta);

    // matchmake_exchange.cpp
    void TakeOwnInput();
    void ApplyStatus(int seat, const MatchMakeStatusRecord& record);
    void ExchangeAsHost();
    void ExchangeAsGuest();
    void CountVotes();
    int CardOfSeat(int seat) const;
    bool IsSessionOpen() const;

    CNetworkSystem& m_network;
    const CBaseMatchingInfo* m_matching = nullptr;
    StateFuncRunner<ArenaMatchMakeComponent> m_runner;
    StateFuncRunner<ArenaMatchMakeComponent> m_statusRunner;
    std::shared_ptr<ArenaMatchMakeView> m_view;
    bool m_detailShown = false;
    PendingKind m_pendingKind = PendingKind::None;
    std::int32_t m_pendingValue = 0;
    std::uint32_t m_lastStatusSendMs = 0;
    std::uint32_t m_ownRule = static_cast<std::uint32_t>(MatchRule::Point);
    std::map<int, std::uint32_t> m_voteTally;
    std::optional<std::uint32_t> m_voteResult;
    std::uint32_t m_ownTurnOrder = 0;
    int m_ownSeatMemo = -1;
    bool m_skip = false;
    bool m_allSkip = false;
    bool m_anySkip = false;
    bool m_skipLock = false;
    bool m_searchFinished = false;
    bool m_voteFinished = true;
    bool m_drawFinished = true;
    bool m_statusDirty = false;
    bool m_voteEnabled = false;
    bool m_unranked = false;
    bool m_rulePanelOpen = false;
    MatchMakeStatusTable m_status{};
    std::map<int, std::shared_ptr<ChatStampVoicePlayer>> m_voicePlayers;
};

}  // namespace Arena
