#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/music/chart_record.h"

namespace gamedata {

/// Type 0 holds the charts that the music database prices. Types 2 to 6 hold the charts that have an unlock
/// condition, one type per chart slot. Type 1 is not used.
inline constexpr int kCatalogTypeCount = 7;
inline constexpr int kCatalogTypeMusicPrice = 0;
inline constexpr std::array kSellableCatalogTypes = {0, 2, 3, 4, 5, 6};

enum class CatalogState : std::uint32_t {
    Inactive = 0,
    Hidden = 1,
    ConditionPending = 2,
    ForSale = 3,
    ConditionMet = 4,
    Complete = 5,  ///< All its charts are the player's.
};

}  // namespace gamedata

struct CatalogItem {
    int musicId = gamedata::kNoMusic;
    int chart = 0;
    int price = gamedata::kNoPrice;
    /// The chart's state as the unlock rules last saw it. An unlocked chart is in no sum of prices.
    gamedata::UnlockState flag = gamedata::UnlockState::Locked;
};

/// Charts of one music that are unlocked together.
struct CatalogEntry {
    CatalogEntry();

    /// Back to the state of an entry that was never used.
    void Reset();
    /// Adds an available chart. One that is listed keeps the lower price, and the result is false.
    bool AddItem(int musicId, int chart, int itemPrice);
    /// Sums the prices and applies the service's discount.
    void UpdatePrice();
    const CatalogItem* FindItem(int musicId, int chart) const;

    int type = -1;
    int id = gamedata::kNoMusic;
    std::uint32_t price = 0;
    std::uint32_t discountedPrice = 0;
    gamedata::CatalogState state = gamedata::CatalogState::ConditionPending;
    /// Differs from the state while the change is news.
    gamedata::CatalogState previousState = gamedata::CatalogState::ConditionPending;
    int dateKey = 0;            ///< The newest release of its musics, as yyyymmdd00.
    std::string conditionText;  ///< Japanese, with markup.
    std::string conditionTextEnglish;
    std::vector<CatalogItem> items;
};

/// What the player can unlock or buy. It is emptied between plays and filled by UpdateUnlocks; the unlock rules raise
/// the states. An entry keeps its address until the next reset. Main thread only.
class CCatalogInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::CatalogInfo;
    static constexpr std::size_t kMaxEntriesPerType = 1536;

    /// Also reads the condition table from the data.
    void Initialize() override;
    void Reset() override;
    void Clear() override { Reset(); }

    /// Adds what is missing, and retires the entries that have no chart. False when a list ran out of room.
    bool UpdateUnlocks();

    /// Empty for an unknown type.
    std::span<CatalogEntry> GetEntries(int type);
    CatalogEntry* FindEntry(int type, int id);
    /// -1 when it is not listed.
    int IndexOfEntry(int type, int id);
    /// The first entry that holds the chart, by type and then by position.
    CatalogEntry* FindEntryByItem(int musicId, int chart);
    /// The music's entry whose highest chart is the lowest one from `startChart` up.
    CatalogEntry* FindEntryForTopChart(int musicId, int startChart);
    /// What the chart costs together with the easier ones of its entry that are still locked.
    int SumItemPrices(int musicId, int chart);

private:
    bool ApplyBuiltInTables();
    bool AddMusicPriceEntries();
    /// Null when the type's list is full.
    CatalogEntry* AddEntry(int type, int id, gamedata::CatalogState state);
    void RebuildMusicIndex();
    std::span<CatalogEntry* const> GetEntriesOfMusic(int musicId) const;

    /// The rows of the condition table, each with its rows of the item table.
    std::vector<CatalogEntry> m_conditionTable;
    std::array<std::vector<CatalogEntry>, gamedata::kCatalogTypeCount> m_entries;
    /// The entries that hold a chart of each music, in search order: the lock flags ask for every chart.
    std::unordered_map<int, std::vector<CatalogEntry*>> m_entriesByMusic;
};
