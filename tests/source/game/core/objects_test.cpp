/*
 * Builds game objects from small made charts and checks what they push into the event pools.
 * Build() fills the set; Drawn() and Fired() then listen to a pool, run the objects and flush the
 * pool, so Build() has to come first. Expected positions and times are worked out by hand from the
 * chart. The tests at the end need no chart and cover the pool's own dispatch, the slam counter
 * and the number markup.
 */
#include <gmock/gmock.h>

#include "game/core/events/play_events.h"
#include "game/core/input/laser_shape.h"
#include "game/core/number_markup.h"
#include "game/core/playback/lane_converter.h"
#include "tests/support/made_chart.h"
#include "tests/support/play_rig.h"

namespace Game {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::FloatEq;
using testing::Pair;

class ObjectsTest : public testing::Test {
protected:
    void Build(const LaneConverter* lanes = nullptr, float startTime = kBuildFromStart) {
        set = GameObjectBuilder(drawPool, fumenPool, soundPool, false, true).Build(chart, lanes, startTime);
    }

    /// Draws everything on a lane that shows the first ten seconds, so that z is a tenth of the time.
    template <class Payload>
    std::vector<Payload> Drawn() {
        // Has to stay in a variable: the pool does not keep its handlers alive, so a dropped log
        // would receive nothing.
        const auto log = test::Listen(*drawPool);
        DrawableList objects = set.drawables;
        objects.insert(objects.end(), set.notes.begin(), set.notes.end());
        for (const auto& object : objects) {
            object->Activate();
            // The far edge of 9600 is ten seconds of scroll at 960 a second.
            object->Draw({-1.0f, 0.0f, 9600.0f});
        }
        // The objects have only queued their events so far; this call delivers them to the log.
        drawPool->Draw();
        return log->All<Payload>();
    }

    /// The events of a kind, with the times at which they fire.
    template <class Payload>
    std::vector<std::pair<float, Payload>> Fired() {
        std::vector<std::pair<float, Payload>> fired;
        for (const auto& object : set.events) {
            // A new log and its own flush for each object, so that every payload can be paired
            // with the time of the object that sent it.
            const auto log = test::Listen(*fumenPool);
            object->Invoke();
            fumenPool->Update();
            for (const Payload& payload : log->All<Payload>())
                fired.emplace_back(object->GetTime(), payload);
        }
        return fired;
    }

