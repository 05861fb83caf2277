#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

struct ArenaCatalogEntry {
    /// The catalogue type of what the arena shop lists.
    static constexpr int kShopItem = 1;
    static constexpr int kNoItemType = -1;

    int catalog_id = 0;
    int catalog_type = 0;
    int price = 0;
    int item_type = kNoItemType;
    int item_id = 0;
    int param = 0;
};

struct ArenaMissionEntry {
    int no = 0;
    int mission_id = 0;
    int mission_type = 0;
    int param = 0;
    int cnt = 0;
    int arena_power = 0;
};

/// The arena season that the service announces. Times are seconds since 1970. Main thread only.
class CArenaInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::ArenaInfo;
    static constexpr int kLastRule = 2;
    static constexpr int kLastMatchKind = 2;

    void Reset() override;
    /// Empties the two lists.
    void Clear() override;
    bool ReadArenaNode(platform::PropertyNode reply);

    int season = 0;
    int rule = 0;
    std::set<int> rankMatchTargets;  ///< The match kinds that count as rank matches.
    std::uint32_t timeStart = 0;
    std::uint32_t timeEnd = 0;
    std::uint32_t shopStart = 0;
    std::uint32_t shopEnd = 0;
    bool isOpen = false;
    bool isShop = false;
    std::vector<ArenaCatalogEntry> catalogue;
    std::vector<ArenaMissionEntry> missions;
};
