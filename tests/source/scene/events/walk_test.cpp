/*
 * Runs walks over a map and checks where they end, what they grant and what they show on the way.
 * The Walk fixture loads the packages and builds the maps; RunWalk then chooses a map, starts a
 * walk on it and steps frames until the walk stops running. Start stores the new square in the
 * player's data at once, so tests read the outcome from that shared data, and those that need a
 * certain start write the square first. Further tests make a single part, such as the number
 * display, the markers, the background or the cut-in, and look at its layer, its picture or its
 * sounds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/frame_time.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "host/cabinet/cabinet.h"
#include "host/zel/time.h"
#include "platform/property.h"
#include "platform/text/mascot_lines.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "scene/events/walk/adventure_walk.h"
#include "scene/events/walk/progress_facilitator.h"
#include "scene/events/walk/progress_window.h"
#include "scene/events/walk/walk_squares.h"
#include "sound/ctrl_sound.h"
#include "tests/support/io_rig.h"
#include "tests/support/package_stage.h"
#include "tests/support/sound_rig.h"

// The walk of the total result with its real layouts, stepped a frame at a time without input.

namespace {

using namespace PawletAdventure;
using namespace PawletAdventure::TotalResult;

// A loop that reaches this count gives up. RunWalk then returns exactly this number, which is why
// its callers check that the result is below it.
constexpr int kMostFrames = 40000;

class Walk : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({391, 392, 390, 179, 394, 397, 398});
        // LoadPackages can fail fatally, which ends only that call; the rest of the setup is left
        // out then.
        if (HasFatalFailure())
            return;
        gamedata::GetPlayerInfo().hasCard = true;
        // The list contains 2 and 9, the maps that the tests below walk on. It has to be read
        // before BuildActiveMaps runs.
        reply = CZelProperty::Parse(
            "<game><extend><info><extend_type>20</extend_type><param_num_2>1</param_num_2>"
            "<param_str_1>1,2,3,9,12</param_str_1></info></extend></game>");
        gamedata::GameData<CExtendGameData>().ReadExtend(reply.RequireNode("game"));
        BuildActiveMaps();
    }

    /// Runs a walk on the map until it ends; gives the frames that it took.
    int RunWalk(int mapId, int moves) {
        // Start is given moves but no map, so the current map has to be set before it.
        SetCurrentMapId(mapId);
        // In a test that walks twice, the new walk is made while the former one still exists; the
        // former is destroyed by the assignment. With no pop-up the walk takes its full form.
        walk = std::make_unique<PawAdvWalk>(nullptr);
        walk->Start({{0, moves, "Songs played"}});
        int frames = 0;
        do {
            zel::SleepFor(framework::GetDisplayFramePeriod());
            framework::MeasureFrameDelta();
            walk->Update();
            walk->Draw();
            Advance();
            // Noted in each frame, since a look after the end would miss a fast stretch in the
            // middle of the walk.
            if (walk->GetFacilitator().IsFastMode())
                sawFastMode = true;
        } while (walk->IsRunning() && ++frames < kMostFrames);
        return frames;
    }

    CZelProperty reply;
    std::unique_ptr<PawAdvWalk> walk;
    // RunWalk sets this but does not clear it, so it speaks for all the walks of one test.
    bool sawFastMode = false;
};

TEST_F(Walk, AShortWalkStopsOnItsRewardsAndCommitsBeforeItIsShown) {
    SetCurrentMapId(2);
    // The steps of RunWalk are written out here because the position has to be read between Start
    // and the first Update.
    walk = std::make_unique<PawAdvWalk>(nullptr);
    walk->Start({{0, 25, "Songs played"}});
    EXPECT_EQ(GetMapPosition(2), 25) << "stored at the start, before any animation";
    int frames = 0;
    do {
        zel::SleepFor(framework::GetDisplayFramePeriod());
        framework::MeasureFrameDelta();
        walk->Update();
        walk->Draw();
        Advance();
    } while (walk->IsRunning() && ++frames < kMostFrames);
    EXPECT_LT(frames, kMostFrames);
    // The lists are compared whole, so the order of the rewards counts as well as their number.
    const std::vector<PawAdvGrantedReward> expected{{0, 1025, 1}, {0, 1025, 2}};
    EXPECT_EQ(walk->GetFacilitator().GetGrantedRewards(), expected);
    EXPECT_FALSE(walk->GetFacilitator().IsFastMode());
    // All 25 moves found a square on the map, so none is left to carry over.
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::AdventureCarriedSquares), 0);
}

TEST_F(Walk, FiftyMovesTowardsARewardFiftyAwayWalkFast) {
    EXPECT_LT(RunWalk(9, 60), kMostFrames);
    EXPECT_TRUE(sawFastMode) << "the first reward of map 9 lies on square 100";
    // Square 60 is still 40 short of the first reward, so the fast stretch is not cut off by a
    // stop for one.
    EXPECT_EQ(GetMapPosition(9), 60);
}

// The walk's numbers show their lowest digits; the zeros above the first digit are at half alpha.
TEST_F(Walk, NumbersDimOnlyTheirLeadingZeros) {
    const QZ2D::LayerPtr layer(GraphicUtility::CreateLayerById(391, "get_power_window", 0));
    ASSERT_TRUE(layer);
    // Two places are shown. 7 becomes 07 with a dimmed zero, and 0 becomes 00 with only the tens
    // dimmed, as the last digit stays full. 130 shows 30, whose 3 is no leading zero and so is not
    // dimmed.
    const struct {
        int value;
        int tensAlpha;
    } cases[] = {{7, 50}, {42, 100}, {0, 50}, {130, 100}};
    const auto alpha = [&](const char* digit) {
        const QZ2D::CMovieClip* clip = layer->GetMovieClip(std::string("detail_usr/num_usr/") + digit);
        // A missing clip gives -1, which matches no expected alpha, so the check fails instead of
        // reading through null.
        return clip ? GraphicUtility::GetAlphaPercent(clip->GetColor()) : -1;
    };
    for (const auto& c : cases) {
        PawAdvNumUnits::SetDigits(layer.get(), "detail_usr/num_usr", c.value, 2);
        EXPECT_EQ(alpha("10_usr"), c.tensAlpha) << c.value;
        EXPECT_EQ(alpha("01_usr"), 100) << c.value;
    }
}

// The markers follow the overview only while its layer plays; without the
// overview they are laid over the whole screen in a colour of nothing.
TEST_F(Walk, MarkersFollowTheOverviewOnlyWhileItsLayerPlays) {
    // The last row names a clip that the layer does not have, which is how the case without an
    // overview is made.
    const struct {
        bool playing;
        const char* clip;
        bool shown;
    } cases[] = {{false, "map_info_usr", false}, {true, "map_info_usr", true}, {true, "no_such_usr", true}};
    for (const auto& c : cases) {
        const QZ2D::LayerPtr layer(GraphicUtility::CreateLayerById(391, "progress_all", 0));
        ASSERT_TRUE(layer);
        layer->SetVisible(true);
        // The layer stays visible in all the cases and only its rate changes, so a hidden marker
        // follows from the stopped layer and not from a hidden one.
        layer->SetPlayRate(c.playing ? 1.0f : 0.0f);
        PawAdvMapInfoImpl info(layer.get(), c.clip, 0, 0);
        info.AddCursor(3);
        info.Update();
        // The main cursor exists without being added; cursor 3 comes from AddCursor. Both have to
        // follow the same rule.
        for (const QZ2D::CLayerBase* marker : {info.GetMainCursor().GetLayer(), info.GetCursor(3)->GetLayer()}) {
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->IsShown(), c.shown) << c.clip << " playing " << c.playing;
        }
    }
}

// The mascot closes a walk with a cheer when it stops on the way, and with a farewell on the goal.
TEST_F(Walk, TheClosingLineIsTheMascotsOwnForWhereTheWalkStops) {
    constexpr int kMap = 2;
    const int goal = GetGoalMasu(kMap);
    // The second case starts two squares before the goal with five moves, so it reaches the goal
    // with three to spare. The first stops on square 3.
    const struct {
        int from;
        int moves;
        platform::MascotSituation said;
    } cases[] = {{0, 3, platform::MascotSituation::Cheer}, {goal - 2, 5, platform::MascotSituation::Farewell}};
    for (const auto& c : cases) {
        // The square is stored with the player's data and outlasts a walk, so each case sets its
        // own start.
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(kMap), c.from);
        EXPECT_LT(RunWalk(kMap, c.moves), kMostFrames);
        // The walk object is kept after it has ended, so its window's last text can still be read.
        const std::string& shown = walk->GetWindow().GetMessage().GetText().GetText();
        EXPECT_TRUE(
            std::ranges::any_of(GetMascotLines(c.said), [&](std::string_view line) { return shown.ends_with(line); }))
            << "from square " << c.from << ": " << shown;
    }
}

// The last window goes out by itself after three seconds; START closes it sooner, but not in its first second.
TEST_F(Walk, StartClosesTheLastWindowAfterItsFirstSecond) {
    // Whole-number division makes this 16, and the times below are frame counts multiplied by it.
    // A press at 1300 thus begins in frame 82, as 82 * 16 is 1312 while 81 * 16 is only 1296.
    constexpr int kFrameMs = 1000 / 60;
    constexpr int kFinishCloseMs = static_cast<int>(PawAdvProgressFacilitator::kFinishCloseMs);
    // The time allowed for going out after a press: pressed at 1300, the window has to be gone
    // before 2300, well ahead of closing by itself.
    constexpr int kOutMs = 1000;
    const struct {
        const char* what;
        int pressAtMs;
        bool sooner;
    } cases[] = {
        {"no press", -1, false}, {"a press in the first second", 500, false}, {"a press after it", 1300, true}};
    IoRig rig;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left the player three squares on; each one starts again from square 0.
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(2), 0);
        SetCurrentMapId(2);
        walk = std::make_unique<PawAdvWalk>(nullptr);
        walk->Start({{0, 3, "Songs played"}});
        const auto frame = [&] {
            // The rig's frames take the place of the plain sleep, so that the button set before
            // this call goes through the cabinet's input.
            rig.RunFrames();
            framework::MeasureFrameDelta();
            walk->Update();
            walk->Draw();
            Advance();
        };
        // The closing line is said as the last window begins.
        for (int frames = 0; walk->GetWindow().GetMessage().GetText().GetText().empty() && frames < kMostFrames;
             ++frames)
            frame();
        // Counted from here and not from the start of the walk, so that the times are measured
        // from the beginning of the last window.
        int frames = 0;
        for (; walk->IsRunning() && frames < kMostFrames; ++frames) {
            // START is held for four frames. The test for a negative time is needed: with -1
            // alone, the frames 0 to 3 would lie in the span and count as a press.
            cabinet::SetButton(cabinet::Button::Start, frames * kFrameMs >= c.pressAtMs && c.pressAtMs >= 0 &&
                                                           frames * kFrameMs < c.pressAtMs + 4 * kFrameMs);
            frame();
        }
        // The walk can end while START is still held, and the button's state outlasts it; released
        // here, it does not reach the next case.
        cabinet::SetButton(cabinet::Button::Start, false);
        EXPECT_FALSE(walk->IsRunning());
        // The window takes a fraction of a second to go out.
        const int endMs = frames * kFrameMs;
        if (c.sooner)
            EXPECT_LT(endMs, c.pressAtMs + kOutMs);
        else
            EXPECT_GE(endMs, kFinishCloseMs);
    }
}

TEST_F(Walk, AMapWithNothingLeftShowsNothingAndCarriesTheMovesOver) {
    SetCurrentMapId(kNoMap);
    walk = std::make_unique<PawAdvWalk>(nullptr);
    walk->Start({{0, 7, "Songs played"}});
    // Asked without any Update in between: Start itself finds that there is nowhere to walk.
    EXPECT_FALSE(walk->IsRunning());
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::AdventureCarriedSquares), 7);
}

}  // namespace

namespace {

/// Goes idle a few updates after it has been opened.
class FakePopUp final : public PawletAdventure::TotalResult::IPawAdvShortFormPopUp {
public:
    static constexpr int kShownUpdates = 5;

    // A call while it is shown neither counts nor starts the time again, so opened gives the
    // number of real openings.
    void Open() override {
        if (IsIdle()) {
            ++opened;
            m_left = kShownUpdates;
        }
    }
    bool IsIdle() const override { return m_left == 0; }
    // Held at zero, so that updates after it has gone leave it idle.
    void Update() override { m_left = std::max(m_left - 1, 0); }

    int opened = 0;

private:
    int m_left = 0;
};

// Adds nothing to Walk; it gives the short form tests a suite name of their own.
class ShortWalk : public Walk {};

TEST_F(ShortWalk, ShowsOnlyThePopUpForASecondWalkWithoutRewardsWhenThePlayerAsks) {
    struct Case {
        const char* what;
        bool setting;
        int playsBefore;
        int square;
        int moves;
        bool withPopUp;
        bool shortForm;
    };
    // The first row meets all the conditions for the short form, and each row after it breaks one.
    // The reward row walks from square 5 to 15 instead of from 20 to 25, because its walk has to
    // pass a reward.
    const Case cases[] = {
        {"nothing new on a map played before", true, 1, 20, 5, true, true},
        {"the setting off", false, 1, 20, 5, true, false},
        {"the map's first walk", true, 0, 20, 5, true, false},
        {"a reward on the way", true, 1, 5, 10, true, false},
        {"no pop-up", true, 1, 20, 5, false, false},
    };
    using namespace PawletAdventure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamedata::GetPlayerInfo().adventureShortWalk = c.setting;
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapPlayCount(2), c.playsBefore);
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(2), c.square);
        SetCurrentMapId(2);
        FakePopUp popUp;
        walk = std::make_unique<PawAdvWalk>(c.withPopUp ? &popUp : nullptr);
        walk->Start({{0, c.moves, "Songs played"}});
        Advance();
        // A single update is enough to tell the forms apart: by now the pop-up has been opened
        // once or not at all.
        walk->Update();
        EXPECT_EQ(GetMapPosition(2), c.square + c.moves) << "committed either way";
        EXPECT_EQ(walk->GetFacilitator().IsShortForm(), c.shortForm);
        EXPECT_EQ(popUp.opened, c.shortForm ? 1 : 0);
        if (!c.shortForm)
            continue;
        int frames = 0;
        // The pop-up needs five updates to go idle, and the bound allows nine passes. The test
        // steps it before the walk, so the walk can notice its end in the same pass.
        while (walk->IsRunning() && ++frames < FakePopUp::kShownUpdates * 2) {
            popUp.Update();
            walk->Update();
        }
        EXPECT_FALSE(walk->IsRunning()) << "ends when the pop-up has gone";
        EXPECT_TRUE(walk->GetFacilitator().GetGrantedRewards().empty());
    }
}

TEST_F(Walk, TheCopperHeightsBackIsDrawnThroughAPictureOfItsClipWithItsHillsAndItsSky) {
    // The fixture does not load this package, which the background below is made from.
    ASSERT_TRUE(GraphicUtility::LoadIfs(395));
    const PawAdvBackgroundPart part = GetPawAdvBackgroundSet(3).back;
    EXPECT_TRUE(part.drawToTexture);
    EXPECT_TRUE(part.framesWithChildren);
    PawAdvProgressWindow window(60, 59, 58, false);
    window.PlayWindow(PawAdvProgressWindow::Label::InEnd);
    window.GetLayer()->SetVisibleOfClipsNamed("bg_back_usr", true);
    const std::string clip = "masu_list_usr/bg_back_usr";
    PawAdvBackground back(window.GetLayer(), clip, 395, part);
    // Its hills are clips of a picture of its own: the window's layer shows only that picture.
    EXPECT_EQ(window.GetLayer()->GetMovieClip(clip + "/back_01_usr"), nullptr);
    back.SetStep(2);
    Advance();
    back.Update();
    const gfx::Image shot = Render();
    // The shift binds more tightly than the mask, so the channel is moved down first and then cut
    // to eight bits. Shift 0 gives blue and shift 16 gives red.
    const auto channel = [](gfx::Color colour, int shift) { return static_cast<int>(colour >> shift & 0xFFu); };
    // A dusk sky at the top, blue over red; copper hills at the foot, red over blue.
    const gfx::Color sky = shot.At(540, 425);
    const gfx::Color hills = shot.At(540, 1000);
    EXPECT_GT(channel(sky, 0), channel(sky, 16)) << std::hex << sky;
    // The margin of 20 keeps a nearly grey picture from passing as copper.
    EXPECT_GT(channel(hills, 16), channel(hills, 0) + 20) << std::hex << hills;
}

TEST_F(Walk, TheGetPowerWindowSoundsAsItLeavesAndOnlyThen) {
    namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
    test::SoundRig rig;
    rig.Boot();
    constexpr int kLeaveSound = 6;
    constexpr int kLeaveVoice = 2;
    // Seven equal sounds make index 6 the last valid one. The same pack serves both banks, as
    // index 2 lies within it too.
    m_sandbox.Put("/data/bank.wpk", test::MakeWpkPack(std::vector<test::PackedSound>(
                                        kLeaveSound + 1, {test::ConstantSamples(0.25f, 500)})));
    ASSERT_TRUE(CtrlSound::LoadBank(Sound::Bank::Adventure, "/data/bank.wpk"));
    ASSERT_TRUE(CtrlSound::LoadBank(Sound::Bank::AdventureNavigator, "/data/bank.wpk"));
    PawAdvGetPowerCutIn cutIn(61, 60);
    // The states before leaving come first, so that a sound started too early is still caught as
    // silence broken.
    for (const auto label : {PawAdvGetPowerCutIn::Label::In, PawAdvGetPowerCutIn::Label::InEnd}) {
        cutIn.SetState(label, false);
        EXPECT_FALSE(CtrlSound::IsPlaying(Sound::Bank::Adventure, kLeaveSound));
        EXPECT_FALSE(CtrlSound::IsPlaying(Sound::Bank::AdventureNavigator, kLeaveVoice));
    }
    cutIn.SetState(PawAdvGetPowerCutIn::Label::Out, true);
    // No Update comes between, so the change of state itself has to start both sounds.
    EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::Adventure, kLeaveSound));
    EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::AdventureNavigator, kLeaveVoice));
    // Stops what the last state started, so that no sound plays on after the test.
    CtrlSound::StopBank(Sound::Bank::Adventure);
    CtrlSound::StopBank(Sound::Bank::AdventureNavigator);
}

}  // namespace

namespace {

TEST(PowerCutIn, TotalCountsByAShareOfWhatIsLeft) {
    constexpr std::int64_t kFrame60 = 16'666'667;
    // A sixtieth of a second covers a sixth of the gap, rounded down but at least one: 50 / 6
    // gives 8, 5 / 6 still gives 1 and 150 / 6 gives 25. Counting down mirrors this, from 50 to
    // 42. A frame of no length still moves by one, and a long one of 200 ms lands on the target
    // without passing it.
    const struct {
        int shown, target;
        std::int64_t frame;
        int next;
    } cases[] = {
        {0, 50, kFrame60, 8}, {50, 0, kFrame60, 42},  {0, 5, kFrame60, 1},    {5, 0, kFrame60, 4},
        {0, 99, 0, 1},        {98, 99, kFrame60, 99}, {0, 150, kFrame60, 25}, {0, 1000, 200'000'000, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepCutInTotal(c.shown, c.target, c.frame), c.next) << c.shown << " to " << c.target;
}

}  // namespace
