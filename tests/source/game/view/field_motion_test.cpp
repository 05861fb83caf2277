/*
 * Checks what moves or times the field's parts, mostly without a whole field: the pseudo-3D
 * spaces, the lane's tilt and spin, the preview's stream of chips, and the early and late texts.
 * Time is set by hand throughout, so each test can name the exact moment at which it looks. The
 * rotation tests send chart events to an updater and read the angles it writes into shared
 * objects, while the preview test listens to the draw events that the player pushes.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/play_events.h"
#include "game/core/input/laser_shape.h"
#include "game/view/field/dummy_object_player.h"
#include "game/view/field/field_views.h"
#include "game/view/field/tilt_controller.h"
#include "game/view/judgement/timing_texts.h"
#include "game/view/pseudo3d/mask.h"
#include "host/zel/time.h"
#include "qz2d/text/font_ex.h"
#include "tests/support/manual_draw_timer.h"
#include "tests/support/play_rig.h"
#include "tests/support/text_stage.h"

namespace {

using namespace Game;
using namespace Graphics;

TEST(Pseudo3dSpace, ScalesRotatesMovesAndFollowsItsParent) {
    const auto expectAt = [](const Pseudo3d::Pseudo3dSpace& space, Vector4 point, Vector3 expected) {
        point = Transform(point, space.GetWorldMatrix());
        EXPECT_LT(std::hypot(point.x - expected.x, point.y - expected.y, point.z - expected.z), 1e-5f);
    };
    // A turn of 90 degrees about y takes +x to -z, and one about x takes +y to -z, which pins down
    // the sign of both rotations.
    expectAt(Pseudo3d::Pseudo3dSpace(nullptr, {}, {1, 1, 1}, {0, 90, 0}), {1, 0, 0}, {0, 0, -1});
    expectAt(Pseudo3d::Pseudo3dSpace(nullptr, {}, {1, 1, 1}, {90, 0, 0}), {0, 1, 0}, {0, 0, -1});

    const auto parent = std::make_shared<Pseudo3d::Pseudo3dSpace>(nullptr, Vector3{10, 0, 0}, Vector3{2, 3, 4});
    const auto mask = Pseudo3d::MakePseudo3dMask(parent, {45, 40});
    // Scale comes before the parent's translation: x is 1 * 2 + 10 = 12, while y and z are only
    // scaled, to 3 and 4.
    expectAt(*mask, {1, 1, 1}, {12, 3, 4});
    // Asking for the quads brings the mask up to date, so the dirty flag seen after the parent
    // moves can only come from that move.
    mask->GetWorldQuads();
    EXPECT_FALSE(mask->IsDirty());
    parent->SetPosition({});
    EXPECT_TRUE(mask->IsDirty());
    expectAt(*mask, {1, 1, 1}, {2, 3, 4});
}

class LaneRotation : public ::testing::Test {
protected:
    /// Runs frames of 10 ms.
    void RunTo(float time) {
        // At least one frame runs even when the clock is already there, so RunTo(0) still updates
        // once. The clamp makes the last frame land exactly on the time asked for.
        do {
            zel::SleepFor(std::chrono::milliseconds(10));
            clock->time = std::min(clock->time + 0.01f, time);
            updater->Update();
        } while (clock->time < time);
    }

    zel::SteppedClock stepped;
    std::shared_ptr<test::ManualDrawTimer> clock = std::make_shared<test::ManualDrawTimer>();
    FieldAngles angles{std::make_shared<ScreenRotation>(), std::make_shared<RotationEffectDetail>()};
    // Members are initialised in the order they are declared, so this one must follow the clock
    // and angles it is given.
    std::shared_ptr<IChartListener> updater = MakeAngleUpdater(clock, nullptr, angles);
};

TEST_F(LaneRotation, SpinsThreeTimesInTwelveBeats) {
    // At tempo 120 a beat lasts 0.5 s, so twelve beats take 6 s. The angle is near 3 * 360 = 1080
    // at 4.499 s, is still not zero at 5.9 s, and has come to rest by 6.01 s.
    const Event::SlamJudged slam{.tempo = 120, .direction = KnobDirection::Right, .spinType = 4, .hit = true};
    // Two equal slams in one batch must give the same single spin as one.
    updater->Process({slam, slam});
    RunTo(4.499f);
    EXPECT_NEAR(angles.effect->angle, 1080, 0.5f);
    RunTo(5.9f);
    EXPECT_NE(angles.effect->angle, 0);
    RunTo(6.01f);
    EXPECT_EQ(angles.effect->angle, 0);
    EXPECT_EQ(angles.effect->scaleB, 1);
}

TEST_F(LaneRotation, StartsNoSpinThatCouldNotEnd) {
    // Each slam has its own reason to be refused: no tempo to measure beats by, a spin type out of
    // range, or a miss.
    updater->Process({Event::SlamJudged{.time = 1, .tempo = 0, .spinType = 1, .hit = true},
                      Event::SlamJudged{.time = 2, .tempo = 120, .spinType = 9, .hit = true},
                      Event::SlamJudged{.time = 3, .tempo = 120, .spinType = 1, .hit = false}});
    for (const float time : {0.0f, 0.5f}) {
        RunTo(time);
        EXPECT_EQ(angles.effect->angle, 0);
    }
}

TEST_F(LaneRotation, LeansWithTheLasersByTheTiltMode) {
    // The event carries a bare pointer, so this owner must stay in scope while frames that may
    // read the shape are run.
    const std::shared_ptr<const LaserShape> shape = MakeLaserShape(kSideRight, {{0, 0}, {2, 0}});
    updater->Process({Event::LaserPath{.side = kSideRight, .shape = shape.get()}});
    RunTo(0.5f);
    EXPECT_FLOAT_EQ(angles.screen->tiltAngle, -10);
    updater->Process({Event::TiltMode{{.mode = Field::TiltController::kKeep}}});
    RunTo(5);
    EXPECT_EQ(angles.screen->scaledTilt, 0);
    EXPECT_FLOAT_EQ(angles.screen->tiltAngle, -23.75f);

    // The reset comes first in the batch, so it clears the tilt but not the curve sent after it.
    // The clock is not set back: at 5.5 s, midway between the event's 5 and 6, the curve is at
    // half of pi, which is 90 degrees.
    updater->Process({Event::ChartReset{}, Event::RotationCurve{{0, 5, 6, 9, std::numbers::pi_v<float>}}});
    RunTo(5.5f);
    EXPECT_EQ(angles.screen->tiltAngle, 0);
    EXPECT_NEAR(angles.screen->curveAngle, 90, 0.01f);
}

TEST(LanePreview, StreamsChipsAcrossTheLanesWithABarEveryFourthBeat) {
    const struct {
        DrawRange range;
        // The expected lanes fit a chip every 480 units, on lane (beat mod 4) + 1. From 900 to
        // 3000 lie beats 2 to 6, so lanes 3, 4, 1, 2, 3, with the bar at 1920. From -1500 to 100
        // lie beats -3 to 0, so the remainder must not go negative: -3 gives lane 2.
        std::vector<int> lanes;
    } cases[] = {{{900, 1000, 3000}, {3, 4, 1, 2, 3}}, {{-1500, -1440, 100}, {2, 3, 4, 1}}};
    for (const auto& c : cases) {
        const auto clock = std::make_shared<test::ManualDrawTimer>();
        const auto pool = std::make_shared<DrawEventPool>();
        clock->range->value = c.range;
        GameDummyObjectPlayer player(nullptr, clock, nullptr, pool);
        // The clock stands still, so the second frame must repeat the first. A new log for each
        // frame keeps the counts apart.
        for (int frame = 0; frame < 2; ++frame) {
            const auto log = test::Listen(*pool);
            player.Update();
            player.Draw();
            pool->Draw();
            std::vector<int> lanes;
            for (const auto& chip : log->All<Event::DrawChip>())
                lanes.push_back(chip.lane);
            EXPECT_EQ(lanes, c.lanes);
            EXPECT_EQ(log->All<Event::DrawMeasureLine>().size(), 1u);
        }
    }
}

TEST(TimingTexts, TellOfANearHitForThreeQuartersOfASecond) {
    TimingTexts texts;
    texts.Record(JudgeType::NearLate, 0.0175f);
    // With the default settings a critical hit is not shown and does not replace the near hit, so
    // LATE stays.
    texts.Record(JudgeType::CriticalEarly, -0.03f);
    texts.Update({}, 0.74f);
    const auto [word, error] = texts.GetLines();
    EXPECT_EQ(std::string_view(word.text), "[f:11][c:A06699FF][olc:A06699FF][sz:26][ol:3][tt:14]LATE");
    EXPECT_EQ(word.x, 450);
    // The sign is turned round: an offset of +0.0175 s, which is late, reads as -17.5ms.
    EXPECT_TRUE(std::string_view(error.text).ends_with("]-17.5ms"));
    EXPECT_EQ(error.x, 630);

    // The time adds up to 0.74 + 0.02 = 0.76 s, just past the 0.75 s for which a text stays.
    texts.Update({.earlyLateStyle = 1, .millisecondStyle = 3}, 0.02f);
    EXPECT_EQ(texts.GetLines()[0].text.size(), 0u);
    texts.Record(JudgeType::CriticalEarly, -0.03f);
    EXPECT_TRUE(std::string_view(texts.GetLines()[0].text).ends_with("EARLY"));
    // A word shown alone sits at 540, the midpoint of the 450 and 630 used when both texts show.
    EXPECT_EQ(texts.GetLines()[0].x, 540);
    EXPECT_EQ(texts.GetLines()[1].text.size(), 0u);
}

class TimingTextGlyphs : public test::TextStage {};

TEST_F(TimingTextGlyphs, AreAllMadeBeforeTheFirstHitShowsThem) {
    FontSet& set = FontEx::GetStaticFontSet();
    // New glyphs must be reported here, or the checks below would prove nothing about this layout
    // having made them.
    EXPECT_TRUE(set.LayoutText(TimingTexts::kEveryGlyph).newGlyphs);
    // Coloured and white, early and late, with every digit: the outlines, drawn in a colour of their own, are glyphs
    // of their own.
    const TimingTextSettings settings[] = {
        {.earlyLateStyle = 1, .millisecondStyle = 2},
        {.earlyLateStyle = 1, .millisecondStyle = 2, .earlyColor = 0, .lateColor = 0}};
    const struct {
        JudgeType type;
        float offset;
    } hits[] = {{JudgeType::NearLate, 0.0175f}, {JudgeType::CriticalEarly, -0.0346f}, {JudgeType::NearEarly, -0.0928f}};
    for (const TimingTextSettings& setting : settings) {
        TimingTexts texts;
        texts.Update(setting, 0.0f);
        for (const auto& [type, offset] : hits) {
            texts.Record(type, offset);
            for (const auto& [text, x] : texts.GetLines()) {
                // An empty text would need no glyphs and pass the next check for nothing.
                EXPECT_NE(text.size(), 0u);
                EXPECT_FALSE(set.LayoutText(text).newGlyphs) << std::string_view(text);
            }
        }
    }
}

}  // namespace
