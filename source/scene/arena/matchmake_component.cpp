/*
 * Drives the match-make screen with two state runners that Update steps side by side. The main
 * runner holds one state at a time, such as the search or the turn draw, while the second is left
 * free for the status exchange. Public Start calls store what a state needs and then switch to it;
 * the state does its work over later frames and leaves its outcome in flags that the caller polls.
 * During the search, the rule panel, the player's skip and the summary of the members' skips run
 * in that order in each frame. The status table is indexed by seat, whereas the cards have their
 * own numbers, with the player's own card at 0.
 */
#include "scene/arena/matchmake_component.h"

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/cabinet_hiscore_rank.h"
#include "gamedata/rules/titles.h"
#include "io/input.h"
#include "network/peer/network_system.h"
#include "qz2d/packages/package_loading.h"
#include "scene/arena/matchmake_rules.h"
#include "sound/ctrl_sound.h"

namespace Arena {
namespace {

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
using Sound::Bank::System;

constexpr int kPackages[] = {353, 354, 191, 192, Game::Hud::kMatchingPackage};
constexpr std::string_view kComputerCrewIcon = "psd_crew_cpu";
// The ten-key number that switches the locations on the cards off and on during the search.
constexpr int kDetailKey = 10;
// Compared with >=, so a panel step ends once more than 500 whole milliseconds have passed.
constexpr std::uint32_t kPanelStepMs = 501;
// Compared with <=, so a press at 2000 ms is still refused and one at 2001 ms counts.
constexpr std::uint32_t kSkipAfterMs = 2000;
constexpr std::uint32_t kDrawWaitMs = 1001;
constexpr std::uint32_t kDrawShownMs = 4001;

// The panel goes round in this order and returns to Idle, so it can be opened again. A search that
// finishes during Opening goes straight to Closing.
enum class SearchStep { Idle, Opening, Choosing, Deciding, Closing };
enum class DrawStep { Drawing, Shown, Done };

// Indexed by the number of SearchKind, so the order must follow that enum: Arena 0, Megamix 1,
// Single 2.
constexpr std::string_view kSearchBanners[] = {"text_rank_mat_search", "text_megamix_search", "text_single_search"};

}  // namespace

// The result is compared with seat indexes, so a peer id at or above kMaxMembers falls back to
// seat 0 instead of running past them.
int GetOwnSeat(const CBaseMatchingInfo& matching) {
    return matching.peerId < network::kMaxMembers ? matching.peerId : 0;
}

ArenaMatchMakeComponent::ArenaMatchMakeComponent(const ArenaMatchMakeViewParams& params, CNetworkSystem& network)
    : m_network(network) {
    // Both runners need a state before the first Update, and the idle one does nothing.
    m_runner.Start(this, &ArenaMatchMakeComponent::StateIdle);
    m_statusRunner.Start(this, &ArenaMatchMakeComponent::StateIdle);
    GraphicUtility::LoadIfsList(kPackages);
    m_view = std::make_shared<ArenaMatchMakeView>(params);
    for (int card = 0; card < kPlayerCards; ++card)
        m_voicePlayers[card] = ChatStampVoicePlayer::Create();
}

ArenaMatchMakeComponent::~ArenaMatchMakeComponent() {
    m_voicePlayers.clear();
    m_voteTally.clear();
    // The view is shared, so this gives up just this component's hold on it.
    m_view.reset();
}

// The runners go first, so what a state changes on a card is there when the cards are updated in
// the same frame.
void ArenaMatchMakeComponent::Update() {
    m_runner.Update();
    m_statusRunner.Update();
    m_view->UpdateCards();
    for (const auto& [card, voices] : m_voicePlayers)
        voices->Update();
}

void ArenaMatchMakeComponent::ShowSearch(const CBaseMatchingInfo* matching, bool voteEnabled, bool unranked,
                                         std::optional<std::uint32_t> ownRule, SearchKind kind) {
    // Kept as a plain pointer and read again in later frames, so the matching must outlive the
    // search. Null is allowed and counts as one member.
    m_matching = matching;
    m_skip = false;
    m_skipLock = false;
    m_voteEnabled = voteEnabled;
    m_unranked = unranked;
    // Without a given rule, the one chosen before stays; at the start that is the point rule.
    if (ownRule)
        m_ownRule = *ownRule;
    m_view->PlayWindowInOut(WindowMotion::In);
    m_view->SetSearchBanner("info_search");
    // Without a vote the mark stays hidden: the rule is not the player's to choose, and a single battle, which has no
    // vote, is played by the point rule.
    m_view->ShowRuleMark(voteEnabled ? std::optional(static_cast<MatchRule>(m_ownRule)) : std::nullopt);
    m_view->ShowMatchText(voteEnabled ? 1 : 0, unranked);
    m_view->GetRuleWindow().ShowRule(static_cast<MatchRule>(m_ownRule), false);
    const auto banner = static_cast<std::size_t>(kind);
    // A kind outside the table leaves the title as it was.
    if (banner < std::size(kSearchBanners))
        m_view->SetSearchTitle(kSearchBanners[banner]);
    // The other kinds use two places, so cards 2 and 3 are covered, and IsPlayerCardFilled then
    // reports them as filled.
    if (kind != SearchKind::Arena) {
        m_view->GetCard(2).SetState(PlayerCardState::Covered);
        m_view->GetCard(3).SetState(PlayerCardState::Covered);
    }
    m_runner.ChangeState(&ArenaMatchMakeComponent::StateSearch);
}

void ArenaMatchMakeComponent::SetPlayerCard(int number, const gamedata::PlayerDisplayData& record, bool computer) {
    if (number < 0 || number >= kPlayerCards)
        return;
    ArenaMatchMakePlayerDataView& card = m_view->GetCard(number);
    // An absent record changes the state alone; none of its other fields are read.
    if (!record.present) {
        card.SetState(PlayerCardState::Searching);
        return;
    }
    card.SetState(PlayerCardState::Matching);
    card.SetPlayerName(record.name);
    card.SetAppealCard(record.appealCardId);
    card.SetSkill({record.skillLevel, record.skillNameId, record.skillType, record.skillMedal});
    card.SetKelvance(record.kelvance);
    card.SetLocationName(record.location + " " + GetCabinetHiscoreRankMark(record.hiscoreRank));
    card.SetAppealTitle(
        BuildTitleMarkup({static_cast<int>(record.titleParts[0]), static_cast<int>(record.titleParts[1]),
                          static_cast<int>(record.titleParts[2])}));
    // Outside the ranked modes a streak of, say, 5 is passed on as 0.
    card.SetWinStreak(IsRankedMode(GetBattleProgressData()->requestedKind) ? record.winStreak : 0);
    // A computer player gets a fixed icon in place of the crew in the record.
    if (computer)
        card.SetCrewByName(kComputerCrewIcon);
    else
        card.SetCrew(record.crewId, record.crewExp);
    card.SetArenaRank(record.arenaRank);
    card.SetTitles(record.creatorItemMask);
    if (!computer) {
        gamedata::RadarMap radar;
        // The record keeps the radar as an array and the card wants a map, so array position n
        // must be the axis whose enum number is n.
        for (int axis = 0; axis < gamedata::kRadarAxisCount; ++axis)
            radar[static_cast<RadarAxis>(axis)] = record.radar[axis];
        card.SetRadar(radar);
    }
    // Team 0 means none, and SetProTeam is then not called.
    if (const std::int32_t team = GetDisplayTeam(record.proTeamId, record.supportTeamId); team != 0)
        card.SetProTeam(team, IsSupporterOnly(record.proTeamId, record.supportTeamId));
    // Clears the mark, so a skip shown for an earlier player does not pass to the new one.
    card.SetSkipVisible(false);
    card.StartNameRoulette();
}

// The range test comes first and stops the card lookup; a number outside the cards counts as not
// filled.
bool ArenaMatchMakeComponent::IsPlayerCardFilled(int number) const {
    return number >= 0 && number < kPlayerCards && m_view->GetCard(number).GetState() != PlayerCardState::Searching;
}

void ArenaMatchMakeComponent::ShowRankChance(RankChange change) {
    // There may be no window for this change, in which case nothing plays.
    if (QZ2D::CLayer* window = m_view->GetChanceWindow(change)) {
        window->SetPlayRate(1.0f);
        window->Play(true);
    }
}

void ArenaMatchMakeComponent::SetRankChangeIcon(int number, RankChange change) const {
    if (number >= 0 && number < kPlayerCards)
        m_view->GetCard(number).SetRankChangeIcon(static_cast<std::uint32_t>(change), true);
}

void ArenaMatchMakeComponent::StartStatusExchange() {
    // Uses the second runner, so the exchange goes on while the main runner moves between search,
    // vote and draw.
    m_statusRunner.ChangeState(&ArenaMatchMakeComponent::StateStatusExchange);
}

void ArenaMatchMakeComponent::StartRuleVote() {
    m_runner.ChangeState(&ArenaMatchMakeComponent::StateRuleVote);
}

void ArenaMatchMakeComponent::StartTurnDraw(std::uint32_t ownTurnOrder) {
    // Stored before the switch because StateTurnDraw reads it later, when the result page opens.
    m_ownTurnOrder = ownTurnOrder;
    m_runner.ChangeState(&ArenaMatchMakeComponent::StateTurnDraw);
}

// Just the states change. Results such as the vote, the own rule and the skip flags can still be
// read afterwards.
void ArenaMatchMakeComponent::Stop() {
    m_runner.ChangeState(&ArenaMatchMakeComponent::StateIdle);
    m_statusRunner.ChangeState(&ArenaMatchMakeComponent::StateIdle);
}

void ArenaMatchMakeComponent::StateSearch() {
    RunRulePanel();
    // Runs before SummariseSkips, so the player's own press counts in the same frame.
    TakeSkip();
    m_view->ShowMatchText(m_voteEnabled ? 1 : 0, m_unranked);
    // Status records are stored by seat. When the own seat moves, say from 2 to 1, the old records
    // no longer fit, so the table is emptied. The memo starts at -1, which no seat equals, so the
    // first matching empties it too.
    if (m_matching && GetOwnSeat(*m_matching) != m_ownSeatMemo) {
        m_status = {};
        m_ownSeatMemo = GetOwnSeat(*m_matching);
    }
    SummariseSkips();
    if (IOUtility::IsTenKeyTriggered(kDetailKey)) {
        m_detailShown = !m_detailShown;
        for (int card = 0; card < kPlayerCards; ++card)
            m_view->GetCard(card).SetLocationHidden(m_detailShown);
    }
}

void ArenaMatchMakeComponent::RunRulePanel() {
    // Read before the switch, so it speaks of the step about to run and not of one chosen further
    // down.
    const bool first = m_runner.IsFirstFrameOfStep();
    ArenaVoteRuleSelectWindow& window = m_view->GetRuleWindow();
    switch (m_runner.GetStep<SearchStep>()) {
        case SearchStep::Idle:
            if (m_voteEnabled && !m_searchFinished && IOUtility::IsBothFxTriggered()) {
                window.PlayWindowInOut(WindowMotion::In);
                m_rulePanelOpen = true;
                m_runner.ChangeStep(SearchStep::Opening);
            }
            break;
        case SearchStep::Opening:
            if (first)
                CtrlSound::Play(Sound::Bank::TransitionIn, 5);
            // No time is left to choose, so the Choosing and Deciding steps are passed over and
            // m_ownRule stays as it is.
            if (m_searchFinished)
                m_runner.ChangeStep(SearchStep::Closing);
            else if (m_runner.GetMsInStep() >= kPanelStepMs)
                m_runner.ChangeStep(SearchStep::Choosing);
            break;
        case SearchStep::Choosing:
            // The end of the search confirms the rule in hand just as the player's buttons do.
            if (m_searchFinished || IOUtility::IsBothFxTriggered() || IOUtility::IsTriggered(IO::Switch::Start))
                m_runner.ChangeStep(SearchStep::Deciding);
            else
                ChooseRule(IOUtility::GetKnobDelta(IO::Knob::Right) + IOUtility::GetKnobDelta(IO::Knob::Left));
            break;
        case SearchStep::Deciding:
            if (first) {
                // The last argument is true here and false while the rule is still being chosen,
                // which sets a decided rule apart.
                window.ShowRule(static_cast<MatchRule>(m_ownRule), true);
                CtrlSound::Play(System, 205);
            } else if (m_runner.GetMsInStep() >= kPanelStepMs) {
                m_runner.ChangeStep(SearchStep::Closing);
            }
            break;
        case SearchStep::Closing:
            if (first) {
                window.PlayWindowInOut(WindowMotion::Out);
                // Cleared as the window starts to leave, not when the closing time is over.
                m_rulePanelOpen = false;
                CtrlSound::Play(Sound::Bank::TransitionOut, 4);
            } else if (m_runner.GetMsInStep() >= kPanelStepMs) {
                m_runner.ChangeStep(SearchStep::Idle);
            }
            break;
    }
}

void ArenaMatchMakeComponent::ChooseRule(int delta) {
    if (!m_voteEnabled || delta == 0)
        return;
    // The list runs from the point rule (0) to the score rule (1); a turn to the left moves down it.
    const int position = m_ownRule == static_cast<std::uint32_t>(MatchRule::Point) ? 0 : 1;
    // One step at most, however far the knob turns: from the point rule, a delta of -3 gives 3,
    // held to 1, the score rule. A delta of 2 gives -2, held to 0, so nothing moves and no sound
    // plays.
    const int moved = std::clamp(position - delta, 0, 1);
    if (moved == position)
        return;
    CtrlSound::Play(System, 195);
    m_ownRule = static_cast<std::uint32_t>(moved == 0 ? MatchRule::Point : MatchRule::Score);
    m_view->ShowRuleMark(static_cast<MatchRule>(m_ownRule));
    m_view->GetRuleWindow().ShowRule(static_cast<MatchRule>(m_ownRule), false);
}

void ArenaMatchMakeComponent::TakeSkip() {
    // The time runs from the start of the search state. Once m_skip is set, further presses do
    // nothing until ShowSearch clears it.
    if (m_runner.GetMsInState() <= kSkipAfterMs || m_skip || m_skipLock || !IOUtility::IsTriggered(IO::Switch::Start))
        return;
    const int members = m_matching ? m_matching->memberCount : 1;
    // Alone, a player can skip just an unranked search; a ranked one needs a second member first.
    if (!m_unranked && members <= 1)
        return;
    m_skip = true;
    m_view->GetCard(0).SetSkipVisible(true);
    CtrlSound::Play(System, 40);
}

void ArenaMatchMakeComponent::SummariseSkips() {
    const int members = m_matching ? m_matching->memberCount : 1;
    // With nobody else to ask, the player's own wish is both all and any.
    if (m_unranked && members <= 1) {
        m_allSkip = m_anySkip = m_skip;
        return;
    }
    // Also guards the loop below: a null matching counts as one member and has returned by now, so
    // m_matching can be used freely.
    if (members < 2) {
        m_allSkip = m_anySkip = false;
        return;
    }
    // Starts true and falls at the first joined member who has not skipped. With three members of
    // whom two have skipped, all ends false and any true.
    bool all = true;
    bool any = false;
    for (int seat = 0; seat < kPlayerCards; ++seat) {
        if (!m_matching->IsMemberJoined(static_cast<std::uint32_t>(seat)))
            continue;
        // The own skip comes straight from m_skip, so it does not depend on a record in the status
        // table.
        const bool skipped = seat == GetOwnSeat(*m_matching) ? m_skip : m_status[seat].skip != 0;
        all = all && skipped;
        any = any || skipped;
    }
    m_allSkip = all;
    m_anySkip = any;
}

void ArenaMatchMakeComponent::StateTurnDraw() {
    ArenaVoteWindow& window = m_view->GetVoteWindow();
    if (m_runner.IsFirstFrameOfState()) {
        // The flag still holds true from the start or from an earlier draw, so it must fall before
        // the caller can wait for this one.
        m_drawFinished = false;
        window.PlayWindowInOut(WindowMotion::In);
        // Page 0 gets no turn order; the result is held back until the Shown step.
        window.ShowDrawPage(0, std::nullopt);
        CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, true);
    }
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<DrawStep>()) {
        case DrawStep::Drawing:
            if (m_runner.GetMsInStep() >= kDrawWaitMs)
                m_runner.ChangeStep(DrawStep::Shown);
            break;
        case DrawStep::Shown:
            if (first) {
                window.ShowDrawPage(1, m_ownTurnOrder);
                // The hum was started as a loop in the first frame, so it has to be stopped by
                // hand before the result sounds.
                CtrlSound::Stop(Sound::Bank::Loop, Sound::kWaitingHum);
                CtrlSound::Play(System, 194);
                // The branch for the first frame excludes the time test, so the result page is up
                // before its time can run out. From start to end the draw takes at least 1001 +
                // 4001 = 5002 ms.
                CtrlSound::Play(System, 188);
            } else if (m_runner.GetMsInStep() >= kDrawShownMs) {
                window.PlayWindowInOut(WindowMotion::Out);
                m_runner.ChangeStep(DrawStep::Done);
            }
            break;
        case DrawStep::Done:
            // Set before the runner goes idle, since this state does not run again to report the
            // end.
            m_drawFinished = true;
            m_runner.ChangeState(&ArenaMatchMakeComponent::StateIdle);
            break;
    }
}

}  // namespace Arena
