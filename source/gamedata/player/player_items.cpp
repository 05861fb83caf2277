/*
 * Keeps a slot for each item id that a player can own, and carries its value from the load reply
 * through play to the save request. Initialize builds the slots, ReadLoadReply fills those that
 * the reply names, and the setting and granting methods end in SetItemParam, which applies the
 * type's update mode and marks what changed. WriteSaveRequest sends the marked slots. Once the
 * items are loaded, ApplyMusicUnlockItems turns the bits of the music items into chart states.
 */
#include "gamedata/player/player_items.h"

#include <algorithm>
#include <utility>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "platform/property.h"

namespace {

// Indexed by ItemType, so the order follows the enum. Type 3, for example, has 1107 slots, with
// ids 0 to 1106. For a type filled by AssignIds it is the most ids that are kept.
constexpr std::array<std::uint32_t, gamedata::kItemTypeCount> kSlotCounts = {
    3072, 2048, 1024, 1107, 2048, 17,   1024, 256,  165,  165,  1024, 165,
    256,  256,  1024, 3072, 79,   1024, 1024, 1024, 1024, 1024, 1024,
};

constexpr std::uint32_t Index(gamedata::ItemType type) {
    return static_cast<std::uint32_t>(type);
}

constexpr bool IsSharedWithCloud(gamedata::ItemType type) {
    return type == gamedata::ItemType::Music || type == gamedata::ItemType::AppealCard ||
           type == gamedata::ItemType::Crew;
}

gamedata::PlayerPresent ReadItem(platform::PropertyNode info) {
    return {static_cast<gamedata::ItemType>(info.Get<std::uint8_t>("type")), info.Get<std::uint32_t>("id"),
            info.Get<std::uint32_t>("param")};
}

}  // namespace

// Received is enough to own an item, though Open still has work to do on it; excluded overrules
// both states.
bool PlayerItem::IsOwned(bool withCloud) const {
    return !excluded && (state != gamedata::ItemState::None || (withCloud && cloudState != gamedata::ItemState::None));
}

bool PlayerItem::Open() {
    if (state == gamedata::ItemState::Opened)
        return false;
    state = gamedata::ItemState::Opened;
    // Set even though param stays the same, so that opening alone gets the item saved.
    changed = true;
    return true;
}

std::uint32_t GetItemParamValue(const PlayerItem& item, bool withCloud) {
    if (!withCloud || !IsSharedWithCloud(item.type))
        return item.param;
    // Bits are united, since a sum would carry: 3 and 1 give 3, not 4. Counts add up: 2 here and 3
    // in the cloud give 5.
    return gamedata::GetItemUpdateMode(item.type) == ItemUpdateMode::BitSet ? item.param | item.cloudParam
                                                                            : item.param + item.cloudParam;
}

void CPlayerItemGameData::Initialize() {
    Clear();
    for (std::uint32_t type = 0; type < gamedata::kItemTypeCount; ++type) {
        // The full capacity is taken once, so neither this loop nor a later AssignIds moves the
        // slots in memory.
        m_items[type].reserve(kSlotCounts[type]);
        for (std::uint32_t id = 0; id < kSlotCounts[type]; ++id)
            m_items[type].push_back({.type = static_cast<gamedata::ItemType>(type), .id = id});
    }
    // Appeal card ids come from the catalogue, which must be filled by now; their slots replace
    // the numbered ones made above.
    std::vector<std::uint32_t> cardIds;
    for (const AppealCardInfo& card : gamedata::GameData<CAppealCardInfoGameData>().GetDefaultList())
        cardIds.push_back(card.id);
    AssignIds(gamedata::ItemType::AppealCard, cardIds);
}

void CPlayerItemGameData::AssignIds(gamedata::ItemType type, std::span<const std::uint32_t> ids) {
    std::vector<PlayerItem>& items = m_items.at(Index(type));
    items.clear();
    for (const std::uint32_t id : ids.first(std::min<std::size_t>(ids.size(), kSlotCounts[Index(type)])))
        items.push_back({.type = type, .id = id});
}

void CPlayerItemGameData::Clear() {
    m_items = {};
    presents.clear();
}

void CPlayerItemGameData::Reset() {
    for (std::vector<PlayerItem>& items : m_items) {
        for (PlayerItem& item : items)
            item = {.type = item.type, .id = item.id};
    }
    presents.clear();
}

bool CPlayerItemGameData::ReadLoadReply(platform::PropertyNode reply) {
    for (platform::PropertyNode info : reply.All("item/info")) {
        const auto [type, id, param] = ReadItem(info);
        if (PlayerItem* item = FindItem(type, id)) {
            // Equal values make the difference start at 0. The changed mark stays off, so a loaded
            // item is not sent back until it is altered.
            item->param = item->loadedParam = param;
            item->state = gamedata::ItemState::Opened;
        }
    }
    for (platform::PropertyNode info : reply.All("item_cloud/info")) {
        const auto [type, id, param] = ReadItem(info);
        if (PlayerItem* item = IsSharedWithCloud(type) ? FindItem(type, id) : nullptr) {
            item->cloudParam = param;
            item->cloudState = gamedata::ItemState::Opened;
        }
    }
    for (platform::PropertyNode info : reply.All("present/info"))
        presents.push_back(ReadItem(info));
    return true;
}

