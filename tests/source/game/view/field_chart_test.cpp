/*
 * Plays one whole chart with autoplay on, at a high scroll speed, and draws the field on the way.
 * Two timers for judging and drawing come from one game timer, and the knob cursors, the views and
 * the object player share them, so a single Update of the game timer moves everything. The
 * player's judgements return as chain events on the same pool that the cursors listen to. At the
 * end the chain must have passed 500, and nothing may have been reported missing.
 */
#include <gtest/gtest.h>

#include "chart/model/fumen_data.h"
#include "chart/reader/nyl_file.h"
#include "game/core/context_records.h"
#include "game/core/events/play_events.h"
#include "game/core/events/sound_event.h"
#include "game/core/input/game_input.h"
#include "game/core/input/knob_cursor.h"
#include "game/core/playback/object_builder.h"
#include "game/core/playback/object_player.h"
#include "game/core/time/game_timer.h"
#include "game/core/time/judge_timer.h"
#include "host/zel/missing.h"
#include "qzio/api/sample_history.h"
#include "tests/support/field_stage.h"

namespace {

using namespace Game;

class FieldWithChart : public test::FieldStage {};

TEST_F(FieldWithChart, ShowsAWholeSongWithNothingMissing) {
    CNylFile file;
    ASSERT_TRUE(file.Load("/vudo/music/0087_inkwell_sunrise/0087_inkwell_sunrise_5m.nyl"));
    const auto chart = MakeFumenData(file.GetData());
    context->GetGameFlags()->autoPlay = true;
    *context->GetHiSpeedParams() = {.multiplier = 4, .speed = 600, .scrollSpeed = 600};

    // The panel source returns a reference to this object, so it must outlive the buttons and
    // cursors that read it.
    const auto untouched = std::make_unique<qzio::api::SampleHistory>();
    const PanelSource panel = [&]() -> const qzio::api::SampleHistory& { return *untouched; };
    const auto gameTimer = MakeGameTimer();
    const auto judgeTimer = MakeJudgeTimer(gameTimer, context->GetOffsetParams());
    const auto drawTimer = MakeDrawTimer(gameTimer, context->GetHiSpeedParams(), context->GetOffsetParams());
    const auto buttons = std::make_shared<GameInput>(judgeTimer, panel);
    const auto makeCursor = [&](std::int32_t side) {
        const auto cursor = std::make_shared<GameInputTumamiCursor>(
            side, context->GetHiSpeedParams(), context->GetGameFlags(), judgeTimer, drawTimer, drawEvents, panel);
        fumenEvents->AddHandler(cursor);
        components.push_back(cursor);
        return cursor;
    };
    const auto knobs =
        std::make_shared<GameInputTumamiPair>(GameInputTumamiPair{makeCursor(kSideLeft), makeCursor(kSideRight)});
    Build(drawTimer, buttons, knobs);
    const auto player = MakeGameObjectPlayer(judgeTimer, drawTimer, context->GetGameFlags(), buttons, knobs);
    player->Load(GameObjectBuilder(drawEvents, fumenEvents, std::make_shared<SoundEventPool>(), false, true)
                     .Build(*chart, nullptr, kBuildFromStart));
    // The reset goes out once every listener is attached and the chart is loaded, but before time
    // starts to run.
    fumenEvents->PushEvent(Event::ChartReset{});
    gameTimer->Start();

    int chain = 0;
    for (int frame = 0; !player->IsFinished(); ++frame) {
        NextFrame();
        gameTimer->Update();
        player->Update(true, [&](const INote&, const JudgeResult& result, float) {
            // The chain grows by one for each result the callback gets, whatever its type.
            fumenEvents->PushEvent(Event::ChainChanged{.type = result.type, .chain = ++chain});
            return GameObjectPlayer::CallbackResult{};
        });
        player->Draw();
        Step();
        // Frames 0, 600, 1200 and so on are rendered in full; those between take the unseen path.
        if (frame % 600 == 0)
            Render();
        else
            RenderUnseen();
    }
    EXPECT_GT(chain, 500);
    EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{});
}

}  // namespace
