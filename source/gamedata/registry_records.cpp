/*
 * Builds one record of each class listed here and hands it to the registry, which owns it from
 * then on. Each class names its own slot through kSlot, so the order of the list does not decide
 * where a record goes. Until a class is installed, FindGameData returns null for it and GameData
 * must not be called.
 */
#include "gamedata/registry_records.h"

#include <memory>

#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/music/hit_chart_game_data.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/service/hal_gene_info_game_data.h"
#include "gamedata/service/link_records.h"
#include "gamedata/settings/cabinet_setting_game_data.h"

namespace {

// Record needs a default constructor and a kSlot that no other record shares, since a second
// install into one slot destroys the first record.
template <class Record>
void Install() {
    GameDataRegistry::Install(Record::kSlot, std::make_unique<Record>());
}

}  // namespace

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
}
