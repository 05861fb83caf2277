/*
 * Tests how clips move along their timelines and how the game steers them: loops, stops, labels,
 * play rates, searches by path and values on the screen. The fixture builds one window layer whose
 * children cover the cases, among them a moving slider, a clip that comes and goes, two buttons
 * and two clips of one name. Tests advance the player, give commands to the layer or its clips,
 * and compare frame numbers or positions. Some load a second package, whose symbols are put into
 * clips of the window.
 */
#include <gmock/gmock.h>

#include <array>
#include <numbers>
#include <span>

#include "host/vem/vem.h"
#include "host/zel/missing.h"
#include "qz2d/packages/file_data.h"
#include "tests/support/layer_stage.h"

using namespace QZ2D;
using namespace vem::format;
using test::Named;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

class Timeline : public test::LayerStage {
protected:
    void SetUp() override {
        LayerStage::SetUp();
        test::TestPackage package;
        // Has no actions and is longer than the window, so it runs on through the window's loops
        // and shows whether time was lost.
        const Placement spinner = package.AddSymbol({.frameCount = 50});
        // Each frame has a stop action, so a button stays on the frame it was sent to until it
        // gets another command.
        const Placement button = package.AddSymbol({.frameCount = 3,
                                                    .labels = {{"off", 0}, {"on", 1}, {"out", 2}},
                                                    .actions = {{0}, {1}, {2}},
                                                    .placements = {Named("icon")}});
        const Placement lamp = package.AddSymbol({.frameCount = 3, .labels = {{"off", 0}, {"on", 1}, {"out", 2}}});
        Placement slider = Named("slider", {.width = 10, .height = 4});
        // Forty pixels over four frames, which makes x ten times the frame number up to frame 4.
        slider.curves = {{Channel::X, {{0, 0}, {4, 40}}}};
        Placement late = Named("late", spinner);
        // Both ends count, so the clip is there on frames 5 and 6. They lie inside the loop, which
        // passes them again on every round.
        late.firstFrame = 5;
        late.lastFrame = 6;
        package.AddSymbol(
            {.name = "window",
             .frameCount = 12,
             .labels = {{"in", 0}, {"loop", 4}, {"out", 8}, {"out_end", 10}},
             .actions = {{7, ActionKind::Loop, 4}, {10}},
             .placements = {slider, late, Named("spinner", spinner), Named("yes", button), Named("no", button, 30, 20),
                            Named("lamp", lamp), Named("lamp", lamp, 60, 20)}});
        m_layer = CreateLayer(Load(package), "window", 100);
        ASSERT_TRUE(m_layer);
    }

    // Each frame is recorded after its advance, so the frame stood on before the call is not in
    // the list.
    std::vector<int> Frames(int count, float seconds = 1.0f / 60) {
        std::vector<int> frames;
        for (int i = 0; i < count; ++i) {
            vem_player_advance(seconds);
            frames.push_back(static_cast<int>(m_layer->RootClip().GetCurrentFrame()));
        }
        return frames;
    }

    // For paths that exist on the current frame: the result of the search is used without a check
    // for null.
    CMovieClip& Clip(std::string_view path) { return *m_layer->GetMovieClip(path); }

    CLayerBase* m_layer = nullptr;
};

TEST_F(Timeline, LoopsAndRestsAsItsActionsSay) {
    // Frame 7 is shown before its action takes effect, so the jump to 4 comes with the next
    // advance.
    EXPECT_THAT(Frames(9), ElementsAre(1, 2, 3, 4, 5, 6, 7, 4, 5));
    m_layer->SetFrameLabel("out", false, true);
    EXPECT_THAT(Frames(4), ElementsAre(9, 10, 10, 10));
    EXPECT_FALSE(m_layer->RootClip().IsPlaying());
    // Playing again leaves the stop on frame 10 behind. Frame 11 is the last of twelve, so 0
    // follows.
    m_layer->RootClip().Play(false);
    EXPECT_THAT(Frames(2), ElementsAre(11, 0));
}

