/*
 * Starts charts, plays them through simulated buttons and knobs, and waits for or checks the
 * course of a play. The hands run before each frame: they look up the running chart afresh, plan
 * its moves once, and send each move a little ahead of time, stamped with the host time at which
 * it is due. That stamp rests on an origin which a callback on the game clock keeps up to date.
 * The other steps read the same world through the lookup functions, which return nothing while no
 * matching scene or world exists.
 */
#include <algorithm>
#include <cstdint>
#include <optional>

#include "chart/model/fumen_data.h"
#include "game/core/playback/lane_converter.h"
#include "game/core/time/seconds.h"
#include "game/world/match/matching_sequence.h"
#include "game/world/megamix/megamix_battle_world.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/play/fumen_player.h"
#include "game/world/play/game_world_qxr.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/rules/play_options.h"
#include "host/cabinet/cabinet.h"
#include "scene/game/alternative_game_scene.h"
#include "tools/drive/session.h"
#include "tools/drive/steps/allocation_checks.h"
#include "tools/drive/steps/hand_moves.h"

namespace drive {
namespace {

using namespace Game;

// LiftHands dates its releases by this same span, so the two uses have to stay in step.
constexpr float kLookAheadSeconds = 0.1f;

const IGameWorld* FindAnyWorld() {
    const auto* scene = framework::FindProcess<AlternativeGameScene>(CurrentSequenceId());
    return scene ? scene->GetWorld() : nullptr;
}

const GameWorldQXR* FindWorld() {
    return dynamic_cast<const GameWorldQXR*>(FindAnyWorld());
}

// A world returned from here has both a chart and a player, so callers use them without a check of
// their own.
const GameWorldQXR* FindPlayingWorld() {
    const GameWorldQXR* world = FindWorld();
    return world && world->GetChart() && world->GetPlayer() ? world : nullptr;
}

/// What the hands play: a track's chart, or the chart of a megamix battle so far, which grows piece by piece.
struct PlayedChart {
    const IFumenData* chart = nullptr;
    std::uint32_t pieces = 0;
    const LaneConverter* lanes = nullptr;
    const WorldParts* parts = nullptr;

    // The piece count makes a battle's chart count as a new one when it grows, even if its address
    // stays the same.
    bool IsSameAs(const PlayedChart& other) const { return chart == other.chart && pieces == other.pieces; }
};

// The pointers in the result own nothing, which is why Hands asks again each frame. A track always
// counts as one piece.
std::optional<PlayedChart> FindPlayedChart() {
    const IGameWorld* world = FindAnyWorld();
    if (const auto* track = dynamic_cast<const GameWorldQXR*>(world); track && track->GetChart() && track->GetPlayer())
        return PlayedChart{track->GetChart(), 1, &track->GetLanes(), &track->GetParts()};
    if (const auto* battle = dynamic_cast<const MegamixBattleWorld*>(world);
        battle && battle->GetSequence() && battle->GetChart().GetLastChart())
        return PlayedChart{battle->GetChart().GetLastChart().get(), battle->GetChart().GetLastSegmentIndex(),
                           &battle->GetLanes(), &battle->GetParts()};
    return std::nullopt;
}

/// A player who would rather play alone holds both FX buttons until the matching gives up its search.
class Impatience {
public:
    void Update() {
        const GameWorldQXR* world = FindWorld();
        // Without a world or a matching this is false, so buttons still held are released when the
        // scene goes away. Input is sent on a change, not on every frame.
        const bool waiting = world && world->GetMatching() && !world->GetMatching()->IsMatchingFinished();
        if (waiting == m_holding)
            return;
        m_holding = waiting;
        for (const std::int32_t lane : {kLaneFxL, kLaneFxR})
            cabinet::SetButton(cabinet::Button{lane}, waiting, cabinet::Now());
    }

private:
    bool m_holding = false;
};

/// Plays whatever chart is running on the simulated panel, as a player who never errs and does not wait for rivals.
class Hands {
public:
    explicit Hands(float lateness) : m_lateness(lateness) {}

    void Update() {
        // Comes before the early return below, because the search for rivals can run while there
        // is no chart to play.
        m_impatience.Update();
        const std::optional<PlayedChart> played = FindPlayedChart();
        if (!played || played->parts->gameClock->IsStopped()) {
            m_moves.reset();
            return;
        }
        const WorldParts& parts = *played->parts;
        // The frame that plans sends no moves. The clock's callback has to set the origin first,
        // and the next Update then stamps moves with it.
        if (!m_moves || !played->IsSameAs(m_played))
            return Begin(*played);
        // With a lateness of 0.02 and a judge offset of 0.005 the shift is 0.015: a move at 10.0
        // is due at 10.015 and is sent once the clock has passed 9.915.
        const float shift = m_lateness - parts.context->GetOffsetParams()->judgeOffset;
        const float horizon = parts.gameClock->GetTime() + kLookAheadSeconds;
        for (; !m_moves->empty() && m_moves->back().time + shift < horizon; m_moves->pop_back())
            m_moves->back().make(*m_origin + ToDuration(m_moves->back().time + shift));
    }

private:
    void Begin(const PlayedChart& played) {
        IGameTimer& clock = *played.parts->gameClock;
        // Begin runs again whenever the chart changes or the clock resumes, so the earlier
        // callback is removed to keep them from piling up.
        clock.RemoveCallbacks(this, GameTimerEvent::Update);
        // If the host's clock reads 100 s when the track is at 12 s, the origin is 88 s. The
        // callback holds its own share of the origin and does not touch this object, so it may
        // still run after the hands have been replaced.
        clock.AddCallback(this, GameTimerEvent::Update,
                          [origin = m_origin](float time) { *origin = zel::Now() - ToDuration(time); });

        m_played = played;
        std::vector<HandMove>& moves = m_moves.emplace(PlanHandMoves(*played.chart, *played.lanes));
        // A plan made in the middle of a track, as when a battle gains a piece, leaves out the
        // moves whose time has passed.
        std::erase_if(moves, [&](const HandMove& move) { return move.time < clock.GetTime(); });
        std::ranges::reverse(moves);
    }

