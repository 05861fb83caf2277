/*
 * Checks which packages, layers and tunnels a song's background number leads to, and how the views
 * built from them behave in play. The stage fixture builds a main view and a view of further
 * layers from one set and feeds both through the chart's event queue, so a test pushes events,
 * steps and then looks at clip frames, counters or the drawn picture. Other tests drive a tunnel
 * animator, a layer or the monitor view directly. Several hold the code to doing its loading
 * ahead, so that nothing is read or made in the middle of a play.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/pictures/jacket_loader.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/core/time/game_timer.h"
#include "game/view/background/background_view.h"
#include "game/view/background/ex_background_view.h"
#include "game/view/background/layer_callbacks.h"
#include "game/view/background/layer_motions.h"
#include "game/view/background/monitor_background_view.h"
#include "game/view/background/tunnel.h"
#include "host/gfx/image.h"
#include "host/zel/missing.h"
#include "platform/worker_pool.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "tests/support/field_stage.h"
#include "tests/support/holding_preload_queue.h"
#include "tests/support/layer_stage.h"
#include "tests/support/test_package.h"

namespace Game {
namespace {

/// Songs name their background by one of these numbers.
constexpr int kThemeCount = 110;

TEST(BackgroundThemes, CoverEveryNumberAndFallBackOnTheFirst) {
    // Package 20 is the ground of theme 0, so a number from 1 to 109 that led there would have no
    // entry of its own.
    for (int number = 1; number < kThemeCount; ++number)
        EXPECT_NE(BuildBackgroundLayers(number).main.package, 20) << number;
    // Below the range, 0 itself, and the first number above it all give the same opaque black
    // ground at 1.5 times the size.
    for (const int number : {-1, 0, kThemeCount}) {
        const BackgroundDesc main = BuildBackgroundLayers(number).main;
        EXPECT_EQ(main.package, 20);
        EXPECT_EQ(main.scale, 1.5f);
        EXPECT_EQ(main.color, 0xFF000000);
    }
    EXPECT_EQ(BuildBackgroundLayers(9).tunnels, BuildBackgroundLayers(10).tunnels);
    EXPECT_EQ(BuildBackgroundLayers(92).tunnels.size(), 2u);
    EXPECT_EQ(BuildBackgroundLayers(92).postEffects.size(), 2u);
    EXPECT_EQ(BuildBackgroundLayers(102).layers.at(1).labelGroups.size(), 14u);
    EXPECT_EQ(BuildBackgroundLayers(109).main.package, kNoBackgroundPackage);
}

TEST(BackgroundThemes, GiveWayToSpecialSets) {
    EXPECT_EQ(GetSpecialBackgroundId(610, 3, 71), 1);
    EXPECT_EQ(GetSpecialBackgroundId(642, 3, 0), 2);
    EXPECT_EQ(GetSpecialBackgroundId(610, 2, 0), std::nullopt);
    EXPECT_EQ(GetBackgroundLayers(1).layers.at(2).symbol, "bg_blind_ue");
    // Set 7 ends on package 20, the one that unknown theme numbers also fall back on.
    EXPECT_EQ(GetBackgroundLayers(7).main.package, 20);
}

// Twice the tempo speeds the background up by only an eighth. The lean frame has a fraction, so
// just its whole part is compared. Halving the spacing from 100 to 50 takes two more bands, not
// twice as many.
TEST(Background, FollowsTempoTiltAndSpacing) {
    EXPECT_FLOAT_EQ(CalcBackgroundPlayRate(100, 1), 1);
    EXPECT_FLOAT_EQ(CalcBackgroundPlayRate(200, 1), 1.125f);
    EXPECT_EQ(static_cast<int>(CalcBackgroundLeanFrame(10)), 433);
    EXPECT_EQ(CountTunnelBands(100), 13);
    EXPECT_EQ(CountTunnelBands(50), 15);
}

// Shows a set as the game does, with both views on one clock. Each view is registered twice, as a
// component and as a handler of the chart's events, since the tests need it to be stepped and to
// hear what they push.
class BackgroundStage : public test::FieldStage {
protected:
    void Show(BackgroundSet set) {
        const auto clock = MakeDrawTimer(MakeGameTimer(), context->GetHiSpeedParams(), context->GetOffsetParams());
        Build(clock);
        const auto view =
            MakeGameBackgroundView(scene, clock, context->GetHiSpeedParams(),
                                   {context->GetScreenRotation(), context->GetRotationEffectDetail()}, set);
        components.push_back(view);
        fumenEvents->AddHandler(view);
        // The set is moved only here, in its last use; the main view above was given a copy.
        const auto further = MakeGameExBgView(
            scene, {}, clock, {context->GetScreenRotation(), context->GetRotationEffectDetail()}, std::move(set));
        components.push_back(further);
        fumenEvents->AddHandler(further);
    }
};

// A length of zero or less must not start a transition that would divide by it or never end: the
// new tunnel is there at once, and updating and drawing go on as usual.
TEST_F(BackgroundStage, ASwitchOfNoLengthIsACut) {
    const BackgroundTunnel first({}), second({});
    const TunnelPose pose{.viewPoint = QZ2D::PointF{540, 700}};
    MultiBackgroundTunnelAnimator animator;
    animator.Start(TunnelTransition::Cut, first, 0);
    for (const TunnelTransition kind : {TunnelTransition::Noise, TunnelTransition::Fade}) {
        for (const float length : {0.0f, -1.0f}) {
            animator.Start(kind, second, length);
            EXPECT_FALSE(animator.IsSwitching()) << length;
            animator.Update(1.0f / 60);
            animator.Draw(pose);
        }
        // A real length does start a switch, and 0.6 s carries it past its 0.5 s. It goes back to
        // the first tunnel, so the next kind starts from the same place.
        animator.Start(kind, first, 0.5f);
        EXPECT_TRUE(animator.IsSwitching());
        animator.Update(0.6f);
        animator.Update(1.0f / 60);
        EXPECT_FALSE(animator.IsSwitching());
    }
}

// A tunnel is drawn into its target, and through noise, only while tunnels change in the middle of the play: what
// those draws need is made on the load, and every noise transition takes the same two effects at rest.
TEST_F(BackgroundStage, ANoiseTransitionTakesWhatTheLoadPrepared) {
    // The queue keeps what is handed to it for preloading, so the test can tell which textures the
    // load made.
    test::HoldingPreloadQueue queue;
    gfx::SetPreloadQueue(&queue);
    const BackgroundTunnel first({}), second({"star", 8, 67.5f, 1, 20, 500});
    // Counted after the tunnels and before the noise is prepared, so that the two added by the
    // noise can be told apart below.
    const std::size_t tunnels = queue.held.size();
    MultiBackgroundTunnelAnimator animator;
    animator.PrepareNoise();
    // The queue is taken away before anything is drawn; a texture first made by a draw could
    // therefore not turn up in it.
    gfx::SetPreloadQueue(nullptr);
    const TunnelPose pose{.viewPoint = QZ2D::PointF{540, 700}};
    const gfx::TexturePtr target = second.Render(pose);
    ASSERT_NE(target, nullptr);
    // The target that the tunnel renders into must be one that was queued when the tunnel was
    // made, and queued just once.
    EXPECT_EQ(std::ranges::count(queue.held, target), 1);
    EXPECT_EQ(queue.held.size(), tunnels + 2);

    animator.Start(TunnelTransition::Cut, first, 0);
    // Taken once the first tunnel is up. Each switch in the loop lasts 0.5 s but gets only one
    // frame, so the next starts while it is still running, and even then no texture may be added.
    const int textures = gfx::TextureCountInUse();
    for (const BackgroundTunnel* tunnel : {&second, &first, &second}) {
        animator.Start(TunnelTransition::Noise, *tunnel, 0.5f);
        animator.Update(1.0f / 60);
        animator.Draw(pose);
        EXPECT_EQ(gfx::TextureCountInUse(), textures);
    }
}

/// A timeline of 30 frames that rests on each of its labels, which lie on frames 0, 10 and 20.
vem::format::Symbol Resting(std::string name, const std::array<std::string, 3>& labels,
                            std::vector<vem::format::Placement> children = {}) {
    constexpr int kSpacing = 10;
    vem::format::Symbol symbol{.name = std::move(name), .frameCount = kSpacing * static_cast<int>(labels.size())};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int frame = kSpacing * static_cast<int>(i);
        symbol.labels.push_back({labels[i], frame});
        // The stop keeps a clip on the label it was sent to, so its frame number tells which label
        // that was.
        symbol.actions.push_back({.frame = frame, .kind = vem::format::ActionKind::Stop});
    }
    symbol.placements = {test::Fill({0, 0, 4, 4})};
    symbol.placements.insert(symbol.placements.end(), children.begin(), children.end());
    return symbol;
}

class StageCallbacks : public test::LayerStage {};

TEST_F(StageCallbacks, SendTheRootTheEventClipAndTheScreensToTheirLabels) {
    test::TestPackage package;
    const std::array<std::string, 3> labels = {"non", "in", "loop"};
    const auto part = package.AddSymbol(Resting("part", labels));
    package.AddSymbol(Resting("bg_all", labels,
                              {test::Named("bg_xrg_usr", part), test::Named("monitor_screen_L_usr", part),
                               test::Named("monitor_screen_R_usr", part)}));
    QZ2D::CLayer layer;
    layer.Create(Load(package), "bg_all", 100, 0);
    ASSERT_TRUE(layer.IsCreated());

    // These are the frames of "loop", "in" and "non". A clip that the callback leaves alone is
    // still on 20.
    constexpr std::uint32_t kUntouched = 20, kIn = 10, kNon = 0;
    const struct {
        BackgroundLayerCallback callback;
        std::uint32_t root, xrg, screens;
    } cases[] = {
        {BgRootIn, kIn, kUntouched, kUntouched},         {BgRootNon, kNon, kUntouched, kUntouched},
        {BgXrgIn, kUntouched, kIn, kUntouched},          {BgRootInXrgIn, kIn, kIn, kUntouched},
        {BgRootInXrgNon, kIn, kNon, kUntouched},         {BgRootNonXrgNon, kNon, kNon, kUntouched},
        {BgRootInMonitorsIn, kIn, kUntouched, kIn},      {BgRootNonMonitorsNon, kNon, kUntouched, kNon},
        {BgPlayFromStart, kNon, kUntouched, kUntouched},
    };
    const auto frameOf = [&](const char* clip) { return layer.GetMovieClip(clip)->GetCurrentFrame(); };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Puts the root and its parts back on "loop" before each case, so that nothing is left
        // over from the callback before.
        layer.SetFrameLabel("loop", true, true);
        c.callback(&layer);
        // A null layer must be accepted and must not disturb what the call before it did.
        c.callback(nullptr);
        EXPECT_EQ(layer.RootClip().GetCurrentFrame(), c.root) << i;
        EXPECT_EQ(frameOf("bg_xrg_usr"), c.xrg) << i;
        EXPECT_EQ(frameOf("monitor_screen_L_usr"), c.screens) << i;
        EXPECT_EQ(frameOf("monitor_screen_R_usr"), c.screens) << i;
    }
    layer.Destroy();
}

TEST_F(BackgroundStage, AKastroSegmentTakesAMainLayerWithGearToItAndBack) {
    test::TestPackage package;
    package.AddSymbol(Resting("bg_all", {"normal", "twdgear", "twdgear_out"}));
    BackgroundSet set = BuildBackgroundLayers(101);
    // The test package goes in under the name of the theme's own main package, and before the view
    // is made, so that the view takes this "bg_all" with its known frames.
    Load(package, GetIfsResourceName(set.main.package));
    Show(set);
    Step();
    const auto frame = [] { return test::FindShownClip("bg_all").GetCurrentFrame(); };
    EXPECT_EQ(frame(), 0u);
    // Levels for any track send the layer to "twdgear", frame 10. Empty levels then send it to
    // "twdgear_out", frame 20, not straight back to "normal".
    for (const auto& [levels, expected] : {std::pair{std::map<std::int32_t, std::int32_t>{{1, 3}}, 10u}, {{}, 20u}}) {
        fumenEvents->PushEvent(Event::KastroLevels{.levels = levels});
        Step();
        EXPECT_EQ(frame(), expected);
    }
}

// The events wait in the queue and are handled in order by the step. The first position fires, the
// second finds the trigger used, and the reset arms it again for the next round, so each round
// adds one.
TEST_F(BackgroundStage, TriggersOnceUntilTheChartIsReset) {
    int fired = 0;
    BackgroundSet set = BuildBackgroundLayers(1);
    set.main.onTrigger = [&](QZ2D::CLayer*) { ++fired; };
    Show(set);
    for (const int expected : {1, 2}) {
        fumenEvents->PushEvent(Event::PlayPosition{.progress = 0.1f});
        fumenEvents->PushEvent(Event::PlayPosition{.progress = 0.2f});
        fumenEvents->PushEvent(Event::ChartReset{});
        Step();
        EXPECT_EQ(fired, expected);
    }
}

class ExBackgroundStage : public BackgroundStage {
protected:
    /// A further layer of theme 0's ground, whose root clip runs from "normal" (frame 0) to "clear" (360).
    std::shared_ptr<IChartListener> ShowLayer(BackgroundLayerDesc layer) {
        clock = MakeDrawTimer(MakeGameTimer(), context->GetHiSpeedParams(), context->GetOffsetParams());
        Build(clock);
        BackgroundSet set;
        // With no main package the set has only this one layer, so whatever happens in the test
        // comes from it.
        set.main.package = kNoBackgroundPackage;
        layer.package = 20;
        layer.symbol = "bg_all";
        set.layers = {std::move(layer)};
        const auto view = MakeGameExBgView(
            scene, {}, clock, {context->GetScreenRotation(), context->GetRotationEffectDetail()}, std::move(set));
        components.push_back(view);
        fumenEvents->AddHandler(view);
        return view;
    }

    std::shared_ptr<IDrawTimer> clock;
};

TEST_F(ExBackgroundStage, TriggersEachLayerOnceUntilTheChartIsReset) {
    int fired = 0;
    // Counts only calls that get a layer which really exists; a trigger with a null or empty layer
    // would leave the count short.
    ShowLayer({.onTrigger = [&](QZ2D::CLayer* layer) { fired += layer && layer->IsCreated(); }});
    // Three positions from the start to past the middle, each with its own step, may fire the
    // layer only once between them.
    for (const float progress : {0.0f, 0.3f, 0.6f}) {
        fumenEvents->PushEvent(Event::PlayPosition{.progress = progress});
        Step();
    }
    EXPECT_EQ(fired, 1);
    fumenEvents->PushEvent(Event::ChartReset{});
    fumenEvents->PushEvent(Event::PlayPosition{.progress = 0.7f});
    Step();
    EXPECT_EQ(fired, 2);
}

TEST_F(BackgroundStage, TweensAFrameAsAShareOfTheLabelsSpanCountedFromFrameZero) {
    Build(nullptr);
    QZ2D::CLayer layer;
    layer.Create(GraphicUtility::LoadIfs(20), "bg_all", 64);
    ASSERT_TRUE(layer.IsCreated());
    const BackgroundFrameTween tweens[] = {{"/", "normal", "clear"}, {"/", "clear", "normal"}};
    FrameTweens running;
    // There are two tweens, so entry 2 names none, and nothing may start.
    running.Start(layer, tweens, {.entry = 2, .start = 2, .end = 4, .endValue = 1});
    EXPECT_TRUE(running.IsEmpty());
    // The span from "normal" to "clear" is 360 frames and the value goes from 0 to 0.5 between 2 s
    // and 4 s. At 1 s it has not begun and the clip stays on 0; at 3 s the value is 0.25, which is
    // frame 90; at 4 s it is 0.5, frame 180, and the tween is done.
    running.Start(layer, tweens, {.entry = 0, .start = 2, .end = 4, .startValue = 0, .endValue = 0.5f});
    for (const auto& [time, frame] : {std::pair{1.0f, 0u}, {3.0f, 90u}, {4.0f, 180u}}) {
        running.Step(time);
        EXPECT_EQ(layer.RootClip().GetCurrentFrame(), frame) << time;
    }
    EXPECT_TRUE(running.IsEmpty());
    layer.Destroy();
}

class SongBackground : public BackgroundStage, public testing::WithParamInterface<int> {};

// Runs for each theme number. The gauge state is pushed, three frames are played and the picture
// is read: it must reach the top edge of the screen both before and after the gauge clears.
// Reports of missing parts are checked last, so they cover both states.
TEST_P(SongBackground, ShowsInBothGaugeStatesWithNothingMissing) {
    Show(BuildBackgroundLayers(GetParam()));
    fumenEvents->PushEvent(Event::HeldNoteEffect{true});
    const auto draw = [&](bool cleared) {
        fumenEvents->PushEvent(Event::GaugeState{.cleared = cleared});
        for (int frame = 0; frame < 3; ++frame) {
            NextFrame();
            Step();
        }
        return Ink(Render());
    };
    EXPECT_EQ(draw(false).top, 0);
    EXPECT_EQ(draw(true).top, 0);
    EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{});
}

// Numbers 0 to 32 have labels and others give an empty one. Number 0 has a label but is still
// ignored, as it changes nothing on screen. The groups list examples, not all numbers.
TEST(MonitorBackground, SortsItsTransitions) {
    EXPECT_EQ(GetMonitorTransitionLabel(0), "non");
    EXPECT_EQ(GetMonitorTransitionLabel(32), "r_small_r_double");
    EXPECT_EQ(GetMonitorTransitionLabel(33), "");
    EXPECT_EQ(GetMonitorTransitionLabel(-1), "");
    const struct {
        std::vector<int> ids;
        MonitorTransition group;
    } groups[] = {{{0, 33, -1}, MonitorTransition::Ignored},
                  {{4, 5, 6, 7, 8, 9}, MonitorTransition::Enter},
                  {{1, 2, 3, 10, 11, 12, 13, 16, 17, 21, 26, 32}, MonitorTransition::Move},
                  {{14, 15, 18, 19, 20}, MonitorTransition::Leave}};
    for (const auto& group : groups)
        for (const int id : group.ids)
            EXPECT_EQ(ClassifyMonitorTransition(id), group.group) << id;
}

TEST_F(BackgroundStage, FourMonitorsShowTheTracksThatTheChartBringsIn) {
    // The log line that tells of a track finding no free panel; counting it shows when the four
    // panels have run out.
    const char* const kShortOfPanels = "背景パネル数不足……？";
    // Six tracks are given, so 0 to 5 are the valid track numbers and 9 is not.
    const auto monitors = MakeGameZarevadeBgView(57, {{87, 2}, {90, 1}, {118, 0}, {272, 3}, {305, 2}, {431, 1}});
    const auto move = [&](std::int32_t track, std::int32_t transition) {
        monitors->Process({Event::MonitorMove{{.monitor = track, .transition = transition}}});
    };
    // A panel that leaves goes to the back of the queue, so the next track takes another.
    move(0, 4);
    move(0, 14);
    move(1, 6);
    move(2, 5);
    move(3, 8);
    EXPECT_FALSE(m_log.Contains(kShortOfPanels));
    // The panel that track 0 gave back is the only one free, and track 4 gets it.
    move(4, 9);
    EXPECT_FALSE(m_log.Contains(kShortOfPanels));
    // All four are out now: a fifth track finds none, a track that has one moves and enters again.
    move(5, 7);
    EXPECT_EQ(m_log.Count(kShortOfPanels), 1);
    // Track 4 still has its panel, so entering a second time takes no other and the count stays at
    // 1.
    move(4, 2);
    move(4, 9);
    EXPECT_EQ(m_log.Count(kShortOfPanels), 1);
    // Track 9 is outside the list, but with all the panels out the shortage is what gets reported.
    // Once track 1 has left and a panel is free, the same call is reported as a bad index instead.
    move(9, 4);
    EXPECT_EQ(m_log.Count(kShortOfPanels), 2);
    move(1, 18);
    move(9, 4);
    EXPECT_EQ(m_log.Count("対応不能なインデックス"), 1);
    for (const int ignored : {0, 33})
        move(1, ignored);
    EXPECT_EQ(zel::MissingReports(), std::vector<std::string>{});
}

// A track's jacket is read on the background worker as the monitors are made, so that the frame of the play in which
// the track enters decodes none: its panel shows the picture as it was read then.
TEST_F(BackgroundStage, TheMonitorsReadTheirTracksJacketsBeforeTheTracksEnter) {
    constexpr gfx::Color kRead = 0xFFFF0000, kRewritten = 0xFF00FF00;
    CIndividualJacketLoader& jackets = CIndividualJacketLoader::GetInstance();
    // The loader is shared by the whole program, so a jacket left by another test would be shown
    // in place of the file written here.
    jackets.ReleaseAll();
    const std::string path = GetJacketPath(87, 2, assets::JacketSize::Big);
    const auto put = [&](gfx::Color color) {
        const auto png = gfx::EncodePng(gfx::Image(4, 4, color));
        m_sandbox.Put(path, std::string(png.begin(), png.end()));
    };
    put(kRead);
    const auto monitors = MakeGameZarevadeBgView(57, {{87, 2}, {87, 2}});
    // The file must not be rewritten until the worker has read it, or the colour found below would
    // depend on which came first.
    GetBackgroundWorkerPool().WaitUntilIdle();
    // From here on the file is green. If entering the track read it again, the pixel at the end
    // would be green instead of red.
    put(kRewritten);
    monitors->Process({Event::MonitorMove{{.monitor = 0, .transition = 4}}});
    const gfx::TexturePtr shown = jackets.GetJacket(87, 2, assets::JacketSize::Big)->GetTexture();
    EXPECT_EQ(m_device->ReadBack(shown).At(0, 0), kRead);
    jackets.ReleaseAll();
}

// A battle reads its background's packages as it loads and makes the views a frame after its load ends: the views then
// read none of their own, so that the pictures of all of them are given their storage before they are first drawn.
// The first theme of each kind: a main layer alone, with layers of its own, with further packages too, and layers
// without a main layer, each of a package of its own.
TEST_F(BackgroundStage, ItsViewsReadNoPackageBeyondThoseReadAhead) {
    // Lists the packages loaded right now, so two lists can be compared to see whether anything
    // was read in between.
    const auto loaded = [] {
        std::vector<int> packages;
        for (int package = 0; package < qz2d::kIfsResourceCount; ++package) {
            if (GraphicUtility::IsIfsLoaded(package))
                packages.push_back(package);
        }
        return packages;
    };
    std::vector<BackgroundSet> sets;
    bool plain = false, extras = false, layers = false, layersAlone = false;
    for (int number = 0; number < kThemeCount; ++number) {
        BackgroundSet set = BuildBackgroundLayers(number);
        const bool main = set.main.package != kNoBackgroundPackage;
        if (!main && set.layers.empty())
            continue;
        // The order of the questions sorts a set into one kind: no main layer first, then further
        // packages, then layers of its own, and what remains is plain. The flag is false only for
        // the first set of its kind, so just that one is kept.
        bool& kind = !main ? layersAlone : !set.extraPackages.empty() ? extras : !set.layers.empty() ? layers : plain;
        if (!std::exchange(kind, true))
            sets.push_back(std::move(set));
    }
    // All four kinds have to be found among the themes, or the loop below would leave one
    // untested.
    ASSERT_EQ(sets.size(), 4u);
    for (const BackgroundSet& set : sets) {
        ReadBackgroundPackages(set);
        // Taken after the packages are read ahead and before the views exist; the same list after
        // showing them means that they read nothing more.
        const std::vector<int> ahead = loaded();
        EXPECT_TRUE(set.main.package == kNoBackgroundPackage || GraphicUtility::IsIfsLoaded(set.main.package))
            << set.main.package;
        for (const BackgroundLayerDesc& layer : set.layers)
            EXPECT_TRUE(GraphicUtility::IsIfsLoaded(layer.package)) << set.main.package << " " << layer.symbol;
        Show(set);
        EXPECT_EQ(loaded(), ahead) << set.main.package;
        // Drops the views of this set before those of the next one are made.
        components.clear();
    }
}

// Covers 0 to 109, so the fallback ground and themes without a main layer, such as 109, are drawn
// too.
INSTANTIATE_TEST_SUITE_P(Themes, SongBackground, testing::Range(0, kThemeCount));

}  // namespace
}  // namespace Game
