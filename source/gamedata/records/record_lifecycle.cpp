#include "gamedata/registry.h"

#include "gamedata/events/food_bonus.h"
#include "gamedata/records/records_play_context.h"
#include "gamedata/records/registry_records.h"
#include "gamedata/settings/last_boot_record.h"

namespace {

constexpr GameDataSlot kResetBetweenPlays[] = {
    GameDataSlot::MusicRecord,   GameDataSlot::StageResult,   GameDataSlot::PlayerItem,
    GameDataSlot::SkillAnalyzer, GameDataSlot::CatalogInfo,   GameDataSlot::ForumInflux,
    GameDataSlot::CreatorItem,   GameDataSlot::PrismBreak,    GameDataSlot::SerialCode,
    GameDataSlot::RealGenerator, GameDataSlot::Story,         GameDataSlot::GeneratorTypeInfo,
    GameDataSlot::BattleMember,  GameDataSlot::PlayerParam,   GameDataSlot::Rival,
    GameDataSlot::PlayerInfo,    GameDataSlot::PlayerSetting, GameDataSlot::AutomationRecord,
};

template <class Visit>
void ForEachRecord(Visit visit) {
    for (int index = 0; index < kGameDataSlotCount; ++index) {
        const auto slot = static_cast<GameDataSlot>(index);
        if (CBaseGameData* record = GameDataRegistry::Find(slot))
            visit(slot, *record);
    }
}

}  // namespace

void CreateGameDataRegistry() {
    gamedata::AttachRecordsPlayContext();
    gamedata::InstallGameDataRecords();
    ForEachRecord([](GameDataSlot, CBaseGameData& record) { record.Initialize(); });
}

void ResetAllGameData() {
    ForEachRecord([](GameDataSlot, CBaseGameData& record) { record.PreReset(); });
    for (const GameDataSlot slot : kResetBetweenPlays) {
        if (CBaseGameData* record = GameDataRegistry::Find(slot))
            record->Reset();
    }
    PawletAdventure::GetFoodBonus().Clear();
}

void DestroyGameDataRegistry() {
    ForEachRecord([](GameDataSlot slot, CBaseGameData& record) {
        record.Clear();
        GameDataRegistry::Install(slot, nullptr);
    });
    ForgetLastBootRecord();
}