    test::MadeChart chart;
    std::shared_ptr<DrawEventPool> drawPool = std::make_shared<DrawEventPool>();
    std::shared_ptr<FumenEventPool> fumenPool = std::make_shared<FumenEventPool>();
    std::shared_ptr<SoundEventPool> soundPool = std::make_shared<SoundEventPool>();
    GameObjectSet set;
};

TEST_F(ObjectsTest, LeavesOutWhatEndsBeforeTheStart) {
    chart.AddChip(1.999999f);
    chart.AddChip(2.0f);
    chart.AddHold(0.5f, 1.9f);
    chart.AddHold(1.0f, 2.1f);
    chart.cameraEvents = {{.start = 0.0f, .end = 1.0f}, {.start = 1.0f, .end = 3.0f}};
    chart.controls.laneColors = {{.time = 1.0f}};
    Build(nullptr, 2.0f);
    ASSERT_EQ(set.notes.size(), 2U);
    // The id is the chip's place in the chart, so leaving out chip 0 does not renumber the rest.
    EXPECT_EQ(set.notes[0]->GetId(), 1);
    // A hold that is already running at the start keeps its whole range and is not cut to 2.0.
    EXPECT_EQ(set.notes[1]->GetJudgeTimeRange(), (TimeRange{1.0f, 2.1f}));
    EXPECT_THAT(Fired<Event::CameraMove>(), ElementsAre(testing::Key(1.0f)));
    EXPECT_EQ(Fired<Event::LaneColor>().size(), 1U) << "a state that still holds";
}

TEST_F(ObjectsTest, DrawsChipsUpToTheFarEdgeAndMarksThoseOnAnFxChip) {
    for (const std::int32_t lane : {kLaneBtA, kLaneBtC, kLaneFxL})
        chart.AddChip(10.0f, lane);
    chart.AddChip(10.001f);
    Build();
    const auto onFx = &Event::DrawChip::onFx;
    // FX-L lies under BT-A but not under BT-C, so only the first chip is marked. A chip exactly on
    // the far edge is drawn, and the one at 10.001 s is not.
    EXPECT_THAT(Drawn<Event::DrawChip>(), ElementsAre(Field(onFx, true), Field(onFx, false), Field(onFx, false)));
}

TEST_F(ObjectsTest, LetsAScriptMoveANote) {
    const std::string_view pull[] = {"$targetStep = $targetStep / 4"};
    const std::string_view push[] = {"$offsetX = 0.5"};
    chart.AddChip(20.0f);
    chart.chips[0].scripts = {NylScript::Compile(pull), NylScript::Compile(push)};
    Build();
    // A note with scripts reports 0 here, although its time is 20 s.
    EXPECT_EQ(set.notes[0]->GetPlainPosition(), 0.0f);
    const auto chips = Drawn<Event::DrawChip>();
    ASSERT_EQ(chips.size(), 1U);
    // 20 s lie at 19200, beyond the far edge. The first script cuts that to 4800, which is half of
    // 9600, and the second adds the offset.
    EXPECT_FLOAT_EQ(chips[0].z, 0.5f);
    EXPECT_EQ(chips[0].offsetX, 0.5f);
}

TEST_F(ObjectsTest, DrawsOneLineForMeasuresThatLieTogether) {
    chart.tempos = {{0, 120}, {2, 120, true}, {7, 120}};
    // The stop from 2 s to 7 s puts the last three measures at one position. Two lines remain
    // there, because a hidden measure and a shown one are not merged.
    chart.measures = {{0, 0}, {2, 1}, {4, 2}, {6, 3}};
    chart.hiddenBars = {{1.0f, 4.0f}};
    Build();
    const auto hidden = &Event::DrawMeasureLine::hidden;
    EXPECT_THAT(Drawn<Event::DrawMeasureLine>(),
                ElementsAre(Field(hidden, false), Field(hidden, true), Field(hidden, false)));
}

TEST_F(ObjectsTest, DrawsALaserWithoutGapsOrOverlaps) {
    chart.AddLaser({{1, 0}, {1, 1}, {1.025f, 1}, {1.125f, 0}, {2, 0}, {2, 0.5f}}).widthScale = 2.0f;
    Build();
    const struct {
        bool slam;
        float x0, z0, x1, z1, x2;
    } expected[] = {{true, -0.5f, 0.1f, 1.5f, 0.105f, 1.0f},
                    {false, 1.0f, 0.105f, -0.5f, 0.1125f, -0.5f},
                    {false, -0.5f, 0.1125f, -0.5f, 0.2f, -0.5f},
                    {true, -0.5f, 0.2f, 0.5f, 0.205f, 0.5f},
                    {false, 0.5f, 0.205f, 0.5f, 0.21f, 0.5f}};
    const auto pieces = Drawn<Event::DrawLaserSegment>();
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& [slam, x0, z0, x1, z1, x2] = expected[i];
        EXPECT_EQ(pieces[i].slam, slam) << i;
        EXPECT_THAT((std::vector{pieces[i].x0, pieces[i].z0, pieces[i].x1, pieces[i].z1, pieces[i].x2}),
                    testing::Pointwise(testing::FloatNear(1e-4f), {x0, z0, x1, z1, x2}))
            << i;
    }
    EXPECT_EQ(Drawn<Event::DrawLaserHead>().size(), 1U);
}

TEST_F(ObjectsTest, GivesADoubledLaserPointItsOwnPosition) {
    // Both points share one time, so a position interpolated between them would be 0 divided by 0;
    // the tick has to take the point's own 0.25.
    chart.AddLaser({{1.0f, 0.25f}, {1.0f, 0.25f}}).points[0].tickTimes = {1.0f};
    Build();
    EXPECT_THAT(set.notes[0]->GetJudgePoints(), ElementsAre(Field(&JudgePoint::laserPosition, 0.25f)));
}

TEST_F(ObjectsTest, MirrorsLasersAndRotations) {
    chart.AddLaser({{0.5f, 0.0f}, {0.5f, 1.0f}});
    chart.tiltCurves = {{{1.0f, 0.5f}, {2.0f, -1.0f}}};
    chart.controls.bilRotZEvents = {{0, 1.0f, 2.0f, 10.0f, 20.0f}};
    LaneConverter mirror;
    mirror.Setup(0, false, true);
    Build(&mirror);

    EXPECT_EQ(set.notes[0]->GetLane(), JudgeLane::Knob(kSideRight));
    // The chart's slam runs from 0 to 1, to the right. Mirrored, it runs from 1 to 0, so its kind
    // and its side both change.
    EXPECT_EQ(set.notes[0]->GetJudgePoints().front().kind, JudgePointKind::SlamLeft);
    EXPECT_THAT(Fired<Event::LaserPath>().at(0).second.shape->points, ElementsAre(Pair(0.5f, 1.0f), Pair(0.5f, 0.0f)));
    // This event fires a full second before the laser's 0.5 s, so its time may lie before zero.
    EXPECT_THAT(Fired<Event::LaserAhead>(), ElementsAre(Pair(-0.5f, Field(&Event::LaserAhead::start, FloatEq(0.45f)))));
    EXPECT_THAT(Fired<Event::LaserNotice>(), ElementsAre(Pair(0.1f, Field(&Event::LaserNotice::side, kSideRight))));
    // at() throws if no such event was fired, which fails the test instead of reading past the
    // end.
    const Interpolations::Curve<>& tilt = *Fired<Event::TiltOverride>().at(0).second.curve;
    EXPECT_EQ(tilt->GetFirst(), std::make_pair(1.0f, -0.5f));
    EXPECT_EQ(tilt->GetLast(), std::make_pair(2.0f, 1.0f));
    // The end value of 20 changes its sign, as the tilt curve's values do above.
    EXPECT_EQ(Fired<Event::RotationCurve>().at(0).second.endValue, -20.0f);
}

