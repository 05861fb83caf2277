/*
 * Fills the registry's slots with spies that write into one shared string, then checks which
 * records a player reset touches and that teardown clears and deletes them slot by slot.
 */
#include "gamedata/registry.h"

#include <gmock/gmock.h>

#include "tests/support/game_data_fixture.h"

namespace {

using Registry = test::GameDataTest;

/// Notes each call in a shared list, as a letter and its slot.
class SpyRecord final : public CBaseGameData {
public:
    SpyRecord(int slot, std::string& calls) : m_slot(slot), m_calls(calls) {}
    ~SpyRecord() override { Note('d'); }
    void Clear() override { Note('c'); }
    void Reset() override { Note('r'); }
    void PreReset() override { Note('p'); }

private:
    void Note(char call) { m_calls += call + std::to_string(m_slot) + ' '; }

    int m_slot;
    std::string& m_calls;
};

TEST_F(Registry, ResetsThePlayersRecordsAndTearsDownInSlotOrder) {
    Boot();
    std::string calls, preResets, teardown;
    for (int slot = 0; slot < gamedata::kGameDataSlotCount; ++slot) {
        preResets += 'p' + std::to_string(slot) + ' ';
        teardown += 'c' + std::to_string(slot) + " d" + std::to_string(slot) + ' ';
        GameDataRegistry::Install(static_cast<gamedata::GameDataSlot>(slot), std::make_unique<SpyRecord>(slot, calls));
    }

    // PreReset reaches every slot before the first Reset, while Reset runs just for the listed
    // slots, in rising order.
    ResetAllGameData();
    EXPECT_EQ(calls, preResets + "r4 r5 r6 r11 r12 r13 r14 r15 r16 r17 r18 r19 r20 r21 r22 r24 r25 r30 ");

    // The spies also write from their destructors, so the string has to outlive them.
    calls.clear();
    gamedata::DestroyGameDataRegistry();
    EXPECT_EQ(calls, teardown);
    EXPECT_EQ(GameDataRegistry::Find(gamedata::GameDataSlot::Statistics), nullptr);
}

}  // namespace
