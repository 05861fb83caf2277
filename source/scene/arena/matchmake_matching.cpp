/*
 * Drives the search for opponents, from the first matching request to battle setup or to the
 * question put to a player left alone. StateMatching steps through it: Start opens the search,
 * Search polls, retries and widens it, FillSeats gives empty seats to computer opponents, and
 * Shown holds the result on screen. m_local picks the local or online calls and matching info, so
 * both share the same steps. m_matchingDone ends Search, and m_alone, noted before computers take
 * seats, decides which state follows.
 */
#include <vector>

#include "assets/sound/sound_control.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_ranks.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/lamps.h"
#include "network/peer/network_system.h"
#include "network/peer/session_messages.h"
#include "platform/text/sjis.h"
#include "scene/arena/arena_matchmake_scene.h"
#include "sound/ctrl_sound.h"
#include "ui/overlays/system_overlay.h"

// How the match-make scene finds its players and fills the empty seats.
namespace Arena {
namespace {

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
using Sound::Bank::System;

constexpr const char* kLogCategory = "CMatchingSelectScene";
constexpr std::uint32_t kLocalTimeoutUnits = 10;
constexpr std::uint32_t kRetryAfterMs = 5000;
constexpr std::uint32_t kSeatFillWaitMs = 1001;
constexpr std::uint32_t kAloneEndMs = 1500;
constexpr std::uint32_t kShownEndMs = 3000;
constexpr std::uint32_t kSingleDeadlineMs = 45000;
constexpr std::uint32_t kArenaDeadlineMs = 30000;
constexpr std::uint32_t kWidenOnceBelow = 45;
constexpr std::uint32_t kWidenRankOnceBelow = 61;
constexpr std::uint32_t kWidenRankTwiceBelow = 31;
constexpr int kSyncTimeoutFrames = 14400;
constexpr int kWaitingLoop = 97;
constexpr int kCardFilledSound = 43;

enum class MatchingStep { Start, Search, FillSeats, Shown, Done };

void Log(const char* text) {
    zel_log_misc(kLogCategory, "%s\n", text);
}

}  // namespace

CBaseMatchingInfo& CArenaMatchMakeScene::GetMatchingInfo() const {
    return m_local ? m_network.GetLocalInfo() : m_network.GetOnlineInfo();
}

// Works the kind out afresh at each start from the mode and the time left, so a retry late in the
// countdown begins with a wider search.
void CArenaMatchMakeScene::StartOnlineMatching() {
    using enum ArenaMatchingMode;
    const bool withRoomId = m_roomId.GetValue().has_value();
    m_onlineKind = GetStartMatchingKind(m_mode, withRoomId);
    const std::uint32_t left = GetTimeLeft();
    const ArenaMatchingMode mode = m_mode.value_or(ArenaLocal);
    if (mode == SingleFree || mode == SingleRank || IsMegamixMode(m_mode)) {
        // SingleFree without a room number starts as 31 and becomes 32 with 45 or less left. A
        // kind with no wider one, such as 33 with a room number, stays as it is.
        if (left <= kWidenOnceBelow)
            m_onlineKind = WidenMatchingKind(m_onlineKind);
    } else if (mode == ArenaRank) {
        // Both checks can apply in turn: with 50 left, 17 becomes 18; with 30 left, it becomes 18
        // and then 19.
        if (left < kWidenRankOnceBelow)
            m_onlineKind = WidenMatchingKind(m_onlineKind);
        if (left < kWidenRankTwiceBelow)
            m_onlineKind = WidenMatchingKind(m_onlineKind);
    } else {
        // Keeps WatchMatching from widening the other modes later. A missing mode lands here too,
        // since it counts as ArenaLocal.
        m_wideningStopped = true;
    }
    // A room number is itself the condition. Otherwise the condition is the level of the chosen
    // kind, so it has to be worked out after the widening above.
    const std::uint32_t condition =
        withRoomId ? static_cast<std::uint32_t>(*m_roomId.GetValue())
                   : static_cast<std::uint32_t>(GetArenaMatchingLevel(static_cast<int>(m_onlineKind)));
    zel_log_info(kLogCategory, "online matching of kind %u for %u", m_onlineKind, condition);
    // A cabinet that cannot be reached from outside its shop may only join another's session.
    const bool joinOnly = !HasNetworkProperty();
    m_network.StartOnlineMatching(GetMyPlayerDisplayData(), condition, left, m_seatCount, joinOnly, m_onlineKind);
    // WatchMatching counts its 5000 ms between tries from this moment.
    m_lastMatchingStartMs = m_runner.GetMsInState();
}

void CArenaMatchMakeScene::StartLocalMatching() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const bool entryFlag = HasNamedFlag(player, "arena_entry") && !HasNamedFlag(player, "arena_entry_second");
    m_network.StartLocalMatching(GetMyPlayerDisplayData(),
                                 gamedata::GameData<CCabinetSettingGameData>().network.cabinetGroupId,
                                 kLocalTimeoutUnits, m_seatCount, entryFlag, GetLocalMatchingType(m_mode));
    m_lastMatchingStartMs = m_runner.GetMsInState();
}

