// The music search of the touch screen: its keyboard, its hits and the card that a tap picks.

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "platform/text/sjis.h"
#include "tests/source/app/sub_monitor_fixture.h"

using namespace scene;
using test::SubMonitor;

// Text is typed through the real keys, so each step covers the keyboard, the text it builds and
// the search together.
TEST_F(SubMonitor, TheSearchFindsReadingsTitlesAndBothOfTwoWords) {
    Run([&] {
        ShowSearch();
        CSubMonitorKeyboard& keyboard = Search().GetKeyboard();
        EXPECT_EQ(keyboard.GetPage(), kJapanesePage);
        Type({"ka", "mi"});
        // The two kana keys add up to one reading, and the text is compared in Shift-JIS, the
        // encoding the page holds it in.
        EXPECT_EQ(Search().GetSearchText(), "かみ"_sjis);
        ASSERT_FALSE(Search().GetResults().empty());
        EXPECT_EQ(Search().GetResults().front().musicId, 118u);
        EXPECT_EQ(keyboard.GetHitCount(), static_cast<int>(Search().GetResults().size()));
        Frames(20);
        Shot("search_kana");

        Search().Clear();
        // This key changes the keyboard to its English page and stores that choice as a player
        // parameter at once. It stands alone in its call because Type looks up the page only once.
        Type({"kirikae"});
        EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::KeyboardPage), kEnglishPage);
        Type({"m", "a", "r", "g", "i", "n", "a", "l", "i", "a"});
        ASSERT_FALSE(Search().GetResults().empty());
        EXPECT_EQ(Search().GetResults().front().musicId, 90u);
        EXPECT_FLOAT_EQ(Search().GetResults().front().score, 1.0f);

        Search().Clear();
        // The space parts two words that must both match: "ink sun" leaves song 87 alone.
        Type({"i", "n", "k", "space", "s", "u", "n"});
        ASSERT_EQ(Search().GetResults().size(), 1u);
        EXPECT_EQ(Search().GetResults().front().musicId, 87u);
        // Three deletes take away "sun" but keep the space, so the text becomes "ink comet", which
        // finds nothing.
        Type({"delete", "delete", "delete", "c", "o", "m", "e", "t"});
        EXPECT_TRUE(Search().GetResults().empty()) << "both words must match";

        // The midnight palimpsest is locked for a guest.
        Search().Clear();
        Type({"m", "i", "d", "n", "i", "g", "h", "t", "space", "p", "a", "l", "i", "m", "p"});
        EXPECT_TRUE(Search().GetResults().empty());
        // One more letter is typed after the flag changes, so the hit comes from a search made
        // with locked songs included.
        Search().SetIncludeLocked(true);
        Type({"s"});
        EXPECT_EQ(Search().GetResults().size(), 1u);
        Search().SetIncludeLocked(false);
    });
}

TEST_F(SubMonitor, ATappedCardIsPickedForOneFrameAndADragPicksNothing) {
    Run([&] {
        ShowSearch();
        // FindQuery gives Latin letters, so the English page must show before its result is typed.
        Type({"kirikae"});
        // Few enough hits for one drag to reach the last card.
        constexpr std::size_t hits = 8;
        const std::string query = FindQuery(hits, false);
        ASSERT_FALSE(query.empty());
        TypeQuery(query);
        ASSERT_EQ(Search().GetResults().size(), hits);
        const QZ2D::CLayerBase* layer = Search().GetLayer();
        EXPECT_TRUE(layer->GetMovieClip("scroll_bar_usr")->IsVisible());

        const QZ2D::Point card = Centre(Search(), "search_fuda_list_usr/search_box_fuda_01_usr");
        // Sent by hand rather than with Tap, which runs two frames after the release and could
        // step past the single frame in which the pick is reported.
        Touch(card.x, card.y, display::TouchPhase::Down);
        Frames(1);
        Touch(card.x, card.y, display::TouchPhase::Up);
        bool picked = false;
        // Stops on the very frame that reports the pick, so that the next frame can show the
        // report gone.
        for (int i = 0; i < 3 && !picked; ++i) {
            Frames(1);
            picked = Search().IsMusicPicked();
        }
        ASSERT_TRUE(picked);
        EXPECT_EQ(Search().GetPickedMusicId(), Search().GetResults().front().musicId);
        Frames(1);
        EXPECT_FALSE(Search().IsMusicPicked());
        Frames(20);
        Shot("search_picked");

        // A drag scrolls, at most to the last card, and picks nothing.
        Touch(card.x, card.y + 200, display::TouchPhase::Down);
        Frames(1);
        // The finger travels 600 pixels upwards: 15 moves of 40, the first at the starting point
        // and the last 360 above the card, then the release at 400 above it.
        for (int y = card.y + 200; y > card.y - 400; y -= 40) {
            Touch(card.x, y, display::TouchPhase::Move);
            Frames(1);
        }
        Touch(card.x, card.y - 400, display::TouchPhase::Up);
        bool pickedByDrag = false;
        // Looks at every frame, since a pick lasts for one frame and a single look at the end
        // would miss it.
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            pickedByDrag = pickedByDrag || Search().IsMusicPicked();
        }
        EXPECT_FALSE(pickedByDrag);
        // The frame of the "max" label is the scroll length of one row. Five rows fit, so 8 hits
        // can scroll by 8 - 5 = 3 rows, to position 3 * step with row 3 on top.
        const int step = static_cast<int>(layer->GetMovieClip("search_fuda_list_usr")->GetLabelFrame("max"));
        EXPECT_EQ(Search().GetScrollPosition(), static_cast<int>(hits - 5) * step);
        EXPECT_EQ(Search().GetTopRow(), static_cast<int>(hits - 5));
        Shot("search_scrolled");
    });
}