    float m_lateness;
    Impatience m_impatience;
    /// The host's time at the track's start.
    std::shared_ptr<cabinet::Time> m_origin = std::make_shared<cabinet::Time>();
    std::optional<std::vector<HandMove>> m_moves;  ///< The next one is last.
    PlayedChart m_played;
};

void SetHands(Session& session, const Arguments& arguments) {
    // Milliseconds become seconds here: 20 gives 0.02, and a negative number makes the hands
    // early.
    const float lateness = arguments.empty() ? 0 : ToInt(arguments[0]) * kSecondsPerMs;
    session.SetBeforeEachFrame("hands", [hands = std::make_shared<Hands>(lateness)] { hands->Update(); });
}

void LiftHands(Session& session, const Arguments&) {
    session.SetBeforeEachFrame("hands", {});
    // Moves already sent may be due up to one look-ahead from now. A release dated now could be
    // followed by one of those presses and leave the button down.
    const cabinet::Time afterLastMove = cabinet::Now() + ToDuration(kLookAheadSeconds);
    for (std::int32_t lane = kLaneBtA; lane <= kLaneFxR; ++lane)
        cabinet::SetButton(cabinet::Button{lane}, false, afterLastMove);
    for (const cabinet::Knob knob : {cabinet::Knob::Left, cabinet::Knob::Right})
        cabinet::SpinKnob(knob, 0);
}

void StartChart(Session& session, const Arguments& arguments) {
    const MusicPick pick{ToInt(arguments[0]), ToInt(arguments[1])};
    const int speed = arguments.size() > 2 ? ToInt(arguments[2]) : 0;
    const int crew = arguments.size() > 3 ? ToInt(arguments[3]) : 0;
    // Set inside the callback and read after StartScene, so the callback has to have run by the
    // time that returns. Unknown music hands on an empty scene value, and the step fails
    // afterwards.
    bool known = false;
    session.StartScene(framework::SceneId::Game, [&] {
        // Zero stands for an argument that was not given, so a script that passes 0 also leaves
        // the current setting alone.
        if (speed != 0)
            SetPlayOptionHiSpeed(speed);
        if (crew != 0)
            SetSelectedCrewId(crew);
        const std::optional<GameMusicData> stage = gamedata::MakeNextStageData(pick);
        known = stage.has_value();
        return known ? framework::SceneValue::Of(*stage) : framework::SceneValue();
    });
    if (!known)
        throw StepFailure("there is no music " + arguments[0]);
}

/// Runs frames until the play has ended, and fails at the first in which one of the threads allocated, but for the
/// one in which the play ends and starts to load what follows it: the world sees that its notes are done in the frame
/// after the last was judged. On the real clock no count of frames names that one ahead.
void ExpectNoAllocationsUntilThePlayEnds(Session& session, const Arguments& arguments) {
    AllocationCheck check(session, arguments[0]);
    // A missing world counts as over, and so does a megamix battle, since FindPlayingWorld accepts
    // nothing but a GameWorldQXR.
    const auto isOver = [] {
        const GameWorldQXR* world = FindPlayingWorld();
        return !world || world->GetPlayer()->IsFinished() || world->GetPlayer()->IsFailed();
    };
    if (isOver())
        throw StepFailure("no chart is being played");
    for (int frame = 1; !isOver(); ++frame) {
        // Counting from 1 lets exactly the limit run: with a limit of 3, frames 1 to 3 are run and
        // the fourth pass throws.
        if (frame > Session::kWaitLimitFrames)
            throw StepFailure("the play has not ended within " + std::to_string(Session::kWaitLimitFrames) + " frames");
        check.RunFrame();
    }
    check.Record();
    // Run through the session and not through the check, so what this frame allocates is not held
    // against the play.
    session.RunFrames(1);
}

void WaitTrackTime(Session& session, const Arguments& arguments) {
    // Holds false until a chart is being played, so the step can directly follow the one that
    // starts the chart. Seconds are whole numbers.
    session.RunUntil([seconds = ToInt(arguments[0])] {
        const GameWorldQXR* world = FindPlayingWorld();
        return world && world->GetParts().gameClock->GetTime() >= seconds;
    });
}

// The words in capitals become the arguments, in order. Patterns that share a function differ in
// how many they give, and the function tells them apart by that count.
constexpr Step kSteps[] = {
    {"start chart MUSIC SLOT speed SPEED crew CREW", StartChart},
    {"start chart MUSIC SLOT speed SPEED", StartChart},
    {"start chart MUSIC SLOT", StartChart},
    {"wait track SECONDS", WaitTrackTime},
    {"expect no allocations on THREADS until the play ends", ExpectNoAllocationsUntilThePlayEnds},
    {"hands on offset MILLISECONDS", SetHands},
    {"hands on", SetHands},
    {"hands off", LiftHands},
};

}  // namespace

std::span<const Step> PlaySteps() {
    return kSteps;
}

}  // namespace drive
