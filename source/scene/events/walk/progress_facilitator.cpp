/*
 * Plays a planned walk in the progress window, frame by frame, as a state machine. Start plans and
 * commits the walk, then deals the point cards; after them the move and reward states take turns,
 * one segment of the plan at a time, until the finish state closes the window and stores the moves
 * left over. A new lap that no reward announcement leads into is chained: the window closes, and
 * the idle state calls Start again for the rest of the same plan. A walk that qualifies for the
 * short form shows a pop-up instead.
 */
#include "scene/events/walk/progress_facilitator.h"

#include <algorithm>
#include <numeric>

#include "assets/sound/sound_control.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/text/mascot_lines.h"
#include "qz2d/layers/movie_clip.h"

namespace PawletAdventure::TotalResult {

namespace {

constexpr const char* kLogCategory = "PawAdvProgressFacilitator";
constexpr int kWalkLoopSound = 8;
constexpr int kStepSound = 7;
constexpr int kClosingVoice = 1;
constexpr int kSpeechSound = 39;
constexpr std::uint32_t kReadyMs = 500;
constexpr std::uint32_t kArrivedMs = 500;
constexpr std::uint32_t kRewardMs = 1000;
constexpr std::uint32_t kRewardAnnounceMs = 501;
constexpr int kGetEndLead = -10;
constexpr double kCursorSeconds = 0.2;
constexpr char kWorldStyle[] = "[f:12][sz:18][c:ffffff]%s";
constexpr char kMapStyle[] = "[f:12][sz:22][c:1b1464]%s";
constexpr char kSpeechStyle[] = "[f:0][ol:3][olc:ffffff][ds:2][dsc:DD000000][c:b0d600:2ea300][sz:24][lfh:1]%s";
constexpr std::uint32_t kItemCategory = MasuReward::kItemCategory;

bool IsStartTriggered() {
    return IOUtility::IsTriggered(IOUtility::Switch::Start);
}

bool IsStartHeld() {
    return IOUtility::IsHeld(IOUtility::Switch::Start);
}

}  // namespace

// popUp may be null: TakesShortForm then refuses, and the full walk is shown.
PawAdvProgressFacilitator::PawAdvProgressFacilitator(PawAdvGetPowerCutIn& cutIn, PawAdvProgressWindow& window,
                                                     PawletAdventureUnlockWindow& unlockWindow,
                                                     IPawAdvShortFormPopUp* popUp)
    : m_cutIn(cutIn), m_window(window), m_unlockWindow(unlockWindow), m_popUp(popUp) {
    m_runner.Start(this, &PawAdvProgressFacilitator::StateFuncIdle);
}

bool PawAdvProgressFacilitator::IsRunning() const {
    // Between two chained laps the runner is idle for a moment, and a state that is only pending
    // has not replaced Idle yet. Both still count as running.
    return m_chain || !m_runner.Is(&PawAdvProgressFacilitator::StateFuncIdle) || m_runner.GetPendingState();
}

float PawAdvProgressFacilitator::Ratio(int square) const {
    const int goal = m_map.GetGoalMasu();
    // A map without a goal gives 0 instead of a division by zero; square 3 of 12 gives 0.25.
    return goal > 0 ? static_cast<float>(square) / static_cast<float>(goal) : 0.0f;
}

void PawAdvProgressFacilitator::Start(int mapId, const std::vector<PawAdvPowerEntry>& powers) {
    const bool idle = m_runner.Is(&PawAdvProgressFacilitator::StateFuncIdle) && !m_runner.GetPendingState();
    // A call in the middle of a walk is ignored. A chained lap gets through because StateFuncIdle
    // makes the call with m_chain set.
    if (!m_chain && !idle)
        return;
    const int total = std::accumulate(powers.begin(), powers.end(), 0,
                                      [](int sum, const PawAdvPowerEntry& power) { return sum + power.moves; });
    // Kept from the first call, as a chained lap comes with no powers and would set it to 0. It
    // caps the moves that are carried over at the end.
    if (!m_earnedMoves)
        m_earnedMoves = total;
    m_map = PawAdvMapProgress(mapId);
    // With nothing left to win the map is not walked, and the moves are carried over whole. In a
    // chain these are the moves that remain: 12 moves with 5 used to reach the goal carry 7.
    if (!HasRewardsLeft(m_map.GetId())) {
        gamedata::SetPlayerParam(gamedata::Param::AdventureCarriedSquares,
                                 m_chain ? m_segment.movesLeft : *m_earnedMoves);
        m_chain = false;
        return;
    }
    // A chained lap belongs to the same play and is not counted again.
    if (!m_chain)
        CountMapPlay(m_map.GetId());
    // Must be read before BuildMovePlan, which can raise the goal count; TakesShortForm compares
    // the two to see whether the goal was passed.
    const int goalCountBefore = GetMapGoalCount(m_map.GetId());
    // A chained lap goes on with the segments that are left. Planning again would grant rewards
    // and advance the stored position a second time.
    if (m_plan.empty() && !m_chain) {
        const int from = m_map.GetPosition();
        m_plan = BuildMovePlan(m_map, from, total);
        zel_log_info(kLogCategory, "map %d: %d steps from square %d to square %d, lap %d, %d rewards", m_map.GetId(),
                     total, from, m_map.GetPosition(), m_map.GetGoalCount(),
                     static_cast<int>(std::ranges::count_if(m_plan, &PawAdvMoveSegment::hasReward)));
    }
    if (TakesShortForm(goalCountBefore)) {
        m_popUp->Open();
        m_popUp->Update();
        m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncPopUp);
        return;
    }
    // There is a segment to take: a new plan has at least one, and a lap is chained only while the
    // plan is not empty.
    TakeNextSegment();
    const bool known = m_map.IsKnown();
    m_window.GetTitleSub().SetTextF(kWorldStyle, known ? m_map.GetWorldName().c_str() : "");
    m_window.GetTitle().SetTextF(kMapStyle, known ? m_map.GetMap()->name.c_str() : "");
    m_window.BuildBackgrounds(known ? m_map.GetMap()->worldId : kNoWorld);
    for (PawAdvBackground* background : {m_window.GetBackBackground(), m_window.GetFrontBackground()}) {
        if (background)
            background->SetStep(m_segment.square);
    }
    PawAdvNumUnits& numbers = m_window.GetNumUnits();
    numbers.SetDenominator(m_map.GetGoalMasu());
    numbers.SetMoves(m_segment.movesLeft);
    numbers.SetNumerator(m_segment.square);
    m_window.GetCharacter().PlayAnimation(CharacterAnimation::Loop);
    if (QZ2D::CMovieClip* message = m_window.GetMessage().GetClip())
        message->SetFrameLabel("out_end", false, false);
    // The counter starts from the moves of the segment, while the list's own sum starts from 0 and
    // grows with each card dealt. In a chain no cards are queued, so StateFuncGetPower goes
    // straight on to the walk.
    m_cutIn.SetDisplayedTotal(m_segment.movesLeft);
    m_cutIn.GetList().ResetShownTotal();
    m_cutIn.GetList().ClearPending();
    for (const PawAdvPowerEntry& power : powers)
        m_cutIn.GetList().EnqueueCard(power.kind, power.moves, power.name);
    // Must be cleared before RefreshBoard, because RefreshNextReward does nothing while it is set.
    m_noMoreRewards = false;
    // Cleared only now, since the steps above choose between a new walk and a chained lap by it.
    m_chain = false;
    // Creates the chest cursors closed; RefreshBoard then opens those up to the starting square.
    RebuildMapInfo();
    RefreshBoard(true);
    m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncGetPower);
}

