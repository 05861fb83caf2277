/*
 * Compares the player's best clear of a chart with the mark a rule asks for: ExcessiveComplete for
 * Hard, Complete otherwise, SpecialFolder included. A chart without a record fails.
 */
#include "gamedata/rules/chart_badges.h"

#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"

bool IsChartSafe(gamedata::SafeRule rule, int musicId, int chart) {
    const ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
    if (!record)
        return false;
    const gamedata::ClearType needed =
        rule == gamedata::SafeRule::Hard ? gamedata::ClearType::ExcessiveComplete : gamedata::ClearType::Complete;
    return GetRecordBestClear(*record, gamedata::RecordKind::BestOfTwo) >= needed;
}