void CArenaMatchMakeScene::StartMatching() {
    if (m_local)
        StartLocalMatching();
    else
        StartOnlineMatching();
}

void CArenaMatchMakeScene::FinishMatching() {
    if (m_local)
        m_network.FinishLocalMatching();
    else
        m_network.FinishOnlineMatching();
}

void CArenaMatchMakeScene::BeginMatching() {
    m_overlay->ResumeTimer();
    // Any parameter value other than 1 counts as Score.
    const auto ownRule =
        gamedata::GetPlayerParam(gamedata::Param::ArenaRuleChoice) == 1 ? MatchRule::Point : MatchRule::Score;
    m_component->ShowSearch(&GetMatchingInfo(), m_ruleVote, !IsRankedMode(m_mode), static_cast<std::uint32_t>(ownRule),
                            static_cast<SearchKind>(GetSearchKind(m_mode)));
    StartMatching();
    m_component->SetPlayerCard(0, GetMyPlayerDisplayData(), false);
    m_component->StartStatusExchange();
    // The loop plays until WatchMatching stops it at the end of the search.
    CtrlSound::Play(System, kWaitingLoop, true);
    CtrlSound::ExclusiveVoicePlayer& voices = CtrlSdNameSpace2::CtrlSound::GetInstance().GetVoicePlayer();
    voices.PlayNow(assets::VoiceCategory::vo001_14_megamix, 0);
    // This deadline is when WatchMatching widens an online search: 45000 ms from now for single
    // and Megamix modes, 30000 ms for the other ranked ones. The remaining modes get no deadline
    // here.
    if (IsRankedMode(m_mode) || IsSingleMode(m_mode)) {
        const bool longWait = IsSingleMode(m_mode) || IsMegamixMode(m_mode);
        m_computerDeadlineMs = m_runner.GetMsInState() + (longWait ? kSingleDeadlineMs : kArenaDeadlineMs);
    }
}

// With own seat 2 of 4, visit gets card 1 for seat 0, card 2 for seat 1 and card 3 for seat 3.
// Card 0 stays the player's own.
void CArenaMatchMakeScene::ForEachRivalSeat(const std::function<void(int card, std::uint32_t seat)>& visit) const {
    const int own = GetOwnSeat(GetMatchingInfo());
    for (int seat = 0; seat < m_seatCount; ++seat) {
        if (seat != own)
            visit(GetPlayerCardOfSeat(own, seat), static_cast<std::uint32_t>(seat));
    }
}

void CArenaMatchMakeScene::FillCards() {
    const CBaseMatchingInfo& matching = GetMatchingInfo();
    ForEachRivalSeat([&](int card, std::uint32_t seat) {
        // The check for a filled card makes a join happen once; without it the card, log line and
        // sound would repeat on each poll. A joined seat also waits until its record is marked
        // present.
        if (matching.IsMemberJoined(seat) && matching.GetMemberRecord(seat).present &&
            !m_component->IsPlayerCardFilled(card)) {
            m_component->SetPlayerCard(card, matching.GetMemberRecord(seat), false);
            zel_log_info(kLogCategory, "the player of seat %u joins the search", seat);
            // The first rival ends the timed widening in WatchMatching. A restart still picks its
            // kind by the time left.
            m_wideningStopped = true;
            CtrlSound::Play(System, kCardFilledSound);
        }
    });
}