// Asked after planning, so that the plan shows whether anything was won. On a loop map the goal
// count must be unchanged as well, so a walk that began a new lap gets the full form even without
// a reward.
bool PawAdvProgressFacilitator::TakesShortForm(int goalCountBefore) const {
    const int mapId = m_map.GetId();
    return m_popUp && !m_chain && gamedata::GetPlayerInfo().adventureShortWalk &&
           gamedata::GetPlayerParam(gamedata::Param::AdventureMapPlayCount(mapId)) >= kShortFormPlays &&
           (!m_map.IsLoop() || GetMapGoalCount(mapId) == goalCountBefore) &&
           std::ranges::none_of(m_plan, [](const PawAdvMoveSegment& segment) { return segment.hasReward; });
}

bool PawAdvProgressFacilitator::TakeNextSegment() {
    // An empty plan leaves m_segment as it was. StateFuncReward relies on the result to clear
    // hasReward itself, or it would announce the same reward again.
    if (m_plan.empty())
        return false;
    m_segment = m_plan.front();
    m_plan.pop_front();
    return true;
}

void PawAdvProgressFacilitator::Update() {
    m_runner.Update();
    // Runs in each state, so the cursor finishes its glide even after the move state has ended.
    if (m_cursorTrack)
        m_window.GetMapInfo().GetMainCursor().SetProgress(m_cursorTrack->Evaluate(NowSeconds()));
}