TEST_F(Timeline, KeepsItsSpeedOnAnyDisplayAndSkipsNoFrameAtRateOne) {
    // Steps of half a frame: 0.5, 1, 1.5 and 2, with the whole part as the frame.
    EXPECT_THAT(Frames(4, 1.0f / 120), ElementsAre(0, 1, 1, 2));
    // Half a second is worth 30 frames, but at rate one a single advance moves by one at most.
    EXPECT_THAT(Frames(2, 0.5f), ElementsAre(3, 4));
    m_layer->SetPlayRate(2);
    EXPECT_THAT(Frames(1), ElementsAre(6));
    m_layer->SetPlayRate(0.25f);
    // Quarter steps from 6 give 6.25, 6.5 and 6.75, and the fourth reaches 7.
    EXPECT_THAT(Frames(4), ElementsAre(6, 6, 6, 7));
    m_layer->Stop(true);
    EXPECT_THAT(Frames(2), ElementsAre(7, 7));

    m_layer->Play(true);
    m_layer->SetFrame(0, true, true);
    // 12000 half frames make 6000 whole ones. An error that builds up in the fractions would show
    // in the spinner at the end.
    Frames(12000, 1.0f / 120);
    EXPECT_EQ(Clip("spinner").GetCurrentFrame(), 6000u % 50);
}

TEST_F(Timeline, MovesBetweenKeysUntilTheGameSetsTheValue) {
    Frames(3, 1.0f / 120);
    // One and a half frames at ten pixels each: the position moves between whole frames too.
    EXPECT_FLOAT_EQ(Clip("slider").GetPositionF().x, 15);
    // From here the curve has no more say. Two frames later it would have put x at 35.
    Clip("slider").SetPosition(7, 8);
    Advance(2);
    EXPECT_EQ(Clip("slider").GetScreenPosition(), (Point{7, 8}));
}

TEST_F(Timeline, AClipExistsOnItsFramesOnlyAndStartsAnewEachTime) {
    std::vector<int> seen;
    // The window passes 0 to 7 and then 4 to 6. The second visit to "late" starts at 0 again, not
    // where the first left off.
    for (int frame = 0; frame < 11; ++frame, Advance()) {
        const CMovieClip* late = m_layer->GetMovieClip("late");
        seen.push_back(late ? static_cast<int>(late->GetCurrentFrame()) : -1);
    }
    EXPECT_THAT(seen, ElementsAre(-1, -1, -1, -1, -1, 0, 1, -1, -1, 0, 1));
    // Searching for a clip that lives on other frames is no mistake, so nothing is recorded.
    EXPECT_THAT(zel::MissingReports(), IsEmpty());
}

TEST_F(Timeline, FindsClipsByPathAndRecordsWhatIsNowhere) {
    EXPECT_EQ(Clip("/").Id(), m_layer->RootClip().Id());
    EXPECT_EQ(Clip("/no/icon").GetScreenPosition(), (Point{30, 20}));
    // A bare name is also looked for inside nested clips, and the first button's icon is met
    // first.
    EXPECT_EQ(Clip("icon").Id(), Clip("yes/icon").Id());
    // The other icon has a different parent, so it is no sibling and must stay visible.
    Clip("yes/icon").SetVisible(false);
    EXPECT_TRUE(Clip("no/icon").IsVisible());

    // Asking whether something exists records nothing. Getting a clip or testing a label that is
    // nowhere does, which gives the two reports below.
    EXPECT_FALSE(m_layer->RootClip().HasChild("maybe") || m_layer->RootClip().HasLabel("maybe"));
    EXPECT_FALSE(Clip("no").GetChild("text"));
    EXPECT_TRUE(m_layer->IsPastLabel("wait"));
    EXPECT_THAT(zel::MissingReports(), ElementsAre("clip window/no/text", "label window/wait"));
}

