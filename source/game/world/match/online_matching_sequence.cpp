/*
 * Leads the match of a track from the search for members to the end of play, in steps that Update
 * runs once per call. Start picks the session and enters the first step. Members then come from a
 * fixed online group or from recruiting, computer players take the hosts set aside for them, and
 * after a short pause the cabinets synchronise and play. A second state machine, started and
 * halted by these steps, exchanges progress records; both work on the same member map, progress
 * table and session pointer. With two or more members the sync step waits until SetPlayResult has
 * been called after Start.
 */
#include "game/world/match/online_matching_sequence.h"

#include <algorithm>

#include "assets/sound/chat_stamp_voice_player.h"
#include "chart/model/fumen_data.h"
#include "chart/model/fumen_records.h"
#include "game/core/events/match_events.h"
#include "game/core/input/game_input.h"
#include "game/core/playback/bot_updater.h"
#include "game/core/scoring/play_result.h"
#include "game/core/time/game_timer.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/music/cabinet_hiscore_rank.h"
#include "gamedata/registry.h"
#include "gamedata/rules/titles.h"
#include "host/zel/time.h"
#include "network/peer/endpoints.h"
#include "network/peer/network_system.h"
#include "platform/math/random.h"
#include "sound/ctrl_sound.h"

namespace Game {
namespace {

// The first entry waits as long as recruiting may last, 45 s like kRecruitUntilMs; a repeated one
// waits 5 s, the same as kRepostPeriodMs.
constexpr std::uint32_t kEntrySeconds = 45;
constexpr std::uint32_t kRepostSeconds = 5;
constexpr int kMemberLimit = kMatchHostCount;
constexpr std::uint32_t kEntryFilter = CNetworkSystem::kNoEntryKind;

// Measured from the start of the step, not of the state. A repeated entry restarts the recruit
// step, so a skip then needs another 2 s before it is taken.
constexpr std::uint32_t kOnlineSkipFromMs = 1000;
constexpr std::uint32_t kRecruitSkipFromMs = 2000;
constexpr std::uint32_t kRepostPeriodMs = 5000;
// Measured over the whole matching state, across repeated entries. An entry of 5 s posted just
// before 40 s runs out just before kRecruitUntilMs.
constexpr std::uint32_t kRepostUntilMs = 40000;
constexpr std::uint32_t kRecruitUntilMs = 45000;
// The last way out of recruiting, for a network state that neither completes nor fails after
// recruitment was closed at 45 s.
constexpr std::uint32_t kMatchingAtMostMs = 60000;
// How long the matched step lasts when members were found by recruiting; a player with no other
// member does not wait at all.
constexpr std::uint32_t kAloneMatchedMs = 2000;
constexpr std::uint32_t kOnlineMatchedMs = 8000;
constexpr std::uint32_t kWaitOthersMs = 20000;
constexpr int kSyncTimeoutFrames = 2400;

constexpr std::uint8_t kSentMatchState = 255;
// Highest index into the chart paths and levels of the setup; a record with difficulty 5 is played
// as chart 4.
constexpr int kLastChart = 4;
// Skill of a computer player without a member record, as a share of the chart level: level 18
// gives 16.2.
constexpr float kUnmatchedBotShare = 0.9f;
// Turns the stored whole number into a skill on the scale of chart levels: 15500 becomes 15.5.
constexpr float kKelvancePerSkill = 1000.0f;

struct SoundId {
    int bank;
    int index;
};
constexpr SoundId kHexadicLoop = {Sound::Bank::ZudaRozud, 18};
constexpr SoundId kOnlineLoop = {Sound::Bank::MenuMusic, 12};
constexpr SoundId kMatchingLoop = {Sound::Bank::MenuMusic, 5};
constexpr SoundId kMemberJoined = {Sound::Bank::System, 43};
constexpr SoundId kSkipSound = {Sound::Bank::System, 40};
constexpr SoundId kReactionSound = {Sound::Bank::System, 39};
constexpr SoundId kSyncSound = {Sound::Bank::System, 42};
constexpr SoundId kSettledSound = {Sound::Bank::Big, 4};

void Play(SoundId sound, bool loop = false) {
    CtrlSound::Play(sound.bank, sound.index, loop);
}

/// Kinds 0, 4 and 8 are matched in the shop, whatever the settings table says.
bool IsShopMatching(int kind) {
    return IsLocalMatchMode(static_cast<ArenaMatchingMode>(kind));
}

// A pro team wins over a supported team. With pro team 3 and supported team 7 the logo is 3 and
// the member is no supporter; with pro team 0 and supported team 7 the logo is 7 and the member is
// one.
Event::RivalJoined MakeJoinEvent(int hostId, const gamedata::PlayerDisplayData& record, bool computer) {
    const bool supporter = record.proTeamId == 0 && record.supportTeamId != 0;
    return {
        .playerId = hostId,
        .appealCardId = record.appealCardId,
        .name = record.name,
        .location = record.location,
        .appealTitle = BuildTitleMarkup({static_cast<int>(record.titleParts[0]), static_cast<int>(record.titleParts[1]),
                                         static_cast<int>(record.titleParts[2])}),
        .difficulty = record.difficulty,
        .skillLevel = static_cast<std::int8_t>(record.skillLevel),
        .skillNameId = static_cast<std::int8_t>(record.skillNameId),
        .skillType = record.skillType,
        .skillClearLevel = record.skillMedal,
        .crewId = record.crewId,
        .crewVariant = record.crewExp,
        .cabinetHiscoreRank = record.hiscoreRank,
        .creatorItemMask = record.creatorItemMask,
        .gauge = GaugeTypeToKindLevel(record.gaugeType),
        .kelvance = static_cast<std::int32_t>(record.kelvance),
        .arenaRank = record.arenaRank,
        .isComputer = computer,
        .teamLogoId = record.proTeamId != 0 ? record.proTeamId : record.supportTeamId,
        .isSupporter = supporter};
}

}  // namespace

// The network is read from m_links, since the parameter has already been moved from; this relies
// on m_links being declared before m_network and m_events. The session points to the online info
// until Start chooses, so the queries have a session to read before that. There is one voice
// player for each possible host id, which lets the exchange use m_voices without a null test.
GameOnlineMatchingSequence::GameOnlineMatchingSequence(MatchingSetup setup, Links links)
    : m_setup(std::move(setup)),
      m_links(std::move(links)),
      m_network(m_links.network ? m_links.network : &network::GetNetworkSystem()),
      m_events(m_links.events) {
    m_matching.Start(this, &GameOnlineMatchingSequence::StateIdle);
    m_exchange.Start(this, &GameOnlineMatchingSequence::StateIdle);
    ResetTable();
    m_session = &m_network->GetOnlineInfo();
    for (int host = 0; host < kMatchHostCount; ++host)
        m_voices[host] = ChatStampVoicePlayer::Create();
}

// Stop may still call the network system, so that system has to outlive this object.
GameOnlineMatchingSequence::~GameOnlineMatchingSequence() {
    Stop();
}

// The matching runs before the exchange, so a member added or a skip requested in this call
// already counts in the records and ranks that the exchange makes in the same call.
void GameOnlineMatchingSequence::Update() {
    m_matching.Update();
    m_exchange.Update();
    for (const auto& [host, voice] : m_voices)
        voice->Update();
}

// Clears the flag of an attached result, so SetPlayResult has to come after Start; a result
// attached earlier does not let BeginSync go on with two or more members. Members and table are
// cleared one step later, in EnterMatching.
void GameOnlineMatchingSequence::Start() {
    m_skipRequested = m_resultAttached = m_matchingFinished = m_syncStarted = false;
    m_reactionsEnabled = true;
    // The shop's own session is used only for a fixed group whose kind is matched in the shop.
    // Recruited matches use the online session whatever the kind.
    const bool shop = m_setup.online && IsShopMatching(m_setup.matchingKind);
    m_session = shop ? &m_network->GetLocalInfo() : &m_network->GetOnlineInfo();
    m_matching.ChangeState(&GameOnlineMatchingSequence::StateMatching, MatchStep::Enter);
}

// Ends the recruiting only where this sequence began it; a group fixed beforehand is left alone.
// The finished and sync flags end up true, as they are before the first Start, so a caller that
// polls them is not held up by a stopped sequence. Resetting the clock lets the next match count
// from zero.
void GameOnlineMatchingSequence::Stop() {
    if (!m_setup.online)
        m_network->FinishOnlineMatching();
    m_matching.ChangeState(&GameOnlineMatchingSequence::StateIdle);
    m_exchange.ChangeState(&GameOnlineMatchingSequence::StateIdle);
    m_clock = {};
    m_skipRequested = m_resultAttached = m_sendNow = m_reactionsEnabled = false;
    m_matchingFinished = m_syncStarted = true;
}

// Without a session the machine's own UTC time is used, cut to whole seconds: 1500 ms gives 1. In
// a session the agreed time is returned, and nothing until it is valid, so the caller has to ask
// again.
std::optional<std::uint32_t> GameOnlineMatchingSequence::GetSessionTimestamp() const {
    if (!HasSession())
        return static_cast<std::uint32_t>(zel_time_now_msec(ZelClock::Utc) / 1000);
    return m_session->matchingTimeValid ? std::optional(m_session->matchingTime) : std::nullopt;
}

bool GameOnlineMatchingSequence::ShouldRunBots() const {
    if (m_setup.aiHostIds.empty())
        return false;
    // In a session the host alone runs the computer players; the guests get their records through
    // the table that the host sends.
    return !HasSession() || m_session->isHost;
}

// Fills the empty entries that AddBotHosts made, so it has an effect only after that step. A bot
// that is a member plays the chart of its record, at the level the setup gives for that chart; any
// other takes the level being played and the share in kUnmatchedBotShare.
void GameOnlineMatchingSequence::CreateBots(IGameFumenBotUpdater& factory) {
    for (auto& [host, bot] : m_bots) {
        const auto member = m_members.find(host);
        int chart = 0;
        float level = static_cast<float>(m_setup.level);
        float skill = kUnmatchedBotShare * level;
        if (member != m_members.end()) {
            chart = std::min<int>(member->second.difficulty, kLastChart);
            level = static_cast<float>(m_setup.levels[chart]);
            // Shop matching takes the skill from the member's kelvance, the other kinds from the
            // arena rank and the chart level.
            skill = IsShopMatching(m_setup.matchingKind)
                        ? static_cast<float>(member->second.kelvance) / kKelvancePerSkill
                        : GetBotSkillOfArenaRank(member->second.arenaRank, m_setup.levels[chart]);
        }
        const BotPlan plan = PlanBot(level, skill);
        const std::int32_t target = RandomRange(plan.lowestTarget, plan.highestTarget + 1);
        bot = factory.CreatePlayer(LoadFumenData(m_setup.chartPaths[chart]), target, plan.accuracy, 0.0f);
    }
}

// Pointer and flag serve different readers: the flag releases BeginSync and lets IsDue hold
// records back, while WriteOwnRecord and KeyOf read the pointer and test it for null themselves.
void GameOnlineMatchingSequence::SetPlayResult(std::shared_ptr<const IGameFumenPlayResult> result) {
    m_result = std::move(result);
    m_resultAttached = true;
}

bool GameOnlineMatchingSequence::IsLocalMember(int hostId) const {
    // The range is tested first because the id indexes a plain member list.
    return hostId >= 0 && hostId < kMatchHostCount && m_session->members[hostId].flag;
}

// The matching steps.

void GameOnlineMatchingSequence::StateMatching() {
    // Read once, before the handler runs. The test for reactions below therefore goes by the step
    // this call began with, even when the handler has already moved on.
    const auto step = m_matching.GetStep<MatchStep>();
    switch (step) {
        case MatchStep::Enter: EnterMatching(); break;
        case MatchStep::OnlineMembers: CollectOnlineMembers(); break;
        case MatchStep::Recruit: Recruit(); break;
        case MatchStep::AddBots: AddBotHosts(); break;
        case MatchStep::Matched: SettleMembers(); break;
        case MatchStep::Sync: BeginSync(); break;
        case MatchStep::WaitSync: WaitForSync(); break;
        case MatchStep::Play: WatchPlay(); break;
        case MatchStep::WaitOthers:
            // The wait for slower members ends after 20 s, so a member that never reports its end
            // cannot hold the match here.
            if (AreAllMembersFinished() || m_matching.GetMsInStep() > kWaitOthersMs)
                GoToStep(MatchStep::Over);
            break;
        case MatchStep::Over:
            // Reactions come back on the result only once the own record says that play is over.
            if (const HostProgressRecord* own = OwnRecord())
                m_reactionsEnabled = own->Has(HostProgressRecord::kPlayOver);
            break;
    }
    // In the last step a reaction needs someone to see it, hence the count of two. TakeReactions
    // still checks m_reactionsEnabled.
    const bool reacting = step == MatchStep::OnlineMembers || step == MatchStep::Recruit ||
                          step == MatchStep::Matched || (step == MatchStep::Over && GetMemberCount() >= 2);
    if (reacting) {
        TakeReactions();
    } else {
        // Outside these steps a choice made in an earlier call must not linger.
        m_selectedEmotion.reset();
        m_selectedStamp.reset();
    }
}

// The settled sound is tied to the change itself, so each way out of the two member steps plays it
// once.
void GameOnlineMatchingSequence::GoToStep(MatchStep step) {
    if (step == MatchStep::AddBots)
        Play(kSettledSound);
    m_matching.ChangeStep(step);
}

// Prepares a new match: drops progress left in the inbox, empties members and table, starts the
// loop music, and branches to fixed members or to recruiting.
void GameOnlineMatchingSequence::EnterMatching() {
    CRecvDataManager& inbox = m_network->GetInbox();
    // Progress from an earlier match could carry a later time than the table that is reset below
    // and would then be accepted as new. Member records are not dropped here, because another
    // cabinet may have sent its record before this one reached the step, and CollectOnlineMembers
    // still needs it.
    for (const network::P2PMessage type :
         {network::P2PMessage::PlayRecordReliable, network::P2PMessage::PlayTableReliable,
          network::P2PMessage::PlayRecord, network::P2PMessage::PlayTable})
        inbox.Clear(type);
    m_members.clear();
    ResetTable();
    // A running clock is kept. Receivers accept a record only when its time is later than the
    // stored one, so a clock that jumped back would make them ignore this cabinet.
    if (!m_clock.running)
        m_clock = {.start = zel::Now(), .accumulated = m_clock.accumulated, .running = true};
    m_syncStarted = false;
    m_reactionsEnabled = true;
    // BeginSync repeats this choice to fade the same loop; change both together, or the wrong loop
    // is faded and this one plays on.
    if (m_setup.gauge.kind == GaugeKind::HexadicRate)
        Play(kHexadicLoop, true);
    else
        Play(m_setup.online ? kOnlineLoop : kMatchingLoop, true);

    if (m_setup.online)
        return GoToStep(MatchStep::OnlineMembers);
    PostEntry(kEntrySeconds);
    GoToStep(MatchStep::Recruit);
}

// An entry is join-only unless both own endpoints are known and the gauge is Normal or backed up.
// A HexadicRate gauge without backup gives a join-only entry, and so does a missing local endpoint
// with any gauge.
void GameOnlineMatchingSequence::PostEntry(std::uint32_t waitSeconds) {
    const bool plainGauge = m_setup.gauge.kind == GaugeKind::Normal || m_setup.backupGauge;
    const bool addressed = network::GetOwnGlobalEndpoint().IsSet() && network::GetOwnLocalEndpoint().IsSet();
    const bool joinOnly = !(plainGauge && addressed);
    m_network->StartOnlineMatching(BuildOwnRecord(), static_cast<std::uint32_t>(m_setup.musicId), waitSeconds,
                                   kMemberLimit, joinOnly, kEntryFilter);
}

// Swaps member records within a group whose host ids are already fixed. The step ends once every
// joined host has a member entry; a skip requested here is only remembered and sent on.
void GameOnlineMatchingSequence::CollectOnlineMembers() {
    if (m_matching.IsFirstFrameOfStep()) {
        const gamedata::PlayerDisplayData own = BuildOwnRecord();
        std::string payload = platform::ToWire(own);
        // The host id follows the record as 16 bits, since the record itself does not tell the
        // receiver which place it belongs to.
        payload += platform::ToWire(static_cast<std::uint16_t>(m_setup.ownOnlineHostId));
        m_network->SendToAll(network::P2PMessage::PlayMemberRecord, payload);
        m_session->SetMemberRecord(static_cast<std::uint32_t>(m_setup.ownOnlineHostId), own);
        StartExchange();
        // The own member is entered directly, without the event and sound that announce a rival.
        m_ownHost = m_setup.ownOnlineHostId;
        m_members[m_ownHost] = own;
    }
    if (m_matching.GetMsInStep() >= kOnlineSkipFromMs)
        CheckSkip();

    // Has to equal the size of a record on the wire, because the host id is read right behind it.
    // If the record changes its size, this number must follow.
    constexpr std::size_t kRecordSize = 160;
    while (const auto message = m_network->GetInbox().Pop(network::P2PMessage::PlayMemberRecord)) {
        const auto record = platform::FromWire<gamedata::PlayerDisplayData>(message->payload);
        const auto host = platform::FromWire<std::uint16_t>(std::string_view(message->payload).substr(kRecordSize));
        // A record for a place that the session does not list as joined is dropped.
        if (!m_session->IsMemberJoined(host))
            continue;
        // A second record from the same host renews the session's copy but neither replaces the
        // member entry nor announces the host again.
        m_session->SetMemberRecord(host, record);
        if (!m_members.contains(host))
            AddMember(host, m_session->GetMemberRecord(host), false);
    }
    // One joined host without a record keeps the step going, and the next call looks again.
    for (int host = 0; host < kMatchHostCount; ++host) {
        if (m_session->IsMemberJoined(static_cast<std::uint32_t>(host)) && !m_members.contains(host))
            return;
    }
    GoToStep(MatchStep::AddBots);
}

// Follows the session while members come and go, and ends with AddBots. The time in the step
// counts from the latest entry, the time in the state from the start of the matching.
void GameOnlineMatchingSequence::Recruit() {
    // The exchange already runs while recruiting, which is how skip requests and reactions reach
    // the others. A repeated entry makes this a first frame again and lets the exchange choose its
    // role anew.
    if (m_matching.IsFirstFrameOfStep())
        StartExchange();
    if (m_matching.GetMsInStep() >= kRecruitSkipFromMs)
        CheckSkip();

    const network::MatchingState state = m_network->GetOnlineMatchingState();
    // Joining another cabinet's session can change the own id, say from 0 to 2. Members and
    // progress were filed under the old numbering, so both are dropped and built up again from the
    // new session.
    if (static_cast<int>(m_session->peerId) != m_ownHost) {
        m_ownHost = m_session->peerId;
        m_members.clear();
        ResetTable();
    }
    // Until a second member joins, the map may stay empty, without even the own entry; the skip
    // test and BeginSync both allow for that.
    if (m_session->memberCount > 1) {
        for (int host = 0; host < kMatchHostCount; ++host) {
            const bool joined = IsJoined(host);
            if (joined && !m_members.contains(host))
                AddMember(host, m_session->GetMemberRecord(static_cast<std::uint32_t>(host)), false);
            else if (!joined)
                m_members.erase(host);
        }
    }
    // Runs in each call while the condition holds. The forced send goes out at once and reliably,
    // so the others learn of the skip without waiting for the next period.
    if (IsEveryJoinedMemberSkipping() || m_matching.GetMsInState() >= kRecruitUntilMs) {
        m_sendNow = true;
        m_network->CloseRecruitment();
    }

    const std::uint32_t inStep = m_matching.GetMsInStep();
    switch (state) {
        case network::MatchingState::None:
        case network::MatchingState::Failed:
        case network::MatchingState::CompleteAlone:
            // Nobody was found or the entry failed. A skip, or 40 s in the state, gives up the
            // search. Otherwise the entry is posted again once the step is 5 s old: a failure
            // after 12 s posts at once, and the next attempt comes at 17 s at the earliest.
            if (m_skipRequested || m_matching.GetMsInState() >= kRepostUntilMs)
                return GoToStep(MatchStep::AddBots);
            if (inStep >= kRepostPeriodMs) {
                PostEntry(kRepostSeconds);
                m_matching.ChangeStep(MatchStep::Recruit);
            }
            break;
        case network::MatchingState::Complete: GoToStep(MatchStep::AddBots); break;
        default:
            // While the network is still at work, a skip acts only through the closing of the
            // recruitment above; the step itself waits for a final state or for 60 s.
            if (m_matching.GetMsInState() >= kMatchingAtMostMs)
                GoToStep(MatchStep::AddBots);
            break;
    }
}

// With no members yet, the own wish decides. Otherwise one joined host that has not asked is
// enough to say no: with hosts 0 and 1 joined and only 0 skipping, the result is false.
bool GameOnlineMatchingSequence::IsEveryJoinedMemberSkipping() const {
    if (m_members.empty())
        return m_skipRequested;
    bool all = true;
    for (int host = 0; host < kMatchHostCount; ++host) {
        if (!IsJoined(host))
            continue;
        // The own wish is read from the flag, because the exchange copies it into the table only
        // later in the same update.
        all &= host == m_ownHost ? m_skipRequested : m_table[host].Has(HostProgressRecord::kSkipRequested);
    }
    return all;
}

// Works in two passes over the hosts set aside for computer players: the first completes the
// session's records, the second reads them back and makes members of them. Ids out of range and
// places already taken are passed over, and an id listed twice is added once, since the first time
// makes it a member.
void GameOnlineMatchingSequence::AddBotHosts() {
    const auto isNew = [this](int host) { return !m_members.contains(host) && host != m_ownHost; };
    for (const int host : m_setup.aiHostIds) {
        if (!isNew(host) || host < 0 || host >= kMatchHostCount)
            continue;
        gamedata::PlayerDisplayData record = m_session->GetMemberRecord(static_cast<std::uint32_t>(host));
        if (!m_session->IsMemberJoined(static_cast<std::uint32_t>(host))) {
            // In a session the difficulty comes from host 0, so cabinets holding the same record
            // for that host arrive at the same value; without one the own difficulty is used.
            const int difficulty = HasSession() ? m_session->GetMemberRecord(0).difficulty : m_setup.difficulty;
            record.difficulty = static_cast<std::uint8_t>(difficulty);
            m_session->SetMemberRecord(static_cast<std::uint32_t>(host), record);
        }
    }
    for (const int host : m_setup.aiHostIds) {
        if (!isNew(host) || host < 0 || host >= kMatchHostCount)
            continue;
        gamedata::PlayerDisplayData record = m_session->GetMemberRecord(static_cast<std::uint32_t>(host));
        // The empty entry already marks the host as a computer player for IsBotHost; CreateBots
        // puts the player in later.
        m_bots[host] = nullptr;
        // Changes only the copy that goes into the member map; the session's record keeps its
        // difficulty.
        if (IsShopMatching(m_setup.matchingKind))
            record.difficulty = static_cast<std::uint8_t>(m_setup.difficulty);
        AddMember(host, record, true);
    }
    m_hasBots = !m_bots.empty();
    m_matching.ChangeStep(MatchStep::Matched);
}

// Shows the settled members for a while before the sync. After recruiting, a lone player goes on
// at once and a group after 2 s; a fixed group stays until all have skipped or 8 s have passed,
// with skips taken from 1 s on.
void GameOnlineMatchingSequence::SettleMembers() {
    const std::uint32_t inStep = m_matching.GetMsInStep();
    bool goOn = false;
    if (!m_setup.online) {
        goOn = GetMemberCount() <= 1 || inStep >= kAloneMatchedMs;
    } else {
        if (inStep >= kOnlineSkipFromMs)
            CheckSkip();
        const bool alone = m_session->memberCount < 2 || m_members.empty();
        goOn = (alone ? m_skipRequested : IsEveryJoinedMemberSkipping()) || inStep >= kOnlineMatchedMs;
    }
    if (!goOn)
        return;
    // Besides ending the reactions, this lets IsDue start holding back rivals' records once a
    // result is attached.
    m_reactionsEnabled = false;
    m_matchingFinished = true;
    m_matching.ChangeStep(MatchStep::Sync);
}

// Stays in this step over several calls when there are rivals, until the result is attached; the
// music fades only in the first of them.
void GameOnlineMatchingSequence::BeginSync() {
    if (m_matching.IsFirstFrameOfStep()) {
        const SoundId loop = m_setup.gauge.kind == GaugeKind::HexadicRate ? kHexadicLoop
                             : m_setup.online                             ? kOnlineLoop
                                                                          : kMatchingLoop;
        CtrlSound::FadeDown(loop.bank, loop.index);
        Play(kSyncSound);
        // Computer players alone do not make a member of the own cabinet.
        if (!m_members.contains(m_ownHost))
            m_members[m_ownHost] = BuildOwnRecord();
    }
    // The own entry was added above for this count and for OwnRecord. One computer player then
    // makes two members, whereas without the entry it would pass for a lone player and WatchPlay
    // would never find an own record.
    if (GetMemberCount() < 2) {
        m_syncStarted = true;
        return m_matching.ChangeStep(MatchStep::Play);
    }
    // The sync must not begin before this cabinet has a result to report from.
    if (!m_resultAttached)
        return;
    // No progress is sent or read during the sync. StartExchange resumes it afterwards and chooses
    // the role again.
    m_exchange.ChangeState(&GameOnlineMatchingSequence::StateIdle);
    m_network->StartSync(kSyncTimeoutFrames);
    // The sync may be done at once, and then the waiting step is left out.
    if (!m_network->IsSyncDone())
        return m_matching.ChangeStep(MatchStep::WaitSync);
    StartExchange();
    m_syncStarted = true;
    m_matching.ChangeStep(MatchStep::Play);
}

// Finishes what BeginSync does when the sync is done at once. It keeps no time limit of its own;
// kSyncTimeoutFrames was handed to StartSync.
void GameOnlineMatchingSequence::WaitForSync() {
    if (!m_network->IsSyncDone())
        return;
    StartExchange();
    m_syncStarted = true;
    m_matching.ChangeStep(MatchStep::Play);
}

// The end of play depends on the setup: a fixed group waits for all its members, waitForOnline for
// those in the online session, and otherwise the own end is enough.
void GameOnlineMatchingSequence::WatchPlay() {
    const HostProgressRecord* own = OwnRecord();
    if (!own)
        return;
    bool over = false;
    if (m_setup.online)
        over = AreAllMembersFinished();
    else if (m_setup.waitForOnline)
        over = AreAllOnlineMembersFinished();
    else
        over = own->Has(HostProgressRecord::kPlayOver);
    if (over)
        m_matching.ChangeStep(MatchStep::WaitOthers);
}

// Begins with the choice of role each time, since the session may have made another cabinet the
// host in the meantime.
void GameOnlineMatchingSequence::StartExchange() {
    m_exchange.ChangeState(&GameOnlineMatchingSequence::StateExchange, ExchangeStep::ChooseRole);
}

// Skips and reactions.

void GameOnlineMatchingSequence::CheckSkip() {
    const auto& input = m_links.input;
    if (m_skipRequested || !input || !input->IsButtonActive(kLaneFxL) || !input->IsButtonActive(kLaneFxR))
        return;
    m_skipRequested = true;
    Push(Event::SkipRequest{.isOwn = true, .playerId = m_ownHost});
    Play(kSkipSound);
}

// Turns the buttons into at most one reaction per call. A stamp goes before an emotion.
void GameOnlineMatchingSequence::TakeReactions() {
    m_selectedEmotion.reset();
    m_selectedStamp.reset();
    const auto& input = m_links.input;
    if (!m_reactionsEnabled || !input)
        return;
    const auto pressed = [&](int lane) { return !input->GetPressTimes(lane).empty(); };

    // The held FX button selects the palette; with both held the left one wins and palette 0 is
    // used.
    std::optional<int> palette;
    if (input->IsButtonActive(kLaneFxL))
        palette = 0;
    else if (input->IsButtonActive(kLaneFxR))
        palette = 1;
    if (palette) {
        const auto stamps = m_setup.stampPalettes.find(*palette);
        // The first pressed lane that holds a stamp; the palette has entries only for stamps that the catalogue knows.
        for (int lane = kLaneBtA; lane <= kLaneBtD && stamps != m_setup.stampPalettes.end(); ++lane) {
            const auto stamp = stamps->second.find(lane);
            if (pressed(lane) && stamp != stamps->second.end()) {
                m_selectedStamp = stamp->second;
                break;
            }
        }
    }
    // Also reached with an FX button held when the pressed lane has no stamp in that palette, so
    // the press still gives an emotion. Lane kLaneBtA gives index 0.
    if (!m_selectedStamp) {
        for (int lane = kLaneBtA; lane <= kLaneBtD; ++lane) {
            if (pressed(lane)) {
                m_selectedEmotion = lane - kLaneBtA;
                break;
            }
        }
    }
    if (m_selectedEmotion)
        SendEmotion(*m_selectedEmotion);
    if (m_selectedStamp)
        SendStamp(*m_selectedStamp);
}

// Leaves the emotion in the own record, where the exchange picks it up; nothing is sent from here.
// Without an own record it is shown on this cabinet alone.
void GameOnlineMatchingSequence::SendEmotion(int index) {
    if (HostProgressRecord* own = OwnRecord())
        own->emotion = static_cast<std::int8_t>(index);
    Push(Event::Emotion{.isOwn = true, .playerId = m_ownHost, .index = index});
    Play(kReactionSound);
}

void GameOnlineMatchingSequence::SendStamp(StampKey key) {
    if (const auto voice = m_voices.find(m_ownHost); voice != m_voices.end())
        voice->second->Play(key);
    Play(kReactionSound);
    // A key without a value goes out as 0. The value stays in the record until a reliable send has
    // carried it.
    if (HostProgressRecord* own = OwnRecord())
        own->stampId = key.value_or(0);
    Push(Event::ChatStamp{.isOwn = true, .playerId = m_ownHost, .key = key});
}

// Members.

void GameOnlineMatchingSequence::AddMember(int hostId, const gamedata::PlayerDisplayData& record, bool computer) {
    m_members[hostId] = record;
    // The own entry is stored without being announced.
    if (hostId == m_ownHost)
        return;
    Push(MakeJoinEvent(hostId, record, computer));
    Play(kMemberJoined);
}

// Every place carries its own index, even with nobody in it, because guests accept a record from
// the host's table only when its id matches its place.
void GameOnlineMatchingSequence::ResetTable() {
    m_table = {};
    for (int host = 0; host < kMatchHostCount; ++host)
        m_table[host].hostId = static_cast<std::int8_t>(host);
}

// Starts from the player's stored data, or from an empty record when the setup has no source for
// it, and then overwrites what belongs to this track. The hiscore rank is looked up by the code
// already in the record.
gamedata::PlayerDisplayData GameOnlineMatchingSequence::BuildOwnRecord() const {
    gamedata::PlayerDisplayData record = m_setup.ownRecord ? m_setup.ownRecord() : gamedata::PlayerDisplayData{};
    record.difficulty = static_cast<std::uint8_t>(m_setup.difficulty);
    record.gaugeType = KindLevelToGaugeType(m_setup.gauge);
    record.matchState = kSentMatchState;
    record.hiscoreRank = static_cast<std::uint8_t>(GetCabinetHiscoreRank(record.code));
    record.backupGauge = m_setup.backupGauge;
    record.mirror = m_setup.mirror;
    record.random = m_setup.random;
    return record;
}

bool GameOnlineMatchingSequence::HasSession() const {
    return m_network->IsSessionActive();
}

bool GameOnlineMatchingSequence::IsJoined(int hostId) const {
    return m_session->IsMemberJoined(static_cast<std::uint32_t>(hostId));
}

// Null until the own host is a member, so callers have to test it. The pointer leads into m_table,
// so writes through it change what the exchange sends.
HostProgressRecord* GameOnlineMatchingSequence::OwnRecord() {
    return m_ownHost != kNoHost && m_members.contains(m_ownHost) ? &m_table[m_ownHost] : nullptr;
}

const HostProgressRecord* GameOnlineMatchingSequence::OwnRecord() const {
    // The other overload changes nothing itself, so both can share one test.
    return const_cast<GameOnlineMatchingSequence*>(this)->OwnRecord();
}

// Milliseconds since the matching began, cut to whole ones. The value orders the records of one
// cabinet and is not compared with the clock of another.
std::uint32_t GameOnlineMatchingSequence::GetClockMs() const {
    const zel::Duration now = m_clock.running ? zel::Now() - m_clock.start : zel::Duration{};
    return static_cast<std::uint32_t>((m_clock.accumulated + now) / std::chrono::milliseconds(1));
}

bool GameOnlineMatchingSequence::AreFinished(const std::function<bool(int hostId)>& counts) const {
    // Alone or without a session only the own end counts, so computer players do not delay it.
    if (GetMemberCount() < 2 || !HasSession()) {
        const HostProgressRecord* own = OwnRecord();
        return own && own->Has(HostProgressRecord::kPlayOver);
    }
    for (const auto& [host, record] : m_members) {
        // A member that the predicate rejects does not hold up the rest: with hosts 0, 1 and 2 as
        // members and 2 no longer joined, the ends of 0 and 1 are enough.
        if (counts(host) && !m_table[host].Has(HostProgressRecord::kPlayOver))
            return false;
    }
    return true;
}

// Asks the session chosen by Start, which may be the shop's.
bool GameOnlineMatchingSequence::AreAllMembersFinished() const {
    return AreFinished([this](int host) { return IsJoined(host); });
}

// Asks the online session even when the match itself runs on the shop's.
bool GameOnlineMatchingSequence::AreAllOnlineMembersFinished() const {
    const CBaseMatchingInfo& online = m_network->GetOnlineInfo();
    return AreFinished([&](int host) { return online.IsMemberJoined(static_cast<std::uint32_t>(host)); });
}

// Judges rivals by the progress delivered so far, computer players included. A Normal gauge has to
// reach the clear threshold; with any other gauge a rival counts as long as it has not failed.
bool GameOnlineMatchingSequence::IsAnyOpponentAboveBorder() const {
    for (const auto& [host, record] : m_members) {
        if (host == m_ownHost)
            continue;
        const GaugeKindLevel gauge =
            GaugeTypeToKindLevel(m_session->GetMemberRecord(static_cast<std::uint32_t>(host)).gaugeType);
        const HostProgressRecord& progress = m_table[host];
        const bool counts = gauge.kind == GaugeKind::Normal ? progress.gaugeA >= GetGaugeParams(gauge).clearThreshold
                                                            : !progress.Has(HostProgressRecord::kFailed);
        if (counts)
            return true;
    }
    return false;
}

}  // namespace Game