void PawAdvProgressFacilitator::StateFuncIdle() {
    if (m_chain)
        Start(m_map.GetId(), {});
}

void PawAdvProgressFacilitator::StateFuncGetPower() {
    PawAdvBonusFudaList& list = m_cutIn.GetList();
    PawAdvNumUnits& numbers = m_window.GetNumUnits();
    if (m_runner.IsFirstFrameOfState())
        m_window.PlayWindow(PawAdvProgressWindow::Label::In);
    switch (m_runner.GetStep<PowerStep>()) {
        case PowerStep::Wait:
            if (m_runner.GetMsInStep() <= kDealPauseMs)
                return;
            // The cut-in opens only when there are cards to deal or the list is still busy with
            // some.
            if (list.HasPendingCards() || list.HasShownCards() || !list.IsWaitingForRequest()) {
                m_cutIn.SetState(PawAdvGetPowerCutIn::Label::In, false);
                m_cutIn.ShowNextPage();
                m_runner.ChangeStep(PowerStep::Deal);
            } else {
                numbers.SetMoves(m_segment.movesLeft);
                m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncMove);
            }
            return;
        case PowerStep::Deal: {
            numbers.SetMoves(m_cutIn.GetDisplayedTotal());
            // START counts on the frame it is pressed. A press while the page is still sliding
            // fails the test below and is not remembered.
            const bool turn = m_runner.GetMsInStep() >= kPageMs || IsStartTriggered();
            // A page turns when it has settled and the one before it has gone. The last page also
            // waits for the counter to reach the sum of the cards, so that the full total is seen.
            if (turn && list.HasShownCards() && !list.HasLeavingCards() && list.IsWaitingForRequest() &&
                (list.HasPendingCards() || m_cutIn.GetDisplayedTotal() == list.GetShownTotal())) {
                if (list.HasPendingCards()) {
                    m_cutIn.ShowNextPage();
                    // Enters the same step again, so that the page time is measured from this
                    // page.
                    m_runner.ChangeStep(PowerStep::Deal);
                    return;
                }
                // Nothing is pending here, so this request sends the last page out. The step stays
                // until the list is empty.
                m_cutIn.ShowNextPage();
            }
            if (list.HasShownCards() || list.HasPendingCards() || !list.IsWaitingForRequest())
                return;
            m_cutIn.SetState(PawAdvGetPowerCutIn::Label::Out, true);
            // From here the number comes from the segment, which StepOnce counts down.
            numbers.SetMoves(m_segment.movesLeft);
            m_runner.ChangeStep(PowerStep::Leave);
            return;
        }
        case PowerStep::Leave:
            if (m_cutIn.IsPast(PawAdvGetPowerCutIn::Label::OutEnd))
                m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncMove);
            return;
    }
}