TEST_F(Timeline, CommandsWithChildrenReachNestedClips) {
    const auto frames = [&] { return std::pair{Clip("spinner").GetCurrentFrame(), Clip("yes").GetCurrentFrame()}; };
    Clip("yes").SetFrameLabel("on", false, true);
    // The spinner goes to frame 3. The button has three frames, the last being 2, and is expected
    // to stay on 1.
    m_layer->SetFrame(3, true, false);
    Advance(2);
    EXPECT_EQ(frames(), std::pair(3u, 1u));
    m_layer->RootClip().Play(true);
    Advance();
    EXPECT_EQ(frames(), std::pair(4u, 1u));
    // The button has the label and goes to 2, while the spinner lacks it and stays where it is.
    m_layer->SetFrameLabel("out", true, true);
    EXPECT_EQ(frames(), std::pair(4u, 2u));
    m_layer->SetFrame(0, true, true);
    m_layer->RootClip().Pause(true);
    Advance();
    EXPECT_EQ(frames(), std::pair(0u, 0u));
}

TEST_F(Timeline, ClipsOfOneNameAreReachedInEveryBranch) {
    // Each button holds an "icon"; the two are not siblings.
    m_layer->SetVisibleOfClipsNamed("icon", false);
    EXPECT_FALSE(Clip("yes/icon").IsVisible() || Clip("no/icon").IsVisible());
    EXPECT_TRUE(Clip("yes").IsVisible());
    m_layer->SetVisibleOfClipsNamed("icon", true);
    EXPECT_TRUE(Clip("yes/icon").IsVisible() && Clip("no/icon").IsVisible());
    // A clip that exists only on other frames is not among them.
    std::array<vem::ClipId, 2> found{};
    EXPECT_EQ(vem_clip_find_all_named(m_layer->RootClip().Id(), "maybe", found), 0);
    // As many as there are, even beyond the room given.
    EXPECT_EQ(vem_clip_find_all_named(m_layer->RootClip().Id(), "icon", std::span(found).first(1)), 2);
    EXPECT_EQ(vem_clip_find_all_named(m_layer->RootClip().Id(), "icon", found), 2);
    EXPECT_THAT(found, UnorderedElementsAre(Clip("yes/icon").Id(), Clip("no/icon").Id()));
}

TEST_F(Timeline, AClipsNamesakesTakeItsLabelAndAreHiddenAndShownWithIt) {
    // A search by name gives the first of the two, so the second has to be reached by its id.
    vem::ClipId second = NextNamesake(Clip("lamp").Id());
    ASSERT_TRUE(vem::IsBound(second));
    m_layer->SetClipLabel("lamp", "out", false);
    EXPECT_EQ(Clip("lamp").GetCurrentFrame(), 2u);
    EXPECT_EQ(CMovieClip::FromId(second)->GetCurrentFrame(), 2u);
    m_layer->HideClips("lamp");
    EXPECT_FALSE(Clip("lamp").IsVisible() || CMovieClip::FromId(second)->IsVisible());
    EXPECT_TRUE(Clip("yes").IsVisible());
    m_layer->SetClipsVisible("lamp", true);
    EXPECT_TRUE(Clip("lamp").IsVisible() && CMovieClip::FromId(second)->IsVisible());
}

TEST_F(Timeline, TestsLabels) {
    Advance(5);
    // The window is on frame 5. "loop" is at 4, plus 1 is 5; "out" is at 8, minus 3 is 5, and
    // standing on that frame already counts as past it.
    EXPECT_TRUE(m_layer->IsAtLabel("loop", 1) && m_layer->IsPastLabel("out", -3));
    EXPECT_FALSE(m_layer->IsPastLabel("out"));
    // A frame before the first one is passed from the start and never met, whether the label is at 0 or absent.
    m_layer->SetFrame(0, false, false);
    EXPECT_TRUE(m_layer->IsPastLabel("in", -1) && m_layer->IsPastLabel("absent", -1));
    EXPECT_FALSE(m_layer->IsAtLabel("in", -1));
    m_layer->SetFrame(5, false, false);
    // Frame 5 lies between 4 and 8. An absent label counts as frame 0, so as a start it allows 5
    // and as an end it leaves no room.
    EXPECT_TRUE(m_layer->IsBetweenLabels("loop", "out") && m_layer->IsBetweenLabels("absent", "out"));
    EXPECT_FALSE(m_layer->IsBetweenLabels("in", "loop") || m_layer->IsBetweenLabels("in", "absent"));
    // A frame beyond the end is brought back to the last one, 11.
    m_layer->SetFrame(99, false, false);
    EXPECT_TRUE(m_layer->RootClip().IsLastFrame());
}

