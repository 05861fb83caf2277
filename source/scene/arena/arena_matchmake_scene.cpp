/*
 * Drives the matchmaking screen as a chain of state functions that m_runner calls from
 * OnSceneUpdate, each handing over with ChangeState. The usual path is initialization, an optional
 * room ID, matching, battle setup, then a vote, draw or rank chance, and the exit. m_mode carries
 * the decision between states: once it is empty, battle setup cancels instead of starting. The
 * overlay's countdown is shared as well, so a state that needs its own time limit sets it on
 * entry.
 */
#include "scene/arena/arena_matchmake_scene.h"

#include "framework/sub_monitor.h"
#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_ranks.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/rate_calculators.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "network/peer/network_system.h"
#include "platform/clock.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/shared_layer.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"

namespace Arena {
namespace {

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
using Sound::Bank::System;

constexpr const char* kLogCategory = "CMatchingSelectScene";
constexpr int kPackages[] = {214, 322};
constexpr int kWindowPackage = 322;
constexpr QZ2D::Priority kWindowPriority = 30;
constexpr QZ2D::Priority kQuestionPriority = 31;
constexpr QZ2D::Priority kBackgroundPriority = 89;
constexpr ArenaMatchMakeViewParams kViewPriorities{31, 32, 33, 34, 35};
constexpr std::uint32_t kOverlayKind = 0;

constexpr std::uint32_t kLocalSeconds = 45;
constexpr std::uint32_t kOnlineSeconds = 90;
constexpr std::uint32_t kRoomIdSeconds = 30;
constexpr std::uint32_t kNoOpponentSeconds = 10;
// A complete room ID stays on show at least this long before START may dismiss it, and past
// kRoomIdLongestMs it closes by itself. START at 500 ms does nothing, at 1001 ms it closes the
// window, and without START the window goes from 3001 ms.
constexpr std::uint32_t kRoomIdMinimumMs = 1001;
constexpr std::uint32_t kRoomIdLongestMs = 3000;
constexpr std::uint32_t kRankChanceLongestMs = 5000;
constexpr std::uint32_t kRankChanceStartMs = 3000;
constexpr std::uint32_t kExitLongestMs = 2000;
// TakeRoomIdKey reads this key number as delete. The pad's void key is mapped onto it, so both key
// sources share one path.
constexpr int kDeleteKey = 12;
constexpr std::uint32_t kMsPerSecond = 1000;

// Takes eight strings in this order: the headline, the six digits and the footer. DrawRoomIdWindow
// must pass exactly as many.
constexpr const char* kRoomIdFormat =
    "[ds:2][dsc:44333333][f:12][sz:22][c:E0E0E0][br:12][center:]%s[br:12][br:12][f:11][sz:64][[ [tt:22]%s %s %s %s "
    "%s %s[/tt] [sx:30] [/sx]][f:12][sz:22][br:12][br:12][c:ff6]%s[/c]";

// The steps run in this order and never go back. Opening lasts a single frame; the wait for the
// window's opening animation is in Opened, and the wait for its closing animation in Closed.
enum class RoomIdStep { Opening, Opened, Typing, Closing, Closed };
enum class QuestionStep { Waiting, Answered };

void PlaySound(int index, bool loop = false) {
    CtrlSound::Play(System, index, loop);
}

/// The play mode goes back to a normal play.
void ClearPlayMode() {
    CreditState& credit = gamedata::GetCreditState();
    // Read before startType is overwritten below. The two standard battle starts fall back to
    // Standard, the light ones to Light.
    const bool standard = credit.startType == gamedata::StartType::ArenaStandard ||
                          credit.startType == gamedata::StartType::SingleStandard;
    credit.gameMode = gamedata::GameMode::Normal;
    credit.startType = standard ? gamedata::StartType::Standard : gamedata::StartType::Light;
}

bool IsBattlePlayMode() {
    const gamedata::GameMode mode = CurrentGameMode();
    return mode == gamedata::GameMode::MegamixBattle || mode == gamedata::GameMode::ArenaBattle ||
           mode == gamedata::GameMode::SingleBattle;
}

}  // namespace

CArenaMatchMakeScene::CArenaMatchMakeScene() : m_network(network::GetNetworkSystem()) {}

CArenaMatchMakeScene::~CArenaMatchMakeScene() = default;

bool CArenaMatchMakeScene::OnSceneAttach(const framework::SceneValue& /*param*/) {
    // The scene idles until OnLoaded moves it to StateInitialize, so no state touches the screen
    // while it is still being set up.
    m_runner.Start(this, &CArenaMatchMakeScene::StateIdle);
    m_component = std::make_unique<ArenaMatchMakeComponent>(kViewPriorities, m_network);
    // Asks for package 322 before the window layer below is created from it.
    GraphicUtility::LoadIfsList(kPackages);
    m_question.Initialize(kQuestionPriority);
    m_roomIdWindow = CreateSharedLayer(GraphicUtility::RequirePackage(kWindowPackage), "win_vorlix_gray",
                                       kWindowPriority, true, false);
    // The layer can be missing. Each later use of the window checks for that, and the room ID
    // steps then go on without waiting for its animation.
    if (m_roomIdWindow) {
        m_roomIdWindow->SetPlayRate(1.0f);
        m_roomIdWindow->SetClipVisible("title_usr", false);
    }
    m_roomIdText.SetupOnClip(m_roomIdWindow.get(), "text_usr", kWindowPriority);
    m_roomIdText.SetFont(FontEx::GetStaticFontSet());

    // The requested mode may be empty here; StateInitialize turns that away. The three values
    // below are worked out once and keep their results even when StateNoOpponentConfirm empties
    // m_mode later.
    m_mode = GetBattleProgressData()->requestedKind;
    m_local = IsLocalMode(m_mode);
    m_fillSeats = FillsEmptySeats(m_mode);
    m_seatCount = GetSeatCount(m_mode);

    // The scene only borrows the overlay. The pointer holds until OnDetach destroys the overlay
    // and clears it.
    m_overlay = &CmnSysOverlay::Get(kOverlayKind, CmnSysOverlay::TimerMode::Seconds, kWindowPriority);
    CMenuBG2::GetInstance().Show(kBackgroundPriority);
    m_overlay->SetTitleVisible(false);
    m_overlay->SetOperationVisible(false);
    return true;
}

void CArenaMatchMakeScene::OnLoaded() {
    m_runner.ChangeState(&CArenaMatchMakeScene::StateInitialize);
}

void CArenaMatchMakeScene::OnSceneUpdate() {
    // The state runs first, so what it changes on the overlay, cards, question and text goes
    // through their updates in the same frame.
    m_runner.Update();
    if (m_overlay)
        m_overlay->Update();
    CMenuBG2::GetInstance().Update();
    m_component->Update();
    m_question.Update();
    m_roomIdText.Update();
}

void CArenaMatchMakeScene::OnDraw() {
    // Covers the time before the scene is attached and after it is detached, when there are no
    // cards to draw.
    if (!m_component)
        return;
    CMenuBG2::GetInstance().Draw();
    m_component->DrawCards();
    m_question.Draw();
    m_roomIdText.Draw();
}

void CArenaMatchMakeScene::OnDetach() {
    m_component.reset();
    m_question.Release();
    m_roomIdWindow.reset();
    CmnSysOverlay::Destroy();
    // Destroy has ended the overlay's life. With null here, GetTimeLeft reports 0 and
    // IsCountdownOverForGood reports false instead of reaching through a stale pointer.
    m_overlay = nullptr;
    CMenuBG2::GetInstance().Close();
    CPJOBaseScene::OnDetach(false);
}

std::uint32_t CArenaMatchMakeScene::GetTimeLeft() const {
    return m_overlay ? m_overlay->GetTimeLeft() : 0;
}

bool CArenaMatchMakeScene::IsCountdownOverForGood() const {
    // A held timer does not count as over, whatever it reads, and neither does a missing overlay.
    // Callers therefore act only on a countdown that is free to run and has reached its end.
    return m_overlay && !m_overlay->IsTimerHeld() && m_overlay->IsTimeUp();
}

void CArenaMatchMakeScene::CancelBattle() {
    ClearPlayMode();
    // Clearing the play mode alone is not enough: the request was read from here at attach, and it
    // would still name a battle.
    GetBattleProgressData()->requestedKind.reset();
}

void CArenaMatchMakeScene::PlaceUnrankedPlayer() const {
    CArenaPlayerData& arena = GetArenaPlayerData();
    // Only a player with rank ID 0 who enters a ranked mode is placed. The kelvance total picks a
    // rank for the current season, and that rank's start point becomes the player's rank point.
    // The method is const because it changes the player's arena data, not the scene.
    if (arena.GetRankId() != 0 || !IsRankedMode(m_mode))
        return;
    const int season = gamedata::GameData<CArenaInfoGameData>().season;
    arena.SetLastPlaySeason(season);
    arena.SetRankPoint(GetRankStartPoint(season, GetRankIdByKelvance(season, gamedata::GetPlayerInfo().kelvanceTotal)));
    arena.SetUltimateRate(0);
    arena.SetMegamixRate(0);
}

void CArenaMatchMakeScene::StateInitialize() {
    framework::RequestSubMonitorPage(framework::SubMonitorPage::TenKey);
    if (!m_overlay->IsTimerCounting())
        m_overlay->SetTimerVisible(true);
    m_overlay->ShowTimer();
    // Without a battle play mode or a requested mode the scene ends at once. It skips StateExit,
    // so there is no shutter or card animation, and idling keeps this state from running again.
    if (!IsBattlePlayMode() || !m_mode) {
        CancelBattle();
        Return(0);
        m_runner.ChangeState(&CArenaMatchMakeScene::StateIdle);
        return;
    }
    PlaceUnrankedPlayer();
    // 45 seconds for a local match, 90 for an online one. StateRoomIdInput puts its own 30 seconds
    // in place and sets this time again when it closes.
    m_overlay->SetTime(m_local ? kLocalSeconds : kOnlineSeconds, true);
    CtrlSound::PlayBgm(Sound::Bank::MenuMusic, 12, true);
    if (ui::GetShutter().GetState() == CShutter::State::Closed)
        ui::GetShutter().PlayOut();

    // Decides whether players vote on the rule. Unranked arena play follows the event switch,
    // while ranked play votes only when the season's rule is 2. MegamixRank and the unranked
    // single and megamix modes keep the default of false.
    const bool ranked = IsRankedMode(m_mode);
    if (!ranked && !IsSingleMode(m_mode) && !IsMegamixMode(m_mode))
        m_ruleVote = IsEventEnabled(EventSwitchId::ARENA_VOTE_MODE_ENABLE);
    else if (ranked && m_mode != ArenaMatchingMode::MegamixRank)
        m_ruleVote = gamedata::GameData<CArenaInfoGameData>().rule == 2;
    // Room IDs are offered only for unranked online play, and only while the event switch is on.
    const bool roomId = !ranked && !m_local && IsEventEnabled(EventSwitchId::ARENA_PASS_MATCH_WINDOW_ENABLE);
    m_runner.ChangeState(roomId ? &CArenaMatchMakeScene::StateRoomIdInput : &CArenaMatchMakeScene::StateMatching);
}

void CArenaMatchMakeScene::DrawRoomIdWindow() {
    // Called in each frame of the room ID state, so the text follows the digits without a separate
    // change notice.
    const bool complete = m_roomId.IsComplete();
    const std::string_view headline = gamedata::TranslateText(
        complete ? "ルームIDを設定しました！"_sjis
                 : "テンキーでルームIDを指定すると、同じルームIDを入力した人同士でマッチングできます。"_sjis);
    const std::string_view footer =
        complete ? std::string_view(" ")
                 : gamedata::TranslateText("※このままSTARTボタンを押すと通常のオンラインマッチに移行します"_sjis);
    std::array<std::string, RoomIdEntry::kDigits> digits;
    // GetPosition counts from 1, so digits[0] holds position 1 and digits[5] position 6.
    for (int k = 0; k < RoomIdEntry::kDigits; ++k)
        digits[k] = m_roomId.GetPosition(k + 1);
    m_roomIdText.SetTextF(kRoomIdFormat, headline.data(), digits[0].c_str(), digits[1].c_str(), digits[2].c_str(),
                          digits[3].c_str(), digits[4].c_str(), digits[5].c_str(), footer.data());
}

void CArenaMatchMakeScene::TakeRoomIdKey() {
    std::optional<int> key;
    // The sub monitor comes first and the pad is asked only when it has no key, so at most one key
    // is taken per frame.
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        key = subMonitor->GetTriggeredFrameKey();
    if (!key) {
        const int padKey = IOUtility::GetTriggeredTenKey(false);
        if (padKey == qzio::kTenKeyVoid)
            key = kDeleteKey;
        else if (padKey <= 9)
            key = padKey;
    }
    if (!key)
        return;
    // Sub monitor keys arrive here unfiltered, so the range is checked again. A key such as 11 is
    // neither a digit nor delete and has no effect.
    if (*key >= 0 && *key <= 9) {
        m_roomId.AddDigit(*key);
        PlaySound(4);
    } else if (*key == kDeleteKey && m_roomId.GetCount() > 0) {
        m_roomId.RemoveLast();
    }
}

// The caller of TakeRoomIdKey must stop once the ID is complete; the Typing step does so by
// testing IsComplete before it reads a key. The sixth digit is therefore noticed one frame after
// it was typed.
void CArenaMatchMakeScene::StateRoomIdInput() {
    DrawRoomIdWindow();
    const bool first = m_runner.IsFirstFrameOfStep();
    const bool start = IOUtility::IsTriggered(IO::Switch::Start);
    switch (m_runner.GetStep<RoomIdStep>()) {
        case RoomIdStep::Opening:
            m_component->ShowSearch(&GetMatchingInfo(), false, false, std::nullopt,
                                    static_cast<SearchKind>(GetSearchKind(m_mode)));
            m_overlay->SetTime(kRoomIdSeconds, true);
            m_overlay->ResumeTimer();
            CtrlSound::Play(Sound::Bank::TransitionIn, 2);
            if (m_roomIdWindow) {
                m_roomIdWindow->SetPlayRate(1.0f);
                m_roomIdWindow->Play(true);
                m_roomIdWindow->SetFrameLabel("in", true, true);
            }
            framework::RequestSubMonitorPage(framework::SubMonitorPage::TenKey);
            m_runner.ChangeStep(RoomIdStep::Opened);
            break;
        case RoomIdStep::Opened:
            // A missing window never reaches its label, so it counts as already open.
            if (!m_roomIdWindow || m_roomIdWindow->IsPastLabel("in_end")) {
                zel_log_info(kLogCategory, "the room ID takes its digits and START");
                m_runner.ChangeStep(RoomIdStep::Typing);
            }
            break;
        case RoomIdStep::Typing:
            // START and the end of the countdown close the window with whatever has been typed,
            // even nothing.
            if (m_roomId.IsComplete() || start || m_overlay->IsTimeUp())
                m_runner.ChangeStep(RoomIdStep::Closing);
            else
                TakeRoomIdKey();
            break;
        case RoomIdStep::Closing: {
            const bool complete = m_roomId.IsComplete();
            if (first && complete)
                CtrlSound::Play(Sound::Bank::Short, 2);
            const std::uint32_t ms = m_runner.GetMsInStep();
            // An incomplete ID closes in the first frame of this step. A complete one stays long
            // enough to be read.
            const bool ends = !complete || ms > kRoomIdLongestMs || (ms >= kRoomIdMinimumMs && start);
            if (ends) {
                if (m_roomIdWindow)
                    m_roomIdWindow->SetFrameLabel("out", true, true);
                m_runner.ChangeStep(RoomIdStep::Closed);
            }
            break;
        }
        case RoomIdStep::Closed:
            if (m_roomIdWindow && !m_roomIdWindow->IsPastLabel("out_end"))
                break;
            if (m_roomIdWindow)
                m_roomIdWindow->Stop(false);
            m_roomIdText.SetText({});
            // Digits of an unfinished ID must not leak into matching. Three digits followed by
            // START are wiped, and the search goes on as a normal online match.
            if (!m_roomId.IsComplete())
                m_roomId.Clear();
            // The room ID used up its own countdown, so matching starts again with its full time.
            m_overlay->SetTime(m_local ? kLocalSeconds : kOnlineSeconds, true);
            m_runner.ChangeState(&CArenaMatchMakeScene::StateMatching);
            break;
    }
}

void CArenaMatchMakeScene::StateNoOpponentConfirm() {
    if (m_runner.IsFirstFrameOfState()) {
        m_overlay->SetTimeLeft(kNoOpponentSeconds);
        m_overlay->ResumeTimer();
        gamedata::TextId question = gamedata::TextId::NoArenaOpponent;
        if (IsSingleMode(m_mode))
            question = gamedata::TextId::NoSingleOpponent;
        else if (IsMegamixMode(m_mode))
            question = gamedata::TextId::NoMegamixOpponent;
        // The question opens on No, which is also the answer that a run-out countdown selects
        // below.
        m_question.Open(GetLocalizedText(question), CYesNoWindow::Choice::No);
        return;
    }
    if (!m_question.IsAnswered()) {
        if (IsCountdownOverForGood())
            m_question.Select(false);
        return;
    }
    // The countdown stops at the answer, not once the window has closed behind it.
    if (m_runner.GetStep<QuestionStep>() == QuestionStep::Waiting) {
        m_overlay->SetTime(0, false);
        // Yes gives up the battle: the empty mode makes StateSetupBattle cancel and leave. No
        // keeps the mode, and setup then goes on if that mode fills its empty seats or a local
        // match is active.
        if (m_question.GetChoice() == CYesNoWindow::Choice::Yes)
            m_mode.reset();
        m_runner.ChangeStep(QuestionStep::Answered);
    }
    // The choice has been taken already. This only waits for the window to finish before the next
    // state begins.
    if (m_question.IsIdle())
        m_runner.ChangeState(&CArenaMatchMakeScene::StateSetupBattle);
}

void CArenaMatchMakeScene::StateSetupBattle() {
    // Checked before anything is written. A mode that leaves seats empty needs an active local
    // match; otherwise the request is dropped and the scene exits.
    if (!m_mode || (!FillsEmptySeats(m_mode) && !m_network.IsLocalActive())) {
        CancelBattle();
        m_runner.ChangeState(&CArenaMatchMakeScene::StateExit);
        return;
    }
    const CBaseMatchingInfo& matching = GetMatchingInfo();
    const int own = GetOwnSeat(matching);
    std::vector<int> participants;
    // The player's own seat takes part even when the matching does not list it as joined, as can
    // be the case for a player who is alone.
    for (int seat = 0; seat < gamedata::kBattleSlotCount; ++seat) {
        if (matching.IsMemberJoined(static_cast<std::uint32_t>(seat)) || seat == own)
            participants.push_back(seat);
    }
    // Computer players take the lowest free seats until the seat count is reached. With three
    // seats and members in 0 and 2, seat 1 is appended, giving 0, 2, 1, which is why the list is
    // sorted afterwards.
    for (int seat = 0; m_fillSeats && std::ssize(participants) < m_seatCount && seat < m_seatCount; ++seat) {
        if (std::ranges::find(participants, seat) == participants.end())
            participants.push_back(seat);
    }
    std::ranges::sort(participants);

    const bool ranked = IsRankedMode(m_mode);
    const int season = gamedata::GameData<CArenaInfoGameData>().season;
    // Becomes the lowest rank above 0 among the joined members and the player, with 0 meaning none
    // found. Ranks 12, 0 and 7 give 7. Seats filled by the computer are passed over.
    std::uint32_t level = 0;
    for (int seat = 0; seat < gamedata::kBattleSlotCount; ++seat) {
        if (!matching.IsMemberJoined(static_cast<std::uint32_t>(seat)) && seat != own)
            continue;
        // When the matching does not list the player's own seat, it has no member record to offer,
        // so the player's own record stands in.
        const gamedata::PlayerDisplayData& record =
            seat == own && !matching.IsMemberJoined(static_cast<std::uint32_t>(seat))
                ? matching.ownRecord
                : matching.GetMemberRecord(static_cast<std::uint32_t>(seat));
        std::uint32_t rank = record.arenaRank;
        // Outside ranked play a high kelvance can lift the rank that counts. Of the unranked
        // modes, only the single ones keep the resulting level, because the check after the loop
        // clears the others.
        if (!ranked)
            rank = std::max(rank, GetRankIdByKelvance(season, record.kelvance));
        if (rank != 0 && (level == 0 || rank < level))
            level = rank;
    }
    // A match by room ID has no level, whatever its members' ranks are.
    if (m_roomId.GetValue() || (!ranked && !IsSingleMode(m_mode)))
        level = 0;

    using enum ArenaMatchingMode;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    // These flags are only raised here. Modes outside the lists leave them as they were.
    if (*m_mode == ArenaRank || IsUltimateMode(m_mode) || *m_mode == SingleRank || *m_mode == MegamixRank)
        player.rankPlay = true;
    if (IsUltimateMode(m_mode))
        player.ultimatePlay = true;

    // Without a valid matching time the seed is this machine's tick count in whole seconds, so
    // 12345 ms gives 12.
    const std::uint32_t seed =
        matching.matchingTimeValid ? matching.matchingTime : platform::GetTickMs() / kMsPerSecond;
    GetBattleProgressData()->requestedKind = m_mode;
    GetBattleProgressData()->Start(own, level, participants, seed);

    // The vote takes precedence over the turn draw. Both states choose their own successor, so
    // GoOnToRankChance serves only the modes that have neither.
    if (m_ruleVote)
        m_runner.ChangeState(&CArenaMatchMakeScene::StateRuleVote);
    else if (IsMegamixMode(m_mode))
        m_runner.ChangeState(&CArenaMatchMakeScene::StateTurnDraw);
    else
        GoOnToRankChance();
}

void CArenaMatchMakeScene::GoOnToRankChance() {
    using enum ArenaMatchingMode;
    // MegamixRank is absent because megamix modes pass through StateTurnDraw, which goes to the
    // rank chance by itself.
    const bool chance = m_mode && (*m_mode == ArenaRank || *m_mode == ArenaUltimate || *m_mode == SingleRank ||
                                   *m_mode == SingleUltimate);
    m_runner.ChangeState(chance ? &CArenaMatchMakeScene::StateRankChance : &CArenaMatchMakeScene::StateExit);
}

void CArenaMatchMakeScene::StateRuleVote() {
    if (m_runner.IsFirstFrameOfState()) {
        m_component->StartRuleVote();
        return;
    }
    // The result can be there before the vote's presentation has ended, so both are required.
    if (m_component->GetVoteResult() && m_component->IsVoteFinished()) {
        zel_log_info(kLogCategory, "the rule is decided: %u", *m_component->GetVoteResult());
        m_runner.ChangeState(IsRankedMode(m_mode) ? &CArenaMatchMakeScene::StateRankChance
                                                  : &CArenaMatchMakeScene::StateExit);
    }
}

void CArenaMatchMakeScene::StateTurnDraw() {
    if (m_runner.IsFirstFrameOfState()) {
        // Without a turn order there is nothing to present, and the first frame falls through to
        // the state change below.
        if (const auto order = GetBattleProgressData()->GetMegamixProgress()->GetOwnTurnOrder()) {
            m_component->StartTurnDraw(static_cast<std::uint32_t>(*order));
            return;
        }
    } else if (!m_component->IsDrawFinished()) {
        return;
    }
    m_runner.ChangeState(IsRankedMode(m_mode) ? &CArenaMatchMakeScene::StateRankChance
                                              : &CArenaMatchMakeScene::StateExit);
}

void CArenaMatchMakeScene::StateRankChance() {
    if (m_runner.IsFirstFrameOfState()) {
        const CBaseMatchingInfo& matching = m_network.GetOnlineInfo();
        const int own = GetOwnSeat(matching);
        const gamedata::BattleMatching members = GetBattleProgressData()->GetMatchingInfo();
        bool shown = false;
        for (int seat = 0; seat < m_seatCount; ++seat) {
            const bool isOwn = seat == own;
            // Seats filled by the computer have no rank to gain or lose.
            if (!isOwn && !matching.IsMemberJoined(static_cast<std::uint32_t>(seat)))
                continue;
            const int number = GetPlayerCardOfSeat(own, seat);
            std::optional<RankChange> change;
            // Reading m_mode directly relies on StateSetupBattle, which lets no empty mode get
            // this far. Up is tested first, so a seat for which both are possible shows Up.
            if (IsRankUpPossible(members, seat, *m_mode))
                change = RankChange::Up;
            else if (IsRankDownPossible(members, seat, *m_mode))
                change = RankChange::Down;
            if (!change)
                continue;
            shown = true;
            m_component->SetRankChangeIcon(number, *change);
            // Other players get only the icon on their card; the large notice and the sounds are
            // for the player's own chance.
            if (isOwn) {
                m_component->ShowRankChance(*change);
                if (*change == RankChange::Up) {
                    PlaySound(75);
                    PlaySound(13);
                } else {
                    PlaySound(151);
                }
            }
        }
        // With no icon on any card the state ends in its first frame instead of holding the screen
        // for seconds.
        if (!shown)
            m_runner.ChangeState(&CArenaMatchMakeScene::StateExit);
        return;
    }
    const std::uint32_t ms = m_runner.GetMsInState();
    // START counts from 3001 ms on, and the state ends by itself after 5000 ms.
    if (ms > kRankChanceLongestMs || (ms > kRankChanceStartMs && IOUtility::IsTriggered(IO::Switch::Start)))
        m_runner.ChangeState(&CArenaMatchMakeScene::StateExit);
}

void CArenaMatchMakeScene::StateExit() {
    if (m_runner.IsFirstFrameOfState()) {
        m_component->Stop();
        m_component->PlayOut();
        ui::GetShutter().PlayIn();
        m_overlay->SetTimerVisible(false);
        // The ranking mode belongs to the arena progress, which megamix battles do not set here.
        if (m_mode && !IsMegamixMode(m_mode)) {
            if (m_ruleVote)
                gamedata::SetPlayerParam(gamedata::Param::ArenaRuleChoice,
                                         static_cast<std::int32_t>(m_component->GetOwnRule()));
            // A vote result wins. Without one, single modes use Point and other ranked modes
            // follow the season: rule 1 gives 1, anything else 0. An unranked arena battle without
            // a vote leaves the ranking mode as it is.
            std::optional<std::uint32_t> rule = m_component->GetVoteResult();
            if (!rule && IsSingleMode(m_mode))
                rule = static_cast<std::uint32_t>(MatchRule::Point);
            else if (!rule && IsRankedMode(m_mode))
                rule = gamedata::GameData<CArenaInfoGameData>().rule == 1 ? 1u : 0u;
            if (rule)
                GetBattleProgressData()->GetArenaProgress()->SetRankingMode(
                    static_cast<gamedata::ArenaRankingMode>(*rule));
        }
        CtrlSound::Stop(Sound::Bank::MenuMusic, 12);
    }
    const CShutter::State shutter = ui::GetShutter().GetState();
    // The shutter counts as done once it rests in either end state. The time limit lets the scene
    // leave even if the shutter never settles, and idling ensures that Return is called once.
    if (shutter == CShutter::State::Open || shutter == CShutter::State::Closed ||
        m_runner.GetMsInState() > kExitLongestMs) {
        m_runner.ChangeState(&CArenaMatchMakeScene::StateIdle);
        Return(0);
    }
}

}  // namespace Arena
