/*
 * Plays a chart through the gameplay core with simulated buttons and knobs, and records each
 * judgement. A test calls Start with a chart, schedules input with Hold, Tap and Turn, then calls
 * RunUntil, which alternates cabinet frames with PlayFrame. The timers, event pools and context
 * are shared by the parts built in the constructor, while the scorer and gauge are made anew by
 * each Load. Results collect in `results`, and EventLog can listen to a pool beside them.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/frame_time.h"
#include "game/core/context.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/sound_event.h"
#include "game/core/input/game_input.h"
#include "game/core/input/knob_cursor.h"
#include "game/core/playback/object_builder.h"
#include "game/core/playback/object_player.h"
#include "game/core/scoring/groove_gauge.h"
#include "game/core/scoring/note_scorer.h"
#include "game/core/time/draw_timer.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "game/core/time/seconds.h"
#include "host/cabinet/cabinet.h"
#include "platform/config.h"
#include "tests/support/cabinet_rig.h"

namespace test {

/// Keeps the events of a pool.
template <class E>
struct EventLog final : Game::IEventProcessor<E> {
    std::vector<E> events;

    void Process(const std::vector<E>& batch) override { events.insert(events.end(), batch.begin(), batch.end()); }

    // Copies out the payloads of one type in the order the events came, skipping events that hold
    // another type.
    template <class Payload>
    std::vector<Payload> All() const {
        std::vector<Payload> found;
        for (const E& event : events) {
            if (const auto* payload = event.template As<Payload>())
                found.push_back(*payload);
        }
        return found;
    }
};

/// Registers a log with a pool, for as long as the caller keeps it.
template <class E>
std::shared_ptr<EventLog<E>> Listen(Game::IGameEventHandlerPoolBase<E>& pool) {
    // The log starts empty and sees only batches processed from now on, so listen before running
    // the frames of interest.
    auto log = std::make_shared<EventLog<E>>();
    pool.AddHandler(log);
    return log;
}

/// The gameplay core on the simulated cabinet, put together as a world does it, with no offsets and no views.
class PlayRig : public CabinetRig {
public:
    explicit PlayRig(Board board = Board::Qxr) : CabinetRig(board) {
        // This configuration is global and outlives the rig, which is why the destructor sets the
        // mode back to QXR.
        GetApplicationConfig().SetString("AppMode", board == Board::Qxr ? "QXR" : "WLK");
        framework::SetDisplayFramePeriod(board == Board::Qxr ? 60 : 120);
        Attach();

        // Has to come before the cursors and the player, which are handed this pointer as they are
        // made.
        drawTimer = Game::MakeDrawTimer(gameTimer, context->GetHiSpeedParams(), context->GetOffsetParams());
        buttons = std::make_shared<Game::GameInput>(judgeTimer);
        fumenEvents->AddHandler(context);
        // Left is added first, so `front()` is the left cursor and `back()` the right one when the
        // pair is put together below.
        for (const std::int32_t side : {Game::kSideLeft, Game::kSideRight}) {
            cursors.push_back(std::make_shared<Game::GameInputTumamiCursor>(
                side, context->GetHiSpeedParams(), context->GetGameFlags(), judgeTimer, drawTimer, drawEvents));
            fumenEvents->AddHandler(cursors.back());
        }
        player = Game::MakeGameObjectPlayer(
            judgeTimer, drawTimer, context->GetGameFlags(), buttons,
            std::make_shared<Game::GameInputTumamiPair>(Game::GameInputTumamiPair{cursors.front(), cursors.back()}));
    }

    ~PlayRig() override { GetApplicationConfig().SetString("AppMode", "QXR"); }

    void Load(const Game::IFumenData& chart, const Game::LaneConverter* lanes = nullptr,
              float startTime = Game::kBuildFromStart) {
        player->Load(
            Game::GameObjectBuilder(drawEvents, fumenEvents, soundEvents, false, true).Build(chart, lanes, startTime));
        // The scorer and gauge are built from the player's notes, so the player must have loaded
        // the chart by now. Both are empty until the first Load.
        scorer.emplace(player->GetNotes());
        gauge.emplace(Game::GaugeKindLevel{}, std::nullopt, player->GetNotes());
        // Judgements of an earlier chart are dropped, so GetTypes speaks only of the present one.
        results.clear();
    }

    /// Loads the chart and starts its clock. Times below are seconds from here.
    void Start(const Game::IFumenData& chart, const Game::LaneConverter* lanes = nullptr) {
        Load(chart, lanes);
        gameTimer->Start();
        // Ties chart time to the platform clock: input for 1.5 is stamped 1.5 seconds after this
        // moment. Input scheduled before Start would be stamped from a zero or older origin.
        m_origin = zel::Now();
    }

    // Both edges are handed over at once with their own times, so a test can lay out its input
    // before running any frames.
    void Hold(std::int32_t lane, float from, float until) {
        cabinet::SetButton(cabinet::Button{lane}, true, At(from));
        cabinet::SetButton(cabinet::Button{lane}, false, At(until));
    }
    // The 25 ms press is longer than a frame at 60 frames a second, about 16.7 ms.
    void Tap(std::int32_t lane, float time) { Hold(lane, time, time + 0.025f); }

    /// Turns a knob as fast as its key does; `direction` is -1 or 1.
    void Turn(std::int32_t side, int direction, float from, float until) {
        // The speed is 54000 units a second: from 1.0 to 1.5 with direction -1 gives -27000. The
        // fraction is cut off before the sign is applied, so both directions turn equally far.
        const int units = static_cast<int>(54000.0f * (until - from)) * direction;
        cabinet::TurnKnob(cabinet::Knob{side - 1}, units, Game::ToDuration(until - from), At(from));
    }

    // Stops after the first frame that reaches the time, so the clock may end slightly past it.
    // Start must come first, as only the game timer's progress ends the loop.
    void RunUntil(float time) {
        while (gameTimer->GetTime() < time) {
            RunFrames();
            PlayFrame();
        }
    }

    /// The core's share of a frame, after the cabinet was polled.
    void PlayFrame() {
        // The game timer goes first because the judge and draw timers were made from it, and the
        // buttons, cursors and player work with those.
        gameTimer->Update();
        buttons->Update();
        for (const auto& cursor : cursors)
            cursor->Update();
        // A result names its judge point by index within the note, so the point is looked up
        // before the scorer and gauge receive it. The gauge gets the whole result, the scorer only
        // its type.
        player->Update(judging, [this](const Game::INote& note, const Game::JudgeResult& result, float time) {
            const Game::JudgePoint& point = note.GetJudgePoints()[result.pointIndex];
            scorer->AddJudgement(point, result.type, time);
            gauge->ApplyJudgement(point, result, time);
            results.push_back(result);
            return Game::GameObjectPlayer::CallbackResult{};
        });
        fumenEvents->Update();

        for (const auto& cursor : cursors)
            cursor->Draw();
        player->Draw();
        // Runs after the cursors and player have drawn, so that what they put in this pool is
        // handled in the same frame.
        drawEvents->Draw();
        soundEvents->Update();
    }

    std::vector<Game::JudgeType> GetTypes() const {
        std::vector<Game::JudgeType> types;
        for (const Game::JudgeResult& result : results)
            types.push_back(result.type);
        return types;
    }

    std::shared_ptr<Game::DrawEventPool> drawEvents = std::make_shared<Game::DrawEventPool>();
    std::shared_ptr<Game::FumenEventPool> fumenEvents = std::make_shared<Game::FumenEventPool>();
    std::shared_ptr<Game::SoundEventPool> soundEvents = std::make_shared<Game::SoundEventPool>();
    std::shared_ptr<Game::GameContext> context = std::make_shared<Game::GameContext>();
    std::shared_ptr<Game::IGameTimer> gameTimer = Game::MakeGameTimer();
    // Its initialiser uses `gameTimer` and `context`, so it must stay declared below both: members
    // are initialised in order of declaration.
    std::shared_ptr<Game::IJudgeTimer> judgeTimer = Game::MakeJudgeTimer(gameTimer, context->GetOffsetParams());
    std::shared_ptr<Game::IDrawTimer> drawTimer;
    std::shared_ptr<Game::GameInput> buttons;
    std::vector<std::shared_ptr<Game::GameInputTumamiCursor>> cursors;
    std::shared_ptr<Game::GameObjectPlayer> player;
    std::optional<Game::NoteScorer> scorer;
    std::optional<Game::GrooveGauge> gauge;
    std::vector<Game::JudgeResult> results;
    // Read on each PlayFrame, so a test can switch it between frames.
    bool judging = true;

private:
    zel::Duration At(float time) const { return m_origin + Game::ToDuration(time); }

    zel::Duration m_origin{};
};

}  // namespace test
