/*
 * Plays the attract movies inside a running game and checks how long they last and which scene
 * follows. A visit lists movie files, which ListMovies turns into a service reply and reads into
 * the game data; the test then sends the title to the movie scene, may act during the opening, and
 * waits for the scene to end. The outcome is read from the title flow: whether it still runs, and
 * which child it has moved on to. The placement of a movie on the screen is tested by itself,
 * without a game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/sequence.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/cabinet/cabinet.h"
#include "host/ulm/credit.h"
#include "platform/property.h"
#include "scene/attract/movie_list.h"
#include "tests/support/game_run.h"
#include "tests/support/made_movie.h"

using namespace std::chrono_literals;

namespace {

TEST(AttractMovies, FitTheScreenOverACopyThatCoversIt) {
    // The screen is 1080 by 1920. A 1920 wide movie shrinks by 1080 / 1920 = 0.5625 to a height of
    // 607.5, which centred runs from 656.25 to 1263.75; the edges expected are the whole pixels
    // inside that. The backdrop has to fill the height instead, so it grows by 1920 / 1080 =
    // 1.7778.
    const scene::MoviePlacement wide = scene::PlaceMovie({1920, 1080});
    EXPECT_FLOAT_EQ(wide.scale, 0.5625f);
    EXPECT_NEAR(wide.backdropScale, 1.7778, 0.0001);
    EXPECT_EQ(wide.top, 657);
    EXPECT_EQ(wide.bottom, 1263);
    EXPECT_EQ(scene::PlaceMovie({540, 960}).scale, 2);
}

enum class Outcome { NothingShown, BackToTitle, GameStart };

struct Visit {
    const char* name;
    // Names are relative to the folder data/movie/7 that the test fills, and are listed in this
    // order.
    std::vector<std::string> files;
    Outcome outcome;
    /// How many of the two-second movies play to their end.
    int moviesPlayed;
    /// Runs while the shutter is still opening.
    void (*act)() = nullptr;
    bool secondPresenter = false;
};

void TapStart() {
    cabinet::SetButton(cabinet::Button::Start, true);
}

// The coins go in before START; without them, as in UnpaidStart, START just ends the movie and the
// title comes back.
void PayAndStart() {
    ulm_credit_coin_throw(4);
    TapStart();
}

// The path "../7/good.mp4" leads to a file that exists, yet the visit expects it to be refused. In
// SecondPresenter the garbage between two good movies is passed over, so two still play.
const Visit kVisits[] = {
    {"NoEntries", {}, Outcome::NothingShown, 0},
    {"NonePlayable", {"garbage.mp4", "../7/good.mp4"}, Outcome::NothingShown, 0},
    {"FirstMissing", {"absent.mp4", "good.mp4"}, Outcome::BackToTitle, 1},
    {"SecondPresenter", {"good.mp4", "garbage.mp4", "good.mp4"}, Outcome::BackToTitle, 2, nullptr, true},
    {"Coin", {"good.mp4", "good.mp4"}, Outcome::BackToTitle, 0, [] { cabinet::InsertCoin(); }},
    {"UnpaidStart", {"good.mp4"}, Outcome::BackToTitle, 0, TapStart},
    {"PaidStart", {"good.mp4", "good.mp4"}, Outcome::GameStart, 0, PayAndStart},
    {"Card",
     {"good.mp4"},
     Outcome::GameStart,
     0,
     [] { cabinet::SetCard(cabinet::Card::FromText("E004010203040506")); }},
};

// The data is reset first so that entries from the game's own service reply do not mix with these.
// File names go into the XML as they are, so they must not hold markup characters. The count at
// the end proves that each entry was read as a movie.
void ListMovies(const std::vector<std::string>& files) {
    std::string reply = "<game><extend>";
    for (const std::string& file : files) {
        reply += R"(<info><extend_id __type="u32">7</extend_id><extend_type __type="u32">21</extend_type>)";
        reply += R"(<param_str_1 __type="str">)" + file + "</param_str_1></info>";
    }
    const CZelProperty tree = CZelProperty::Parse(reply + "</extend></game>");
    gamedata::GameData<CExtendGameData>().Reset();
    gamedata::GameData<CExtendGameData>().ReadExtend(tree.Find("game"));
    ASSERT_EQ(gamedata::GameData<CExtendGameData>().GetEntries(scene::kExtendTypeMovie).size(), files.size());
}

using AttractMovieScene = testing::TestWithParam<Visit>;

TEST_P(AttractMovieScene, EndsAsItShould) {
    const Visit& visit = GetParam();
    const test::LogCapture log;
    const test::TemporaryFolder overlay;
    const std::filesystem::path folder = overlay.Path() / "data/movie/7";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "good.mp4") << test::MakeMovie(2 * test::kMovieRate);
    std::ofstream(folder / "garbage.mp4") << std::string(4000, 'x');

    test::GameRun game;
    game.options.overlay = overlay.Path();
    game.Run([&](CApp& app) {
        // Time is measured on the game's clock, zel::Now, while frames are run.
        const auto runFor = [&](zel::Duration span) {
            test::RunUntil(app, [end = zel::Now() + span] { return zel::Now() >= end; });
        };
        test::RunUntilScene(app, framework::SceneId::Title);
        runFor(1s);
        ListMovies(visit.files);
        if (visit.secondPresenter)
            AddEventParam(EventSwitchId::USE_CUDA_VIDEO_PRESENTER, "");
        ASSERT_TRUE(
            framework::FindProcess<CSequence>(framework::SceneId::Title)->GoTo(framework::SceneId::AttractDemoVideo));
        test::RunUntilScene(app, framework::SceneId::AttractDemoVideo);

        const zel::Duration start = zel::Now();
        if (visit.act) {
            // The movie scene gets a few frames first, so that the input reaches it and not the
            // title.
            runFor(50ms);
            visit.act();
        }
        test::RunUntil(app, [] { return !framework::FindProcess(framework::SceneId::AttractDemoVideo); });
        const double seconds = std::chrono::duration<double>(zel::Now() - start).count();
        // One movie must take from 1.9 to 3 seconds and two from 3.8 to 6. With none played to its
        // end, the scene must be over before a single movie could have finished.
        EXPECT_GE(seconds, 1.9 * visit.moviesPlayed);
        EXPECT_LT(seconds, visit.moviesPlayed ? 3 * visit.moviesPlayed : 1.9);

        const auto flow = [] { return framework::FindProcess<CSequence>(framework::SceneId::TitleDemoFlow); };
        // The flow's child id can name a scene that is not running yet, so the wait lasts until
        // that scene exists or the flow itself is gone.
        test::RunUntil(app, [&] { return !flow() || framework::FindProcess(flow()->GetChildId()); });
        // A missing flow has to be tested first, since the next test reads through its pointer.
        EXPECT_EQ(!flow()                                                         ? Outcome::GameStart
                  : flow()->GetChildId() == framework::SceneId::NetworkErrorCheck ? Outcome::BackToTitle
                                                                                  : Outcome::NothingShown,
                  visit.outcome);
    });
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Visits, AttractMovieScene, testing::ValuesIn(kVisits),
                         [](const auto& info) { return info.param.name; });

}  // namespace