bool CPlayerItemGameData::WriteSaveRequest(platform::PropertyNode request) const {
    const platform::PropertyNode list = request.Child("item");
    for (const std::vector<PlayerItem>& items : m_items) {
        for (const PlayerItem& item : items) {
            if (!item.changed)
                continue;
            const platform::PropertyNode info =
                list.Append("info").Put("id", item.id).Put("type", Index(item.type)).Put("param", item.param);
            // Loaded as 5 and now 3 gives -2: the unsigned difference wraps, and the cast makes it
            // negative again.
            if (gamedata::GetItemUpdateMode(item.type) == ItemUpdateMode::Delta)
                info.Put("diff_param", static_cast<std::int32_t>(item.param - item.loadedParam));
        }
    }
    return true;
}

std::span<PlayerItem> CPlayerItemGameData::GetItems(gamedata::ItemType type) {
    return Index(type) < gamedata::kItemTypeCount ? m_items[Index(type)] : std::span<PlayerItem>();
}

const PlayerItem* CPlayerItemGameData::FindItem(gamedata::ItemType type, std::uint32_t id) const {
    if (Index(type) >= gamedata::kItemTypeCount)
        return nullptr;
    const std::vector<PlayerItem>& items = m_items[Index(type)];
    // In all types but those with a table of ids, the id is the position.
    if (id < items.size() && items[id].id == id)
        return &items[id];
    // With the table ids 1, 5, 9, id 1 meets 5 at position 1 above and is then found here at
    // position 0.
    const auto found = std::ranges::find(items, id, &PlayerItem::id);
    return found != items.end() ? &*found : nullptr;
}

PlayerItem* CPlayerItemGameData::FindItem(gamedata::ItemType type, std::uint32_t id) {
    return const_cast<PlayerItem*>(std::as_const(*this).FindItem(type, id));
}

bool CPlayerItemGameData::SetItem(gamedata::ItemType type, std::uint32_t id, std::uint32_t value) {
    PlayerItem* item = FindItem(type, id);
    return item && SetItemParam(*item, value);
}

bool CPlayerItemGameData::GrantItem(gamedata::ItemType type, std::uint32_t id, std::uint32_t value) {
    PlayerItem* item = FindItem(type, id);
    if (!item)
        return false;
    item->Open();
    return SetItemParam(*item, value);
}

bool CPlayerItemGameData::SetItemParam(PlayerItem& item, std::uint32_t value) {
    // In a bit set, an old 1 and a new 4 are stored as 5, so no bit is taken away here. Storing
    // the value that is already there marks nothing for the save.
    if (gamedata::GetItemUpdateMode(item.type) == ItemUpdateMode::BitSet)
        value |= item.param;
    if (std::exchange(item.param, value) != value)
        item.changed = true;
    return true;
}

bool CPlayerItemGameData::IncrementItemParam(PlayerItem& item) {
    // A bit set is refused before anything is stored: 3 + 1 would be 4, a different bit rather
    // than one more.
    return gamedata::GetItemUpdateMode(item.type) != ItemUpdateMode::BitSet && SetItemParam(item, item.param + 1);
}

std::uint32_t CPlayerItemGameData::GetItemParam(gamedata::ItemType type, std::uint32_t id, bool withCloud) const {
    const PlayerItem* item = FindItem(type, id);
    return item ? GetItemParamValue(*item, withCloud) : 0;
}

// Goes by the player's own state alone; the cloud's neither makes the item owned nor adds to the
// value.
std::uint32_t CPlayerItemGameData::GetOwnedParam(gamedata::ItemType type, std::uint32_t id) const {
    const PlayerItem* item = FindItem(type, id);
    return item && item->IsOwned() ? item->param : 0;
}

bool CPlayerItemGameData::IsItemOwned(gamedata::ItemType type, std::uint32_t id, bool withCloud) const {
    const PlayerItem* item = FindItem(type, id);
    return item && item->IsOwned(withCloud);
}

bool CPlayerItemGameData::AddAppealCard(std::uint32_t id) {
    PlayerItem* item = FindItem(gamedata::ItemType::AppealCard, id);
    if (!item)
        return false;
    // The param counts copies. A card opened just now starts from 0, whatever SetItem had left
    // there, and ends at 1; an opened card with 2 goes to 3.
    if (item->Open())
        item->param = 0;
    return IncrementItemParam(*item);
}

// Ownership is what keeps a second run from adding copies, so the player's items must be loaded
// first. A card owned only in the cloud is still given.
void CPlayerItemGameData::GrantDistributedAppealCards() {
    const std::uint32_t today = GetTodayDateNumber();
    for (const AppealCardInfo& card : gamedata::GameData<CAppealCardInfoGameData>().GetDefaultList()) {
        if (card.isDefault && card.distributionDate <= today && !IsItemOwned(gamedata::ItemType::AppealCard, card.id))
            AddAppealCard(card.id);
    }
}

namespace gamedata {

CPlayerItemGameData& GetPlayerItems() {
    return GameData<CPlayerItemGameData>();
}

}  // namespace gamedata

void ApplyMusicUnlockItems() {
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    for (const PlayerItem& item : gamedata::GetPlayerItems().GetItems(gamedata::ItemType::Music)) {
        const int musicId = static_cast<int>(item.id);
        // The bits alone decide, whatever the item's state: 5 names charts 0 and 2. Charts without
        // a bit keep the state they have.
        const std::uint32_t charts = GetItemParamValue(item, true);
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            ChartRecord* record = (charts >> chart & 1) != 0 ? records.GetChartRecord(musicId, chart) : nullptr;
            if (!record)
                continue;
            // A bit for a chart that the music does not have, or for a music that is not found,
            // locks the chart instead.
            const MusicInfoEntry* music = FindMusic(musicId);
            const bool exists = music && gamedata::IsChartLevel(music->level[chart]);
            record->unlockState = record->previousUnlockState =
                exists ? gamedata::UnlockState::Unlocked : gamedata::UnlockState::Locked;
            records.UpdateLockFlags(*record);
        }
    }
}
