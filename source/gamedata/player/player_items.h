#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

namespace gamedata {

/// What an item's id and param stand for. The service may send any number: the record checks it.
enum class ItemType : std::uint32_t {
    Music = 0,  ///< By music; one bit for each unlocked chart.
    AppealCard = 1,
    StampSheet = 2,
    BlasterEnergy = 3,  ///< By zevuzov izod entry.
    ZedizozCard = 4,
    Story = 5,
    Ticket = 6,
    GeneratorCounter = 7,
    CrewExp = 8,
    CrewCostume = 9,
    Achievement = 10,
    Crew = 11,  ///< One bit for each costume.
    MixDisc = 15,
    ZudaRozudDamage = 16,
    ChatStamp = 17,
    SystemBackground = 18,
    CustomBgm = 19,
    CustomQorvan = 20,
    AdventureCharacter = 22,
};
inline constexpr std::uint32_t kItemTypeCount = 23;

}  // namespace gamedata

enum class ItemUpdateMode {
    Set = 0,
    BitSet = 1,  ///< New bits are added to the old.
    Delta = 2,   ///< Like Set, but the service is also told the difference.
};

namespace gamedata {

constexpr ItemUpdateMode GetItemUpdateMode(ItemType type) {
    if (type == ItemType::Music || type == ItemType::Crew)
        return ItemUpdateMode::BitSet;
    return type == ItemType::Ticket || type == ItemType::GeneratorCounter ? ItemUpdateMode::Delta : ItemUpdateMode::Set;
}

enum class ItemState : std::uint32_t { None = 0, Received = 1, Opened = 2 };

}  // namespace gamedata

struct PlayerItem {
    bool IsOwned(bool withCloud = false) const;
    /// Makes it the player's. True, with the item marked for saving, when it was not opened before.
    bool Open();

    gamedata::ItemType type = gamedata::ItemType::Music;
    std::uint32_t id = 0;
    std::uint32_t param = 0;
    std::uint32_t loadedParam = 0;
    std::uint32_t cloudParam = 0;  ///< What the player has in the linked home edition.
    gamedata::ItemState state = gamedata::ItemState::None;
    gamedata::ItemState cloudState = gamedata::ItemState::None;
    bool changed = false;   ///< The next save sends it.
    bool excluded = false;  ///< Never counts as owned.
};

namespace gamedata {

struct PlayerPresent {
    ItemType type = ItemType::Music;
    std::uint32_t id = 0;
    std::uint32_t param = 0;
};

}  // namespace gamedata

std::uint32_t GetItemParamValue(const PlayerItem& item, bool withCloud);
/// Sets the states of the charts that the player's items name; after the player's data is loaded.
void ApplyMusicUnlockItems();

/// Everything that the player can own, as one slot for each known id. A slot keeps its address from boot to teardown.
/// Main thread only.
class CPlayerItemGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::PlayerItem;

    void Initialize() override;
    void Clear() override;
    /// Forgets the player's values and keeps the slots.
    void Reset() override;

    bool ReadLoadReply(platform::PropertyNode reply);
    bool WriteSaveRequest(platform::PropertyNode request) const;

    /// Empty for an unknown type.
    std::span<PlayerItem> GetItems(gamedata::ItemType type);
    /// Null when there is no such slot.
    PlayerItem* FindItem(gamedata::ItemType type, std::uint32_t id);
    const PlayerItem* FindItem(gamedata::ItemType type, std::uint32_t id) const;

    /// Stores a value by the type's update mode; ownership is not touched. False without a slot.
    bool SetItem(gamedata::ItemType type, std::uint32_t id, std::uint32_t value);
    /// Opens the item, then stores the value. False without a slot.
    bool GrantItem(gamedata::ItemType type, std::uint32_t id, std::uint32_t value);
    static bool SetItemParam(PlayerItem& item, std::uint32_t value);
    /// False for a bit set.
    static bool IncrementItemParam(PlayerItem& item);

    std::uint32_t GetItemParam(gamedata::ItemType type, std::uint32_t id, bool withCloud = false) const;
    /// 0 unless the item is owned.
    std::uint32_t GetOwnedParam(gamedata::ItemType type, std::uint32_t id) const;
    bool IsItemOwned(gamedata::ItemType type, std::uint32_t id, bool withCloud = false) const;

    /// Adds one copy of an appeal card. False without a slot.
    bool AddAppealCard(std::uint32_t id);
    /// Gives the cards that every player gets, once their date has come.
    void GrantDistributedAppealCards();

    /// Replaces a type's slots by one for each id, up to its capacity: for types whose ids come from a table.
    void AssignIds(gamedata::ItemType type, std::span<const std::uint32_t> ids);

    std::vector<gamedata::PlayerPresent> presents;

private:
    std::array<std::vector<PlayerItem>, gamedata::kItemTypeCount> m_items;
};

namespace gamedata {

CPlayerItemGameData& GetPlayerItems();

}  // namespace gamedata
