/*
 * Prepares skill course tests by writing the service's replies as XML and feeding them to the game
 * data. Course and Result only build text; Offer and Load wrap it in a reply and have it read, and
 * Play adds a finished stage to the credit. A test joins several courses or results into one
 * string to send them together.
 */
#pragma once

#include <string>

#include "gamedata/course/skill_courses.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "tests/support/game_data_fixture.h"

namespace test {

/// A course offered by the service, the player's records of it and the stages of a credit played on it.
class SkillCourseTest : public GameDataTest {
protected:
    SkillCourseTest() { BootWithMusics(test::MusicXml(87, "")); }

    // Season 7 is the one marked as new. The level also serves as the name's id.
    static std::string Course(int season, int id, int level, int music = 87, int chart = 0, int skillType = 0) {
        std::string info = Xml({{"season_id", season},
                                {"season_new_flg", season == 7},
                                {"course_id", id},
                                {"course_type", 0},
                                {"skill_level", level},
                                {"skill_name_id", level},
                                {"skill_type", skillType},
                                {"matching_assist", 0},
                                {"clear_rate", 70000},
                                {"avg_score", 0}});
        // Only the middle track takes the given music: with music 2000 the tracks are 87, 2000,
        // 87. The fixture boots with music 87 alone, so another id is a music that the cabinet
        // lacks.
        for (int track = 0; track < 3; ++track)
            info += Xml("track", {{"track_no", track}, {"music_id", track == 1 ? music : 87}, {"music_type", chart}});
        return Xml({{"info", info}});
    }

    // Only the season, course, medal, rate and skill type vary; the score, grade and counts stay
    // at 1.
    static std::string Result(int season, int id, int medal, int rate, int skillType = 0) {
        return Xml("course", {{"ssnid", season},
                              {"crsid", id},
                              {"st", skillType},
                              {"sc", 1},
                              {"ex", 1},
                              {"ct", medal},
                              {"gr", 1},
                              {"ar", rate},
                              {"cnt", 1}});
    }

    bool Offer(const std::string& courses) {
        return gamedata::GameData<CSkillAnalyzerCourseData>().ReadCommonReply(Reply(Xml({{"skill_course", courses}})));
    }

    SkillAnalyzer::CRecordDatabase& Load(const std::string& results, int skillType = 0) {
        auto& records = gamedata::GameData<SkillAnalyzerGameData>();
        // The reset has to come before the reply is read, or it would take the loaded results with
        // it.
        records.Reset();
        records.CommitAll();
        EXPECT_TRUE(records.ReadLoadReply(Reply(Xml({{"skill", results}}))));
        // skillType only picks the database to return. The results carry their own type in "st",
        // so a test has to pass the same value to both.
        return *records.GetRecordDatabase(skillType);
    }

    // Adds one stage, so playing the three tracks of a course takes three calls.
    static void Play(gamedata::ClearType clear, std::uint32_t score, float progress = 1.0f) {
        StageRecord stage{
            .display = {.gaugeType = gamedata::GaugeType::SkillAnalyzer}, .clearType = clear, .score = score};
        stage.progress = progress;
        gamedata::GetStageResults().AddStage(stage);
    }
};

}  // namespace test