void PawAdvProgressFacilitator::StepOnce(bool startHeld) {
    // The three change together, so square plus steps remains the end of the segment. At square 4
    // with 3 steps and 8 moves left, one step gives square 5, 2 steps and 7 moves.
    --m_segment.movesLeft;
    --m_segment.steps;
    ++m_segment.square;
    if (!m_fastMode)
        CtrlSound::Play(Sound::Bank::Adventure, kStepSound);
    using Speed = PawAdvProgressWindow::Speed;
    m_window.MoveSquares(m_fastMode ? Speed::Fast : startHeld ? Speed::Quick : Speed::Normal);
    PawAdvNumUnits& numbers = m_window.GetNumUnits();
    numbers.SetNumerator(m_segment.square);
    numbers.SetMoves(m_segment.movesLeft);
    // At walking pace the square just reached is not marked as got yet, as StateFuncReward opens
    // it.
    RefreshBoard(m_fastMode);
    const double now = NowSeconds();
    // A step taken before the last glide is over goes on from where the cursor is, so it does not
    // jump. With goal 20 the first step from square 4 to 5 glides from 0.20 to 0.25.
    const float from = m_cursorTrack ? m_cursorTrack->Evaluate(now) : Ratio(m_segment.square - 1);
    m_cursorTrack = Interpolations::MakeLinearInterpolation<double, float>(
        {{now, from}, {now + kCursorSeconds, Ratio(m_segment.square)}});
}

void PawAdvProgressFacilitator::StateFuncMove() {
    PawletAdventureCharacter& character = m_window.GetCharacter();
    const bool canStep = m_segment.movesLeft >= 1 && m_segment.square < m_map.GetGoalMasu();
    const bool start = IsStartTriggered() || IsStartHeld();
    if (m_runner.IsFirstFrameOfState()) {
        const int next = m_map.GetNextRewardSquare(m_segment.square);
        // Decided once on entry, so each return from a reward decides anew. When no reward square
        // lies ahead, next is the square itself, the distance is 0 and the walk stays at normal
        // pace.
        m_fastMode = next - m_segment.square >= kFastDistance && m_segment.movesLeft >= kFastDistance;
        if (m_fastMode)
            character.PlayAnimation(CharacterAnimation::WarpOut);
        if (m_fastMode || (canStep && start))
            CtrlSound::Play(Sound::Bank::Adventure, kWalkLoopSound, true);
    }
    switch (m_runner.GetStep<MoveStep>()) {
        case MoveStep::Ready: {
            // Fast mode waits for the warp animation, whatever START does; otherwise holding START
            // skips the pause.
            const bool ready = m_fastMode ? character.IsPastLabel(CharacterAnimation::Loop3, 0)
                                          : IsStartHeld() || m_runner.GetMsInStep() > kReadyMs;
            if (ready)
                m_runner.ChangeStep(MoveStep::Walk);
            return;
        }
        case MoveStep::Walk:
            // Tested before the end of the segment, because a reward segment has 0 steps and would
            // be passed over below.
            if (m_segment.hasReward) {
                m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncReward);
                return;
            }
            if (m_runner.IsFirstFrameOfStep() && canStep && !character.IsPastLabel(CharacterAnimation::WarpOut, 0))
                character.PlayAnimation(CharacterAnimation::Move);
            if (canStep && !m_fastMode && start && !CtrlSound::IsPlaying(Sound::Bank::Adventure, kWalkLoopSound))
                CtrlSound::Play(Sound::Bank::Adventure, kWalkLoopSound, true);
            // The squares must come to rest before the next step, so at most one step is taken for
            // each movement of the window.
            if (m_window.IsMoving())
                return;
            // Set on an earlier frame, when the walk had ended. The exchange empties it, so that
            // it is carried out once.
            if (m_deferredStep) {
                if (m_fastMode)
                    character.PlayAnimation(CharacterAnimation::WarpIn);
                m_runner.ChangeStep(*std::exchange(m_deferredStep, std::nullopt));
                return;
            }
            if (m_segment.steps == 0 || m_segment.square == m_map.GetGoalMasu()) {
                // A next segment that starts on a lower square is a new lap: from goal 10 on to
                // square 0 is chained, while one that starts on 10 is taken at once.
                m_chain = !m_plan.empty() && m_plan.front().square < m_segment.square;
                if (!m_plan.empty() && !m_chain)
                    TakeNextSegment();
                else
                    m_deferredStep = MoveStep::Arrived;
                return;
            }
            if (canStep)
                StepOnce(start);
            return;
        case MoveStep::Arrived:
            if (m_runner.IsFirstFrameOfStep()) {
                CtrlSound::Stop(Sound::Bank::Adventure, kWalkLoopSound);
                if (!m_fastMode)
                    character.PlayAnimation(CharacterAnimation::Get);
            }
            // A chained lap ends without the pause and the closing line, which belong to the end
            // of the whole walk.
            if (m_chain) {
                m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncFinish);
                return;
            }
            if (m_runner.GetMsInStep() <= kArrivedMs)
                return;
            SayClosingLine();
            m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncFinish);
            return;
    }
}