// Five is the number of rows that fit, so five hits hide the bar and a sixth brings it in.
TEST_F(SubMonitor, FiveHitsNeedNoScrollBar) {
    Run([&] {
        ShowSearch();
        // Set before anything is typed and matched by the true given to FindQuery, so that both
        // count the same songs.
        Search().SetIncludeLocked(true);
        Type({"kirikae"});
        const std::string five = FindQuery(5, true);
        const std::string six = FindQuery(6, true);
        ASSERT_FALSE(five.empty());
        TypeQuery(five);
        EXPECT_EQ(Search().GetResults().size(), 5u);
        EXPECT_FALSE(Search().GetLayer()->GetMovieClip("scroll_bar_usr")->IsVisible());
        // The song list may hold no query with six hits; then only the first half is tested. A
        // query with five is required.
        if (!six.empty()) {
            // One delete for each letter typed, so a two-letter query takes two and the box is
            // empty before the next query.
            for (std::size_t i = 0; i < five.size(); ++i)
                Type({"delete"});
            TypeQuery(six);
            EXPECT_EQ(Search().GetResults().size(), 6u);
            EXPECT_TRUE(Search().GetLayer()->GetMovieClip("scroll_bar_usr")->IsVisible());
        }
        Search().SetIncludeLocked(false);
    });
}

TEST_F(SubMonitor, ThePlaceOfTheKeyboardsPageIsReadAsOneOfItsTwo) {
    Run([&] {
        // 7 is neither page. It is stored before the search opens, so the keyboard meets it when
        // it picks its page, and it must come out as the Japanese one.
        gamedata::SetPlayerParam(gamedata::Param::KeyboardPage, 7);
        ShowSearch();
        EXPECT_EQ(Search().GetKeyboard().GetPage(), kJapanesePage);
        EXPECT_FALSE(Search().GetKeyboard().IsFolded());
        // The tab folds the keyboard away, and the search box brings it back.
        TapClip(Search(), "music_info_usr");
        // The tab belongs to the keyboard's main layer, whereas TapClip looks in a component's own
        // layer, so its centre is worked out here.
        const QZ2D::CMovieClip* tab =
            Search().GetKeyboard().GetMainLayer()->GetMovieClip("keyboard_group_usr/key_storage_usr");
        const QZ2D::Bounds box = tab->GetScreenBounds();
        Tap(static_cast<int>((box.left + box.right) / 2), static_cast<int>((box.top + box.bottom) / 2));
        EXPECT_TRUE(Search().GetKeyboard().IsFolded());
        Frames(40);
        Shot("keyboard_folded");
    });
}

// The first finger picks a card and lifts; a second one then stays down elsewhere. The pick must
// not be reported again while it rests.
TEST_F(SubMonitor, ACardIsPickedOnceThoughAFingerThenRestsOnTheKeyboard) {
    Run([&] {
        ShowSearch();
        Type({"kirikae"});
        Type({"e"});
        ASSERT_FALSE(Search().GetResults().empty());
        const QZ2D::Point card = Centre(Search(), "search_fuda_list_usr/search_box_fuda_01_usr");
        Touch(card.x, card.y, display::TouchPhase::Down, 1);
        Frames(1);
        Touch(card.x, card.y, display::TouchPhase::Up, 1);
        int picks = 0;
        for (int i = 0; i < 3 && picks == 0; ++i) {
            Frames(1);
            picks += Search().IsMusicPicked() ? 1 : 0;
        }
        ASSERT_EQ(picks, 1);
        // A different touch id makes this a new finger. It is held for ten frames without moving,
        // and any repeated pick in them would raise the count above 1.
        Touch(300, 1000, display::TouchPhase::Down, 2);
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            picks += Search().IsMusicPicked() ? 1 : 0;
        }
        Touch(300, 1000, display::TouchPhase::Up, 2);
        Frames(2);
        EXPECT_EQ(picks, 1);
    });
}
