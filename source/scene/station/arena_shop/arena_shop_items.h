#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "gamedata/events/arena_info_game_data.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

/// What an arena shop item is, and so which row it takes.
enum class ArenaShopItemKind : std::uint32_t {
    None = 0,
    Back = 1,
    Crew = 2,
    AppealCard = 3,
    MixDisc = 4,
    MixDiscEx = 5,
    System = 6,
    Music = 7,
};

/// An item of the arena shop's catalogue, or a row of its list with its layer and texts.
struct ArenaShopItem {
    ArenaCatalogEntry entry{0, 0, 0, ArenaCatalogEntry::kNoItemType, 0, 0};
    QZ2D::LayerPtr layer;
    CULKazariFontMcOff mainText;
    CULKazariFontMcOff subText;
    CULKazariFontMcOff bpmText;
    CULKazariFontMcOff lockText;
    CULKazariFontMcOff priceText;
    std::array<CULKazariFontMcOff, 4> levelTexts;
    ArenaShopItemKind kind = ArenaShopItemKind::None;
    bool selected = false;
    bool available = false;
    bool unlocked = false;
};

namespace station {

inline constexpr int kCatalogItem = 1;
inline constexpr int kCatalogSystem = 2;

/// The musics that must be unlocked before a music can be bought, as (music, chart slot).
using ChartRequirement = std::pair<int, int>;
const std::map<int, std::vector<ChartRequirement>>& GetMusicPurchasePrerequisites();
bool HasPrerequisites(int musicId);

/// The items that the arena record's catalogue lists, in its order; entries with a negative price are left out.
std::vector<ArenaShopItem> BuildArenaShopCatalogue(std::span<const ArenaCatalogEntry> entries,
                                                   std::span<const int> mixDiscMusicIds);
/// Whether it can be bought now and whether its conditions are met; a missing player item costs nothing.
void UpdateArenaShopItemFlags(ArenaShopItem& item);
/// Available before sold out, then by kind, then by catalogue id, keeping the order of equals.
void SortArenaShopItems(std::vector<ArenaShopItem>& items);
/// Whether buying the row gives the player something.
bool GrantsSomething(const ArenaShopItem& item);
/// Whether the choice, the ticked rows or the cursor's row, holds a row for sale that gives the player something.
bool ChoiceGrantsSomething(std::span<const ArenaShopItem> rows, int cursor, bool multiSelect);
/// The price of the choice: the ticked rows, or the cursor's row; only what is available and grants something.
std::uint64_t GetArenaShopTotal(std::span<const ArenaShopItem> rows, int cursor, bool multiSelect);
/// The first available row of `kind` among the chosen rows, ticked or under the cursor, and how many there are.
const ArenaShopItem* FindChosenArenaShopRow(std::span<const ArenaShopItem> rows, int cursor, bool multiSelect,
                                            ArenaShopItemKind kind, int& count);
/// Grants the chosen rows and charges what was granted. Gives the points charged.
std::uint64_t PurchaseArenaShopRows(std::span<const ArenaShopItem> rows, int cursor, bool multiSelect);
/// The pixels that a row moves towards its place this frame: a share of the way, the last few at once.
int GetArenaShopScrollStep(int distance, float factor);

}  // namespace station
