#include "scene/music_select/model/final_track.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/text/sjis.h"

#include "gamedata/player/player_info.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

constexpr int kJointSong = 2034;

class FinalTrackTest : public test::MusicSelectTest {
protected:
    static std::string ByArtist(int id, const std::string& artist) {
        std::string xml = Music(id, "ｱ"_sjis, {4});
        xml.replace(xml.find("Artist"), std::string_view("Artist").size(), artist);
        return xml;
    }

    /// A credit whose first two tracks were by the two artists of the joint song.
    void PlayTheTwoArtists() {
        Start(Music(kJointSong, "ｲ"_sjis, {3, 6, 9, 0, 15}, 2) + ByArtist(301, "Lumen Post") +
              ByArtist(302, "Raven Works"));
        gamedata::GetCreditState().gameMode = gamedata::GameMode::Normal;
        for (const int music : {301, 302}) {
            StageRecord stage;
            stage.musicId = music;
            stage.clearType = gamedata::ClearType::Complete;
            gamedata::GetStageResults().AddStage(stage);
        }
    }
};

// Whether the earned final track opens on NOVICE follows the same first-play test as the login's first defaults.
TEST_F(FinalTrackTest, AFirstPlayOpensTheEarnedSongOnNovice) {
    for (const auto& [result, playCount, chart] :
         {std::tuple{gamedata::ProfileResult::Existing, 0U, gamedata::kChartNovice},
          std::tuple{gamedata::ProfileResult::New, 3U, gamedata::kChartMaximum}}) {
        PlayTheTwoArtists();
        PlayerInfo& info = gamedata::GetPlayerInfo();
        info.result = result;
        info.playCount = playCount;
        EXPECT_EQ(CheckFinalTrackUnlock(), ChartSelection(kJointSong, chart)) << playCount;
    }
}

}  // namespace
}  // namespace MusicSelect