TEST_F(ObjectsTest, GivesNoticeOfATempoChangeNoEarlierThanTheLastRealOne) {
    chart.tempos = {{1.5f, 100}, {5, 150}, {5.5f, 150}, {6, 200}};
    Build();
    const auto lead = &Event::TempoNotice::lead;
    // The change at 5 s is announced 2 s ahead. The entry at 5.5 s repeats tempo 150 and is no
    // real change, so the notice for 6 s may go back to 5 s, with a lead of 1. The first notice
    // fires at 0.1 and keeps a lead of 1.5.
    EXPECT_THAT(Fired<Event::TempoNotice>(), ElementsAre(Pair(0.1f, Field(lead, 1.5f)), Pair(3, Field(lead, 2)),
                                                         Pair(5, Field(lead, 0.5f)), Pair(5, Field(lead, 1))));
}

TEST_F(ObjectsTest, TranslatesTheChartsHudCodes) {
    chart.controls.frameEvents = {{1, 0}, {2, 1}, {3, 7}, {4, 8}, {5, 10}, {6, 11}, {7, 12}};
    Build();
    std::vector<int> codes;
    for (const auto& [time, command] : Fired<Event::HudCommand>())
        codes.push_back(static_cast<int>(command.code));
    // The translation is no fixed offset: 8 becomes 11 while 10 stays 10, and 12 ends up on the
    // same code as 0.
    EXPECT_THAT(codes, ElementsAre(1, 3, 9, 11, 10, 13, 1));
}

TEST(EventPool, HoldsWhatAHandlerPushesForTheNextDispatch) {
    // Answers each reset by pushing 100 events into the pool that is just delivering it. If they
    // went into the list being walked, it could be reallocated under the loop.
    struct Echo final : IEventProcessor<FumenEvent> {
        FumenEventPool pool;
        void Process(const std::vector<FumenEvent>& events) override {
            for (const FumenEvent& event : events) {
                if (event.As<Event::ChartReset>())
                    pool.PushEvents(std::vector<FumenEvent>(100, Event::MatchingFinished{}));
            }
        }
    };
    const auto echo = std::make_shared<Echo>();
    EXPECT_EQ(echo->pool.AddHandler(std::make_shared<Echo>()), 0) << "dies at once";
    // The temporary handler above is already gone, yet its number 0 is not given out again.
    EXPECT_EQ(echo->pool.AddHandler(echo), 1);
    const auto log = test::Listen(echo->pool);

    echo->pool.PushEvents({Event::ChartReset{}, Event::ChartReset{}});
    // The log adds up: the first update brings the two resets, the second the 200 events pushed
    // meanwhile, and the third nothing, as those are not answered.
    for (const std::size_t delivered : {2, 202, 202}) {
        echo->pool.Update();
        EXPECT_EQ(log->events.size(), delivered);
    }
}

TEST(GameContext, CountsTheSpinsOfSlamsThatWereHit) {
    GameContext context;
    // Each type is sent twice, hit and with hit left at its default. The five hits add up to 50,
    // so a hit adds more than one and the others nothing.
    for (const std::int32_t type : {0, 4, 5, 6, 7})
        context.Process({Event::SlamJudged{.spinType = type, .hit = true}, Event::SlamJudged{.spinType = type}});
    EXPECT_EQ(context.GetSlamCounter(), 50U);
}

TEST(NumberMarkup, DimsTheLeadingZeros) {
    // The field is five digits wide: one digit leaves four dimmed zeros. With 0 digits all five
    // are dimmed and no value is printed; with 6 there is nothing to pad.
    EXPECT_EQ(MakeZeroPaddedNumberMarkup("[L]", 1, "[D]", "[B]"), "[f:11][L][D]0000[B]%01d");
    EXPECT_EQ(MakeZeroPaddedNumberMarkup("", 0, "[D]", "[B]"), "[f:11][D]00000");
    EXPECT_EQ(MakeZeroPaddedNumberMarkup("", 6, "[D]", "[B]"), "[f:11][D][B]%06d");
}

TEST(NumberMarkup, CountsTheDigitsOfAValue) {
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {0, 1}, {9, 1}, {10, 2}, {99999, 5}, {10'000'000, 8}, {2'147'483'647, 10}, {-1, 0}, {-2'147'483'647 - 1, 0}};
    for (const auto& [value, digits] : cases)
        EXPECT_EQ(CountDecimalDigits(value), digits) << value;
}

}  // namespace
}  // namespace Game