// Polls the matching during Search. Cards are filled before the state is read, so a member who
// arrives together with the completion still gets a card. The step changes only at the end, after
// failure and skip have been handled.
void CArenaMatchMakeScene::WatchMatching() {
    const CBaseMatchingInfo& matching = GetMatchingInfo();
    if (!m_local && !m_wideningStopped && m_computerDeadlineMs && m_runner.GetMsInState() >= *m_computerDeadlineMs) {
        const bool longWait = IsSingleMode(m_mode) || IsMegamixMode(m_mode);
        // Set again even when no wider kind exists, so the next check is a full wait away. A
        // SingleRank search begun at 2000 ms goes from 34 to 35 at 47000 ms; the check about 45000
        // ms later finds nothing wider and changes nothing.
        m_computerDeadlineMs = m_runner.GetMsInState() + (longWait ? kSingleDeadlineMs : kArenaDeadlineMs);
        const std::uint32_t wider = WidenMatchingKind(m_onlineKind);
        if (wider != m_onlineKind) {
            m_onlineKind = wider;
            zel_log_info(kLogCategory, "the online matching widens to kind %u", m_onlineKind);
            // Only the host updates the online entry; a guest just notes the new kind.
            if (matching.isHost)
                m_network.UpdateOnlineEntry(m_onlineKind, GetArenaMatchingLevel(static_cast<int>(m_onlineKind)),
                                            GetTimeLeft());
        }
    }
    FillCards();

    bool failed = false;
    switch (matching.state) {
        case network::MatchingState::None:
            Log("ローカルマッチングに失敗。マッチングをリトライします。"_sjis);
            // With the countdown over there is no further try, and the search ends with whoever is
            // there. Before that, a new try starts once 5000 ms have passed since the last one.
            if (CmnSysOverlay::IsCountdownOver()) {
                FinishMatching();
                m_matchingDone = true;
            } else if (m_runner.GetMsInState() - m_lastMatchingStartMs >= kRetryAfterMs) {
                Log("アリーナマッチングをリトライします。"_sjis);
                StartMatching();
            }
            break;
        case network::MatchingState::Failed:
        // Completing alone counts as a failure. The matching is finished here but not started
        // again; retries belong to the None case.
        case network::MatchingState::CompleteAlone:
            Log("ローカルマッチングに失敗。マッチングをリトライします。"_sjis);
            Log("アリーナマッチングに失敗。"_sjis);
            FinishMatching();
            failed = true;
            break;
        case network::MatchingState::Complete:
            zel_log_info(kLogCategory, "the matching is complete with %d members", matching.memberCount);
            m_matchingDone = true;
            break;
        default: break;
    }

    // In a local matching one player's skip is enough, while online all have to skip.
    const bool skipped = m_local ? m_component->IsAnySkip() : m_component->IsAllSkip();
    if (!m_matchingDone && (skipped || IsCountdownOverForGood())) {
        // Alone, the search can end at once. With others present only the recruitment closes, and
        // m_matchingDone stays false until a later poll sees the matching end.
        if (matching.memberCount < 2) {
            FinishMatching();
            m_matchingDone = true;
        } else {
            m_network.CloseRecruitment();
        }
    }
    if (failed) {
        // FillCards passes over cards that count as filled, so the rivals of the failed search are
        // replaced with empty records. Card 0, the player's own, is left alone.
        for (int card = 1; card < kPlayerCards; ++card) {
            if (m_component->IsPlayerCardFilled(card) && card < m_seatCount)
                m_component->SetPlayerCard(card, {}, false);
        }
    }
    if (m_matchingDone) {
        CtrlSound::Stop(System, kWaitingLoop);
        CtrlSound::Play(System, 20);
        IOUtility::ClearButtonLamps();
        m_runner.ChangeStep(MatchingStep::FillSeats);
    }
}

// Runs on the host, or on a cabinet without a session, so one cabinet decides the computer
// opponents for the whole session.
void CArenaMatchMakeScene::FillEmptySeats() {
    CBaseMatchingInfo& matching = GetMatchingInfo();
    const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
    if (!m_network.IsSessionActive()) {
        matching.SetOwnRecord(own);
        matching.SetMemberRecord(0, own);
    }
    std::vector<gamedata::PlayerDisplayData> members;
    for (int seat = 0; seat < m_seatCount; ++seat) {
        if (matching.IsMemberJoined(static_cast<std::uint32_t>(seat)))
            members.push_back(matching.GetMemberRecord(static_cast<std::uint32_t>(seat)));
    }
    ComputerStanding standing = GetComputerStanding(own, members);
    // Computers follow the weakest standing among the players. With a rank, the lowest kelvance
    // found is replaced by the season's reference value for that rank; with rank 0 it is kept.
    if (standing.arenaRank != 0)
        standing.kelvance = static_cast<std::uint32_t>(
            GetRankRow(gamedata::GameData<CArenaInfoGameData>().season, standing.arenaRank).referenceKelvance);
    const int ownSeat = GetOwnSeat(matching);
    for (int seat = 0; seat < m_seatCount; ++seat) {
        const auto index = static_cast<std::uint32_t>(seat);
        // The own seat is tested separately so that it cannot go to a computer even when it is not
        // marked as joined.
        if (matching.IsMemberJoined(index) || seat == ownSeat)
            continue;
        const gamedata::PlayerDisplayData computer = MakeComputerOpponent(seat, standing.arenaRank, standing.kelvance);
        zel_log_info(kLogCategory, "seat %d goes to the computer opponent %s", seat, computer.name.c_str());
        // In a session the record travels as a message, and the same payload goes into this
        // cabinet's own inbox as if from the host, instead of being written directly. Without a
        // session there is nobody to tell, so it is stored at once.
        if (m_network.IsSessionActive()) {
            network::MemberRecordUpdateMessage message{.record = computer,
                                                       .slot = static_cast<network::PeerId>(seat),
                                                       .matching = m_local
                                                                       ? network::MemberRecordUpdateMessage::kLocal
                                                                       : network::MemberRecordUpdateMessage::kOnline};
            const std::string payload = platform::ToWire(message);
            m_network.SendToAll(network::P2PMessage::MemberRecordUpdate, payload);
            m_network.GetInbox().Push(network::P2PMessage::MemberRecordUpdate, network::kHostPeer, payload);
        } else {
            matching.SetMemberRecord(index, computer);
        }
    }
}

