#include "gamedata/rules/chart_badges.h"

#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"

bool IsChartSafe(SafeRule rule, int musicId, int chart) {
    const ChartRecord* record = GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
    if (!record)
        return false;
    const ClearType needed = rule == SafeRule::Hard ? ClearType::ExcessiveComplete : ClearType::Complete;
    return GetRecordBestClear(*record, RecordKind::BestOfTwo) >= needed;
}