void PawAdvProgressFacilitator::SayClosingLine() {
    CtrlSound::Play(Sound::Bank::AdventureNavigator, kClosingVoice);
    PawAdvCharacterMessage& message = m_window.GetMessage();
    QZ2D::CMovieClip* clip = message.GetClip();
    if (!clip)
        return;
    // The mascot cheers a walk that stops on the way, and takes its leave on the goal.
    const bool goal = m_segment.square == m_map.GetGoalMasu();
    const std::string_view line =
        PickMascotLine(goal ? platform::MascotSituation::Farewell : platform::MascotSituation::Cheer);
    clip->SetFrameLabel("in", false, true);
    message.GetText().SetVisible(true);
    // A string_view need not end in a zero, which the format needs, so a temporary string supplies
    // it.
    message.GetText().SetTextF(kSpeechStyle, std::string(line).c_str());
    CtrlSound::Play(Sound::Bank::System, kSpeechSound);
}

void PawAdvProgressFacilitator::StateFuncReward() {
    PawletAdventureCharacter& character = m_window.GetCharacter();
    PawAdvNumUnits& numbers = m_window.GetNumUnits();
    using Label = PawAdvNumUnits::Label;
    if (m_runner.IsFirstFrameOfState()) {
        CtrlSound::Stop(Sound::Bank::Adventure, kWalkLoopSound);
        // Entered without a reward there is nothing to open, and the walk goes on.
        if (!m_segment.hasReward) {
            m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncMove);
            return;
        }
    }
    // Holds the steps below back until the character has landed from a warp.
    if (const QZ2D::CMovieClip* anime = character.GetAnimeClip(); anime && anime->IsBetweenLabels("warp_in", "loop4"))
        return;
    switch (m_runner.GetStep<RewardStep>()) {
        case RewardStep::Open:
            RefreshMapInfoMarks(true);
            m_window.GetUnit(PawAdvProgressWindow::kCurrentUnit).PlayGet(false);
            numbers.GetRewardView().SetGot(true);
            character.PlayAnimation(CharacterAnimation::Get);
            m_runner.ChangeStep(RewardStep::Opened);
            return;
        case RewardStep::Opened:
            // On a loop map the announcement does not wait for the animation.
            if (m_map.IsLoop() || m_runner.GetMsInStep() > kRewardMs ||
                character.IsPastLabel(CharacterAnimation::GetEnd, kGetEndLead))
                m_runner.ChangeStep(RewardStep::Announce);
            return;
        case RewardStep::Announce:
            // Each reward passes through here twice: first it is handed to the window, then, once
            // that is open or already done, the next segment is taken. Rewards A and B on one
            // square are two segments, so B follows when the window is idle again, and the plain
            // segment after B leads to NextReward.
            if (!m_rewardQueued) {
                if (!m_unlockWindow.IsIdle())
                    return;
                if (!m_segment.hasReward) {
                    m_runner.ChangeStep(RewardStep::NextReward);
                    return;
                }
                if (!m_map.IsLoop() && m_runner.GetMsInStep() < kRewardAnnounceMs)
                    return;
                if (m_map.IsLoop() && !numbers.IsNextRewardPast(Label::Out))
                    numbers.PlayNextReward(Label::Out);
                const PawAdvGrantedReward& reward = m_segment.reward;
                m_unlockWindow.AddReward(
                    {static_cast<gamedata::ItemType>(reward.kind), static_cast<int>(reward.id), reward.param});
                m_unlockWindow.Open();
                m_grantedRewards.push_back(reward);
                m_rewardQueued = true;
                return;
            }
            // A reward that gives no page leaves the window idle: it is listed once, and the walk goes on.
            if (!m_unlockWindow.IsWaiting() && !m_unlockWindow.IsIdle())
                return;
            m_rewardQueued = false;
            // With no segment left the flag is cleared by hand, so that the next turn of Announce
            // ends the rewards.
            if (!TakeNextSegment())
                m_segment.hasReward = false;
            else if (m_map.IsLoop() && m_segment.square == 0) {
                m_map.SetPosition(m_segment.square);
                RebuildMapInfo();
                numbers.SetNumerator(m_segment.square);
                RefreshSquares(true);
                RefreshNextReward(true);
                RefreshMapInfoMarks(true);
            }
            m_runner.ChangeStep(RewardStep::Announced);
            return;
        case RewardStep::Announced:
            if (m_unlockWindow.IsIdle())
                m_runner.ChangeStep(RewardStep::Announce);
            return;
        case RewardStep::NextReward:
            if (m_runner.IsFirstFrameOfStep() && !numbers.IsNextRewardPast(Label::OutEnd))
                numbers.PlayNextReward(Label::Out);
            // The next reward is replaced once its display has gone out, and then brought back in.
            // When none is left, the test below ends the step without waiting.
            if (numbers.IsNextRewardPast(Label::OutEnd) && !m_noMoreRewards) {
                RefreshNextReward(true);
                numbers.PlayNextReward(Label::In);
            }
            if (m_noMoreRewards || numbers.IsNextRewardAt(Label::InEnd))
                m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncMove);
            return;
    }
}