void CArenaMatchMakeScene::ShowComputerCards() {
    const CBaseMatchingInfo& matching = GetMatchingInfo();
    ForEachRivalSeat([&](int card, std::uint32_t seat) {
        // Relies on a computer's seat not counting as joined although it has a record by now.
        // FillCards uses the opposite test, so the two do not draw the same seat.
        if (!matching.IsMemberJoined(seat)) {
            m_component->SetPlayerCard(card, matching.GetMemberRecord(seat), true);
            CtrlSound::Play(System, kCardFilledSound);
        }
    });
}

void CArenaMatchMakeScene::FillSeats() {
    if (!m_fillSeats) {
        m_runner.ChangeStep(MatchingStep::Shown);
        return;
    }
    const CBaseMatchingInfo& matching = GetMatchingInfo();
    // The first frame hands out the seats and starts the sync; later frames only wait. A full
    // matching, such as 4 members for 4 seats, goes straight on.
    if (m_runner.IsFirstFrameOfStep()) {
        if (matching.memberCount >= m_seatCount) {
            m_runner.ChangeStep(MatchingStep::Shown);
            return;
        }
        m_alone = matching.memberCount <= 1;
        const bool session = m_network.IsSessionActive();
        // The host sends the computers' records before it starts the sync, while guests only start
        // the sync.
        if (matching.isHost || !session)
            FillEmptySeats();
        if (session)
            m_network.StartSync(kSyncTimeoutFrames);
        return;
    }
    if (m_runner.GetMsInStep() < kSeatFillWaitMs)
        return;
    // The link check lets the step go on without the sync when the connection is lost.
    if (m_network.IsSessionActive() && m_network.IsLinkActive() && !m_network.IsSyncDone())
        return;
    ShowComputerCards();
    m_runner.ChangeStep(MatchingStep::Shown);
}

void CArenaMatchMakeScene::EndSearch() {
    if (m_runner.IsFirstFrameOfStep()) {
        m_component->SetSearchBanner("info_search_comp");
        m_overlay->HoldTimer();
        // Settled once on the first frame. With the switch off, a lone player takes the same way
        // to battle setup as everyone else.
        m_alone = m_alone && IsEventEnabled(EventSwitchId::ARENA_ALTER_MODE_WINDOW_ENABLE);
    }
    const std::uint32_t ms = m_runner.GetMsInStep();
    // A lone player leaves just after 1500 ms. With rivals, Start ends the display early but is
    // read only after 1500 ms, so an earlier press does not count; otherwise it lasts until just
    // after 3000 ms.
    if ((ms > kAloneEndMs && (m_alone || IOUtility::IsTriggered(IO::Switch::Start))) || ms > kShownEndMs) {
        m_component->SetSearchFinished();
        m_runner.ChangeState(m_alone ? &CArenaMatchMakeScene::StateNoOpponentConfirm
                                     : &CArenaMatchMakeScene::StateSetupBattle);
    }
}

void CArenaMatchMakeScene::StateMatching() {
    switch (m_runner.GetStep<MatchingStep>()) {
        case MatchingStep::Start:
            BeginMatching();
            m_runner.ChangeStep(MatchingStep::Search);
            break;
        case MatchingStep::Search: WatchMatching(); break;
        case MatchingStep::FillSeats: FillSeats(); break;
        case MatchingStep::Shown: EndSearch(); break;
        case MatchingStep::Done: m_runner.ChangeState(&CArenaMatchMakeScene::StateExit); break;
    }
}

}  // namespace Arena
