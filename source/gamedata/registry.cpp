/*
 * Owns the records, one per slot; installing into a filled slot destroys its former record.
 */
#include "gamedata/registry.h"

#include <utility>

std::array<std::unique_ptr<CBaseGameData>, gamedata::kGameDataSlotCount> GameDataRegistry::s_records;

void GameDataRegistry::Install(gamedata::GameDataSlot slot, std::unique_ptr<CBaseGameData> record) {
    s_records[static_cast<int>(slot)] = std::move(record);
}