TEST_F(Timeline, ScreenValuesIncludeTheLayerEvenWhileHiddenAndPaused) {
    m_layer->Stop(false);
    m_layer->SetPosition(100, 200);
    m_layer->SetScale(2);
    m_layer->SetColorMul(0.5f, 1, 1, 1);
    Clip("slider").SetColor(0.5f, 1, 0, 1);
    // The slider's 10 by 4 doubles to 20 by 8 and starts at the layer's position, (100, 200). Its
    // own size, asked for next, leaves the scale out.
    EXPECT_EQ(Clip("slider").GetScreenBounds(), (Bounds{100, 120, 200, 208}));
    EXPECT_EQ(Clip("slider").GetSize(), (Size{10, 4}));
    // SetColor takes alpha first, while ColorF has it last. The two alphas multiply: 0.5 * 0.5 =
    // 0.25.
    EXPECT_EQ(Clip("slider").GetScreenColor(), (ColorF{1, 0, 1, 0.25f}));

    // Setting the angle twice turns it once.
    m_layer->SetRotation(std::numbers::pi_v<float> / 2);
    m_layer->SetRotation(std::numbers::pi_v<float> / 2);
    // The clip's (30, 20) is scaled to (60, 40), a quarter turn makes that (-40, 60), and the
    // layer's (100, 200) is added.
    EXPECT_EQ(Clip("no").GetScreenPosition(), (Point{60, 260}));
    EXPECT_FLOAT_EQ(Clip("no").GetRotation(), std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(Clip("no").GetScreenScale().y, 2);
    // The placement read in one call must agree with the single getters, here under a scale, a
    // turn and a colour together.
    for (const char* name : {"slider", "no"}) {
        const vem::ScreenPlacement placement = Clip(name).GetScreenPlacement();
        EXPECT_EQ(placement.position, Clip(name).GetScreenPositionF()) << name;
        EXPECT_EQ(placement.scale, Clip(name).GetScreenScale()) << name;
        EXPECT_EQ(placement.rotation, Clip(name).GetRotation()) << name;
        EXPECT_EQ(placement.multiply, Clip(name).GetScreenColor()) << name;
        EXPECT_EQ(placement.local, Clip(name).GetLocalBounds()) << name;
        EXPECT_EQ(placement.pivot, Clip(name).GetPivotF()) << name;
    }
    // The layer is moved, scaled and turned, so the setter has to work back through all of that to
    // find the clip's own position.
    Clip("no").SetScreenPosition(10, 20);
    EXPECT_EQ(Clip("no").GetScreenPosition(), (Point{10, 20}));
}

TEST_F(Timeline, ASymbolOfAnotherPackageResolvesAtOnceAndOutlivesItsRelease) {
    test::TestPackage other;
    other.AddSymbol({.name = "badge", .width = 6, .height = 7, .placements = {Named("star")}});
    CFileData* loaded = Load(other, "other.ifs");
    // A copy, taken before the symbol changes. It keeps the id of a child that is then gone, and
    // using it must log and do no more.
    CMovieClip oldChild = Clip("no/icon");

    ASSERT_TRUE(Clip("no").SetSymbol("badge"));
    loaded->Release(false);
    EXPECT_EQ(Clip("no/star").GetScreenPosition(), (Point{30, 20}));
    EXPECT_EQ(Clip("no").GetSize(), (Size{6, 7}));
    oldChild.SetFrame(1, false, true);
    EXPECT_TRUE(m_log.Contains("is invalid [func:QZ2D::CMovieClip::SetFrame,line:1570]"));
}

TEST_F(Timeline, ASearchFromAboveFollowsNestedClipsThatAreRenamedOrGo) {
    test::TestPackage other;
    other.AddSymbol({.name = "badge", .placements = {Named("star")}});
    Load(other, "other.ifs");
    // This search and the next are made before anything changes, so an answer remembered from here
    // would be wrong further down.
    EXPECT_EQ(Clip("icon").Id(), Clip("yes/icon").Id());
    EXPECT_FALSE(m_layer->RootClip().HasChild("star"));

    vem_clip_set_property(Clip("yes/icon").Id(), vem::TextProperty::Name, "");
    EXPECT_EQ(Clip("icon").Id(), Clip("no/icon").Id());
    // The new symbol replaces the clip's children, so the last icon goes and a star comes.
    ASSERT_TRUE(Clip("no").SetSymbol("badge"));
    EXPECT_FALSE(m_layer->RootClip().HasChild("icon"));
    EXPECT_EQ(Clip("star").Id(), Clip("no/star").Id());
}

TEST_F(Timeline, APlainClipThatGetsATimelineOrAChildPlaysItWhileItsParentRests) {
    test::TestPackage other;
    other.AddSymbol({.name = "wheel", .frameCount = 8});
    Load(other, "other.ifs");
    // With the window at rest, the wheels cannot be carried along by its playing. They have to be
    // advanced for themselves.
    m_layer->RootClip().Stop();
    vem_clip_create_child(Clip("slider").Id(), "inner", vem::ChildPlacement::Front);
    ASSERT_TRUE(Clip("slider/inner").SetSymbol("wheel"));
    ASSERT_TRUE(Clip("yes/icon").SetSymbol("wheel"));
    Advance(3);
    EXPECT_EQ(Clip("slider/inner").GetCurrentFrame(), 3u);
    EXPECT_EQ(Clip("yes/icon").GetCurrentFrame(), 3u);
}

TEST_F(Timeline, ATimelineStartedInsideATreeAtRestMovesOn) {
    m_layer->SetFrameLabel("out_end", false, false);
    Clip("spinner").Stop();
    Advance(2);
    const std::uint32_t frame = Clip("spinner").GetCurrentFrame();
    // The spinner is started twice while the window rests, first by Play and later by SetFrame
    // with its play flag. Either must be enough to get it advanced again.
    Clip("spinner").Play(false);
    Advance(3);
    EXPECT_EQ(Clip("spinner").GetCurrentFrame(), frame + 3);
    Clip("yes").SetFrameLabel("out", false, false);
    Clip("spinner").Stop();
    Advance(2);
    Clip("spinner").SetFrame(20, false, true);
    Advance(1);
    EXPECT_EQ(Clip("spinner").GetCurrentFrame(), 21u);
}

TEST_F(Timeline, ChildrenCanBeCreatedAndRenamed) {
    const vem::ClipId icon = Clip("yes/icon").Id();
    vem_clip_set_property(icon, vem::TextProperty::Name, "");
    EXPECT_FALSE(Clip("yes").HasChild("icon"));
    // The new child goes behind the renamed one, so it comes first among the siblings and the old
    // icon follows it.
    const vem::ClipId made = vem_clip_create_child(Clip("yes").Id(), "icon", vem::ChildPlacement::Back);
    Advance();
    EXPECT_EQ(Clip("yes/icon").Id(), made);
    EXPECT_EQ(vem_clip_traverse(made, vem::Traversal::NextSibling), icon);
    std::array<vem::ClipId, 1> found{};
    EXPECT_EQ(vem_clip_find_all_named(Clip("yes").Id(), "icon", found), 1);
    EXPECT_EQ(found[0], made);
}

}  // namespace
