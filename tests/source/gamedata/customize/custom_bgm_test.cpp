/*
 * Loads a table of music pieces from the sandbox and checks which tempos are kept and which give
 * way to the default.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gamedata/customize/custom_bgm.h"
#include "tests/support/game_data_fixture.h"

namespace {

using CustomBgm = test::GameDataTest;

TEST_F(CustomBgm, APieceWhoseTempoIsNoNumberCountsTheMenusBeatsAtTheDefaultTempo) {
    sandbox.Put("/data/others/custom_bgm.xml", R"(<custom_bgm>
        <piece id="1" file="a.s3p" bpm="nan"/>
        <piece id="2" file="b.s3p" bpm="-nan"/>
        <piece id="3" file="c.s3p" bpm="128.5"/>
        <piece id="4" file="d.s3p" bpm="-4"/>
    </custom_bgm>)");
    // Capturing has to start before the load, which is when the message is written.
    const test::LogCapture log;
    gamedata::LoadCustomBgmTable();
    EXPECT_TRUE(log.Contains("custom_bgm.xml: piece 2 has a tempo that is no number; its beats are counted at 180"));
    // Compared with a default entry, because a NaN would not even equal itself.
    EXPECT_EQ(GetCustomBgmEntry(1).bpm, CustomBgmEntry{}.bpm);
    EXPECT_EQ(GetCustomBgmEntry(2).bpm, CustomBgmEntry{}.bpm);
    // Any number is kept: one below the slowest tempo counts no beat.
    EXPECT_EQ(GetCustomBgmEntry(3).bpm, 128.5f);
    EXPECT_EQ(GetCustomBgmEntry(4).bpm, -4.0f);
    EXPECT_EQ(GetCustomBgmEntry(1).fileName, "a.s3p");
}

}  // namespace