void PawAdvProgressFacilitator::StateFuncFinish() {
    const std::uint32_t ms = m_runner.GetMsInState();
    // Still set from the lap before, and without this a following walk would close at once.
    if (m_runner.IsFirstFrameOfState())
        m_closing = false;
    // START is seen on the frame it is pressed only: the close that it starts goes on after it.
    m_closing = m_closing || ms >= kFinishCloseMs || m_chain || (ms > kFinishGuardMs && IsStartTriggered());
    if (!m_closing)
        return;
    if (!m_window.IsWindowPast(PawAdvProgressWindow::Label::Out))
        m_window.PlayWindow(PawAdvProgressWindow::Label::Out);
    if (m_window.IsWindowPast(PawAdvProgressWindow::Label::OutEnd)) {
        // Stored when the window has closed. In a chain this is an interim value, which the end of
        // the following lap writes over.
        gamedata::SetPlayerParam(gamedata::Param::AdventureCarriedSquares,
                                 std::min(m_segment.movesLeft, m_earnedMoves.value_or(0)));
        m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncIdle);
    }
}

void PawAdvProgressFacilitator::StateFuncPopUp() {
    if (!m_popUp || m_popUp->IsIdle())
        m_runner.ChangeState(&PawAdvProgressFacilitator::StateFuncIdle);
}

void PawAdvProgressFacilitator::RefreshBoard(bool includeCurrent) {
    RefreshSquares(includeCurrent);
    RefreshNextReward(includeCurrent);
    RefreshMapInfoMarks(includeCurrent);
}

