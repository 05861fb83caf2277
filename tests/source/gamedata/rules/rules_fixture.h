/*
 * Gives the rules tests a common base: sandboxed built tables, a boot that takes the musics a test
 * names, and short ways into the global game data. What the helpers change is what the rules read,
 * because both go through the same global tables and application config. Tests that need booted
 * tables call Start before they touch records or parameters.
 */
#pragma once

#include "gamedata/events/event_defaults.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "platform/config.h"
#include "tests/support/game_data_fixture.h"

namespace test {

/// The game's own tables, with the musics that a test names.
class RulesTest : public GameDataTest {
protected:
    RulesTest() : GameDataTest(Sandbox::Data::Built) {}
    // The application config is shared by the whole process, so the type is set again after each
    // test.
    ~RulesTest() override { SetCabinetType("QXR"); }

    // Resets the event parameters after the boot, so the defaults replace whatever the boot left
    // in them.
    void Start(const std::string& musics = "") const {
        BootWithMusics(musics);
        ResetEventParamsToDefaults();
    }

    static void SetCabinetType(const char* type) { GetApplicationConfig().SetString("AppMode", type); }

    /// NOVICE 3, ADVANCED 7, EXHAUST 12, fourth tier 18 and MAXIMUM 16, as the player sees them.
    static std::string FiveChartMusic(int id, int limited = 3, const std::string& info = "") {
        return MusicXml(id, info + Xml({{"orv_ver", 2}}),
                        ChartXml("novice", 3, limited) + ChartXml("advanced", 7, limited) +
                            ChartXml("exhaust", 12, limited) + ChartXml("orvelle", 18, limited) +
                            ChartXml("maximum", 16, limited));
    }

    // Dereferences the lookup, so the music and the chart must be in the booted tables.
    static ChartRecord& Record(int musicId, int chart) {
        return *gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
    }

    /// As the service sees a parameter record.
    static auto& Values(int type, int id) {
        return gamedata::GameData<CPlayerParamGameData>().GetParam({type, id}).values;
    }

    static void AddClearedStage(bool endsCredit = false) {
        StageRecord stage;
        stage.clearType = gamedata::ClearType::Complete;
        stage.endsCredit = endsCredit;
        gamedata::GetStageResults().AddStage(stage);
    }
};

}  // namespace test
