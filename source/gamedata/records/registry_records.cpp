/*
 * Constructs one record of each type and hands it to the registry, which owns it from then on. The
 * slot comes from the record type itself, so the list below says only which records exist and in
 * what order they are constructed. Initialization is a separate, later pass in slot order.
 */
#include "gamedata/records/registry_records.h"

#include <memory>

#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/battle/story_game_data.h"
#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/events/kelfest_info_game_data.h"
#include "gamedata/events/prism_break_game_data.h"
#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/hit_chart_game_data.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/service/hal_gene_info_game_data.h"
#include "gamedata/service/link_records.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stage/statistics_game_data.h"

namespace gamedata {

namespace {

// Record needs a static kSlot and a constructor without arguments, and has to derive from
// CBaseGameData, the type by which the registry gives it back.
template <class Record>
void Install() {
    GameDataRegistry::Install(Record::kSlot, std::make_unique<Record>());
}

}  // namespace

// A constructor can find only the records installed above its own line; whatever needs a later one
// belongs in Initialize. A new record needs a line here, and a place in kResetBetweenPlays too if
// its data must not outlast a play.
void InstallGameDataRecords() {
    Install<CCabinetSettingGameData>();
    Install<CMusicInfoGameData>();
    Install<CAppealCardInfoGameData>();
    Install<CCommonGameData>();
    Install<CMusicRecordGameData>();
    Install<CMusicHiscoreGameData>();
    Install<CHitChartGameData>();
    Install<CExtendGameData>();
    Install<CCatalogInfoGameData>();
    Install<CForumInfluxGameData>();
    Install<CCreatorItemGameData>();
    Install<CSerialCodeGameData>();
    Install<CPemrudLinkGameData>();
    Install<CAkaNameGameData>();
    Install<ChatStampGameData>();
    Install<CustomQorvanInfoGameData>();
    Install<CHalGeneInfoGameData>();
    Install<CStageResultGameData>();
    Install<CStatisticsGameData>();
    Install<CPlayerItemGameData>();
    Install<CPlayerParamGameData>();
    Install<CPlayerInfoGameData>();
    Install<CPlayerSettingGameData>();
    Install<CRivalGameData>();
    // Course definitions and the player's records on them are separate: choosing a course reads
    // the first, raising bests the second.
    Install<CSkillAnalyzerCourseData>();
    Install<SkillAnalyzerGameData>();
    Install<CPrismBreakGameData>();
    Install<CBlasterInfoGameData>();
    Install<CKelfestInfoGameData>();
    Install<CArenaInfoGameData>();
    Install<CBattleMemberGameData>();
    Install<CStoryGameData>();
    Install<CGeneratorTypeInfoData>();
    Install<CAutomationTrackGameData>();
    Install<CAutomationRecordGameData>();
}

}  // namespace gamedata
