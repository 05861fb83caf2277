/*
 * Takes the registry's records through their life: installed and initialized, reset between plays,
 * and at the end cleared and removed. Most steps walk all slots in number order and skip the empty
 * ones. A reset has two passes, one over all records and one over a chosen list, and the music
 * record has a wait of its own that is begun once and then stepped.
 */
#include "gamedata/registry.h"

#include "gamedata/adventure/map_progress.h"
#include "gamedata/events/food_bonus.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/records/records_play_context.h"
#include "gamedata/records/registry_records.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/last_boot_record.h"

namespace {

// Slots missing here get PreReset but keep their data otherwise. The records are reset in the
// order written, not by slot number.
constexpr gamedata::GameDataSlot kResetBetweenPlays[] = {
    gamedata::GameDataSlot::MusicRecord,   gamedata::GameDataSlot::StageResult,
    gamedata::GameDataSlot::PlayerItem,    gamedata::GameDataSlot::SkillAnalyzer,
    gamedata::GameDataSlot::CatalogInfo,   gamedata::GameDataSlot::ForumInflux,
    gamedata::GameDataSlot::CreatorItem,   gamedata::GameDataSlot::PrismBreak,
    gamedata::GameDataSlot::SerialCode,    gamedata::GameDataSlot::RealGenerator,
    gamedata::GameDataSlot::Story,         gamedata::GameDataSlot::GeneratorTypeInfo,
    gamedata::GameDataSlot::BattleMember,  gamedata::GameDataSlot::PlayerParam,
    gamedata::GameDataSlot::Rival,         gamedata::GameDataSlot::PlayerInfo,
    gamedata::GameDataSlot::PlayerSetting, gamedata::GameDataSlot::AutomationRecord,
};

template <class Visit>
void ForEachRecord(Visit visit) {
    for (int index = 0; index < gamedata::kGameDataSlotCount; ++index) {
        const auto slot = static_cast<gamedata::GameDataSlot>(index);
        if (CBaseGameData* record = GameDataRegistry::Find(slot))
            visit(slot, *record);
    }
}

}  // namespace

// Initialize runs only after the last record is installed, so a record can find any other one from
// there. The play context is attached before the first record is constructed.
void CreateGameDataRegistry() {
    gamedata::AttachRecordsPlayContext();
    gamedata::InstallGameDataRecords();
    ForEachRecord([](gamedata::GameDataSlot, CBaseGameData& record) { record.Initialize(); });
}

void ResetAllGameData() {
    // This pass ends before the first Reset, so PreReset still sees the other records with the
    // data of the last play.
    ForEachRecord([](gamedata::GameDataSlot, CBaseGameData& record) { record.PreReset(); });
    for (const gamedata::GameDataSlot slot : kResetBetweenPlays) {
        if (CBaseGameData* record = GameDataRegistry::Find(slot))
            record->Reset();
    }
    // These two are kept outside the registry, so the passes above do not reach them.
    PawletAdventure::GetFoodBonus().Clear();
    PawletAdventure::ForgetLoggedDamage();
}

void BeginGameDataResetWait() {
    if (auto* records = gamedata::FindGameData<CMusicRecordGameData>())
        records->BeginResetWait();
}

bool StepGameDataResetWait() {
    auto* records = gamedata::FindGameData<CMusicRecordGameData>();
    // Without a music record there is nothing to wait for, so the answer is true at once.
    return !records || records->StepResetWait();
}

namespace gamedata {

void DestroyGameDataRegistry() {
    // Each record is cleared and removed before the next slot is visited. Clear can therefore
    // still find records in higher slots, but not those in lower ones.
    ForEachRecord([](GameDataSlot slot, CBaseGameData& record) {
        record.Clear();
        // Empties the slot the record came from, so the reference must not be used after this.
        GameDataRegistry::Install(slot, nullptr);
    });
    ForgetLastBootRecord();
    FinishCabinetRecordSaves();
}

}  // namespace gamedata
