// The songs of the built data, through the readers that a play uses.

#include <gtest/gtest.h>

#include <set>

#include "assets/track/music_load_job.h"
#include "chart/model/fumen_data.h"
#include "chart/reader/nyl_file.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/registry.h"
#include "tests/support/play_rig.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

namespace {

class DataSet : public testing::Test {
protected:
    // The sandbox is a member, so the built data is in place before this body creates the
    // registry, and it goes away after the destructor body has destroyed the registry.
    DataSet() { CreateGameDataRegistry(); }
    ~DataSet() override { gamedata::DestroyGameDataRegistry(); }

private:
    test::Sandbox m_sandbox{test::Sandbox::Data::Built};
};

}  // namespace

TEST_F(DataSet, EveryChartHasTheExScoreThatTheDatabaseStates) {
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        // The generated track's charts are made only when it is played.
        if (music->id == gamedata::kGeneratedMusicId)
            continue;
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            // A song need not fill every chart slot, and an empty slot has no file to load.
            if (!gamedata::IsChartLevel(music->level[chart]))
                continue;
            const std::string path = GetMusicChartPath(*music, chart);
            const auto fumen = Game::LoadFumenData(path);
            ASSERT_TRUE(fumen) << path;
            // A new rig for each chart, so that no score or object of the chart before it counts
            // towards this maximum.
            test::PlayRig rig;
            rig.Load(*fumen);
            // The scorer works the maximum out from the loaded notes, so a mismatch means that
            // chart and database disagree; the path in the message tells which chart.
            EXPECT_EQ(rig.scorer->GetMaxExScore(), music->max_exscore[chart]) << path;
        }
    }
}

TEST_F(DataSet, EveryContestHasSongsAndEveryAvailabilityACharts) {
    // The contests that the folders, missions and achievements name.
    constexpr std::uint32_t kContestCount = 41;
    std::set<std::uint32_t> tags;
    std::set<gamedata::LimitedType> types;
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        tags.insert(music->tags.begin(), music->tags.end());
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            // An empty slot may still hold an availability value, so the values are gathered from
            // real charts alone.
            if (gamedata::IsChartLevel(music->level[chart]))
                types.insert(music->limited[chart]);
        }
    }
    // Contests count from 1 up to and including 41. A tag outside that range does not fail the
    // test.
    for (std::uint32_t contest = 1; contest <= kContestCount; ++contest)
        EXPECT_TRUE(tags.contains(contest)) << contest;
    // Exactly four: a value that no chart uses fails here, and so does a fifth one.
    EXPECT_EQ(types.size(), 4u);
}

TEST_F(DataSet, ATrackLoadsWithItsChartsEffects) {
    test::SoundRig rig;
    rig.Boot();
    // The result is dereferenced unchecked, so song 87 has to stay in the built data, with an
    // Exhaust chart and its sound.
    const MusicInfoEntry& music = *gamedata::GameData<CMusicInfoGameData>().FindMusic(87);
    const auto chart = std::make_shared<CNylFile>();
    ASSERT_TRUE(chart->Load(GetMusicChartPath(music, gamedata::kChartExhaust)));
    // The job is called in place, so it has finished, and reports its success, before the rig
    // goes.
    EXPECT_TRUE((MusicLoadJob{GetMusicSoundPath(music, gamedata::kChartExhaust), chart})());
}
