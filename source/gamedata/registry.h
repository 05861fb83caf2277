#pragma once

#include <array>
#include <memory>

#include "gamedata/base_game_data.h"

/// The table of the record singletons. It knows no record class: records/registry_records.cpp lists them.
class GameDataRegistry {
public:
    /// The record of a slot; null before the registry is created and after teardown.
    static CBaseGameData* Find(gamedata::GameDataSlot slot) { return s_records[static_cast<int>(slot)].get(); }
    /// Puts a record into a slot, without initialising it.
    static void Install(gamedata::GameDataSlot slot, std::unique_ptr<CBaseGameData> record);

private:
    static std::array<std::unique_ptr<CBaseGameData>, gamedata::kGameDataSlotCount> s_records;
};

namespace gamedata {

/// The record of a class, or null while there is none: for code that may run before boot is over.
template <class Record>
Record* FindGameData() {
    return static_cast<Record*>(GameDataRegistry::Find(Record::kSlot));
}

/// The record of a class, as in `GameData<CMusicInfoGameData>().FindMusic(id)`.
template <class Record>
Record& GameData() {
    return *FindGameData<Record>();
}

}  // namespace gamedata

// The records' life, defined in records/, the one topic that knows every record.

/// Creates every record, then initialises them in slot order. Main thread, once at boot.
void CreateGameDataRegistry();
/// Forgets the player and the credit between two plays; what belongs to the cabinet stays. First it waits, for at most
/// 30 s, for a request of the service's common answer that is under way, which decides what the next player finds.
void ResetAllGameData();
/// Starts that wait for a caller that lets the frames go on meanwhile: it steps the wait once a frame, and
/// ResetAllGameData, once the wait is over, waits no more.
void BeginGameDataResetWait();
/// Once a frame after BeginGameDataResetWait: whether the wait is over.
bool StepGameDataResetWait();

namespace gamedata {

/// Clears and destroys the records in slot order, which saves the bookkeeping once more.
void DestroyGameDataRegistry();

}  // namespace gamedata
