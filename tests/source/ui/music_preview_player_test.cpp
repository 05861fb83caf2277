/*
 * Drives the preview player by hand and checks its state after each step. Request names a music
 * and chart, and Update moves the player on, from Requested to Playing once the delay is over and
 * from StopRequested to Stopped. The delay is measured in calls of Update.
 */
#include <gtest/gtest.h>

#include "tests/support/game_data_fixture.h"
#include "ui/preview/music_preview_player.h"

namespace {

using State = MusicPreviewPlayer::State;
using test::Xml;

/// Music 1 has a preview of its own for its third chart and one for the rest; music 2 has only the shared one.
class MusicPreview : public test::GameDataTest {
protected:
    MusicPreview() {
        sandbox.Put("/vudo/music/0001_one/0001_one_pre.s3v", "x");
        sandbox.Put("/vudo/music/0001_one/0001_one_pre_3e.s3v", "x");
        sandbox.Put("/vudo/music/0002_two/0002_two_pre.s3v", "x");
        BootWithMusics(test::MusicXml(1, Xml({{"ascii", "one"}})) + test::MusicXml(2, Xml({{"ascii", "two"}})));
    }

    /// The number of updates until the preview starts.
    int UpdatesUntilPlaying(int limit = 100) {
        // Counting from 1 includes the update that starts the preview, and -1 cannot be mistaken
        // for a count.
        for (int updates = 1; updates <= limit; ++updates) {
            player.Update();
            if (player.GetState() == State::Playing)
                return updates;
        }
        return -1;
    }

    // As a member, the player is built before the constructor's body writes the files and boots
    // the musics, so it has to look them up later, on a request.
    MusicPreviewPlayer player{false, true, MusicPreviewPlayer::kDefaultDelay};
};

TEST_F(MusicPreview, StartsOnTheTwentyThirdUpdateAfterTheLastRequest) {
    for (int i = 0; i < 10; ++i) {
        // Even rounds ask for music 2 and odd ones for music 1, so each request changes the file
        // and starts the delay over. Round 9 ends on music 1, which makes the request after the
        // loop a change too.
        player.Request(2 - i % 2, 0);
        player.Update();
        EXPECT_NE(player.GetState(), State::Playing);
    }
    player.Request(2, 0);
    EXPECT_EQ(UpdatesUntilPlaying(), 23);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(MusicPreview, ChartsThatShareAFileDoNotRestartIt) {
    player.Request(1, 0);
    ASSERT_EQ(UpdatesUntilPlaying(), 23);
    player.Request(1, 1);
    EXPECT_EQ(player.GetState(), State::Playing) << "both charts play the music's shared preview";
    player.Request(1, 2);
    EXPECT_EQ(player.GetState(), State::Requested) << "the third chart has a preview of its own";
}

TEST_F(MusicPreview, SilenceAndUnknownMusics) {
    player.Request(77, 0);
    EXPECT_EQ(player.GetState(), State::Idle) << "an unknown music has no file, like the silence asked for";
    player.Request(2, 0);
    UpdatesUntilPlaying();
    player.Request(MusicPreviewPlayer::kNoMusic, 0);
    EXPECT_EQ(player.GetState(), State::StopRequested);
    EXPECT_FALSE(player.IsPlaying());
    player.Update();
    EXPECT_EQ(player.GetState(), State::Stopped);
    player.StopNow();
    EXPECT_EQ(player.GetState(), State::Idle);
    EXPECT_EQ(player.GetMusicId(), MusicPreviewPlayer::kNoMusic);
}

TEST_F(MusicPreview, APreviewThatEndsLeavesThePlayerIdle) {
    // With false as the second argument, unlike the fixture's player, the update after the start
    // finds the preview over.
    MusicPreviewPlayer once{false, false, MusicPreviewPlayer::kDefaultDelay};
    once.Request(2, 0);
    for (int i = 0; i < 23; ++i)
        once.Update();
    ASSERT_EQ(once.GetState(), State::Playing);
    once.Update();
    EXPECT_EQ(once.GetState(), State::Idle);
    EXPECT_EQ(once.GetChart(), MusicPreviewPlayer::kNoChart);
    once.Request(2, 0);
    EXPECT_EQ(once.GetState(), State::Requested) << "the same music again starts anew";
}

}  // namespace