void PawAdvProgressFacilitator::RefreshSquares(bool includeCurrent) {
    const int goal = m_map.GetGoalMasu();
    for (int unit = 0; unit < PawAdvProgressWindow::kUnits; ++unit) {
        PawAdvMasu& masu = m_window.GetUnit(unit);
        // The current square sits at kCurrentUnit and the others follow in order: at square 7 the
        // unit before it is 6 and the one after it 8. Those below 0 or past the goal are hidden.
        const int square = m_segment.square - PawAdvProgressWindow::kCurrentUnit + unit;
        if (square < 0 || square > goal) {
            masu.SetVisible(false);
            continue;
        }
        masu.Reset();
        masu.SetFlag(square == 0      ? PawAdvMasu::Flag::Start
                     : square == goal ? PawAdvMasu::Flag::Goal
                                      : PawAdvMasu::Flag::None);
        const std::vector<MasuReward> rewards = m_map.CollectRewards(square, m_segment.lap, {kItemCategory});
        if (rewards.empty())
            continue;
        masu.SetReward(rewards);
        // Squares behind the current one are already got; the current one is included only on
        // request, before which its reward still looks closed.
        if (unit <= (includeCurrent ? PawAdvProgressWindow::kCurrentUnit : PawAdvProgressWindow::kCurrentUnit - 1)) {
            masu.PlayAnimation(PawAdvMasu::Animation::GetEnd);
            masu.GetRewardView().SetGot(true);
        }
    }
}

void PawAdvProgressFacilitator::RebuildMapInfo() {
    PawAdvMapInfoImpl& info = m_window.GetMapInfo();
    info.ClearCursors();
    // Square 0 is tested first, since GetNextRewardSquare looks strictly above its argument and
    // would miss it. An unknown map gets no cursors.
    for (int square = 0; m_map.IsKnown();) {
        if (!m_map.CollectRewards(square, m_segment.lap, {kItemCategory}).empty()) {
            info.AddCursor(square);
            info.GetCursor(square)->SetProgress(Ratio(square));
            info.GetCursor(square)->SetIcon(PawAdvMapCursorImpl::Icon::Chest);
        }
        const int next = m_map.GetNextRewardSquare(square);
        if (next == square)
            break;
        square = next;
    }
    // A glide left from the lap before would pull the cursor away again in the next Update.
    m_cursorTrack.reset();
    info.GetMainCursor().SetIcon(PawAdvMapCursorImpl::Icon::Character);
    info.GetMainCursor().SetProgress(Ratio(m_segment.square));
}

void PawAdvProgressFacilitator::RefreshMapInfoMarks(bool includeCurrent) {
    PawAdvMapInfoImpl& info = m_window.GetMapInfo();
    for (const int key : info.GetCursorKeys()) {
        // On square 5 a chest at 5 is open with includeCurrent and closed without it; one at 4 is
        // open either way.
        const bool got = includeCurrent ? key <= m_segment.square : key < m_segment.square;
        info.GetCursor(key)->SetIcon(got ? PawAdvMapCursorImpl::Icon::ChestOpened : PawAdvMapCursorImpl::Icon::Chest);
    }
}

void PawAdvProgressFacilitator::RefreshNextReward(bool includeCurrent) {
    if (m_noMoreRewards)
        return;
    PawAdvNumUnits& numbers = m_window.GetNumUnits();
    // Without includeCurrent the search starts one square back, so a reward underfoot is still the
    // next one, at distance 0. On square 5 with rewards on 5 and 9 the distance is 0, or 4 with
    // includeCurrent.
    const int from = includeCurrent ? m_segment.square : m_segment.square - 1;
    if (const auto next = m_map.FindNextRewards(from, m_segment.lap, {kItemCategory})) {
        numbers.SetNextReward(next->square - m_segment.square, true);
        numbers.GetRewardView().SetReward(next->rewards);
        numbers.GetRewardView().SetGot(false);
        return;
    }
    numbers.SetNextReward(0, false);
    // Stays set until Start clears it, so that later refreshes skip the search and the reward
    // state does not wait for a display that will not return.
    m_noMoreRewards = true;
}

// Works on a map of its own, so it does not disturb m_map, and it only reads the progress: nothing
// is planned or granted.
void PawAdvProgressFacilitator::ReadNextRewardAhead(int mapId) {
    // As Start finds it: from the first segment of the plan, which begins at the stored position, on this lap.
    const PawAdvMapProgress map(mapId);
    if (const auto next =
            map.FindNextRewards(WalkStartSquare(map, map.GetPosition()), map.GetGoalCount(), {kItemCategory}))
        m_window.GetNumUnits().GetRewardView().ReadJacketAhead(next->rewards);
}

}  // namespace PawletAdventure::TotalResult
